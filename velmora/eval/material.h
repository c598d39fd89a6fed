#pragma once
// Material balance and the fixed patterns the evaluation adds on top of the
// piece-square sums. Scores are from white's point of view.
#include "position/position.h"

namespace velmora {

// Pawns at 100 plus the material fields; a side ahead by two pawns or more
// is pushed to trade pieces rather than pawns.
int material_balance(const Position& pos);

// A king castled on the g/h files facing a pawn wedge on g3/g4, a queen and a
// rook on the h-file: only the root side's own king is judged (-325 for
// white, +325 for black, opening only).
int king_attack_pattern(const Position& pos, int rootSide);

// Bishops shut in on the far corners behind an enemy pawn; the root side's
// own trapped bishop costs twice what the opponent's is worth (opening only).
int trapped_bishops(const Position& pos, int rootSide);

// +30 for exactly two white bishops, -30 for exactly two black ones.
int bishop_pair(const Position& pos);

}  // namespace velmora
