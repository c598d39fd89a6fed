#include "book/book_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmora {
namespace {

constexpr std::size_t kBufferRecords = 8192;

std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

BookFileStream::BookFileStream(const std::string& path, bool missingIsEmpty)
    : path_(path), buffer_(kBufferRecords * kBookRecordSize) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    if (errno == ENOENT && missingIsEmpty) {
      at_end_ = true;
    } else {
      error_ = system_error("cannot open it");
    }
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) error_ = "it is not a regular file";
}

BookFileStream::~BookFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

// Moves the unread bytes to the front and reads behind them.
bool BookFileStream::Refill() {
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  while (!at_end_ && end_ < buffer_.size()) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = system_error("read failed");
      return false;
    }
    if (got == 0) at_end_ = true;
    end_ += static_cast<std::size_t>(got);
  }
  return true;
}

bool BookFileStream::Next(BookRecord& record) {
  if (failed()) return false;
  if (end_ - begin_ < kBookRecordSize && (!Refill() || end_ - begin_ < kBookRecordSize)) return false;
  record = decode_book_record(buffer_.data() + begin_);
  begin_ += kBookRecordSize;
  if (has_previous_ && record.key <= previous_) {
    error_ = "its records are not in key order";
    return false;
  }
  has_previous_ = true;
  previous_ = record.key;
  return true;
}

BookFileWriter::BookFileWriter(const std::string& path) : file_(path) {
  buffer_.reserve(kBufferRecords * kBookRecordSize);
}

bool BookFileWriter::Add(const BookRecord& record) {
  const BookRecordBytes bytes = encode_book_record(record);
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return buffer_.size() < kBufferRecords * kBookRecordSize || Flush();
}

bool BookFileWriter::Flush() {
  const bool written = file_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written;
}

bool BookFileWriter::Commit() { return Flush() && file_.Commit(); }

ScratchBook::ScratchBook(const std::string& target) {
  std::string pattern = target + ".part-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return;
  ::close(fd);
  path_ = pattern;
}

ScratchBook::~ScratchBook() {
  if (ok()) ::unlink(path_.c_str());
}

bool merge_record_streams(const RecordPull& first, const RecordPull& second, BookFileWriter& out) {
  BookRecord a, b;
  bool hasA = first(a);
  bool hasB = second(b);
  while (hasA || hasB) {
    bool written;
    if (hasA && (!hasB || a.key < b.key)) {
      written = out.Add(a);
      hasA = first(a);
    } else if (hasB && (!hasA || b.key < a.key)) {
      written = out.Add(b);
      hasB = second(b);
    } else {
      add_book_counters(a, b);
      written = out.Add(a);
      hasA = first(a);
      hasB = second(b);
    }
    if (!written) return false;
  }
  return true;
}

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace velmora
