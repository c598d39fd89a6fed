// Several threads storing into and probing one small table at once, as the
// search threads do: stores take the lock, probes do not. A probe must never
// pair one position's key with another position's data.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "search/transposition_table.h"

namespace velmora {
namespace {

// Everything stored for a key is derived from it, so a probe can check what it got.
int score_of(uint64_t key) { return static_cast<int>(key % 20001) - 10000; }
Move move_of(uint64_t key) { return make_move(static_cast<int>(key % 64), static_cast<int>((key >> 6) % 64), kQueenMove); }
int depth_of(uint64_t key) { return static_cast<int>((key >> 12) % 40); }

// A pool of 4096 keys whose lows fall into 1024 entries: many keys fight over
// few buckets, and every key comes back often enough to be found.
uint64_t next_key(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  const uint64_t index = state % 4096 + 1;  // key 0 would be the empty entry
  return (index * 0x9E3779B97F4A7C15ULL & 0xFFFFFFFF00000000ULL) | (index * 2654435761u % 1024);
}

TEST(TranspositionTableThreads, LockedStoresAndFreeProbesStayConsistent) {
  TranspositionTable table;
  ASSERT_TRUE(table.set_size(1));
  constexpr int kThreads = 4;
  constexpr int kOperations = 200000;
  std::atomic<int> inconsistent{0};
  std::atomic<int> hits{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      uint64_t state = 0x9E3779B97F4A7C15ULL * (t + 1);
      for (int i = 0; i < kOperations; ++i) {
        const uint64_t key = next_key(state);
        if (i % 3 == 0) {
          table.store(key, score_of(key), kLowerBound, move_of(key), depth_of(key), (key & 1) != 0, true);
          if (i % 300 == 0) table.mark_mate_threat(key);
          continue;
        }
        const TTProbe probe = table.probe(key);
        if (!probe.hit) continue;
        hits.fetch_add(1, std::memory_order_relaxed);
        if (probe.score != score_of(key) || probe.move != move_of(key) || probe.depth != depth_of(key))
          inconsistent.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_GT(hits.load(), 0);
  EXPECT_EQ(inconsistent.load(), 0);
  EXPECT_LE(table.fill_count(), table.entry_count());
}

}  // namespace
}  // namespace velmora
