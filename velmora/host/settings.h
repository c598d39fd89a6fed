#pragma once
// The engine's ini file: "KEY=value" lines, no sections, keys case-sensitive.
// A key read but missing (or with an empty value) is written back with its
// default, so the file documents every setting after the first start.
#include <string>
#include <string_view>

#include "search/search_settings.h"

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
// Plies beyond the deepest line a search can hold change nothing.
inline constexpr int kMaxSelectivity = 128;
inline constexpr int kMaxHashMegabytes = 1024;
#ifdef VELMORA_ONE_THREAD
// The browser build without threads searches on the one thread it has.
inline constexpr int kMaxSearchThreads = 1;
#else
inline constexpr int kMaxSearchThreads = 4;
#endif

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
