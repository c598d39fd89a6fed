/*
 * POSIX side of AtomicFileWriter. The constructor follows a symbolic link to its target and
 * creates a new temporary file beside it with O_EXCL. Write appends to that file, and Commit
 * copies the old file's permission bits, fsyncs, closes and renames it over the target, then syncs
 * the folder. Fail keeps only the first error, worded by errno, and after it every call sees !ok()
 * and stops.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace velmora {
namespace {

std::string resolved_target(const std::string& path) {
  struct stat info {};
  // A path that is no link, or that cannot be examined, is used as given; when realpath fails, as
  // for a dangling link, the given path is used too.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "a/b" gives "a", "/b" gives "/" and "b" gives ".".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name that no other writer, in this process or another, picks at the same time.
std::string temporary_name(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// Makes the rename itself durable; a failure here loses nothing already renamed.
void sync_directory(const std::string& path) {
  const int fd = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path) : target_(resolved_target(path)) {
  for (int attempt = 0; attempt < 100 && handle_ < 0; ++attempt) {
    temporary_ = temporary_name(target_);
    handle_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name clash (EEXIST) leads to another try with the next counter value; any other error
    // ends the loop, at most 100 tries in all.
    if (handle_ < 0 && errno != EEXIST) break;
  }
  if (handle_ < 0) {
    Fail("cannot create a temporary file");
    // Cleared so that the destructor unlinks no file this writer did not create.
    temporary_.clear();
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool AtomicFileWriter::Fail(const char* step) {
  // Later failures keep the first message; errno must still belong to the call that failed.
  if (error_.empty()) error_ = std::string(step) + ": " + std::strerror(errno);
  return false;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (!ok()) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(static_cast<int>(handle_), bytes, size);
    if (written < 0) {
      // An interrupted write is retried, and a short write moves the cursor on and writes the
      // rest.
      if (errno == EINTR) continue;
      return Fail("write failed");
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  if (!ok()) return false;
  struct stat original {};
  const int fd = static_cast<int>(handle_);
  // When no target exists yet, the temporary file keeps the mode that open gave it (0666 less the
  // umask).
  if (::stat(target_.c_str(), &original) == 0 && ::fchmod(fd, original.st_mode & 07777) != 0) {
    return Fail("cannot keep the file's permissions");
  }
  if (::fsync(fd) != 0) return Fail("cannot flush to disk");
  // Cleared before close, so the destructor never closes this descriptor a second time, even when
  // close fails.
  handle_ = -1;
  if (::close(fd) != 0) return Fail("cannot close");
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail("cannot rename into place");
  committed_ = true;
  sync_directory(target_);
  return true;
}

bool is_marked_read_only(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // A missing file counts as not read-only.
  return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace velmora
