// Stand-ins until the king-safety and piece terms are built: both add nothing.
#include "eval/piece_terms.h"

namespace velmora {

int king_danger(const Position&, int, const CastlingRights&, PawnHashEntry&, EvaluationContext&) { return 0; }

int piece_terms(const Position&, const PawnHashEntry&, const CastlingRights&, int, int, const EvaluationContext&) {
  return 0;
}

}  // namespace velmora
