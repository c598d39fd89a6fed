// Move texts (SAN and coordinates) read in a position: the first line is a
// FEN (the start position when it does not read), each further line a move
// played when it is legal.
#include "fuzz_support.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/position.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::prepare(false);
  const std::string input = velmora::fuzz::as_text(data, size);
  std::size_t start = input.find('\n');
  velmora::EpdRecord record;
  if (!velmora::parse_epd(record, input.substr(0, start), true)) velmora::parse_epd(record, velmora::kStartFen, true);
  while (start != std::string::npos) {
    const std::size_t next = input.find('\n', start + 1);
    const std::string text = input.substr(start + 1, next == std::string::npos ? next : next - start - 1);
    start = next;
    velmora::Move move = velmora::kEmptyMove;
    int annotation = 0;
    if (!velmora::parse_move(record, text, move, annotation)) continue;
    if (!velmora::is_legal_move(record, move)) std::abort();  // the reader gives legal moves only
    velmora::move_to_san(move, record);
    velmora::move_to_coordinate(move, record.castling, record.side, 2);
    velmora::apply_move(record, move);
  }
  return 0;
}
