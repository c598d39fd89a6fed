/*
 * Chooses the percentage that drawish_scale returns for the side ahead. A middlegame phase, a
 * queen on either side, or three or more strong pieces all give the full 100. With no strong
 * pawns, the material tests in scale_without_pawns decide the value. With pawns and exactly one
 * strong piece, the wrong rook pawn is tried first and then bishops of opposite colours.
 */
#include "eval/drawish_scale.h"

#include "eval/board_geometry.h"
#include "position/board_tables.h"

namespace velmora {
namespace {

constexpr int kFullScale = 100;
constexpr int kLoneMinorScale = 20;
constexpr int kTwoKnightsScale = 10;
constexpr int kRookAndMinorVsRookScale = 30;
constexpr int kWrongRookPawnScale = 10;
constexpr int kOppositeBishopsScale = 50;
constexpr int kMinorValue = 325;

// Adds 100 per pawn to pos.material, so pawns count in the advantage below.
int material_with_pawns(const Position& pos, int side) { return pos.count(side, kPawn) * 100 + pos.material[side]; }

int scale_without_pawns(const Position& pos, int strong) {
  const int weak = 1 - strong;
  const bool no_pawns = pos.count(weak, kPawn) == 0;
  const int advantage = material_with_pawns(pos, strong) - material_with_pawns(pos, weak);
  // Worked case: a knight against a bare king gives 325 - 0 = 325 with no weak pawns, so the scale
  // is 20. The second test catches strong material of exactly one minor, whatever the pawns.
  if ((no_pawns && advantage > 0 && advantage <= kMinorValue) || pos.material[strong] == kMinorValue)
    return kLoneMinorScale;
  // From here the strong side has exactly two pieces.
  if (pos.piece_count(strong) != 2) return kFullScale;
  if (pos.count(strong, kKnight) == 2 && no_pawns) return kTwoKnightsScale;
  // Rook and one minor against a side with one rook.
  if (pos.count(strong, kRook) == 1 && pos.count(weak, kRook) == 1 &&
      pos.count(strong, kKnight) + pos.count(strong, kBishop) == 1)
    return kRookAndMinorVsRookScale;
  return kFullScale;
}

// Bishop and rook pawns whose promotion square the bishop cannot cover, with
// the defending king in front of the pawns.
bool wrong_rook_pawn_draw(const Position& pos, int strong) {
  const int weak = 1 - strong;
  if (pos.count(strong, kBishop) != 1) return false;
  const Bitboard pawns = pos.bitboard(strong, kPawn);
  // The lowest pawn gives the file; all pawns must then stand on that file, and it must be the a-
  // or h-file.
  const int file = file_of(lowest_square(pawns));
  if ((file != 0 && file != 7) || (pawns & ~file_mask(file)) != 0) return false;
  const int promotion = make_square(file, strong == kWhite ? 7 : 0);
  const int bishop = lowest_square(pos.bitboard(strong, kBishop));
  // Same colour means the bishop covers the promotion square, so this is no wrong rook pawn.
  if (is_dark_square(promotion) == is_dark_square(bishop)) return false;
  const int weak_king = pos.king_square[weak];
  const int strong_king = pos.king_square[strong];
  if (weak_king == kNoSquare || strong_king == kNoSquare) return false;
  // The defending king must be on the pawn's file or the next one, and no farther from the
  // promotion square than the strong king.
  if (std::abs(file_of(weak_king) - file) > 1) return false;
  if (distance(weak_king, promotion) > distance(strong_king, promotion)) return false;
  if (strong == kWhite) {
    // 63 minus the leading zeros gives the highest pawn, the most advanced one for white; the
    // defender must stand on the seventh or eighth rank, or above that pawn.
    const int front_pawn_rank = rank_of(63 - __builtin_clzll(pawns));
    return rank_of(weak_king) >= 6 || rank_of(weak_king) > front_pawn_rank;
  }
  // For black the lowest pawn is the most advanced, and the ranks are mirrored.
  const int front_pawn_rank = rank_of(lowest_square(pawns));
  return rank_of(weak_king) <= 1 || rank_of(weak_king) < front_pawn_rank;
}

bool opposite_bishops(const Position& pos, int strong) {
  const int weak = 1 - strong;
  // The weak side must have exactly one piece, and it must be a bishop; the caller already ensures
  // the strong side has only its bishop.
  if (pos.count(strong, kBishop) != 1 || pos.piece_count(weak) != 1 || pos.count(weak, kBishop) != 1) return false;
  const int mine = lowest_square(pos.bitboard(strong, kBishop));
  const int theirs = lowest_square(pos.bitboard(weak, kBishop));
  return is_dark_square(mine) != is_dark_square(theirs);
}

}  // namespace

int drawish_scale(const Position& pos, int strong) {
  const bool any_queen = pos.count(kWhite, kQueen) + pos.count(kBlack, kQueen) > 0;
  if (!is_endgame_phase(pos.phase) || pos.piece_count(strong) >= 3 || any_queen) return kFullScale;
  if (pos.count(strong, kPawn) == 0) return scale_without_pawns(pos, strong);
  if (pos.piece_count(strong) != 1) return kFullScale;
  if (wrong_rook_pawn_draw(pos, strong)) return kWrongRookPawnScale;
  if (opposite_bishops(pos, strong)) return kOppositeBishopsScale;
  return kFullScale;
}

}  // namespace velmora
