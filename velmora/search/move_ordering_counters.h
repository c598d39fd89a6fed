#pragma once
// The quiet move that last refuted the opponent's previous move, by that
// move's squares.
#include "search/move_ordering.h"

namespace velmora {

class CCounterMoves final : public IMoveOrdering {
 public:
  void Update(const SearchNode& node, Move bestMove, int depth, int score) override;
  bool Select(const SearchNode& node, const Position& pos, MoveList& list, int& orderedCount) override;
  void Reset() override;
  int Weight() const override { return 30000000; }
  const char* Name() const override { return "counter"; }

  Move counter(int side, int from, int to) const { return counters_[side][from][to]; }

 private:
  Move counters_[2][64][64] = {};
};

}  // namespace velmora
