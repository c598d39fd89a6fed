// FEN and EPD lines, whole records with their opcodes: what is read must be
// written back and searched for moves without a fault.
#include "fuzz_support.h"
#include "position/movegen.h"
#include "position/position.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::prepare(false);
  const std::string line = velmora::fuzz::as_text(data, size);
  for (const bool positionOnly : {false, true}) {
    velmora::EpdRecord record;
    if (!velmora::parse_epd(record, line, positionOnly)) continue;
    const std::string fen = velmora::write_fen(record);
    velmora::EpdRecord again;
    if (!velmora::parse_epd(again, fen, true)) std::abort();  // a written FEN reads back
    velmora::legal_moves(record);
    velmora::perft(record, 2);
  }
  return 0;
}
