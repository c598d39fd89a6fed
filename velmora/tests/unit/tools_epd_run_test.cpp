/*
 * Runs the EPD test tools against the scripted search from tools_test_support.h, each test inside
 * a fresh temporary folder. A test first sets search_.answer to decide what every search finds. It
 * then calls one tool through tools() and checks three things: search_.calls for the arguments the
 * tool passed, output_ for the text it printed, and the files it wrote. The answers are driven by
 * the position or by the call's order, so one script can solve some positions and miss others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "position/movegen.h"
#include "tools/debug_epd.h"
#include "tools/diagram_analysis.h"
#include "tools/epd_test_run.h"
#include "tools/speed_test.h"
#include "tools/tool_files.h"
#include "tools_test_support.h"

namespace velmora {
namespace {

using testing::InTemporaryFolder;
using testing::move_named;

// Five EPD lines, each with one bm and an id. They serve as the lines of a whole test file, as
// debug input and as the content of the diagram file.
constexpr const char* kWac[] = {
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - bm Qg6; id \"WAC.001\";",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - bm Rxb2; id \"WAC.002\";",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - bm Rg3; id \"WAC.003\";",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - bm Qxh7+; id \"WAC.004\";",
    "5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - bm Qc4+; id \"WAC.005\";",
};

// The prefix goes on the base name only and the folder part is kept. The backslash case shows a
// backslash also counts as a folder separator.
TEST(ToolFiles, PrefixesGoOnTheBaseNameInItsFolder) {
  struct Case {
    const char* file;
    const char* expected;
  };
  const Case cases[] = {
      {"wac.epd", "analyzed_wac.epd"},
      {"tests/wac.epd", "tests/analyzed_wac.epd"},
      {"/a/b/wac.epd", "/a/b/analyzed_wac.epd"},
      {"dos\\wac.epd", "dos\\analyzed_wac.epd"},
  };
  for (const Case& c : cases) EXPECT_EQ(prefixed_name(c.file, "analyzed_"), c.expected);
  EXPECT_EQ(base_name("tests/wac.epd"), "wac.epd");
}

// Adds only ini_text to the temporary-folder fixture.
class TestRun : public InTemporaryFolder {
 protected:
  // The ini file's text with "\r\n" read as "\n": the system's own ini
  // routines, where the diagram mode uses them, end their lines in "\r\n".
  static std::string ini_text(const std::string& name) {
    std::string text = read_file(name);
    // Dropping every '\r' lets the expected text be written with plain "\n" whichever line ending
    // the file got.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  }
};

TEST_F(TestRun, LogNumbersSkipExistingLogsExceptForTheDiagramFile) {
  write_file("log/wac.epd.001", "");
  write_file("log/wac.epd.002", "");
  // With .001 and .002 already present, the first free number, .003, is chosen.
  EXPECT_EQ(choose_test_log_name("tests/wac.epd", false), "log/wac.epd.003");
  write_file("log/EPD2DIAG.EPD.001", "");
  // For the diagram file the number stays at .001 even though that log exists.
  EXPECT_EQ(choose_test_log_name(kDiagramFileName, true), "log/EPD2DIAG.EPD.001");
}

TEST_F(TestRun, JudgesBestAndAvoidedMoves) {
  // One position in three forms: bm and am, only am, and neither. Together they cover each branch
  // of judge_move.
  const EpdRecord both = testing::record_of("5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - bm h3; am h5;");
  const EpdRecord avoid = testing::record_of("5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - am h5;");
  const EpdRecord none = testing::record_of("5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - -");
  struct Case {
    const EpdRecord& record;
    const char* move;
    bool solved;
    const char* text;
  };
  const Case cases[] = {
      {both, "h3", true, "h3 has been found"},
      {both, "Rc2", false, "Rc2 played instead of h3"},
      {both, "h5", false, "h5 played instead of h3"},  // with bm the am list is not looked at
      {avoid, "Rc2", true, "Rc2 has avoided h5"},
      {avoid, "h5", false, "Failed to avoid h5"},
      {none, "h5", false, ""},
  };
  for (const Case& c : cases) {
    // move_named turns the SAN text into a move of the record's position and fails the test if it
    // cannot be parsed.
    const Judgement judgement = judge_move(c.record, move_named(c.record, c.move));
    EXPECT_EQ(judgement.solved, c.solved) << c.text;
    EXPECT_EQ(judgement.text, c.text);
  }
}

// Ten positions (the five above twice), four of them solved: the running
// count ends at 4/10, six times are -1, and the verdicts reach the log.
TEST_F(TestRun, CountsSolvedPositionsAndLogsVerdicts) {
  std::string file;
  for (int round = 0; round < 2; ++round) {
    for (const char* line : kWac) file += std::string(line) + "\n";
  }
  // The unparseable line yields no time: the run still returns exactly 10 entries.
  file += "not a position\n";
  write_file("tests/ten.epd", file);
  int searched = 0;
  search_.answer = [&searched](const EpdRecord& record, const testing::SearchCall&, ToolSearchResult& result) {
    // The first four searches solve. In those calls the loop picks the bm, while in later calls it
    // ends on the last legal move that is not the bm.
    const bool solve = searched++ < 4;
    for (Move move : legal_moves(record)) {
      const bool best = move == record.best_moves.front();
      if (best == solve) result.move = move;
    }
    // Solved positions get 1.25 s in the returned times, and unsolved ones get -1.
    result.solution_seconds = 1.25;
    result.solution_depth = 7;
  };
  ToolContext context = tools();
  context.logging = true;
  // The 2 seconds and the solved-count limit 3 reach every search unchanged, as checked on the
  // first call below.
  const std::vector<double> times = run_epd_test(context, "tests/ten.epd", 2, 3);

  ASSERT_EQ(times.size(), 10u);
  EXPECT_EQ(std::count(times.begin(), times.end(), -1.0), 6);
  EXPECT_EQ(times[0], 1.25);
  EXPECT_EQ(search_.calls.size(), 10u);
  EXPECT_EQ(search_.calls[0].seconds, 2);
  EXPECT_EQ(search_.calls[0].solved_count_limit, 3);
  // Depth 7 and 1.25 s print as "ply  7 in 1.2 s". The running count reads 1/1 after the first
  // position.
  EXPECT_NE(output_.find("\nLooking for Qg6\nFound  1:   Qg6 at ply  7 in 1.2 s\n 1/1 solved positions in 'tests/ten.epd'\n"),
            std::string::npos)
      << output_;
  EXPECT_NE(output_.find("Not found 5: "), std::string::npos);
  // No log existed, so the numbering starts at .001.
  EXPECT_NE(output_.find(" 4/10 solved positions in 'tests/ten.epd'\nThe log file 'log/ten.epd.001' has been created.\n"),
            std::string::npos)
      << output_;
  const std::string log = read_file("log/ten.epd.001");
  // rfind with position 0 returns 0 only when the log starts with this line.
  EXPECT_EQ(log.rfind("Found  1:   Qg6 at ply  7 in 1.2 s\n", 0), 0u) << log;
  EXPECT_NE(log.find("\"tests/ten.epd\", "), std::string::npos);
  const std::string summary = read_file(kTestsLogName);
  // The summary line records the count, the seconds and the consecutive limit passed to
  // run_epd_test.
  EXPECT_NE(summary.find(" 4/10 solved, Time:2s, Consec:3\n"), std::string::npos) << summary;
}

TEST_F(TestRun, MissingFileAndTheDiagramFileKeepTestsLogClean) {
  // A missing file returns no times and prints only the error line.
  EXPECT_TRUE(run_epd_test(tools(), "nothing.epd", 1, 0).empty());
  EXPECT_EQ(output_, "Error: the file 'nothing.epd' doesn't exist\n");
  write_file(kDiagramFileName, std::string(kWac[0]));  // no final newline: still read
  EXPECT_EQ(run_epd_test(tools(), kDiagramFileName, 1, 0).size(), 1u);
  // Neither the failed run nor the diagram-file run adds to the tests log.
  EXPECT_FALSE(exists(kTestsLogName));
}

TEST_F(TestRun, LongListsAreReadWhole) {
  // Every legal move listed as a best move, twice: whatever is played is found.
  const EpdRecord record = testing::record_of(kWac[0]);
  // Every legal move is written 20 times after "bm". This makes a list long enough that it must be
  // read whole.
  std::string line = write_fen(record) + " bm";
  for (int round = 0; round < 20; ++round) {
    for (Move move : legal_moves(record)) {
      line += ' ';
      line += move_to_san(move, record);
    }
  }
  write_file("long.epd", line + ";\n");
  search_.answer = [](const EpdRecord& searched, const testing::SearchCall&, ToolSearchResult& result) {
    // The last legal move is played, so it sits near the end of each round of the list.
    result.move = legal_moves(searched).back();
  };
  // 0.5 is the scripted default solution time, so getting it proves the move was found in the
  // list.
  EXPECT_EQ(run_epd_test(tools(), "long.epd", 1, 0).front(), 0.5);
}

TEST_F(TestRun, SpeedTestLogsNodesPerSecond) {
  search_.answer = [](const EpdRecord&, const testing::SearchCall& call, ToolSearchResult& result) {
    EXPECT_EQ(call.seconds, 30);
    result.nodes = 3000000;
    result.elapsed_seconds = 1.5;
  };
  // 3000000 nodes in 1.5 s give 2000000 nps. Every search is asked for 30 seconds.
  EXPECT_EQ(speed_test(tools()), 2000000);
  EXPECT_EQ(output_, "Average speed : 2000000 nps\n");
  search_.answer = [](const EpdRecord&, const testing::SearchCall&, ToolSearchResult& result) {
    result.elapsed_seconds = 0;
  };
  // With zero elapsed time the speed is reported as 0 instead of dividing.
  EXPECT_EQ(speed_test(tools()), 0);
  const std::string log = read_file(kSpeedLogName);
  // 2000000 nps is 1/2000000 s = 500 × 10^-9 s per position.
  EXPECT_NE(log.find(", 2000000,   500 10E-9s/pos\n"), std::string::npos) << log;
  EXPECT_NE(log.find(", 0,     0 10E-9s/pos\n"), std::string::npos) << log;
}

TEST_F(TestRun, DebugSearchDepthIsClampedAndBadTextReported) {
  // Requested depths are clamped to 1..99: 0 and -5 become 1, 8 is kept and 150 becomes 99. The
  // search always gets 0 seconds.
  const std::pair<int, int> depths[] = {{0, 1}, {-5, 1}, {8, 8}, {150, 99}};
  for (const auto& [requested, searched] : depths) {
    search_.calls.clear();
    debug_epd(tools(), kWac[2], requested);
    ASSERT_EQ(search_.calls.size(), 1u);
    EXPECT_EQ(search_.calls[0].depth, searched);
    EXPECT_EQ(search_.calls[0].seconds, 0);
  }
  debug_epd(tools(), "no position", 5);
  EXPECT_EQ(output_, "Failed to load: no position\n");
  // Each of the 35 built-in debug lines must carry at least one best move.
  ASSERT_EQ(debug_epd_positions().size(), 35u);
  for (const std::string& line : debug_epd_positions()) {
    EXPECT_FALSE(testing::record_of(line).best_moves.empty()) << line;
  }
}

TEST_F(TestRun, DiagramModeLeavesScoreAndVariationInTheIniFile) {
  const std::pair<const char*, int> arguments[] = {{"30", 30}, {"599", 599}, {"600", 0}, {"0", 0}, {"x", 0}};
  // 30 and 599 are accepted. 600, 0, text that is not a number and a null pointer all give 0.
  for (const auto& [text, seconds] : arguments) EXPECT_EQ(diagram_seconds(text), seconds) << text;
  EXPECT_EQ(diagram_seconds(nullptr), 0);

  write_file(kDiagramFileName, std::string(kWac[3]) + "\n");
  // The other section and its key must survive. Only PV and EVAL under [Common] are rewritten.
  write_file("lpe.ini", "[Other]\nKEY=1\n[Common]\nPV=e2e4\nEVAL=9\n");
  search_.answer = [](const EpdRecord& record, const testing::SearchCall&, ToolSearchResult& result) {
    result.move = move_named(record, "Qxh7");
    result.root.principal_variation = {result.move};
    // A ce of 31995 must come out as EVAL=Mat03, and the PV is written as squares (h6h7) rather
    // than SAN.
    result.root.ce = 31995;
  };
  bool waited = false;
  run_diagram_analysis(tools(), 2, [&waited] { waited = true; }, "lpe.ini");
  // With a limit of 2 seconds the tool does not wait for a key.
  EXPECT_FALSE(waited);
  EXPECT_EQ(ini_text("lpe.ini"), "[Other]\nKEY=1\n[Common]\nPV=h6h7\nEVAL=Mat03\n");

  // With 0 seconds the search runs with 0 seconds and the tool prints a prompt and calls the wait
  // function. The ini file ends the same.
  run_diagram_analysis(tools(), 0, [&waited] { waited = true; }, "lpe.ini");
  EXPECT_TRUE(waited);
  EXPECT_EQ(search_.calls.back().seconds, 0);
  EXPECT_NE(output_.find("Press a key to continue...\n"), std::string::npos);
  EXPECT_EQ(ini_text("lpe.ini"), "[Other]\nKEY=1\n[Common]\nPV=h6h7\nEVAL=Mat03\n");
}

}  // namespace
}  // namespace velmora
