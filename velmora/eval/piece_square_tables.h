#pragma once
// Piece-square tables of the evaluation. The position keeps two running sums
// of them (opening and endgame) over knights, bishops, rooks, queens and kings,
// white adding and black subtracting, from the copy that
// rebuild_piece_square_tables installs in position/piece_square_sums.h; pawns
// only use the pawn table, read by the pawn-structure evaluation.
#include <cstdint>

#include "position/piece_square_sums.h"

namespace velmora {

struct PieceSquareTables {
  int32_t pawn[2][64];        // [side][square]
  // [side][kind][square]; the rows of "no piece" and pawn are zero so that the
  // running sums can add any piece without a test.
  int32_t opening[2][7][64];
  int32_t endgame[2][7][64];
};

// The one table set of the engine. It is valid from program load (built for
// root side 0, white) and is rebuilt by the search for each root position;
// during a search it is only read. g_piece_square_sums (defined beside it)
// always holds a copy of its opening and endgame tables.
extern PieceSquareTables g_piece_square_tables;

// Rebuilds the tables for the side to move at the root (only that side's
// knights get the harsh far-corner values) and the position's copy;
// positions already set up then need recompute_piece_square_sums.
void rebuild_piece_square_tables(int rootSide);

}  // namespace velmora
