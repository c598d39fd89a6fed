#pragma once
// Attack lookups. Knight, king and pawn attacks come from per-square tables;
// sliding attacks from tables indexed by square and the occupancy of the line
// through it, read from the normal (ranks), 90-degree (files) and the two
// 45-degree (diagonals) occupancy bitboards, where every line lies in
// consecutive bits.
#include "core/types.h"

namespace mq {

struct LineIndex {
  std::uint8_t shift;  // first bit of the line in its rotated bitboard
  std::uint8_t mask;   // (1 << length) - 1
};

struct AttackTables {
  Bitboard knight[64];
  Bitboard king[64];
  Bitboard pawn[2][64];  // squares a pawn of that colour on the square attacks
  // Bit of each square in the rotated bitboards.
  Bitboard rot90[64], rot45L[64], rot45R[64];
  LineIndex rank_line[64], file_line[64], diag_l_line[64], diag_r_line[64];
  // Attacks by [square][inner six bits of the line's occupancy].
  Bitboard rank_attacks[64][64], file_attacks[64][64], diag_l_attacks[64][64], diag_r_attacks[64][64];
  Bitboard between[64][64];  // squares strictly between two squares on a line, else 0
  // Squares from a square to the edge in each direction (not the square
  // itself): the four diagonal directions, then the four straight ones.
  Bitboard ray[8][64];
  // Every square on the diagonals, on the rank and file, and on any line
  // through a square: what a slider there would attack on an empty board.
  Bitboard diagonal_lines[64], straight_lines[64], lines[64];
};

// An object rather than a reference to one, so that every lookup addresses
// the table directly.
extern const AttackTables kAttacks;

inline Bitboard lookup(const Bitboard (&table)[64][64], LineIndex line, Bitboard rotated, int sq) {
  return table[sq][(((rotated >> line.shift) & line.mask) >> 1) & 63];
}

// Sliding attacks over an arbitrary occupancy, for where the rotated
// bitboards do not describe it (castling tests with king and rook lifted,
// the static exchange with pieces already taken off): each ray is cut behind
// its first blocker.
Bitboard diagonal_attacks_over(int sq, Bitboard occupied);
Bitboard straight_attacks_over(int sq, Bitboard occupied);

}  // namespace mq
