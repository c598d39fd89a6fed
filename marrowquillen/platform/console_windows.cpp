#include "platform/console.h"

#include <windows.h>

#include <cstdio>

namespace mq::platform {
namespace {

// Standard input through its handle, read in blocks: the same calls serve a
// pipe from a chess interface and a console (which hands over whole typed
// lines ending in "\r\n").
class InputReader {
 public:
  // The next byte, or -1 at the end of input (a closed pipe, Ctrl+Z).
  int next() {
    if (position_ == filled_ && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[position_++]);
  }

 private:
  bool fill() {
    DWORD got = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
    if (!ReadFile(input, buffer_, sizeof buffer_, &got, nullptr) || got == 0) return false;
    position_ = 0;
    filled_ = got;
    return true;
  }

  char buffer_[4096];
  DWORD position_ = 0, filled_ = 0;
};

InputReader g_input;

}  // namespace

ReadResult read_line(std::string& line, std::size_t limit) {
  line.clear();
  int ch;
  while ((ch = g_input.next()) != -1) {
    if (ch == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return ReadResult::kLine;
    }
    line += static_cast<char>(ch);
    if (line.size() >= limit) return ReadResult::kLineWithoutNewline;
  }
  return line.empty() ? ReadResult::kEnd : ReadResult::kLineWithoutNewline;
}

// The callers colour their text with escape sequences, which a console
// shows as colours only once asked to; a console that cannot counts as no
// terminal, so it gets plain text.
bool stdout_is_terminal() {
  static const bool colours = [] {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(output, &mode)) return false;
    return SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }();
  return colours;
}

}  // namespace mq::platform
