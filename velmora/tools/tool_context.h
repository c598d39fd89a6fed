#pragma once
// What every test tool works with: a way to search, where its messages go,
// and whether the engine keeps logs.
#include "book/book_messages.h"
#include "tools/tool_search.h"

namespace velmora {

struct ToolContext {
  ToolSearch& search;
  MessageOut out;
  bool logging = false;  // ENABLE_LOG: test runs keep a log of their own
};

}  // namespace velmora
