#pragma once
// Book files read and written as streams of records in key order, so that
// books of any size are merged, filtered and rewritten with a few buffers of
// memory. Writes go to a temporary file beside the target, renamed into
// place only once complete.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/book_record.h"
#include "platform/atomic_file.h"
#include "platform/read_only_file.h"

namespace velmora {

// Gives the next record in ascending key order; false when there is none left.
using RecordPull = std::function<bool(BookRecord&)>;

class BookFileStream {
 public:
  // `missingIsEmpty`: a file that does not exist reads as an empty book
  // instead of failing.
  BookFileStream(const std::string& path, bool missingIsEmpty);
  BookFileStream(const BookFileStream&) = delete;
  BookFileStream& operator=(const BookFileStream&) = delete;
  ~BookFileStream();

  // False at the end of the book or on a failure (see failed()). A record
  // whose key is not above the one before is a failure: the book is damaged.
  // Bytes after the last whole record are not part of the book.
  bool Next(BookRecord& record);
  bool failed() const { return !error_.empty(); }
  // Ends the reading before the book is replaced (some systems refuse to
  // replace a file still open); Next then finds no more records.
  void Close() { file_.Close(); }
  const std::string& error() const { return error_; }
  RecordPull pull() {
    return [this](BookRecord& record) { return Next(record); };
  }

 private:
  bool Refill();

  ReadOnlyFile file_;
  std::vector<uint8_t> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  bool has_previous_ = false;
  uint64_t previous_ = 0;
  std::string error_;
};

class BookFileWriter {
 public:
  explicit BookFileWriter(const std::string& path);
  bool Add(const BookRecord& record);
  // Writes what is buffered and renames the file into place.
  bool Commit();
  bool ok() const { return file_.ok(); }
  const std::string& error() const { return file_.error(); }

 private:
  bool Flush();

  AtomicFileWriter file_;
  std::vector<uint8_t> buffer_;
};

// A name of our own beside `target`, reserved for the life of the object and
// removed with it: where a book under construction lies between two steps.
class ScratchBook {
 public:
  explicit ScratchBook(const std::string& target);
  ScratchBook(const ScratchBook&) = delete;
  ScratchBook& operator=(const ScratchBook&) = delete;
  ~ScratchBook();
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Streams two books into one: a key in both gets the counters of the second
// added to those of the first (saturating as book counters do) and keeps the
// first's flags and score; a key in one only is copied as it is.
bool merge_record_streams(const RecordPull& first, const RecordPull& second, BookFileWriter& out);

}  // namespace velmora
