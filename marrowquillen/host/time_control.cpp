/*
 * Turns the clocks sent with "go" into a time budget per move, then answers the search's two
 * questions about that budget: whether to stop now, and whether another iteration can still
 * finish. allocate_time must run first, because need_to_abort and next_iteration_fits read the
 * time_for_move it sets. need_to_abort may also raise the own side's time_for_move during a
 * search.
 */
#include "host/time_control.h"

#include "core/formatted_text.h"

namespace mq {

void allocate_time(TimeControl& tc, const MessageSink& trace) {
  if (!tc.fixed_time && tc.node_limit == 0) {
    for (int s = 0; s < 2; ++s) {
      SideClock& side = tc.side[s];
      // A side without moves to go keeps its previous time for the move.
      if (side.moves_to_go == 0) continue;
      // 0.8 of the clock left after the buffer is shared over the moves to go, plus 0.9 of the
      // increment while the clock exceeds two increments: a 60 s clock, 30 moves and a 2 s
      // increment give 1.6 + 1.8 = 3.4 s.
      double c = side.clock - tc.time_buffer;
      if (c < 0) c = 0;
      side.time_for_move = c * 0.8 / side.moves_to_go;
      if (side.increment > 0 && c > 2 * side.increment) side.time_for_move += 0.9 * side.increment;
    }
    tc.node_mask = tc.side[tc.own_colour].time_for_move < 0.1 ? 255 : 1023;
    for (int s = 0; s < 2; ++s)
      trace(1, text("info string Updated %c time calcs cl=%.1lf tb=%d ttm=%.1lf ml=%ld", s == 0 ? 'W' : 'B',
                    tc.side[s].clock, tc.time_buffer, tc.side[s].time_for_move, long(tc.side[s].moves_to_go)));
  }
  // Runs in every mode, so with a fixed time or a node limit the flags follow whatever
  // time_for_move already holds.
  for (SideClock& side : tc.side) side.short_time = side.time_for_move < 1.5;
}

bool need_to_abort(TimeControl& tc, const SearchProgress& p, const MessageSink& trace) {
  if (p.abort) return true;
  if (p.pondering) return false;
  if (tc.node_limit > 0) {
    if (p.nodes < tc.node_limit) return false;
    if (p.uci) trace(0, text("info string Timeout on move %d (nodes limit)", p.root_move));
    return true;
  }
  SideClock& own = tc.side[tc.own_colour];
  if (!tc.fixed_time && p.elapsed >= own.time_for_move) {
    const int last = tc.last_score[tc.own_colour];
    // Only a last score at or above kMateBound can extend: the best score must stay below the last
    // plus 2, the clock must hold more than 1.3 times the budget plus 5 s, and more than half the
    // clock must be used; then the budget grows by 30% each time it runs out.
    if (last < kMateBound) {
      if (p.uci && p.root_move <= 1) trace(0, text("info string Timeout on move %d - Not extending", p.root_move));
    } else if (p.best_score < last + 2 && own.clock > 1.3 * own.time_for_move + 5 && 2 * p.elapsed > own.clock) {
      const double added = 0.3 * own.time_for_move;
      own.time_for_move += added;
      if (p.uci)
        trace(0, text("info string Timeout on move %d - Extending by %.1lf secs due to mate search", p.root_move,
                      added));
    }
  }
  // This also applies the fixed-time limit; after an extension, elapsed may be under the new
  // budget and the search goes on.
  if (p.elapsed >= own.time_for_move) {
    trace(2, text("NeedToAbortMove() timeout %lf %d %lf %lf", p.elapsed, tc.own_colour, tc.side[0].time_for_move,
                  tc.side[1].time_for_move));
    return true;
  }
  return false;
}

bool next_iteration_fits(const TimeControl& tc, int iteration, double elapsed, double previous,
                         const MessageSink& trace) {
  if (tc.fixed_time || tc.node_limit > 0 || iteration <= 1) return true;
  // Without a time for the previous iteration there is no branching factor
  // to go by.
  if (previous <= 0) return true;
  // Assumes the next iteration grows by the same factor as this one: 1 s then 4 s gives bf 3 and
  // an estimate of 16 s, refused when the budget is under 16 / 1.2, about 13.3 s.
  const double bf = (elapsed - previous) / previous;
  const double estimate = elapsed * (1 + bf);
  const double have = tc.side[tc.own_colour].time_for_move;
  trace(2, text("BF = %lf, Est time = %lf have = %lf", bf, estimate, have));
  if (estimate > 1.2 * have) {
    trace(1, "Insufficient time left for next iteration");
    return false;
  }
  return true;
}

}  // namespace mq
