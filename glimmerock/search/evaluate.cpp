/*
 * Adds both kings' safety to the incrementally kept score of a ply record, then applies each
 * side's endgame rules in turn, all from White's view until evaluate turns the result to side's.
 * The rules read the per-colour counts word, whose four-bit fields hold pawns from bit 4, then
 * knights, bishops, rooks and queens. They test single fields or compare the whole word with sums
 * of the one-piece constants. Square loops step with (square + 9) & ~8, visiting the 64 squares
 * whose bit 3 is clear.
 */
#include "search/evaluate.h"

#include <algorithm>
#include <cstdlib>

#include "board/attacks.h"

namespace glimmerock {
namespace {

constexpr uint32_t kPawnBits = 0xF0;
constexpr uint32_t kKnightOne = 0x100, kBishopOne = 0x1000, kRookOne = 0x10000, kQueenOne = 0x100000;

int relative_rank(int side, int square) { return side > 0 ? rank_of(square) : 7 - rank_of(square); }

// Knight 2, bishop 3, rook 4, queen 5 points.
int piece_points(uint32_t word) {
  return 2 * (word >> 8 & 15) + 3 * (word >> 12 & 15) + 4 * (word >> 16 & 15) + 5 * (word >> 20 & 15);
}

// Any enemy pawn ahead of it on its own or a neighbouring file makes it not passed; the search
// steps by side until it leaves the board.
bool passed(const PlyRecord& r, int side, int square) {
  for (int f = std::max(0, file_of(square) - 1); f <= std::min(7, file_of(square) + 1); ++f)
    for (int s = square_at(f, rank_of(square)) + side; on_board(s); s += side)
      if (r.board[s] == -side * kPawn) return false;
  return true;
}

// The most advanced passed pawn of side that the enemy king cannot catch,
// as its relative rank, or -1.
int runaway_pawn(const PlyRecord& r, int side) {
  int enemy_king = r.king[colour_index(-side)];
  int best = -1;
  for (int square = 0; square < 128; square = (square + 9) & ~8) {
    if (r.board[square] != side * kPawn || !passed(r, side, square)) continue;
    int rel = relative_rank(side, square);
    int promotion = square_at(file_of(square), side > 0 ? 7 : 0);
    // A pawn on its second rank may double-step, so it needs one move fewer: rank 1 gives 5 and
    // rank 4 gives 3.
    int to_go = 7 - rel - (rel == 1 ? 1 : 0);
    int king_distance = std::max(std::abs(file_of(enemy_king) - file_of(promotion)),
                                 std::abs(rank_of(enemy_king) - rank_of(promotion)));
    // The enemy to move gains a tempo: against a pawn needing 3 moves, a king 4 away catches it
    // only when it moves first.
    if (r.side == -side) --king_distance;
    if (king_distance > to_go) best = std::max(best, rel);
  }
  return best;
}

// What a bare king of side costs against the opponent's word.
int bare_king_cost(const PlyRecord& r, int side) {
  uint32_t theirs = r.counts[colour_index(-side)];
  if (theirs >= 0x1101) return 1024;
  if (!(theirs & kPawnBits)) return 0;
  int king = r.king[colour_index(side)];
  int pawn_side = -side;
  for (int square = 119; square >= 0; --square) {
    if (!on_board(square) || r.board[square] != pawn_side * kPawn) continue;
    int promotion_rank = pawn_side > 0 ? 7 : 0;
    int pawn_gap = std::abs(promotion_rank - rank_of(square));
    int king_gap = std::abs(promotion_rank - rank_of(king));
    int lead = r.side == side ? 1 : 2;
    int neighbour = square + 16;
    bool supported = on_board(neighbour) &&
                     (r.board[neighbour] == pawn_side * kPawn || r.board[neighbour + pawn_side] == pawn_side * kPawn);
    // It costs 1024 when the pawn leads the king in the race by lead ranks, or when another of its
    // pawns stands at square + 16 or one step ahead of that.
    if (king_gap - pawn_gap >= lead || supported) return 1024;
    bool path_free = true;
    for (int s = square + pawn_side; path_free; s += pawn_side) {
      if (r.board[s]) path_free = false;
      if (rank_of(s) == promotion_rank) break;
    }
    if (!path_free) continue;
    int reach = square_at(file_of(square), promotion_rank);
    // The king guards the squares next to it, so the pawn's goal backs off toward the pawn. It
    // costs 768 when the pawn's move count to that goal stays below the king's file distance from
    // it.
    while (reach != square && std::abs(file_of(king) - file_of(reach)) <= 1 &&
           std::abs(rank_of(king) - rank_of(reach)) <= 1)
      reach -= pawn_side;
    int pawn_moves = std::abs(rank_of(reach) - rank_of(square)) + (r.side == pawn_side ? 1 : 0);
    if (pawn_moves < std::abs(file_of(king) - file_of(reach))) return 768;
  }
  return 0;
}

// Bishop and knight against a bare king: the king belongs in a corner of
// the bishop's colour.
int corner_drive(const PlyRecord& r, int side) {
  int king = r.king[colour_index(side)];
  int f = file_of(king), k = rank_of(king);
  for (int square = 0; square < 128; square = (square + 9) & ~8)
    if (r.board[square] == -side * kBishop) {
      bool dark = (file_of(square) + rank_of(square)) % 2 == 0;
      // Zero on the long diagonal of the other colour, and 896 in the corners of the bishop's
      // colour: a king on (0, 0) against a dark bishop costs 128 * 7.
      return dark ? 128 * std::abs(f + k - 7) : 128 * std::abs(f - k);
    }
  return 0;
}

// A rook pawn with bishops that cannot control its promotion square.
bool wrong_bishop_fortress(const PlyRecord& r, int side) {
  uint32_t theirs = r.counts[colour_index(-side)];
  if (theirs & (0xF00 | 0xF0000 | 0xF00000) || !(theirs & kPawnBits)) return false;
  int king = r.king[colour_index(side)];
  int file = file_of(king);
  if ((file != 0 && file != 7) || relative_rank(side, king) > 1) return false;
  // The enemy pawns' promotion square on the king's file. The fortress holds only if no enemy pawn
  // stands off that file and no enemy bishop stands on the corner's colour.
  int corner = square_at(file, side > 0 ? 0 : 7);
  bool corner_dark = (file_of(corner) + rank_of(corner)) % 2 == 0;
  for (int square = 0; square < 128; square = (square + 9) & ~8) {
    int piece = r.board[square];
    if (piece == -side * kPawn && file_of(square) != file) return false;
    if (piece == -side * kBishop && ((file_of(square) + rank_of(square)) % 2 == 0) == corner_dark) return false;
  }
  return true;
}

// The endgame rules for one side, on its own score.
int adjust_for(const PlyRecord& r, int side, int score) {
  uint32_t mine = r.counts[colour_index(side)];
  uint32_t theirs = r.counts[colour_index(-side)];
  uint32_t my_pieces = mine & ~kPawnBits, their_pieces = theirs & ~kPawnBits;
  if ((mine >> 12 & 15) >= 2) score += 32;
  if (mine & kPawnBits) {
    int points = piece_points(theirs);
    if (points <= 7) {
      int rank = runaway_pawn(r, side);
      // Fewer enemy piece points raise a runaway pawn's worth: relative rank 5 adds 5 << 7 = 640
      // against no pieces, and 5 << 3 = 40 against one rook.
      if (rank > 0) score += rank << (7 - points);
    }
  }
  // A lone knight, two knights or one bishop without pawns cannot beat this side. Its score is
  // held at -1 or above, and it gains 300, or 600 against two knights, when it has no pieces.
  if (!(theirs & kPawnBits) && (theirs == kKnightOne || theirs == 2 * kKnightOne || theirs == kBishopOne)) {
    if (!my_pieces) score += theirs == 2 * kKnightOne ? 600 : 300;
    score = std::max(score, -1);
  }
  if (mine == 0) {
    score -= bare_king_cost(r, side);
    if (theirs == kBishopOne + kKnightOne) score -= corner_drive(r, side);
  }
  if (score > 0 && !(mine & kPawnBits)) {
    bool minor_pair = mine == kBishopOne + kKnightOne || mine == 2 * kBishopOne;
    bool lone_rook = mine == kRookOne;
    bool rook_minor = mine == kRookOne + kKnightOne || mine == kRookOne + kBishopOne;
    // Pawnless leads that rarely win are halved, whatever pawns the other side has.
    if (((minor_pair || lone_rook) && their_pieces) ||
        (rook_minor && (their_pieces == kRookOne || their_pieces == kQueenOne)))
      score /= 2;
  }
  if (score < 0 && wrong_bishop_fortress(r, side))
    score = -int(((theirs >> 3) + (theirs >> 8) + (theirs >> 12)) & 15);
  return score;
}

}  // namespace

int king_safety(const PlyRecord& r, int side) {
  int king = r.king[colour_index(side)];
  int attacks = file_of(king) == 0 || file_of(king) == 7 ? 1 : 0;
  int free_squares = 0;
  const Targets& around = kLeaperTargets.king[king];
  const uint8_t* enemy_counts = r.attack_count[colour_index(-side)];
  for (int i = 0; i < around.count; ++i) {
    int s = around.squares[i];
    int hits = enemy_counts[dense(s)];
    attacks += hits;
    free_squares += !hits && r.board[s] * side <= 0;
  }
  // Two attacks give -16, three give -32 and five give -96. No free square costs another 32, one
  // costs 16, and six or more cost nothing.
  int term = (attacks >= 3 ? 64 - 32 * attacks : -8 * attacks) - (32 >> free_squares);
  int front = king + side;
  if (on_board(front)) {
    int shield = 0;
    for (int diagonal : {front - 16, front + 16})
      if (on_board(diagonal) && r.board[diagonal] == side * kPawn) shield += 6;
    // A pawn straight in front doubles the diagonal shield and adds 12, so all three pawns give
    // 36.
    if (r.board[front] == side * kPawn) shield = 2 * shield + 12;
    term += shield;
  }
  return term;
}

int endgame_adjusted(const PlyRecord& r, int white_score) {
  int score = adjust_for(r, 1, white_score);
  return -adjust_for(r, -1, -score);
}

int evaluate(int ply, int side) {
  const PlyRecord& r = g_stack[ply];
  int score = r.eval + king_safety(r, 1) - king_safety(r, -1);
  return side * endgame_adjusted(r, score);
}

}  // namespace glimmerock
