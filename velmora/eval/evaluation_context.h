#pragma once
// What one search thread hands to the evaluation: the settings it reads, the
// thread's own pawn table and the evaluation's part of its statistics record. Each thread has its own
// context, so nothing here is written by two threads.
#include "eval/evaluation_statistics.h"
#include "eval/pawn_hash_entry.h"
#include "eval/pawn_hash_table.h"
#include "position/board_types.h"

namespace velmora {

struct EvaluationContext {
  explicit EvaluationContext(EvaluationStatistics& stats) : statistics(&stats) {}

  EvaluationStatistics* statistics;  // in this thread's record
  int root_side = kWhite;            // side to move at the root of the running search
  bool check_lazy_eval = false;      // CHECK_LAZYEVAL
  int blocked_pawn_penalty = 5;      // MALUS_PION_BLOQUE
  // Playing a human (OPPONENT_TYPE 1 or an ics name): locked pawn pairs cost
  // the root side.
  bool locked_pawn_term = false;
  PawnHashTable* pawn_table = nullptr;  // none: every entry is computed afresh
  PawnHashEntry scratch;             // entry computed here when there is no table
};

}  // namespace velmora
