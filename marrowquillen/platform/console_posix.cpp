#include "platform/console.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace mq::platform {
namespace {
std::mutex g_output;
}

ReadResult read_line(std::string& line, std::size_t limit) {
  line.clear();
  int ch;
  while ((ch = std::getchar()) != EOF) {
    if (ch == '\n') return ReadResult::kLine;
    line += static_cast<char>(ch);
    if (line.size() >= limit) return ReadResult::kLineWithoutNewline;
  }
  return line.empty() ? ReadResult::kEnd : ReadResult::kLineWithoutNewline;
}

bool stdout_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

void write_out(const std::string& text) {
  std::lock_guard<std::mutex> guard(g_output);
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void flush_out() {
  std::lock_guard<std::mutex> guard(g_output);
  std::fflush(stdout);
}

}  // namespace mq::platform
