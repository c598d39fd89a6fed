#pragma once
// Reading the opening book file where it lies: opened read-only, searched by
// key with a few 24-byte reads, never loaded. Bytes after the last whole
// record are not part of the book.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "book/book_messages.h"
#include "book/book_record.h"
#include "platform/read_only_file.h"

namespace velmora {

class BookFile {
 public:
  // Nothing when the file is missing, unreadable or not a regular file.
  static std::optional<BookFile> Open(const std::string& path);
  BookFile(BookFile&& other) noexcept;
  BookFile& operator=(BookFile&&) = delete;
  BookFile(const BookFile&) = delete;
  ~BookFile();

  uint64_t record_count() const { return records_; }
  // Bytes after the last whole record: a truncated or damaged file.
  uint64_t trailing_bytes() const { return trailing_; }
  const ReadOnlyFile& file() const { return file_; }

  bool Read(uint64_t index, BookRecord& record) const;
  // Binary search; the index of the record found, nothing when absent or on a
  // failed read.
  std::optional<uint64_t> Find(uint64_t key, BookRecord& record) const;

 private:
  explicit BookFile(ReadOnlyFile file);

  ReadOnlyFile file_;
  uint64_t records_;
  uint64_t trailing_;
};

// The record of the position with that key, from the book at `path`.
bool book_find(uint64_t key, BookRecord& record, const std::string& path = kBookFileName);

// What the start-up should tell about the book beyond its size: bytes that
// make no whole record, records out of key order (lookups may miss them).
// Empty when the book is sound or absent.
std::vector<std::string> check_book_file(const std::string& path = kBookFileName);

}  // namespace velmora
