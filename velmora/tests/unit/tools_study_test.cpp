/*
 * Tests three study tools on the scripted search. build_test rewrites a test file without
 * duplicates and bm-less lines, gives a long search to positions a short search misses, stores
 * that analysis beside the file, and then filters. study_epd appends analyses deep enough to keep.
 * filter_epd uses a deep analysis file plus its own short searches to discard a position with a
 * reason or add it to a tactical, positional or endgame file. The scripts tell searches apart by
 * their seconds or depth, and a second run checks that known positions are not searched again.
 */
#include <gtest/gtest.h>

#include "book/epd_writer.h"
#include "position/movegen.h"
#include "tools/epd_filter.h"
#include "tools/epd_study.h"
#include "tools_test_support.h"

namespace velmora {
namespace {

using testing::InTemporaryFolder;
using testing::record_of;

// Three positions with one bm each. kEasy's Rg3 is what the build test's script recognises as
// easy.
constexpr const char* kMiddlegame = "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - bm Qg6;";
constexpr const char* kEndgame = "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - bm Rxb2;";
constexpr const char* kEasy = "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - bm Rg3;";

// Any legal move but the position's best one.
Move other_move(const EpdRecord& record) {
  // Takes the first legal move that differs from the bm. It gives kEmptyMove when the bm is the
  // only legal move.
  for (Move move : legal_moves(record)) {
    if (move != record.best_moves.front()) return move;
  }
  return kEmptyMove;
}

// Adds nothing to the temporary-folder fixture.
class Study : public InTemporaryFolder {};

// The easy position is solved by the short search and not analysed; the
// hard one gets the long search and its line in the analysis file beside
// the test file; the duplicate and the line without "bm" are cleaned away.
TEST_F(Study, BuildTestAnalysesOnlyWhatAShortSearchMisses) {
  // A position without bm. It is dropped from the rewritten file, as is the repeated kMiddlegame
  // line.
  const std::string withoutBest = "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - -";
  write_file("tests/set.epd", std::string(kEasy) + "\n" + kMiddlegame + "\n" + kMiddlegame + "\n" + withoutBest +
                                  "\nnot a position\n");
  search_.answer = [](const EpdRecord& record, const testing::SearchCall& call, ToolSearchResult& result) {
    const bool easy = move_to_san(record.best_moves.front(), record) == "Rg3";
    // Only the long search asks for 120 seconds. It finds the bm and reports acd 12, ce 150 and
    // pm_time 450, which reappear in the analysis line.
    if (call.seconds == 120) {
      result.move = record.best_moves.front();
      result.root.acd = 12;
      result.root.ce = 150;
      result.root.pm_time = 450;
    } else {
      // Short searches solve only the easy position, so only kMiddlegame reaches the long search.
      result.move = easy ? record.best_moves.front() : other_move(record);
    }
  };
  build_test(tools(), "tests/set.epd");

  // Duplicate and bm-less lines are removed, while the unparseable line is kept.
  EXPECT_EQ(read_file("tests/set.epd"), std::string(kEasy) + "\n" + kMiddlegame + "\nnot a position\n");
  ASSERT_GE(search_.calls.size(), 3u);
  // Call 0 is the easy position's short search (0.3 s, limit 2) and call 1 is kMiddlegame's. Call
  // 2 is kMiddlegame's long search (120 s, no limit).
  EXPECT_EQ(search_.calls[0].seconds, 0.3);
  EXPECT_EQ(search_.calls[0].solved_count_limit, 2);
  EXPECT_EQ(search_.calls[2].seconds, 120);
  EXPECT_EQ(search_.calls[2].solved_count_limit, 0);
  EXPECT_NE(output_.find(" Analyzing position : " + std::string(kEasy) + "\n>Too easy move\n"), std::string::npos)
      << output_;
  const std::string analysis = read_file("tests/analyzed_set.epd");
  // rfind from position 0 tests that the analysis file begins with the position, its bm and ce
  // 150.
  EXPECT_NE(analysis.rfind("2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - bm Qg6; ce 150;", 0),
            std::string::npos)
      << analysis;
  EXPECT_NE(analysis.find(" acd 12; pm Qg6; pv Qg6; pm_time 450;\n"), std::string::npos) << analysis;
  // One newline: only the missed position was analysed.
  EXPECT_EQ(std::count(analysis.begin(), analysis.end(), '\n'), 1);

  // Filtering followed: the easy position was never analysed.
  EXPECT_NE(output_.find("Starting filter for tests/set.epd\n"), std::string::npos);
  EXPECT_NE(output_.find(std::string(kEasy) + " discarded : not analyzed \n"), std::string::npos);
  EXPECT_NE(output_.find("Added to tactical positions\n"), std::string::npos) << output_;
  // Only kMiddlegame reaches the tactical file named from the test file's base name.
  EXPECT_EQ(read_file("tests/filtered_tactical_set.epd"), std::string(kMiddlegame) + "\n");

  // Run again: the hard position is in the analysis file and is not searched again.
  search_.calls.clear();
  output_.clear();
  // The second run finds kMiddlegame in the analysis file, so no long search is made.
  build_test(tools(), "tests/set.epd");
  EXPECT_NE(output_.find(">Position already analysed before\n"), std::string::npos);
  EXPECT_EQ(search_.calls.size(), 3u);  // the easy position's short search, and the filter's two
}

TEST_F(Study, StudyAddsWhatIsDeepEnoughAndSkipsWhatIsKnown) {
  write_file("study.epd", std::string(kMiddlegame) + "\n" + kEndgame + "\n");
  search_.answer = [](const EpdRecord& record, const testing::SearchCall&, ToolSearchResult& result) {
    result.move = record.best_moves.front();
    // White's position reports depth 6 and black's depth 1. Only white's line is kept.
    result.root.acd = record.side == kWhite ? 6 : 1;  // too shallow to keep for black
  };
  // 1.5 s goes to each search unchanged.
  study_epd(tools(), "study.epd", 1.5);
  EXPECT_EQ(search_.calls.size(), 2u);
  EXPECT_EQ(search_.calls[0].seconds, 1.5);
  const std::string analysis = read_file("analyzed_study.epd");
  EXPECT_EQ(std::count(analysis.begin(), analysis.end(), '\n'), 1) << analysis;
  EXPECT_NE(analysis.find(" acd 6;"), std::string::npos);

  search_.calls.clear();
  // The known white position is skipped, and only black's is searched again.
  study_epd(tools(), "study.epd", 1.5);
  EXPECT_EQ(search_.calls.size(), 1u);
  EXPECT_NE(output_.find(">Position already analysed before\n"), std::string::npos);
  EXPECT_NE(output_.find("Finished analyzing study.epd\n"), std::string::npos);
}

TEST_F(Study, FilterRules) {
  // What the deep analysis holds as its variation: none, the bm, or another move.
  enum Pv { kNone, kBest, kOther };
  struct Case {
    const char* what;
    const char* line;
    Pv pv;
    int pm_time;
    int deep_ce;
    bool fast_finds_best;
    int fast_ce;
    int after_ce;  // the short search after the best move, for the side that played it
    const char* expected;      // in the output
    const char* target;        // the file the line joins, or nothing
  };
  // pm_time counts hundredths of a second: 29 is "found too fast", while 30 passes on. In that
  // case the fast search finds the bm, and its pm_time 50 prints as "too easy (0.50s)". The later
  // cases set deep ce, fast ce and the score after the bm to reach each remaining rule, ending
  // with the 100 versus 99 boundary between tactical and positional.
  const Case cases[] = {
      {"no variation", kMiddlegame, kNone, 100, 0, false, 0, 0, " discarded : no PV \n", nullptr},
      {"deep search prefers another move", kMiddlegame, kOther, 100, 0, false, 0, 0,
       " discarded : bm not found after a deep search\n", nullptr},
      {"found in 0.29 s", kMiddlegame, kBest, 29, 0, false, 0, 0, " discarded : bm is found too fast\n", nullptr},
      {"found in 0.30 s goes on to the short search", kMiddlegame, kBest, 30, 0, true, 0, 0,
       " discarded : too easy (0.50s)\n", nullptr},
      {"deep score lower", kMiddlegame, kBest, 100, 0, false, 50, 0,
       " discarded : a longer search decrease the eval\n", nullptr},
      {"short search after bm already good", kMiddlegame, kBest, 100, 200, false, 0, 60,
       " discarded : a short search with the 'bm' gives already a good evaluation\n", nullptr},
      {"endgame", kEndgame, kBest, 100, 200, false, 0, 0, "Added to endgame positions\n", kEndgamePrefix},
      {"deep gain of 100", kMiddlegame, kBest, 100, 100, false, 0, 0, "Added to tactical positions\n",
       kTacticalPrefix},
      {"deep mate", kMiddlegame, kBest, 100, 31990, false, 0, 0, "Added to tactical positions\n",
       kTacticalPrefix},
      {"deep gain of 99", kMiddlegame, kBest, 100, 99, false, 0, 0, "Added to positional positions\n",
       kPositionalPrefix},
  };
  for (const Case& c : cases) {
    // The deep analysis starts from the case's line, then takes the case's variation, time and
    // score.
    EpdRecord analysis = record_of(c.line);
    if (c.pv == kBest) analysis.principal_variation = {analysis.best_moves.front()};
    if (c.pv == kOther) analysis.principal_variation = {other_move(analysis)};
    analysis.pm_time = c.pm_time;
    analysis.ce = c.deep_ce;
    write_file("set.epd", std::string(c.line) + "\n");
    write_file("deep.epd", write_epd(analysis) + "\n");
    search_.answer = [&c](const EpdRecord& record, const testing::SearchCall& call, ToolSearchResult& result) {
      // The depth-3 search follows the bm. Its score is negated so that after_ce reads for the
      // side that played the bm.
      if (call.depth == 3) {
        result.root.ce = -c.after_ce;
        return;
      }
      // Every other search is the fast one, which finds the bm or not and reports fast_ce at 0.50
      // s.
      result.move = c.fast_finds_best ? record.best_moves.front() : other_move(record);
      result.root.ce = c.fast_ce;
      result.root.pm_time = 50;
    };
    output_.clear();
    filter_epd(tools(), "set.epd", "deep.epd");
    EXPECT_NE(output_.find(c.expected), std::string::npos) << c.what << "\n" << output_;
    // After each run only the case's target file may exist, and none when target is null. A file
    // from an earlier case must not remain.
    for (const char* prefix : {kTacticalPrefix, kPositionalPrefix, kEndgamePrefix}) {
      const bool joined = c.target == prefix;
      EXPECT_EQ(exists(std::string(prefix) + "set.epd"), joined) << c.what << " " << prefix;
    }
  }
  // What the deep and the short searches found is shown before the last rules.
  EXPECT_NE(output_.find("Fast Eval after bm (Qg6) 0\nLong Eval after bm (Qg6) 99\nFast Eval from root ("),
            std::string::npos)
      << output_;
}

}  // namespace
}  // namespace velmora
