#pragma once
// The state shared by the iterations, the search and the input poll.
#include <cstdint>
#include <string>

#include "board/board.h"
#include "search/score.h"

namespace glimmerock {

constexpr uint32_t kStop = 1, kPondering = 2, kInfinite = 4, kRootMoveDone = 8;

struct SearchControl {
  uint32_t flags = kStop;
  int32_t budget = 0;     // own remaining time after the reserve, ms
  int32_t target = 0;     // normal time for this move, ms
  int32_t allotment = 0;  // current soft limit, ms
  // "go depth" / "go nodes": the last iteration and the node count that end
  // a search (0: none).
  int32_t max_depth = 0;
  uint32_t node_limit = 0;
  // The easy move and the forced reply at the root end a search early to
  // save clock time for later moves. A fixed move time, depth or node count
  // has none to save, and both can fire within milliseconds: off for those.
  bool saves_time = true;
  int32_t change_iteration = 0;
  int32_t iteration = 0;
  uint32_t start_ms = 0;
  uint32_t nodes = 0;
  int32_t seldepth = 0;
  Move best_move = 0;
  int32_t best_score = 0;
  Move second_move = 0;
  int32_t second_score = -kInfinity;
  int32_t expected_score = 0;
  int32_t previous_stop_depth = 0;
  // Options.
  int second_mode = 1;  // 0 off, 1 on, 2 full
  int reduce = 2;       // 0..2
  int extend = 2;       // 0..5
  bool keep_hash = true;
  bool silent = false;  // no thinking lines (benchmark)
  void (*poll)() = nullptr;  // reads and acts on waiting input
};
extern SearchControl g_control;

inline bool unwinding() {
  return (g_control.flags & (kStop | kPondering | kInfinite)) == kStop;
}
uint32_t elapsed_ms();

std::string score_text(int score);
std::string info_suffix();
// " e2e4 e7e5 ..." from move on the root position along the table's moves.
std::string line_text(Move first);
// The table's move for the position after the root move, if it is legal.
Move ponder_move(Move best);

// A new best root move: the thinking line, then the allotment update.
void report_new_best();
void report_current_move(Move m, int number);

}  // namespace glimmerock
