#pragma once
// Incremental maintenance of the attack tables (and of the mobility part of
// the evaluation) as pieces come and go.
#include "board/board.h"

namespace glimmerock {

constexpr int kBishopRays[4] = {-17, 17, -15, 15};
constexpr int kRookRays[4] = {-16, 16, -1, 1};
constexpr int kKnightSteps[8] = {-33, 33, -31, 31, -18, 18, -14, 14};
constexpr int kKingSteps[8] = {-17, 17, -15, 15, -16, 16, -1, 1};

// The unit ray step from one square to another on a common line, 0 if none.
int ray_step(int from, int to);

inline bool is_slider(int type) { return type >= kBishop && type <= kQueen; }

// Adds (sign +1) or removes (-1) the attacks of the piece standing on square.
void piece_attacks(PlyRecord& r, int square, int sign);
// Empties an occupied square; sliders attacking it see through it afterwards.
void vacate(PlyRecord& r, int square);
// Puts a piece on an empty square; sliders attacking it stop there.
void occupy(PlyRecord& r, int square, int piece);

}  // namespace glimmerock
