/*
 * Runs the fixed benchmark. Each of the twelve positions is set and the table cleared, then
 * search_to_depth runs timed on both the wall clock and the processor clock, and the sums are
 * gathered into one BenchmarkRun. bench_command reads the depth text, refuses one that is not
 * positive, calls start_up before the run, and prints the node total and the rate.
 */
#include "host/benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "board/board.h"
#include "host/host.h"
#include "search/hash_table.h"

namespace glimmerock {

namespace {

constexpr int kMostIterations = 255;  // as many as a "go" without limits runs

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "2rq1rk1/pp1bbppp/2n1pn2/3p4/3P4/P1NBPN2/1P1B1PPP/R2Q1RK1 b - - 3 12",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bqk2r/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R1BQK2R w KQkq - 0 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
    "r2q1rk1/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1NP1/PP1NQPBP/R1B2RK1 b - - 0 9",
    "8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 40",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 15",
};

}  // namespace

BenchmarkRun run_benchmark(int depth, const std::function<void(const char* fen, uint64_t nodes)>& each) {
  BenchmarkRun run;
  for (const char* fen : kPositions) {
    std::string error;
    set_fen(fen, error);
    // The clearing comes before the clocks start, so neither time counts it, and no table entry
    // from the previous position changes this position's node count.
    hash_clear();
    const auto begin = std::chrono::steady_clock::now();
    const std::clock_t cpu_begin = std::clock();
    const uint64_t nodes = search_to_depth(depth);
    run.cpu_seconds += double(std::clock() - cpu_begin) / CLOCKS_PER_SEC;
    run.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.nodes += nodes;
    if (each) each(fen, nodes);
  }
  return run;
}

int bench_command(const char* depth_text) {
  // A missing depth takes kBenchmarkDepth. Text that atoi cannot read gives 0 and is refused
  // below, so "bench x" exits with status 2.
  const int depth = depth_text ? std::atoi(depth_text) : kBenchmarkDepth;
  if (depth < 1) {
    std::fprintf(stderr, "bench: the depth must be a positive number\n");
    return 2;
  }
  start_up();
  // A depth past 255 is cut to it: "bench 1000" searches to 255.
  const BenchmarkRun run = run_benchmark(std::min(depth, kMostIterations));
  std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(run.nodes));
  std::printf("Nodes/second: %llu\n",
              static_cast<unsigned long long>(run.seconds > 0 ? double(run.nodes) / run.seconds : 0.0));
  std::fflush(stdout);
  return 0;
}

}  // namespace glimmerock
