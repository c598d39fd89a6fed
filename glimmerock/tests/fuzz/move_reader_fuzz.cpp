// Move texts in a position: the first line is a FEN (the start position when
// it does not read), each further line a move text, played when it names a
// legal move; every record played to matches the position built from scratch.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glimmerock;
  fuzz::prepare();
  const std::vector<std::string> lines = fuzz::lines_of(data, size);
  std::string error;
  if (!set_fen(lines[0], error)) set_fen(kStartFen, error);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const Move move = parse_move_text(lines[i]);
    if (!move) continue;
    if (move_text(move) != lines[i]) std::abort();
    make_move(0, move);
    g_stack[0] = g_stack[1];
    fuzz::check_against_rebuilt(g_stack[0]);
  }
  return 0;
}
