/*
 * Checks the store of learned positions and the EPD files behind it. A parsed EPD line becomes a
 * table entry only with enough depth and a valid score. Loading a file replaces the store's
 * contents and reports skipped lines. Appending and cleaning rewrite the file in place. The stores
 * are then fed into the transposition table before a search, and the writer's output is parsed
 * back to check that the fields survive.
 */
#include "book/learned_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/epd_lines.h"
#include "book/epd_writer.h"
#include "book_test_support.h"

namespace velmora {
namespace {

using testing::file_bytes;
using testing::position_after;
using testing::Printed;
using testing::ScratchDir;
using testing::write_bytes;

// EPD positions after 1.e4, 1.d4 and 1.c4, with the four board fields only, so the tests can
// append opcodes.
const std::string kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -";
const std::string kAfterD4 = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq -";
const std::string kAfterC4 = "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq -";

// Parses a line and converts it to a learned entry; the optional is empty when the record is
// refused.
std::optional<TTEntry> entry_of_line(const std::string& line) {
  EpdRecord record;
  EXPECT_TRUE(parse_epd(record, line, false)) << line;
  return learned_entry(record);
}

TEST(LearnedEntry, NeedsADepthOfTwoAndAScore) {
  // Rejected: depth 1, a depth with no score, and a score of 40000.
  EXPECT_FALSE(entry_of_line(kAfterE4 + " ce 15; acd 1;"));
  EXPECT_FALSE(entry_of_line(kAfterE4 + " acd 12;"));
  EXPECT_FALSE(entry_of_line(kAfterE4 + " ce 40000; acd 12;"));  // no score is that large

  const auto entry = entry_of_line(kAfterE4 + " ce 15; acd 2;");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->key(), position_after({"e4"}).position.key);
  EXPECT_EQ(entry->move, kEmptyMove);
  EXPECT_EQ(entry->bound(), kExactBound);
  EXPECT_FALSE(entry->mate_threat());
  EXPECT_EQ(entry->age(), 0);
  EXPECT_EQ(entry->depth(), 2);
  EXPECT_EQ(entry->score(), 15);

  // A depth of 400 is stored as 128, while the near-mate score is kept as written.
  EXPECT_EQ(entry_of_line(kAfterE4 + " ce -31990; acd 400;")->depth(), 128);  // the deepest the table holds
  EXPECT_EQ(entry_of_line(kAfterE4 + " ce -31990; acd 400;")->score(), -31990);
}

class LearningFileTest : public ::testing::Test {
 protected:
  std::string file() const { return dir_.file("z_learn.epd"); }
  ScratchDir dir_;
};

TEST_F(LearningFileTest, LoadsWholeLinesAndReportsWhatItSkipped) {
  // Three lines are loaded, the third replacing the first, which gives "1 duplicated". The shallow
  // c4 line is dropped without being counted. The blank line is not reported, the two non-position
  // lines are counted as skipped, and the last line lacks its newline, so it is reported and not
  // read.
  write_bytes(file(), kAfterE4 + " ce 15; acd 2;\n" +           // loaded
                          kAfterD4 + " id \"OB Learning\"; ce -40; acs 3; acd 9;\n" +  // loaded
                          kAfterE4 + " ce 25; acd 6;\n" +       // loaded again: replaces the first
                          kAfterC4 + " ce 5; acd 1;\n" +        // too shallow: ignored quietly
                          "\n" +                                // blank
                          "not an epd line at all\n" +          // skipped, counted
                          "\x01\x02\xff garbage;\n" +           // skipped, counted
                          kAfterC4 + " ce 77; ac");             // cut short: never read
  LearnedStore store;
  // This c4 entry is gone after loading, which the size of 2 and the failed c4 lookup confirm.
  store.Add(*entry_of_line(kAfterC4 + " ce 1; acd 3;"));  // loading starts afresh
  Printed printed;
  EXPECT_TRUE(load_epd_store(file(), store, printed.out()));
  EXPECT_EQ(printed.lines, (std::vector<std::string>{
                               ">'" + file() + "' ends with an incomplete line: it is not read\n",
                               ">2 lines of '" + file() + "' are not positions: they are skipped\n",
                               ">3 positions loaded from '" + file() + "' (1 duplicated)\n"}));
  EXPECT_EQ(store.size(), 2u);
  EXPECT_EQ(store.Find(position_after({"e4"}).position.key)->score(), 25);
  EXPECT_EQ(store.Find(position_after({"d4"}).position.key)->score(), -40);
  EXPECT_FALSE(store.Find(position_after({"c4"}).position.key));
}

TEST_F(LearningFileTest, AMissingFileIsNewsOnlyWhenAskedForByName) {
  LearnedStore store;
  Printed printed;
  // The startup loader stays silent when the file is missing, while a direct load returns false
  // and reports it.
  load_learning_at_startup(store, printed.out(), file());
  EXPECT_TRUE(printed.lines.empty());
  EXPECT_FALSE(load_epd_store(file(), store, printed.out()));
  EXPECT_EQ(printed.lines, std::vector<std::string>{">The File '" + file() + "' can't be opened\n"});
}

TEST_F(LearningFileTest, AppendingKeepsEveryByteOfTheFile) {
  Printed printed;
  ASSERT_TRUE(append_epd_line(file(), "first", printed.out()));
  ASSERT_TRUE(append_epd_line(file(), "second", printed.out()));
  EXPECT_EQ(file_bytes(file()), "first\nsecond\n");

  // A truncated last line stays last, untouched, and is still not read.
  write_bytes(file(), "first\r\nhalf a li");
  // The new line goes before the unterminated tail. The earlier CRLF line is kept as it was.
  ASSERT_TRUE(append_epd_line(file(), "second", printed.out()));
  EXPECT_EQ(file_bytes(file()), "first\r\nsecond\nhalf a li");
  EXPECT_TRUE(printed.lines.empty());
  // Only the learning file is in the directory after appending.
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"z_learn.epd"});
}

