// Stand-ins until the pawn-structure evaluation and its shared table are
// built: every configuration is computed afresh as having no pawn terms and
// no passed pawns.
#include "eval/pawn_terms.h"

namespace velmora {

PawnHashEntry& probe_pawn_hash(EvaluationContext& context, const Position& pos, bool& computed) {
  context.scratch = PawnHashEntry{};
  context.scratch.key = pos.pawn_key;
  computed = true;
  return context.scratch;
}

int passer_value(const Position&, int, int, int, uint8_t&, const PawnHashEntry&) { return 0; }

int passer_race(const Position&, int, bool, const PawnHashEntry&) { return 0; }

}  // namespace velmora
