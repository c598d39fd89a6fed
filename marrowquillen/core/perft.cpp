/*
 * Counts the leaves of the legal move tree to test move generation, optionally calling an
 * evaluator at each leaf. perft_count makes each generated move, skips those that leave the
 * mover's king attacked, and unmakes every move, so the caller's board is restored. At depth 1
 * without an evaluator it uses count_legal instead. run_perft repeats the count for each depth
 * from 1, on one board copy or with root moves shared among threads, and prints totals and rates.
 * run_divide prints the count below each legal root move.
 */
#include "core/perft.h"

#include <atomic>
#include <cstdio>

#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/notation.h"
#include "core/version.h"

namespace mq {

std::uint64_t perft_count(Board& b, int depth, LeafEvaluator evaluate) {
  // The shortcut applies only without an evaluator, since the leaves are never made here.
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
    // Every made move is unmade, including those skipped as illegal.
    unmake(b, undo, m);
  }
  return nodes;
}

namespace {

// Leaves below each root move, the moves taken in turn by the threads.
void parallel_count(const Board& start, int depth, LeafEvaluator evaluate, int threads, const ParallelRunner& runner,
                    std::uint64_t* shares) {
  MoveList moves;
  generate_legal(start, moves);
  // Threads take root moves from a shared atomic counter, so a thread that finishes early takes
  // the next move. Each thread writes only its own shares slot.
  std::atomic<int> next{0};
  runner(threads, [&](int index) {
    std::uint64_t count = 0;
    for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < moves.count;) {
      // A fresh copy per root move, because this loop never unmakes.
      Board b = start;
      Undo undo;
      make(b, moves.moves[i], undo);
      if (depth > 1) {
        count += perft_count(b, depth - 1, evaluate);
      } else {
        if (evaluate) evaluate(b);
        ++count;
      }
    }
    shares[index] = count;
  });
}

}  // namespace

void run_perft(const Board& start, int depth, LeafEvaluator evaluate, const LineSink& out, SecondsClock now,
               int threads, const ParallelRunner& runner) {
  // Threads are held to 1..8 because shares has eight slots. Without a runner, all nodes land in
  // slot 0.
  if (!runner || threads < 1) threads = 1;
  if (threads > 8) threads = 8;
  char line[200];
  out(std::string(80, '-'));
  std::snprintf(line, sizeof line, "%s Results (%d threads) - MQ v%s", evaluate ? "PerftE" : "Perft", threads,
                kVersion);
  out(line);
  for (int d = 1; d <= depth; ++d) {
    const double begin = now();
    std::uint64_t shares[8] = {};
    if (runner) {
      parallel_count(start, d, evaluate, threads, runner, shares);
    } else {
      Board b = start;
      shares[0] = perft_count(b, d, evaluate);
    }
    std::uint64_t nodes = 0;
    for (int i = 0; i < threads; ++i) nodes += shares[i];
    const double seconds = now() - begin;
    // A run too short for the clock has no meaningful rate: print 0, never inf.
    const double rate = seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0;
    // snprintf returns the length written, so text holds exactly that line.
    std::string text(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "%s(%d) Nodes = %10llu ",
                                                                   evaluate ? "PerftE" : "Perft", d,
                                                                   static_cast<unsigned long long>(nodes))));
    if (threads > 1) {
      text += '(';
      for (int i = 0; i < threads; ++i) {
        // Each thread's share of the depth's leaves; 0 is printed when there are no leaves.
        std::snprintf(line, sizeof line, "%6.1f%%", nodes ? 100.0 * static_cast<double>(shares[i]) / nodes : 0.0);
        text += line;
      }
      text += ") ";
    }
    std::snprintf(line, sizeof line, "Time = %10.1lf sec   Avg NPS = %7.0lf", seconds, rate);
    out(text + line);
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
    // At depth 1 each root move is itself the one leaf.
    const std::uint64_t nodes = depth > 1 ? perft_count(b, depth - 1) : 1;
    // The move is unmade before coordinate_text, which reads the mover's colour from the board as
    // it stood before the move.
    unmake(b, undo, m);
    std::snprintf(line, sizeof line, "%s depth %d nodes %llu", coordinate_text(b, m).c_str(), depth,
                  static_cast<unsigned long long>(nodes));
    out(line);
  }
}

}  // namespace mq
