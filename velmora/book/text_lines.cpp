/*
 * Reads a file through one reused 64 KiB buffer: NextByte refills the buffer whenever its cursor
 * reaches the filled end, and it latches end of file or a read failure so that later calls stop at
 * once. Next builds each line from those bytes and drops a trailing carriage return before cutting
 * the line to kMaxLine. PushBack stores one line, and the following Next returns that line before
 * it reads anything more.
 */
#include "book/text_lines.h"

namespace velmora {
namespace {

constexpr std::size_t kReadBlock = 65536;

}  // namespace

TextLineReader::TextLineReader(const std::string& path) : file_(path) {
  if (file_.is_open()) buffer_.resize(kReadBlock);
}

TextLineReader::~TextLineReader() = default;

int TextLineReader::NextByte() {
  if (next_ == filled_) {
    if (at_end_ || read_error_) return -1;
    const long long got = file_.Read(buffer_.data(), buffer_.size());
    if (got <= 0) {
      (got == 0 ? at_end_ : read_error_) = true;
      return -1;
    }
    next_ = 0;
    filled_ = static_cast<std::size_t>(got);
  }
  return static_cast<unsigned char>(buffer_[next_++]);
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
  if (!file_.is_open() || read_error_) return false;
  bool any = false;
  for (;;) {
    const int c = NextByte();
    if (c < 0) break;
    any = true;
    if (c == '\n') break;
    // One character beyond kMaxLine is kept, so a line of kMaxLine characters followed by "\r"
    // loses the "\r" and is not flagged as overlong.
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
  // A last line without a newline still counts, because some byte was read.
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
