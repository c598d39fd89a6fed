#pragma once
// How long the engine may think for one move: the budget in seconds drawn from
// the clock state an xboard or UCI interface reports, the deadlines a search
// derives from it, and the own clock after a move. Pure functions: messages go
// to the caller's sink, the time "now" comes from the caller.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class GameRecord;
struct HistoryEntry;

// Receives each message as one complete line, "\n" included. Lines beginning
// with ">" are diagnostics; the warnings are not. May be empty (nothing is sent).
using MessageOut = std::function<void(const std::string&)>;

// The clock state of the console, xboard and fritz modes.
struct ClockState {
  int own_clock_cs = -1;       // centiseconds, -1 = unknown
  int level_moves = 0;         // moves per period, 0 or less = none
  double level_increment_s = 0;  // seconds
  bool analyze_mode = false;
};

// The parameters of a UCI "go" line. A value whose token is missing or is not
// a whole integer stays empty; integers beyond the range of int saturate.
struct GoCommand {
  std::optional<int> depth;
  std::optional<int> movetime_ms;
  std::optional<int> wtime_ms, btime_ms;
  std::optional<int> winc_ms, binc_ms;
  std::optional<int> movestogo;
  std::optional<int> nodes;
  bool infinite = false;
  bool ponder = false;

  // The search's depth limit: 0 (none) unless a positive depth was given.
  int DepthLimit() const { return depth && *depth > 0 ? *depth : 0; }
  // The node limit: 0 (none) unless a positive count was given.
  int NodeLimit() const { return nodes && *nodes > 0 ? *nodes : 0; }
  // A fixed move time is never overrun (see SetDeadlines).
  bool FixedMoveTime() const { return movetime_ms.has_value(); }
  bool HasClock() const { return wtime_ms.has_value() || btime_ms.has_value(); }
};

// Reads the tokens of a "go" line (the word "go" itself may be included).
GoCommand ReadGoCommand(const std::vector<std::string>& tokens);

struct OutOfBook {
  bool first = false;   // the engine's previous move came from the book
  bool second = false;  // ... and the one before it too, with a search in between
};
// No game means neither flag.
OutOfBook OutOfBookFlags(const GameRecord* game);

// Searched moves whose predicted reply was played, and their share of the
// ponder searches in [0, 1].
int PonderHits(const GameRecord& game);
double PonderHitRate(const GameRecord& game);

// The common formula: the per-move share of `remaining` seconds (less the
// interface's lag when the share is short), adjusted for the book exit, ponder
// hits and the increment, then capped to a quarter of the remaining time and
// raised to at least 0.01 s. Prints its reasoning.
double Allocate(int movesToGo, bool firstOutOfBook, bool secondOutOfBook, double remaining,
                double increment, double ponderHitRate, const MessageOut& out);

// Budget in seconds for the console, xboard and fritz modes; 0 = no time limit
// (analyze mode). `game` may be null (no book or ponder context).
double XboardBudget(const ClockState& clock, const GameRecord* game, const MessageOut& out);

// Budget in seconds for a UCI "go"; 0 = no time limit ("infinite", or a depth
// or a node limit without a clock or move time). `sideToMove` is kWhite or kBlack.
double UciBudget(const GoCommand& go, int sideToMove, const GameRecord* game, const MessageOut& out);

// Seconds of the millisecond clock; soft and hard are 0 when there is no budget.
struct Deadlines {
  double soft = 0;
  double hard = 0;  // honoured instead of soft while the search panics
  double start = 0;
};
// The hard deadline is twice the budget away, except that it equals the soft
// one for a search without a game or with a fixed move time.
Deadlines SetDeadlines(double budget, bool hasGame, bool fixedMoveTime, double now);

// The own clock after the engine played `entry`: the time the entry took, in
// centiseconds, is subtracted and the result truncated toward zero (saturating).
int ClockAfterMove(int ownClockCs, const HistoryEntry& entry);

}  // namespace velmora
