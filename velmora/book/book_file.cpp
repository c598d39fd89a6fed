/*
 * Reads the book file in place through fixed-size records at computed offsets. The record count
 * and the leftover bytes come from the file size when the file is opened. Find relies on the
 * records being in ascending key order, and check_book_file scans the whole file in chunks to
 * report where that order breaks.
 */
#include "book/book_file.h"

#include <algorithm>
#include <cstdio>

namespace velmora {
namespace {

// ReadAt may return fewer bytes than asked, so reading goes on until the buffer is full. A result
// of zero or less fails the whole read.
bool read_exactly(const ReadOnlyFile& file, void* buffer, std::size_t size, uint64_t offset) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    const long long got = file.ReadAt(bytes, size, offset);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

// Index of the first record whose key is not above its predecessor's, or
// nothing when the file is in order (or cannot be read through).
std::optional<uint64_t> first_record_out_of_order(const BookFile& book) {
  // The file is read in chunks of 4096 records (98,304 bytes), which keeps memory bounded for any
  // book size.
  constexpr uint64_t kChunkRecords = 4096;
  std::vector<uint8_t> chunk(kChunkRecords * kBookRecordSize);
  uint64_t previous = 0;
  for (uint64_t first = 0; first < book.record_count(); first += kChunkRecords) {
    const uint64_t count = std::min(kChunkRecords, book.record_count() - first);
    // A failed read ends the scan, and the file is then reported as in order.
    if (!read_exactly(book.file(), chunk.data(), count * kBookRecordSize, first * kBookRecordSize)) break;
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t key = decode_book_record(&chunk[i * kBookRecordSize]).key;
      // Equal keys count as out of order. Example: keys 5, 9, 9 give index 2.
      if (first + i > 0 && key <= previous) return first + i;
      previous = key;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<BookFile> BookFile::Open(const std::string& path) {
  ReadOnlyFile file(path);
  if (!file.is_open()) return std::nullopt;
  return BookFile(std::move(file));
}

// Example: a file of 50 bytes has 2 records and 2 trailing bytes.
BookFile::BookFile(ReadOnlyFile file)
    : file_(std::move(file)), records_(file_.size() / kBookRecordSize), trailing_(file_.size() % kBookRecordSize) {}

BookFile::BookFile(BookFile&& other) noexcept
    : file_(std::move(other.file_)), records_(other.records_), trailing_(other.trailing_) {}

BookFile::~BookFile() = default;

bool BookFile::Read(uint64_t index, BookRecord& record) const {
  if (index >= records_) return false;
  uint8_t bytes[kBookRecordSize];
  if (!read_exactly(file_, bytes, sizeof bytes, index * kBookRecordSize)) return false;
  record = decode_book_record(bytes);
  return true;
}

// low and high are inclusive bounds. On a miss, high moves to middle, never to middle - 1, so it
// cannot wrap below zero. Example with keys 2, 4, 7: searching for 5 reads index 1 (key 4) and
// sets low to 2, then reads index 2 (key 7); low equals high, so there is no match. Searching for
// 2 reads index 1, sets high to 1, then finds the key at index 0.
std::optional<uint64_t> BookFile::Find(uint64_t key, BookRecord& record) const {
  if (records_ == 0) return std::nullopt;
  uint64_t low = 0;
  uint64_t high = records_ - 1;
  for (;;) {
    const uint64_t middle = low + (high - low) / 2;
    BookRecord candidate;
    // A failed read is reported the same way as an absent key.
    if (!Read(middle, candidate)) return std::nullopt;
    if (candidate.key == key) {
      record = candidate;
      return middle;
    }
    if (high == low) return std::nullopt;
    if (key <= candidate.key) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
}

// Opens and closes the file on each call.
bool book_find(uint64_t key, BookRecord& record, const std::string& path) {
  const std::optional<BookFile> book = BookFile::Open(path);
  return book && book->Find(key, record).has_value();
}

// An unopenable file gives no lines, the same as a sound one.
std::vector<std::string> check_book_file(const std::string& path) {
  std::vector<std::string> lines;
  const std::optional<BookFile> book = BookFile::Open(path);
  if (!book) return lines;
  char text[256];
  if (book->trailing_bytes() != 0) {
    std::snprintf(text, sizeof text, ">'%s' ends with %llu bytes that make no whole record: they are ignored\n",
                  path.c_str(), static_cast<unsigned long long>(book->trailing_bytes()));
    lines.push_back(text);
  }
  if (const auto index = first_record_out_of_order(*book)) {
    std::snprintf(text, sizeof text,
                  ">'%s' is not in key order from record %llu on: some of its positions may not be found\n",
                  path.c_str(), static_cast<unsigned long long>(*index));
    lines.push_back(text);
  }
  return lines;
}

}  // namespace velmora
