#pragma once
// A move is one 32-bit value: byte 0 the destination square, byte 1 the origin,
// byte 2 the move type, byte 3 the kind of the captured piece (0 for none).
// Castlings store only their type: king and rook squares come from the
// castling rights of the position they are played in.
#include <cstdint>

#include "position/board_types.h"

namespace velmora {

using Move = uint32_t;

enum MoveType : int {
  kEmptyMoveType = 0,
  kPawnMove = 1,
  kKnightMove = 2,
  kBishopMove = 3,
  kRookMove = 4,
  kQueenMove = 5,
  kKingMove = 6,
  kPromoteKnight = 7,
  kPromoteBishop = 8,
  kPromoteRook = 9,
  kPromoteQueen = 10,
  kEnPassant = 11,
  kCastleKingSide = 12,
  kCastleQueenSide = 13,
};

constexpr Move kEmptyMove = 0;

constexpr Move make_move(int from, int to, int type, int captured = 0) {
  return static_cast<Move>(to) | static_cast<Move>(from) << 8 | static_cast<Move>(type) << 16 |
         static_cast<Move>(captured) << 24;
}
constexpr Move castling_move(int type) { return static_cast<Move>(type) << 16; }

constexpr int move_to(Move m) { return static_cast<int>(m & 0xFF); }
constexpr int move_from(Move m) { return static_cast<int>((m >> 8) & 0xFF); }
constexpr int move_type(Move m) { return static_cast<int>((m >> 16) & 0xFF); }
constexpr int move_captured(Move m) { return static_cast<int>(m >> 24); }

constexpr bool is_empty_move(Move m) { return move_type(m) == kEmptyMoveType; }
constexpr bool is_set_move(Move m) { return move_type(m) != kEmptyMoveType; }
constexpr bool has_squares(Move m) { return (m & 0xFFFF) != 0; }
constexpr bool is_capture(Move m) { return move_captured(m) != 0; }
constexpr bool is_promotion(Move m) { return move_type(m) >= kPromoteKnight && move_type(m) <= kPromoteQueen; }
constexpr bool is_pawn_like(Move m) {
  return move_type(m) == kPawnMove || move_type(m) == kEnPassant || is_promotion(m);
}
constexpr bool is_capture_or_promotion(Move m) { return is_capture(m) || is_promotion(m); }
constexpr bool is_castling(Move m) {
  return move_type(m) == kCastleKingSide || move_type(m) == kCastleQueenSide;
}
constexpr bool is_double_pawn_step(Move m) {
  return move_type(m) == kPawnMove && (move_to(m) - move_from(m) == 16 || move_from(m) - move_to(m) == 16);
}

// Kind of the piece a promotion creates (knight .. queen) and the reverse.
constexpr int promotion_kind(int type) { return type - 5; }
constexpr int promotion_type(int kind) { return kind + 5; }

}  // namespace velmora
