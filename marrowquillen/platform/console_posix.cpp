/*
 * Reads standard input one character at a time with getchar.
 */
#include "platform/console.h"

#include <unistd.h>

#include <cstdio>

namespace mq::platform {
ReadResult read_line(std::string& line, std::size_t limit) {
  line.clear();
  int ch;
  while ((ch = std::getchar()) != EOF) {
    if (ch == '\n') return ReadResult::kLine;
    line += static_cast<char>(ch);
    // A line of exactly limit characters returns here, and its line feed then comes back as an
    // empty kLine.
    if (line.size() >= limit) return ReadResult::kLineWithoutNewline;
  }
  // kEnd comes only when nothing was read.
  return line.empty() ? ReadResult::kEnd : ReadResult::kLineWithoutNewline;
}

bool stdout_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace mq::platform
