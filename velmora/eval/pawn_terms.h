#pragma once
// The pawn-structure terms the evaluation entry adds: the cached pawn entry
// and the two passed-pawn evaluations that need the rest of the board.
#include <cstdint>

#include "eval/evaluation_context.h"
#include "eval/pawn_hash_entry.h"
#include "position/position.h"

namespace velmora {

// No side pays for locked pawn pairs (the term is only used against humans).
constexpr int kNoLockedPawnSide = -1;

// The pawn-structure evaluation of the position's pawns. Against a human
// opponent `lockedPawnSide` (the root side) pays for every pair of pawns
// blocking each other; kNoLockedPawnSide otherwise.
PawnHashEntry compute_pawn_entry(const Position& pos, int lockedPawnSide);

// The entry for the position's pawns, from the thread's pawn table or
// computed now; `computed` tells the caller to count a miss.
PawnHashEntry& probe_pawn_hash(EvaluationContext& context, const Position& pos, bool& computed);

// A passed pawn far from the other pawns on its wing; never for a side's only pawn.
bool is_outside_passer(const Position& pos, int square, int colour);

// An own pawn defends the pawn or stands beside it.
bool is_supported_pawn(const Position& pos, int square, int colour);

// One passed pawn of `colour` on `square`, blended by phase, from its own
// side's point of view (the caller negates it for black). `flag` is cleared by
// the caller before each colour's first passer.
int passer_value(const Position& pos, int square, int colour, int sideToMove, uint8_t& flag,
                 const PawnHashEntry& entry);

// Every passed pawn with kings and side to move taken into account (races
// of unstoppable passers), white's point of view.
int passer_race(const Position& pos, int sideToMove, bool inCheck, const PawnHashEntry& entry);

}  // namespace velmora
