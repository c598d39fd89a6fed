#include "board/attacks.h"

#include <array>

namespace glimmerock {
namespace {

// Indexed by to - from + 119.
const std::array<int8_t, 239> kRaySteps = [] {
  std::array<int8_t, 239> steps{};
  for (int step : kKingSteps)
    for (int distance = 1; distance < 8; ++distance) steps[step * distance + 119] = int8_t(step);
  return steps;
}();

void add_attacker(PlyRecord& r, int ci, int target, int from) {
  int t = dense(target);
  r.attackers[ci][t][r.attack_count[ci][t]++] = uint8_t(from);
}

void remove_attacker(PlyRecord& r, int ci, int target, int from) {
  int t = dense(target);
  uint8_t* list = r.attackers[ci][t];
  int last = --r.attack_count[ci][t];
  for (int i = 0; i < last; ++i)
    if (list[i] == from) {
      list[i] = list[last];
      return;
    }
}

inline void change(PlyRecord& r, int ci, int target, int from, int sign) {
  if (sign > 0)
    add_attacker(r, ci, target, from);
  else
    remove_attacker(r, ci, target, from);
}

// Adds or removes the slider on `from` as attacker of the squares beyond
// `square` along step, up to and including the first occupied one.
void walk_beyond(PlyRecord& r, int from, int square, int step, int sign) {
  int piece = r.board[from];
  int ci = colour_index(piece);
  int squares = 0;
  for (int s = square + step; on_board(s); s += step) {
    change(r, ci, s, from, sign);
    ++squares;
    if (r.board[s]) break;
  }
  r.eval += sign * colour_of(piece) * squares * kMobilityWeight[type_of(piece)];
}

// Every slider attacking square has its ray beyond it extended or cut.
void reroute_sliders(PlyRecord& r, int square, int sign) {
  for (int ci = 0; ci < 2; ++ci) {
    int t = dense(square);
    for (int i = 0; i < r.attack_count[ci][t]; ++i) {
      int from = r.attackers[ci][t][i];
      if (is_slider(type_of(r.board[from]))) walk_beyond(r, from, square, ray_step(from, square), sign);
    }
  }
}

}  // namespace

int ray_step(int from, int to) { return kRaySteps[to - from + 119]; }

void piece_attacks(PlyRecord& r, int square, int sign) {
  int piece = r.board[square];
  int type = type_of(piece);
  int side = colour_of(piece);
  int ci = colour_index(side);
  int squares = 0;
  auto hit = [&](int target) {
    if (!on_board(target)) return;
    change(r, ci, target, square, sign);
    ++squares;
  };
  switch (type) {
    case kPawn:
      hit(square - 16 + side);
      hit(square + 16 + side);
      break;
    case kKnight:
      for (int step : kKnightSteps) hit(square + step);
      break;
    case kKing:
      for (int step : kKingSteps) hit(square + step);
      break;
    default: {
      int first = type == kRook ? 4 : 0;
      int last = type == kBishop ? 4 : 8;
      for (int i = first; i < last; ++i) {
        int step = kKingSteps[i];
        for (int s = square + step; on_board(s); s += step) {
          change(r, ci, s, square, sign);
          ++squares;
          if (r.board[s]) break;
        }
      }
    }
  }
  r.eval += sign * side * squares * kMobilityWeight[type];
}

void vacate(PlyRecord& r, int square) {
  r.board[square] = 0;
  reroute_sliders(r, square, +1);
}

void occupy(PlyRecord& r, int square, int piece) {
  // Cut the rays while the square still reads empty, so each walk stops at
  // the same square it would have reached before.
  reroute_sliders(r, square, -1);
  r.board[square] = int8_t(piece);
}

}  // namespace glimmerock
