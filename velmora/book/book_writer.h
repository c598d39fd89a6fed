#pragma once
// Writing changed records back into the opening book. The book is rewritten
// whole through a temporary file and a rename, so an interrupted or failed
// write leaves the old book as it was; records are never inserted.
#include <string>
#include <vector>

#include "book/book_messages.h"
#include "book/book_record.h"

namespace velmora {

struct BookReplaceResult {
  bool ok = false;    // false: the book is untouched and `error` says why
  int replaced = 0;   // records found by key and overwritten
  std::string error;
};

// Overwrites every record of the book whose key matches one of `records`
// (the later one wins for a key given twice). Bytes after the last whole
// record are carried over as they are. Nothing is written when no key is found.
BookReplaceResult book_replace(const std::vector<BookRecord>& records, const std::string& path = kBookFileName);

}  // namespace velmora
