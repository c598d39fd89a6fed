// Leaf counts of the generator and make against reference tables; the
// engine itself has no perft command.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace glimmerock {
namespace {

#ifdef NDEBUG
// Depths whose reference count exceeds this budget are not run.
constexpr uint64_t kLeafBudget = 1'000'000;
#else
constexpr uint64_t kLeafBudget = 150'000;  // sanitized builds are slow
#endif

uint64_t perft(int ply, int depth) {
  Move moves[kMaxMoves];
  int n = generate_moves(ply, 1, 0, moves);
  uint64_t leaves = 0;
  for (int i = 0; i < n; ++i) {
    make_move(ply, moves[i]);
    const PlyRecord& after = g_stack[ply + 1];
    // The generated moves may leave the mover's king attacked; the side that just moved is
    // -after.side, and such moves are skipped and not counted.
    if (in_check(after, -after.side)) continue;
    // At depth 1 each legal move counts as one leaf, so the last ply is made but never expanded.
    leaves += depth == 1 ? 1 : perft(ply + 1, depth - 1);
  }
  return leaves;
}

struct Reference {
  std::string name, fen;
  std::vector<uint64_t> counts;
};

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// "name | FEN | counts..." rows; the counts may be followed by a remark.
std::vector<Reference> table_rows() {
  std::ifstream in(GLIMMEROCK_TEST_DATA "/perft.txt");
  std::vector<Reference> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
    // Lines with fewer than two bars, such as headers, are skipped.
    if (bar2 == std::string::npos) continue;
    Reference ref{trim(line.substr(0, bar1)), trim(line.substr(bar1 + 1, bar2 - bar1 - 1)), {}};
    std::istringstream counts(line.substr(bar2 + 1));
    // Extraction stops at the first non-number, which drops a trailing remark.
    for (uint64_t c; counts >> c;) ref.counts.push_back(c);
    rows.push_back(ref);
  }
  return rows;
}

// Every sixth position of the 126-position suite: "FEN ;D1 n ;D2 n ...".
std::vector<Reference> suite_sample() {
  std::ifstream in(GLIMMEROCK_TEST_DATA "/perftsuite-126.epd");
  std::vector<Reference> rows;
  int index = 0;
  for (std::string line; std::getline(in, line); ++index) {
    // Indexes 0, 6, 12 and so on are kept, 21 of the 126 lines, each named by its line number
    // counted from 1.
    if (index % 6 != 0) continue;
    size_t semi = line.find(';');
    Reference ref{"suite line " + std::to_string(index + 1), trim(line.substr(0, semi)), {}};
    std::istringstream fields(line.substr(semi));
    // Each pair is a depth tag such as ;D1, read as a word and discarded, then its count.
    for (std::string depth; fields >> depth;) {
      uint64_t c;
      if (fields >> c) ref.counts.push_back(c);
    }
    rows.push_back(ref);
  }
  return rows;
}

void check_counts(const std::vector<Reference>& rows) {
  ASSERT_FALSE(rows.empty());
  for (const Reference& ref : rows) {
    testing::set_position(ref.fen);
    // Counts grow with depth, so the loop stops at the first one over budget: with counts 20, 400,
    // 8902, 197281, 4865609 a release build checks depths 1 to 4.
    for (size_t d = 0; d < ref.counts.size() && ref.counts[d] <= kLeafBudget; ++d)
      EXPECT_EQ(perft(0, int(d) + 1), ref.counts[d]) << ref.name << " depth " << d + 1 << ": " << ref.fen;
  }
}

TEST(Perft, ReferenceTable) { check_counts(table_rows()); }

TEST(Perft, SuiteSample) { check_counts(suite_sample()); }

}  // namespace
}  // namespace glimmerock
