// The book file: the input is read as the book, then probed in the start
// position and after each first move (a probe reads the move lists from the
// file).
#include "core/book.h"
#include "core/make_move.h"
#include "core/move_gen.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mq::fuzz::enter_scratch_folder();
  mq::fuzz::write_file(mq::kBookFileName, mq::fuzz::as_text(data, size));
  const mq::BookSink quiet = [](const std::string&) {};
  mq::Book book;
  book.load(mq::kBookFileName, quiet);
  const mq::Board start = mq::start_position();
  mq::MoveList first;
  mq::generate_legal(start, first);
  bool disabled = false;
  for (int i = -1; i < first.count && !disabled; ++i) {
    const mq::Board board = i < 0 ? start : mq::make_copy(start, first.moves[i]);
    for (unsigned seed : {1u, 2u}) {
      const mq::BitMove move = book.probe(board, seed, quiet, disabled);
      if (move != mq::kNoMove && !mq::is_legal(board, move)) std::abort();  // book moves are checked
    }
  }
  return 0;
}
