/*
 * Per-context search counters stacked on the evaluation's own counters, with one counter for each
 * extension kind, indexed by ExtensionKind and named in the statistics block by kExtensionNames in
 * the same order. reset zeroes the whole record at once. operator+= adds another record field by
 * field, base part first, so the records of several contexts can be summed into one total. Any
 * counter added to the struct must also be added to operator+=, or it will be missing from summed
 * totals.
 */
#pragma once
// The statistics record of one search thread context: one writer, read by
// the main thread while the workers search (see StatisticsCounter).
#include "eval/evaluation_statistics.h"

namespace velmora {

// Extension kinds in the order the statistics block names them.
enum ExtensionKind : int {
  // kNoExtension is 0, and kExtensionKindCount must stay last because it sizes both
  // kExtensionNames and the extensions array. A new kind goes before it, with its name placed at
  // the same position in the names array.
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

// Ten names for the ten kinds, in enum order. A name left out would not fail to compile; it would
// leave a null entry at the end.
inline constexpr const char* kExtensionNames[kExtensionKindCount] = {
    "no extension", "1move", "2moves", "check", "recapt", "7th rank", "pawnEndgame", "mateThreat", "undo",
    "tactExchange"};

// The evaluation's own counters are the base part (eval/evaluation_statistics.h).
struct SearchStatistics : EvaluationStatistics {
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
  StatisticsCounter table_probes = 0;
  StatisticsCounter table_hits = 0;
  StatisticsCounter table_cutoffs = 0;
  StatisticsCounter null_move_tries = 0;
  StatisticsCounter null_move_successes = 0;
  StatisticsCounter null_move_cutoff_errors = 0;
  StatisticsCounter tablebase_hits = 0;
  // One counter per ExtensionKind; the empty braces start each one at zero.
  StatisticsCounter extensions[kExtensionKindCount] = {};

  // Assigning a fresh default record clears every counter in one step, including the evaluation
  // base part and the extensions array.
  void reset() { *this = SearchStatistics{}; }
  SearchStatistics& operator+=(const SearchStatistics& other);
};

inline SearchStatistics& SearchStatistics::operator+=(const SearchStatistics& o) {
  // The base counters are summed first, so a total also covers the evaluation's statistics.
  EvaluationStatistics::operator+=(o);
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
  table_probes += o.table_probes;
  table_hits += o.table_hits;
  table_cutoffs += o.table_cutoffs;
  null_move_tries += o.null_move_tries;
  null_move_successes += o.null_move_successes;
  null_move_cutoff_errors += o.null_move_cutoff_errors;
  tablebase_hits += o.tablebase_hits;
  // Runs over every kind up to kExtensionKindCount, including kNoExtension.
  for (int kind = 0; kind < kExtensionKindCount; ++kind) extensions[kind] += o.extensions[kind];
  return *this;
}

}  // namespace velmora
