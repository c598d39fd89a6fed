// Cost of a transposition-table probe (hit and miss) and store in a table of
// the default 64 MB, a quarter full, keys spread at random as in a search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "search/transposition_table.h"

namespace velmora {
namespace {

// The table size in megabytes passed to set_size.
constexpr int kTableMegabytes = 64;
// A power of two, as the mask in BM_TableProbeHit requires.
constexpr std::size_t kStoredKeys = 1 << 20;

// The SplitMix64 step; each call advances `state` and returns a well-mixed 64-bit value.
uint64_t splitmix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Stores kStoredKeys keys from seed 1 and keeps them for the hit benchmark.
struct FilledTable {
  FilledTable() {
    table.set_size(kTableMegabytes);
    uint64_t state = 1;
    for (std::size_t i = 0; i < kStoredKeys; ++i) {
      keys.push_back(splitmix(state));
      table.store(keys.back(), static_cast<int>(i % 200), kExactBound, 0x0A0C1C, static_cast<int>(i % 20), false, false);
    }
  }
  TranspositionTable table;
  std::vector<uint64_t> keys;
};

FilledTable& filled() {
  // Filled once, on first use, and shared by all three benchmarks. Stores from BM_TableStore
  // therefore stay in the table for any benchmark run after it.
  static FilledTable instance;
  return instance;
}

void BM_TableProbeHit(benchmark::State& state) {
  FilledTable& f = filled();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.table.probe(f.keys[i]));
    // The odd step 7919 under a power-of-two mask visits every stored key before one repeats.
    i = (i + 7919) & (kStoredKeys - 1);
  }
}

void BM_TableProbeMiss(benchmark::State& state) {
  FilledTable& f = filled();
  // Keys from another seed than the fill, which with overwhelming likelihood were never stored.
  uint64_t seed = 12345;
  for (auto _ : state) benchmark::DoNotOptimize(f.table.probe(splitmix(seed)));
}

void BM_TableStore(benchmark::State& state) {
  FilledTable& f = filled();
  // The benchmark's argument, 0 or 1, becomes the last argument of store.
  const bool locked = state.range(0) != 0;
  uint64_t seed = 777;
  for (auto _ : state) f.table.store(splitmix(seed), 10, kLowerBound, 0x0A0C1C, 5, false, locked);
}

BENCHMARK(BM_TableProbeHit);
BENCHMARK(BM_TableProbeMiss);
BENCHMARK(BM_TableStore)->Arg(0)->Arg(1)->ArgName("locked");

}  // namespace
}  // namespace velmora
