/*
 * Tests learning from a played game: book_learn walks the engine's moves and updates the engine
 * counters and flags of the book records they reach. The walk stops at the first of those
 * positions that is not in the book. The file is rewritten in place, and one progress line gives
 * the number of changes. The fixture writes a book of four records in key order followed by five
 * stray bytes, so byte-for-byte comparisons also show that the tail survives. The tests cover the
 * engine's colour and the result, repeated positions and saturated counters, the colour found from
 * player names, a start with Black to move, games that change nothing, and rewrites that fail.
 */
#include "book/book_learning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_file.h"
#include "book_test_support.h"
#include "host/game_record.h"

namespace velmora {
namespace {

using testing::book_entry;
using testing::file_bytes;
using testing::key_after;
using testing::move_in;
using testing::Printed;
using testing::record_bytes;
using testing::ScratchDir;
using testing::write_bytes;

// 1.e4 e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3, which gives White the four half-moves e4, Nf3, Bc4 and d3.
const std::vector<const char*> kItalian = {"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6", "d3"};

// Every move is played as an opponent move from the given start, then the engine's side and the
// result are set; a start position that fails to load counts as a test failure.
GameRecord game_of(const std::vector<const char*>& moves, int engineSide, GameResult result,
                   const std::string& fen = kStartFen) {
  GameRecord game;
  EXPECT_TRUE(game.SetStartPosition(fen));
  for (const char* text : moves) game.PlayMove(move_in(game.current(), text), kOpponentMove);
  game.engine_side = engineSide;
  game.tags.result = result;
  return game;
}

// A missing key fails the test and returns a default record.
BookRecord read_record(const std::string& path, uint64_t key) {
  BookRecord record;
  EXPECT_TRUE(book_find(key, record, path));
  return record;
}

class BookLearningTest : public ::testing::Test {
 protected:
  BookLearningTest() {
    after_e4_ = book_entry(key_after({"e4"}), 10, 5, 5);
    after_e5_ = book_entry(key_after({"e4", "e5"}), 8, 4, 4);
    after_nf3_ = book_entry(key_after({"e4", "e5", "Nf3"}), 6, 3, 3);
    // The record starts with the engine-lost flag and kGoodMove, so the tests can see the result
    // flag replaced while kGoodMove is kept.
    after_nf3_.flags = kBookEngineLost | kGoodMove;
    // After 3.Bc4 the book has nothing, so the walk ends before 4.d3.
    after_d3_ = book_entry(key_after({"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6", "d3"}), 1, 1, 1);
  }

  // The records in key order, then bytes that make no whole record.
  void WriteBook(std::vector<BookRecord> records) {
    // Sorted as write_book does, but the raw tail is added after the records.
    std::sort(records.begin(), records.end(), [](const BookRecord& a, const BookRecord& b) { return a.key < b.key; });
    std::string bytes;
    for (const BookRecord& record : records) bytes += record_bytes(record);
    write_bytes(book(), bytes + kTail);
  }
  void WriteStandardBook() { WriteBook({after_e4_, after_e5_, after_nf3_, after_d3_}); }
  std::string book() const { return dir_.file("z_book.bin"); }
  // The progress line book_learn is expected to print.
  std::string updating(int changes) const {
    return ">Updating '" + book() + "' : " + std::to_string(changes) + " changes\n";
  }

