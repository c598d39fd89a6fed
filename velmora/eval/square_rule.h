#pragma once
// The rule of the square: which pawns a king can no longer catch.
#include "position/position.h"

namespace velmora {

// Squares from which a pawn of `colour` outruns a king on `kingSquare` to its
// queening square: distance(pawn, queening) + 1 <= distance(king, queening)
// with the pawn's side to move, + 2 with the other side to move.
Bitboard square_rule_pawn_to_move(int colour, int kingSquare);
Bitboard square_rule_other_to_move(int colour, int kingSquare);

// Some pawn of `passers` (pawns of `colour`) outruns the opposing king, with
// the pawn's side to move.
bool unstoppable(const Position& pos, int colour, Bitboard passers);

}  // namespace velmora
