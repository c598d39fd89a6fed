#pragma once
// Reading a text file line by line with a bounded buffer: a line longer than
// the limit is returned cut and flagged, and the rest of it is skipped, so no
// input can make a reader grow without end.
#include <string>
#include <vector>

#include "platform/read_only_file.h"

namespace velmora {

class TextLineReader {
 public:
  static constexpr std::size_t kMaxLine = 1024;

  // Opens a regular file for reading; check ok(). A pipe or device under the
  // name is refused rather than read (it could block for ever).
  explicit TextLineReader(const std::string& path);
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;
  ~TextLineReader();

  bool ok() const { return file_.is_open(); }
  // The next line without its end ("\n" or "\r\n"); false at the end of the
  // file or on a read error (see failed()). `overlong` is set when the line
  // had more than kMaxLine characters: `line` then holds the first kMaxLine.
  bool Next(std::string& line, bool& overlong);
  // Puts one line back: the next call to Next returns it again.
  void PushBack(const std::string& line, bool overlong);
  // The file could not be opened or a read failed part-way.
  bool failed() const { return !file_.is_open() || read_error_; }

 private:
  // The next byte of the file, or -1 at its end or on a read error.
  int NextByte();

  ReadOnlyFile file_;
  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool at_end_ = false;
  bool read_error_ = false;
  bool has_pushed_ = false;
  std::string pushed_;
  bool pushed_overlong_ = false;
};

// The text with its last word dropped when the cut went through it: what is
// kept of a line or text that was too long.
std::string cut_at_last_blank(const std::string& text);

}  // namespace velmora