  // Five bytes make no whole record: with four 24-byte records the book is 4 x 24 + 5 = 101 bytes.
  static constexpr const char* kTail = "\x01\x02\x03\x04\x05";
  ScratchDir dir_;
  BookRecord after_e4_, after_e5_, after_nf3_, after_d3_;
};

// White's moves reach the positions after e4, Nf3, Bc4 and d3. The first two are in the book and
// the one after Bc4 is not, so only two records change. The position after e5 belongs to the
// opponent and the one after d3 lies beyond the stop, so both stay as they were.
TEST_F(BookLearningTest, MarksTheEnginesPositionsUntilTheFirstOneOutOfBook) {
  WriteStandardBook();
  Printed printed;
  book_learn(game_of(kItalian, kWhite, GameResult::kWhiteWins), printed.out(), book());
  EXPECT_EQ(printed.lines, std::vector<std::string>{updating(2)});

  BookRecord e4 = after_e4_;
  e4.engine_white_wins = 1;
  e4.flags = kBookEngineWon;
  BookRecord nf3 = after_nf3_;
  nf3.engine_white_wins = 1;
  nf3.flags = kBookEngineWon | kGoodMove;
  std::vector<BookRecord> expected = {e4, after_e5_, nf3, after_d3_};
  std::sort(expected.begin(), expected.end(), [](const BookRecord& a, const BookRecord& b) { return a.key < b.key; });
  std::string bytes;
  for (const BookRecord& record : expected) bytes += record_bytes(record);
  EXPECT_EQ(file_bytes(book()), bytes + kTail);
  // No temporary or backup file is left beside the book.
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"z_book.bin"});
}

// A fresh book for each case. The engine counters follow the colour that won, while the flag
// follows whether the engine's own side won: a Black engine in a game White won gets
// engine_white_wins 1 and kBookEngineLost.
TEST_F(BookLearningTest, CountsTheResultForTheEnginesColour) {
  struct Case {
    int side;
    GameResult result;
    uint64_t first_key;  // the first position the engine's move reached
    int white_wins, black_wins, draws;
    uint16_t flags;
  };
  const Case cases[] = {
      {kWhite, GameResult::kWhiteWins, after_e4_.key, 1, 0, 0, kBookEngineWon},
      {kWhite, GameResult::kBlackWins, after_e4_.key, 0, 1, 0, kBookEngineLost},
      {kWhite, GameResult::kDraw, after_e4_.key, 0, 0, 1, 0},
      {kBlack, GameResult::kWhiteWins, after_e5_.key, 1, 0, 0, kBookEngineLost},
      {kBlack, GameResult::kBlackWins, after_e5_.key, 0, 1, 0, kBookEngineWon},
  };
  for (const Case& c : cases) {
    WriteStandardBook();
    book_learn(game_of(kItalian, c.side, c.result), {}, book());
    const BookRecord record = read_record(book(), c.first_key);
    EXPECT_EQ(record.engine_white_wins, c.white_wins);
    EXPECT_EQ(record.engine_black_wins, c.black_wins);
    EXPECT_EQ(record.engine_draws, c.draws);
    EXPECT_EQ(record.flags, c.flags);
    // The plain game counters stay as written: 10+5+5 = 20 after e4 and 8+4+4 = 16 after e5, hence
    // 20 - 4 when the engine plays Black.
    EXPECT_EQ(record.white_wins + record.black_wins + record.draws, 20 - (c.side == kBlack) * 4);
  }
}

