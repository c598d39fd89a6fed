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

// Runs work(i) for i in 0..threads-1 at the same time and returns when all
// have finished (the search threads).
using ParallelRunner = std::function<void(int threads, const std::function<void(int)>& work)>;

// "perft"/"perfte": the header, then one line per depth 1..depth. With a
// runner the root moves are shared out among `threads` threads and each
// line shows every thread's share of the leaves.
void run_perft(const Board& b, int depth, LeafEvaluator evaluate, const LineSink& out, SecondsClock now,
               int threads = 1, const ParallelRunner& runner = nullptr);
// "divide": one line per legal root move.
void run_divide(const Board& b, int depth, const LineSink& out);

}  // namespace mq
