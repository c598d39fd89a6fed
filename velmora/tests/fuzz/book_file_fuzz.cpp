// Opening book files: the input is the whole of "z_book.bin". The check, the
// record reads and the book move choice must hold on any bytes.
#include "book/book_choice.h"
#include "book/book_file.h"
#include "fuzz_support.h"
#include "position/make_move.h"
#include "position/movegen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::prepare(true);
  velmora::fuzz::write_file(velmora::kBookFileName, data, size);
  velmora::check_book_file();
  if (const std::optional<velmora::BookFile> book = velmora::BookFile::Open(velmora::kBookFileName)) {
    velmora::BookRecord record;
    for (uint64_t i = 0; i < book->record_count() && i < 64; ++i) {
      if (book->Read(i, record)) book->Find(record.key, record);
    }
  }
  // The start position and the position after each first move: the lookups a
  // game begins with.
  velmora::EpdRecord start;
  velmora::parse_epd(start, velmora::kStartFen, true);
  const velmora::BookSources sources;
  const velmora::MessageOut quiet = [](const std::string&) {};
  bool hadCandidates = false;
  velmora::book_move(start, 1, hadCandidates, sources, quiet);
  for (const velmora::Move move : velmora::legal_moves(start)) {
    velmora::EpdRecord after = start;
    velmora::apply_move(after, move);
    velmora::book_candidates(after, 2, sources);
  }
  return 0;
}
