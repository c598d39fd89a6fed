#pragma once
// Fail-high statistics per move: how often a move was tried and how often it
// cut off. The search keeps the counters; this heuristic brings forward the
// move with the best record, and the search reduces moves whose record is poor.
#include <cstdint>

#include "search/move_ordering.h"

namespace velmora {

constexpr int kHistorySize = 262144;

// (((type mod 8) x 64 + from) x 64 + to) x 8 + c, with c the captured kind,
// or 6 for a quiet move of black.
constexpr int history_index(Move move, int side) {
  int c = move_captured(move);
  if (c == 0 && side == kBlack) c = 6;
  return (((move_type(move) % 8) * 64 + move_from(move)) * 64 + move_to(move)) * 8 + c;
}

class CFailHighManager final : public IMoveOrdering {
 public:
  // `historyThreshold`: the cutoff ratio at or below which the search reduces
  // a move, FAILHIGH_THREEFOLD / 100 in 0..1.
  explicit CFailHighManager(double historyThreshold = 0.15) : history_threshold_(historyThreshold) {}

  void Update(const SearchNode&, Move, int, int) override {}
  bool Select(const SearchNode& node, const Position& pos, MoveList& list, int& orderedCount) override;
  void Reset() override;
  int Weight() const override { return 40000000; }
  const char* Name() const override { return "FailHigh Statistic"; }

  void add_try(Move move, int side) { ++records_[history_index(move, side)].tries; }
  void add_cutoff(Move move, int side) { ++records_[history_index(move, side)].cutoffs; }
  int32_t tries(Move move, int side) const { return records_[history_index(move, side)].tries; }
  int32_t cutoffs(Move move, int side) const { return records_[history_index(move, side)].cutoffs; }
  double history_threshold() const { return history_threshold_; }

 private:
  // Both counters of a move side by side: they are read and written
  // together, so one cache miss serves both.
  struct Record {
    int32_t tries;
    int32_t cutoffs;
  };
  Record records_[kHistorySize] = {};
  double history_threshold_;
};

}  // namespace velmora
