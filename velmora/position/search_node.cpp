/*
 * Builds the per-ply search records. The root is filled from an EPD record, and each child is
 * filled from its parent and the move just made, with the fifty-move counter, castling rights and
 * checkers derived incrementally. The repetition test walks the parent chain two plies at a time
 * back to the last irreversible move, then continues into the game history that came before the
 * root.
 */
#include "position/search_node.h"

#include <algorithm>

#include "position/make_move.h"

namespace velmora {
namespace {

// Checkers after an ordinary move of `mover`: the moved piece, and a slider of
// the mover on the line from the king through the square it left.
CheckInfo checks_after_move(const Position& pos, Move move, int mover) {
  const int defender = 1 - mover;
  const int king = pos.king_square[defender];
  if (king == kNoSquare) return {};
  const int from = move_from(move);
  const int to = move_to(move);
  const Occupancy occ = occupancy_of(pos);
  Bitboard checkers = 0;
  // The position is already the one after the move, so the destination square holds the moved
  // piece, or the promoted piece after a promotion. A king gives no direct check.
  switch (piece_kind(pos.board[to])) {
    case kPawn: checkers = kBoardTables.pawn_attacks[mover][to]; break;
    case kKnight: checkers = kBoardTables.knight_attacks[to]; break;
    case kBishop: checkers = bishop_attacks(to, occ); break;
    case kRook: checkers = rook_attacks(to, occ); break;
    case kQueen: checkers = queen_attacks(to, occ); break;
    default: break;
  }
  // The attack set is reduced to the moving piece's own square when it hits the king, and to
  // nothing otherwise.
  checkers = (checkers & square_bit(king)) ? square_bit(to) : 0;
  // A discovered check can only come along the line from the king through the vacated square. If
  // that square is on no line with the king, this part is skipped.
  const int direction = kBoardTables.direction[king][from];
  if (direction != kNoDirection) {
    const Bitboard queens = pos.pieces[kQueen - 1][mover];
    // Directions numbered below 4 are rook lines; the rest are diagonals.
    const bool straight = direction < 4;
    const Bitboard sliders = straight ? pos.pieces[kRook - 1][mover] | queens : pos.pieces[kBishop - 1][mover] | queens;
    // Slider attacks from the king stop at the first piece on each line, so they reach only pieces
    // with nothing in between. The moved piece is excluded because its check is counted above.
    Bitboard seen = (straight ? rook_attacks(king, occ) : bishop_attacks(king, occ)) & sliders & ~square_bit(to);
    while (seen) {
      const int slider = pop_lowest_square(seen);
      // Only a slider on the same line as the vacated square can have been uncovered.
      if (kBoardTables.direction[king][slider] == direction) checkers |= square_bit(slider);
    }
  }
  CheckInfo info;
  if (checkers) {
    // At most two checkers are recorded, the lowest square first.
    info.first = static_cast<int16_t>(pop_lowest_square(checkers));
    if (checkers) info.second = static_cast<int16_t>(lowest_square(checkers));
  }
  return info;
}

const SearchNode* grandparent(const SearchNode& node) {
  return node.parent ? node.parent->parent : nullptr;
}

}  // namespace

void init_root_node(SearchNode& root, const EpdRecord& record, int fifty) {
  root.ply = 0;
  root.side = record.side;
  root.parent = nullptr;
  root.check = check_info(record.position, record.side);
  root.castling = record.castling;
  root.last_move = kEmptyMove;
  if (record.en_passant != kNoSquare) {
    // The passed square sits between the pawn's origin and its destination. For white to move, the
    // black pawn came from en_passant + 8 to en_passant - 8.
    const int step = record.side == kWhite ? 8 : -8;  // the opponent pawn moved towards the mover
    root.last_move = make_move(record.en_passant + step, record.en_passant - step, kPawnMove);
  }
  root.key = record.position.key;
  root.fifty = fifty;
  root.generation_stage = 0;
  root.current_move_index = -1;
  root.ordered_count = 0;
  root.moves_to_try = 0;
  root.heuristic_index = -1;
  root.moves.clear();
}

void child_node(SearchNode& child, SearchNode& parent, Move move, const Position& pos) {
  child.ply = parent.ply + 1;
  child.side = 1 - parent.side;
  child.parent = &parent;
  child.last_move = move;
  child.key = pos.key;
  child.generation_stage = 0;
  child.current_move_index = -1;
  child.ordered_count = 0;
  child.moves_to_try = 0;
  child.heuristic_index = -1;
  child.moves.clear();
  // A capture or pawn-like move resets the counter to 0; any other move adds 1.
  child.fifty = is_capture(move) || is_pawn_like(move) ? 0 : parent.fifty + 1;
  child.castling = castling_after(parent.castling, move, parent.side);
  const int type = move_type(move);
  const bool ordinary = type >= kPawnMove && type <= kPromoteQueen;
  // En passant, castling and the empty move can open lines through squares other than the origin,
  // so their checkers are computed in full.
  child.check = ordinary ? checks_after_move(pos, move, parent.side) : check_info(pos, child.side);
}

int en_passant_square(const SearchNode& node) { return en_passant_after(node.last_move); }

bool is_repetition(const SearchNode& node, std::span<const uint64_t> gameKeys) {
  // Rounding down to even keeps only positions with the same side to move; fifty 7 gives a window
  // of 6.
  const int window = node.fifty & ~1;  // plies back to the last irreversible move, same side to move
  // The walk never goes below the root's parity; for example ply 9 with window 6 gives limit 3.
  const int limit = std::max(node.ply % 2, node.ply - window);
  for (const SearchNode* earlier = grandparent(node); earlier && earlier->ply >= limit;
       earlier = grandparent(*earlier)) {
    if (earlier->key == node.key) return true;
    // Below ply 2 there is no grandparent left in the stack.
    if (earlier->ply <= 1) break;
  }
  // When the window fits inside the stack, every reversible ply has already been searched.
  if (node.ply >= window || gameKeys.empty()) return false;
  const int needed = node.ply == 0 ? 2 : 1;
  int found = 0;
  // The first game key looked at is exactly window plies before the node. For example, 10 game
  // keys, ply 2 and window 6 give index 6; keys 6 and 8 are checked, at distances 6 and 4.
  long index = static_cast<long>(gameKeys.size()) + node.ply - window;
  // A negative start is raised by an even amount, so parity holds: -3 becomes 1.
  if (index < 0) index += (1 - index) / 2 * 2;  // a game shorter than the window: keep the parity
  for (; index < static_cast<long>(gameKeys.size()); index += 2)
    if (gameKeys[static_cast<size_t>(index)] == node.key && ++found >= needed) return true;
  return false;
}

}  // namespace velmora
