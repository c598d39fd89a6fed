/*
 * Turns the search counters into the multi-line statistics text, along with the percentage helpers
 * it is built from. PercentText chooses more decimals for smaller shares, and RatioText appends
 * the raw counts to it. StatisticsBlock writes four fixed lines plus optional error lines. The
 * lines cover time and nodes, the hash tables, fail highs with the reductions and pruning, and the
 * extensions. Every share goes through PercentText, so a zero base prints "0%" and never divides.
 */
#include "host/statistics_text.h"

#include <cstdio>

#include "search/search_text.h"

namespace velmora {
namespace {

// The text is cut at 63 characters by snprintf, which is ample for one formatted double.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// ", name" + RatioText(a, b), only when a counted something.
void add_ratio(std::string& line, const char* name, int64_t a, int64_t b) {
  if (a != 0) line += name + RatioText(a, b);
}

}  // namespace

std::string PercentText(int64_t a, int64_t b) {
  // The zero base is tested first, so a = 0 with b = 0 gives "0%", not "0.0%".
  if (b == 0) return "0%";
  if (a == 0) return "0.0%";
  // Compared in floating point: a × 100000 overflows long before the counters do.
  const double scaled = static_cast<double>(a);
  const double base = static_cast<double>(b);
  const double percent = scaled * 100 / base;
  // Worked example: a = 1 and b = 500000 gives 100000 < 500000, so "0.0002%". With b = 50000 only
  // the next test holds, giving "0.002%". a = 1 and b = 2 falls through to "50.0%".
  if (scaled * 100000 < base) return format("%.4lf%%", percent);
  if (scaled * 10000 < base) return format("%.3lf%%", percent);
  if (scaled * 1000 < base) return format("%.2lf%%", percent);
  return format("%.1lf%%", percent);
}

std::string RatioText(int64_t a, int64_t b) {
  char counts[64];
  // The counts are cast to long long to match %lld on every platform.
  std::snprintf(counts, sizeof counts, " (%lld/%lld)", static_cast<long long>(a), static_cast<long long>(b));
  return PercentText(a, b) + counts;
}

std::string StatisticsBlock(const SearchStatistics& s, const StatisticsSurroundings& around) {
  const int64_t nodes = s.nodes;
  char head[160];
  // Knps is the integer quotient of the nodes per second by 1000, so anything below 1000 nodes per
  // second prints 0.
  std::snprintf(head, sizeof head, ">time:%2.2lfs, nodes:%lld, %lld Knps, evals:%lld (", around.seconds,
                static_cast<long long>(nodes), static_cast<long long>(nodes_per_second(nodes, around.seconds) / 1000),
                static_cast<long long>(s.evaluations));
  std::string block = head + PercentText(s.evaluations, nodes) + ")\n";

  std::string tables = ">HT Fill:" + PercentText(static_cast<int64_t>(around.table_filled),
                                                  static_cast<int64_t>(around.table_entries));
  tables += ", HT Hit:" + PercentText(s.table_hits, s.table_probes);
  tables += ", HT Cutoff:" + PercentText(s.table_cutoffs, s.table_probes);
  // Hits are derived as probes minus misses, because only the misses are counted.
  tables += ", HP Hit:" + PercentText(s.pawn_hash_probes - s.pawn_hash_misses, s.pawn_hash_probes);
  // The king hash part appears only when that table was probed at all.
  if (s.king_hash_probes > 0) {
    tables += ", HK Hit:" + PercentText(s.king_hash_probes - s.king_hash_misses, s.king_hash_probes);
  }
  if (s.tablebase_hits > 0) tables += ", TB: " + std::to_string(static_cast<int64_t>(s.tablebase_hits));
  // Ponder hits are shown only inside a game that has had at least one ponder search.
  if (around.has_game && around.ponder_count != 0) {
    tables += ", Ponder Hit:" + std::to_string(around.ponder_hits) + "/" + std::to_string(around.ponder_count);
  }
  block += tables + "\n";

  // Fail highs of both kinds of node, the alpha-beta's and the quiescence's.
  const int64_t firstMoveFailHighs = s.fail_highs_first_move + s.quiesce_fail_highs_first_move;
  const int64_t failHighs = s.fail_highs + s.quiesce_fail_highs;
  std::string cuts = ">FH: " + PercentText(firstMoveFailHighs, failHighs);
  if (s.cutoff_position_sum != 0) {
    // The average is taken over all fail highs of both node kinds; with no fail high it is 0.0.
    const double average = failHighs != 0 ? static_cast<double>(s.cutoff_position_sum) / failHighs : 0.0;
    cuts += format(", CutoffPosition: %.2lf", average);
  }
  // add_ratio leaves out any counter that stayed zero, so this line lists only what happened.
  add_ratio(cuts, ", Moins1: ", s.minus_one_reductions, nodes);
  add_ratio(cuts, ", History Pruning: ", s.history_reductions, nodes);
  add_ratio(cuts, ", IID: ", s.iid_searches, nodes);
  add_ratio(cuts, ", NULLMOVE Succeed:", s.null_move_successes, s.null_move_tries);
  // The base adds the errors to their own base.
  add_ratio(cuts, ", NULLMOVE Error:", s.null_move_errors, s.null_move_errors + s.null_move_error_base);
  add_ratio(cuts, ", detected NULLMOVE Error:", s.detected_null_move_errors, s.detected_null_move_error_base);
  add_ratio(cuts, ", Pruned: ", s.pruned_moves, nodes);
  // Pruning errors are measured against the pruned moves, not against the nodes.
  add_ratio(cuts, ", elaguage Error:", s.pruning_errors, s.pruned_moves);
  block += cuts + "\n";

  if (s.lazy_eval_checks > 0) block += "Error lazyEval : " + RatioText(s.lazy_eval_errors, s.lazy_eval_checks) + "\n";
  if (s.null_move_cutoff_errors > 0) {
    block += "Error Null Move cutoff : " + RatioText(s.null_move_cutoff_errors, s.null_move_successes) + "\n";
  }

  int64_t extended = 0;
  // Each extension kind is then shown as a share of this total, not of the nodes.
  for (const StatisticsCounter& count : s.extensions) extended += count;
  block += ">Extensions: " + PercentText(extended, nodes) + " (";
  for (int kind = 0; kind < kExtensionKindCount; ++kind) {
    // Kinds with a zero count are skipped, and each printed kind ends with "; ", also before the
    // closing parenthesis.
    if (s.extensions[kind] != 0) block += std::string(kExtensionNames[kind]) + ":" + PercentText(s.extensions[kind], extended) + "; ";
  }
  return block + ")\n";
}

}  // namespace velmora
