#pragma once
// Small board facts the evaluation tests often: king distance, files, ranks
// and square colours.
#include <cstdlib>

#include "position/board_types.h"

namespace velmora {

// King distance: the larger of the file and rank differences.
constexpr int distance(int a, int b) {
  const int files = file_of(a) > file_of(b) ? file_of(a) - file_of(b) : file_of(b) - file_of(a);
  const int ranks = rank_of(a) > rank_of(b) ? rank_of(a) - rank_of(b) : rank_of(b) - rank_of(a);
  return files > ranks ? files : ranks;
}

constexpr Bitboard kFileA = 0x0101010101010101ULL;
constexpr Bitboard file_mask(int file) { return kFileA << file; }
constexpr Bitboard rank_mask(int rank) { return Bitboard{0xFF} << (rank * 8); }

// a1 is dark, and so is every square of its colour.
constexpr Bitboard kLightSquares = 0x55AA55AA55AA55AAULL;
constexpr Bitboard kDarkSquares = 0xAA55AA55AA55AA55ULL;
constexpr bool is_dark_square(int square) { return (kDarkSquares >> square) & 1; }

// The square seen from the other side of the board (rank flipped).
constexpr int flip_rank(int square) { return square ^ 56; }

// The phase at or below which the evaluation treats the position as an endgame.
constexpr int kEndgamePhase = 36;
constexpr bool is_endgame_phase(int phase) { return phase <= kEndgamePhase; }

}  // namespace velmora
