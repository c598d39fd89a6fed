#pragma once
// Making and taking back moves with incremental update of every position
// field but the phase, and the state that follows a move: castling rights,
// en-passant square and the game record.
#include "position/move.h"
#include "position/position.h"

namespace velmora {

// Play or take back a move of that colour. Unmake takes the same arguments as
// the make it reverses. The side key is toggled on every call, the empty move
// included. The phase is left alone (see make_for_side).
void make_white(Position& pos, Move move, const CastlingRights& castling);
void make_black(Position& pos, Move move, const CastlingRights& castling);
void unmake_white(Position& pos, Move move, const CastlingRights& castling);
void unmake_black(Position& pos, Move move, const CastlingRights& castling);

// The colour's routine, then the phase recomputed after a capture or promotion.
void make_for_side(Position& pos, int side, Move move, const CastlingRights& castling);
void unmake_for_side(Position& pos, int side, Move move, const CastlingRights& castling);

// Rights after `mover` played `move`: a king move or a castling drops both
// rights of the mover; a move from or to a castling rook's home square drops
// that right. Castlings and the empty move carry no squares, so they never
// touch the other side's rights.
CastlingRights castling_after(const CastlingRights& rights, Move move, int mover);

// The square a double pawn step passed over, else kNoSquare.
int en_passant_after(Move move);

// Plays a legal move on a game record: position, side, castling rights,
// en-passant square and key.
void apply_move(EpdRecord& record, Move move);

}  // namespace velmora
