/*
 * Tests the ini file behind the engine's settings, using a fixture that gives each test its own
 * scratch folder with a Velmora.ini path in it. read_startup_settings reads every start-up key
 * through a Settings object and appends any key the file lacks, with its default. A second start
 * therefore finds the file complete and leaves it as it is. The cases cover boolean and integer
 * parsing, which line a key matches, how WriteSetting rewrites or appends a line, limits on
 * start-up values, and files holding foreign bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/settings.h"
#include "platform/file_traps.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Every start-up key with its default, in the order a first start appends them.
const std::vector<std::string> kFirstStartLines = {
    "SIZE_HT=64",
    "FAILHIGH_THREEFOLD=15",
    "CLEAR_HT=FALSE",
    "min_sd=2",
    "max_sd=35",
    "selectivite=25",
    "USE_MOINS1=TRUE",
    "USE_HISTORY_PRUNING=TRUE",
    "MIN_DRAFT_HISTORY_PRUNING=2",
    "USE_ASPIRATION_SEARCH=FALSE",
    "INCLUDE_CHECKINGMOVES_IN_QSEARCH=TRUE",
    "CHECK_MATE_THREAT_FROM_NULLMOVE=TRUE",
    "USE_NULL_MOVE=TRUE",
    "NULL_MOVE_REDUCTION=-1",
    "USE_NULL_MOVE_VERIFICATION_SEARCH=FALSE",
    "USE_CHECK_EXTENSION=TRUE",
    "USE_RECAPTURE_EXTENSION=TRUE",
    "USE_1MOVE_EXTENSION=TRUE",
    "USE_7THRANK_EXTENSION=TRUE",
    "USE_2MOVES_EXTENSION=TRUE",
    "USE_PAWN_ENDGAME_EXTENSION=TRUE",
    "USE_MATE_THREAT_EXTENSION=TRUE",
    "USE_ZUGZWANG_HEURISTIC=TRUE",
    "CHECK_LAZYEVAL=FALSE",
    "CHECK_NULLMOVE=FALSE",
    "USE_IID=TRUE",
    "DEBUG_LINE=",
    "START_DEBUG_INTERACTIF=0",
    "DEBUT_DEBUG_INFO=0",
    "FIN_DEBUG_INFO=-1",
    "noise=6",
    "NB_PROCESSORS=1",
    "MALUS_PION_BLOQUE=5",
    "DEBUG_EPD=",
    "ENABLE_BOOK_LEARNING=TRUE",
    "ENABLE_BLUNDER_LEARNING=TRUE",
    "ENABLE_RESIGN=FALSE",
    "ENABLE_PONDERING=TRUE",
    "ENABLE_BOOK=TRUE",
    "ENABLE_DRAW_OFFER_WHEN_GAFFE=FALSE",
    "OPPONENT_TYPE=0",
    "ENABLE_LOG=FALSE",
};

// The first-start lines, less those whose key is in `skip`, each ending in '\n'.
std::string first_start_text(const std::vector<std::string>& skip = {}) {
  std::string text;
  for (const std::string& line : kFirstStartLines) {
    // The key is the text before the first '=', so "DEBUG_LINE=" yields DEBUG_LINE.
    const std::string key = line.substr(0, line.find('='));
    if (std::find(skip.begin(), skip.end(), key) == skip.end()) text += line + "\n";
  }
  return text;
}

class SettingsFile : public ::testing::Test {
 protected:
  // Without a folder, file() would give "/Velmora.ini", a path at the root of the file system.
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }

  void write(const std::string& bytes) {
    // Binary mode writes carriage returns and NUL bytes unchanged; the temporary stream closes and
    // flushes at the end of the statement.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string read() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> folder_entries() const { return folder_.entries(); }
  Settings ini() const { return Settings(path_); }

  ScratchDir folder_;
  // Declared after folder_, so the folder exists when this initializer asks it for the path.
  std::string path_ = folder_.file("Velmora.ini");
};

TEST_F(SettingsFile, FirstStartFillsAnEmptyFileAndSecondStartLeavesItAlone) {
  write("");
  // An empty file yields the defaults and gains one line per start-up key.
  EXPECT_EQ(read_startup_settings(ini()), StartupSettings{});
  const std::string after_first = read();
  EXPECT_EQ(after_first, first_start_text());

  // Read back, NULL_MOVE_REDUCTION=-1 and the empty DEBUG_LINE keep their defaults.
  EXPECT_EQ(read_startup_settings(ini()), StartupSettings{});
  EXPECT_EQ(read(), after_first);
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"Velmora.ini"});
}

TEST_F(SettingsFile, MissingFileGivesDefaultsAndIsNotCreated) {
  EXPECT_EQ(read_startup_settings(ini()), StartupSettings{});
  EXPECT_EQ(ini().ReadSetting("TBPATH", "tb"), "tb");
  // Neither read creates the file.
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsFile, BooleanSpellings) {
  const struct {
    const char* value;
    bool expected;
  } cases[] = {
      {"vrai", true}, {"Oui", true},   {"1", true},      {"TRUE", true},   {"yes", true},
      {"on", false},  {"0", false},    {"FALSE", false}, {"truex", false}, {" true \r", true},
  };
  // Each default is the opposite of the expected value, so a pass shows the text was parsed and
  // not ignored. French and English words and "1" count as true, while "on" and "truex" do not;
  // spaces and a trailing carriage return are trimmed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    write(std::string("USE_NULL_MOVE=") + c.value + "\n");
    EXPECT_EQ(ini().ReadBool("USE_NULL_MOVE", !c.expected), c.expected);
  }
}

TEST_F(SettingsFile, IntegerValues) {
  const struct {
    const char* value;
    int expected;
  } cases[] = {
      {"-1", -1},         {"12abc", 12},  {"abc", 0},     {"-", 0},
      {"+5", 0},          {" 7 \r", 7},   {"\x01\xff", 0}, {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
  };
  // Leading digits are read and the rest is dropped ("12abc" gives 12). Text without digits gives
  // 0, not the default, and a plus sign is not accepted. Values beyond int are held at INT_MAX or
  // INT_MIN.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    write(std::string("noise=") + c.value + "\n");
    EXPECT_EQ(ini().ReadInt("noise", 6), c.expected);
  }
}

TEST_F(SettingsFile, OnlyTheExactKeyFollowedByEqualsMatches) {
  // The match is case-sensitive, a longer key with the same start does not count, and a leading
  // space breaks the match. None of these lines is found, so the key is appended with its default.
  write("Use_Null_Move=FALSE\nUSE_NULL_MOVE_VERIFICATION_SEARCH=FALSE\n USE_NULL_MOVE=FALSE\n");
  EXPECT_TRUE(ini().ReadBool("USE_NULL_MOVE", true));
  EXPECT_EQ(read(),
            "Use_Null_Move=FALSE\nUSE_NULL_MOVE_VERIFICATION_SEARCH=FALSE\n USE_NULL_MOVE=FALSE\n"
            "USE_NULL_MOVE=TRUE\n");
}

TEST_F(SettingsFile, FirstMatchingLineWins) {
  write("noise=7\nnoise=9\n");
  EXPECT_EQ(ini().ReadInt("noise", 6), 7);
  ASSERT_TRUE(ini().WriteSetting("noise", "8"));
  EXPECT_EQ(read(), "noise=8\nnoise=9\n");
}

TEST_F(SettingsFile, WriteSettingRewritesInPlaceAndKeepsOtherLines) {
  // Untouched lines keep their carriage return, and the last line has no line break; appending a
  // key first ends that line.
  write("; tuning\r\nselectivite=25\nmin_sd=3");
  ASSERT_TRUE(ini().WriteSetting("selectivite", "30"));
  EXPECT_EQ(read(), "; tuning\r\nselectivite=30\nmin_sd=3");
  ASSERT_TRUE(ini().WriteSetting("noise", "8"));
  EXPECT_EQ(read(), "; tuning\r\nselectivite=30\nmin_sd=3\nnoise=8\n");
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"Velmora.ini"});
}

TEST_F(SettingsFile, WriteSettingCreatesAMissingFile) {
  ASSERT_TRUE(ini().WriteSetting("selectivite", "30"));
  EXPECT_EQ(read(), "selectivite=30\n");
}

TEST_F(SettingsFile, EmptyValueIsReplacedByTheDefaultInPlace) {
  // An empty or blank value counts as missing: the default is returned and written into that line,
  // and the unterminated last line gains a line break.
  write("a\nmin_sd=  \r\nb\nSIZE_HT=");
  EXPECT_EQ(ini().ReadInt("min_sd", 2), 2);
  EXPECT_EQ(ini().ReadInt("SIZE_HT", 64), 64);
  EXPECT_EQ(read(), "a\nmin_sd=2\nb\nSIZE_HT=64\n");
}

TEST_F(SettingsFile, RewriteKeepsPermissions) {
  write("noise=6\n");
  ASSERT_TRUE(testing::set_permission_bits(path_, 0640));
  ASSERT_TRUE(ini().WriteSetting("noise", "9"));
  EXPECT_EQ(testing::permission_bits(path_), 0640);
}

TEST_F(SettingsFile, LineBreaksInAKeyOrValueAreRefused) {
  write("DEBUG_LINE=x\n");
  // A line break in the value, an '=' in the key and an empty key are all refused, and the file
  // stays as it was.
  EXPECT_FALSE(ini().WriteSetting("DEBUG_LINE", "a\nb"));
  EXPECT_FALSE(ini().WriteSetting("A=B", "1"));
  EXPECT_FALSE(ini().WriteSetting("", "1"));
  EXPECT_EQ(read(), "DEBUG_LINE=x\n");
}

TEST_F(SettingsFile, NameThatIsNoRegularFileIsNeitherUsedNorReplaced) {
  // With a named pipe in place of the file, reading gives the defaults, writing fails and the pipe
  // is not replaced.
  ASSERT_TRUE(testing::make_named_pipe(path_));
  EXPECT_EQ(read_startup_settings(ini()), StartupSettings{});
  EXPECT_FALSE(ini().WriteSetting("noise", "8"));
  EXPECT_TRUE(fs::is_fifo(path_));
}

TEST_F(SettingsFile, StartupLimits) {
  const struct {
    const char* file;
    int hash, min_depth, max_depth, threads;
    double fail_high;
  } cases[] = {
      {"max_sd=50\n", 64, 2, 35, 1, 0.15},
      {"min_sd=40\nmax_sd=10\n", 64, 10, 10, 1, 0.15},
      {"min_sd=-3\nmax_sd=0\n", 64, -3, 1, 1, 0.15},
      {"SIZE_HT=0\nNB_PROCESSORS=0\nFAILHIGH_THREEFOLD=-5\n", 1, 2, 35, 1, 0.0},
      {"SIZE_HT=5000\nNB_PROCESSORS=9\nFAILHIGH_THREEFOLD=150\n", 1024, 2, 35, 4, 1.0},
      {"SIZE_HT=-8\nNB_PROCESSORS=3\nFAILHIGH_THREEFOLD=40\n", 1, 2, 35, 3, 0.4},
  };
  // A max_sd of 50 comes back as 35, and min_sd above max_sd is lowered to it (40 and 10 give 10
  // and 10). A max_sd of 0 becomes 1 while a min_sd of -3 stays. Hash size is held between 1 and
  // 1024 and threads between 1 and 4, while FAILHIGH_THREEFOLD is a percentage held between 0 and
  // 100 (40 gives 0.4).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file);
    const StartupSettings s = read_startup_settings(ini());
    EXPECT_EQ(s.hash_megabytes, c.hash);
    EXPECT_EQ(s.search.min_depth, c.min_depth);
    EXPECT_EQ(s.search.max_depth, c.max_depth);
    EXPECT_EQ(s.search.thread_count, c.threads);
    EXPECT_DOUBLE_EQ(s.fail_high_threshold, c.fail_high);
  }
}

TEST_F(SettingsFile, CorruptFileKeepsForeignBytesAndReadsWhatItCan) {
  // Lengths are given so the embedded NUL bytes stay in the strings.
  const std::string junk("\x00\xff\xfe junk\x00", 10);
  const std::string huge_line(300000, 'x');
  const std::string foreign = junk + "\n" + "max_sd=12\r\n" + huge_line + "\n" +
                              std::string("min_sd=\x00\x07\n", 10) + "USE_IID=Oui";
  write(foreign);

  const StartupSettings s = read_startup_settings(ini());
  EXPECT_EQ(s.search.max_depth, 12);
  // The value after min_sd= starts with a NUL and has no digits, so it reads as 0.
  EXPECT_EQ(s.search.min_depth, 0);
  EXPECT_TRUE(s.search.internal_iterative_deepening);
  EXPECT_EQ(s.hash_megabytes, 64);

  // The unterminated last line gets its '\n' before the appended keys.
  const std::string expected = foreign + "\n" + first_start_text({"max_sd", "min_sd", "USE_IID"});
  EXPECT_EQ(read(), expected);
  // A second start finds every key and writes nothing.
  read_startup_settings(ini());
  EXPECT_EQ(read(), expected);
}

}  // namespace
}  // namespace velmora
