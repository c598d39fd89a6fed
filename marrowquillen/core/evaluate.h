#pragma once
// The static evaluation.
#include <atomic>

#include "core/board.h"
#include "core/score.h"

namespace mq {

// The NumBeers option: at 10 the evaluation is material only.
extern std::atomic<int> g_num_beers;

// The two king-area values (each side's own view) that the search uses.
struct EvalInfo {
  int king_value[2] = {0, 0};
};

// Score from the side to move's view. `trace_level` is accepted for the
// "eval" command and prints nothing.
int evaluate(const Board& b, int alpha, int beta, int ply, int trace_level, EvalInfo* info = nullptr);
inline int evaluate_full(const Board& b) { return evaluate(b, -kInfinity, kInfinity, 0, 0); }

// Both sides' king values as the search's king rule wants them (cached per
// thread by position key).
void king_values(const Board& b, int out[2]);

// King safety of a side, from its own view (shelter and attacks on the zone).
int king_safety(const Board& b, int side);

}  // namespace mq
