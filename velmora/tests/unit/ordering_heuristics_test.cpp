// Killers, counter moves, fail-high statistics and the picker that chains
// them behind the table move.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ordering_test_support.h"
#include "search/move_ordering_chain.h"

namespace velmora {
namespace {

using testing::OrderingNode;

// At one ply the newest distinct killer goes to slot A and the previous slot A moves to B. Reset
// clears every ply.
TEST(KillerMoves, NewKillerPushesTheOldOneToSecondPlace) {
  CKillerMoves killers;
  SearchNode node;
  node.ply = 5;
  const Move a = make_move(12, 28, kPawnMove);
  const Move b = make_move(6, 21, kKnightMove);
  killers.Update(node, a, 3, 0);
  killers.Update(node, b, 3, 0);
  EXPECT_EQ(killers.killer_a(5), b);
  EXPECT_EQ(killers.killer_b(5), a);
  killers.Update(node, b, 3, 0);
  EXPECT_EQ(killers.killer_a(5), b) << "repeating killer A changes nothing";
  EXPECT_EQ(killers.killer_b(5), a);
  node.ply = CKillerMoves::kPlies;
  killers.Update(node, a, 3, 0);  // beyond the table: ignored
  killers.Reset();
  EXPECT_EQ(killers.killer_a(5), kEmptyMove);
}

// Select at ply 4 places this ply's pair, newest first, then the pair from ply 2, for four moves.
// At ply 2 there is no pair from two plies up, so only two.
TEST(KillerMoves, SelectTakesThisPlyThenTwoPliesUp) {
  OrderingNode n(kStartFen);
  CKillerMoves killers;
  SearchNode at_ply = n.node;
  for (const auto& [ply, first, second] :
       {std::tuple{4, "g1f3", "d2d4"}, std::tuple{2, "b1c3", "e2e4"}}) {
    at_ply.ply = ply;
    killers.Update(at_ply, n.move(first), 1, 0);
    killers.Update(at_ply, n.move(second), 1, 0);
  }
  SearchNode deep = n.node;
  deep.ply = 4;
  int ordered = 0;
  // ordered counts the moves already placed at the front of deep.moves; Select advances it.
  ASSERT_TRUE(killers.Select(deep, n.record.position, deep.moves, ordered));
  EXPECT_EQ(ordered, 4);
  std::vector<std::string> placed;
  for (int i = 0; i < 4; ++i) placed.push_back(move_to_coordinate(deep.moves.moves[i], deep.castling, kWhite, 0));
  EXPECT_EQ(placed, (std::vector<std::string>{"d2d4", "g1f3", "e2e4", "b1c3"}));

  SearchNode shallow = n.node;
  shallow.ply = 2;
  ordered = 0;
  killers.Select(shallow, n.record.position, shallow.moves, ordered);
  EXPECT_EQ(ordered, 2) << "no killers from two plies up at ply 2";
}

// Counter moves are stored per side, keyed by the origin and target squares of the opponent's last
// move, here 52 and 36. Select places one only when there is a last move and the ply is above 0.
TEST(CounterMoves, RepliesToTheLastMovesSquares) {
  OrderingNode n("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
  CCounterMoves counters;
  SearchNode node = n.node;
  node.ply = 3;
  node.last_move = make_move(52, 36, kPawnMove);  // e7e5
  const Move reply = n.move("g1f3");
  counters.Update(node, reply, 2, 0);
  EXPECT_EQ(counters.counter(kWhite, 52, 36), reply);

  int ordered = 0;
  ASSERT_TRUE(counters.Select(node, n.record.position, node.moves, ordered));
  EXPECT_EQ(ordered, 1);
  EXPECT_EQ(node.moves.moves[0], reply);

  SearchNode root = node;
  root.ply = 0;
  ordered = 0;
  EXPECT_FALSE(counters.Select(root, n.record.position, root.moves, ordered)) << "nothing at ply 0";

  SearchNode after_null = node;
  // A null last move gives no squares; the reply is still stored, but Select will not place it.
  after_null.last_move = kEmptyMove;
  counters.Update(after_null, n.move("d2d4"), 2, 0);
  EXPECT_EQ(counters.counter(kWhite, 0, 0), n.move("d2d4")) << "no squares: the first entry";
  ordered = 0;
  EXPECT_FALSE(counters.Select(after_null, n.record.position, after_null.moves, ordered));
}

// The index is ((first * 64 + from) * 64 + to) * 8 + last. The cases fix first at 1 for the pawn
// moves and 2 for the promotion, and last at 0 for White, 6 for Black's e7e5 and 2 for the black
// knight capture. For example, White's e2e4 gives (76 * 64 + 28) * 8 = 39136.
TEST(FailHighStatistics, HistoryIndex) {
  EXPECT_EQ(history_index(make_move(12, 28, kPawnMove), kWhite), ((1 * 64 + 12) * 64 + 28) * 8);
  EXPECT_EQ(history_index(make_move(52, 36, kPawnMove), kBlack), ((1 * 64 + 52) * 64 + 36) * 8 + 6);
  EXPECT_EQ(history_index(make_move(12, 21, kPawnMove, kKnight), kBlack), ((1 * 64 + 12) * 64 + 21) * 8 + 2);
  EXPECT_EQ(history_index(make_move(52, 60, kPromoteQueen), kWhite), ((2 * 64 + 52) * 64 + 60) * 8);
  // Even the largest squares with an en-passant type stay below kHistorySize.
  EXPECT_LT(history_index(make_move(63, 63, kEnPassant, kQueen), kBlack), kHistorySize);
}

// The ratio is cutoffs over tries: a2a3 0.2, h2h3 0.5, b2b3 0.5, c2c3 0. Select places only the
// highest, and a tie goes to whichever comes first in the generated list, so the test finds both
// positions before deciding.
TEST(FailHighStatistics, SelectPlacesTheBestCutoffRatio) {
  OrderingNode n(kStartFen);
  auto fail_high = std::make_unique<CFailHighManager>(0.4);
  EXPECT_DOUBLE_EQ(fail_high->history_threshold(), 0.4);
  const auto record = [&](const char* move, int tries, int cutoffs) {
    for (int i = 0; i < tries; ++i) fail_high->add_try(n.move(move), kWhite);
    for (int i = 0; i < cutoffs; ++i) fail_high->add_cutoff(n.move(move), kWhite);
  };
  record("a2a3", 10, 2);
  record("h2h3", 4, 2);
  record("b2b3", 8, 4);   // the same ratio as h2h3: the first in the list wins
  record("c2c3", 5, 0);
  const auto first_placed = [&](SearchNode node) {
    int ordered = 0;
    EXPECT_TRUE(fail_high->Select(node, n.record.position, node.moves, ordered));
    EXPECT_EQ(ordered, 1);
    return node.moves.moves[0];
  };
  const Move best = first_placed(n.node);
  EXPECT_TRUE(best == n.move("h2h3") || best == n.move("b2b3"));
  int position_h3 = 0;
  int position_b3 = 0;
  for (int i = 0; i < n.node.moves.count; ++i) {
    if (n.node.moves.moves[i] == n.move("h2h3")) position_h3 = i;
    if (n.node.moves.moves[i] == n.move("b2b3")) position_b3 = i;
  }
  EXPECT_EQ(best, position_h3 < position_b3 ? n.move("h2h3") : n.move("b2b3"));

  // Reset drops all earlier statistics, leaving c2c3 alone with ratio 0.
  fail_high->Reset();
  record("c2c3", 5, 0);
  SearchNode node = n.node;
  int ordered = 0;
  EXPECT_FALSE(fail_high->Select(node, n.record.position, node.moves, ordered)) << "ratio 0 is not placed";
}

// Seeds killers g1f3 then d2d4, counter b1c3 as the reply to e7e5, and a2a3 with one try and one
// cutoff.
class Picker : public ::testing::Test {
 protected:
  // White to move at ply 3 after ...e7e5, with one move known to each heuristic.
  Picker() : n(kStartFen), chain(std::make_unique<MoveOrderingChain>()) {
    node = n.node;
    node.ply = 3;
    node.last_move = make_move(52, 36, kPawnMove);
    chain->killers.Update(node, n.move("g1f3"), 1, 0);
    chain->killers.Update(node, n.move("d2d4"), 1, 0);
    chain->counters.Update(node, n.move("b1c3"), 1, 0);
    chain->fail_high.add_try(n.move("a2a3"), kWhite);
    chain->fail_high.add_cutoff(n.move("a2a3"), kWhite);
  }

  // Calls next_move repeatedly on the same node, which carries the picker's progress
  // (heuristic_index, ordered_count) between calls. Moves are recorded as coordinates, or "none"
  // once the picker is exhausted.
  std::vector<std::string> take(int count, Move tableMove, bool reverseRest) {
    std::vector<std::string> taken;
    for (int i = 0; i < count; ++i) {
      const Move m = next_move(node, *chain, n.record.position, tableMove, reverseRest);
      taken.push_back(m == kEmptyMove ? "none" : move_to_coordinate(m, node.castling, kWhite, 0));
    }
    return taken;
  }

  OrderingNode n;
  std::unique_ptr<MoveOrderingChain> chain;
  SearchNode node;
};

// The start position has no captures, so the order is killer A d2d4, killer B g1f3, counter b1c3,
// then fail-high a2a3, leaving heuristic_index at 3. The fifth call passes all stages with all 20
// moves ordered.
TEST_F(Picker, KillersThenCounterThenHistoryThenTheRest) {
  EXPECT_EQ(take(4, kEmptyMove, false), (std::vector<std::string>{"d2d4", "g1f3", "b1c3", "a2a3"}));
  EXPECT_EQ(node.heuristic_index, 3);
  take(1, kEmptyMove, false);
  EXPECT_EQ(node.heuristic_index, MoveOrderingChain::kAllStagesAsked);
  EXPECT_EQ(node.ordered_count, 20);
}

// After sorting, std::unique finds no neighbouring duplicates, so each of the 20 moves came out
// once.
TEST_F(Picker, EveryMoveOnceAndThenNone) {
  std::vector<std::string> all = take(20, kEmptyMove, false);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
  EXPECT_EQ(take(1, kEmptyMove, false), std::vector<std::string>{"none"});
}

// The table move comes out before any stage; after the killer d2d4 follows, heuristic_index is 1,
// the killer stage.
TEST_F(Picker, TableMoveComesFirst) {
  EXPECT_EQ(take(2, n.move("c2c4"), false), (std::vector<std::string>{"c2c4", "d2d4"}));
  EXPECT_EQ(node.heuristic_index, 1);
}

TEST_F(Picker, TableMoveNotInTheListIsIgnored) {
  // This queen move from a1 to h8 is not in the list, so picking starts straight at the killers.
  EXPECT_EQ(take(1, make_move(0, 63, kQueenMove), false), std::vector<std::string>{"d2d4"});
}

// reverseRest affects only the moves after the heuristic ones: the first four match, and the other
// 16 come out in reverse order.
TEST_F(Picker, WorkersTurnTheRestRound) {
  std::vector<std::string> forward = take(20, kEmptyMove, false);
  // Resets the node, since picking state lives in it.
  node = n.node;
  node.ply = 3;
  node.last_move = make_move(52, 36, kPawnMove);
  std::vector<std::string> reversed = take(20, kEmptyMove, true);
  EXPECT_EQ(std::vector<std::string>(reversed.begin(), reversed.begin() + 4),
            std::vector<std::string>(forward.begin(), forward.begin() + 4));
  EXPECT_EQ(std::vector<std::string>(reversed.begin() + 4, reversed.end()),
            std::vector<std::string>(forward.rbegin(), forward.rend() - 4));
}

// e4 can take on d5, so the capture stage (index 0) places e4d5 ahead of the g1f3 killer.
TEST_F(Picker, CapturesComeBeforeKillers) {
  OrderingNode open("rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
  node = open.node;
  node.ply = 3;
  node.last_move = make_move(51, 35, kPawnMove);
  chain->killers.Update(node, open.move("g1f3"), 1, 0);
  const Move first = next_move(node, *chain, open.record.position, kEmptyMove, false);
  EXPECT_EQ(first, open.move("e4d5"));
  EXPECT_EQ(node.heuristic_index, 0);
}

// Stages run capture, killer, counter, fail-high, though the weights do not follow that order
// (fail-high 40000000 is above counter 30000000). update passes a quiet cutoff to the killers and
// counters, and start_search clears both.
TEST(OrderingChain, StagesInFixedOrderWithTheirWeightsAndNames) {
  auto chain = std::make_unique<MoveOrderingChain>(0.15);
  const struct {
    const char* name;
    int weight;
  } expected[] = {{"capture", 60000000}, {"killer", 50000000}, {"counter", 30000000}, {"FailHigh Statistic", 40000000}};
  for (int i = 0; i < MoveOrderingChain::kStageCount; ++i) {
    EXPECT_STREQ(chain->stage(i).Name(), expected[i].name);
    EXPECT_EQ(chain->stage(i).Weight(), expected[i].weight);
  }
  SearchNode node;
  node.ply = 1;
  node.last_move = make_move(52, 36, kPawnMove);
  const Move quiet = make_move(6, 21, kKnightMove);
  chain->update(node, quiet, 3, 50);
  EXPECT_EQ(chain->killers.killer_a(1), quiet);
  EXPECT_EQ(chain->counters.counter(kWhite, 52, 36), quiet);
  chain->start_search();
  EXPECT_EQ(chain->killers.killer_a(1), kEmptyMove);
  EXPECT_EQ(chain->counters.counter(kWhite, 52, 36), kEmptyMove);
}

}  // namespace
}  // namespace velmora
