#pragma once
// How long to think: the time for a move computed at "go", the abort test
// the search polls, and the rule that refuses an iteration that cannot finish.
// Times are seconds.
#include <cstdint>
#include <functional>
#include <string>

#include "core/score.h"

namespace mq {

struct SideClock {
  double clock = 0, increment = 0;
  int moves_to_go = 0;
  double time_for_move = 0;
  bool short_time = false;  // below 1.5 s: enables two pruning rules of the search
};

struct TimeControl {
  SideClock side[2];
  bool fixed_time = true;
  std::int64_t node_limit = 0;
  int max_depth = 96;
  int time_buffer = 0;        // TimeBuffer option, seconds kept in reserve
  std::uint32_t node_mask = 1023;
  double start_time = 0;
  int own_colour = 0;
  int last_score[2] = {0, 0};  // of the last search, per colour
};

using MessageSink = std::function<void(int level, const std::string& text)>;

// The time for the move of each side with moves to go (skipped when the time
// is fixed or a node limit is set), the node check interval and the
// short-time flags.
void allocate_time(TimeControl& tc, const MessageSink& trace);

struct SearchProgress {
  bool abort = false;
  bool pondering = false;
  bool uci = false;
  std::int64_t nodes = 0;      // search plus quiescence nodes
  double elapsed = 0;          // seconds since the search started
  int root_move = 0;           // number of the root move being searched, from 1
  int best_score = 0;
};

// Whether the search must stop now. A search that found a mate last time may
// extend its own time once it runs out (the change lasts for this search).
bool need_to_abort(TimeControl& tc, const SearchProgress& progress, const MessageSink& trace);

// Whether iteration `iteration` + 1 may start after iteration `iteration`
// ended at `elapsed` seconds, the previous one at `previous` seconds.
bool next_iteration_fits(const TimeControl& tc, int iteration, double elapsed, double previous,
                         const MessageSink& trace);

}  // namespace mq
