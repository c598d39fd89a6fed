// FEN text and EPD test lines: a position that is read must be written back
// as a FEN that reads to the same position, and its moves generated and
// played without a fault.
#include "core/board.h"
#include "core/epd_line.h"
#include "core/move_gen.h"
#include "core/perft.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = mq::fuzz::as_text(data, size);
  const mq::EpdLine epd = mq::parse_epd_line(text);
  mq::mirrored_fen(epd.ok ? epd.fen : text);
  for (const std::string& fen : {text, epd.fen}) {
    mq::Board board = mq::start_position();
    const mq::FenResult read = mq::set_from_fen(board, fen);
    if (!read.ok) continue;
    mq::Board again = mq::start_position();
    if (!mq::set_from_fen(again, mq::to_fen(board, read.full_move)).ok || again.key != board.key) std::abort();
    mq::perft_count(board, 2);
  }
  return 0;
}
