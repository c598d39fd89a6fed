#pragma once
// A principal variation: the best line found below a node.
#include <algorithm>

#include "position/move.h"

namespace velmora {

struct PrincipalVariation {
  static constexpr int kCapacity = 254;

  int count = 0;
  Move moves[kCapacity];

  void clear() { count = 0; }
  void set_single(Move move) {
    moves[0] = move;
    count = 1;
  }
  // `move` followed by the child's line, cut at the capacity.
  void set(Move move, const PrincipalVariation& child) {
    moves[0] = move;
    const int copied = std::min(child.count, kCapacity - 1);
    std::copy(child.moves, child.moves + copied, moves + 1);
    count = copied + 1;
  }
  Move first() const { return count > 0 ? moves[0] : kEmptyMove; }
};

}  // namespace velmora
