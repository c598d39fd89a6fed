// Cost of one evaluation call on a few kinds of position, with a full window
// and with a window that lets the lazy exit answer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "eval/evaluation.h"
#include "eval/pawn_hash_table.h"
#include "eval/piece_square_tables.h"
#include "position/position.h"
#include "position/search_node.h"
#include "search/search_statistics.h"

namespace velmora {
namespace {

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R b KQ -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "8/8/8/4k3/8/4K3/4P3/8 w - -",
    "8/8/4b3/8/2B5/8/4P3/4K2k w - -",
};

struct Prepared {
  EpdRecord record;
  SearchNode node;
};

std::vector<Prepared> prepare() {
  rebuild_piece_square_tables(kWhite);
  std::vector<Prepared> all;
  for (const char* fen : kPositions) {
    Prepared p;
    parse_epd(p.record, fen, true);
    recompute_piece_square_sums(p.record.position);
    init_root_node(p.node, p.record, 0);
    all.push_back(p);
  }
  return all;
}

void run(benchmark::State& state, int alpha, int beta) {
  const std::vector<Prepared> positions = prepare();
  SearchStatistics statistics;
  EvaluationContext context(statistics);
  // As in a search, the pawn structures come from the thread's pawn table.
  PawnHashTable pawn_table;
  context.pawn_table = &pawn_table;
  std::size_t i = 0;
  for (auto _ : state) {
    const Prepared& p = positions[i];
    benchmark::DoNotOptimize(evaluate(p.node, alpha, beta, p.record.position, context));
    i = i + 1 == positions.size() ? 0 : i + 1;
  }
}

void BM_EvaluateFullWindow(benchmark::State& state) { run(state, -kInfinity, kInfinity); }
// A window far from every score: the lazy exit answers.
void BM_EvaluateLazyExit(benchmark::State& state) { run(state, 5000, 5001); }

BENCHMARK(BM_EvaluateFullWindow);
BENCHMARK(BM_EvaluateLazyExit);

}  // namespace
}  // namespace velmora
