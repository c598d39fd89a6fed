#pragma once
// The pawn-structure terms the evaluation entry adds: the cached pawn entry
// and the two passed-pawn evaluations that need the rest of the board.
#include <cstdint>

#include "eval/evaluation_context.h"
#include "eval/pawn_hash_entry.h"
#include "position/position.h"

namespace velmora {

// The entry for the position's pawns, from the pawn table or computed now;
// `computed` tells the caller to count a miss.
PawnHashEntry& probe_pawn_hash(EvaluationContext& context, const Position& pos, bool& computed);

// One passed pawn of `colour` on `square`, blended by phase, white's view
// negated for black. `flag` is cleared by the caller before each colour's first passer.
int passer_value(const Position& pos, int square, int colour, int sideToMove, uint8_t& flag,
                 const PawnHashEntry& entry);

// Every passed pawn with kings and side to move taken into account (races
// of unstoppable passers), white's point of view.
int passer_race(const Position& pos, int sideToMove, bool inCheck, const PawnHashEntry& entry);

}  // namespace velmora
