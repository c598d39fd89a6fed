#pragma once
// Move-generation counts: perft, divide and perfte (perft that also runs the
// static evaluation at every leaf).
#include <cstdint>
#include <functional>
#include <string>

#include "core/board.h"

namespace mq {

using LeafEvaluator = int (*)(const Board&);

// Leaves at `depth`; with an evaluator it is called at every leaf.
std::uint64_t perft_count(Board& b, int depth, LeafEvaluator evaluate = nullptr);

using LineSink = std::function<void(const std::string&)>;
using SecondsClock = double (*)();

// "perft"/"perfte": the header, then one line per depth 1..depth.
void run_perft(const Board& b, int depth, LeafEvaluator evaluate, const LineSink& out, SecondsClock now);
// "divide": one line per legal root move.
void run_divide(const Board& b, int depth, const LineSink& out);

}  // namespace mq
