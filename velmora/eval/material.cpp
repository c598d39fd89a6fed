/*
 * Scores material and a few fixed piece patterns, all from white's point of view. material_balance
 * works on the counts alone; king_attack_pattern and trapped_bishops also take the root side and
 * write each pattern once from white's side, mirroring squares by rank for black through a local
 * at() helper. None of these functions keeps state between calls.
 */
#include "eval/material.h"

#include "eval/board_geometry.h"

namespace velmora {
namespace {

constexpr int kPawnValue = 100;
constexpr int kTradeDownThreshold = 200;
constexpr int kTradeDownWeight = 16;
constexpr int kKingAttackPattern = 325;
constexpr int kOwnTrappedBishop = 150;
constexpr int kOpponentTrappedBishop = 75;
constexpr int kHalfTrappedBishop = 40;
constexpr int kBishopPair = 30;

// Files are letters and ranks 1..8 as on the board, so sq('g', 3) is file index 6, rank index 2.
constexpr int sq(char file, int rank) { return make_square(file - 'a', rank - 1); }

bool has(const Position& pos, int side, int kind, int square) {
  return (pos.bitboard(side, kind) & square_bit(square)) != 0;
}

bool king_on_g_or_h_file(const Position& pos, int side) {
  const int king = pos.king_square[side];
  return king != kNoSquare && file_of(king) >= 6;
}

// The deduction for one side's bishops trapped behind the other side's
// pawns; squares are named from that side's point of view.
int trapped_bishop_penalty(const Position& pos, int side, int rootSide) {
  const int enemy = 1 - side;
  const auto at = [side](int square) { return side == kWhite ? square : flip_rank(square); };
  const auto bishop_and_pawn = [&](int bishop, int pawn) {
    return has(pos, side, kBishop, at(bishop)) && has(pos, enemy, kPawn, at(pawn));
  };
  int penalty = 0;
  // The four deep-corner pairs add once in total: 150 when `side` is the root side and 75
  // otherwise. The a6/h6 pair adds 40 more whatever the side, so one side's deduction reaches 190
  // at most.
  if (bishop_and_pawn(sq('a', 7), sq('b', 6)) || bishop_and_pawn(sq('h', 7), sq('g', 6)) ||
      bishop_and_pawn(sq('b', 8), sq('c', 7)) || bishop_and_pawn(sq('g', 8), sq('f', 7)))
    penalty += side == rootSide ? kOwnTrappedBishop : kOpponentTrappedBishop;
  if (bishop_and_pawn(sq('a', 6), sq('b', 5)) || bishop_and_pawn(sq('h', 6), sq('g', 5)))
    penalty += kHalfTrappedBishop;
  return penalty;
}

}  // namespace

int material_balance(const Position& pos) {
  const int white_pawns = pos.count(kWhite, kPawn);
  const int black_pawns = pos.count(kBlack, kPawn);
  // Example of the adjustment below: white ahead by 300 with six pawns, one queen and a piece
  // count of three gains (6 - 1 - 3) x 16 = 32. Each further white pawn adds 16 and each further
  // piece takes 16 off; the black branch is the mirror with the signs flipped.
  int balance = (white_pawns - black_pawns) * kPawnValue + pos.material[kWhite] - pos.material[kBlack];
  // Queens count twice: once as queens, once in the piece count.
  if (balance >= kTradeDownThreshold)
    balance += (white_pawns - pos.count(kWhite, kQueen) - pos.piece_count(kWhite)) * kTradeDownWeight;
  else if (balance <= -kTradeDownThreshold)
    balance += (pos.count(kBlack, kQueen) - black_pawns + pos.piece_count(kBlack)) * kTradeDownWeight;
  return balance;
}

int king_attack_pattern(const Position& pos, int rootSide) {
  if (is_endgame_phase(pos.phase)) return 0;
  const Bitboard h_file = file_mask(7);
  if ((pos.bitboard(kWhite, kPawn) | pos.bitboard(kBlack, kPawn)) & h_file) return 0;
  const int side = rootSide;
  const int enemy = 1 - side;
  const auto at = [side](int square) { return side == kWhite ? square : flip_rank(square); };
  const bool wedge = has(pos, enemy, kPawn, at(sq('g', 3))) || has(pos, enemy, kPawn, at(sq('g', 4)));
  if (!king_on_g_or_h_file(pos, side) || !wedge || pos.count(enemy, kQueen) == 0) return 0;
  // The result is negative for a white king and positive for a black one, so it always counts
  // against the root side.
  if ((pos.bitboard(side, kPawn) & file_mask(5)) == 0 || (pos.bitboard(enemy, kRook) & h_file) == 0) return 0;
  return side == kWhite ? -kKingAttackPattern : kKingAttackPattern;
}

int trapped_bishops(const Position& pos, int rootSide) {
  int score = 0;
  // Only bishops already deep in the enemy camp can be caught.
  if (pos.bitboard(kWhite, kBishop) & (rank_mask(5) | rank_mask(6) | rank_mask(7)))
    score -= trapped_bishop_penalty(pos, kWhite, rootSide);
  if (pos.bitboard(kBlack, kBishop) & (rank_mask(0) | rank_mask(1) | rank_mask(2)))
    score += trapped_bishop_penalty(pos, kBlack, rootSide);
  return score;
}

int bishop_pair(const Position& pos) {
  int score = 0;
  // Exactly two: a side with three bishops gets no bonus.
  if (pos.count(kWhite, kBishop) == 2) score += kBishopPair;
  if (pos.count(kBlack, kBishop) == 2) score -= kBishopPair;
  return score;
}

}  // namespace velmora
