#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace velmora {

namespace {

TextLines split_lines(const std::string& content) {
  TextLines text;
  size_t start = 0;
  while (start < content.size()) {
    const size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      text.lines.push_back(content.substr(start));
      text.final_newline = false;
      break;
    }
    text.lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return text;
}

std::string join_lines(const TextLines& text) {
  std::string content;
  for (size_t i = 0; i < text.lines.size(); ++i) {
    content += text.lines[i];
    const bool last = i + 1 == text.lines.size();
    if (!last || text.final_newline) content += '\n';
  }
  return content;
}

bool write_all(int fd, const std::string& content) {
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// A name beside `path` that no other writer in this or another process picks.
std::string temporary_name(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// Opens a fresh temporary file; O_EXCL so a leftover of the same name is never reused.
int create_temporary(const std::string& path, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporary_name(path);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Plain read(2) rather than a stream: a stream reports a failed read as an end
// of file, and a rewrite of a half-read file would lose the rest of it.
std::optional<std::string> read_regular_file(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return content;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    content.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

bool file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::optional<TextLines> read_text_lines(const std::string& path) {
  // O_NONBLOCK so that a pipe or device under the name cannot hang the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> content = read_regular_file(fd);
  ::close(fd);
  if (!content) return std::nullopt;
  return split_lines(*content);
}

bool write_text_lines_atomically(const std::string& path, const TextLines& text) {
  std::string temporary;
  const int fd = create_temporary(path, temporary);
  if (fd < 0) return false;
  // Keep the permissions of the file being replaced rather than the defaults.
  struct stat original {};
  bool ok = ::stat(path.c_str(), &original) != 0 || ::fchmod(fd, original.st_mode & 07777) == 0;
  ok = ok && write_all(fd, join_lines(text)) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace velmora
