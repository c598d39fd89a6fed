#pragma once
// The heuristics of one search thread in their fixed order, and the picker
// that hands out a node's moves: the table move, then what each heuristic
// places, then the rest.
#include <array>

#include "search/move_ordering.h"
#include "search/move_ordering_captures.h"
#include "search/move_ordering_counters.h"
#include "search/move_ordering_fail_high.h"
#include "search/move_ordering_killers.h"

namespace velmora {

// Large (the fail-high tables take 2 MB): lives in the thread context.
class MoveOrderingChain {
 public:
  static constexpr int kStageCount = 4;
  static constexpr int kAllStagesAsked = 1000;

  explicit MoveOrderingChain(double historyThreshold = 0.15) : fail_high(historyThreshold) { start_search(); }
  MoveOrderingChain(const MoveOrderingChain&) = delete;
  MoveOrderingChain& operator=(const MoveOrderingChain&) = delete;

  // Rebuilds the stage list (captures, killers, counters, fail-high) and
  // resets every heuristic.
  void start_search();
  // Passes a quiet fail high to every heuristic.
  void update(const SearchNode& node, Move bestMove, int depth, int score);

  IMoveOrdering& stage(int index) { return *stages_[index]; }

  CCapturesMoves captures;
  CKillerMoves killers;
  CCounterMoves counters;
  CFailHighManager fail_high;

 private:
  std::array<IMoveOrdering*, kStageCount> stages_{};
};

// The node's next move, or kEmptyMove when its list is used up. Uses the
// node's current index, ordered count and heuristic index. `tableMove` comes
// first when it is in the list; `reverseRest` turns the unordered rest round
// (worker threads at expected cut nodes).
Move next_move(SearchNode& node, MoveOrderingChain& chain, const Position& pos, Move tableMove, bool reverseRest);

}  // namespace velmora
