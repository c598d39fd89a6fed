/*
 * Builds a king-and-pawn-against-king table once, by retrograde analysis over pawn squares a2..d7,
 * both king squares and the side to move. Only one result is kept: for each pawn square and
 * strong-king square with the strong side to move, a bitmask of weak-king squares that draw.
 * kpk_score mirrors the position so the pawn is white and on files a..d. It then reads the table
 * directly when the strong side moves, or tries each weak-king reply otherwise. It returns 0 for a
 * draw, or otherwise a score that shrinks as the king and pawn stand farther from promotion.
 */
#include "eval/kpk.h"

#include <array>
#include <vector>

#include "eval/board_geometry.h"
#include "position/board_tables.h"

namespace velmora {
namespace {

// 4 files times 6 ranks give 24.
constexpr int kPawnSquares = 24;  // files a..d, ranks 2..7
constexpr int kKpkBase = 800;

// Pawn squares a2..d7 as indexes file + (rank - 1) x 4.
constexpr int pawn_index(int pawn) { return file_of(pawn) + (rank_of(pawn) - 1) * 4; }
// The inverse of pawn_index: index 5 gives file 1, rank index 2, which is b3, and pawn_index(b3) =
// 1 + (2 - 1) * 4 = 5.
constexpr int pawn_square(int index) { return make_square(index % 4, index / 4 + 1); }

// Outcome of each position while the table is built, white (strong) to move
// or black to move.
enum Outcome : uint8_t { kUnknown, kWin, kDraw, kIllegal };

class KpkBuilder {
 public:
  // 24 * 64 * 64 * 2 = 196,608 outcomes, all unknown at the start.
  KpkBuilder() : outcome_(kPawnSquares * 64 * 64 * 2, kUnknown) {}

  std::array<std::array<uint64_t, 64>, kPawnSquares> build() {
    for (int index = 0; index < kPawnSquares; ++index)
      for (int wk = 0; wk < 64; ++wk)
        for (int bk = 0; bk < 64; ++bk)
          for (int stm = 0; stm < 2; ++stm) at(index, wk, bk, stm) = initial(pawn_square(index), wk, bk, stm);
    // Retrograde passes until nothing changes; what stays unknown can never be
    // forced to a win and is a draw.
    for (bool changed = true; changed;) {
      changed = false;
      for (int index = 0; index < kPawnSquares; ++index)
        for (int wk = 0; wk < 64; ++wk)
          for (int bk = 0; bk < 64; ++bk)
            for (int stm = 0; stm < 2; ++stm) {
              // Only unknown positions are looked at again, and a set outcome never changes, so
              // each pass either settles something or ends the loop.
              if (at(index, wk, bk, stm) != kUnknown) continue;
              const Outcome next = stm == kWhite ? white_to_move(pawn_square(index), wk, bk)
                                                 : black_to_move(pawn_square(index), wk, bk);
              if (next != kUnknown) {
                at(index, wk, bk, stm) = next;
                changed = true;
              }
            }
    }
    // Only the white-to-move results are kept.
    std::array<std::array<uint64_t, 64>, kPawnSquares> draws{};
    for (int index = 0; index < kPawnSquares; ++index)
      for (int wk = 0; wk < 64; ++wk)
        for (int bk = 0; bk < 64; ++bk) {
          const Outcome o = at(index, wk, bk, kWhite);
          if (o == kDraw || o == kUnknown) draws[index][wk] |= square_bit(bk);
        }
    return draws;
  }

 private:
  // The side to move varies fastest, then the black king, then the white king, then the pawn
  // index.
  Outcome& at(int index, int wk, int bk, int stm) { return outcome_[((index * 64 + wk) * 64 + bk) * 2 + stm]; }

  // The pawn must be on ranks 2..7, which is why pushes to the eighth rank are left out below.
  Outcome lookup(int pawn, int wk, int bk, int stm) { return at(pawn_index(pawn), wk, bk, stm); }

