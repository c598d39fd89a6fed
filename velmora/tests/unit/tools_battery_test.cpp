/*
 * Checks the tools that run the EPD test battery. load_test_battery reads the test sections of an
 * INI file into TestSets. run_epdtest searches every suite that is missing from a result INI, with
 * a speed test before and after, stores its times there and compares them with the battery's
 * reference times in Elo. compare_results does that comparison on its own, and SectionIni reads
 * and edits the INI files. A scripted search answer replaces the engine, so every result is fixed
 * in advance.
 */
#include <gtest/gtest.h>

#include "platform/section_ini.h"
#include "position/movegen.h"
#include "tools/test_battery.h"
#include "tools_test_support.h"

namespace velmora {
namespace {

using testing::InTemporaryFolder;

class Battery : public InTemporaryFolder {
 protected:
  // Two suites of four positions; the battery keeps the reference times of
  // the hand-computed example ({1, 3, -, -} within 4 s: 44 Elo below
  // {1, 2, 3, -}) for the first, none for the second.
  void SetUp() override {
    // The base SetUp runs before any file is written.
    InTemporaryFolder::SetUp();
    const char* positions =
        "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - bm Rg3;\n"
        "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - bm Qxh7+;\n"
        "5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - bm Qc4+;\n"
        "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - bm Rxb2;\n";
    write_file("suites/a.epd", positions);
    write_file("suites/b.epd", positions);
    // The Notes section also holds an EPD_FILE, but the expectations show that only the two TEST
    // sections are loaded.
    write_file("battery.ini",
               "[Notes]\nEPD_FILE=ignored.epd\n\n"
               "[TEST A]\nEPD_FILE=suites/a.epd\nMAX_TIME=4\nNB_CONSECUTIFS=2\nPONDERATION=2\nTIME_RESULT=1;3;-1;-1\n\n"
               "[TEST B]\nEPD_FILE=suites/b.epd\nMAX_TIME=4\n");
    // Solves all but the last position in 0.123 s, then for speed tests
    // reports a million nodes a second.
    search_.answer = [](const EpdRecord& record, const testing::SearchCall& call, ToolSearchResult& result) {
      // Every call reports 30 million nodes in 30 s. A call with seconds == 30 stops here, and
      // these speed-test calls print as 1000000 nodes a second.
      result.nodes = 30000000;
      result.elapsed_seconds = 30;
      if (call.seconds == 30) return;
      // Only the position whose best move is Rxb2 goes unsolved. There any legal move other than
      // the best one is given, and with several such moves the last one is kept.
      const bool solve = move_to_san(record.best_moves.front(), record) != "Rxb2";
      for (Move move : legal_moves(record)) {
        if ((move == record.best_moves.front()) == solve) result.move = move;
      }
      result.solution_seconds = 0.123;
    };
  }
};

TEST_F(Battery, LoadsTheTestSectionsWithTheirDefaults) {
  const TestBattery battery = load_test_battery("battery.ini", tools().out);
  ASSERT_EQ(battery.sets.size(), 2u);
  const TestSet& a = battery.sets[0];
  EXPECT_EQ(a.name, "TEST A");
  EXPECT_EQ(a.epd_file, "suites/a.epd");
  EXPECT_EQ(a.max_time, 4);
  EXPECT_EQ(a.consecutive, 2);
  EXPECT_EQ(a.weight, 2);
  EXPECT_EQ(a.times, (std::vector<double>{1, 3, -1, -1}));
  const TestSet& b = battery.sets[1];
  // Without NB_CONSECUTIFS and PONDERATION, a set gets 0 and -1, and without TIME_RESULT its times
  // stay empty.
  EXPECT_EQ(b.consecutive, 0);
  EXPECT_EQ(b.weight, -1);
  EXPECT_TRUE(b.times.empty());
  EXPECT_EQ(battery.Label(1), "battery.ini[TEST B]");
  // An index past the last set gives "?" in place of the section name.
  EXPECT_EQ(battery.Label(2), "battery.ini[?]");
  EXPECT_EQ(output_,
            "Loading test file battery.ini\n"
            "Loading Section: TEST A for test\n"
            "Loading Section: TEST B for test\n"
            "Finished Loading test file  'battery.ini' : 2 test(s) found\n");
}

TEST_F(Battery, TimesReadBackAsWritten) {
  const std::vector<double> times = {0.13, -1, 2.5, 1e-5, 119.99};
  // Each time, including 1e-5 and 119.99, must read back equal to the double that was written.
  EXPECT_EQ(read_times(times_text(times)), times);
  // Pieces that do not read as numbers, and empty ones, are dropped; "nan" is dropped too.
  EXPECT_EQ(read_times("1;x;;nan;2"), (std::vector<double>{1, 2}));
}

// The first suite is already in the result file; only the second runs, with
// a speed test before and after, and its times (rounded up to hundredths)
// are stored. A second run finds both done and searches nothing.
TEST_F(Battery, RunsOnlyWhatTheResultFileLacksAndResumes) {
  write_file("results.ini", "[TEST A]\nTIME_RESULT=1;2;3;-1\n");
  run_epdtest(tools(), "battery.ini", "results.ini");

  EXPECT_NE(output_.find(" The Test suite battery.ini[TEST A] has already been done\n"), std::string::npos);
  EXPECT_NE(output_.find("Processing Test suite : battery.ini[TEST B].\n"), std::string::npos);
  EXPECT_NE(output_.find("Finished with test file: battery.ini\nEngine speed:\n1000000\n1000000\n"),
            std::string::npos)
      << output_;
  const SectionIni results("results.ini");
  // The 0.123 s solution time is rounded up to 0.13, and -1 marks the unsolved position.
  EXPECT_EQ(results.Read("TEST B", "TIME_RESULT", ""), "0.13;0.13;0.13;-1");
  EXPECT_EQ(results.Read("TEST B", "EPD_FILE", ""), "suites/b.epd");
  EXPECT_EQ(results.Read("TEST B", "MAX_TIME", ""), "4");
  EXPECT_EQ(results.Read("TEST B", "PONDERATION", ""), "-1");
  EXPECT_EQ(results.Read("TEST A", "TIME_RESULT", ""), "1;2;3;-1");
  // The two speed tests plus the four positions of suite B make six calls; suite A is never
  // searched.
  EXPECT_EQ(search_.calls.size(), 6u);  // two speed tests and four positions

  // Suite A: 44 Elo with weight 2; suite B has no reference.
  EXPECT_NE(output_.find("\nTEST A (4 positions)\nRunning Consistency Check\n"), std::string::npos);
  EXPECT_NE(output_.find("44 elo point for TEST A\n(3 solved in 2.00s)\n instead of\n(2 solved in 2.00s)\n"),
            std::string::npos)
      << output_;
  EXPECT_NE(output_.find("? elo point for TEST B\n(3 solved in 0.13s)\n instead of\n(0 solved in -1.00s)\n"
                         "(Can't compare to battery.ini[TEST B])\n"),
            std::string::npos)
      << output_;
  // Suite B has no reference times, so the total is suite A's 44 Elo alone.
  EXPECT_NE(output_.find("Compared to battery.ini : 44 elo point difference\n"), std::string::npos);

  output_.clear();
  search_.calls.clear();
  // With both suites now in results.ini, nothing is searched and no speed test runs.
  run_epdtest(tools(), "battery.ini", "results.ini");
  EXPECT_TRUE(search_.calls.empty());
  EXPECT_NE(output_.find(" The Test suite battery.ini[TEST B] has already been done\n"), std::string::npos);
  EXPECT_EQ(output_.find("Engine speed:"), std::string::npos);
}

TEST_F(Battery, DefaultWeightsAverageWithoutTurningTheSign) {
  TestBattery results{"new.ini", {}};
  TestBattery reference{"old.ini", {}};
  for (const char* name : {"TEST A", "TEST B"}) {
    TestSet set;
    set.name = name;
    set.max_time = 4;
    set.times = {1, 2, 3, -1};
    results.sets.push_back(set);
    set.times = {1, 3, -1, -1};
    reference.sets.push_back(set);
  }
  results.sets[1].weight = 3;  // weights -1 (default) and 3: (44 + 3 x 44) / 4
  const std::string text = compare_results(results, reference);
  EXPECT_NE(text.find("Compared to old.ini : 44 elo point difference\n"), std::string::npos) << text;

  reference.sets.pop_back();
  for (TestSet& set : reference.sets) set.times.clear();
  // With TEST B gone from the reference and TEST A's reference times cleared, neither set can be
  // compared. The text frames the failure between two rows of 60 '='.
  const std::string unmatched = compare_results(results, reference);
  EXPECT_NE(unmatched.find("The test set new.ini[TEST B] has not been found\n"), std::string::npos);
  EXPECT_NE(unmatched.find("? elo point for TEST A\n"), std::string::npos);
  EXPECT_NE(unmatched.find("\n" + std::string(60, '=') + "\nCan't compare to old.ini\n" + std::string(60, '=') + "\n"),
            std::string::npos)
      << unmatched;
}

TEST_F(Battery, SectionIniKeepsOtherLinesAndAddsKeysToTheirSection) {
  // The comment line is kept when the file is saved, and the spaces around "B = 2 " are trimmed on
  // reading.
  write_file("x.ini", "; comment\n[One]\nA=1\n\n[Two]\nB = 2 \n");
  SectionIni ini("x.ini");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(ini.Read("Two", "B", ""), "2");
  EXPECT_EQ(ini.Read("Two", "A", "none"), "none");
  // A new key goes after the last key of its section, ahead of the blank line. A changed key is
  // rewritten as "B=4", and an unknown section is appended at the end of the file.
  EXPECT_TRUE(ini.Set("One", "C", "3"));
  EXPECT_TRUE(ini.Set("Two", "B", "4"));
  EXPECT_TRUE(ini.Set("Three", "D", "5"));
  // A value with a line break is refused with false and is never written.
  EXPECT_FALSE(ini.Set("One", "E", "line\nbreak"));
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(read_file("x.ini"), "; comment\n[One]\nA=1\nC=3\n\n[Two]\nB=4\n[Three]\nD=5\n");
}

}  // namespace
}  // namespace velmora
