/*
 * Owns the single table of 16-byte slots. A key picks its slot by its low 32 bits under
 * g_hash_mask, and the slot keeps the whole key so that a probe rejects a different position.
 * g_used counts the slots filled since the last clear, for the fill report.
 */
#include "search/hash_table.h"

#include <cstring>

#include "platform/table_memory.h"

namespace glimmerock {
HashSlot* g_hash_table = nullptr;
uint64_t g_hash_mask = 0;

namespace {

uint64_t g_used = 0;

}  // namespace

int hash_resize(int mb) {
  if (mb < 1) mb = 1;
  if (mb > 512) mb = 512;
  int size = 1;
  while (size * 2 <= mb) size *= 2;
  // Each MB holds 65536 slots: asking for 100 gives 64 MB, or 4194304 slots.
  uint64_t slots = uint64_t(size) << 16;
  auto* table = static_cast<HashSlot*>(allocate_table(slots * sizeof(HashSlot)));
  // On failure the old size is returned, which is 0 when no table exists.
  if (!table) return int((g_hash_mask + 1) >> 16);
  release_table(g_hash_table);
  g_hash_table = table;
  g_hash_mask = slots - 1;
  hash_clear();
  return size;
}

void hash_clear() {
  if (g_hash_table) std::memset(static_cast<void*>(g_hash_table), 0, (g_hash_mask + 1) * sizeof(HashSlot));
  g_used = 0;
}

void hash_store(uint64_t key, int score, int draft, int bound, Move move, bool with_move, int progress,
                int root_progress) {
  HashSlot& slot = g_hash_table[uint32_t(key) & g_hash_mask];
  // A shallower draft leaves the slot alone unless the slot's progress is above the root's.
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

uint64_t hash_slots() { return g_hash_mask + 1; }
uint64_t hash_used() { return g_used; }
// Slots per thousandth, rounded down: with 65536 slots the count divides by 65.
uint64_t hash_full() { return g_hash_mask >= 1000 ? g_used / (g_hash_mask / 1000) : 0; }

}  // namespace glimmerock
