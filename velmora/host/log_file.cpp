#include "host/log_file.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

std::string choose_log_file_name(const WallTime& today, const std::string& folder) {
  const std::string directory = folder + "/log";
  mkdir(directory.c_str(), 0777);  // an existing folder is fine
  char name[64];
  for (int index = 0; index < 1000; ++index) {
    std::snprintf(name, sizeof name, "/velm%4d%02d%02d_%03d.log", today.year, today.month, today.day,
                  index);
    const std::string path = directory + name;
    if (access(path.c_str(), F_OK) != 0 || index == 999) return folder == "." ? "log" + std::string(name) : path;
  }
  return {};
}

}  // namespace velmora
