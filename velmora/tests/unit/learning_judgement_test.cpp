/*
 * Checks the judgements drawn from a game's history: a gaffe by the engine, a gaffe by the
 * opponent, a bad exit from the book, and the result inferred when none is given. game_ending
 * builds a game by playing a fixed move list, then overwrites the kinds and scores of the last
 * three history entries. Each test then varies those scores around the boundaries of its rule.
 */
#include "book/game_judgement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_test_support.h"
#include "host/game_record.h"

namespace velmora {
namespace {

// Eleven plies, enough for the longest game these tests build without wrapping.
const std::vector<const char*> kOpening = {"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6", "d3", "Bc5", "c3", "d6", "O-O"};
// The knights go out and back, so every four plies return to the starting position. Nine plies
// visit it three times: at the start, after 4 and after 8.
const std::vector<const char*> kShuffle = {"Nf3", "Nf6", "Ng1", "Ng8"};

// A game of `plies` half-moves whose last three entries have the given kinds
// and scores (entry -2, the reply, and entry 0); earlier entries are searched
// moves without a score.
GameRecord game_ending(int plies, int kindBefore, int scoreBefore, int kindNow, int scoreNow,
                       const std::vector<const char*>& moves = kOpening) {
  GameRecord game;
  for (int i = 0; i < plies; ++i) {
    // Moves wrap with i % size, so a longer game repeats the list.
    game.PlayMove(testing::move_in(game.current(), moves[static_cast<std::size_t>(i) % moves.size()]), kSearchedMove);
  }
  auto& history = game.history();
  // Entry plies-3 is the engine's previous move, entry plies-2 the opponent's reply, and entry
  // plies-1 the engine's latest move. Games shorter than three plies skip the earlier entries.
  if (plies >= 3) {
    history[plies - 3].kind = kindBefore;
    history[plies - 3].score = scoreBefore;
  }
  if (plies >= 2) history[plies - 2].kind = kOpponentMove;
  history[plies - 1].kind = kindNow;
  history[plies - 1].score = scoreNow;
  return game;
}

GameRecord scored(int plies, int before, int now) {
  return game_ending(plies, kSearchedMove, before, kSearchedMove, now);
}

TEST(Gaffe, TheEnginesScoreFellByFortyOrMore) {
  struct Case {
    int before, now;
    bool gaffe;
  };
  // A fall of 40 or more counts only when the earlier score lies between -100 and 240: 240→200 is
  // a gaffe but 241→201 and 250→210 are not, and -100→-140 is one but -101→-141 is not. A missing
  // score on either side never counts.
  const Case cases[] = {{30, -15, true},    {250, 210, false},  {-100, -140, true}, {-101, -141, false},
                        {30, -9, false},    {30, -10, true},    {240, 200, true},   {241, 201, false},
                        {kNoScore, -200, false}, {300, kNoScore, false}};
  for (const Case& c : cases) EXPECT_EQ(is_gaffe(scored(5, c.before, c.now)), c.gaffe) << c.before << " " << c.now;
  // A three-ply game is never judged a gaffe, while four plies with the same scores is one.
  EXPECT_FALSE(is_gaffe(scored(3, 30, -200)));
  EXPECT_TRUE(is_gaffe(scored(4, 30, -200)));
}

TEST(OpponentGaffe, TheEnginesScoreRoseByTwoHundredOrMore) {
  struct Case {
    int before, now;
    bool gaffe;
  };
  // A rise counts only from -50 or lower: -49→160 does not count, although it rises by 209. A rise
  // of 199 (-60→139) falls short.
  const Case cases[] = {{-60, 160, true}, {-50, 150, true}, {-49, 160, false}, {-60, 0, false}, {-60, 139, false},
                        {kNoScore, 400, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(is_opponent_gaffe(scored(6, c.before, c.now)), c.gaffe) << c.before << " " << c.now;
  }
  EXPECT_FALSE(is_opponent_gaffe(scored(3, -60, 160)));
}

TEST(LeftBookBadly, TheFirstSearchAfterABookMoveScoresBelowMinus35) {
  struct Case {
    int kind_before, now;
    bool bad;
  };
  // Only a score below -35 counts, and mate-range scores are cut off: -31998 counts, while -31999
  // and no score do not. The entry before the reply must be a book move.
  const Case cases[] = {{kBookMove, -36, true},       {kBookMove, -35, false},        {kBookMove, -31998, true},
                        {kBookMove, -31999, false},   {kBookMove, kNoScore, false},   {kSearchedMove, -200, false},
                        {kSearchedOffBook, -200, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(left_book_badly(game_ending(5, c.kind_before, kNoScore, kSearchedOffBook, c.now)), c.bad)
        << c.kind_before << " " << c.now;
  }
  EXPECT_TRUE(left_book_badly(game_ending(3, kBookMove, kNoScore, kSearchedMove, -36)));
  // With two plies no earlier kind is set, and entry 0 becomes the opponent's move, so no book
  // move comes before the search.
  EXPECT_FALSE(left_book_badly(game_ending(2, kBookMove, kNoScore, kSearchedMove, -36)));
}

TEST(InferResult, FromRepetitionOrTheLastScore) {
  struct Case {
    const char* name;
    GameRecord game;
    GameResult result;
  };
  const auto last_unscored = [](int plies, int before) {
    GameRecord game = scored(plies, kNoScore, kNoScore);
    game.history()[plies - 2].score = before;
    return game;
  };
  // Fewer than nine plies give no result. Scores are from the side that made the last move: under
  // 20 in size is a draw, 500 is not yet a win and 600 is. An unscored last move falls back on the
  // entry before it, scored by the other side. Repetition gives a draw whatever the score.
  const Case cases[] = {
      {"8 half-moves are too few", scored(8, 0, 900), GameResult::kUnknown},
      {"white moved last, winning", scored(9, 0, 600), GameResult::kWhiteWins},
      {"white moved last, losing", scored(9, 0, -600), GameResult::kBlackWins},
      {"level", scored(9, 0, 19), GameResult::kDraw},
      {"level the other way", scored(9, 0, -19), GameResult::kDraw},
      {"undecided", scored(9, 0, 20), GameResult::kUnknown},
      {"not yet won", scored(9, 0, 500), GameResult::kUnknown},
      {"black moved last, winning", scored(10, 0, 600), GameResult::kBlackWins},
      {"the move before the last", last_unscored(10, 600), GameResult::kWhiteWins},
      {"the move before the last, black", last_unscored(11, 600), GameResult::kBlackWins},
      {"no score at all", last_unscored(10, kNoScore), GameResult::kUnknown},
      {"threefold repetition", game_ending(9, kSearchedMove, 0, kSearchedMove, 900, kShuffle), GameResult::kDraw},
  };
  for (const Case& c : cases) EXPECT_EQ(infer_result(c.game), c.result) << c.name;
}

}  // namespace
}  // namespace velmora