  static bool pawn_attacks(int pawn, int square) {
    return (kBoardTables.pawn_attacks[kWhite][pawn] & square_bit(square)) != 0;
  }
  static bool kings_touch(int a, int b) { return distance(a, b) <= 1; }

  static Outcome initial(int pawn, int wk, int bk, int stm) {
    // Positions where pieces share a square or the kings stand next to each other cannot arise.
    if (wk == bk || wk == pawn || bk == pawn || kings_touch(wk, bk)) return kIllegal;
    // With white to move, black would have left his own king in check.
    if (stm == kWhite && pawn_attacks(pawn, bk)) return kIllegal;  // black left in check
    // A pawn on the seventh rank (rank index 6) with white to move is a win if the promotion wins.
    if (stm == kWhite && rank_of(pawn) == 6 && promotion_wins(pawn + 8, wk, bk)) return kWin;
    if (stm == kBlack) {
      // Black takes a pawn that the white king does not guard.
      if (kings_touch(bk, pawn) && !kings_touch(wk, pawn)) return kDraw;  // the pawn falls
      // With no king move, the code counts a pawn check as a win and no check as stalemate.
      if (!black_has_move(pawn, wk, bk)) return pawn_attacks(pawn, bk) ? kWin : kDraw;  // mate or stalemate
    }
    return kUnknown;
  }

  // A new queen or rook on `square` wins unless it is taken at once or the
  // black king is stalemated.
  static bool promotion_wins(int square, int wk, int bk) {
    if (square == wk || square == bk) return false;
    // The black king takes a new piece that the white king does not guard.
    if (kings_touch(bk, square) && !kings_touch(wk, square)) return false;
    // The black king is left out of the occupancy so that rays pass through its square, and
    // squares behind it count as guarded for its escapes.
    Occupancy occ{};
    occ.toggle(wk);
    occ.toggle(square);
    // The queen is tried first, then the rook, which can avoid a stalemate the queen would give.
    for (const bool queen : {true, false}) {
      const Bitboard piece = queen ? queen_attacks(square, occ) : rook_attacks(square, occ);
      const Bitboard guarded = piece | kBoardTables.king_attacks[wk];
      const bool in_check = (piece & square_bit(bk)) != 0;
      const Bitboard escapes = kBoardTables.king_attacks[bk] & ~guarded;
      // A check, or any square left to escape to, means black is not stalemated.
      if (in_check || escapes != 0) return true;
    }
    return false;
  }

  static bool black_has_move(int pawn, int wk, int bk) {
    const Bitboard guarded = kBoardTables.king_attacks[wk] | kBoardTables.pawn_attacks[kWhite][pawn];
    return (kBoardTables.king_attacks[bk] & ~guarded) != 0;
  }

  Outcome white_to_move(int pawn, int wk, int bk) {
    // White wins if any move reaches a black-to-move win; the position is a draw only if every
    // reply is a draw.
    bool all_drawn = true;
    const auto consider = [&](Outcome o) {
      if (o == kWin) return true;
      if (o != kDraw) all_drawn = false;
      return false;
    };
    for (Bitboard targets = kBoardTables.king_attacks[wk]; targets;) {
      const int to = pop_lowest_square(targets);
      // The king may not step onto the pawn or next to the black king.
      if (to == pawn || kings_touch(to, bk)) continue;
      if (consider(lookup(pawn, to, bk, kBlack))) return kWin;
    }
    const int push = pawn + 8;
    // A push needs an empty square below the eighth rank; promotion is judged in initial.
    if (push != wk && push != bk && rank_of(push) < 7) {
      if (consider(lookup(push, wk, bk, kBlack))) return kWin;
      const int double_push = pawn + 16;
      // The double push is tried only from the second rank (rank index 1).
      if (rank_of(pawn) == 1 && double_push != wk && double_push != bk &&
          consider(lookup(double_push, wk, bk, kBlack)))
        return kWin;
    }
    // A promotion that does not win (see initial) counts as a drawn reply.
    return all_drawn ? kDraw : kUnknown;
  }

