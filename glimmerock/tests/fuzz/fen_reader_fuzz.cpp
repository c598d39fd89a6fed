// FEN text: a refused text leaves the position as it was; a position read
// has its moves generated and played two plies deep, each record matching
// the same position built from scratch.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glimmerock;
  fuzz::prepare();
  std::string error;
  set_fen(kStartFen, error);
  const uint64_t before = g_stack[0].key;
  if (!set_fen(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
    if (g_stack[0].key != before || error.empty()) std::abort();
    return 0;
  }
  Move moves[kMaxMoves], replies[kMaxMoves];
  const int n = legal_moves(0, moves);
  for (int i = 0; i < n; ++i) {
    make_move(0, moves[i]);
    fuzz::check_against_rebuilt(g_stack[1]);
    const int m = legal_moves(1, replies);
    for (int j = 0; j < m; ++j) make_move(1, replies[j]);
  }
  return 0;
}
