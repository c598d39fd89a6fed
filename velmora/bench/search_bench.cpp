// Search benchmark with a thread count and repetitions. With more threads the
// figure that counts is the time to reach the depth; the set is searched
// `repetitions` times and the median time is reported with each run's time.
// The processor time of the main search thread is shown too: on a machine
// shared with other work it tells the time to depth that the wall clock no
// longer can. `velmora bench [depth]` is the one-thread form of the program.
//   usage: velmora_search_bench [depth] [threads] [repetitions]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/search_benchmark.h"

int main(int argc, char** argv) {
  using namespace velmora;
  const int depth = argc > 1 ? std::max(1, std::atoi(argv[1])) : kBenchmarkDepth;
  const int threads = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, RootSearcher::kContextCount) : 1;
  const int repetitions = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 99) : 1;
  SearchBenchmark benchmark(threads);

  std::vector<double> times;
  std::vector<double> mainThreadTimes;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    const BenchmarkRun run = benchmark.Run(depth);
    times.push_back(run.seconds);
    mainThreadTimes.push_back(run.main_thread_seconds);
    // On a shared machine the processor time gives the truer speed (one thread).
    std::printf("positions %zu, depth %d, threads %d, nodes %lld, time %.2f s, nps %.0f, cpu %.2f s, nps (cpu) %.0f, "
                "main thread cpu %.2f s\n",
                benchmark.position_count(), depth, threads, static_cast<long long>(run.nodes), run.seconds,
                run.seconds > 0 ? run.nodes / run.seconds : 0.0, run.process_seconds,
                run.process_seconds > 0 ? run.nodes / run.process_seconds : 0.0, run.main_thread_seconds);
    std::printf("pawn table: %lld probes, hit rate %.1f%%\n", static_cast<long long>(run.pawn_probes),
                run.pawn_probes > 0 ? 100.0 * (run.pawn_probes - run.pawn_misses) / run.pawn_probes : 0.0);
    std::fflush(stdout);
  }
  if (repetitions > 1) {
    std::sort(times.begin(), times.end());
    std::sort(mainThreadTimes.begin(), mainThreadTimes.end());
    std::printf("median time %.2f s, median main thread cpu %.2f s over %d runs\n", times[times.size() / 2],
                mainThreadTimes[mainThreadTimes.size() / 2], repetitions);
  }
  return 0;
}
