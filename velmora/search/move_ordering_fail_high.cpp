#include "search/move_ordering_fail_high.h"

#include <algorithm>
#include <utility>

namespace velmora {

bool CFailHighManager::Select(const SearchNode& node, const Position&, MoveList& list, int& orderedCount) {
  // Ratios cutoffs / tries compared by cross-multiplying; moves never tried
  // or never cutting off (ratio -1 or 0) are not placed.
  int best = -1;
  int64_t best_cutoffs = 0;
  int64_t best_tries = 1;
  for (int i = orderedCount; i < list.count; ++i) {
    const int index = history_index(list.moves[i], node.side);
    const int64_t tries = tries_[index];
    const int64_t cutoffs = cutoffs_[index];
    if (tries <= 0 || cutoffs <= 0) continue;
    if (cutoffs * best_tries > best_cutoffs * tries) {
      best = i;
      best_cutoffs = cutoffs;
      best_tries = tries;
    }
  }
  if (best < 0) return false;
  std::swap(list.moves[best], list.moves[orderedCount]);
  ++orderedCount;
  return true;
}

void CFailHighManager::Reset() {
  std::fill(std::begin(tries_), std::end(tries_), 0);
  std::fill(std::begin(cutoffs_), std::end(cutoffs_), 0);
}

}  // namespace velmora
