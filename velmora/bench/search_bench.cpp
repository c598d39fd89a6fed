// Search benchmark: a fixed set of positions searched to a fixed depth. With
// one thread the node count is the search's signature: a change meant to keep
// the search identical must keep it. With more threads the figure that counts
// is the time to reach the depth; the set is searched `repetitions` times and
// the median time is reported with each run's time.
//   usage: velmora_search_bench [depth] [threads] [repetitions]
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "position/movegen.h"
#include "search/quiet_search_host.h"
#include "search/root_searcher.h"
#include "search/search_settings.h"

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

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  const int depth = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const int threads = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, RootSearcher::kContextCount) : 1;
  const int repetitions = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 99) : 1;
  init_board_tables();
  EngineSettings settings;
  settings.thread_count = threads;
  TranspositionTable table;
  table.set_size(64);
  TablebaseAccess tablebases;
  std::atomic<bool> tick{false};
  RootSearcher searcher(settings, 0.15, 5, table, tablebases, tick);
  QuietSearchHost host;
  searcher.set_host(&host);

  std::vector<EpdRecord> roots;
  for (const char* fen : kPositions) {
    EpdRecord record;
    if (!parse_epd(record, fen, true)) {
      std::fprintf(stderr, "bad benchmark position: %s\n", fen);
      return 1;
    }
    roots.push_back(record);
  }

  std::vector<double> times;
  for (int run = 0; run < repetitions; ++run) {
    int64_t nodes = 0;
    int64_t pawn_probes = 0;
    int64_t pawn_misses = 0;
    const double start = seconds_now();
    const std::clock_t cpu_start = std::clock();
    // Without a game the table is cleared before each position.
    for (const EpdRecord& root : roots) {
      searcher.Search(root, nullptr, depth, 0);
      nodes += searcher.total_nodes();
      pawn_probes += searcher.last_statistics().pawn_hash_probes;
      pawn_misses += searcher.last_statistics().pawn_hash_misses;
    }
    const double seconds = seconds_now() - start;
    // On a shared machine the processor time gives the truer speed (one thread).
    const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    times.push_back(seconds);
    std::printf("positions %zu, depth %d, threads %d, nodes %lld, time %.2f s, nps %.0f, cpu %.2f s, nps (cpu) %.0f\n",
                roots.size(), depth, threads, static_cast<long long>(nodes), seconds,
                seconds > 0 ? nodes / seconds : 0.0, cpu_seconds, cpu_seconds > 0 ? nodes / cpu_seconds : 0.0);
    std::printf("pawn table: %lld probes, hit rate %.1f%%\n", static_cast<long long>(pawn_probes),
                pawn_probes > 0 ? 100.0 * (pawn_probes - pawn_misses) / pawn_probes : 0.0);
  }
  if (repetitions > 1) {
    std::sort(times.begin(), times.end());
    std::printf("median time %.2f s over %d runs\n", times[times.size() / 2], repetitions);
  }
  return 0;
}
