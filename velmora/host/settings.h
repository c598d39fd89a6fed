#pragma once
// The engine's ini file: "KEY=value" lines, no sections, keys case-sensitive.
// A key read but missing (or with an empty value) is written back with its
// default, so the file documents every setting after the first start.
#include <string>
#include <string_view>

namespace velmora {

class Settings {
 public:
  explicit Settings(std::string path = "Velmora.ini");

  const std::string& path() const { return path_; }

  // The trimmed value of the first line "key=...", else `default_text`. When the
  // file exists, a missing or empty entry is written as "key=default_text".
  std::string ReadSetting(std::string_view key, std::string_view default_text) const;
  // True for TRUE, VRAI, YES, OUI or 1 in any case; the default is written TRUE/FALSE.
  bool ReadBool(std::string_view key, bool default_value) const;
  // Leading decimal digits with an optional minus sign; 0 when there are none.
  int ReadInt(std::string_view key, int default_value) const;
  // Replaces the first line holding the key, or appends; creates the file. False
  // when the file cannot be read or written, or the key or value would break a line.
  bool WriteSetting(std::string_view key, std::string_view value_text) const;

 private:
  std::string path_;
};

// The search parameters, with their defaults.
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

// The switches of the engine object.
struct EngineSwitches {
  bool book_learning = true;                     // ENABLE_BOOK_LEARNING
  bool blunder_learning = true;                  // ENABLE_BLUNDER_LEARNING
  bool resign = false;                           // ENABLE_RESIGN
  bool pondering = true;                         // ENABLE_PONDERING
  bool book = true;                              // ENABLE_BOOK
  bool draw_offer_when_gaffe = false;            // ENABLE_DRAW_OFFER_WHEN_GAFFE
  int opponent_type = 0;                         // OPPONENT_TYPE: 1 human, 2 no draw offers
  bool log = false;                              // ENABLE_LOG

  bool operator==(const EngineSwitches&) const = default;
};

inline constexpr int kMaxSearchDepth = 35;
inline constexpr int kMaxHashMegabytes = 1024;
inline constexpr int kMaxSearchThreads = 4;

// Everything read while the engine is built, limits applied.
struct StartupSettings {
  int hash_megabytes = 64;                       // SIZE_HT, 1..1024
  double fail_high_threshold = 0.15;             // FAILHIGH_THREEFOLD / 100, 0..1
  EngineSettings search;
  int blocked_pawn_penalty = 5;                  // MALUS_PION_BLOQUE
  std::string debug_epd;                         // DEBUG_EPD
  EngineSwitches switches;

  bool operator==(const StartupSettings&) const = default;
};

// Reads every start-up key in the fixed order in which missing keys are
// appended to the file. TBPATH and COMMAND_LINE are read later by the caller.
StartupSettings read_startup_settings(const Settings& settings);

}  // namespace velmora
