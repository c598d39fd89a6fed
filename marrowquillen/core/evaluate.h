#pragma once
// The static evaluation.
#include "core/board.h"

namespace mq {

constexpr int kFullWindow = 32000;

// Score from the side to move's view.
int evaluate(const Board& b, int alpha, int beta, int ply, int trace_level);
inline int evaluate_full(const Board& b) { return evaluate(b, -kFullWindow, kFullWindow, 0, 0); }

}  // namespace mq
