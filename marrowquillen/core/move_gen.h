#pragma once
// Staged move generators. Each appends to the list and returns the number of
// moves it added; pieces are walked lowest square first and so are their
// targets, an order that decides ties in move ordering and the divide output.
#include "core/board.h"

namespace mq {

// Pawn captures (capturing promotions included), en passant, promotions
// without capture, then captures by knights, diagonal sliders, straight
// sliders and the king.
int generate_captures(const Board& b, MoveList& list);
// Pawn pushes, knight, diagonal, straight and king moves, then castling.
int generate_non_captures(const Board& b, MoveList& list);
int generate_all(const Board& b, MoveList& list);
// Legal moves only (generated moves that do not leave the own king attacked).
int generate_legal(const Board& b, MoveList& list);

// Number of legal moves, without making them (perft's last ply); counting
// stops once it reaches `limit` (the search only asks whether it is one).
int count_legal(const Board& b, int limit = kMaxMoves);

// Whether the generators produce `m` for this board (own king not tested).
bool is_generated(const Board& b, BitMove m);
// Whether `m` is generated and does not leave the mover's king attacked.
bool is_legal(const Board& b, BitMove m);

// Castling squares of a right (index colour * 2 + 0 king side / 1 queen side).
int castle_king_target(int index);
int castle_rook_target(int index);

}  // namespace mq
