#pragma once
// Per-ply state of the search: side, rights, key, fifty-move counter and
// checkers of the node, built from the parent when a move is made, with the
// draw tests by repetition and by the fifty-move rule.
#include <cstdint>
#include <span>

#include "position/movegen.h"
#include "position/position.h"

namespace velmora {

struct SearchNode {
  int32_t ply = 0;
  int32_t side = kWhite;
  SearchNode* parent = nullptr;
  CheckInfo check;
  CastlingRights castling;
  Move last_move = kEmptyMove;  // the move that led here; empty after a null move
  uint64_t key = 0;
  int32_t fifty = 0;
  int32_t generation_stage = 0;     // 0 none, 1 quiescence list, 2 all legal moves
  int32_t current_move_index = -1;
  int32_t ordered_count = 0;
  int32_t moves_to_try = 0;
  int32_t heuristic_index = -1;
  MoveList moves;
};

// The root of a search on the record. When the record has an en-passant
// square, the last move is set to the double step that made it, since a
// node's en-passant square is read from its last move.
void init_root_node(SearchNode& root, const EpdRecord& record, int fifty);

// Fills `child` for the position reached by `move` (`pos` is already the
// position after the move). Checks are found from the moved piece and the
// line through its origin, or in full after en passant, castling and the
// empty move.
void child_node(SearchNode& child, SearchNode& parent, Move move, const Position& pos);

// The square the last move's double step passed over, else kNoSquare.
int en_passant_square(const SearchNode& node);

// A repetition of the node's position since the last irreversible move: in
// the search stack, then in `gameKeys`, the keys of the game positions before
// the root, oldest first. Inside the tree one earlier occurrence is a draw; at
// the root two are needed.
bool is_repetition(const SearchNode& node, std::span<const uint64_t> gameKeys);

// A hundred half-moves without capture or pawn move.
inline bool is_fifty_move_draw(const SearchNode& node) { return node.fifty > 99; }

}  // namespace velmora
