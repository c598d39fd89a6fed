#pragma once
// The search benchmark: a fixed set of positions searched to a fixed depth,
// each on a cleared table, with no book, learning, log or input. With one
// thread the node count is the search's signature: a change meant to keep the
// search identical must keep it.
#include <atomic>
#include <cstdint>
#include <vector>

#include "position/position.h"
#include "search/quiet_search_host.h"
#include "search/root_searcher.h"
#include "search/search_settings.h"
#include "search/tablebase.h"
#include "search/transposition_table.h"

namespace velmora {

inline constexpr int kBenchmarkDepth = 9;  // about ten seconds on one thread

struct BenchmarkRun {
  int64_t nodes = 0;
  double seconds = 0;              // wall clock
  double main_thread_seconds = 0;  // processor time of the calling thread, the main search thread
  double process_seconds = 0;      // processor time of every thread
  int64_t pawn_probes = 0;
  int64_t pawn_misses = 0;
};

class SearchBenchmark {
 public:
  explicit SearchBenchmark(int threads);

  BenchmarkRun Run(int depth);
  std::size_t position_count() const { return roots_.size(); }

 private:
  EngineSettings settings_;
  TranspositionTable table_;
  TablebaseAccess tablebases_;
  std::atomic<bool> tick_{false};
  RootSearcher searcher_;
  QuietSearchHost host_;
  std::vector<EpdRecord> roots_;
};

// "velmora bench [depth]": one thread, then "Nodes searched: N" and
// "Nodes/second: N" on lines of their own, the form engine-testing frameworks
// read. Returns the program's exit status.
int run_bench_command(const char* depthText);

}  // namespace velmora
