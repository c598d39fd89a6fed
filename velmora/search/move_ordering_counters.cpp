#include "search/move_ordering_counters.h"

#include <algorithm>

namespace velmora {

void CCounterMoves::Update(const SearchNode& node, Move bestMove, int, int) {
  const Move last = node.last_move;
  // After a null move or a castling there are no squares to key on; the
  // reply lands in the first entry, which Select never reads.
  if (!has_squares(last)) {
    counters_[0][0][0] = bestMove;
    return;
  }
  counters_[node.side][move_from(last)][move_to(last)] = bestMove;
}

bool CCounterMoves::Select(const SearchNode& node, const Position&, MoveList& list, int& orderedCount) {
  const Move last = node.last_move;
  if (node.ply == 0 || !has_squares(last)) return false;
  return place_move(list, orderedCount, counters_[node.side][move_from(last)][move_to(last)]);
}

void CCounterMoves::Reset() { std::fill(&counters_[0][0][0], &counters_[0][0][0] + 2 * 64 * 64, kEmptyMove); }

}  // namespace velmora
