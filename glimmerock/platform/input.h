#pragma once
// Standard input read with raw, non-blocking-aware reads into a buffer of
// our own, so a poll between searches or from inside one sees every byte
// the GUI has sent (a buffered stream could hold lines the poll cannot see).
#include <string>

namespace glimmerock {

// Waits up to timeout_ms (0: just looks) for a complete line. Returns true
// with the line (without its line feed) when one is there. A line longer
// than kMaxLineLength is cut to that length; the rest up to its line feed
// is dropped.
bool next_input_line(std::string& line, int timeout_ms);
// Waits up to timeout_ms for more input without taking any line.
void wait_for_input(int timeout_ms);
// Standard input has ended and every line before the end has been taken.
bool input_ended();

constexpr size_t kMaxLineLength = 1 << 16;

}  // namespace glimmerock
