#pragma once
// Score bounds, in centipawns from the side to move.

namespace mq {

// The widest window; no score reaches it. The table stores scores offset by
// it, so that they fit 16 unsigned bits.
constexpr int kInfinity = 32000;
// Mated at the root; a mate in p plies scores kMateValue - p.
constexpr int kMateValue = 30000;
// Scores beyond ±kMateBound are mates: kMateValue less the deepest ply (96).
constexpr int kMateBound = 29904;

}  // namespace mq
