// The library through its exports: the input's first line is the position
// text for FIND_OPENING, the rest is the main book INITIALIZE loads (also
// loaded as the preferred book when the input's length is odd). The key files
// are made up once, in a scratch working folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "include/quendrel.h"
#include "test_books.h"

namespace {

void prepare_folder() {
  static const bool ready = [] {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/quendrel-fuzz-XXXXXX";
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
    const quendrel::KeyTables tables = quendrel::testing::make_key_tables();
    quendrel::testing::write_file("random1.bin", quendrel::testing::key_file_bytes(tables.first));
    quendrel::testing::write_file("random2.bin", quendrel::testing::key_file_bytes(tables.second));
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prepare_folder();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string position = input.substr(0, newline);
  const std::string book = newline == std::string::npos ? std::string() : input.substr(newline + 1);
  quendrel::testing::write_file("book.bin", std::vector<std::uint8_t>(book.begin(), book.end()));

  const int32_t loaded = INITIALIZE(size % 2 ? "book.bin" : nullptr, "book.bin");
  char from[3], to[3];
  char fromFiles[QUENDREL_MAX_CANDIDATES], fromRanks[QUENDREL_MAX_CANDIDATES];
  char toFiles[QUENDREL_MAX_CANDIDATES], toRanks[QUENDREL_MAX_CANDIDATES];
  int32_t count = -1;
  for (const char* text : {position.c_str(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                           "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"}) {
    const int32_t status = FIND_OPENING(text, from, to, fromFiles, fromRanks, toFiles, toRanks, &count);
    if ((loaded == QUENDREL_BOTH_BOOKS_LOADED || loaded == QUENDREL_MAIN_BOOK_ONLY) &&
        status == QUENDREL_POSITION_ACCEPTED && (count < 0 || count > QUENDREL_MAX_CANDIDATES)) {
      std::abort();  // a count the caller's arrays cannot hold
    }
  }
  CLOSE_BOOK();
  return 0;
}
