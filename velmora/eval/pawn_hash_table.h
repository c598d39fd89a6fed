#pragma once
// The pawn table of one search thread: 65536 entries indexed by the low bits
// of the pawn key, always replaced. Each thread owns one, so an entry (and its
// shelter cache) is only ever written by the thread that reads it.
#include <cstdint>

#include "eval/pawn_hash_entry.h"

namespace velmora {

class PawnHashTable {
 public:
  static constexpr int kEntries = 65536;

  // Every slot starts empty (all zero: variant 0 matches no key). The 4 MB
  // come from the system's pages, on huge pages where it has them: probes
  // land at random, and untouched pages of an idle thread's table cost
  // nothing. Throws std::bad_alloc when the system refuses.
  PawnHashTable();
  ~PawnHashTable();
  PawnHashTable(const PawnHashTable&) = delete;
  PawnHashTable& operator=(const PawnHashTable&) = delete;

  // The slot for `key`: an entry matches when it holds the same key made
  // under the same variant (never 0, see PawnHashEntry::variant).
  PawnHashEntry& slot(uint64_t key) { return entries_[key & (kEntries - 1)]; }
  // Starts loading the key's slot, for an evaluation soon after.
  void prefetch(uint64_t key) const { __builtin_prefetch(entries_ + (key & (kEntries - 1))); }
  static bool matches(const PawnHashEntry& entry, uint64_t key, uint8_t variant) {
    return entry.variant == variant && entry.key == key;
  }

 private:
  PawnHashEntry* entries_;
};

// The variant of the entries made for a search: the locked-pawn term, when it
// applies, charges the root side, so entries made for one root side must not
// serve the other.
uint8_t pawn_entry_variant(int lockedPawnSide);

}  // namespace velmora
