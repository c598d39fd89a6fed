/*
 * Rebuilds the position's opening and endgame piece-square sums from scratch over all 64 squares,
 * adding white values and subtracting black ones. It uses the same installed table that the
 * incremental piece updates read.
 */
#include "position/piece_square_sums.h"

#include "position/board_types.h"
#include "position/position.h"

namespace velmora {

void recompute_piece_square_sums(Position& pos) {
  pos.psq_opening = 0;
  pos.psq_endgame = 0;
  for (int square = 0; square < 64; ++square) {
    const int code = pos.board[square];
    if (code == 0) continue;
    const int side = piece_side(code);
    const int kind = piece_kind(code);
    const int sign = side == kWhite ? 1 : -1;
    pos.psq_opening += sign * g_piece_square_sums.opening[side][kind][square];
    pos.psq_endgame += sign * g_piece_square_sums.endgame[side][kind][square];
  }
}

}  // namespace velmora
