/*
 * Checks the thinking-time budget. Allocate turns the remaining seconds, the moves to go, the
 * increment, the ponder hit rate and two out-of-book flags into the seconds for the next move,
 * printing each step through an optional MessageOut. XboardBudget feeds it from a centisecond
 * ClockState; UciBudget feeds it from a GoCommand parsed by ReadGoCommand. Both read the flags
 * from OutOfBookFlags and the rate from PonderHitRate on the GameRecord. SetDeadlines then turns a
 * budget into soft and hard deadlines, and ClockAfterMove charges a move's duration to a clock.
 * Games come from Shuffle, so each ply can carry a chosen move kind.
 */
#include "host/time_budget.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host/game_record.h"
#include "host/text_util.h"
#include "position/movegen.h"

namespace velmora {
namespace {

using Lines = std::vector<std::string>;

// Collects the printed lines.
struct Printed {
  Lines lines;
  // The lambda captures this, so the sink is only valid while its Printed lives.
  MessageOut out() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// The summary line ends in a space before the newline, and the expected text must match it
// exactly.
std::string Summary(const char* remaining, int moves, const char* seconds) {
  return std::string(">") + remaining + " s remaining for " + std::to_string(moves) + " moves => " + seconds +
         " s for choosing the next move \n";
}

std::string KeepingLag(const char* seconds) {
  return std::string(">Keeping ") + seconds + "s for the delays of the interface\n";
}

const std::string kFirstOut = ">Next move will be first move out of book : using twice as much time.\n";
const std::string kSecondOut = ">Next move will be second move out of book : using 1.5 time more time.\n";

// A game of knight moves g1-f3, g8-f6 and back, one ply per entry of `kinds`,
// each recorded with its kind.
GameRecord Shuffle(const std::vector<int>& kinds) {
  // Square indices count from a1 = 0: g1 is 6, f3 is 21, g8 is 62 and f6 is 45. After four plies
  // both knights are home again, so the route repeats for any length.
  static const int kRoute[4][2] = {{6, 21}, {62, 45}, {21, 6}, {45, 62}};
  GameRecord game;
  for (std::size_t ply = 0; ply < kinds.size(); ++ply) {
    const int* step = kRoute[ply % 4];
    Move chosen = kEmptyMove;
    // The matching legal move is kept. If a step of the route were illegal, chosen would stay
    // empty and the next check would fail for that ply.
    for (Move move : legal_moves(game.current()))
      if (move_from(move) == step[0] && move_to(move) == step[1]) chosen = move;
    EXPECT_NE(chosen, kEmptyMove) << "ply " << ply;
    // Each ply is stored with its kind, which is what OutOfBookFlags and PonderHitRate read back.
    game.PlayMove(chosen, kinds[ply]);
  }
  return game;
}

GameRecord OpponentMoves(int plies) { return Shuffle(std::vector<int>(plies, kOpponentMove)); }

TEST(Allocate, ShareAdjustmentsBoundsAndMessages) {
  struct Case {
    const char* name;
    int movesToGo;
    bool first, second;
    double remaining, increment, rate;
    double budget;
    Lines lines;
  };
  // Worked numbers: 300/40 = 7.5. Out of book, 60/30 = 2 is doubled to 4 and then the increment
  // makes 5, or it is multiplied by 1.5 to give 3. A rate of 0.5 adds 2 × 0.8 × 0.5 to reach 2.8,
  // with the rate printed truncated. A single move to go gives 100, capped to a quarter of the
  // clock, 25. In the second cap case the 7.5 being capped already holds the 2.5 s increment.
  const Case cases[] = {
      {"plain share", 40, false, false, 300, 0, 0, 7.5, {Summary("300.0", 40, "7.50")}},
      {"first out of book doubles before the increment", 30, true, false, 60, 1, 0, 5,
       {kFirstOut, ">Adding 1s (increment)\n", Summary("60.0", 30, "5.00")}},
      {"second out of book", 30, false, true, 60, 0, 0, 3, {kSecondOut, Summary("60.0", 30, "3.00")}},
      {"ponder hits add up to 80 %", 30, false, false, 60, 0, 0.5, 2.8,
       {">Taking into account the number of ponder hits (50%)\n", Summary("60.0", 30, "2.80")}},
      {"ponder rate is shown truncated", 30, false, false, 60, 0, 1.0 / 3, 2 + 0.8 / 3 * 2,
       {">Taking into account the number of ponder hits (33%)\n", Summary("60.0", 30, "2.53")}},
      {"capped to a quarter", 1, false, false, 100, 0, 0, 25,
       {">Thinking time has been caped to 25s (was 100s)\n", Summary("100.0", 1, "25.00")}},
      {"cap counts the increment", 2, false, false, 10, 2.5, 0, 2.5,
       {">Adding 2.5s (increment)\n", ">Thinking time has been caped to 2.5s (was 7.5s)\n",
        Summary("10.0", 2, "2.50")}},
      {"floor of 0.01 s", 30, false, false, 0.2, 0, 0, 0.01,
       {KeepingLag("0.006667"), ">Thinking time has been caped to 0.01s (was 0s)\n", Summary("0.2", 30, "0.01")}},
      {"negative clock warns, caps, then floors", 30, false, false, -0.01, 0, 0, 0.01,
       {"WARNING: The remaining time (-0.01) is invalid!\n",
        ">Thinking time has been caped to -0.0025s (was -0.000333s)\n",
        ">Thinking time has been caped to 0.01s (was -0.0025s)\n", Summary("-0.0", 30, "0.01")}},
      {"a clock living on its increments keeps them", 30, false, false, 2, 0.1, 0, 2.0 / 30 - 0.02,
       {KeepingLag("0.02"), Summary("2.0", 30, "0.05")}},
      // At 5 s + 0.05 s the GUI's delays outside the search are as long as
      // the shares of a short clock: a share below 0.1 s keeps 0.02 s back.
      {"short share keeps the lag back", 30, false, false, 1.2, 0.05, 0, 1.2 / 30 - 0.02,
       {KeepingLag("0.02"), Summary("1.2", 30, "0.02")}},
      {"short share with the increment added", 30, false, false, 2.4, 0.05, 0, 2.4 / 30 - 0.02 + 0.05,
       {KeepingLag("0.02"), ">Adding 0.05s (increment)\n", Summary("2.4", 30, "0.11")}},
      {"share of 0.1 s keeps all", 30, false, false, 3, 0.05, 0, 0.15,
       {">Adding 0.05s (increment)\n", Summary("3.0", 30, "0.15")}},
      {"lag as large as the share leaves the floor", 30, false, false, 0.6, 0, 0, 0.01,
       {KeepingLag("0.02"), ">Thinking time has been caped to 0.01s (was 0s)\n", Summary("0.6", 30, "0.01")}},
      {"negative increment warns and is not added", 30, false, false, 60, -1, 0, 2,
       {"WARNING: The increment (increment:-1) is invalid!\n", Summary("60.0", 30, "2.00")}},
      {"no moves to go counts as one, shown as given", 0, false, false, 60, 0, 0, 15,
       {">Thinking time has been caped to 15s (was 60s)\n", Summary("60.0", 0, "15.00")}},
  };
  for (const Case& c : cases) {
    Printed printed;
    const double budget = Allocate(c.movesToGo, c.first, c.second, c.remaining, c.increment, c.rate, printed.out());
    EXPECT_DOUBLE_EQ(budget, c.budget) << c.name;
    EXPECT_EQ(printed.lines, c.lines) << c.name;
  }
}

// A null sink is accepted: the budget is computed and nothing is printed.
TEST(Allocate, WorksWithoutASink) { EXPECT_DOUBLE_EQ(Allocate(40, false, false, 300, 0, 0, nullptr), 7.5); }

TEST(OutOfBook, FlagsFollowTheEnginesPreviousMoves) {
  // B, O, P, S and X are short names for the five move kinds.
  constexpr int B = kBookMove, O = kOpponentMove, P = kPonderMove, S = kSearchedMove, X = kSearchedOffBook;
  struct Case {
    std::vector<int> kinds;
    bool first, second;
  };
  // The flags look back from the last entry, which is the opponent's move or, while pondering, the
  // ponder move. The first flag needs a book move two entries back, so at least three entries. The
  // second flag needs a searched move two entries back and a book move four entries back, so at
  // least five entries.
  const Case cases[] = {
      {{}, false, false},
      {{B, O}, false, false},  // two entries are not enough
      {{O, B, O}, true, false},
      {{B, O, B, O}, true, false},
      {{O, S, O}, false, false},
      {{B, O, S, O}, false, false},  // second needs more than four entries
      {{O, B, O, S, O}, false, true},
      {{O, B, O, X, O}, false, true},
      {{O, B, O, S, P}, false, true},  // while pondering the ponder move is last
      {{O, S, O, S, O}, false, false},
      {{O, B, O, B, O}, true, false},
  };
  for (const Case& c : cases) {
    const GameRecord game = Shuffle(c.kinds);
    const OutOfBook flags = OutOfBookFlags(&game);
    EXPECT_EQ(flags.first, c.first) << ::testing::PrintToString(c.kinds);
    EXPECT_EQ(flags.second, c.second) << ::testing::PrintToString(c.kinds);
  }
  // With no game, neither flag can be set.
  EXPECT_FALSE(OutOfBookFlags(nullptr).first);
}

TEST(PonderHitRate, CountsSearchedMovesWhoseReplyWasPredicted) {
  enum Variation { kHit, kMiss, kShort };
  struct Annotation {
    int ply;
    int kind;
    Variation variation;
  };
  struct Case {
    const char* name;
    int ponderCount;
    std::vector<Annotation> annotations;
    double rate;
  };
  // A hit is a searched move, of either searched kind, whose principal variation's second move is
  // the move actually played next. The rate divides hits by ponder_count, gives 0 when
  // ponder_count is 0, and stops at 1.
  const Case cases[] = {
      {"no ponder searches", 0, {{1, kSearchedMove, kHit}}, 0},
      {"one hit of two", 2, {{1, kSearchedMove, kHit}, {3, kSearchedMove, kMiss}}, 0.5},
      {"off-book searches count", 2, {{1, kSearchedOffBook, kHit}, {3, kSearchedMove, kHit}}, 1},
      {"a book move predicts nothing", 1, {{1, kBookMove, kHit}}, 0},
      {"a one-move variation predicts nothing", 1, {{1, kSearchedMove, kShort}}, 0},
      {"more hits than ponder searches", 1, {{1, kSearchedMove, kHit}, {3, kSearchedMove, kHit}}, 1},
  };
  for (const Case& c : cases) {
    // Six plies leave the move after ply 3 in the history, so every annotation has a played reply
    // to compare with.
    GameRecord game = OpponentMoves(6);
    game.ponder_count = c.ponderCount;
    auto& history = game.history();
    for (const Annotation& a : c.annotations) {
      history[a.ply].kind = a.kind;
      const Move reply = history[a.ply + 1].move;
      // The miss variation repeats the engine's own move as its second move, so it can never match
      // the reply.
      if (a.variation == kHit) history[a.ply].principal_variation = {history[a.ply].move, reply};
      if (a.variation == kMiss) history[a.ply].principal_variation = {history[a.ply].move, history[a.ply].move};
      if (a.variation == kShort) history[a.ply].principal_variation = {history[a.ply].move};
    }
    EXPECT_DOUBLE_EQ(PonderHitRate(game), c.rate) << c.name;
  }
}

TEST(XboardBudget, LevelMovesClockAndIncrement) {
  struct Case {
    const char* name;
    ClockState clock;
    int plies;
    double budget;
    std::string summary;
  };
  // The clock is in centiseconds: 30000 is 300 s. With level 40, 61 plies mean 30 full moves, so
  // 10 moves remain and 300/10 = 30. At 80 plies a new period of 40 starts. Without a level, 30
  // moves are assumed. The increment is in seconds: 60/30 + 2 = 4. A clock of -1 is -0.01 s, which
  // ends at the floor.
  const Case cases[] = {
      {"level 40 5 0, time 30000", {30000, 40, 0, false}, 0, 7.5, Summary("300.0", 40, "7.50")},
      {"61 plies into level 40", {30000, 40, 0, false}, 61, 30, Summary("300.0", 10, "30.00")},
      {"80 plies start a new period", {30000, 40, 0, false}, 80, 7.5, Summary("300.0", 40, "7.50")},
      {"no level: 30 moves", {30000, 0, 0, false}, 10, 10, Summary("300.0", 30, "10.00")},
      {"increment in seconds", {6000, 0, 2, false}, 0, 4, Summary("60.0", 30, "4.00")},
      {"a tenth of a second of increment", {600, 0, 0.1, false}, 0, 0.3, Summary("6.0", 30, "0.30")},
      {"1.2 s left at 5 s + 0.05 s", {120, 0, 0.05, false}, 70, 1.2 / 30 - 0.02, Summary("1.2", 30, "0.02")},
      {"unknown clock", {-1, 40, 0, false}, 0, 0.01, Summary("-0.0", 40, "0.01")},
  };
  for (const Case& c : cases) {
    const GameRecord game = OpponentMoves(c.plies);
    Printed printed;
    EXPECT_DOUBLE_EQ(XboardBudget(c.clock, &game, printed.out()), c.budget) << c.name;
    ASSERT_FALSE(printed.lines.empty()) << c.name;
    EXPECT_EQ(printed.lines.back(), c.summary) << c.name;
  }
}

TEST(XboardBudget, AnalyzeModeHasNoLimitAndNoGameNoContext) {
  Printed printed;
  // In analyze mode nothing is printed, and the 0 returned means no time limit.
  EXPECT_EQ(XboardBudget({30000, 40, 0, true}, nullptr, printed.out()), 0);
  EXPECT_TRUE(printed.lines.empty());
  EXPECT_DOUBLE_EQ(XboardBudget({30000, 40, 0, false}, nullptr, printed.out()), 7.5);
}

TEST(XboardBudget, FirstMoveOutOfBookAndPonderHitsComeFromTheGame) {
  GameRecord game = Shuffle({kOpponentMove, kBookMove, kOpponentMove});
  Printed printed;
  // 300/30 = 10 per move, and the book exit doubles it to 20.
  EXPECT_DOUBLE_EQ(XboardBudget({30000, 0, 0, false}, &game, printed.out()), 20);  // 300 / 30 x 2
  EXPECT_EQ(printed.lines.front(), kFirstOut);

  game = Shuffle({kOpponentMove, kSearchedMove, kOpponentMove});
  game.history()[1].principal_variation = {game.history()[1].move, game.history()[2].move};
  game.ponder_count = 1;
  // The principal variation predicted the reply and ponder_count is 1, so the rate is 1: 10 + 10 ×
  // 0.8 = 18.
  EXPECT_DOUBLE_EQ(XboardBudget({30000, 0, 0, false}, &game, nullptr), 18);  // 10 + 10 x 0.8
}

TEST(ReadGoCommand, ValuesFlagsAndMalformedNumbers) {
  struct Case {
    const char* line;
    GoCommand expected;
  };
  auto go = [](auto&& fill) {
    GoCommand command;
    fill(command);
    return command;
  };
  // Malformed, missing or empty values leave a field at its default. A keyword met where a value
  // was expected is still read as a keyword: "wtime btime 7000" sets btime. Numbers beyond int
  // clamp to INT_MAX or INT_MIN. The moves after searchmoves are skipped, so the later nodes and
  // depth are still read.
  const Case cases[] = {
      {"go", {}},
      {"go depth 6 ponder", go([](GoCommand& g) { g.depth = 6; g.ponder = true; })},
      {"go infinite", go([](GoCommand& g) { g.infinite = true; })},
      {"go wtime 60000 btime 50000 winc 1000 binc 500 movestogo 12",
       go([](GoCommand& g) { g.wtime_ms = 60000; g.btime_ms = 50000; g.winc_ms = 1000; g.binc_ms = 500;
                              g.movestogo = 12; })},
      {"go movetime 2500", go([](GoCommand& g) { g.movetime_ms = 2500; })},
      {"go wtime -300", go([](GoCommand& g) { g.wtime_ms = -300; })},
      {"go wtime abc", {}},
      {"go wtime 12abc", {}},
      {"go wtime", {}},
      {"go depth", {}},
      {"go wtime btime 7000", go([](GoCommand& g) { g.btime_ms = 7000; })},
      {"go wtime 99999999999999999999 btime -99999999999999999999",
       go([](GoCommand& g) { g.wtime_ms = INT_MAX; g.btime_ms = INT_MIN; })},
      {"go movetime 3000000000", go([](GoCommand& g) { g.movetime_ms = INT_MAX; })},
      {"go searchmoves e2e4 nodes 100 depth 3", go([](GoCommand& g) { g.nodes = 100; g.depth = 3; })},
      {"go nodes 99999999999", go([](GoCommand& g) { g.nodes = INT_MAX; })},
  };
  // The fields are compared one by one, which also fixes the defaults of an empty GoCommand.
  for (const Case& c : cases) {
    const GoCommand read = ReadGoCommand(split_blanks(c.line));
    const GoCommand& e = c.expected;
    EXPECT_EQ(read.depth, e.depth) << c.line;
    EXPECT_EQ(read.movetime_ms, e.movetime_ms) << c.line;
    EXPECT_EQ(read.wtime_ms, e.wtime_ms) << c.line;
    EXPECT_EQ(read.btime_ms, e.btime_ms) << c.line;
    EXPECT_EQ(read.winc_ms, e.winc_ms) << c.line;
    EXPECT_EQ(read.binc_ms, e.binc_ms) << c.line;
    EXPECT_EQ(read.movestogo, e.movestogo) << c.line;
    EXPECT_EQ(read.nodes, e.nodes) << c.line;
    EXPECT_EQ(read.infinite, e.infinite) << c.line;
    EXPECT_EQ(read.ponder, e.ponder) << c.line;
  }
}

TEST(ReadGoCommand, OnlyAPositiveDepthOrNodeCountLimitsTheSearch) {
  // Zero or a negative value reads back as 0, meaning no limit.
  EXPECT_EQ(ReadGoCommand(split_blanks("go depth 6")).DepthLimit(), 6);
  EXPECT_EQ(ReadGoCommand(split_blanks("go depth 0")).DepthLimit(), 0);
  EXPECT_EQ(ReadGoCommand(split_blanks("go depth -4")).DepthLimit(), 0);
  EXPECT_EQ(ReadGoCommand(split_blanks("go")).DepthLimit(), 0);
  EXPECT_EQ(ReadGoCommand(split_blanks("go nodes 5000")).NodeLimit(), 5000);
  EXPECT_EQ(ReadGoCommand(split_blanks("go nodes 0")).NodeLimit(), 0);
  EXPECT_EQ(ReadGoCommand(split_blanks("go nodes -1")).NodeLimit(), 0);
  EXPECT_EQ(ReadGoCommand(split_blanks("go depth 6")).NodeLimit(), 0);
}

TEST(UciBudget, GoLines) {
  constexpr int W = kWhite, B = kBlack;
  struct Case {
    const char* line;
    int side;
    double budget;
    bool printsNothing;
  };
  // Worked numbers: 60/30 + 1 = 3 for White, and 30/30 + 0.5 = 1.5 for Black. movetime is used as
  // given and is not capped to a quarter of the clock. infinite, or a depth or node limit alone,
  // gives 0 and prints nothing. A depth or node limit together with the side's own clock gives 2.
  // A missing own clock, or a depth or node count of zero, falls back to the unknown clock and the
  // 0.01 s floor. A moves-to-go of INT_MIN ends at the quarter cap, 60/4 = 15.
  const Case cases[] = {
      {"go wtime 60000 btime 60000 winc 1000 binc 1000", W, 3, false},
      {"go wtime 60000 btime 30000 winc 1000 binc 500", B, 1.5, false},
      {"go wtime 60000 btime 60000 movestogo 10", W, 6, false},
      {"go movetime 2500", W, 2.5, true},
      {"go wtime 1000 movetime 2500", W, 2.5, true},  // beyond a quarter of the clock
      {"go depth 6 movetime 500", W, 0.5, true},
      {"go infinite", W, 0, true},
      {"go infinite wtime 60000", W, 0, true},
      {"go depth 6", W, 0, true},                       // fixed depth, no time limit
      {"go depth 6 winc 1000", B, 0, true},             // an increment is not a clock
      {"go depth 6 wtime 60000 btime 60000", W, 2, false},
      {"go depth 6 btime 60000", W, 0.01, false},       // a clock, but not the own one
      {"go nodes 100000", W, 0, true},                  // a node limit alone: no time limit
      {"go nodes 100000 wtime 60000 btime 60000", W, 2, false},
      {"go nodes 100000 movetime 500", W, 0.5, true},
      {"go nodes 0", W, 0.01, false},
      {"go depth 0", W, 0.01, false},
      {"go", W, 0.01, false},
      {"go ponder wtime 60000 btime 60000", B, 2, false},
      {"go wtime abc", W, 0.01, false},
      {"go wtime", W, 0.01, false},
      {"go wtime btime 60000", B, 2, false},
      {"go wtime btime 60000", W, 0.01, false},
      {"go wtime 99999999999999999999", W, INT_MAX / 1000.0 / 30, false},
      {"go movetime 99999999999999999999", W, INT_MAX / 1000.0, true},
      {"go movestogo -99999999999999999999 wtime 60000", W, 15, false},
  };
  // A game with no moves leaves both out-of-book flags unset and the ponder rate at zero.
  const GameRecord game;
  for (const Case& c : cases) {
    Printed printed;
    EXPECT_DOUBLE_EQ(UciBudget(ReadGoCommand(split_blanks(c.line)), c.side, &game, printed.out()), c.budget) << c.line;
    EXPECT_EQ(printed.lines.empty(), c.printsNothing) << c.line;
  }
}

TEST(UciBudget, BareGoWarnsOfTheUnknownClock) {
  Printed printed;
  UciBudget(ReadGoCommand(split_blanks("go")), kWhite, nullptr, printed.out());
  ASSERT_FALSE(printed.lines.empty());
  // The unset wtime is read as -1 ms, which is the -0.001 s named in the warning.
  EXPECT_EQ(printed.lines.front(), "WARNING: The remaining time (-0.001) is invalid!\n");
  EXPECT_EQ(printed.lines.back(), Summary("-0.0", 30, "0.01"));
}

TEST(UciBudget, BookExitDoublesTheShare) {
  const GameRecord game = Shuffle({kOpponentMove, kBookMove, kOpponentMove});
  // Black has 60/30 = 2 s, doubled to 4 s on leaving the book.
  EXPECT_DOUBLE_EQ(UciBudget(ReadGoCommand(split_blanks("go wtime 60000 btime 60000")), kBlack, &game, nullptr), 4);
}

TEST(SetDeadlines, SoftHardAndStart) {
  struct Case {
    const char* name;
    double budget;
    bool hasGame, fixed;
    double soft, hard;
  };
  // The soft deadline is start + budget. The hard deadline is start + 2 × budget only with a game
  // and no fixed time; otherwise it equals the soft one. A zero budget gives zeros, not the start
  // time.
  const Case cases[] = {
      {"no budget, no deadlines", 0, true, false, 0, 0},
      {"panic may take twice the budget", 2, true, false, 102, 104},
      {"no game, no panic margin", 2, false, false, 102, 102},
      {"fixed move time is never overrun", 2.5, true, true, 102.5, 102.5},
  };
  for (const Case& c : cases) {
    const Deadlines d = SetDeadlines(c.budget, c.hasGame, c.fixed, 100);
    EXPECT_DOUBLE_EQ(d.soft, c.soft) << c.name;
    EXPECT_DOUBLE_EQ(d.hard, c.hard) << c.name;
    EXPECT_DOUBLE_EQ(d.start, 100) << c.name;
  }
}

TEST(ClockAfterMove, SubtractsTheMoveTimeTruncatingTowardZero) {
  struct Case {
    int clock;
    double start, end;
    int after;
  };
  // Clocks are in centiseconds. 30000 - 237.5 = 29762.5 is truncated to 29762. 100 - 123.4 = -23.4
  // becomes -23, toward zero. The last case stops at INT_MIN instead of wrapping.
  const Case cases[] = {
      {30000, 10.0, 12.375, 29762},   // 29762.5
      {100, 0.0, 1.234, -23},         // -23.4
      {-1, 5.0, 6.5, -151},           // an unknown clock keeps counting down
      {INT_MIN + 10, 0.0, 1.0, INT_MIN},
  };
  for (const Case& c : cases) {
    HistoryEntry entry;
    entry.start_time = c.start;
    entry.end_time = c.end;
    EXPECT_EQ(ClockAfterMove(c.clock, entry), c.after) << c.clock << " " << c.start << " " << c.end;
  }
}

}  // namespace
}  // namespace velmora
