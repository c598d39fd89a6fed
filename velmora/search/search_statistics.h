#pragma once
// The statistics record of one search thread context. Each context owns its
// record and is its only writer; the main thread reads the workers' records
// while they search (node totals, the periodic statistics block), so every
// counter is a relaxed atomic that its one writer bumps with a plain load and
// store, as cheap as an ordinary increment.
#include <atomic>
#include <cstdint>

namespace velmora {

class StatisticsCounter {
 public:
  StatisticsCounter(int64_t value = 0) : value_(value) {}
  StatisticsCounter(const StatisticsCounter& other) : value_(other.load()) {}
  StatisticsCounter& operator=(const StatisticsCounter& other) {
    store(other.load());
    return *this;
  }
  operator int64_t() const { return load(); }
  // Only the owning thread writes, so load-add-store loses nothing.
  StatisticsCounter& operator++() {
    store(load() + 1);
    return *this;
  }
  StatisticsCounter& operator+=(int64_t amount) {
    store(load() + amount);
    return *this;
  }

 private:
  int64_t load() const { return value_.load(std::memory_order_relaxed); }
  void store(int64_t value) { value_.store(value, std::memory_order_relaxed); }
  std::atomic<int64_t> value_;
};

// Extension kinds in the order the statistics block names them.
enum ExtensionKind : int {
  kNoExtension = 0,
  kOneMoveExtension,
  kTwoMovesExtension,
  kCheckExtension,
  kRecaptureExtension,
  kSeventhRankExtension,
  kPawnEndgameExtension,
  kMateThreatExtension,
  kUndoExtension,
  kTacticalExchangeExtension,
  kExtensionKindCount,
};

inline constexpr const char* kExtensionNames[kExtensionKindCount] = {
    "no extension", "1move", "2moves", "check", "recapt", "7th rank", "pawnEndgame", "mateThreat", "undo",
    "tactExchange"};

struct SearchStatistics {
  StatisticsCounter nodes = 0;
  StatisticsCounter pruned_moves = 0;
  StatisticsCounter pruning_errors = 0;
  StatisticsCounter minus_one_reductions = 0;
  StatisticsCounter history_reductions = 0;
  StatisticsCounter iid_searches = 0;
  StatisticsCounter detected_null_move_errors = 0;
  StatisticsCounter detected_null_move_error_base = 0;
  StatisticsCounter null_move_error_base = 0;
  StatisticsCounter null_move_errors = 0;
  // Fail highs on the first move and on any move, for AlphaBeta and Quiesce.
  StatisticsCounter fail_highs_first_move = 0;
  StatisticsCounter fail_highs = 0;
  StatisticsCounter quiesce_fail_highs_first_move = 0;
  StatisticsCounter quiesce_fail_highs = 0;
  StatisticsCounter cutoff_position_sum = 0;
  StatisticsCounter evaluations = 0;  // full evaluations (the lazy exit not taken)
  StatisticsCounter table_probes = 0;
  StatisticsCounter table_hits = 0;
  StatisticsCounter table_cutoffs = 0;
  StatisticsCounter lazy_eval_checks = 0;
  StatisticsCounter lazy_eval_errors = 0;
  StatisticsCounter pawn_hash_probes = 0;
  StatisticsCounter pawn_hash_misses = 0;
  StatisticsCounter king_hash_probes = 0;  // shelter cache
  StatisticsCounter king_hash_misses = 0;
  StatisticsCounter null_move_tries = 0;
  StatisticsCounter null_move_successes = 0;
  StatisticsCounter null_move_cutoff_errors = 0;
  StatisticsCounter tablebase_hits = 0;
  StatisticsCounter extensions[kExtensionKindCount] = {};

  void reset() { *this = SearchStatistics{}; }
  SearchStatistics& operator+=(const SearchStatistics& other);
};

inline SearchStatistics& SearchStatistics::operator+=(const SearchStatistics& o) {
  nodes += o.nodes;
  pruned_moves += o.pruned_moves;
  pruning_errors += o.pruning_errors;
  minus_one_reductions += o.minus_one_reductions;
  history_reductions += o.history_reductions;
  iid_searches += o.iid_searches;
  detected_null_move_errors += o.detected_null_move_errors;
  detected_null_move_error_base += o.detected_null_move_error_base;
  null_move_error_base += o.null_move_error_base;
  null_move_errors += o.null_move_errors;
  fail_highs_first_move += o.fail_highs_first_move;
  fail_highs += o.fail_highs;
  quiesce_fail_highs_first_move += o.quiesce_fail_highs_first_move;
  quiesce_fail_highs += o.quiesce_fail_highs;
  cutoff_position_sum += o.cutoff_position_sum;
  evaluations += o.evaluations;
  table_probes += o.table_probes;
  table_hits += o.table_hits;
  table_cutoffs += o.table_cutoffs;
  lazy_eval_checks += o.lazy_eval_checks;
  lazy_eval_errors += o.lazy_eval_errors;
  pawn_hash_probes += o.pawn_hash_probes;
  pawn_hash_misses += o.pawn_hash_misses;
  king_hash_probes += o.king_hash_probes;
  king_hash_misses += o.king_hash_misses;
  null_move_tries += o.null_move_tries;
  null_move_successes += o.null_move_successes;
  null_move_cutoff_errors += o.null_move_cutoff_errors;
  tablebase_hits += o.tablebase_hits;
  for (int kind = 0; kind < kExtensionKindCount; ++kind) extensions[kind] += o.extensions[kind];
  return *this;
}

}  // namespace velmora
