#pragma once
// The parameters of a "go" line, read into limits without touching the
// engine: the words are read in order, so a later word overrides an earlier
// one (and the last word decides whether the time is fixed).
#include <cstdint>

#include "host/host.h"

namespace mq {

struct GoRequest {
  bool fixed_time = true;     // "movetime", "depth", "infinite"; cleared by clocks, "movestogo", "nodes"
  double time_for_move = 0;   // seconds, both sides, when the time is fixed
  double clock[2] = {0, 0};   // seconds, White and Black
  double increment[2] = {0, 0};
  int moves_to_go = 0;        // 0: not given
  int max_depth = 96;
  std::int64_t node_limit = 0;
  bool infinite = false;
  bool ponder = false;        // the word was given; the Ponder option decides
};

// The line's words, "go" first. A number that is absent, negative or does
// not begin with digits leaves its keyword without effect, and the word
// after the keyword is read as the next keyword.
GoRequest read_go_request(const Words& w);

}  // namespace mq
