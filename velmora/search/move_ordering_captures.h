#pragma once
// Winning and equal captures first, most valuable victim first, cheapest
// attacker first among equal victims.
#include "search/move_ordering.h"

namespace velmora {

class CCapturesMoves final : public IMoveOrdering {
 public:
  static constexpr int kNoKey = -1;

  void Update(const SearchNode&, Move, int, int) override {}
  bool Select(const SearchNode& node, const Position& pos, MoveList& list, int& orderedCount) override;
  void Reset() override {}
  int Weight() const override { return 60000000; }
  const char* Name() const override { return "capture"; }

  // The sort key of a capture or promotion played by `side`, or kNoKey for
  // under-promotions and captures of a lesser piece that lose material.
  static int capture_key(const Position& pos, Move move, int side);
};

}  // namespace velmora
