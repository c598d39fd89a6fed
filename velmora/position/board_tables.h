#pragma once
// Precomputed geometry of the board and the rotated-bitboard slider lookups.
//
// All tables are compile-time constants, so they are valid before any code
// runs (positions set up by static objects included) and are shared read-only
// by every thread.
//
// Rotated occupancies: besides the plain occupancy, the position keeps every
// occupied square at bit R90[sq] (each file in one byte) and, for squares off
// the edge only, at R45[sq] (h1-a8 diagonals in consecutive bits) and R315[sq]
// (a1-h8 diagonals). A slider's attacks along one line are then looked up with
// the six (or fewer) inner bits of that line; edge squares never block a slide,
// so they are not needed in the index.
#include <cstdint>

#include "position/board_types.h"

namespace velmora {

// Direction indexes of the ray and direction tables.
enum Direction : int {
  kNorth = 0, kSouth = 1, kEast = 2, kWest = 3,
  kNorthEast = 4, kSouthWest = 5, kNorthWest = 6, kSouthEast = 7,
  kNoDirection = 10,
};

struct BoardTables {
  Bitboard set_mask[64];
  Bitboard clear_mask[64];
  int8_t knight_targets[64][9];  // ended by kNoSquare
  int8_t king_targets[64][9];
  Bitboard knight_attacks[64];
  Bitboard king_attacks[64];
  Bitboard pawn_attacks[2][64];  // squares a pawn of that colour on the square attacks
  uint8_t direction[64][64];     // 0..3 along a rank or file, 4..7 along a diagonal, 10 otherwise
  int8_t rays[64][8][8];         // outward squares per direction, ended by kNoSquare
  Bitboard bishop_lines[64];     // empty-board bishop and rook reach
  Bitboard rook_lines[64];
  Bitboard between[64][64];      // squares strictly between two aligned squares, else 0
  uint8_t r90[64];
  uint8_t r45[64];
  uint8_t r315[64];
  // The rotated bit of each square; 0 in the diagonal maps for edge squares,
  // so updates of the rotated occupancies need no test.
  Bitboard r90_bit[64];
  Bitboard r45_bit[64];
  Bitboard r315_bit[64];
  // Shift and mask that extract a square's diagonal inner bits.
  uint8_t h1a8_shift[64];
  uint8_t h1a8_mask[64];
  uint8_t a1h8_shift[64];
  uint8_t a1h8_mask[64];
};

struct SlidingAttacks {
  Bitboard rank[64][64];
  Bitboard file[64][64];
  Bitboard h1a8[64][64];
  Bitboard a1h8[64][64];
};

extern const BoardTables kBoardTables;
extern const SlidingAttacks kSlidingAttacks;

// The tables and the hash keys are compile-time constants; this call only
// exists so that start-up code names the dependency. Safe to call any time.
void init_board_tables();

// The four occupancies a slider lookup needs.
struct Occupancy {
  Bitboard all;
  Bitboard files;  // R90 layout
  Bitboard h1a8;   // R45 layout, inner squares only
  Bitboard a1h8;   // R315 layout, inner squares only

  // Adds or removes a square in all four layouts.
  void toggle(int square) {
    all ^= square_bit(square);
    files ^= kBoardTables.r90_bit[square];
    h1a8 ^= kBoardTables.r45_bit[square];
    a1h8 ^= kBoardTables.r315_bit[square];
  }
};

inline Bitboard rook_attacks(int square, const Occupancy& occ) {
  const int rank_index = static_cast<int>((occ.all >> (rank_of(square) * 8 + 1)) & 63);
  const int file_index = static_cast<int>((occ.files >> (file_of(square) * 8 + 1)) & 63);
  return kSlidingAttacks.rank[square][rank_index] | kSlidingAttacks.file[square][file_index];
}

inline Bitboard bishop_attacks(int square, const Occupancy& occ) {
  const int h1a8_index =
      static_cast<int>((occ.h1a8 >> kBoardTables.h1a8_shift[square]) & kBoardTables.h1a8_mask[square]);
  const int a1h8_index =
      static_cast<int>((occ.a1h8 >> kBoardTables.a1h8_shift[square]) & kBoardTables.a1h8_mask[square]);
  return kSlidingAttacks.h1a8[square][h1a8_index] | kSlidingAttacks.a1h8[square][a1h8_index];
}

inline Bitboard queen_attacks(int square, const Occupancy& occ) {
  return rook_attacks(square, occ) | bishop_attacks(square, occ);
}

inline int lowest_square(Bitboard b) { return __builtin_ctzll(b); }
inline int pop_lowest_square(Bitboard& b) {
  const int square = __builtin_ctzll(b);
  b &= b - 1;
  return square;
}
inline int count_bits(Bitboard b) { return __builtin_popcountll(b); }

}  // namespace velmora