// The White engine plays Nf3, Ng1, Nf3 and Ng1, so it reaches each of the two positions twice,
// which makes 4 changes. afterNf3 goes from 0 draws to 2, while backHome goes from 65499 to 65500
// and stays there on its second visit, which still counts as a change.
TEST_F(BookLearningTest, APositionReachedTwiceCountsTwiceAndCountersSaturate) {
  BookRecord afterNf3 = book_entry(key_after({"Nf3"}), 1, 1, 1);
  BookRecord backHome = book_entry(key_after({"Nf3", "Nf6", "Ng1"}), 1, 1, 1);
  backHome.engine_draws = 65499;
  WriteBook({afterNf3, backHome});
  Printed printed;
  book_learn(game_of({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1"}, kWhite, GameResult::kDraw), printed.out(),
             book());
  EXPECT_EQ(printed.lines, std::vector<std::string>{updating(4)});
  EXPECT_EQ(read_record(book(), afterNf3.key).engine_draws, 2);
  EXPECT_EQ(read_record(book(), backHome.key).engine_draws, 65500);
}

// With no side set, the colour comes from the names: "DeepVelmora 3.5.1" and the lower-case
// "velmora" both match, and White is chosen when both names match.
TEST_F(BookLearningTest, TheEnginesSideComesFromItsNamesAfterForce) {
  GameRecord game = game_of(kItalian, GameRecord::kNoSide, GameResult::kWhiteWins);
  EXPECT_EQ(engine_colour(game), GameRecord::kNoSide);
  game.black_name = "DeepVelmora 3.5.1";
  EXPECT_EQ(engine_colour(game), kBlack);
  game.white_name = "velmora";
  EXPECT_EQ(engine_colour(game), kWhite);
}

// The game starts after 1.e4 with Black to move. The engine's e5 reaches a book position, and the
// walk then stops after Nc6, which is not in the book. after_nf3_ is the opponent's position and
// is not touched.
TEST_F(BookLearningTest, WalksTheEnginesMovesFromAStartWithBlackToMove) {
  const std::string fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -";
  WriteStandardBook();
  book_learn(game_of({"e5", "Nf3", "Nc6"}, kBlack, GameResult::kBlackWins, fen), {}, book());
  EXPECT_EQ(read_record(book(), after_e5_.key).engine_black_wins, 1);
  EXPECT_EQ(read_record(book(), after_nf3_.key).engine_black_wins, 0);
}

// An unknown result and a game with no engine side leave the book alone. learn_from_result changes
// nothing with its flag false, nor with the six-half-move game that ends on Black's Nf6, even with
// the flag set.
TEST_F(BookLearningTest, LeavesTheBookAloneWhenThereIsNothingToLearn) {
  WriteStandardBook();
  const std::string before = file_bytes(book());
  Printed printed;
  book_learn(game_of(kItalian, kWhite, GameResult::kUnknown), printed.out(), book());
  book_learn(game_of(kItalian, GameRecord::kNoSide, GameResult::kWhiteWins), printed.out(), book());
  learn_from_result(game_of({"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, kWhite, GameResult::kWhiteWins), true,
                    printed.out(), book());
  learn_from_result(game_of(kItalian, kWhite, GameResult::kWhiteWins), false, printed.out(), book());
  EXPECT_TRUE(printed.lines.empty());
  EXPECT_EQ(file_bytes(book()), before);

  learn_from_result(game_of(kItalian, kWhite, GameResult::kWhiteWins), true, printed.out(), book());
  EXPECT_EQ(printed.lines, std::vector<std::string>{updating(2)});

  Printed missing;
  // A missing book still gives the progress line, with 0 changes.
  book_learn(game_of(kItalian, kWhite, GameResult::kWhiteWins), missing.out(), dir_.file("none.bin"));
  EXPECT_EQ(missing.lines, std::vector<std::string>{">Updating '" + dir_.file("none.bin") + "' : 0 changes\n"});
}

// A read-only book and a size limit below the book's 101 bytes must each leave the file
// byte-for-byte unchanged, print an explanation and then report 0 changes.
TEST_F(BookLearningTest, AFailedRewriteLeavesTheBookAsItWasAndSaysSo) {
  WriteStandardBook();
  const std::string before = file_bytes(book());
  {
    testing::UnwritableFile locked(book());
    Printed printed;
    book_learn(game_of(kItalian, kWhite, GameResult::kWhiteWins), printed.out(), book());
    EXPECT_EQ(printed.lines, (std::vector<std::string>{
                                 ">Can't update '" + book() + "' (the file is read-only): it is left as it was\n",
                                 updating(0)}));
  }
  EXPECT_EQ(file_bytes(book()), before);
  {
    testing::FileSizeLimit limit(40);  // the book is 101 bytes
    Printed printed;
    book_learn(game_of(kItalian, kWhite, GameResult::kWhiteWins), printed.out(), book());
    ASSERT_EQ(printed.lines.size(), 2u);
    // rfind at position 0 checks only the prefix, because the text after "write failed: " can
    // vary.
    EXPECT_EQ(printed.lines[0].rfind(">Can't update '" + book() + "' (write failed: ", 0), 0u) << printed.lines[0];
    EXPECT_EQ(printed.lines[1], updating(0));
  }
  EXPECT_EQ(file_bytes(book()), before);
  // The failed rewrites leave no partial or temporary file behind.
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"z_book.bin"});
}

}  // namespace
}  // namespace velmora
