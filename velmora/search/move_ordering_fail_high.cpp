#include "search/move_ordering_fail_high.h"

#include <algorithm>
#include <cstring>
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
    const int64_t tries = records_[index].tries;
    const int64_t cutoffs = records_[index].cutoffs;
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
  std::memset(records_, 0, sizeof records_);
}

}  // namespace velmora
