// The limits a "go" line asks for: each keyword, the order in which the
// words override each other, and the numbers a GUI may send malformed.
#include "host/go_request.h"

#include <gtest/gtest.h>

namespace mq {
namespace {

TEST(GoRequest, KeywordsOrderAndMalformedNumbers) {
  auto go = [](auto&& fill) {
    GoRequest r;
    fill(r);
    return r;
  };
  struct Case {
    const char* line;
    GoRequest expected;
  };
  const Case cases[] = {
      {"go", {}},
      {"go movetime 2500", go([](GoRequest& r) { r.time_for_move = 2.5; })},
      {"go wtime 60000 btime 50000 winc 1000 binc 500 movestogo 12", go([](GoRequest& r) {
         r.fixed_time = false;
         r.clock[0] = 60, r.clock[1] = 50, r.increment[0] = 1, r.increment[1] = 0.5;
         r.moves_to_go = 12;
       })},
      {"GO WTIME 3000 BTIME 4000", go([](GoRequest& r) { r.fixed_time = false, r.clock[0] = 3, r.clock[1] = 4; })},
      {"go infinite", go([](GoRequest& r) { r.time_for_move = 999999999, r.infinite = true; })},
      {"go ponder wtime 1000", go([](GoRequest& r) { r.ponder = true, r.fixed_time = false, r.clock[0] = 1; })},
      {"go depth 7", go([](GoRequest& r) { r.time_for_move = 999999999, r.max_depth = 7; })},
      {"go depth 0", go([](GoRequest& r) { r.time_for_move = 999999999, r.max_depth = 1; })},
      {"go depth 500", go([](GoRequest& r) { r.time_for_move = 999999999, r.max_depth = 96; })},
      {"go nodes 5000", go([](GoRequest& r) { r.fixed_time = false, r.node_limit = 5000; })},
      // The last word decides whether the time is fixed.
      {"go depth 5 wtime 1000", go([](GoRequest& r) {
         r.fixed_time = false, r.time_for_move = 999999999, r.max_depth = 5, r.clock[0] = 1;
       })},
      {"go wtime 1000 movetime 300", go([](GoRequest& r) { r.clock[0] = 1, r.time_for_move = 0.3; })},
      // "movestogo 0" is no moves to go, and keeps the time fixed.
      {"go movestogo 0", {}},
      // A refused number leaves its keyword without effect; the word after
      // it is read as a keyword.
      {"go wtime -300", {}},
      {"go wtime abc", {}},
      {"go wtime", {}},
      {"go wtime btime 7000", go([](GoRequest& r) { r.fixed_time = false, r.clock[1] = 7; })},
      {"go wtime 12abc", go([](GoRequest& r) { r.fixed_time = false, r.clock[0] = 0.012; })},
      {"go movetime 99999999999999999999", go([](GoRequest& r) { r.time_for_move = 1e9; })},
      {"go searchmoves e2e4 depth 3", go([](GoRequest& r) { r.time_for_move = 999999999, r.max_depth = 3; })},
  };
  for (const Case& c : cases) {
    const GoRequest r = read_go_request(split_words(c.line));
    const GoRequest& e = c.expected;
    EXPECT_EQ(r.fixed_time, e.fixed_time) << c.line;
    EXPECT_DOUBLE_EQ(r.time_for_move, e.time_for_move) << c.line;
    for (int side = 0; side < 2; ++side) {
      EXPECT_DOUBLE_EQ(r.clock[side], e.clock[side]) << c.line;
      EXPECT_DOUBLE_EQ(r.increment[side], e.increment[side]) << c.line;
    }
    EXPECT_EQ(r.moves_to_go, e.moves_to_go) << c.line;
    EXPECT_EQ(r.max_depth, e.max_depth) << c.line;
    EXPECT_EQ(r.node_limit, e.node_limit) << c.line;
    EXPECT_EQ(r.infinite, e.infinite) << c.line;
    EXPECT_EQ(r.ponder, e.ponder) << c.line;
  }
}

}  // namespace
}  // namespace mq
