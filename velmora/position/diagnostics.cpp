#include "position/diagnostics.h"

#include <atomic>
#include <cstdio>

namespace velmora {
namespace {

void write_to_stdout(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Search threads may report while the host swaps the sink.
std::atomic<MessageSink> g_sink{&write_to_stdout};

}  // namespace

void set_message_sink(MessageSink sink) { g_sink.store(sink ? sink : &write_to_stdout); }

void report(const std::string& text) { g_sink.load()(text); }

}  // namespace velmora
