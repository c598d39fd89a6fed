// The search benchmark with each position's count, a table size of one's
// choice and the processor time; `glimmerock bench [depth]` is the short form
// of the program.
//   usage: glimmerock_bench [depth] [table size in MB, default 32]
#include <cstdio>
#include <cstdlib>

#include "host/benchmark.h"
#include "host/host.h"
#include "search/hash_table.h"

int main(int argc, char** argv) {
  int depth = argc > 1 ? std::atoi(argv[1]) : glimmerock::kBenchmarkDepth;
  glimmerock::start_up();
  int megabytes = glimmerock::hash_resize(argc > 2 ? std::atoi(argv[2]) : 32);
  const glimmerock::BenchmarkRun run = glimmerock::run_benchmark(depth, [](const char* fen, uint64_t nodes) {
    std::printf("%10llu  %s\n", static_cast<unsigned long long>(nodes), fen);
  });
  std::printf("depth %d, %d MB table: %llu nodes in %.2f s (%.2f s of processor time), %.0f nodes per second "
              "(%.0f per processor second)\n",
              depth, megabytes, static_cast<unsigned long long>(run.nodes), run.seconds, run.cpu_seconds,
              run.nodes / run.seconds, run.nodes / run.cpu_seconds);
}
