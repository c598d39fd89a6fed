// The "go" words and the option values, read as the engine reads them.
#include "board_fixture.h"
#include "host/host.h"
#include "search/control.h"
#include "search/hash_table.h"

namespace glimmerock {
namespace {

// The FEN fixes the side to move, which decides whether wtime or btime and its increment are read;
// budget and target are compared exactly, so any change to the time formula shows here.
TEST(GoParameters, BudgetTargetAndLimits) {
  struct Case {
    const char* fen;
    const char* go;
    int budget, target;
    uint32_t flags;
    int depth = 0;
    uint32_t nodes = 0;
    bool saves_time = true;
  };
  const char* white = kStartFen;
  const char* black = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
  // A limit given with no clock leaves both budget and target at this largest int, that is, no
  // time limit.
  constexpr int kNoTime = INT32_MAX;
  // The cases also fix the clamping: an explicit depth or node count of 0 becomes 1 while an
  // absent one stays 0, depth 999 becomes 255, a node count above INT32_MAX is cut to it, and a
  // huge movestogo gives target 0 with the budget still 30000.
  for (Case c : {
           Case{white, "wtime 100000 btime 100000 winc 2000", 67232, 2639, 0},
           Case{black, "wtime 100000 btime 50000 winc 9000 binc 1000", 25000, 1109, 0},
           Case{white, "wtime 60000 movestogo 9", 30000, 3000, 0},
           Case{white, "wtime 60000 movestogo 99999999999999999999", 30000, 0, 0},
           Case{white, "wtime 60000 movestogo 4294967295", 30000, 0, 0},
           Case{white, "infinite", 0, 0, kInfinite},
           Case{black, "ponder wtime 1000 btime 3000", 1500, 36, kPondering},
           // A fixed time per move is the budget and the target, clock or not,
           // and has no clock time to save for later moves.
           Case{white, "movetime 1000", 1000, 1000, 0, 0, 0, false},
           Case{black, "btime 100000 movetime 200 movestogo 5", 200, 200, 0, 0, 0, false},
           Case{white, "movetime 0", 0, 0, 0, 0, 0, false},
           // A depth or a node count without a clock has no time limit.
           Case{white, "depth 8", kNoTime, kNoTime, 0, 8, 0, false},
           Case{white, "nodes 100000", kNoTime, kNoTime, 0, 0, 100000, false},
           Case{white, "depth 5 nodes 1000 searchmoves e2e4", kNoTime, kNoTime, 0, 5, 1000, false},
           Case{white, "depth 0 nodes 0", kNoTime, kNoTime, 0, 1, 1, false},
           Case{white, "depth 999", kNoTime, kNoTime, 0, 255, 0, false},
           Case{white, "nodes 99999999999", kNoTime, kNoTime, 0, 0, uint32_t(INT32_MAX), false},
           Case{white, "depth 6 infinite", kNoTime, kNoTime, kInfinite, 6, 0, false},
           // ... with one, the clock's rules hold as well.
           Case{white, "wtime 100000 btime 100000 winc 2000 depth 7", 67232, 2639, 0, 7},
           Case{white, "depth 7 movetime 300", 300, 300, 0, 7, 0, false},
       }) {
    testing::set_position(c.fen);
    // Cleared first so the expected flags come only from this case's words, not from the previous
    // case.
    g_control.flags = 0;
    read_go_parameters(c.go);
    EXPECT_EQ(g_control.budget, c.budget) << c.go;
    EXPECT_EQ(g_control.target, c.target) << c.go;
    EXPECT_EQ(g_control.flags, c.flags) << c.go;
    EXPECT_EQ(g_control.max_depth, c.depth) << c.go;
    EXPECT_EQ(g_control.node_limit, c.nodes) << c.go;
    EXPECT_EQ(g_control.saves_time, c.saves_time) << c.go;
  }
}

TEST(Options, ValuesAreReadAndKeptInRange) {
  start_up();
  struct Case { const char* value; int mode; };
  // Values other than full, on and off still map to a mode (abcd to 2, abcdefgh to 1), and an
  // empty value gives 0.
  for (Case c : {Case{"full", 2}, Case{"on", 1}, Case{"off", 0}, Case{"abcd", 2}, Case{"abcdefgh", 1}, Case{"", 0}}) {
    handle_command(std::string("setoption name 2nd value ") + c.value, false);
    EXPECT_EQ(g_control.second_mode, c.mode) << c.value;
  }
  handle_command("setoption name extend value 9", false);
  handle_command("setoption name reduce value 77", false);
  // Out-of-range values are lowered to the largest allowed: 9 becomes 5 for extend and 77 becomes
  // 2 for reduce.
  EXPECT_EQ(g_control.extend, 5);
  EXPECT_EQ(g_control.reduce, 2);
  handle_command("setoption name memory value false", false);
  EXPECT_FALSE(g_control.keep_hash);
  handle_command("setoption name Hash value 33", false);
  // 33 MB is rounded down to the power of two 32, at 65536 slots per megabyte: 32 × 65536 =
  // 2097152; a request of 0 is raised to 1 MB.
  EXPECT_EQ(hash_slots(), 2097152u);
  handle_command("setoption name Hash value 0", false);
  EXPECT_EQ(hash_slots(), 65536u);
}

TEST(Options, CommandsDuringASearchWaitForItsEnd) {
  start_up();
  // With its second argument true, handle_command returns false for commands that must wait for
  // the search to end and leaves them unapplied.
  EXPECT_FALSE(handle_command("position startpos moves e2e4", true));
  EXPECT_FALSE(handle_command("setoption name Hash value 1", true));
  EXPECT_FALSE(handle_command("go infinite", true));
  EXPECT_TRUE(handle_command("ponderhit", true));
  // Side 1 is White to move in the start position, so the position command above was not applied
  // during the search.
  EXPECT_EQ(g_stack[0].side, 1);
}

// What a command line can change: the flags, the options, the position, the
// new-game state and the output.
struct Observed {
  uint32_t flags;
  int second_mode;
  int side;
  int previous_stop_depth;
  std::string output;
  // The defaulted comparison checks every field, so one EXPECT_EQ reports any change a command
  // made.
  bool operator==(const Observed&) const = default;
};

Observed observe_after(const std::string& line) {
  start_up();
  // All three flags and a stop depth of 7 are set so that any clearing or change by the command is
  // visible.
  g_control.flags = kPondering | kInfinite | kRootMoveDone;
  g_control.previous_stop_depth = 7;
  ::testing::internal::CaptureStdout();
  handle_command(line, false);
  std::string output = ::testing::internal::GetCapturedStdout();
  return {g_control.flags, g_control.second_mode, g_stack[0].side, g_control.previous_stop_depth, output};
}

// Commands go by the length of their first word: the real word and any other
// of its length are taken alike; words of other lengths are ignored.
TEST(CommandWords, TakenByLengthAndFirstLetter) {
  const Observed untouched{kPondering | kInfinite | kRootMoveDone, 1, 1, 7, ""};
  Observed go = untouched, stop = untouched, ready = untouched, ponderhit = untouched, option = untouched,
           position = untouched, new_game = untouched;
  go.flags = 0;
  stop.flags = kStop;
  ready.output = "readyok\n";
  ponderhit.flags = kRootMoveDone;
  option.second_mode = 2;
  position.side = -1;
  new_game.previous_stop_depth = 255;
  struct Case { const char* line; const Observed& expected; };
  // As the cases expect, the first word's length picks the command: 2 acts as go, 4 as stop, 7 as
  // isready, 8 as position, 9 as ponderhit when it starts with p and as setoption otherwise, 10 as
  // ucinewgame; lengths 1, 5, 6 and 11 and the three-letter words other than uci change nothing,
  // and leading blanks are skipped.
  for (Case c : {
           Case{"go", go}, Case{"gx wtime 1000", go},
           Case{"stop", stop}, Case{"halt", stop}, Case{"  stop  ", stop},
           Case{"isready", ready}, Case{"xxxxxxx", ready},
           Case{"ponderhit", ponderhit}, Case{"pxxxxxxxx", ponderhit},
           Case{"setoption name 2nd value full", option}, Case{"xetoption name 2nd value full", option},
           Case{"position startpos moves e2e4", position}, Case{"xxxxxxxx startpos moves e2e4", position},
           Case{"ucinewgame", new_game}, Case{"abcdefghij", new_game},
           Case{"", untouched}, Case{"s", untouched}, Case{"sto", untouched}, Case{"ucx", untouched},
           Case{"UCI", untouched}, Case{"stopp", untouched}, Case{"isread", untouched},
           Case{"ucinewgames", untouched}, Case{"Stop", stop},
       }) {
    EXPECT_EQ(observe_after(c.line), c.expected) << '"' << c.line << '"';
  }
  // rfind from position 0 can only match at the start, so this checks the identification's first
  // line.
  const std::string identification = observe_after("uci").output;
  EXPECT_EQ(identification.rfind("id name Glimmerock 0.4.6.1\n", 0), 0u);
  EXPECT_TRUE(identification.ends_with("\nuciok\n"));
}

TEST(CommandWordsDeathTest, AnyWordBeginningWithQEndsTheEngine) {
  for (const char* line : {"quit", "q", "qq", "quitnow please"}) {
    // EXPECT_EXIT runs the call in a child process, so the engine's exit with status 0 ends only
    // the child.
    EXPECT_EXIT(handle_command(line, false), ::testing::ExitedWithCode(0), "") << line;
  }
}

}  // namespace
}  // namespace glimmerock
