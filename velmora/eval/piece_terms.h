#pragma once
// King safety and the piece terms (mobility, outposts, rooks, queens, king
// attack), the expensive part of the evaluation.
#include "eval/evaluation_context.h"
#include "eval/pawn_hash_entry.h"
#include "position/position.h"

namespace velmora {

// Shelter-and-storm penalty for a king of `colour` on `file`.
int shelter(const Position& pos, int colour, int file);

// Danger to the king of `colour` (shelter, storm, weak diagonals); fills the
// entry's shelter cache and counts its probes and misses.
int king_danger(const Position& pos, int colour, const CastlingRights& castling, PawnHashEntry& entry,
                EvaluationContext& context);

// The piece terms, tapered by phase, white's point of view, given the scaled
// dangers of both kings.
int piece_terms(const Position& pos, const PawnHashEntry& entry, const CastlingRights& castling,
                int dangerWhite, int dangerBlack, const EvaluationContext& context);

}  // namespace velmora
