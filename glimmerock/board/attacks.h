#pragma once
// Incremental maintenance of the attack tables (and of the mobility part of
// the evaluation) as pieces come and go.
#include "board/board.h"

namespace glimmerock {

constexpr int kBishopRays[4] = {-17, 17, -15, 15};
constexpr int kRookRays[4] = {-16, 16, -1, 1};
constexpr int kKnightSteps[8] = {-33, 33, -31, 31, -18, 18, -14, 14};
constexpr int kKingSteps[8] = {-17, 17, -15, 15, -16, 16, -1, 1};

// The on-board squares a knight or a king reaches from each square, in the
// order of the step tables above.
struct Targets {
  uint8_t count = 0;
  uint8_t squares[8] = {};
};
struct LeaperTargets {
  Targets knight[128], king[128];
  constexpr LeaperTargets() {
    for (int from = 0; from < 128; ++from)
      for (int i = 0; i < 8; ++i) {
        int k = from + kKnightSteps[i], g = from + kKingSteps[i];
        if ((from & 0x88) == 0 && (k & 0x88) == 0 && k >= 0) knight[from].squares[knight[from].count++] = uint8_t(k);
        if ((from & 0x88) == 0 && (g & 0x88) == 0 && g >= 0) king[from].squares[king[from].count++] = uint8_t(g);
      }
  }
};
inline constexpr LeaperTargets kLeaperTargets{};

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
