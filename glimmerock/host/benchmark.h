#pragma once
// The search benchmark: a dozen varied positions searched to a fixed depth,
// each on a cleared table. The node total is the search's signature: a
// change meant to keep the search identical keeps it.
#include <cstdint>
#include <functional>

namespace glimmerock {

inline constexpr int kBenchmarkDepth = 9;  // a few seconds

struct BenchmarkRun {
  uint64_t nodes = 0;
  double seconds = 0;      // wall clock, table clearing left out
  double cpu_seconds = 0;  // processor time, the same
};

// Needs start_up() first. `each` hears every position's node count.
BenchmarkRun run_benchmark(int depth, const std::function<void(const char* fen, uint64_t nodes)>& each = nullptr);

// "glimmerock bench [depth]": prints "Nodes searched: N" and "Nodes/second:
// N" on lines of their own, the form engine-testing frameworks read. Returns
// the program's exit status.
int bench_command(const char* depth_text);

}  // namespace glimmerock