TEST_F(LearningFileTest, AFailedAppendLeavesTheFileAsItWasAndSaysSo) {
  const std::string before(300, 'x');
  write_bytes(file(), before + "\n");
  Printed printed;
  {
    testing::FileSizeLimit limit(100);
    EXPECT_FALSE(append_epd_line(file(), "new line", printed.out()));
  }
  ASSERT_EQ(printed.lines.size(), 1u);
  // The message starts with the file name and the failure reason, but the reason's text is not
  // fixed.
  EXPECT_EQ(printed.lines[0].rfind(">Can't write '" + file() + "' (write failed: ", 0), 0u) << printed.lines[0];
  EXPECT_EQ(file_bytes(file()), before + "\n");
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"z_learn.epd"});
}

TEST_F(LearningFileTest, CleaningRemovesRepeatedPositionsAndOptionallyThoseWithoutABestMove) {
  // Lines: e4 (bm e5), e4 again (bm c5), a comment, d4 with no best move, c4 (bm e5), d4 again (bm
  // d5), and an unterminated tail.
  const std::string text = kAfterE4 + " bm e5; ce 5;\n" + kAfterE4 + " bm c5;\n" + "some comment\n" + kAfterD4 +
                           " ce 5; acd 4;\n" + kAfterC4 + " bm e5;\n" + kAfterD4 + " bm d5;\n" + "tail";
  write_bytes(file(), text);
  Printed printed;
  clean_epd_file(file(), false, printed.out());
  // Without the strict flag, the first line of each position is kept and the second e4 and d4
  // lines go. The comment and the tail are untouched.
  EXPECT_EQ(file_bytes(file()), kAfterE4 + " bm e5; ce 5;\n" + "some comment\n" + kAfterD4 + " ce 5; acd 4;\n" +
                                    kAfterC4 + " bm e5;\n" + "tail");
  EXPECT_EQ(printed.lines, (std::vector<std::string>{"Removing duplicate EPD from '" + file() + "'\n",
                                                     "2 duplicate EPD removed from '" + file() + "'\n"}));

  write_bytes(file(), text);
  Printed strict;
  clean_epd_file(file(), true, strict.out());
  // With the strict flag, the first d4 line goes for lacking a best move. The later d4 line is
  // then no longer a duplicate and stays, so the report is one duplicate and one without a best
  // move.
  EXPECT_EQ(file_bytes(file()), kAfterE4 + " bm e5; ce 5;\n" + "some comment\n" + kAfterC4 + " bm e5;\n" +
                                    kAfterD4 + " bm d5;\n" + "tail");
  EXPECT_EQ(strict.lines, (std::vector<std::string>{
                              "Removing duplicate EPD from '" + file() + "'\n",
                              "Removing also all position without a best move in '" + file() + "'\n",
                              "1 duplicate EPD removed from '" + file() + "'\n",
                              "1 EPD without a best move removed from '" + file() + "'\n"}));

  Printed missing;
  clean_epd_file(dir_.file("none.epd"), false, missing.out());
  EXPECT_EQ(missing.lines.back(), "Can't open '" + dir_.file("none.epd") + "'\n");
}