  Outcome black_to_move(int pawn, int wk, int bk) {
    // Black draws if any reply draws, and loses only if every reply wins for white.
    bool all_won = true;
    const Bitboard guarded = kBoardTables.king_attacks[wk] | kBoardTables.pawn_attacks[kWhite][pawn];
    for (Bitboard targets = kBoardTables.king_attacks[bk] & ~guarded; targets;) {
      const int to = pop_lowest_square(targets);
      const Outcome o = lookup(pawn, wk, to, kWhite);
      if (o == kDraw) return kDraw;
      if (o != kWin) all_won = false;
    }
    return all_won ? kWin : kUnknown;
  }

  std::vector<Outcome> outcome_;
};

// Built once before main; the evaluation only reads it.
const std::array<std::array<uint64_t, 64>, kPawnSquares> kDrawnWithStrongToMove = KpkBuilder().build();

// Squares seen with the pawn white and on files a..d.
struct Normalised {
  int pawn;
  int strong_king;
  int weak_king;
};

Normalised normalise(int pawn, int strongKing, int weakKing, int pawnSide) {
  // Pawns on files e..h are mirrored to files d..a.
  const bool mirror_files = file_of(pawn) >= 4;
  const auto map = [&](int square) {
    if (mirror_files) square = make_square(7 - file_of(square), rank_of(square));
    // A black pawn is turned into a white one by flipping the ranks.
    return pawnSide == kBlack ? flip_rank(square) : square;
  };
  return {map(pawn), map(strongKing), map(weakKing)};
}

// The weak side to move draws if it is stalemated, takes the pawn, or can
// step into a drawn position with the strong side to move.
bool drawn_weak_to_move(const Normalised& n) {
  const Bitboard guarded = kBoardTables.king_attacks[n.strong_king] | kBoardTables.pawn_attacks[kWhite][n.pawn];
  // The weak king may not step onto a guarded square or onto the strong king.
  const Bitboard moves = kBoardTables.king_attacks[n.weak_king] & ~guarded & ~square_bit(n.strong_king);
  // The pawn square is among the moves only when it is unguarded, so the pawn can be taken.
  if (moves == 0 || (moves & square_bit(n.pawn)) != 0) return true;
  return (kDrawnWithStrongToMove[pawn_index(n.pawn)][n.strong_king] & moves) != 0;
}

}  // namespace

bool kpk_drawn_strong_to_move(int pawn, int strongKing, int weakKing) {
  return (kDrawnWithStrongToMove[pawn_index(pawn)][strongKing] & square_bit(weakKing)) != 0;
}

int kpk_score(const SearchNode& node, const Position& pos) {
  // The side that owns the single pawn is the strong side.
  const int strong = pos.count(kWhite, kPawn) == 1 ? kWhite : kBlack;
  const int pawn = lowest_square(pos.bitboard(strong, kPawn));
  const int strong_king = pos.king_square[strong];
  const int weak_king = pos.king_square[1 - strong];
  const Normalised n = normalise(pawn, strong_king, weak_king, strong);
  const bool drawn = node.side == strong ? kpk_drawn_strong_to_move(n.pawn, n.strong_king, n.weak_king)
                                         : drawn_weak_to_move(n);
  if (drawn) return 0;
  // Uses the squares before normalising, so the distances are measured on the real board.
  const int promotion = make_square(file_of(pawn), strong == kWhite ? 7 : 0);
  // For example, with the strong king 3 squares and the pawn 2 squares from promotion: 800 - 6 -
  // 40 = 754.
  const int score = kKpkBase - 2 * distance(promotion, strong_king) - 20 * distance(promotion, pawn);
  return strong == kWhite ? score : -score;
}

}  // namespace velmora
