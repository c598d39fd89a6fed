/*
 * Keeps two killer moves per ply: Update puts a new best move first and moves the old first to
 * second, and Select brings forward both killers of the node's ply, then those of ply minus two
 * once ply exceeds 2.
 */
#include "search/move_ordering_killers.h"

#include <algorithm>

namespace velmora {

void CKillerMoves::Update(const SearchNode& node, Move bestMove, int, int) {
  if (node.ply < 0 || node.ply >= kPlies) return;
  Move* killers = killers_[node.ply];
  // Repeating the first killer leaves both slots as they are.
  if (bestMove == killers[0]) return;
  killers[1] = killers[0];
  killers[0] = bestMove;
}

bool CKillerMoves::Select(const SearchNode& node, const Position&, MoveList& list, int& orderedCount) {
  const int start = orderedCount;
  const int ply = node.ply;
  if (ply < 0 || ply >= kPlies) return false;
  place_move(list, orderedCount, killers_[ply][0]);
  place_move(list, orderedCount, killers_[ply][1]);
  if (ply > 2) {
    place_move(list, orderedCount, killers_[ply - 2][0]);
    place_move(list, orderedCount, killers_[ply - 2][1]);
  }
  // True only when the placements advanced orderedCount past its value on entry.
  return orderedCount > start;
}

void CKillerMoves::Reset() { std::fill(&killers_[0][0], &killers_[0][0] + kPlies * 2, kEmptyMove); }

}  // namespace velmora
