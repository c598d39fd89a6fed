#include "board/attacks.h"

#include <emmintrin.h>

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

// Takes from out of the list by moving the last entry into its place. The
// list is one aligned 16-byte row: one compare finds the entry.
void remove_attacker(PlyRecord& r, int ci, int target, int from) {
  int t = dense(target);
  uint8_t* list = r.attackers[ci][t];
  int last = --r.attack_count[ci][t];
  __m128i row = _mm_load_si128(reinterpret_cast<const __m128i*>(list));
  unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(row, _mm_set1_epi8(char(from))))) & ((1u << last) - 1);
  list[__builtin_ctz(hits | 1u << last)] = list[last];  // found last: a harmless self-copy
}

template <int sign>
inline void change(PlyRecord& r, int ci, int target, int from) {
  if constexpr (sign > 0)
    add_attacker(r, ci, target, from);
  else
    remove_attacker(r, ci, target, from);
}

// Adds or removes the slider on `from` as attacker of the squares beyond
// `square` along step, up to and including the first occupied one.
template <int sign>
void walk_beyond(PlyRecord& r, int from, int square, int step) {
  int piece = r.board[from];
  int ci = colour_index(piece);
  int squares = 0;
  for (int s = square + step; on_board(s); s += step) {
    change<sign>(r, ci, s, from);
    ++squares;
    if (r.board[s]) break;
  }
  r.eval += sign * colour_of(piece) * squares * kMobilityWeight[type_of(piece)];
}

// Every slider attacking square has its ray beyond it extended or cut.
template <int sign>
void reroute_sliders(PlyRecord& r, int square) {
  int t = dense(square);
  for (int ci = 0; ci < 2; ++ci) {
    for (int i = 0; i < r.attack_count[ci][t]; ++i) {
      int from = r.attackers[ci][t][i];
      if (is_slider(type_of(r.board[from]))) walk_beyond<sign>(r, from, square, ray_step(from, square));
    }
  }
}

template <int sign>
void piece_attacks_signed(PlyRecord& r, int square) {
  int piece = r.board[square];
  int type = type_of(piece);
  int side = colour_of(piece);
  int ci = colour_index(side);
  int squares = 0;
  auto hit = [&](int target) {
    if (!on_board(target)) return;
    change<sign>(r, ci, target, square);
    ++squares;
  };
  switch (type) {
    case kPawn:
      hit(square - 16 + side);
      hit(square + 16 + side);
      break;
    case kKnight:
    case kKing: {
      const Targets& targets = type == kKnight ? kLeaperTargets.knight[square] : kLeaperTargets.king[square];
      for (int i = 0; i < targets.count; ++i) change<sign>(r, ci, targets.squares[i], square);
      squares = targets.count;
      break;
    }
    default: {
      int first = type == kRook ? 4 : 0;
      int last = type == kBishop ? 4 : 8;
      for (int i = first; i < last; ++i) {
        int step = kKingSteps[i];
        for (int s = square + step; on_board(s); s += step) {
          change<sign>(r, ci, s, square);
          ++squares;
          if (r.board[s]) break;
        }
      }
    }
  }
  r.eval += sign * side * squares * kMobilityWeight[type];
}

}  // namespace

int ray_step(int from, int to) { return kRaySteps[to - from + 119]; }

void piece_attacks(PlyRecord& r, int square, int sign) {
  if (sign > 0)
    piece_attacks_signed<+1>(r, square);
  else
    piece_attacks_signed<-1>(r, square);
}

void vacate(PlyRecord& r, int square) {
  r.board[square] = 0;
  reroute_sliders<+1>(r, square);
}

void occupy(PlyRecord& r, int square, int piece) {
  // Cut the rays while the square still reads empty, so each walk stops at
  // the same square it would have reached before.
  reroute_sliders<-1>(r, square);
  r.board[square] = int8_t(piece);
}

}  // namespace glimmerock
