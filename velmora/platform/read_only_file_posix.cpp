/*
 * POSIX side of ReadOnlyFile: the constructor keeps the descriptor only when fstat shows a regular
 * file and records its size then; both reads repeat a call that a signal interrupted.
 */
#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // O_NONBLOCK so that opening a pipe without a writer does not wait.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Any failure other than a missing name, such as a denied permission, is kFailed.
    status_ = errno == ENOENT ? Status::kMissing : Status::kFailed;
    return;
  }
  struct stat info {};
  // A failed fstat also counts as kNotRegular.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    status_ = Status::kNotRegular;
    return;
  }
  handle_ = fd;
  size_ = static_cast<uint64_t>(info.st_size);
  status_ = Status::kOpen;
}

void ReadOnlyFile::Close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

long long ReadOnlyFile::ReadAt(void* buffer, std::size_t size, uint64_t offset) const {
  if (handle_ < 0) return -1;
  for (;;) {
    // pread leaves the descriptor's position alone, so ReadAt does not move where Read goes on.
    const ssize_t got = ::pread(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

long long ReadOnlyFile::Read(void* buffer, std::size_t size) {
  if (handle_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace velmora
