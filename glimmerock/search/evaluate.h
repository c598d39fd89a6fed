#pragma once
#include "board/board.h"

namespace glimmerock {

// The score of record ply from side's point of view: the incrementally kept
// part, king safety and the endgame rules.
int evaluate(int ply, int side);

// Parts, from White's point of view, for the tests.
int king_safety(const PlyRecord& r, int side);
int endgame_adjusted(const PlyRecord& r, int white_score);

}  // namespace glimmerock
