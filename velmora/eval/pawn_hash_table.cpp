/*
 * Owns the page allocation of one thread's pawn table and turns a lookup into a ready entry.
 * probe_pawn_hash picks the key's slot, or the context's scratch entry without a table. It
 * recomputes the entry when the key or variant differ and reports through `computed` whether it
 * did.
 */
#include "eval/pawn_hash_table.h"

#include <new>

#include "eval/pawn_terms.h"
#include "platform/page_memory.h"

namespace velmora {

namespace {

constexpr std::size_t kTableBytes = sizeof(PawnHashEntry) * PawnHashTable::kEntries;

PawnHashEntry* allocate_entries() {
  void* block = allocate_zeroed_pages(kTableBytes);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<PawnHashEntry*>(block);
}

}  // namespace

PawnHashTable::PawnHashTable() : entries_(allocate_entries()) {}

PawnHashTable::~PawnHashTable() { release_pages(entries_, kTableBytes); }

uint8_t pawn_entry_variant(int lockedPawnSide) {
  // Never 0, so a zeroed empty slot never matches.
  return static_cast<uint8_t>(lockedPawnSide == kNoLockedPawnSide ? 1 : 2 + lockedPawnSide);
}

PawnHashEntry& probe_pawn_hash(EvaluationContext& context, const Position& pos, bool& computed) {
  const int locked_side = context.locked_pawn_term ? context.root_side : kNoLockedPawnSide;
  const uint8_t variant = pawn_entry_variant(locked_side);
  PawnHashEntry& entry = context.pawn_table ? context.pawn_table->slot(pos.pawn_key) : context.scratch;
  computed = !context.pawn_table || !PawnHashTable::matches(entry, pos.pawn_key, variant);
  if (computed) {
    // The whole entry is replaced, so its shelter cache starts again at the not-computed marker.
    entry = compute_pawn_entry(pos, locked_side);
    entry.variant = variant;
  }
  return entry;
}

}  // namespace velmora
