#pragma once
// The move-ordering heuristics. A node's legal moves are taken front to back;
// before the unordered rest is reached, each heuristic in turn moves the moves
// it prefers to the front of that rest.
#include "position/movegen.h"
#include "position/position.h"
#include "position/search_node.h"

namespace velmora {

class IMoveOrdering {
 public:
  virtual ~IMoveOrdering() = default;
  // Learns from a fail high at `node` with a quiet best move.
  virtual void Update(const SearchNode& node, Move bestMove, int depth, int score) = 0;
  // Moves preferred moves of list[orderedCount..count) to the front of that
  // range and counts them into orderedCount; true when it placed any.
  virtual bool Select(const SearchNode& node, const Position& pos, MoveList& list, int& orderedCount) = 0;
  // Forgets everything learned; called at the start of every search.
  virtual void Reset() = 0;
  // A constant per heuristic, non-zero.
  virtual int Weight() const = 0;
  virtual const char* Name() const = 0;
};

// Swaps `move` from the unordered part of the list to its front; false when
// it is empty or not there.
bool place_move(MoveList& list, int& orderedCount, Move move);

}  // namespace velmora
