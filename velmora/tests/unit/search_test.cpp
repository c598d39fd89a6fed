#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host/game_record.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/score.h"
#include "search/quiet_search_host.h"
#include "search/root_searcher.h"
#include "search/search_text.h"

namespace velmora {
namespace {

// A searcher with default settings, a small table and a host that keeps
// what the search prints.
struct SearchFixture {
  EngineSettings settings;
  TranspositionTable table;
  TablebaseAccess tablebases;
  std::atomic<bool> tick{false};
  QuietSearchHost host;
  RootSearcher searcher{settings, 0.15, 5, table, tablebases, tick};

  SearchFixture() {
    table.set_size(4);
    searcher.set_host(&host);
  }

  Move search(const std::string& fen, int depth) {
    EpdRecord record;
    EXPECT_TRUE(parse_epd(record, fen, true)) << fen;
    return searcher.Search(record, nullptr, depth, 0);
  }
};

std::string san_of(const std::string& fen, Move move) {
  EpdRecord record;
  parse_epd(record, fen, true);
  return move_to_san(move, record);
}

TEST(Search, FindsMatesWithTheirDistance) {
  struct Case {
    const char* fen;
    int depth;
    const char* best;
    int score;       // 32000 - plies to mate
    const char* xboard;  // the score as the thinking line shows it
    const char* uci;
  };
  const Case cases[] = {
      {"k7/8/1K6/8/8/8/7Q/8 w - -", 2, "Qh8", 31999, "32766", "mate 1"},
      {"7k/8/5K2/8/8/8/8/R7 w - -", 4, "Kg6", 31997, "32765", "mate 2"},
      {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - -", 6, "Ra6", 31995, "32764", "mate 3"},
  };
  for (const Case& c : cases) {
    SearchFixture f;
    const Move best = f.search(c.fen, c.depth);
    EXPECT_EQ(san_of(c.fen, best), c.best) << c.fen;
    EXPECT_EQ(f.searcher.score(), c.score) << c.fen;
    EXPECT_EQ(score_text(f.searcher.score()), c.xboard) << c.fen;
    EXPECT_EQ(uci_score_text(f.searcher.score()), c.uci) << c.fen;
  }
}

TEST(Search, MatedAndStalematedRootsHaveNoMove) {
  SearchFixture f;
  EXPECT_EQ(f.search("k7/1Q6/1K6/8/8/8/8/8 b - -", 3), kEmptyMove);
  EXPECT_EQ(f.searcher.score(), -kMateScore);
  EXPECT_EQ(f.search("k7/8/1Q6/2K5/8/8/8/8 b - -", 3), kEmptyMove);
  EXPECT_EQ(f.searcher.score(), 0);
}

// With a game and a clock, a single legal move ends the search after the
// fifth iteration instead of using the budget.
TEST(Search, SingleLegalMoveIsAnsweredAfterFiveIterations) {
  SearchFixture f;
  f.host.keep_output = true;
  GameRecord game;
  ASSERT_TRUE(game.SetStartPosition("k7/8/1K6/8/8/8/8/2R5 b - -"));
  const Move best = f.searcher.Search(game.current(), &game, 0, 30.0);
  EXPECT_EQ(san_of("k7/8/1K6/8/8/8/8/2R5 b - -", best), "Kb8");
  EXPECT_EQ(f.searcher.iterations(), 5);
  EXPECT_EQ(f.host.last_command, -2);
  EXPECT_NE(f.host.output.find(">Velmora  has used less time because there is only one legal move\n"),
            std::string::npos);
}

// Black, a queen and more behind, escapes by going back to a position the
// game has seen: inside the search one earlier occurrence is a draw.
TEST(Search, RepetitionOneMoveAheadScoresZero) {
  SearchFixture f;
  GameRecord game;
  ASSERT_TRUE(game.SetStartPosition("6nk/8/8/8/QQQ5/8/8/6NK w - -"));
  for (const char* text : {"Nf3", "Nf6", "Ng1"}) {
    Move move;
    int annotation;
    ASSERT_TRUE(parse_move(game.current(), text, move, annotation)) << text;
    game.PlayMove(move, kOpponentMove);
  }
  const Move best = f.searcher.Search(game.current(), &game, 3, 0);
  EXPECT_EQ(move_to_san(best, game.current()), "Ng8");
  EXPECT_EQ(f.searcher.score(), 0);
}

// Worker threads search the same root and share only the table; the main
// thread's answer is unchanged and a worker's mate does not disturb it.
TEST(Search, SeveralThreadsAgreeOnTheMate) {
  SearchFixture f;
  f.settings.thread_count = 3;
  f.host.keep_output = true;
  const Move best = f.search("7k/8/5K2/8/8/8/8/R7 w - -", 6);
  EXPECT_EQ(san_of("7k/8/5K2/8/8/8/8/R7 w - -", best), "Kg6");
  EXPECT_EQ(f.searcher.score(), 31997);
  EXPECT_NE(f.host.output.find(">Starting Thread 2/3...\n"), std::string::npos);
  EXPECT_NE(f.host.output.find(">All thread have finished\n"), std::string::npos);
}

std::size_t positions_in_order(const std::string& text, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    at = text.find(line, at);
    if (at == std::string::npos) return at;
    at += line.size();
  }
  return at;
}

TEST(SearchThreads, WorkersAreAnnouncedAndAwaitedOnlyWhenThereAreSome) {
  SearchFixture one;
  one.host.keep_output = true;
  one.search("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 4);
  EXPECT_EQ(one.host.output.find("Thread"), std::string::npos) << one.host.output;

  SearchFixture four;
  four.settings.thread_count = 4;
  four.host.keep_output = true;
  four.search("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 4);
  EXPECT_NE(positions_in_order(four.host.output,
                               {">Starting Thread 1/4...\n", ">Starting Thread 2/4...\n", ">Starting Thread 3/4...\n",
                                ">Starting Main Thread\n", ">Waiting for all thread to finish...\n",
                                ">All thread have finished\n"}),
            std::string::npos)
      << four.host.output;
}

// Repeated searches on one searcher: each reports the nodes of all its
// threads, and every context has stopped once the search is over.
TEST(SearchThreads, RepeatedSearchesCountEveryThreadAndLeaveAllStopped) {
  const char* const fens[] = {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
                              "2r3k1/pp3ppp/2n1b3/3p4/3P4/2PB1N2/P4PPP/4R1K1 w - -",
                              "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -"};
  for (const int threads : {1, 2, 4}) {
    SearchFixture f;
    f.settings.thread_count = threads;
    for (int round = 0; round < 2; ++round) {
      for (const char* fen : fens) {
        EXPECT_NE(f.search(fen, 5), kEmptyMove) << fen;
        const int64_t sum = f.searcher.StatisticsOfAllContexts().nodes;
        EXPECT_EQ(f.searcher.total_nodes(), sum) << threads << " threads, " << fen;
        if (threads > 1) {
          EXPECT_GT(sum, f.searcher.main_context().statistics.nodes);
        }
        for (int i = 0; i < threads; ++i) EXPECT_TRUE(f.searcher.context(i).stop) << "context " << i;
      }
    }
  }
}

// A worker that finds a mate from its third iteration on stops by itself;
// the main thread goes on to its depth and keeps the answer.
TEST(SearchThreads, WorkerStopsOnAMateWhileTheMainThreadGoesOn) {
  SearchFixture f;
  f.settings.thread_count = 2;
  const Move best = f.search("7k/8/5K2/8/8/8/8/R7 w - -", 9);
  EXPECT_EQ(san_of("7k/8/5K2/8/8/8/8/R7 w - -", best), "Kg6");
  EXPECT_EQ(f.searcher.main_context().iteration_count, 9);
  EXPECT_LE(f.searcher.context(1).iteration_count, 3);
}

// A host on which "stop" arrives after a given number of input polls.
class StoppingHost : public QuietSearchHost {
 public:
  int polls_before_stop = 1;
  bool InputWaiting() const override { return ++polls_ >= polls_before_stop; }
  bool ServiceInput() override {
    polls_ = 0;
    SetLastCommand(31);  // "stop"
    return true;
  }

 private:
  mutable int polls_ = 0;
};

int thread_count_of_this_process() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// A joined thread can still be listed for a moment: the kernel wakes the
// joiner before it removes the exiting task. Give it up to a second to go.
int thread_count_once_settled(int expected) {
  int count = thread_count_of_this_process();
  for (int wait = 0; wait < 1000 && count > expected; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count = thread_count_of_this_process();
  }
  return count;
}

TEST(SearchThreads, QuickGoStopCyclesOnFourThreadsEachGiveOneMoveAndLeaveNoThread) {
  SearchFixture f;
  StoppingHost host;
  f.searcher.set_host(&host);
  f.settings.thread_count = 4;
  const int threadsBefore = thread_count_of_this_process();
  EpdRecord root;
  ASSERT_TRUE(parse_epd(root, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", true));
  for (int cycle = 0; cycle < 200; ++cycle) {
    host.polls_before_stop = 1 + cycle * 37 % 1000;  // from the first node to a few iterations
    const Move best = f.searcher.Search(root, nullptr, 0, 0);
    ASSERT_TRUE(is_legal_move(root, best)) << "cycle " << cycle;
    ASSERT_EQ(host.last_command, 31) << "cycle " << cycle;
    ASSERT_EQ(thread_count_once_settled(threadsBefore), threadsBefore) << "cycle " << cycle;
  }
}

TEST(Search, ScoreNegationKeepsBoundsAndMovesMatesOnePly) {
  EXPECT_EQ(negate_score(kInfinity), -kInfinity);
  EXPECT_EQ(negate_score(-kInfinity), kInfinity);
  EXPECT_EQ(negate_score(kNoScore), kNoScore);
  EXPECT_EQ(negate_score(-32000), 31999);
  EXPECT_EQ(negate_score(31999), -31998);
  EXPECT_EQ(negate_score(25), -25);
}

TEST(ThinkingLines, TimeIsInSecondsOnTheConsoleAndInCentisecondsForXboard) {
  ThinkingLine line;
  line.depth = 7;
  line.marker = "->";
  line.score = 25;
  line.elapsed = 2.34;
  line.nodes = 1000;
  line.san = "e4";
  EXPECT_EQ(format_thinking_line(line, false), " 7->    25    2     1000  e4\n");
  line.centiseconds = true;
  EXPECT_EQ(format_thinking_line(line, false), " 7->    25  234     1000  e4\n");
  EXPECT_EQ(format_fail_high_line(7, 25, 2.34, false, 1000, "", "e4"), " 7.     25    2     1000  e4!\n");
  EXPECT_EQ(format_fail_high_line(7, 25, 2.34, true, 1000, "", "e4"), " 7.     25  234     1000  e4!\n");
}

TEST(Search, NodesPerSecondNeverDividesByZero) {
  EXPECT_EQ(nodes_per_second(5000, 0.0), 5000);
  EXPECT_EQ(nodes_per_second(5000, 0.5), 10000);
}

}  // namespace
}  // namespace velmora
