#pragma once
// File names and plain logs of the test tools.
#include <cstdio>
#include <string>

namespace velmora {

// The text after the last slash or backslash.
std::string base_name(const std::string& file);

// The prefix put on the file's base name, in the file's own folder:
// ("tests/wac.epd", "analyzed_") gives "tests/analyzed_wac.epd".
std::string prefixed_name(const std::string& file, const std::string& prefix);

// The local date and time as the tools' logs show it: "2026-12-13 01:28:32".
std::string date_time_text();

// printf into a string of whatever length the values need.
template <typename... Values>
std::string format_text(const char* pattern, Values... values) {
  const int length = std::snprintf(nullptr, 0, pattern, values...);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, values...);
  text.pop_back();
  return text;
}

// Adds text at the end of a log file, creating it; false when that fails.
bool append_to_log(const std::string& path, const std::string& text);

// The log of one run of a test file: "log/<base name>.NNN" with the first
// number from 1 to 999 whose file does not exist (999 when all do), or 1
// without looking when `firstWithoutLooking`. Creates the "log" folder.
std::string choose_test_log_name(const std::string& file, bool firstWithoutLooking);

}  // namespace velmora
