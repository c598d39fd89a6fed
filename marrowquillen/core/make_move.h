#pragma once
// Make and unmake. Make updates bitboards, rotated bitboards, the piece array,
// material and the three keys incrementally; unmake restores the board from
// the undo record.
#include "core/board.h"

namespace mq {

struct Undo {
  Key key, pawn_key, material_key;
  std::int32_t material[2];
  std::uint8_t en_passant, clock, castling, check_kind;
};

void make(Board& b, BitMove m, Undo& undo);
void unmake(Board& b, const Undo& undo, BitMove m);
// The copying variant, for the console commands and the notation.
Board make_copy(const Board& b, BitMove m);
// The null move: the side, the en-passant square, the half-move clock and the
// keys change.
void make_null(Board& b, Undo& undo);
void unmake_null(Board& b, const Undo& undo);

}  // namespace mq
