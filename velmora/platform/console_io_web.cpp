#include "platform/console_io.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

// In the browser the engine has no standard input: the worker that hosts it
// hands each message of the page to velmora_input(), and the console's reader
// thread waits here for it as it would wait in read(). Output goes through the
// runtime's standard output, which the worker turns into one message a line.
// The wait is a timed one: where threads take turns on one thread, only the
// timed wait gives the turn away (and lets the page's lines in).

namespace velmora {
namespace {

std::mutex g_input_mutex;
std::condition_variable g_input_arrived;
std::string g_input;

}  // namespace

bool stdin_is_terminal() { return false; }

long read_stdin(char* buffer, std::size_t capacity) {
  std::unique_lock<std::mutex> lock(g_input_mutex);
  while (!g_input_arrived.wait_for(lock, std::chrono::seconds(1), [] { return !g_input.empty(); })) {
  }
  const std::size_t count = std::min(capacity, g_input.size());
  std::memcpy(buffer, g_input.data(), count);
  g_input.erase(0, count);
  return static_cast<long>(count);
}

void write_stdout(const char* data, std::size_t size) {
  std::fwrite(data, 1, size, stdout);
  std::fflush(stdout);
}

// The page never waits on a key press.
void wait_for_key() {}

}  // namespace velmora

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_input(const char* text) {
  {
    std::lock_guard<std::mutex> lock(velmora::g_input_mutex);
    velmora::g_input += text;
  }
  velmora::g_input_arrived.notify_all();
}
