#pragma once
// What one search thread hands to the evaluation: the settings it reads, the
// shared pawn table and the thread's own statistics record. Each thread has
// its own context, so nothing here is written by two threads.
#include "eval/pawn_hash_entry.h"
#include "position/board_types.h"
#include "search/search_statistics.h"

namespace velmora {

struct EvaluationContext {
  explicit EvaluationContext(SearchStatistics& stats) : statistics(&stats) {}

  SearchStatistics* statistics;      // this thread's record
  int root_side = kWhite;            // side to move at the root of the running search
  bool check_lazy_eval = false;      // CHECK_LAZYEVAL
  int blocked_pawn_penalty = 5;      // MALUS_PION_BLOQUE
  PawnHashTable* pawn_table = nullptr;
  PawnHashEntry scratch;             // entry computed here when no table holds it
};

}  // namespace velmora
