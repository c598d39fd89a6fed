#pragma once
// Score conventions of the search: centipawns from the side to move, mate in
// p plies is 32000 - p, 32500 bounds the window, 32700 means no score.
#include "position/position.h"

namespace velmora {

constexpr int kInfinity = 32500;
constexpr int kMateScore = 32000;
constexpr int kMateThreshold = 31000;   // beyond this a score announces a mate
constexpr int kMateDistanceFloor = -32254;

constexpr bool is_mate_score(int score) {
  return score != kNoScore && (score > kMateThreshold || score < -kMateThreshold);
}

// A child's score seen from the parent: mate scores move one ply nearer to
// zero; the window bounds are plainly negated and the no-score marker passes.
constexpr int negate_score(int score) {
  if (score == kNoScore) return score;
  if (score == kInfinity || score == -kInfinity) return -score;
  if (score > 30999) return 1 - score;
  if (score < -30999) return -score - 1;
  return -score;
}

}  // namespace velmora
