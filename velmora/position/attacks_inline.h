#pragma once
// Inline forms of the attack queries for the generator and make/unmake, with
// the attacking side as a template argument.
#include "position/board_tables.h"
#include "position/movegen.h"
#include "position/position.h"

namespace velmora::attacks_detail {

// Pieces of `By` attacking the square. Slider lookups are done only when a
// slider of `By` stands on an empty-board line through the square.
template <int By>
inline Bitboard attackers(int square, const Position& pos, const Occupancy& occ) {
  constexpr int other = 1 - By;
  Bitboard found = (kBoardTables.pawn_attacks[other][square] & pos.pieces[kPawn - 1][By]) |
                   (kBoardTables.knight_attacks[square] & pos.pieces[kKnight - 1][By]);
  const int king = pos.king_square[By];
  if (king != kNoSquare && (kBoardTables.king_attacks[square] & square_bit(king))) found |= square_bit(king);
  const Bitboard rooks = pos.pieces[kRook - 1][By] | pos.pieces[kQueen - 1][By];
  if (kBoardTables.rook_lines[square] & rooks) found |= rook_attacks(square, occ) & rooks;
  const Bitboard bishops = pos.pieces[kBishop - 1][By] | pos.pieces[kQueen - 1][By];
  if (kBoardTables.bishop_lines[square] & bishops) found |= bishop_attacks(square, occ) & bishops;
  return found;
}

template <int By>
inline bool attacked(int square, const Position& pos, const Occupancy& occ) {
  constexpr int other = 1 - By;
  if (kBoardTables.pawn_attacks[other][square] & pos.pieces[kPawn - 1][By]) return true;
  if (kBoardTables.knight_attacks[square] & pos.pieces[kKnight - 1][By]) return true;
  const int king = pos.king_square[By];
  if (king != kNoSquare && (kBoardTables.king_attacks[square] & square_bit(king))) return true;
  const Bitboard rooks = pos.pieces[kRook - 1][By] | pos.pieces[kQueen - 1][By];
  if ((kBoardTables.rook_lines[square] & rooks) && (rook_attacks(square, occ) & rooks)) return true;
  const Bitboard bishops = pos.pieces[kBishop - 1][By] | pos.pieces[kQueen - 1][By];
  return (kBoardTables.bishop_lines[square] & bishops) && (bishop_attacks(square, occ) & bishops);
}

// Checkers of the king of `Side`, lowest square first.
template <int Side>
inline CheckInfo checkers_of(const Position& pos) {
  CheckInfo info;
  const int king = pos.king_square[Side];
  if (king == kNoSquare) return info;
  Bitboard found = attackers<1 - Side>(king, pos, occupancy_of(pos));
  if (found) {
    info.first = static_cast<int16_t>(pop_lowest_square(found));
    if (found) info.second = static_cast<int16_t>(lowest_square(found));
  }
  return info;
}

}  // namespace velmora::attacks_detail
