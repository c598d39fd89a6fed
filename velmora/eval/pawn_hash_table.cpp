#include "eval/pawn_hash_table.h"

#include "eval/pawn_terms.h"

namespace velmora {

PawnHashTable::PawnHashTable() : entries_(std::make_unique<PawnHashEntry[]>(kEntries)) {}

void PawnHashTable::clear() {
  for (int i = 0; i < kEntries; ++i) entries_[i] = PawnHashEntry{};
}

uint8_t pawn_entry_variant(int lockedPawnSide) {
  return static_cast<uint8_t>(lockedPawnSide == kNoLockedPawnSide ? 1 : 2 + lockedPawnSide);
}

PawnHashEntry& probe_pawn_hash(EvaluationContext& context, const Position& pos, bool& computed) {
  const int locked_side = context.locked_pawn_term ? context.root_side : kNoLockedPawnSide;
  const uint8_t variant = pawn_entry_variant(locked_side);
  PawnHashEntry& entry = context.pawn_table ? context.pawn_table->slot(pos.pawn_key) : context.scratch;
  computed = !context.pawn_table || !PawnHashTable::matches(entry, pos.pawn_key, variant);
  if (computed) {
    entry = compute_pawn_entry(pos, locked_side);
    entry.variant = variant;
  }
  return entry;
}

}  // namespace velmora
