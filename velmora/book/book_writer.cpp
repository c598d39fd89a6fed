#include "book/book_writer.h"

#include <cstring>
#include <map>
#include <optional>

#include "book/book_file.h"
#include "platform/atomic_file.h"
#include "platform/system_error.h"

namespace velmora {
namespace {

using Patches = std::map<uint64_t, BookRecordBytes>;  // record index -> new bytes

// Fills the buffer from `offset` up to its size or the file's end; the number
// of bytes read, or -1 on a read error.
int64_t read_up_to(const ReadOnlyFile& file, uint8_t* buffer, std::size_t size, uint64_t offset) {
  std::size_t filled = 0;
  while (filled < size) {
    const long long got = file.ReadAt(buffer + filled, size - filled, offset + filled);
    if (got < 0) return -1;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return static_cast<int64_t>(filled);
}

// Copies the whole file into the writer, replacing the patched records. Every
// chunk but the last is full, so no record straddles two chunks.
bool copy_with_patches(const BookFile& book, const Patches& patches, AtomicFileWriter& writer, std::string& error) {
  constexpr std::size_t kChunk = 4096 * kBookRecordSize;
  std::vector<uint8_t> buffer(kChunk);
  for (uint64_t offset = 0;; offset += kChunk) {
    const int64_t got = read_up_to(book.file(), buffer.data(), kChunk, offset);
    if (got < 0) {
      error = "read failed: " + last_system_error();
      return false;
    }
    const uint64_t end = offset + static_cast<uint64_t>(got);
    for (auto it = patches.lower_bound(offset / kBookRecordSize); it != patches.end(); ++it) {
      const uint64_t at = it->first * kBookRecordSize;
      if (at + kBookRecordSize > end) break;
      std::memcpy(&buffer[at - offset], it->second.data(), kBookRecordSize);
    }
    if (!writer.Write(buffer.data(), static_cast<std::size_t>(got))) {
      error = writer.error();
      return false;
    }
    if (static_cast<std::size_t>(got) < kChunk) return true;
  }
}

}  // namespace

BookReplaceResult book_replace(const std::vector<BookRecord>& records, const std::string& path) {
  BookReplaceResult result;
  if (is_marked_read_only(path)) {
    result.error = "the file is read-only";
    return result;
  }
  std::optional<BookFile> book = BookFile::Open(path);
  if (!book) {
    result.error = "the file cannot be opened";
    return result;
  }
  Patches patches;
  for (const BookRecord& record : records) {
    BookRecord found;
    if (const auto index = book->Find(record.key, found)) patches[*index] = encode_book_record(record);
  }
  result.replaced = static_cast<int>(patches.size());
  if (patches.empty()) {
    result.ok = true;
    return result;
  }
  AtomicFileWriter writer(path);
  const bool copied = copy_with_patches(*book, patches, writer, result.error);
  // Closed before the rename: some systems refuse to replace an open file.
  book.reset();
  result.ok = copied && writer.Commit();
  if (!result.ok && result.error.empty()) result.error = writer.error();
  if (!result.ok) result.replaced = 0;
  return result;
}

}  // namespace velmora
