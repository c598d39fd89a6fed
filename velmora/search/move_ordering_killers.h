#pragma once
// Two quiet moves per ply that recently refuted something, tried early at the
// same ply and two plies deeper.
#include "search/move_ordering.h"

namespace velmora {

class CKillerMoves final : public IMoveOrdering {
 public:
  static constexpr int kPlies = 601;

  void Update(const SearchNode& node, Move bestMove, int depth, int score) override;
  bool Select(const SearchNode& node, const Position& pos, MoveList& list, int& orderedCount) override;
  void Reset() override;
  int Weight() const override { return 50000000; }
  const char* Name() const override { return "killer"; }

  Move killer_a(int ply) const { return killers_[ply][0]; }
  Move killer_b(int ply) const { return killers_[ply][1]; }

 private:
  Move killers_[kPlies][2] = {};
};

}  // namespace velmora
