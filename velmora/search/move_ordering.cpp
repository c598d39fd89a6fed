/*
 * Moves one chosen move from the unordered tail of a move list to that tail's head, growing the
 * ordered part by one.
 */
#include "search/move_ordering.h"

#include <utility>

namespace velmora {

bool place_move(MoveList& list, int& orderedCount, Move move) {
  if (move == kEmptyMove) return false;
  for (int i = orderedCount; i < list.count; ++i) {
    if (list.moves[i] != move) continue;
    std::swap(list.moves[i], list.moves[orderedCount]);
    ++orderedCount;
    return true;
  }
  return false;
}

}  // namespace velmora
