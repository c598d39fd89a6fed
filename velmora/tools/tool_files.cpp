/*
 * Path and log helpers for the test tools: the base name of a path at its last slash or backslash,
 * the local time as text, appending to a log, and a numbered log name in the "log" folder for each
 * run.
 */
#include "tools/tool_files.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace velmora {

std::string base_name(const std::string& file) {
  // "a/b\c.epd" gives "c.epd"; a path ending in a separator gives an empty name.
  const auto separator = file.find_last_of("/\\");
  return separator == std::string::npos ? file : file.substr(separator + 1);
}

std::string prefixed_name(const std::string& file, const std::string& prefix) {
  const auto separator = file.find_last_of("/\\");
  if (separator == std::string::npos) return prefix + file;
  return file.substr(0, separator + 1) + prefix + file.substr(separator + 1);
}

std::string date_time_text() {
  const WallTime now = wall_time_now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  return text;
}

bool append_to_log(const std::string& path, const std::string& text) {
  // Binary: the lines end in "\n" on every system.
  FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The file is closed even after a short write, and either failure gives false.
  return std::fclose(file) == 0 && written;
}

std::string choose_test_log_name(const std::string& file, bool firstWithoutLooking) {
  make_folder("log");
  const std::string stem = "log/" + base_name(file);
  char number[8];
  std::string name;
  // When all 999 files exist, the loop ends on .999, and that file is appended to.
  for (int index = 1; index <= 999; ++index) {
    std::snprintf(number, sizeof number, ".%03d", index);
    name = stem + number;
    if (firstWithoutLooking || !file_exists(name)) break;
  }
  return name;
}

}  // namespace velmora
