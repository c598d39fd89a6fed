// The texts the book tools write about games: the engine's opening
// statistics and the score sheet of a game.
#include <gtest/gtest.h>

#include <string>

#include "book/pgn_statistics.h"
#include "book/score_sheet.h"
#include "host/game_record.h"
#include "book_test_support.h"

namespace velmora {
namespace {

using testing::Printed;
using testing::pgn_game;
using testing::ScratchDir;
using testing::write_bytes;

const char* const kSpanish = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7";
const char* const kSicilian = "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6";
const char* const kQueensGambit = "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 Be7 5. e3 O-O";

// Only games with a name containing Velmora are counted. The Anna-Boris game has no engine and the
// "*" game has no result. The Fred game, a half-move shorter, is also left out, as the totals of
// four games show. That gives 2 wins, 1 loss and 1 draw: (2 + 0.5) / 4 = 62.5%, and White's 2 of 3
// = 66.7%.
TEST(PgnStatistics, ScoresTheEnginesOpenings) {
  ScratchDir dir;
  write_bytes(dir.file("games.pgn"), pgn_game("Velmora 3.5.1", "Anna", "1-0", kSpanish) +
                                         pgn_game("Boris", "DeepVelmora 3.5.1", "1/2-1/2", kSicilian) +
                                         pgn_game("Velmora 3.5.1", "Carl", "0-1", kSpanish) +
                                         pgn_game("Velmora 3.5.1", "Dora", "1-0", kQueensGambit) +
                                         pgn_game("Anna", "Boris", "1-0", kSpanish) +
                                         pgn_game("Velmora 3.5.1", "Eve", "*", kSpanish) +
                                         pgn_game("Velmora 3.5.1", "Fred", "1-0", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O"));
  Printed printed;
  EXPECT_EQ(pgn_statistics(dir.file("games.pgn"), 1, printed.out()),
            "Velmora scored  62.5% (+02 -01 =01)\n"
            "With WHITE      66.7% (+02 -01 =00)\n"
            "With BLACK      50.0% (+00 -00 =01)\n"
            " 50.0% (  2 games) e4 w\n100.0% (  1 games) d4 w\n 50.0% (  1 games) e4 b");
  // The reading notice is the first message.
  EXPECT_EQ(printed.lines.front(), "=> Reading games in file '" + dir.file("games.pgn") + "'\n");
  // Depth 2 groups the games by their first two half-moves, so the same three lines now name the
  // reply as well.
  EXPECT_EQ(pgn_statistics(dir.file("games.pgn"), 2, printed.out()),
            "Velmora scored  62.5% (+02 -01 =01)\n"
            "With WHITE      66.7% (+02 -01 =00)\n"
            "With BLACK      50.0% (+00 -00 =01)\n"
            " 50.0% (  2 games) e4 e5 w\n100.0% (  1 games) d4 d5 w\n 50.0% (  1 games) e4 c5 b");

  write_bytes(dir.file("none.pgn"), pgn_game("Anna", "Boris", "1-0", kSpanish));
  // A file with no engine game, and a missing file, both return an empty string; only the missing
  // file adds the "No games found" message.
  EXPECT_EQ(pgn_statistics(dir.file("none.pgn"), 1, printed.out()), "");
  EXPECT_EQ(pgn_statistics(dir.file("missing.pgn"), 1, printed.out()), "");
  EXPECT_EQ(printed.lines.back(), "No games found in file " + dir.file("missing.pgn") + " !\n");
}

// Widths of 10, 8, 7 and 6 make one half-move column 31 characters wide.
std::string cell(const char* move, const char* score, int depth, const char* seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%10s%8s%7d%6s", move, score, depth, seconds);
  return text;
}

// The times of a game: each half-move's start and end.
void set_times(GameRecord& game, std::initializer_list<double> seconds) {
  // The clock starts at 100, and each half-move starts where the one before it ended. history()
  // needs an entry for every time given.
  double clock = 100;
  auto entry = game.history().begin();
  for (double used : seconds) {
    entry->start_time = clock;
    entry->end_time = clock += used;
    ++entry;
  }
}

// e5 was searched: its score of 15 shows as 0.15 and its depth as 9. Its principal variation
// predicted Nf3, and Nf3 is the move then played, so Nf3 carries a "*". The book move Nc6 scores
// -31995, five plies short of -32000, and shows as -Mat03.
TEST(ScoreSheet, ListsTwoHalfMovesARowWithThePredictedRepliesMarked) {
  GameRecord game;
  game.white_name = "Anna";
  game.black_name = "Velmora 3.5.1";
  game.tags.result = GameResult::kBlackWins;
  game.PlayMove(testing::move_in(game.current(), "e4"), kOpponentMove);
  game.PlayMove(testing::move_in(game.current(), "e5"), kSearchedMove);
  const Move nf3 = testing::move_in(game.current(), "Nf3");
  game.history()[1].score = 15;
  game.history()[1].iterations = 9;
  game.history()[1].principal_variation = {game.history()[1].move, nf3};
  game.PlayMove(nf3, kOpponentMove);
  game.PlayMove(testing::move_in(game.current(), "Nc6"), kBookMove);
  game.history()[3].score = -31995;
  set_times(game, {1.5, 2.0, 0.5, 0.0});
  const std::string head = "'Anna' - 'Velmora 3.5.1'\n0-1\n"
                           "        move     score  depth  time            move     score  depth  time\n";
  EXPECT_EQ(game_listing(game), head + "\n  1." + cell("e4 ", "0", 0, "1.5") + "        " +
                                     cell("e5 ", "0.15", 9, "2.0") + "\n  2." + cell("Nf3*", "0", 0, "0.5") +
                                     "        " + cell("Nc6 ", "-Mat03", 0, "0.0"));

  // After the new start the listing shows empty names and "*". With Black to move first, the white
  // cell of row 1 is 31 + 8 = 39 blanks. The score 32701 lies beyond the mate range and is listed
  // as 0.
  ASSERT_TRUE(game.SetStartPosition("4k3/8/8/8/8/8/4P3/4K3 b - -"));
  game.PlayMove(testing::move_in(game.current(), "Kd7"), kSearchedMove);
  game.history()[0].score = 32701;
  set_times(game, {0.3});
  EXPECT_EQ(game_listing(game), "'' - ''\n*\n        move     score  depth  time            move     score  depth  time\n"
                                "\n  1." + std::string(39, ' ') + cell("Kd7 ", "0", 0, "0.3"));
}

}  // namespace
}  // namespace velmora
