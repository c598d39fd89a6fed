#include "search/hash_table.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace glimmerock {
namespace {

HashSlot* g_table = nullptr;
uint64_t g_mask = 0;
uint64_t g_used = 0;

}  // namespace

int hash_resize(int mb) {
  if (mb < 1) mb = 1;
  if (mb > 512) mb = 512;
  int size = 1;
  while (size * 2 <= mb) size *= 2;
  uint64_t slots = uint64_t(size) << 16;
  // Aligned to and advised for huge pages: every node reads many slots at
  // random, and small pages would make most of those reads miss the TLB.
  constexpr size_t kHugePage = 2 << 20;
  auto* table = static_cast<HashSlot*>(std::aligned_alloc(kHugePage, slots * sizeof(HashSlot)));
  if (!table) return int((g_mask + 1) >> 16);
  madvise(table, slots * sizeof(HashSlot), MADV_HUGEPAGE);
  std::free(g_table);
  g_table = table;
  g_mask = slots - 1;
  hash_clear();
  return size;
}

void hash_clear() {
  if (g_table) std::memset(static_cast<void*>(g_table), 0, (g_mask + 1) * sizeof(HashSlot));
  g_used = 0;
}

const HashSlot* hash_probe(uint64_t key) {
  const HashSlot& slot = g_table[uint32_t(key) & g_mask];
  return slot.key_low == uint32_t(key) && slot.key_high == uint32_t(key >> 32) ? &slot : nullptr;
}

void hash_prefetch(uint64_t key) { __builtin_prefetch(&g_table[uint32_t(key) & g_mask]); }

void hash_store(uint64_t key, int score, int draft, int bound, Move move, bool with_move, int progress,
                int root_progress) {
  HashSlot& slot = g_table[uint32_t(key) & g_mask];
  if (draft < slot.draft && int(slot.progress) <= root_progress) return;
  if (slot.key_low != uint32_t(key) || slot.key_high != uint32_t(key >> 32)) {
    if (!slot.key_low && !slot.key_high) ++g_used;
    slot.key_low = uint32_t(key);
    slot.key_high = uint32_t(key >> 32);
    slot.move = 0;
  }
  slot.score = int16_t(score);
  slot.bound = int8_t(bound);
  slot.draft = uint8_t(draft < 0 ? 0 : draft > 255 ? 255 : draft);
  if (with_move) slot.move = move & 0xFFFFFF;
  slot.progress = uint32_t(progress) & 0xFF;
}

uint64_t hash_slots() { return g_mask + 1; }
uint64_t hash_used() { return g_used; }
uint64_t hash_full() { return g_mask >= 1000 ? g_used / (g_mask / 1000) : 0; }

}  // namespace glimmerock
