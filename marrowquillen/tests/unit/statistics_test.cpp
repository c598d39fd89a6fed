// The statistics report: the count format, the report's lines from known
// counters, the counters of several threads summed, and the statistics
// file's rows lining up with its column line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/search.h"
#include "host/statistics.h"

namespace mq {
namespace {

// Counts up to 10000 print plainly; above that they print in thousands with one decimal and a K,
// so 10001 gives 10.0K and 10000000 still gives 10000.0K. Past ten million the unit is M, past ten
// billion it is B, and a negative count prints plainly.
TEST(Statistics, CountsAreWrittenInTheirUnit) {
  const struct {
    std::int64_t n;
    const char* text;
  } cases[] = {{0, "0"},           {10000, "10000"},         {10001, "10.0K"},          {10000000, "10000.0K"},
               {10000001, "10.0M"}, {10000000000LL, "10000.0M"}, {10000000001LL, "10.0B"}, {-5, "-5"}};
  for (const auto& c : cases) EXPECT_EQ(count_text(c.n), c.text) << c.n;
}

// The counters are picked so each report figure is a simple ratio: 1000 full-width nodes plus 3000
// quiescence nodes give 4000 nodes, 75% of them Q, and 2000 nodes per second over 2 seconds.
SearchSummary fixture() {
  SearchSummary s;
  s.seconds = 2;
  s.stats.nodes = 1000;
  s.stats.quiescence_nodes = 3000;
  // Three fail highs in the first slot and one in the last give the 75.0% and 25.0% at the ends of
  // the fail-high line.
  s.stats.fail_highs[0] = 3;
  s.stats.fail_highs[kFailHighSlots - 1] = 1;
  // One cut and three fails make 4 null moves, 25.0% of them cuts.
  s.stats.null_cuts = 1;
  s.stats.null_fails = 3;
  // 50 hits in 200 probes is 25%; 10 cuts and 25 moves out of those 50 hits give 20% and 50%.
  s.stats.tt_probes[0] = 200;
  s.stats.tt_hits[0] = 50;
  s.stats.tt_cuts[0] = 10;
  s.stats.tt_moves[0] = 25;
  s.stats.tt_writes[1] = 8;
  s.stats.tt_overwrites[1] = 2;
  // The ply-2 delta average is -30 ÷ 4 = -7.5.
  s.delta_sum[2] = -30;
  s.delta_count[2] = 4;
  // All 1024 buckets are used, and the report expects 4096 entries with 25.0% used.
  s.tt_buckets = 1024;
  s.tt_used = 1024;
  return s;
}

TEST(Statistics, ReportLinesFromKnownCounters) {
  const std::vector<std::string> lines = statistics_lines(fixture());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], std::string(80, '-'));
  for (const char* expected :
       {"  Total Nodes = 4000 (1000 + 3000 75.0% Q nodes) Recog 0", "  Avg NPS = 2000 (4000 nodes in 2.0 secs)",
        "  Fail highs = 75.0% 0.0% 0.0% 0.0% 0.0% 0.0% 0.0% 25.0%", "  Null moves = 4, Vers = 0.0% Cuts = 25.0%",
        "Deltas = 0.0 0.0 -7.5", "Trans Hash (4096 Entries in 0.1 MB Used = 25.0%)",
        "  Probes[0] =     200 Hits 25.000% (Cuts 20.00% Moves 50.0%)",
        "  Probes[1] =       0 Hits  0.000% (Cuts 0.00% Moves 0.0%)", "  Total =      10 Cuts      25 Moves"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

// Both threads are registered for the summing and unregistered before the checks, so no later test
// sees these stack objects. The ply-1 deltas sum to 10 − 4 = 6 over 1 + 2 = 3 counts.
TEST(Statistics, ThreadCountersAreSummed) {
  SearchThread a, b;
  a.stats.nodes = 5;
  b.stats.nodes = 7;
  a.stats.tt_writes[3] = 1;
  b.stats.tt_writes[3] = 2;
  a.delta_sum[1] = 10;
  a.delta_count[1] = 1;
  b.delta_sum[1] = -4;
  b.delta_count[1] = 2;
  SearchThread* threads[] = {&a, &b};
  set_search_threads(threads, 2);
  const SearchStats sum = summed_search_stats();
  std::int64_t delta_sum[kMaxPly], delta_count[kMaxPly];
  summed_deltas(delta_sum, delta_count);
  set_search_threads(nullptr, 0);
  EXPECT_EQ(sum.nodes, 12);
  EXPECT_EQ(sum.tt_writes[3], 3);
  EXPECT_EQ(delta_sum[1], 6);
  EXPECT_EQ(delta_count[1], 3);
}

TEST(Statistics, FileRowsHaveTheColumnsOfTheHeader) {
  const std::string header = stats_file_header(StatsFileHeader{});
  const std::string columns = header.substr(header.find("FEN Searched"));
  EXPECT_EQ(header.rfind("MQ v1.052 - Compiled on ", 0), 0u);
  EXPECT_NE(header.find("\nSeed = 0\n"), std::string::npos);
  EXPECT_NE(columns.find(",Probes[3],Cuts[3] %,Moves[3] %,Miss[3] %,Writes[3],Overwrite[3] %,Pawn Hit %"),
            std::string::npos);
  SearchSummary s = fixture();
  s.fen = "8/8/8/8/8/8/8/K6k w - - 0 1";
  s.move = "a1a2";
  const std::string row = stats_file_row(s);
  // Each row must have exactly as many commas as the header's column part, which starts at "FEN
  // Searched".
  EXPECT_EQ(std::count(row.begin(), row.end(), ','), std::count(columns.begin(), columns.end(), ','));
  EXPECT_EQ(row.rfind("8/8/8/8/8/8/8/K6k w - - 0 1,a1a2,0,2.00,0,4000,3000,25.00,", 0), 0u) << row;
}

}  // namespace
}  // namespace mq
