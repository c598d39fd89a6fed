#pragma once
// printf-style formatting into a std::string, for the engine's fixed-format
// output lines (all of them well under the buffer).
#include <cstdio>
#include <string>

namespace mq {

template <typename... Values>
std::string text(const char* format, Values... values) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

}  // namespace mq
