#pragma once
// Squares, pieces, moves and bit helpers of the bitboard board.
//
// Squares run 0 = h1, 1 = g1, ..., 7 = a1, 8 = h2, ..., 63 = a8: the column
// index (square & 7) counts from the h-file, so a file letter maps to column
// 7 - file. Bit n of a bitboard is square n.
#include <bit>
#include <cstdint>

namespace mq {

using Bitboard = std::uint64_t;
using Key = std::uint64_t;

enum Colour : int { kWhite = 0, kBlack = 1 };
enum PieceType : int { kNoType = 0, kPawn = 1, kKnight, kBishop, kRook, kQueen, kKing };

constexpr int kNoSquare = 255;

// Piece codes: White 8 + type, Black 16 + type, 0 empty.
constexpr int piece_code(int colour, int type) { return (colour == kWhite ? 8 : 16) + type; }
constexpr int piece_type(int code) { return code & 7; }
constexpr int piece_colour(int code) { return code >> 4; }

// Letters of the piece codes, indexed by code.
inline constexpr char kPieceLetters[] = "         PNBRQK  pnbrqk";

constexpr int kMaterialValue[7] = {0, 100, 325, 325, 500, 975, 0};

constexpr int rank_of(int sq) { return sq >> 3; }
constexpr int column_of(int sq) { return sq & 7; }          // 0 = h-file
constexpr int file_of(int sq) { return 7 - (sq & 7); }      // 0 = a-file
constexpr int make_square(int file, int rank) { return rank * 8 + (7 - file); }
constexpr int distance(int a, int b) {
  int df = file_of(a) - file_of(b), dr = rank_of(a) - rank_of(b);
  df = df < 0 ? -df : df;
  dr = dr < 0 ? -dr : dr;
  return df > dr ? df : dr;
}

constexpr Bitboard bit(int sq) { return Bitboard{1} << sq; }
inline int lowest_square(Bitboard b) { return std::countr_zero(b); }
inline int highest_square(Bitboard b) { return 63 - std::countl_zero(b); }
inline int count_bits(Bitboard b) { return std::popcount(b); }
inline int pop_lowest(Bitboard& b) {
  int sq = std::countr_zero(b);
  b &= b - 1;
  return sq;
}

// BitMove: bits 0-5 to, 6-11 from, 12-13 kind, 14-16 promotion type,
// 17-19 moving type, 20-22 captured type.
using BitMove = std::uint32_t;
enum MoveKind : int { kNormal = 0, kCastling = 1, kPromotion = 2, kEnPassant = 3 };
constexpr BitMove kNoMove = 0;

constexpr BitMove make_move(int from, int to, int moving, int captured = 0, int kind = kNormal,
                            int promotion = 0) {
  return BitMove(to) | BitMove(from) << 6 | BitMove(kind) << 12 | BitMove(promotion) << 14 |
         BitMove(moving) << 17 | BitMove(captured) << 20;
}
constexpr int move_to(BitMove m) { return m & 63; }
constexpr int move_from(BitMove m) { return (m >> 6) & 63; }
constexpr int move_kind(BitMove m) { return (m >> 12) & 3; }
constexpr int move_promotion(BitMove m) { return (m >> 14) & 7; }
constexpr int move_moving(BitMove m) { return (m >> 17) & 7; }
constexpr int move_captured(BitMove m) { return (m >> 20) & 7; }

// Room for the moves of any position (218 at most) with a margin.
constexpr int kMaxMoves = 256;
struct MoveList {
  BitMove moves[kMaxMoves];
  int count = 0;
  void add(BitMove m) { moves[count++] = m; }
};

}  // namespace mq
