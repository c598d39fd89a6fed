/*
 * Searches the positions of kPositions, parsed once in the constructor, with a RootSearcher that
 * is given no game. Run adds up nodes and pawn-hash statistics over all of them and measures wall
 * time, the calling thread's processor time and the process's processor time around the loop.
 * run_bench_command checks the depth, builds a one-thread benchmark, stops if a position failed to
 * parse, and prints the count and speed.
 */
#include "tools/search_benchmark.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "position/board_tables.h"

namespace velmora {
namespace {

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ -",
    "2r3k1/pp3ppp/2n1b3/3p4/3P4/2PB1N2/P4PPP/4R1K1 w - -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "4k3/8/8/8/8/8/4P3/4K3 w - -",
    "r2q1rk1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/3P1N2/PPP1QPPP/RN3RK1 b - -",
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - -",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - -",
};

constexpr int kTableMegabytes = 64;

// Clamped into 1..kContextCount; for example, 0 or a negative count becomes 1.
EngineSettings with_threads(int threads) {
  EngineSettings settings;
  settings.thread_count = std::clamp(threads, 1, RootSearcher::kContextCount);
  return settings;
}

}  // namespace

// settings_ and table_ are declared before searcher_, so they already exist when searcher_ gets
// references to them.
SearchBenchmark::SearchBenchmark(int threads)
    : settings_(with_threads(threads)), searcher_(settings_, 0.15, 5, table_, tablebases_, tick_) {
  init_board_tables();
  table_.set_size(kTableMegabytes);
  searcher_.set_host(&host_);
  for (const char* fen : kPositions) {
    EpdRecord record;
    // A position that fails to parse is dropped, so position_count falls short of the table;
    // run_bench_command reports this.
    if (parse_epd(record, fen, true)) roots_.push_back(record);
  }
}

BenchmarkRun SearchBenchmark::Run(int depth) {
  BenchmarkRun run;
  const double start = seconds_now();
  const double startThread = thread_cpu_seconds();
  const std::clock_t startProcess = std::clock();
  // Without a game the table is cleared before each position.
  for (const EpdRecord& root : roots_) {
    searcher_.Search(root, nullptr, depth, 0);
    run.nodes += searcher_.total_nodes();
    run.pawn_probes += searcher_.last_statistics().pawn_hash_probes;
    run.pawn_misses += searcher_.last_statistics().pawn_hash_misses;
  }
  run.seconds = seconds_now() - start;
  run.main_thread_seconds = thread_cpu_seconds() - startThread;
  run.process_seconds = static_cast<double>(std::clock() - startProcess) / CLOCKS_PER_SEC;
  return run;
}

int run_bench_command(const char* depthText) {
  // atoi gives 0 for text that is not a number, which the check rejects with status 2.
  const int depth = depthText ? std::atoi(depthText) : kBenchmarkDepth;
  if (depth < 1) {
    std::fprintf(stderr, "bench: the depth must be a positive number\n");
    return 2;
  }
  SearchBenchmark benchmark(1);
  if (benchmark.position_count() != std::size(kPositions)) {
    std::fprintf(stderr, "bench: a benchmark position does not parse\n");
    return 1;
  }
  const BenchmarkRun run = benchmark.Run(depth);
  std::printf("Nodes searched: %lld\n", static_cast<long long>(run.nodes));
  // Zero elapsed time prints 0 instead of dividing by it; the rate is truncated to whole nodes.
  std::printf("Nodes/second: %lld\n",
              static_cast<long long>(run.seconds > 0 ? static_cast<double>(run.nodes) / run.seconds : 0.0));
  std::fflush(stdout);
  return 0;
}

}  // namespace velmora
