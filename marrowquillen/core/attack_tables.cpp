/*
 * Precomputes, once at static initialization into kAttacks, attack data for squares numbered rank
 * × 8 + column. Knight, king and pawn targets come from step lists; each family of parallel lines
 * gets a rotated bit, a line index and a table of slider attacks per inner occupancy; eight rays
 * per square feed the line unions and the two slider functions at the end, which cut rays at the
 * first blocker.
 */
#include "core/attack_tables.h"

#include <vector>

namespace mq {
namespace {

struct Step {
  int dr, dc;  // rank and column steps (column 0 is the h-file)
};
constexpr Step kDiagonalSteps[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr Step kStraightSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool on_board(int r, int c) { return r >= 0 && r < 8 && c >= 0 && c < 8; }

// Walks each step from sq to the edge, including the first occupied square it meets and stopping
// there.
Bitboard ray_attacks(int sq, Bitboard occupied, const Step (&steps)[4]) {
  Bitboard result = 0;
  for (const Step& s : steps) {
    int r = rank_of(sq) + s.dr, c = column_of(sq) + s.dc;
    while (on_board(r, c)) {
      int t = r * 8 + c;
      result |= bit(t);
      if (occupied & bit(t)) break;
      r += s.dr;
      c += s.dc;
    }
  }
  return result;
}

// A ray cut behind its first blocker. Rays whose square numbers grow meet
// their nearest blocker at its lowest bit, the others at its highest.
template <bool kGrowing>
Bitboard cut_ray(const Bitboard (&ray)[64], int sq, Bitboard occupied) {
  const Bitboard blockers = ray[sq] & occupied;
  if (!blockers) return ray[sq];
  const int first = kGrowing ? lowest_square(blockers) : 63 - std::countl_zero(blockers);
  // Example with step {1, 0}, which adds 8: from square 0 the ray is 8, 16, ..., 56; a blocker on
  // 24 has ray[24] = 32..56, and the XOR leaves 8, 16, 24, the blocker included.
  return ray[sq] ^ ray[first];
}

Bitboard step_targets(int sq, const Step* steps, int n) {
  Bitboard result = 0;
  for (int i = 0; i < n; ++i) {
    int r = rank_of(sq) + steps[i].dr, c = column_of(sq) + steps[i].dc;
    if (on_board(r, c)) result |= bit(r * 8 + c);
  }
  return result;
}

// One family of parallel lines: `line_of` names the line of a square, squares
// within a line are ordered by `order`. Fills each square's rotated bit, its
// line index and its attack table.
template <typename LineOf, typename Order>
void build_family(LineOf line_of, Order order, Bitboard (&rotated)[64], LineIndex (&index)[64],
                  Bitboard (&attacks)[64][64]) {
  // Line keys run from 0 to 14; ranks and files use only 0 to 7, and the empty keys are skipped
  // without taking bits.
  std::vector<int> lines[15];
  for (int key = 0; key < 15; ++key)
    for (int sq = 0; sq < 64; ++sq)
      if (line_of(sq) == key) lines[key].push_back(sq);
  int next_bit = 0;
  for (auto& line : lines) {
    if (line.empty()) continue;
    // Sort by the order within the line.
    for (std::size_t i = 1; i < line.size(); ++i)
      for (std::size_t j = i; j > 0 && order(line[j]) < order(line[j - 1]); --j) std::swap(line[j], line[j - 1]);
    const int length = static_cast<int>(line.size());
    for (int pos = 0; pos < length; ++pos) {
      const int sq = line[pos];
      rotated[sq] = bit(next_bit + pos);
      // The line's squares get consecutive bits from next_bit in line order; index keeps that
      // first bit and a mask of the line's length.
      index[sq] = LineIndex{static_cast<std::uint8_t>(next_bit), static_cast<std::uint8_t>((1u << length) - 1)};
      for (int inner = 0; inner < 64; ++inner) {
        // inner is the occupancy of the line's inner squares; shifting it up one puts them at
        // positions 1 to 6, and the mask drops those past a shorter line's end. End squares need
        // no bit, as a ray stops there anyway.
        const unsigned occ = (unsigned(inner) << 1) & ((1u << length) - 1);
        Bitboard a = 0;
        for (int p = pos + 1; p < length; ++p) {
          a |= bit(line[p]);
          if (occ & (1u << p)) break;
        }
        for (int p = pos - 1; p >= 0; --p) {
          a |= bit(line[p]);
          if (occ & (1u << p)) break;
        }
        attacks[sq][inner] = a;
      }
    }
    next_bit += length;
  }
}

AttackTables build() {
  AttackTables t{};
  constexpr Step knight[8] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  constexpr Step king[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  constexpr Step white_pawn[2] = {{1, 1}, {1, -1}};
  constexpr Step black_pawn[2] = {{-1, 1}, {-1, -1}};
  for (int sq = 0; sq < 64; ++sq) {
    t.knight[sq] = step_targets(sq, knight, 8);
    t.king[sq] = step_targets(sq, king, 8);
    t.pawn[kWhite][sq] = step_targets(sq, white_pawn, 2);
    t.pawn[kBlack][sq] = step_targets(sq, black_pawn, 2);
  }
  // For ranks ordered by column the bit given is rank × 8 + column, the square's own bit, so these
  // rotated bits are not kept.
  Bitboard normal[64];
  build_family([](int sq) { return rank_of(sq); }, [](int sq) { return column_of(sq); }, normal, t.rank_line,
               t.rank_attacks);
  build_family([](int sq) { return column_of(sq); }, [](int sq) { return rank_of(sq); }, t.rot90, t.file_line,
               t.file_attacks);
  build_family([](int sq) { return rank_of(sq) + column_of(sq); }, [](int sq) { return rank_of(sq); }, t.rot45L,
               t.diag_l_line, t.diag_l_attacks);
  build_family([](int sq) { return rank_of(sq) - column_of(sq) + 7; }, [](int sq) { return rank_of(sq); },
               t.rot45R, t.diag_r_line, t.diag_r_attacks);
  for (int d = 0; d < 8; ++d) {
    const Step s = d < 4 ? kDiagonalSteps[d] : kStraightSteps[d - 4];
    for (int sq = 0; sq < 64; ++sq) {
      // Four copies of one step walk a single direction; directions 0 to 3 are diagonal and 4 to 7
      // straight, the order the slider functions rely on.
      t.ray[d][sq] = ray_attacks(sq, 0, {s, s, s, s});
      (d < 4 ? t.diagonal_lines : t.straight_lines)[sq] |= t.ray[d][sq];
      t.lines[sq] |= t.ray[d][sq];
    }
  }
  constexpr Step all[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (int a = 0; a < 64; ++a)
    for (const Step& s : all) {
      Bitboard walked = 0;
      int r = rank_of(a) + s.dr, c = column_of(a) + s.dc;
      while (on_board(r, c)) {
        // Holds the squares strictly between a and the reached square, e.g. from 0 along {0, 1}:
        // none for 1, square 1 for 2, squares 1 and 2 for 3; pairs on no shared line stay empty
        // from t{}.
        t.between[a][r * 8 + c] = walked;
        walked |= bit(r * 8 + c);
        r += s.dr;
        c += s.dc;
      }
    }
  return t;
}

}  // namespace

const AttackTables kAttacks = build();

// The ray order of kDiagonalSteps and kStraightSteps: {1, 1} and {1, -1}
// grow, {-1, 1} and {-1, -1} shrink; {1, 0} grows, {-1, 0} shrinks, {0, 1}
// grows, {0, -1} shrinks.
Bitboard diagonal_attacks_over(int sq, Bitboard occupied) {
  const auto& ray = kAttacks.ray;
  return cut_ray<true>(ray[0], sq, occupied) | cut_ray<true>(ray[1], sq, occupied) |
         cut_ray<false>(ray[2], sq, occupied) | cut_ray<false>(ray[3], sq, occupied);
}
Bitboard straight_attacks_over(int sq, Bitboard occupied) {
  const auto& ray = kAttacks.ray;
  return cut_ray<true>(ray[4], sq, occupied) | cut_ray<false>(ray[5], sq, occupied) |
         cut_ray<true>(ray[6], sq, occupied) | cut_ray<false>(ray[7], sq, occupied);
}

}  // namespace mq
