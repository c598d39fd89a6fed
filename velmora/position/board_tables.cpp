/*
 * Builds all board lookup tables at compile time: single-square masks, knight, king and pawn
 * targets and attack sets, per-direction rays, the squares between two squares and the direction
 * joining them, each square's rook and bishop lines, and rotated-board indices with their shifts
 * and masks. A second table holds slider attacks for every square and every pattern of the inner
 * squares of its rank, file or two diagonals. Both end up as constexpr variables, so nothing is
 * computed when the program starts.
 */
#include "position/board_tables.h"

namespace velmora {
namespace {

// A move in files and ranks; added to a square's file and rank it gives a target, kept only when
// both stay within 0..7.
struct Step {
  int file;
  int rank;
};

// Indexed by Direction.
constexpr Step kDirectionSteps[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
constexpr Step kKnightSteps[8] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr Step kKingSteps[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

constexpr bool on_board(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Squares off every edge: the only ones that can block a slide before its end.
constexpr bool is_inner(int square) {
  return file_of(square) >= 1 && file_of(square) <= 6 && rank_of(square) >= 1 && rank_of(square) <= 6;
}

// First bit of diagonal k (k = file + rank for R45, (7 - file) + rank for R315).
constexpr int diagonal_base(int k) { return k <= 7 ? k * (k + 1) / 2 : 64 - (15 - k) * (16 - k) / 2; }
// Diagonal k holds k+1 squares up to k = 7 and 15-k after, so bases run 0, 1, 3, ..., 28 for k =
// 7, 36 for k = 8 and 63 for k = 14, packing all 64 squares.
constexpr int diagonal_length(int k) { return k <= 7 ? k + 1 : 15 - k; }
// T(k, o) with o the file (R45) or rank (R315) of the square.
constexpr int diagonal_bit(int k, int o) { return diagonal_base(k) + (k <= 7 ? o : o - (k - 7)); }

// file + rank is the same for every square along a step of (-1, +1), so it numbers those diagonals
// from 0 to 14.
constexpr int h1a8_diagonal(int square) { return file_of(square) + rank_of(square); }
// (7 - file) + rank is the same along a step of (+1, +1).
constexpr int a1h8_diagonal(int square) { return (7 - file_of(square)) + rank_of(square); }

// Each file's eight squares get consecutive indices, so a file reads like a rank: file 2, rank 5
// gives 2 * 8 + 2 = 18.
constexpr int r90_of(int square) { return file_of(square) * 8 + (7 - rank_of(square)); }
// Example: file 3, rank 6 is on diagonal 9, base 43, offset 3 - 2 = 1, so index 44.
constexpr int r45_of(int square) { return diagonal_bit(h1a8_diagonal(square), file_of(square)); }
constexpr int r315_of(int square) { return diagonal_bit(a1h8_diagonal(square), rank_of(square)); }

// Lists each square's on-board targets in step order and pads with kNoSquare; with eight steps at
// most, slot 8 is kNoSquare for every square, so a reader can stop there.
template <int N>
constexpr void fill_step_targets(const Step (&steps)[N], int8_t (&targets)[64][9], Bitboard (&attacks)[64]) {
  for (int square = 0; square < 64; ++square) {
    int count = 0;
    attacks[square] = 0;
    for (const Step& step : steps) {
      const int file = file_of(square) + step.file;
      const int rank = rank_of(square) + step.rank;
      if (!on_board(file, rank)) continue;
      targets[square][count++] = static_cast<int8_t>(make_square(file, rank));
      attacks[square] |= square_bit(make_square(file, rank));
    }
    for (; count < 9; ++count) targets[square][count] = kNoSquare;
  }
}

// Walks from each square in each direction to the edge, filling the rays, direction and between;
// square pairs on no common line keep kNoDirection and an empty between. Directions 0 to 3 of
// kDirectionSteps move along a rank or file and feed rook_lines, 4 to 7 feed bishop_lines.
constexpr void fill_rays_and_lines(BoardTables& t) {
  for (int from = 0; from < 64; ++from) {
    t.bishop_lines[from] = 0;
    t.rook_lines[from] = 0;
    for (int to = 0; to < 64; ++to) {
      t.direction[from][to] = kNoDirection;
      t.between[from][to] = 0;
    }
    for (int dir = 0; dir < 8; ++dir) {
      int count = 0;
      Bitboard passed = 0;
      int file = file_of(from) + kDirectionSteps[dir].file;
      int rank = rank_of(from) + kDirectionSteps[dir].rank;
      for (; on_board(file, rank); file += kDirectionSteps[dir].file, rank += kDirectionSteps[dir].rank) {
        const int to = make_square(file, rank);
        t.rays[from][dir][count++] = static_cast<int8_t>(to);
        t.direction[from][to] = static_cast<uint8_t>(dir);
        // passed holds only squares visited before `to`, so between excludes both ends and the
        // first square of each ray gets 0.
        t.between[from][to] = passed;
        passed |= square_bit(to);
        (dir < 4 ? t.rook_lines : t.bishop_lines)[from] |= square_bit(to);
      }
      // A ray leaving from an edge can be empty; padding lets a walk stop at the first kNoSquare.
      for (; count < 8; ++count) t.rays[from][dir][count] = kNoSquare;
    }
  }
}

constexpr void fill_rotations(BoardTables& t) {
  for (int square = 0; square < 64; ++square) {
    t.r90[square] = static_cast<uint8_t>(r90_of(square));
    t.r45[square] = static_cast<uint8_t>(r45_of(square));
    t.r315[square] = static_cast<uint8_t>(r315_of(square));
    t.r90_bit[square] = square_bit(r90_of(square));
    // Unlike r90_bit, the diagonal bits are set for inner squares only.
    t.r45_bit[square] = is_inner(square) ? square_bit(r45_of(square)) : 0;
    t.r315_bit[square] = is_inner(square) ? square_bit(r315_of(square)) : 0;
    // Example: a square on h1a8 diagonal 9 (six squares) has 4 inner ones, shift 43 + 1 = 44 and
    // mask 15.
    const int h1a8_inner = diagonal_length(h1a8_diagonal(square)) - 2;
    const int a1h8_inner = diagonal_length(a1h8_diagonal(square)) - 2;
    // Diagonals of one or two squares have no inner bits: shift 0 and mask 0
    // (a shift past the last bit would be undefined).
    t.h1a8_shift[square] = static_cast<uint8_t>(h1a8_inner > 0 ? diagonal_base(h1a8_diagonal(square)) + 1 : 0);
    t.h1a8_mask[square] = static_cast<uint8_t>(h1a8_inner > 0 ? (1 << h1a8_inner) - 1 : 0);
    t.a1h8_shift[square] = static_cast<uint8_t>(a1h8_inner > 0 ? diagonal_base(a1h8_diagonal(square)) + 1 : 0);
    t.a1h8_mask[square] = static_cast<uint8_t>(a1h8_inner > 0 ? (1 << a1h8_inner) - 1 : 0);
  }
}

constexpr BoardTables build_board_tables() {
  BoardTables t{};
  for (int square = 0; square < 64; ++square) {
    t.set_mask[square] = square_bit(square);
    t.clear_mask[square] = ~square_bit(square);
  }
  fill_step_targets(kKnightSteps, t.knight_targets, t.knight_attacks);
  fill_step_targets(kKingSteps, t.king_targets, t.king_attacks);
  for (int square = 0; square < 64; ++square) {
    for (int side = 0; side < 2; ++side) {
      // One rank forward for the side, up for white and down for black; from the last rank that is
      // off the board and the set stays empty.
      const int rank = rank_of(square) + (side == kWhite ? 1 : -1);
      t.pawn_attacks[side][square] = 0;
      for (int df = -1; df <= 1; df += 2) {
        const int file = file_of(square) + df;
        if (on_board(file, rank)) t.pawn_attacks[side][square] |= square_bit(make_square(file, rank));
      }
    }
  }
  fill_rays_and_lines(t);
  fill_rotations(t);
  return t;
}

// Attacks of a slider on `square` along the two opposite directions `dir`
// and `dir + 1`, when the inner squares of the line (all but its two ends)
// are occupied as given by `pattern`: bit j stands for the square whose
// rotated index is base + 1 + j, for j below `inner`.
template <typename RotatedIndex>
constexpr Bitboard line_attacks(int square, int dir, int pattern, int base, int inner, RotatedIndex rotated_index) {
  Bitboard attacks = 0;
  // kDirectionSteps lists directions in opposite pairs (north then south, east then west, and so
  // on), so dir and dir + 1 walk both halves of the line.
  for (int d = dir; d <= dir + 1; ++d) {
    int file = file_of(square) + kDirectionSteps[d].file;
    int rank = rank_of(square) + kDirectionSteps[d].rank;
    for (; on_board(file, rank); file += kDirectionSteps[d].file, rank += kDirectionSteps[d].rank) {
      const int to = make_square(file, rank);
      attacks |= square_bit(to);
      // Position of the reached square among the line's inner squares; the line's two ends fall
      // outside 0..inner-1 and never stop the walk.
      const int bit = rotated_index(to) - base - 1;
      // The blocker is added before the walk stops, so an attack includes the first occupied
      // square. Example: a slider on file 3 of rank 0 with pattern 0b10 stops westward at file 2
      // and reaches files 4 to 7 eastward.
      if (bit >= 0 && bit < inner && ((pattern >> bit) & 1)) break;
    }
  }
  return attacks;
}


// pattern covers all six-bit values; a shorter diagonal ignores bits at and above its inner count,
// so its higher patterns repeat lower ones.
constexpr SlidingAttacks build_sliding_attacks() {
  SlidingAttacks s{};
  for (int square = 0; square < 64; ++square) {
    for (int pattern = 0; pattern < 64; ++pattern) {
      const int h1a8 = h1a8_diagonal(square);
      const int a1h8 = a1h8_diagonal(square);
      s.rank[square][pattern] =
          line_attacks(square, kEast, pattern, rank_of(square) * 8, 6, [](int sq) { return sq; });
      // In the r90 order file f takes indices f * 8 to f * 8 + 7, so its base is file * 8.
      s.file[square][pattern] = line_attacks(square, kNorth, pattern, file_of(square) * 8, 6, r90_of);
      s.h1a8[square][pattern] = line_attacks(square, kNorthWest, pattern, diagonal_base(h1a8),
                                             diagonal_length(h1a8) - 2, r45_of);
      s.a1h8[square][pattern] = line_attacks(square, kNorthEast, pattern, diagonal_base(a1h8),
                                             diagonal_length(a1h8) - 2, r315_of);
    }
  }
  return s;
}

}  // namespace

constexpr BoardTables kBoardTables = build_board_tables();
constexpr SlidingAttacks kSlidingAttacks = build_sliding_attacks();

void init_board_tables() {}

}  // namespace velmora
