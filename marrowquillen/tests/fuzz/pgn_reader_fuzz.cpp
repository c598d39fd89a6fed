// PGN text: every game is read (its moves must replay legally), then the book is built from the same text
// as a file and the book written is loaded and probed.
#include <sstream>

#include "core/book.h"
#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/pgn_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mq::fuzz::enter_scratch_folder();
  const std::string text = mq::fuzz::as_text(data, size);
  std::istringstream in(text);
  mq::PgnReader reader(in);
  mq::PgnGame game;
  while (reader.next(game)) {
    if (game.white.size() > mq::PgnReader::kMaxName || game.black.size() > mq::PgnReader::kMaxName ||
        game.eco.size() > mq::PgnReader::kMaxEco || game.moves.size() > mq::PgnReader::kMaxStoredMoves)
      std::abort();
    // The moves kept are the game replayed from the start position.
    mq::Board board = mq::start_position();
    for (const mq::BitMove move : game.moves) {
      if (!mq::is_legal(board, move)) std::abort();
      board = mq::make_copy(board, move);
    }
  }
  mq::fuzz::write_file("games.pgn", text);
  std::remove(mq::kBookFileName);
  const mq::BookSink quiet = [](const std::string&) {};
  if (!mq::build_book("games.pgn", mq::kBookFileName, quiet)) return 0;
  mq::Book book;
  book.load(mq::kBookFileName, quiet);
  bool disabled = false;
  book.probe(mq::start_position(), 1, quiet, disabled);
  return 0;
}
