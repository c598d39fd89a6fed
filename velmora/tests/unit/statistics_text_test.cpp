/*
 * Checks the text built from search counters. PercentText prints a count as a share of its base,
 * with more decimals as the share gets smaller. RatioText adds the raw pair in parentheses.
 * StatisticsBlock joins a SearchStatistics record and its StatisticsSurroundings into lines that
 * start with '>'. Every expectation is an exact string, so any change to a label, a space or the
 * rounding fails here.
 */
#include <gtest/gtest.h>

#include "host/statistics_text.h"

namespace velmora {
namespace {

// The cases fix the decimals. 1/1000 gets one decimal, 1/2000 two, 1/20000 three and 1/200000
// four. A zero base prints "0%" with no decimals, whatever the count. The last case needs a result
// for 4e15, which times 100000 is about 4e20 and would not fit in int64.
TEST(StatisticsText, PercentagesShowMoreDecimalsForSmallerShares) {
  struct Case {
    int64_t a;
    int64_t b;
    const char* text;
  };
  const Case cases[] = {
      {1, 200000, "0.0005%"}, {1, 20000, "0.005%"}, {1, 2000, "0.05%"},
      {1, 1000, "0.1%"},  // a × 1000 equal to b is not below it
      {1, 2, "50.0%"},        {3, 4, "75.0%"},      {5, 4, "125.0%"},  // a count above its base
      {0, 10, "0.0%"},        {5, 0, "0%"},         {0, 0, "0%"},
      {-1, 4, "-25.0000%"},  // a miss count above its probes: the formula as it stands
      {4000000000000000LL, 8000000000000000LL, "50.0%"},  // far beyond what a × 100000 holds
  };
  // Streaming the count and base into the message tells which case of the loop failed.
  for (const Case& c : cases) EXPECT_EQ(PercentText(c.a, c.b), c.text) << c.a << "/" << c.b;
  // With base 0 the percentage drops to "0%", but the raw pair is still printed as given.
  EXPECT_EQ(RatioText(1, 3), "33.3% (1/3)");
  EXPECT_EQ(RatioText(7, 0), "0% (7/0)");
}

// A default record has zero seconds and zero nodes, so the Knps figure must come out as 0 rather
// than fail. The expectation shows that only these four lines remain when every counter is zero.
TEST(StatisticsText, EmptyRecordPrintsOnlyTheFixedPieces) {
  EXPECT_EQ(StatisticsBlock(SearchStatistics{}, StatisticsSurroundings{}),
            ">time:0.00s, nodes:0, 0 Knps, evals:0 (0%)\n"
            ">HT Fill:0%, HT Hit:0%, HT Cutoff:0%, HP Hit:0%\n"
            ">FH: 0%\n"
            ">Extensions: 0% ()\n");
}

// Each counter gets a distinct value so that a counter printed in the wrong place changes the
// expected text.
TEST(StatisticsText, EveryCounterFindsItsPlace) {
  SearchStatistics s;
  s.nodes = 200000;
  s.evaluations = 50000;
  s.table_probes = 4000;
  s.table_hits = 1000;
  s.table_cutoffs = 400;
  s.pawn_hash_probes = 100;
  s.pawn_hash_misses = 10;
  s.king_hash_probes = 8;
  s.king_hash_misses = 2;
  s.tablebase_hits = 3;
  s.fail_highs_first_move = 60;
  s.fail_highs = 80;
  s.quiesce_fail_highs_first_move = 15;
  s.quiesce_fail_highs = 20;
  s.cutoff_position_sum = 150;
  s.minus_one_reductions = 2000;
  s.history_reductions = 200;
  s.iid_searches = 1;
  s.null_move_tries = 40;
  s.null_move_successes = 30;
  s.null_move_errors = 1;
  s.null_move_error_base = 3;
  s.detected_null_move_errors = 2;
  s.detected_null_move_error_base = 8;
  s.pruning_errors = 5;  // with nothing pruned: a zero base inside the block
  s.lazy_eval_checks = 10;
  s.lazy_eval_errors = 1;
  s.null_move_cutoff_errors = 3;
  s.extensions[kNoExtension] = 900;
  s.extensions[kCheckExtension] = 80;
  s.extensions[kRecaptureExtension] = 20;
  StatisticsSurroundings around;
  around.seconds = 2.5;
  around.table_filled = 10;
  around.table_entries = 1000;
  around.has_game = true;
  around.ponder_hits = 2;
  around.ponder_count = 5;

  // Worked numbers: 200000 nodes in 2.5 s is 80 Knps, and 50000 evals of 200000 nodes is 25.0%. HT
  // Fill is 10/1000 = 1.0%, HT Hit 1000/4000 = 25.0% and HT Cutoff 400/4000 = 10.0%. HP Hit counts
  // the probes that did not miss, (100 - 10)/100 = 90.0%, and HK Hit is (8 - 2)/8 = 75.0%. FH is
  // 60/80 = 75.0%. The null move cutoff errors are shown against the 30 successes. The 1000
  // extension entries are 0.5% of the nodes, and each kind is shown as its share of those 1000, so
  // 900 is 90.0%.
  EXPECT_EQ(StatisticsBlock(s, around),
            ">time:2.50s, nodes:200000, 80 Knps, evals:50000 (25.0%)\n"
            ">HT Fill:1.0%, HT Hit:25.0%, HT Cutoff:10.0%, HP Hit:90.0%, HK Hit:75.0%, TB: 3, Ponder Hit:2/5\n"
            ">FH: 75.0%, CutoffPosition: 1.50, Moins1: 1.0% (2000/200000), History Pruning: 0.1% (200/200000), "
            "IID: 0.0005% (1/200000), NULLMOVE Succeed:75.0% (30/40), NULLMOVE Error:25.0% (1/4), "
            "detected NULLMOVE Error:25.0% (2/8), elaguage Error:0% (5/0)\n"
            "Error lazyEval : 10.0% (1/10)\n"
            "Error Null Move cutoff : 10.0% (3/30)\n"
            ">Extensions: 0.5% (no extension:90.0%; check:8.0%; recapt:2.0%; )\n");

  // Ponder hits belong to a game: a test position shows none.
  around.has_game = false;
  // find returns npos only when no part of the block holds the ponder text.
  EXPECT_EQ(StatisticsBlock(s, around).find("Ponder Hit"), std::string::npos);
}

}  // namespace
}  // namespace velmora
