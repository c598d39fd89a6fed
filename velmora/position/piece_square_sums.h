#pragma once
// The per-piece values behind the position's running sums psq_opening and
// psq_endgame, [side][kind][square]. They are the evaluation's piece-square
// tables: the evaluation defines this table (eval/piece_square_tables.cpp),
// valid from program load, and the search installs new values for each root
// side before it recomputes the root's sums. The position only reads them,
// so it never needs to know how they are made.
#include <cstdint>

namespace velmora {

struct Position;

struct PieceSquareSums {
  // The rows of "no piece" and pawn are zero so that the sums can add any
  // piece without a test.
  int32_t opening[2][7][64];
  int32_t endgame[2][7][64];
};

// Written only between searches; during a search it is only read.
extern PieceSquareSums g_piece_square_sums;

// Sets the position's two sums from scratch with the installed values.
void recompute_piece_square_sums(Position& pos);

}  // namespace velmora
