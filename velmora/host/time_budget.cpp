#include "host/time_budget.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "host/game_record.h"
#include "host/text_util.h"
#include "position/board_types.h"

namespace velmora {
namespace {

constexpr int kDefaultMovesToGo = 30;
constexpr double kMinimumBudget = 0.01;
// The interface's clock also runs while a move travels through the pipes,
// while the engine wakes up and prepares its search, and until the stop
// check's next 10 ms tick: about kMoveLag a move on an idle machine. Against
// a share of a few hundredths of a second that is no longer noise: spending
// the whole share let the clock sink to a few tenths of a second at
// 5 s + 0.05 s, where one late reply of a busy GUI lost the game on time. A
// short share keeps the lag back: with thirty moves to go the clock settles
// about 0.6 s higher.
constexpr double kShortShare = 0.1;
constexpr double kMoveLag = 0.02;

void Emit(const MessageOut& out, const std::string& line) {
  if (out) out(line);
}

bool IsSearched(int kind) { return kind == kSearchedMove || kind == kSearchedOffBook; }

// A whole token as an integer, saturated to int; anything else is no value.
std::optional<int> ReadInteger(const std::string& token) {
  const char* first = token.data();
  const char* last = first + token.size();
  long long value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (end != last || (error != std::errc() && error != std::errc::result_out_of_range)) return std::nullopt;
  if (error == std::errc::result_out_of_range) value = token[0] == '-' ? LLONG_MIN : LLONG_MAX;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::optional<int>* ValueSlot(GoCommand& go, const std::string& word) {
  if (word == "depth") return &go.depth;
  if (word == "movetime") return &go.movetime_ms;
  if (word == "wtime") return &go.wtime_ms;
  if (word == "btime") return &go.btime_ms;
  if (word == "winc") return &go.winc_ms;
  if (word == "binc") return &go.binc_ms;
  if (word == "movestogo") return &go.movestogo;
  if (word == "nodes") return &go.nodes;
  return nullptr;
}

std::string CapedLine(double cap, double was) {
  return ">Thinking time has been caped to " + trimmed_number(cap) + "s (was " + trimmed_number(was) + "s)\n";
}

std::string SummaryLine(double remaining, int movesToGo, double t) {
  const char* format = ">%.1lf s remaining for %d moves => %.2lf s for choosing the next move \n";
  const int size = std::snprintf(nullptr, 0, format, remaining, movesToGo, t);
  std::string line(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(line.data(), line.size(), format, remaining, movesToGo, t);
  line.pop_back();
  return line;
}

double KeepLag(double share, double remaining, const MessageOut& out) {
  if (remaining <= 0 || share >= kShortShare) return share;
  const double kept = std::min(kMoveLag, share);
  Emit(out, ">Keeping " + trimmed_number(kept) + "s for the delays of the interface\n");
  return share - kept;
}

double AddIncrement(double t, double increment, double remaining, int movesToGo, const MessageOut& out) {
  if (increment < 0) Emit(out, "WARNING: The increment (increment:" + trimmed_number(increment) + ") is invalid!\n");
  if (increment <= 0) return t;
  // A clock that holds less than one increment per move to play lives on its
  // increments: spending them too would leave it a reserve of a few
  // increments, which the delays of a GUI or a loaded machine eat, and the
  // game is lost on time. It then keeps them and rebuilds its reserve.
  if (remaining < increment * std::max(movesToGo, 1)) return t;
  Emit(out, ">Adding " + trimmed_number(increment) + "s (increment)\n");
  return t + increment;
}

// At most a quarter of the remaining time, yet never below the minimum, which
// wins over the quarter (a clock that is unknown or gone still gives a search).
double Bounded(double t, double remaining, const MessageOut& out) {
  const double cap = remaining * 0.25;
  if (cap < t) {
    Emit(out, CapedLine(cap, t));
    t = cap;
  }
  if (t < kMinimumBudget) {
    Emit(out, CapedLine(kMinimumBudget, t));
    t = kMinimumBudget;
  }
  return t;
}

// Allocate with the flags and ponder-hit rate of the game (none without one).
double AllocateFor(const GameRecord* game, int movesToGo, double remaining, double increment,
                   const MessageOut& out) {
  const OutOfBook book = OutOfBookFlags(game);
  const double rate = game ? PonderHitRate(*game) : 0;
  return Allocate(movesToGo, book.first, book.second, remaining, increment, rate, out);
}

}  // namespace

GoCommand ReadGoCommand(const std::vector<std::string>& tokens) {
  GoCommand go;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& word = tokens[i];
    if (word == "infinite") {
      go.infinite = true;
    } else if (word == "ponder") {
      go.ponder = true;
    } else if (std::optional<int>* slot = ValueSlot(go, word); slot && i + 1 < tokens.size()) {
      // An unreadable value is not consumed: it may be the next keyword.
      if (const std::optional<int> value = ReadInteger(tokens[i + 1])) {
        *slot = value;
        ++i;
      }
    }
  }
  return go;
}

OutOfBook OutOfBookFlags(const GameRecord* game) {
  OutOfBook flags;
  if (!game) return flags;
  // The last entry is the opponent's move (or the ponder move); the engine's
  // own moves are the second and the fourth from the end.
  const std::vector<HistoryEntry>& history = game->history();
  const std::size_t n = history.size();
  flags.first = n > 2 && history[n - 2].kind == kBookMove;
  flags.second = n > 4 && IsSearched(history[n - 2].kind) && history[n - 4].kind == kBookMove;
  return flags;
}

int PonderHits(const GameRecord& game) {
  const std::vector<HistoryEntry>& history = game.history();
  int hits = 0;
  for (std::size_t i = 1; i < history.size(); ++i) {
    const HistoryEntry& searched = history[i - 1];
    if (IsSearched(searched.kind) && searched.principal_variation.size() >= 2 &&
        searched.principal_variation[1] == history[i].move)
      ++hits;
  }
  return hits;
}

double PonderHitRate(const GameRecord& game) {
  if (game.ponder_count <= 0) return 0;
  return std::clamp(static_cast<double>(PonderHits(game)) / game.ponder_count, 0.0, 1.0);
}

double Allocate(int movesToGo, bool firstOutOfBook, bool secondOutOfBook, double remaining,
                double increment, double ponderHitRate, const MessageOut& out) {
  if (remaining < 0) Emit(out, "WARNING: The remaining time (" + trimmed_number(remaining) + ") is invalid!\n");
  double t = KeepLag(remaining / std::max(movesToGo, 1), remaining, out);
  if (firstOutOfBook) {
    t *= 2;
    Emit(out, ">Next move will be first move out of book : using twice as much time.\n");
  }
  if (secondOutOfBook) {
    t *= 1.5;
    Emit(out, ">Next move will be second move out of book : using 1.5 time more time.\n");
  }
  if (ponderHitRate != 0) {
    Emit(out, ">Taking into account the number of ponder hits (" + trimmed_number(std::trunc(ponderHitRate * 100)) +
                  "%)\n");
    t += ponderHitRate * 0.8 * t;
  }
  t = Bounded(AddIncrement(t, increment, remaining, movesToGo, out), remaining, out);
  Emit(out, SummaryLine(remaining, movesToGo, t));
  return t;
}

double XboardBudget(const ClockState& clock, const GameRecord* game, const MessageOut& out) {
  if (clock.analyze_mode) return 0;
  const int plies = game ? game->PlyCount() : 0;
  const int level = clock.level_moves;
  const int movesToGo = level > 0 ? level - (plies / 2) % level : kDefaultMovesToGo;
  return AllocateFor(game, movesToGo, clock.own_clock_cs / 100.0, clock.level_increment_s, out);
}

double UciBudget(const GoCommand& go, int sideToMove, const GameRecord* game, const MessageOut& out) {
  if (go.infinite) return 0;
  if (go.movetime_ms) return *go.movetime_ms / 1000.0;
  // A depth or a node count alone is a fixed search, not a call for an instant move.
  if ((go.DepthLimit() > 0 || go.NodeLimit() > 0) && !go.HasClock()) return 0;
  const bool black = sideToMove == kBlack;
  const int clock = (black ? go.btime_ms : go.wtime_ms).value_or(-1);
  const int increment = (black ? go.binc_ms : go.winc_ms).value_or(0);
  return AllocateFor(game, go.movestogo.value_or(kDefaultMovesToGo), clock / 1000.0, increment / 1000.0, out);
}

Deadlines SetDeadlines(double budget, bool hasGame, bool fixedMoveTime, double now) {
  Deadlines deadlines;
  deadlines.start = now;
  if (budget == 0) return deadlines;
  deadlines.soft = now + budget;
  deadlines.hard = hasGame && !fixedMoveTime ? now + 2 * budget : deadlines.soft;
  return deadlines;
}

int ClockAfterMove(int ownClockCs, const HistoryEntry& entry) {
  const double clock = ownClockCs - (entry.end_time - entry.start_time) * 100;
  if (std::isnan(clock)) return ownClockCs;
  return static_cast<int>(std::clamp(std::trunc(clock), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace velmora
