#pragma once
#include "board/board.h"

namespace glimmerock {

// Searches record ply. slot holds the move to try first and receives the
// node's best move. margin limits the captures tried at depth 0
// (kNullMoveMarker marks the reply to a null move); extended is 1 when the move into this
// node was extended. Returns the score for the side to move.
int search(int ply, int depth, int alpha, int margin, bool principal, Move& slot, int extended, int beta);

}  // namespace glimmerock
