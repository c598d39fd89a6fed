/*
 * Picks the day's log path by trying indices 0 to 999 until one names a file that does not exist,
 * creating the log folder first; with the default folder the result is relative, as "log/velm...".
 */
#include "host/log_file.h"

#include <cstdio>

#include "platform/file_system.h"

namespace velmora {

std::string choose_log_file_name(const WallTime& today, const std::string& folder) {
  const std::string directory = folder + "/log";
  make_folder(directory);
  char name[64];
  for (int index = 0; index < 1000; ++index) {
    std::snprintf(name, sizeof name, "/velm%4d%02d%02d_%03d.log", today.year, today.month, today.day,
                  index);
    const std::string path = directory + name;
    if (!file_exists(path) || index == 999) return folder == "." ? "log" + std::string(name) : path;
  }
  return {};
}

}  // namespace velmora
