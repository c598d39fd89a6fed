#include "core/perft.h"

#include <cstdio>

#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/notation.h"

namespace mq {

std::uint64_t perft_count(Board& b, int depth, LeafEvaluator evaluate) {
  if (depth == 1 && !evaluate) return static_cast<std::uint64_t>(count_legal(b));
  MoveList list;
  generate_all(b, list);
  const int us = b.side;
  std::uint64_t nodes = 0;
  for (int i = 0; i < list.count; ++i) {
    const BitMove m = list.moves[i];
    Undo undo;
    make(b, m, undo);
    if (!king_attacked(b, us)) {
      if (depth > 1) {
        nodes += perft_count(b, depth - 1, evaluate);
      } else {
        if (evaluate) evaluate(b);
        ++nodes;
      }
    }
    unmake(b, undo, m);
  }
  return nodes;
}

void run_perft(const Board& start, int depth, LeafEvaluator evaluate, const LineSink& out, SecondsClock now) {
  char line[200];
  out(std::string(80, '-'));
  std::snprintf(line, sizeof line, "%s Results (%d threads) - MQ v%s", evaluate ? "PerftE" : "Perft", 1, "1.052");
  out(line);
  for (int d = 1; d <= depth; ++d) {
    Board b = start;
    const double begin = now();
    const std::uint64_t nodes = perft_count(b, d, evaluate);
    const double seconds = now() - begin;
    // A run too short for the clock has no meaningful rate: print 0, never inf.
    const double rate = seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0;
    std::snprintf(line, sizeof line, "%s(%d) Nodes = %10llu Time = %10.1lf sec   Avg NPS = %7.0lf",
                  evaluate ? "PerftE" : "Perft", d, static_cast<unsigned long long>(nodes), seconds, rate);
    out(line);
  }
}

void run_divide(const Board& start, int depth, const LineSink& out) {
  Board b = start;
  MoveList list;
  generate_legal(b, list);
  char line[200];
  for (int i = 0; i < list.count; ++i) {
    const BitMove m = list.moves[i];
    Undo undo;
    make(b, m, undo);
    const std::uint64_t nodes = depth > 1 ? perft_count(b, depth - 1) : 1;
    unmake(b, undo, m);
    std::snprintf(line, sizeof line, "%s depth %d nodes %llu", coordinate_text(b, m).c_str(), depth,
                  static_cast<unsigned long long>(nodes));
    out(line);
  }
}

}  // namespace mq
