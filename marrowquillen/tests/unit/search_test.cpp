// Static exchange values, the move order's sort and the search on small
// positions whose answer is known.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <set>
#include <vector>

#include "core/move_picker.h"
#include "core/notation.h"
#include "core/search.h"
#include "core/trans_table.h"
#include "tests/unit/board_support.h"

namespace mq {
namespace {

int see(const char* fen, const char* move) {
  const Board b = test::board_from(fen);
  const BitMove m = parse_coordinate(b, move);
  EXPECT_NE(m, kNoMove) << move;
  return static_exchange(b, move_to(m), move_from(m));
}

TEST(StaticExchange, ResolvesRecapturesAndXrays) {
  struct Case {
    const char* fen;
    const char* move;
    int value;
  } cases[] = {
      // Undefended pawn; pawn defended by a pawn; rook behind rook (x-ray).
      {"4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", 100},
      {"4k3/2p5/3p4/8/8/8/8/3RK3 w - - 0 1", "d1d6", 100 - 500},
      {"3rk3/8/3p4/8/8/8/3R4/3RK3 w - - 0 1", "d2d6", 100 - 500 + 500},
      // The defender may decline a losing recapture: queen takes a pawn
      // guarded only by a queen that a rook behind would win.
      {"3qk3/8/3p4/8/8/8/3Q4/3RK3 w - - 0 1", "d2d6", 100},
      // Knight takes a knight defended by a bishop: even.
      {"4k3/8/2b5/3n4/8/4N3/8/4K3 w - - 0 1", "e3d5", 0},
      // A king capture ends the sequence.
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", 100},
  };
  for (const Case& c : cases) EXPECT_EQ(see(c.fen, c.move), c.value) << c.fen << " " << c.move;
}

TEST(MoveOrder, ShellSortPutsHighScoresFirstAndKeepsPairs) {
  BitMove moves[] = {1, 2, 3, 4, 5, 6, 7};
  int scores[] = {5, -3, 40, 0, 40, 12, -100};
  sort_moves(moves, scores, 7);
  const int expected[] = {40, 40, 12, 5, 0, -3, -100};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(scores[i], expected[i]);
    const int original[] = {0, 5, -3, 40, 0, 40, 12, -100};
    EXPECT_EQ(original[moves[i]], scores[i]);
  }
}

// The search's node counts depend on where equal scores end up: the sort must
// leave ties exactly where the plain shell sort on the two arrays does.
TEST(MoveOrder, ShellSortPlacesTiesAsThePlainFormDoes) {
  auto plain = [](BitMove* moves, int* scores, int count) {
    for (int gap = count / 2; gap > 0; gap = gap == 1 ? 0 : (gap + 1) / 2)
      for (int i = gap; i < count; ++i) {
        const int s = scores[i];
        const BitMove m = moves[i];
        int j = i;
        for (; j >= gap && scores[j - gap] < s; j -= gap) {
          scores[j] = scores[j - gap];
          moves[j] = moves[j - gap];
        }
        scores[j] = s;
        moves[j] = m;
      }
  };
  std::uint32_t state = 12345;
  auto next = [&state] { return state = state * 1103515245u + 12345u, static_cast<int>(state >> 16); };
  // Few distinct scores (ties everywhere, extremes included), lengths up to a full list.
  const int kScores[] = {0, 0, 0, 7, -7, 30020, -10000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (int round = 0; round < 400; ++round) {
    const int count = round < 10 ? round : next() % kMaxMoves;
    std::vector<BitMove> moves(count), plain_moves(count);
    std::vector<int> scores(count), plain_scores(count);
    for (int i = 0; i < count; ++i) {
      moves[i] = plain_moves[i] = static_cast<BitMove>(i + 1);
      scores[i] = plain_scores[i] = kScores[next() % std::size(kScores)];
    }
    sort_moves(moves.data(), scores.data(), count);
    plain(plain_moves.data(), plain_scores.data(), count);
    ASSERT_EQ(moves, plain_moves) << "round " << round;
    ASSERT_EQ(scores, plain_scores) << "round " << round;
  }
}

class SearchTest : public ::testing::Test {
 protected:
  SearchResult run(const char* fen, int depth, std::vector<Key> history = {}) {
    std::string message;
    g_trans_table.allocate(1, true, message);
    thread_.clear_for_search();
    thread_.board = test::board_from(fen);
    history.push_back(repetition_key(thread_.board));
    thread_.game_ply = static_cast<int>(history.size()) - 1;
    history.resize(history.size() + 120, 0);
    thread_.key_line = history;
    SearchThread* threads[] = {&thread_};
    set_search_threads(threads, 1);
    SearchLimits limits;
    limits.max_depth = depth;
    const SearchResult r = iterate(thread_, shared_, limits, [](const std::string&) {}, [] { return 0.0; });
    set_search_threads(nullptr, 0);
    g_trans_table.release();
    return r;
  }
  std::string best(const SearchResult& r) {
    return r.pv.count ? coordinate_text(test::board_from(fen_), r.pv.moves[0]) : "none";
  }
  SearchThread thread_;
  SearchShared shared_;
  const char* fen_ = "";
};

TEST_F(SearchTest, FindsMatesAndScoresThemByDistance) {
  fen_ = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
  SearchResult r = run(fen_, 4);
  EXPECT_EQ(best(r), "a1a8");
  EXPECT_EQ(r.score, 29999);
  // Mate in two: the king closes the box first.
  fen_ = "7k/8/5K2/8/8/8/8/6R1 w - - 0 1";
  r = run(fen_, 6);
  EXPECT_EQ(r.score, 29997);
}

TEST_F(SearchTest, RootWithoutMovesHasNoVariation) {
  SearchResult r = run("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3);
  EXPECT_EQ(r.pv.count, 0);
  EXPECT_EQ(r.score, 0);
  r = run("R5k1/5ppp/8/8/8/8/8/6K1 b - - 1 1", 3);
  EXPECT_EQ(r.pv.count, 0);
  EXPECT_EQ(r.score, -30000);
}

TEST_F(SearchTest, WinsHangingMaterialAndAvoidsLosingIt) {
  fen_ = "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1";
  EXPECT_EQ(best(run(fen_, 5)), "d1d5");
  // The knight is attacked by a pawn: it must move (or be defended).
  fen_ = "4k3/8/8/3p4/4N3/8/8/4K3 w - - 0 1";
  const SearchResult r = run(fen_, 5);
  EXPECT_GT(r.score, 100);
}

// A timeout is traced by the node that asked: a full-width node or a
// quiescence node. Every node asks here, and the answer turns to "stop"
// after `limit` nodes, so that the question falls on nodes of both kinds.
TEST_F(SearchTest, TimeoutIsTracedByTheKindOfNodeThatSawIt) {
  fen_ = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  std::set<std::string> timeouts;
  for (int limit = 1; limit <= 300; ++limit) {
    std::vector<std::string> lines;
    shared_.abort.store(false);
    shared_.node_mask = 0;
    shared_.trace = [&lines](int level, const std::string& message) {
      if (level == 2) lines.push_back(message);
    };
    shared_.need_to_abort = [limit](std::int64_t nodes, int, int) { return nodes >= limit; };
    run(fen_, 3);
    for (const std::string& line : lines)
      if (line.find("timeout") != std::string::npos) timeouts.insert(line);
  }
  EXPECT_EQ(timeouts, (std::set<std::string>{"SearchFull() - timeout", "Q timeout"}));
}

}  // namespace
}  // namespace mq
