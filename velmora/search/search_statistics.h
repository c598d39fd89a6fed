#pragma once
// The statistics record of one search thread context. Each context owns its
// record and is the only writer, so the counters need no atomics; the
// statistics block sums the records of all contexts once the search is over.
#include <cstdint>

namespace velmora {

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
  int64_t nodes = 0;
  int64_t pruned_moves = 0;
  int64_t pruning_errors = 0;
  int64_t minus_one_reductions = 0;
  int64_t history_reductions = 0;
  int64_t iid_searches = 0;
  int64_t detected_null_move_errors = 0;
  int64_t detected_null_move_error_base = 0;
  int64_t null_move_error_base = 0;
  int64_t null_move_errors = 0;
  // Fail highs on the first move and on any move, for AlphaBeta and Quiesce.
  int64_t fail_highs_first_move = 0;
  int64_t fail_highs = 0;
  int64_t quiesce_fail_highs_first_move = 0;
  int64_t quiesce_fail_highs = 0;
  int64_t cutoff_position_sum = 0;
  int64_t evaluations = 0;  // full evaluations (the lazy exit not taken)
  int64_t table_probes = 0;
  int64_t table_hits = 0;
  int64_t table_cutoffs = 0;
  int64_t lazy_eval_checks = 0;
  int64_t lazy_eval_errors = 0;
  int64_t pawn_hash_probes = 0;
  int64_t pawn_hash_misses = 0;
  int64_t king_hash_probes = 0;  // shelter cache
  int64_t king_hash_misses = 0;
  int64_t null_move_tries = 0;
  int64_t null_move_successes = 0;
  int64_t null_move_cutoff_errors = 0;
  int64_t tablebase_hits = 0;
  int64_t extensions[kExtensionKindCount] = {};

  void reset() { *this = SearchStatistics{}; }
  SearchStatistics& operator+=(const SearchStatistics& other);
  bool operator==(const SearchStatistics&) const = default;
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
