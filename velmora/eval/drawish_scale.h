#pragma once
// How much of its advantage a side can hope to win in thin endgames.
#include "position/position.h"

namespace velmora {

// A percentage 0..100 by which the final score is multiplied when `strong`
// is the side ahead: lone minor pieces, two knights, rook against rook and a
// minor, the wrong rook pawn, bishops of opposite colours.
int drawish_scale(const Position& pos, int strong);

// The score multiplied by the percentage, truncated toward zero.
constexpr int scale_score(int score, int percent) { return percent == 100 ? score : score * percent / 100; }

}  // namespace velmora
