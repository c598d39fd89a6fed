/*
 * Tests the time budget that allocate_time sets from a side's clock, the stop decisions of
 * need_to_abort, and whether next_iteration_fits lets another iteration start. Each case fills
 * side 0 of a TimeControl and passes a Recorder's sink, which collects every message text so it
 * can be checked.
 */
#include "host/time_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mq {
namespace {

// The sink captures this, so the Recorder must outlive every call that is given its sink.
struct Recorder {
  std::vector<std::string> lines;
  MessageSink sink() {
    return [this](int, const std::string& text) { lines.push_back(text); };
  }
};

TEST(TimeControl, TimeForTheMoveFromTheClock) {
  struct Case {
    double clock, increment;
    int moves_to_go, time_buffer;
    double expected;
    std::uint32_t mask;
  };
  // The first case gives 60 × 0.8 ÷ 20 = 2.4. The two long budgets expect node mask 1023 and the
  // two short ones expect 255. short_time is expected only when the budget is under 1.5 seconds.
  const Case kCases[] = {
      {60, 0, 20, 0, 2.4, 1023},
      {10, 2, 40, 0, 2.0, 1023},     // 10 × 0.8 ÷ 40 + 0.9 × 2
      {3, 2, 40, 0, 0.06, 255},      // 3 is not above 2 × 2: no increment
      {30, 0, 40, 60, 0.0, 255},     // the buffer eats the clock
  };
  for (const Case& c : kCases) {
    TimeControl tc;
    tc.fixed_time = false;
    tc.time_buffer = c.time_buffer;
    tc.side[0] = SideClock{c.clock, c.increment, c.moves_to_go, 0, false};
    Recorder r;
    allocate_time(tc, r.sink());
    EXPECT_NEAR(tc.side[0].time_for_move, c.expected, 1e-9) << c.clock << " " << c.increment;
    EXPECT_EQ(tc.node_mask, c.mask);
    EXPECT_EQ(tc.side[0].short_time, c.expected < 1.5);
  }
  // fixed_time is not cleared here. The test expects the preset 5 seconds to stay and no message
  // to be sent.
  TimeControl fixed;
  fixed.side[0].time_for_move = 5;
  fixed.side[0].clock = 100;
  fixed.side[0].moves_to_go = 10;
  Recorder r;
  allocate_time(fixed, r.sink());
  EXPECT_EQ(fixed.side[0].time_for_move, 5);  // a fixed time is kept
  EXPECT_TRUE(r.lines.empty());
}

TEST(TimeControl, AbortRules) {
  TimeControl tc;
  tc.fixed_time = false;
  tc.side[0] = SideClock{60, 0, 20, 2.0, false};
  Recorder r;
  SearchProgress p;
  p.uci = true;
  p.root_move = 1;
  p.elapsed = 1.0;
  EXPECT_FALSE(need_to_abort(tc, p, r.sink()));
  // Once elapsed time reaches time_for_move (2.0), the search stops, and a UCI info string names
  // the root move.
  p.elapsed = 2.0;
  EXPECT_TRUE(need_to_abort(tc, p, r.sink()));
  EXPECT_EQ(r.lines.front(), "info string Timeout on move 1 - Not extending");
  p.pondering = true;  // a pondering search never times out
  p.elapsed = 1000;
  EXPECT_FALSE(need_to_abort(tc, p, r.sink()));
  p.abort = true;
  EXPECT_TRUE(need_to_abort(tc, p, r.sink()));

  // Node limit.
  TimeControl nodes;
  nodes.node_limit = 1000;
  SearchProgress q;
  q.uci = true;
  q.nodes = 999;
  q.elapsed = 1e9;
  EXPECT_FALSE(need_to_abort(nodes, q, r.sink()));
  q.nodes = 1000;
  q.root_move = 3;
  EXPECT_TRUE(need_to_abort(nodes, q, r.sink()));
  EXPECT_EQ(r.lines.back(), "info string Timeout on move 3 (nodes limit)");
}

TEST(TimeControl, MateSearchExtendsTheTimeOnce) {
  TimeControl tc;
  tc.fixed_time = false;
  tc.side[0] = SideClock{20, 0, 20, 2.0, false};
  tc.last_score[0] = 29990;
  Recorder r;
  SearchProgress p;
  p.uci = true;
  p.elapsed = 11;  // twice the elapsed time exceeds the clock
  p.best_score = 29990;
  p.root_move = 2;
  // The clock (20) exceeds 1.3 × 2 + 5: the time grows by 0.6 s, still not enough.
  EXPECT_TRUE(need_to_abort(tc, p, r.sink()));
  // The extension is 0.6 on a budget of 2.0, giving 2.6, which is still far below the 11 seconds
  // elapsed, so the search still stops.
  EXPECT_NEAR(tc.side[0].time_for_move, 2.6, 1e-9);
  EXPECT_EQ(r.lines.front(), "info string Timeout on move 2 - Extending by 0.6 secs due to mate search");
}

TEST(TimeControl, NextIterationMustFit) {
  TimeControl tc;
  tc.fixed_time = false;
  tc.side[0].time_for_move = 10;
  Recorder r;
  // By the comments, the estimate is the last time times its ratio to the one before, compared
  // with 12 when the budget is 10. A first iteration or a fixed time always fits.
  EXPECT_TRUE(next_iteration_fits(tc, 1, 5, 0, r.sink()));
  EXPECT_TRUE(next_iteration_fits(tc, 3, 4, 2, r.sink()));   // 4 × 2 = 8 ≤ 12
  EXPECT_FALSE(next_iteration_fits(tc, 3, 5, 2, r.sink()));  // 5 × 2.5 = 12.5 > 12
  EXPECT_TRUE(next_iteration_fits(tc, 3, 5, 0, r.sink()));   // no time for the previous one: no estimate
  tc.fixed_time = true;
  EXPECT_TRUE(next_iteration_fits(tc, 3, 50, 2, r.sink()));
}

}  // namespace
}  // namespace mq
