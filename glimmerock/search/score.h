#pragma once
// Score bounds of the search, from the side to move, and the margin that
// marks a null move's reply.

namespace glimmerock {

// A side with no move in check scores -kMateScore; a mate loses one point per
// ply on its way up, so a mate in p plies is worth kMateScore - p.
constexpr int kMateScore = 30000;
// Scores beyond +-kMateBound are mates; everything short of it is material
// and position.
constexpr int kMateBound = 16384;
// A mate worth kMateReach - d lies d plies of depth away: no deeper search
// can bring it nearer, so depths are cut to that distance and the iterations
// end once one is found.
constexpr int kMateReach = kMateScore - 2;
// Beyond every score: the outer bound of the root window, and the result of a
// node before any move has scored.
constexpr int kInfinity = 32000;
// The margin passed to the reply of a null move: no capture margin is this
// value, so it marks the node that must not pass again.
constexpr int kNullMoveMarker = 12345;

}  // namespace glimmerock
