#include "book/book_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "book_test_support.h"
#include "position/score.h"

namespace velmora {
namespace {

using testing::key_after;

// The layout other book tools share: a record written byte by byte for the
// position after 1.e4, whose key is fixed for good.
TEST(BookRecordBytes, MatchTheFileLayout) {
  ASSERT_EQ(key_after({"e4"}), 0x31fc5521fac9dd48ULL);
  const uint8_t bytes[kBookRecordSize] = {
      0x48, 0xdd, 0xc9, 0xfa,  // key low
      0x21, 0x55, 0xfc, 0x31,  // key high
      0x44, 0x01,              // flags: "!" and the engine-won bit, plus an unused high bit
      0x9c, 0xff,              // score -100
      0x10, 0x27,              // 10000 white wins
      0x01, 0x00, 0x02, 0x00,  // black wins, draws
      0x03, 0x00, 0x04, 0x00, 0xdc, 0xff};  // engine counters, the last one 65500

  BookRecord expected;
  expected.key = 0x31fc5521fac9dd48ULL;
  expected.flags = 0x0144;
  expected.score = -100;
  expected.white_wins = 10000;
  expected.black_wins = 1;
  expected.draws = 2;
  expected.engine_white_wins = 3;
  expected.engine_black_wins = 4;
  expected.engine_draws = 65500;

  EXPECT_EQ(decode_book_record(bytes), expected);
  const BookRecordBytes written = encode_book_record(expected);
  EXPECT_EQ(std::string(written.begin(), written.end()), std::string(std::begin(bytes), std::end(bytes)));
}

TEST(BookScore, EncodingAndDecoding) {
  struct Case {
    int score;
    int16_t stored;
    int read_back;
  };
  const Case cases[] = {
      {kNoScore, -32767, kNoScore},
      {0, 0, 0},
      {-35, -35, -35},
      {31000, 31000, 31000},     // the largest plain score
      {-31000, -31000, -31000},
      {32000, 32766, 32000},     // mate at once
      {31990, 32761, 31990},     // mate in 10 plies
      {31001, 32267, 31002},     // the far end of mates loses a ply
      {-31999, -32766, -31999},  // mated in one ply
      {-31990, -32762, -31991},
      {-32000, -32766, -31999},  // mated at once would be the no-score value: kept as a mate
      {32500, 32766, 32000},     // beyond any score: the nearest mate
      {-32600, -32766, -31999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(encode_book_score(c.score), c.stored);
    EXPECT_EQ(decode_book_score(c.stored), c.read_back);
  }
  EXPECT_EQ(decode_book_score(-32768), -32000);
}

TEST(BookScore, EveryMateStaysAMateOfItsSideWithinOnePly) {
  for (int score = 31001; score <= 32000; ++score) {
    for (int sign : {1, -1}) {
      const int16_t stored = encode_book_score(sign * score);
      ASSERT_NE(stored, kBookNoScore) << sign * score;
      const int back = decode_book_score(stored);
      ASSERT_TRUE(is_mate_score(back)) << sign * score;
      ASSERT_LE(std::abs(back - sign * score), 1) << sign * score;
    }
  }
}

TEST(BookCounters, SaturateAt65500) {
  BookRecord record;
  record.white_wins = 65499;
  add_book_game(record, BookOutcome::kWhiteWins);
  EXPECT_EQ(record.white_wins, 65500);
  // One counter at the limit freezes all three games counters.
  add_book_game(record, BookOutcome::kDraw);
  add_book_game(record, BookOutcome::kBlackWins);
  add_book_game(record, BookOutcome::kWhiteWins);
  EXPECT_EQ(record.draws, 0);
  EXPECT_EQ(record.black_wins, 0);
  EXPECT_EQ(record.white_wins, 65500);

  // The engine's counters stop one by one.
  record.engine_draws = 65500;
  add_engine_game(record, BookOutcome::kDraw);
  add_engine_game(record, BookOutcome::kBlackWins);
  EXPECT_EQ(record.engine_draws, 65500);
  EXPECT_EQ(record.engine_black_wins, 1);
}

TEST(BookFraction, CountsFewerThanTwoGamesAsOne) {
  EXPECT_DOUBLE_EQ(white_fraction(0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(white_fraction(1, 0, 0), 1.0);
  EXPECT_DOUBLE_EQ(white_fraction(0, 1, 0), 0.5);
  EXPECT_DOUBLE_EQ(white_fraction(26, 0, 24), 0.52);
  EXPECT_DOUBLE_EQ(white_fraction(10, 10, 20), 0.375);
}

}  // namespace
}  // namespace velmora
