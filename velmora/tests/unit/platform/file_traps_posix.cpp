/*
 * Implements the file traps with POSIX and Linux calls. A size limit is set by lowering the soft
 * RLIMIT_FSIZE and ignoring SIGXFSZ, and the destructor restores both. A file is made unwritable
 * with the immutable inode flag, falling back to clearing its write bits with chmod. Each
 * constructor saves or records what its destructor needs to undo.
 */
#include "file_traps.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::testing {
namespace {

// Reads the inode flags, toggles only FS_IMMUTABLE_FL, and writes them back. It returns false if
// the file cannot be opened or either ioctl fails, for example when the file system has no such
// flag or the process may not change it.
bool set_immutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

}  // namespace

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  saved_current_ = saved.rlim_cur;
  saved_maximum_ = saved.rlim_max;
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal ending
  // the test process. The old handler is kept so the destructor can put it back.
  saved_signal_ = reinterpret_cast<void*>(::signal(SIGXFSZ, SIG_IGN));
  rlimit limited = saved;
  // Only the soft limit is lowered, and the hard limit is left as it was, so the destructor can
  // raise the soft limit again without privileges.
  limited.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  const rlimit saved{saved_current_, saved_maximum_};
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, reinterpret_cast<sighandler_t>(saved_signal_));
}

// The immutable attribute where the file system has it, else no write bits.
UnwritableFile::UnwritableFile(std::string path) : path_(std::move(path)) {
  immutable_ = set_immutable(path_, true);
  // Falls back to read-only permission bits when the immutable flag could not be set.
  if (!immutable_) ::chmod(path_.c_str(), 0444);
}

UnwritableFile::~UnwritableFile() {
  // The flag is cleared first, and then the write bit is restored unconditionally, whichever trap
  // was used.
  if (immutable_) set_immutable(path_, false);
  ::chmod(path_.c_str(), 0644);
}

bool make_named_pipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

int permission_bits(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

bool set_permission_bits(const std::string& path, int bits) {
  return ::chmod(path.c_str(), static_cast<mode_t>(bits)) == 0;
}

}  // namespace velmora::testing