TEST(LearnedPositions, GoIntoTheTableBeforeASearch) {
  LearningStores stores;
  stores.learned.Add(*entry_of_line(kAfterE4 + " ce -20; acd 7;"));
  stores.learned.Add(*entry_of_line(kAfterD4 + " ce 30; acd 5;"));
  stores.book_evaluated.Add(*entry_of_line(kAfterC4 + " ce 12; acd 12;"));
  const uint64_t e4 = position_after({"e4"}).position.key;
  const uint64_t c4 = position_after({"c4"}).position.key;

  TranspositionTable table;
  table.set_size(1);
  Printed printed;
  // With these flags, only the book-evaluated c4 entry goes in. The second set of flags still
  // leaves e4 out; only the third call, with all three flags true, adds the two learned positions.
  feed_learned_positions(stores, false, true, table, false, printed.out());
  EXPECT_EQ(printed.lines, std::vector<std::string>{">1 OB evaluated positions added in the HashTables\n"});
  EXPECT_TRUE(table.find(c4));
  EXPECT_FALSE(table.find(e4));
  feed_learned_positions(stores, true, false, table, false, printed.out());
  EXPECT_FALSE(table.find(e4));

  printed.lines.clear();
  feed_learned_positions(stores, true, true, table, true, printed.out());
  EXPECT_EQ(printed.lines, (std::vector<std::string>{">1 OB evaluated positions added in the HashTables\n",
                                                     ">2 learned positions added in the HashTables\n"}));
  const auto stored = table.find(e4);
  ASSERT_TRUE(stored);
  // The table keeps the learned score, depth and exact bound.
  EXPECT_EQ(stored->score(), -20);
  EXPECT_EQ(stored->depth(), 7);
  EXPECT_EQ(stored->bound(), kExactBound);
}

TEST(EpdWriter, WritesTheOpcodesInOrderAndReadsBack) {
  EpdRecord record = position_after({"e4", "e5", "Nf3"});
  record.best_moves = {testing::move_in(record, "Nc6")};
  record.avoid_moves = {testing::move_in(record, "f6"), testing::move_in(record, "Qh4")};
  record.id = "OB Learning";
  record.ce = -35;
  record.acn = 123456;
  record.acs = 4;
  record.acd = 11;
  EpdRecord line = record;
  // The variation's moves are read in successive positions on a copy, so the record's own position
  // stays where it was.
  for (const char* text : {"Nc6", "Bb5", "a6"}) {
    const Move move = testing::move_in(line, text);
    record.principal_variation.push_back(move);
    apply_move(line, move);
  }
  record.pm_time = 250;
  const std::string text = write_epd(record);
  // The opcodes come out in a fixed order: bm, am, id, ce, acn, acs, acd, pm, pv, pm_time. The pm
  // value is the first move of the variation.
  EXPECT_EQ(text,
            "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - bm Nc6; am f6 Qh4; id \"OB Learning\"; "
            "ce -35; acn 123456; acs 4; acd 11; pm Nc6; pv Nc6 Bb5 a6; pm_time 250;");
  EpdRecord back;
  ASSERT_TRUE(parse_epd(back, text, false));
  EXPECT_EQ(back.best_moves, record.best_moves);
  EXPECT_EQ(back.avoid_moves, record.avoid_moves);
  EXPECT_EQ(back.principal_variation, record.principal_variation);
  EXPECT_EQ(back.ce, -35);
  EXPECT_EQ(back.acs, 4);
  EXPECT_EQ(back.acd, 11);
  EXPECT_EQ(back.acn, 123456);
  EXPECT_EQ(back.pm_time, 250);
  EXPECT_EQ(back.position.key, record.position.key);

  // A record with nothing set writes just the four position fields, with no trailing separator.
  EXPECT_EQ(write_epd(position_after({})), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
}

}  // namespace
}  // namespace velmora
