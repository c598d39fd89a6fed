// Move texts in a position: the first line is a FEN (the start position when
// it does not read), each further line a move in algebraic or coordinate
// notation, played when it names a legal move. A move read must be legal and
// its own texts must read back to it.
#include "core/board.h"
#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/notation.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = mq::fuzz::lines_of(mq::fuzz::as_text(data, size));
  mq::Board board = mq::start_position();
  if (!mq::set_from_fen(board, lines[0]).ok) board = mq::start_position();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    mq::BitMove move = mq::parse_san(board, lines[i]);
    if (move != mq::kNoMove && !mq::is_legal(board, move)) std::abort();  // the reader gives legal moves only
    if (move == mq::kNoMove) {
      move = mq::parse_coordinate(board, lines[i]);
      if (move == mq::kNoMove || !mq::is_legal(board, move)) continue;
    }
    if (mq::parse_san(board, mq::san_text(board, move)) != move) std::abort();
    if (mq::parse_coordinate(board, mq::coordinate_text(board, move)) != move) std::abort();
    board = mq::make_copy(board, move);
  }
  return 0;
}
