#pragma once
// The search parameters, with their defaults. The host reads them from its
// ini file (the key of each is given) and hands them to the searcher.
#include <string>

namespace velmora {

struct EngineSettings {
  bool clear_table_before_search = false;        // CLEAR_HT
  int min_depth = 2;                             // min_sd
  int max_depth = 35;                            // max_sd
  int selectivity = 25;                          // selectivite
  bool checks_in_quiescence = true;              // INCLUDE_CHECKINGMOVES_IN_QSEARCH
  bool mate_threat_from_null_move = true;        // CHECK_MATE_THREAT_FROM_NULLMOVE
  bool minus_one_reduction = true;               // USE_MOINS1
  bool history_pruning = true;                   // USE_HISTORY_PRUNING
  int min_draft_history_pruning = 2;             // MIN_DRAFT_HISTORY_PRUNING
  bool aspiration_search = false;                // USE_ASPIRATION_SEARCH
  bool null_move = true;                         // USE_NULL_MOVE
  int null_move_reduction = -1;                  // NULL_MOVE_REDUCTION
  bool null_move_verification = false;           // USE_NULL_MOVE_VERIFICATION_SEARCH
  bool seventh_rank_extension = true;            // USE_7THRANK_EXTENSION
  bool single_reply_extension = true;            // USE_1MOVE_EXTENSION
  bool two_replies_extension = true;             // USE_2MOVES_EXTENSION
  bool check_extension = true;                   // USE_CHECK_EXTENSION
  bool pawn_endgame_extension = true;            // USE_PAWN_ENDGAME_EXTENSION
  bool recapture_extension = true;               // USE_RECAPTURE_EXTENSION
  bool mate_threat_extension = true;             // USE_MATE_THREAT_EXTENSION
  bool internal_iterative_deepening = true;      // USE_IID
  bool zugzwang_heuristic = true;                // USE_ZUGZWANG_HEURISTIC
  bool check_lazy_eval = false;                  // CHECK_LAZYEVAL
  bool check_null_move = false;                  // CHECK_NULLMOVE
  int debut_debug_info = 0;                      // DEBUT_DEBUG_INFO, no effect
  int fin_debug_info = -1;                       // FIN_DEBUG_INFO, no effect
  int start_debug_interactif = 0;                // START_DEBUG_INTERACTIF, no effect
  int noise = 6;                                 // noise: first iteration that reports
  int thread_count = 1;                          // NB_PROCESSORS, 1..4
  std::string debug_line;                        // DEBUG_LINE, no effect

  bool operator==(const EngineSettings&) const = default;
};

}  // namespace velmora
