/*
 * Checks move generation through perft leaf counts from reference files. Two readers turn a
 * bar-separated table and EPD suites with ';D' fields into PerftCase lists. check_counts parses
 * each FEN and compares perft at depth 1, 2 and so on, for as long as the expected count stays
 * within a leaf budget. The regular tests use kLeafBudget; disabled tests raise it to two billion
 * or time depth 6 from the start position. File paths are built from VELMORA_TEST_DATA.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "board_test_support.h"
#include "position/movegen.h"

namespace velmora {
namespace {

using testing::PerftCase;

// Depths whose count stays under this many leaves are run every time; the
// DISABLED_ tests go all the way.
constexpr uint64_t kLeafBudget = 5'000'000;

// Strips spaces only, not tabs, from both ends. For example "  a b " gives "a b", and empty or
// all-space text gives "".
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// "name | fen | 20 400 8902 (comment)"
std::vector<PerftCase> read_reference_table(const std::string& path) {
  std::vector<PerftCase> cases;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t bar = line.find('|');
    // Skips empty lines, lines starting with '#', and lines without a bar.
    if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
    // The first two bars split each line into name, FEN and counts.
    const size_t second_bar = line.find('|', bar + 1);
    PerftCase c{trimmed(line.substr(0, bar)), trimmed(line.substr(bar + 1, second_bar - bar - 1)), {}};
    std::istringstream counts(line.substr(second_bar + 1));
    std::string count;
    while (counts >> count && count[0] != '(') c.counts.push_back(std::stoull(count));
    cases.push_back(c);
  }
  return cases;
}

// "fen ;D1 20 ;D2 400 ..."
std::vector<PerftCase> read_epd_suite(const std::string& path) {
  std::vector<PerftCase> cases;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    // Suite lines carry no name, so cases are numbered 1, 2 and so on in the order they are read.
    PerftCase c{std::to_string(cases.size() + 1), trimmed(line.substr(0, semicolon)), {}};
    // Counts come in pairs of a depth tag such as ';D1' and a number. The tag is discarded, so the
    // counts must appear in depth order with none missing.
    std::istringstream counts(line.substr(semicolon));
    std::string depth;
    uint64_t count;
    while (counts >> depth >> count) c.counts.push_back(count);
    cases.push_back(c);
  }
  return cases;
}

void check_counts(const std::vector<PerftCase>& cases, uint64_t budget) {
  ASSERT_FALSE(cases.empty());
  testing::CapturedMessages messages;  // some positions repair their castling rights
  for (const PerftCase& c : cases) {
    EpdRecord record;
    ASSERT_TRUE(parse_epd(record, c.fen, true)) << c.name << ": " << c.fen;
    // Depths run upward and stop at the first expected count above the budget. For example,
    // 119060324 at depth 6 stops the loop there under kLeafBudget.
    for (size_t depth = 1; depth <= c.counts.size() && c.counts[depth - 1] <= budget; ++depth)
      ASSERT_EQ(perft(record, static_cast<int>(depth)), c.counts[depth - 1]) << c.name << " depth " << depth;
  }
}

const std::string kData = VELMORA_TEST_DATA;

TEST(Perft, ReferencePositions) { check_counts(read_reference_table(kData + "/perft.txt"), kLeafBudget); }

TEST(Perft, PublicSuite) { check_counts(read_epd_suite(kData + "/perftsuite-126.epd"), kLeafBudget); }

TEST(Perft, Chess960WithSharedFiles) { check_counts(read_epd_suite(kData + "/frc-shared-files.epd"), kLeafBudget); }

// Depth 0 counts the position itself as a single leaf.
TEST(Perft, DepthZeroAndOne) {
  const EpdRecord record = testing::record_of(kStartFen);
  EXPECT_EQ(perft(record, 0), 1u);
  EXPECT_EQ(perft(record, 1), 20u);
}

// Several minutes in Release: run by hand with --gtest_also_run_disabled_tests.
TEST(Perft, DISABLED_AllDepthsUpToTwoBillionLeaves) {
  constexpr uint64_t kDeep = 2'000'000'000;
  check_counts(read_reference_table(kData + "/perft.txt"), kDeep);
  check_counts(read_epd_suite(kData + "/perftsuite-126.epd"), kDeep);
  check_counts(read_epd_suite(kData + "/frc-shared-files.epd"), kDeep);
}

// The speed yardstick: perft 6 from the start, printed in leaves per second.
TEST(Perft, DISABLED_StartPositionDepthSixSpeed) {
  const EpdRecord record = testing::record_of(kStartFen);
  const auto start = std::chrono::steady_clock::now();
  const uint64_t leaves = perft(record, 6);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(leaves, 119060324u);
  // Divides the leaf count by elapsed seconds and by 1e6 to get millions of leaves per second.
  std::printf("perft 6: %llu leaves in %.3f s, %.1f M leaves/s\n", static_cast<unsigned long long>(leaves), seconds,
              leaves / seconds / 1e6);
}

}  // namespace
}  // namespace velmora
