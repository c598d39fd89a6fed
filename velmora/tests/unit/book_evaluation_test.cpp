#include "book/book_evaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_file.h"
#include "book/epd_writer.h"
#include "book_test_support.h"

namespace velmora {
namespace {

using testing::book_entry;
using testing::key_after;
using testing::Printed;
using testing::ScratchDir;
using testing::write_book;
using testing::write_bytes;

// Stands in for the search: the score is the number of the analysis.
struct FakeAnalysis {
  std::vector<uint64_t> searched;
  PositionAnalysis function() {
    return [this](const EpdRecord& position, int depth) {
      EXPECT_EQ(depth, kBookEvalDepth);
      searched.push_back(position.position.key);
      EpdRecord result = position;
      result.acd = depth;
      result.acs = 1;
      result.ce = static_cast<int>(searched.size()) * 10;
      return result;
    };
  }
};

class BookEvaluationTest : public ::testing::Test {
 protected:
  BookEvaluation Job(FakeAnalysis& analysis, Printed& printed) {
    BookEvaluation job;
    job.book = dir_.file("z_book.bin");
    job.evaluations = dir_.file("velmora_book_eval.epd");
    job.style = &style_;
    job.store = &store_;
    job.analyse = analysis.function();
    job.out = printed.out();
    return job;
  }
  int ScoreOf(uint64_t key) {
    BookRecord record;
    EXPECT_TRUE(book_find(key, record, dir_.file("z_book.bin")));
    return decode_book_score(record.score);
  }

  ScratchDir dir_;
  StyleBook style_;
  LearnedStore store_;
};

// The book knows 1.e4 e5 and 1.d4; the style book adds 1.c4. The walk
// searches each of them (children first) and the start, and writes the
// scores into the book, adding the style book's position it lacked.
TEST_F(BookEvaluationTest, SearchesEveryBookPositionOnceAndStoresTheScores) {
  write_book(dir_.file("z_book.bin"), {book_entry(key_after({"e4"}), 3, 1, 1), book_entry(key_after({"e4", "e5"}), 3, 1, 1),
                                       book_entry(key_after({"d4"}), 3, 1, 1), book_entry(key_after({"h4", "h5"}), 1, 0, 0)});
  write_bytes(dir_.file("z_style.txt"), "1.c4! e5\n");
  style_.Load(dir_.file("z_style.txt"), {});
  FakeAnalysis analysis;
  Printed printed;
  ASSERT_TRUE(evaluate_book(Job(analysis, printed))) << printed.all();

  ASSERT_EQ(analysis.searched.size(), 5u);
  EXPECT_EQ(analysis.searched.back(), testing::position_after({}).position.key);
  const auto order = [&](uint64_t key) {
    return std::find(analysis.searched.begin(), analysis.searched.end(), key) - analysis.searched.begin();
  };
  EXPECT_LT(order(key_after({"e4", "e5"})), order(key_after({"e4"})));
  for (uint64_t key : {key_after({"e4"}), key_after({"e4", "e5"}), key_after({"d4"}), key_after({"c4"})}) {
    EXPECT_EQ(ScoreOf(key), (order(key) + 1) * 10);
  }
  BookRecord unreached;
  ASSERT_TRUE(book_find(key_after({"h4", "h5"}), unreached, dir_.file("z_book.bin")));
  EXPECT_EQ(unreached.score, kBookNoScore);
  // Appended, not concatenated: gcc 12 warns falsely (-Wrestrict) on "'" + text.
  std::string entries_line = "'";
  entries_line.append(dir_.file("z_book.bin")).append("' has 4 entries.\n");
  EXPECT_TRUE(printed.has(entries_line));
  EXPECT_TRUE(printed.has("0 of them are already evaluated.\n"));
  EXPECT_TRUE(printed.has("4 moves evaluated after the update.\n"));
  EXPECT_EQ(store_.size(), 5u);

  // A second run finds every analysis in the file and searches nothing.
  store_.Clear();
  FakeAnalysis again;
  ASSERT_TRUE(evaluate_book(Job(again, printed)));
  EXPECT_TRUE(again.searched.empty());
}

// An evaluation cut short left its first results in the file: the next run
// searches only the rest.
TEST_F(BookEvaluationTest, GoesOnWhereAnEarlierRunStopped) {
  write_book(dir_.file("z_book.bin"), {book_entry(key_after({"e4"}), 3, 1, 1), book_entry(key_after({"d4"}), 3, 1, 1)});
  EpdRecord analysed = testing::position_after({"e4"});
  analysed.acd = 12;
  analysed.ce = -25;
  write_bytes(dir_.file("velmora_book_eval.epd"), write_epd(analysed) + "\n" + write_epd(analysed) + "\n");
  FakeAnalysis analysis;
  Printed printed;
  ASSERT_TRUE(evaluate_book(Job(analysis, printed))) << printed.all();
  EXPECT_EQ(analysis.searched.size(), 2u);  // d4 and the start
  EXPECT_EQ(ScoreOf(key_after({"e4"})), -25);
  EXPECT_TRUE(printed.has(">Move already analysed before\n"));
  EXPECT_TRUE(printed.has("1 duplicate EPD removed from '" + dir_.file("velmora_book_eval.epd") + "'\n"));
}

TEST_F(BookEvaluationTest, LeavesABookItCannotReadAsItWas) {
  write_bytes(dir_.file("z_book.bin"), testing::record_bytes(book_entry(9, 5, 0, 0)) +
                                            testing::record_bytes(book_entry(5, 5, 0, 0)));
  FakeAnalysis analysis;
  Printed printed;
  EXPECT_FALSE(evaluate_book(Job(analysis, printed)));
  EXPECT_EQ(testing::file_bytes(dir_.file("z_book.bin")).size(), 48u);
}

}  // namespace
}  // namespace velmora
