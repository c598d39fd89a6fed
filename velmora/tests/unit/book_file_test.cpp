/*
 * Tests lookup in binary book files, whose fixed-size records are kept in ascending key order, and
 * the check that reports problems in such files as message lines. book_find takes a 64-bit key and
 * a path and fills the record it finds, while check_book_file returns one message per problem
 * found. Tests build files either with write_book, which sorts the records, or with write_bytes,
 * which keeps raw bytes in the order given. The cases cover books of every size from one to nine
 * records, unusable paths, a partial record at the end and keys out of order.
 */
#include "book/book_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "book_test_support.h"

namespace velmora {
namespace {

using testing::book_entry;
using testing::record_bytes;
using testing::ScratchDir;
using testing::write_book;
using testing::write_bytes;

// Keys that only an unsigned comparison of the high word, then the low word,
// puts in the right order.
const uint64_t kOrderedKeys[] = {0x0000000000000005ULL, 0x00000000FFFFFFFFULL, 0x0000000100000000ULL,
                                 0x7FFFFFFF80000000ULL, 0x8000000000000001ULL, 0x80000000FFFFFFFEULL,
                                 0xFFFFFFFF00000000ULL, 0xFFFFFFFF7FFFFFFFULL, 0xFFFFFFFFFFFFFFFEULL};

// The same file is rewritten for each size from 1 to 9, so the search is checked on every book
// length. Each absent key sits just beside a present one: 0 and 4 below 5, 6 above it, 0x100000001
// above 0x100000000, 0x8000000000000000 below 0x8000000000000001, and all ones above the largest
// key.
TEST(BookFind, FindsEveryKeyAndNothingElseWhateverTheBookSize) {
  ScratchDir dir;
  const std::string path = dir.file("z_book.bin");
  const uint64_t absent[] = {0, 4, 6, 0x0000000100000001ULL, 0x8000000000000000ULL, 0xFFFFFFFFFFFFFFFFULL};
  for (std::size_t size = 1; size <= std::size(kOrderedKeys); ++size) {
    std::vector<BookRecord> records;
    // The record's index goes into its white-wins count, so the comparison at the find can tell
    // which record was returned.
    for (std::size_t i = 0; i < size; ++i) records.push_back(book_entry(kOrderedKeys[i], static_cast<int>(i), 0, 0));
    write_book(path, records);
    for (std::size_t i = 0; i < size; ++i) {
      BookRecord found;
      ASSERT_TRUE(book_find(kOrderedKeys[i], found, path)) << "size " << size << " key " << i;
      EXPECT_EQ(found, records[i]);
    }
    for (uint64_t key : absent) {
      BookRecord found;
      EXPECT_FALSE(book_find(key, found, path)) << "size " << size << " key " << key;
    }
  }
}

// A missing file, an empty file and a directory all give a failed lookup and no check messages.
TEST(BookFind, MissingEmptyOrOddFilesFindNothing) {
  ScratchDir dir;
  BookRecord found;
  EXPECT_FALSE(book_find(5, found, dir.file("missing.bin")));
  write_bytes(dir.file("empty.bin"), "");
  EXPECT_FALSE(book_find(5, found, dir.file("empty.bin")));
  std::filesystem::create_directory(dir.file("folder.bin"));
  EXPECT_FALSE(book_find(5, found, dir.file("folder.bin")));
  EXPECT_TRUE(check_book_file(dir.file("missing.bin")).empty());
  EXPECT_TRUE(check_book_file(dir.file("empty.bin")).empty());
  EXPECT_TRUE(check_book_file(dir.file("folder.bin")).empty());
}

TEST(BookFind, ATruncatedBookIsReadUpToItsLastWholeRecord) {
  ScratchDir dir;
  const std::string path = dir.file("z_book.bin");
  const std::string whole = record_bytes(book_entry(kOrderedKeys[0], 1, 2, 3)) +
                            record_bytes(book_entry(kOrderedKeys[1], 4, 5, 6));
  // Only 17 bytes of the third record are kept, fewer than a whole record, so the book counts two
  // records and the third key is not found.
  const std::string cut = record_bytes(book_entry(kOrderedKeys[2], 7, 8, 9)).substr(0, 17);
  write_bytes(path, whole + cut);

  BookRecord found;
  EXPECT_TRUE(book_find(kOrderedKeys[0], found, path));
  EXPECT_TRUE(book_find(kOrderedKeys[1], found, path));
  EXPECT_FALSE(book_find(kOrderedKeys[2], found, path));
  EXPECT_EQ(BookFile::Open(path)->record_count(), 2u);
  const std::string message = ">'" + path + "' ends with 17 bytes that make no whole record: they are ignored\n";
  EXPECT_EQ(check_book_file(path), std::vector<std::string>{message});
}

// write_bytes keeps this raw order, with an equal pair followed by a lower key; write_book would
// have sorted it.
TEST(BookCheck, ReportsTheFirstRecordOutOfKeyOrder) {
  ScratchDir dir;
  const std::string path = dir.file("z_book.bin");
  std::string bytes;
  for (uint64_t key : {kOrderedKeys[0], kOrderedKeys[2], kOrderedKeys[2], kOrderedKeys[1]}) {
    bytes += record_bytes(book_entry(key, 1, 0, 0));
  }
  write_bytes(path, bytes);
  const std::string message =
      ">'" + path + "' is not in key order from record 2 on: some of its positions may not be found\n";
  EXPECT_EQ(check_book_file(path), std::vector<std::string>{message});
  // The same keys written through write_book come out sorted, and the check then reports nothing.
  write_book(path, {book_entry(kOrderedKeys[0], 1, 0, 0), book_entry(kOrderedKeys[1], 1, 0, 0)});
  EXPECT_TRUE(check_book_file(path).empty());
}

}  // namespace
}  // namespace velmora
