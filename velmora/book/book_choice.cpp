/*
 * Builds the engine's book move. Each candidate from book_candidates is weighed by book_weight and
 * sorted best first. Every candidate that carries data is printed, and the move is drawn at random
 * from those whose weight lies within a margin of the best. book_applicable reads the game history
 * to decide whether the book is asked at all.
 */
#include "book/book_choice.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "book/book_weight.h"
#include "book/played_game.h"

namespace velmora {
namespace {

// The kept moves lie within the margin below the best weight, but never below the floor. When even
// the best weight is under the floor, no move is kept and the search takes over.
constexpr double kMinimumThreshold = 0.35;
constexpr double kThresholdMargin = 0.05;

struct Weighed {
  BookCandidate candidate;
  double weight;
};

// A candidate without games, annotation or score is still weighed, but its line is not printed.
bool carries_data(const BookCandidate& c) {
  return c.games > 0 || c.engine_games > 0 || c.annotation != 0 || c.score != kNoScore;
}

// Highest weight first; among equal weights the more played move first.
void sort_by_weight(std::vector<Weighed>& list) {
  // The sort is stable, so candidates equal in weight and in total games stay in legal-move order.
  std::stable_sort(list.begin(), list.end(), [](const Weighed& a, const Weighed& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.candidate.games + a.candidate.engine_games > b.candidate.games + b.candidate.engine_games;
  });
}

double threshold_for(double bestWeight) {
  return bestWeight - kThresholdMargin <= kMinimumThreshold ? kMinimumThreshold : bestWeight - kThresholdMargin;
}

}  // namespace

Move book_move(const EpdRecord& position, int ply, bool& hadCandidates, const BookSources& sources,
               const MessageOut& out, const RandomSource& random) {
  std::vector<Weighed> list;
  for (const BookCandidate& c : book_candidates(position, ply, sources)) {
    std::string formula;
    list.push_back({c, book_weight(c, formula)});
  }
  // Set before the threshold is applied, so it can be true while the function still returns
  // kEmptyMove.
  hadCandidates = !list.empty();
  if (list.empty()) return kEmptyMove;
  sort_by_weight(list);
  // Example: a best weight of 0.6 gives 0.55, keeping weights 0.6 and 0.57 but not 0.5. A best
  // weight of 0.38 gives 0.35, since 0.33 is under the floor.
  const double threshold = threshold_for(list.front().weight);
  std::vector<Move> kept;
  for (const Weighed& w : list) {
    if (carries_data(w.candidate)) emit(out, book_line(position, w.candidate) + "\n");
    if (w.weight >= threshold) kept.push_back(w.candidate.move);
  }
  if (kept.empty()) return kEmptyMove;
  const unsigned draw = random ? random() : static_cast<unsigned>(std::rand());
  // Each kept move is drawn with about the same chance, whatever its weight above the threshold.
  return kept[draw % kept.size()];
}

bool book_applicable(const PlayedGame& game) {
  const int plies = game.PlyCount();
  // The entry two half-moves back is the same side's previous move. Only a plain kSearchedMove
  // there ends book use; kSearchedOffBook does not.
  return plies <= 2 || game.history()[plies - 2].kind != kSearchedMove;
}

}  // namespace velmora
