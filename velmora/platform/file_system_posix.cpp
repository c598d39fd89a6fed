/*
 * POSIX file-system helpers built on stat, mkdir, mkstemp and unlink.
 */
#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace velmora {

bool file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool make_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  struct stat info {};
  // mkdir failing with EEXIST counts as success only when the name is a folder; a plain file of
  // that name gives false.
  return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat first {}, second {};
  // Device and inode identify the file, so a hard link matches; a missing name matches no other
  // name.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::string create_unique_file(const std::string& prefix) {
  std::string pattern = prefix + "XXXXXX";
  // mkstemp replaces the six X's in place and creates the file exclusively.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace velmora
