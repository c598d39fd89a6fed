/*
 * Judges the engine's play from the scores stored in a PlayedGame's history. It compares the last
 * entry with the one two plies back. The gaffe checks compare those two scores, and
 * left_book_badly also requires the entry two back to be a book move. infer_result turns the last
 * available score into a result seen from white.
 */
#include "book/game_judgement.h"

#include <cstdlib>

#include "position/score.h"

namespace velmora {
namespace {

constexpr int kMinimumInferredPlies = 9;
constexpr int kDecisiveScore = 500;
constexpr int kLevelScore = 20;

// The score of entry `back` plies before the last one.
int score_back(const PlayedGame& game, int back) { return game.history()[game.PlyCount() - 1 - back].score; }

bool both_scored(const PlayedGame& game) {
  return score_back(game, 0) != kNoScore && score_back(game, 2) != kNoScore;
}

int occurrences_of_current(const PlayedGame& game) {
  const uint64_t key = game.current().position.key;
  int count = 1;
  // Counts the history entries whose position before the move equals the current one, plus one for
  // the current position; three means threefold repetition.
  for (const HistoryEntry& entry : game.history()) count += entry.key_before == key;
  return count;
}

GameResult swapped(GameResult result) {
  if (result == GameResult::kWhiteWins) return GameResult::kBlackWins;
  if (result == GameResult::kBlackWins) return GameResult::kWhiteWins;
  return result;
}

// The verdict of a score as if white had made the move it belongs to.
GameResult verdict_for_white_mover(int score) {
  if (score > kDecisiveScore) return GameResult::kWhiteWins;
  if (score < -kDecisiveScore) return GameResult::kBlackWins;
  if (std::abs(score) < kLevelScore) return GameResult::kDraw;
  return GameResult::kUnknown;
}

}  // namespace

bool is_gaffe(const PlayedGame& game) {
  if (game.PlyCount() <= 3 || !both_scored(game)) return false;
  const int now = score_back(game, 0);
  const int before = score_back(game, 2);
  // Example: a fall from 30 to -20 drops by 50, so it is a gaffe, while a start of -150 is too low
  // to count.
  return now <= 200 && before >= -100 && before - now >= 40;
}

bool is_opponent_gaffe(const PlayedGame& game) {
  if (game.PlyCount() <= 3 || !both_scored(game)) return false;
  const int now = score_back(game, 0);
  const int before = score_back(game, 2);
  return before <= -50 && now > 0 && now - before >= 200;
}

bool left_book_badly(const PlayedGame& game) {
  if (game.PlyCount() <= 2 || game.history()[game.PlyCount() - 3].kind != kBookMove) return false;
  const int now = score_back(game, 0);
  return std::abs(now) < kMateScore - 1 && now < -35;
}

GameResult infer_result(const PlayedGame& game) {
  if (game.PlyCount() < kMinimumInferredPlies) return GameResult::kUnknown;
  if (occurrences_of_current(game) >= 3 || game.FiftyCounter() >= 100) return GameResult::kDraw;
  int back = 0;
  // When the last entry has no score, the one before it is read instead; it was made by the other
  // side, so its verdict is swapped below.
  if (score_back(game, 0) == kNoScore) back = 1;
  const int score = score_back(game, back);
  if (score == kNoScore) return GameResult::kUnknown;
  GameResult result = verdict_for_white_mover(score);
  if (game.SideToMove() == kWhite) result = swapped(result);  // black made the last move
  if (back == 1) result = swapped(result);
  return result;
}

}  // namespace velmora
