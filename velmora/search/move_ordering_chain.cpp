/*
 * Builds a thread's heuristic stages and deals out a node's moves through them. next_move returns
 * the table move first, then each stage's picks in stage order, and last the untouched rest,
 * reversed on request.
 */
#include "search/move_ordering_chain.h"

#include <algorithm>

namespace velmora {

void MoveOrderingChain::start_search() {
  // The stage order set here is the order in which next_move asks the stages, by heuristic_index.
  stages_ = {&captures, &killers, &counters, &fail_high};
  for (IMoveOrdering* stage : stages_) stage->Reset();
}

void MoveOrderingChain::update(const SearchNode& node, Move bestMove, int depth, int score) {
  for (IMoveOrdering* stage : stages_) stage->Update(node, bestMove, depth, score);
}

Move next_move(SearchNode& node, MoveOrderingChain& chain, const Position& pos, Move tableMove, bool reverseRest) {
  MoveList& list = node.moves;
  const int index = ++node.current_move_index;
  if (index >= list.count) return kEmptyMove;
  if (index < node.ordered_count) return list.moves[index];
  // The table move is tried only at the first pick, before any stage has been asked
  // (heuristic_index still -1).
  if (node.ordered_count == 0 && node.heuristic_index == -1 && place_move(list, node.ordered_count, tableMove))
    return list.moves[index];
  // A stage that places nothing is passed over; asking goes on until some stage fills the slot at
  // index.
  while (++node.heuristic_index < MoveOrderingChain::kStageCount) {
    if (chain.stage(node.heuristic_index).Select(node, pos, list, node.ordered_count)) return list.moves[index];
  }
  // kAllStagesAsked stops any later asking, and with ordered_count set to count, later calls
  // return straight from the list.
  node.heuristic_index = MoveOrderingChain::kAllStagesAsked;
  if (reverseRest) std::reverse(list.moves + index, list.moves + list.count);
  node.ordered_count = list.count;
  return list.moves[index];
}

}  // namespace velmora
