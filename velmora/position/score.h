#pragma once
// Score conventions of the engine: centipawns from the side to move, mate in
// p plies is kMateScore - p, kInfinity bounds the window, kNoScore means no
// score (an aborted search, an empty entry, an EPD line without "ce").

namespace velmora {

constexpr int kInfinity = 32500;
constexpr int kNoScore = 32700;
constexpr int kMateScore = 32000;
constexpr int kMateThreshold = 31000;   // beyond this a score announces a mate
constexpr int kMateDistanceFloor = -32254;

// The moves to the mate of a mate score, the mating move included: mate in
// p plies for the side to move (positive), mated in p plies (negative).
constexpr int mate_moves(int score) {
  return score > 0 ? (kMateScore + 2 - score) / 2 : (score + kMateScore + 1) / 2;
}

constexpr bool is_mate_score(int score) {
  return score != kNoScore && (score > kMateThreshold || score < -kMateThreshold);
}

// A child's score seen from the parent: mate scores move one ply nearer to
// zero; the window bounds are plainly negated and the no-score marker passes.
constexpr int negate_score(int score) {
  if (score == kNoScore) return score;
  if (score == kInfinity || score == -kInfinity) return -score;
  if (score >= kMateThreshold) return 1 - score;
  if (score <= -kMateThreshold) return -score - 1;
  return -score;
}

}  // namespace velmora
