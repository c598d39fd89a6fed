/*
 * Reads and writes book records in order through buffers of 8192 records. The reader keeps unread
 * bytes between begin_ and end_, refills by shifting them forward, and fails once a key is not
 * above the one before it. The writer collects encoded records and writes them in blocks; nothing
 * is final until Commit. merge_record_streams joins two ascending record sources into one writer
 * and combines the counters of records that share a key.
 */
#include "book/book_stream.h"

#include <cstring>

#include "platform/file_system.h"
#include "platform/system_error.h"

namespace velmora {
namespace {

constexpr std::size_t kBufferRecords = 8192;

std::string system_error(const std::string& what) { return what + ": " + last_system_error(); }

}  // namespace

// Any error is kept in error_, which makes failed() true and every Next return false. A missing
// file is an empty stream only when missingIsEmpty is set.
BookFileStream::BookFileStream(const std::string& path, bool missingIsEmpty)
    : file_(path), buffer_(kBufferRecords * kBookRecordSize) {
  switch (file_.status()) {
    case ReadOnlyFile::Status::kOpen:
      break;
    case ReadOnlyFile::Status::kMissing:
      if (missingIsEmpty) {
        at_end_ = true;
      } else {
        error_ = system_error("cannot open it");
      }
      break;
    case ReadOnlyFile::Status::kNotRegular:
      error_ = "it is not a regular file";
      break;
    case ReadOnlyFile::Status::kFailed:
      error_ = system_error("cannot open it");
      break;
  }
}

BookFileStream::~BookFileStream() = default;

// Moves the unread bytes to the front and reads behind them.
bool BookFileStream::Refill() {
  // memmove is used because the unread bytes and the front of the buffer can overlap.
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  // Read may return fewer bytes than asked, so the loop goes on until the buffer is full or the
  // end of the file is reached.
  while (!at_end_ && end_ < buffer_.size()) {
    const long long got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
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
  // When fewer than 24 bytes are left after a refill, the stream ends; a trailing partial record
  // is ignored without any error.
  if (end_ - begin_ < kBookRecordSize && (!Refill() || end_ - begin_ < kBookRecordSize)) return false;
  record = decode_book_record(buffer_.data() + begin_);
  begin_ += kBookRecordSize;
  // The record that breaks the order is consumed but not returned. Equal keys count as out of
  // order.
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
  // The buffer is written once it holds 8192 records; the result is false only when that write
  // fails.
  return buffer_.size() < kBufferRecords * kBookRecordSize || Flush();
}

bool BookFileWriter::Flush() {
  const bool written = file_.Write(buffer_.data(), buffer_.size());
  // The buffer is cleared even when the write fails, so those records are dropped.
  buffer_.clear();
  return written;
}

// The last partial buffer is written before the file is committed.
bool BookFileWriter::Commit() { return Flush() && file_.Commit(); }

ScratchBook::ScratchBook(const std::string& target) : path_(create_unique_file(target + ".part-")) {}

ScratchBook::~ScratchBook() {
  if (ok()) remove_file(path_);
}

// Both sources must give ascending keys; the output is then ascending too. On equal keys the first
// source's record keeps its key, flags and score, the second source's counters are added to it,
// and both sources move on. Example: the keys 1, 4 and 4, 6 give 1, 4 (combined), 6.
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
    // The merge stops at the first failed write and leaves the rest of both sources unread.
    if (!written) return false;
  }
  return true;
}

}  // namespace velmora
