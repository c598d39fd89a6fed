/*
 * Counts the leaf positions reached after a given number of plies by generating every move, making
 * it, recursing and unmaking it. The side to move is a template argument that flips each ply. The
 * castling rights and en-passant square for the next ply are worked out from the move, so only the
 * board itself is changed and restored.
 */
#include "position/make_move.h"
#include "position/make_move_impl.h"
#include "position/attacks_inline.h"
#include "position/movegen.h"

namespace velmora {
namespace {

// Leaves of the last ply are counted from the length of the move list.
template <int Us>
uint64_t count_leaves(Position& pos, const CastlingRights& castling, int epSquare, int depth) {
  MoveList list;
  generate(pos, Us, attacks_detail::checkers_of<Us>(pos), castling, epSquare, true, list);
  // The generator is called with its legality flag set, so the list length is already the count of
  // legal leaves.
  if (depth == 1) return static_cast<uint64_t>(list.count);
  uint64_t leaves = 0;
  for (Move move : list) {
    make_detail::make<Us>(pos, move, castling);
    leaves += count_leaves<1 - Us>(pos, castling_after(castling, move, Us), en_passant_after(move), depth - 1);
    // Unmaking with the parent's rights restores the board exactly, so the next sibling starts
    // from the same position.
    make_detail::unmake<Us>(pos, move, castling);
  }
  return leaves;
}

}  // namespace

uint64_t perft(const EpdRecord& record, int depth) {
  // Depth 0 or less counts the position itself as one leaf.
  if (depth < 1) return 1;
  // The search works on a copy, so the record's position is left unchanged.
  Position pos = record.position;
  return record.side == kWhite ? count_leaves<kWhite>(pos, record.castling, record.en_passant, depth)
                               : count_leaves<kBlack>(pos, record.castling, record.en_passant, depth);
}

}  // namespace velmora
