#pragma once
// Masks of the pawn-structure and piece terms, written for either colour:
// "ahead" means towards that colour's promotion rank.
#include "eval/board_geometry.h"

namespace velmora {

// Files next to `file` (one or two of them).
constexpr Bitboard adjacent_files(int file) {
  return (file > 0 ? file_mask(file - 1) : 0) | (file < 7 ? file_mask(file + 1) : 0);
}

// Ranks strictly ahead of `rank` for `colour`, and those at or behind it.
constexpr Bitboard ranks_ahead(int colour, int rank) {
  if (colour == kWhite) return rank >= 7 ? 0 : ~Bitboard{0} << ((rank + 1) * 8);
  return rank <= 0 ? 0 : ~Bitboard{0} >> ((8 - rank) * 8);
}
constexpr Bitboard ranks_not_ahead(int colour, int rank) { return ~ranks_ahead(colour, rank); }
constexpr Bitboard ranks_behind(int colour, int rank) {
  return ranks_not_ahead(colour, rank) & ~rank_mask(rank);
}

// The squares ahead of a square on its own file.
constexpr Bitboard file_ahead(int colour, int square) {
  return file_mask(file_of(square)) & ranks_ahead(colour, rank_of(square));
}
constexpr Bitboard file_behind(int colour, int square) {
  return file_mask(file_of(square)) & ranks_behind(colour, rank_of(square));
}

// Pawns of `colour` moved one rank ahead, and the squares they attack.
constexpr Bitboard pawns_forward(int colour, Bitboard pawns) {
  return colour == kWhite ? pawns << 8 : pawns >> 8;
}
constexpr Bitboard pawn_attack_set(int colour, Bitboard pawns) {
  const Bitboard not_a = ~file_mask(0);
  const Bitboard not_h = ~file_mask(7);
  if (colour == kWhite) return ((pawns << 7) & not_h) | ((pawns << 9) & not_a);
  return ((pawns >> 9) & not_h) | ((pawns >> 7) & not_a);
}

// Rank counted from the colour's own back rank: 0 for rank 1 of white and rank 8 of black.
constexpr int relative_rank(int colour, int square) {
  return colour == kWhite ? rank_of(square) : 7 - rank_of(square);
}
constexpr int promotion_square(int colour, int square) {
  return make_square(file_of(square), colour == kWhite ? 7 : 0);
}
// The square in front of a pawn (the pawn never stands on its last rank).
constexpr int square_ahead(int colour, int square) { return colour == kWhite ? square + 8 : square - 8; }

// Files a..file and file..h.
constexpr Bitboard files_up_to(int file) { return file < 0 ? 0 : (file_mask(0) * ((2u << file) - 1)); }
constexpr Bitboard files_from(int file) { return file > 7 ? 0 : ~files_up_to(file - 1); }

}  // namespace velmora
