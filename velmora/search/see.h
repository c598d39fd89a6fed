#pragma once
// Static exchange evaluation: the material a move wins or loses once both
// sides have captured on its destination for as long as it pays.
#include "position/move.h"
#include "position/position.h"

namespace velmora {

// Value of the piece a move puts at risk: 100 for pawn-like moves (promotions
// included), the value of its kind otherwise.
int moving_value(Move move);

// Exchange value of `move` for `side`, the side that plays it. A capture of a
// more valuable piece answers at once; a piece that lands where an enemy pawn
// guards it answers -1 unless it captured about as much.
int see(const Position& pos, Move move, int side);

}  // namespace velmora
