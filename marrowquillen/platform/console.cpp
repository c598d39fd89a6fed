#include "platform/console.h"

#include <cstdio>
#include <mutex>

namespace mq::platform {
namespace {
// Lines from the search threads and the command reader never interleave.
std::mutex g_output;
}  // namespace

void write_out(const std::string& text) {
  std::lock_guard<std::mutex> guard(g_output);
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void flush_out() {
  std::lock_guard<std::mutex> guard(g_output);
  std::fflush(stdout);
}

}  // namespace mq::platform
