#pragma once
// Basic vocabulary of the board: squares (a1 = 0 .. h8 = 63), colours, piece
// kinds and codes, bitboards and the material values kept by the position.
#include <cstdint>

namespace velmora {

using Bitboard = uint64_t;

// Ends every square list and stands for an absent square or king.
constexpr int kNoSquare = 67;

constexpr int kWhite = 0;
constexpr int kBlack = 1;

// Piece kinds; a white piece is stored on the board as +kind, a black one as -kind.
enum PieceKind : int {
  kNoPiece = 0,
  kPawn = 1,
  kKnight = 2,
  kBishop = 3,
  kRook = 4,
  kQueen = 5,
  kKing = 6,
};

constexpr int file_of(int square) { return square & 7; }
constexpr int rank_of(int square) { return square >> 3; }
constexpr int make_square(int file, int rank) { return rank * 8 + file; }
constexpr bool is_board_square(int square) { return square >= 0 && square < 64; }
// The rank a side's pieces start on: 0 for white, 7 for black.
constexpr int back_rank(int side) { return side == kWhite ? 0 : 7; }

constexpr Bitboard square_bit(int square) { return Bitboard{1} << square; }

constexpr int piece_kind(int code) { return code < 0 ? -code : code; }
constexpr int piece_side(int code) { return code < 0 ? kBlack : kWhite; }
constexpr int piece_code(int side, int kind) { return side == kWhite ? kind : -kind; }

// Values counted in the material fields of the position (pawns and kings are not).
constexpr int kMaterialValue[7] = {0, 0, 325, 325, 500, 935, 0};
// Values used to weigh exchanges: empty, pawn .. king.
constexpr int kPieceValue[7] = {0, 100, 325, 325, 500, 935, 10000};
// Total non-pawn material at the start; the phase is a percentage of it.
constexpr int kPhaseMaterial = 6470;

}  // namespace velmora
