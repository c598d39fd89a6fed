/*
 * Binds the colour-templated make and unmake routines to plain per-colour entry points, adds the
 * phase upkeep on top of them, and derives the castling rights, en-passant square and side to move
 * that follow a move, which apply_move combines to advance a game record.
 */
#include "position/make_move.h"

#include "position/make_move_impl.h"

namespace velmora {

using make_detail::make;
using make_detail::unmake;

void make_white(Position& pos, Move move, const CastlingRights& castling) { make<kWhite>(pos, move, castling); }
void make_black(Position& pos, Move move, const CastlingRights& castling) { make<kBlack>(pos, move, castling); }
void unmake_white(Position& pos, Move move, const CastlingRights& castling) { unmake<kWhite>(pos, move, castling); }
void unmake_black(Position& pos, Move move, const CastlingRights& castling) { unmake<kBlack>(pos, move, castling); }

void make_for_side(Position& pos, int side, Move move, const CastlingRights& castling) {
  if (side == kWhite)
    make<kWhite>(pos, move, castling);
  else
    make<kBlack>(pos, move, castling);
  // Only captures and promotions change material, so every other move can skip the full phase
  // recomputation.
  if (is_capture_or_promotion(move)) recompute_phase(pos);
}

void unmake_for_side(Position& pos, int side, Move move, const CastlingRights& castling) {
  if (side == kWhite)
    unmake<kWhite>(pos, move, castling);
  else
    unmake<kBlack>(pos, move, castling);
  if (is_capture_or_promotion(move)) recompute_phase(pos);
}

CastlingRights castling_after(const CastlingRights& rights, Move move, int mover) {
  CastlingRights after = rights;
  // With no rights left there is nothing to drop, so the move's fields are never read.
  if (!after.any()) return after;
  if (move_type(move) == kKingMove || is_castling(move)) {
    (mover == kWhite ? after.white_king_side : after.black_king_side) = false;
    (mover == kWhite ? after.white_queen_side : after.black_queen_side) = false;
  }
  // Castlings and the empty move have no from and to squares, so their only effect is the king
  // rule above.
  if (!has_squares(move)) return after;
  const int from = move_from(move);
  const int to = move_to(move);
  // Testing the destination too means that capturing a rook on its home square removes the
  // opponent's right.
  auto touches = [&](int square) { return from == square || to == square; };
  if (after.white_king_side || after.white_queen_side) {
    // Both colours use the same rook files. Example: a white move from h1 with king_side_file 7
    // drops only white's king-side right.
    if (touches(make_square(after.queen_side_file, 0))) after.white_queen_side = false;
    if (touches(make_square(after.king_side_file, 0))) after.white_king_side = false;
  }
  if (after.black_king_side || after.black_queen_side) {
    if (touches(make_square(after.queen_side_file, 7))) after.black_queen_side = false;
    if (touches(make_square(after.king_side_file, 7))) after.black_king_side = false;
  }
  return after;
}

int en_passant_after(Move move) {
  // The midpoint of the two squares. Example: e2 (12) to e4 (28) gives 20, which is e3.
  return is_double_pawn_step(move) ? (move_from(move) + move_to(move)) / 2 : kNoSquare;
}

void apply_move(EpdRecord& record, Move move) {
  // The position is changed first because make reads the castling rights from before the move to
  // find the rook squares.
  make_for_side(record.position, record.side, move, record.castling);
  record.castling = castling_after(record.castling, move, record.side);
  record.en_passant = en_passant_after(move);
  record.side = 1 - record.side;
}

}  // namespace velmora
