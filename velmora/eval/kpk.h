#pragma once
// King and pawn against king: an exact draw table built at program start by
// retrograde analysis, and the score the evaluation gives such positions.
#include <cstdint>

#include "position/position.h"
#include "position/search_node.h"

namespace velmora {

// Whether the position with the strong side to move is a draw. Squares are
// normalised: the pawn is white, on files a..d and ranks 2..7.
bool kpk_drawn_strong_to_move(int pawn, int strongKing, int weakKing);

// Only the two kings and one pawn on the board: 0 when drawn with the node's
// side to move, else 800 - 2 x d(queening square, strong king) - 20 x
// d(queening square, pawn) for the pawn's owner (negated for black).
int kpk_score(const SearchNode& node, const Position& pos);

}  // namespace velmora
