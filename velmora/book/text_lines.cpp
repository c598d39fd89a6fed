#include "book/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

TextLineReader::TextLineReader(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) ::close(fd);
}

TextLineReader::~TextLineReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextLineReader::Next(std::string& line, bool& overlong) {
  if (has_pushed_) {
    has_pushed_ = false;
    line = pushed_;
    overlong = pushed_overlong_;
    return true;
  }
  line.clear();
  overlong = false;
  if (file_ == nullptr || read_error_) return false;
  bool any = false;
  for (;;) {
    const int c = getc_unlocked(file_);
    if (c == EOF) {
      if (std::ferror(file_)) read_error_ = true;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < kMaxLine + 1) {
      line.push_back(static_cast<char>(c));
    } else {
      overlong = true;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLine) {
    line.resize(kMaxLine);
    overlong = true;
  }
  return any && !read_error_;
}

void TextLineReader::PushBack(const std::string& line, bool overlong) {
  has_pushed_ = true;
  pushed_ = line;
  pushed_overlong_ = overlong;
}

std::string cut_at_last_blank(const std::string& text) {
  const std::size_t blank = text.find_last_of(' ');
  return blank == std::string::npos ? std::string() : text.substr(0, blank);
}

}  // namespace velmora
