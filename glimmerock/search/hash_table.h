#pragma once
// The single transposition table. Scores and bounds are seen from the side
// that made the last move into the stored position.
#include <cstdint>

#include "board/board.h"

namespace glimmerock {

constexpr int kBoundExact = 0, kBoundAtMost = -1, kBoundAtLeast = 1;

struct HashSlot {
  int16_t score;
  uint8_t draft;
  int8_t bound;
  uint32_t move : 24;
  uint32_t progress : 8;
  uint32_t key_low;
  uint32_t key_high;
};
static_assert(sizeof(HashSlot) == 16);

// Allocates the largest power of two of megabytes not above mb (1..512) and
// clears it; a failed allocation keeps the old table. Returns the size in MB.
int hash_resize(int mb);
void hash_clear();
extern HashSlot* g_hash_table;
extern uint64_t g_hash_mask;

// The slot holding key, or null.
inline const HashSlot* hash_probe(uint64_t key) {
  const HashSlot& slot = g_hash_table[uint32_t(key) & g_hash_mask];
  return slot.key_low == uint32_t(key) && slot.key_high == uint32_t(key >> 32) ? &slot : nullptr;
}
// Starts loading the slot of key into the cache.
inline void hash_prefetch(uint64_t key) { __builtin_prefetch(&g_hash_table[uint32_t(key) & g_hash_mask]); }
// Stores under the replacement rule; progress is the stored position's
// counter, root_progress the one of the searched root.
void hash_store(uint64_t key, int score, int draft, int bound, Move move, bool with_move, int progress,
                int root_progress);
uint64_t hash_slots();
uint64_t hash_used();
// The table's fill in thousandths, as reported in the thinking lines.
uint64_t hash_full();

}  // namespace glimmerock
