/*
 * Picks where the engine's files go on POSIX: it stays in a current folder it can write and enter;
 * otherwise it creates the per-user data folder level by level and moves there only when that
 * folder can be written.
 */
#include "platform/working_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace velmora {
namespace {

std::string user_data_folder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;  // the standard ignores relative values
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.local/share";
}

// mkdir -p: every missing folder on the way, private to the user.
bool make_folders(const std::string& path) {
  // Starting at index 1 skips the leading '/'; once no slash is left, substr takes the whole path
  // as the last level.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void settle_working_folder(const char* program) {
  if (access(".", W_OK | X_OK) == 0) return;
  const std::string base = user_data_folder();
  if (base.empty()) return;
  const std::string folder = base + "/" + program;
  if (make_folders(folder) && access(folder.c_str(), W_OK | X_OK) == 0) (void)chdir(folder.c_str());
}

}  // namespace velmora
