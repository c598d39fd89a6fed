// One "go": iterative deepening under the time rules, then the answer.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "board/board.h"
#include "host/host.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "search/control.h"
#include "search/hash_table.h"
#include "search/score.h"
#include "search/search.h"

namespace glimmerock {
namespace {

int32_t number_of(const std::string& word, int32_t limit) {
  int64_t value = 0;
  for (char ch : word) {
    if (ch < '0' || ch > '9') break;
    value = std::min<int64_t>(value * 10 + (ch - '0'), limit);
  }
  return int32_t(value);
}

// Resets the per-search counters and the best moves.
void begin_search() {
  SearchControl& c = g_control;
  c.nodes = 0;
  c.seldepth = 0;
  c.best_move = 0;
  c.best_score = 0;
  c.change_iteration = 0;
}

// Runs iterations until the time rules, a mate or a stop end them.
void iterate(int max_depth) {
  SearchControl& c = g_control;
  int beta = kInfinity;
  for (int i = 1; i <= max_depth; ++i) {
    c.iteration = i;
    c.flags = i == 1 ? c.flags | kRootMoveDone : c.flags & ~kRootMoveDone;
    c.second_move = 0;
    c.second_score = -kInfinity;
    Move slot = c.best_move;
    int e = search(0, i, -kInfinity, -kMateBound, true, slot, 0, beta);
    if (unwinding()) return;
    if (e >= beta) {
      beta = std::abs(e) + e + 32;
      --i;
      continue;
    }
    if (std::abs(c.best_score) >= kMateReach - i &&
        (c.second_mode != 2 || std::abs(c.second_score) >= kMateReach - i))
      return;
    int64_t t = elapsed_ms();
    int expected = c.expected_score;
    if (c.saves_time && i + 1 >= c.previous_stop_depth && i > c.change_iteration + 2 &&
        (c.second_score < expected - 192 || (t > c.target / 2 && c.second_score < expected - 64)) &&
        std::abs(c.best_score) < 512 && expected - 32 < c.best_score && c.best_score < expected + 64)
      c.flags |= kStop;
    if ((t > c.target && c.best_score > expected - 16) ||
        (t > 2 * int64_t(c.target) && (c.best_score > expected - 64 || c.previous_stop_depth == 255)) ||
        t > 4 * int64_t(c.target))
      c.flags |= kStop;
    if ((c.flags & kStop) && !(c.flags & (kPondering | kInfinite))) {
      if (t > c.target) {
        c.previous_stop_depth = i;
        c.expected_score = c.best_score;
      }
      return;
    }
    beta = e + 32;
  }
}

// Holds the answer of a pondering or endless search until "ponderhit" or
// "stop" (or the end of input).
void wait_for_release() {
  while (g_control.flags & (kPondering | kInfinite)) {
    wait_for_input(1);
    g_control.poll();
  }
}

// Whether a position's material lets the table be kept for the next move.
bool table_worth_keeping() {
  const PlyRecord& root = g_stack[0];
  return g_control.keep_hash && root.halfmove <= 80 && root.counts[0] && root.counts[1];
}

}  // namespace

void read_go_parameters(const std::string& text) {
  SearchControl& c = g_control;
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  int32_t moves_to_go = 40, increment = 0, budget = 0, move_time = -1;
  bool clock = false;
  c.max_depth = 0;
  c.node_limit = 0;
  bool white = g_stack[0].side > 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    std::string next = i + 1 < words.size() ? words[i + 1] : "";
    if (w == "movetime") {
      move_time = number_of(next, INT32_MAX);
      ++i;
    } else if (w == "depth") {
      c.max_depth = std::max(number_of(next, 255), 1);
      ++i;
    } else if (w == "nodes") {
      c.node_limit = uint32_t(std::max(number_of(next, INT32_MAX), 1));
      ++i;
    } else if (w[0] == 'm') {
      moves_to_go = number_of(next, 1000000);  // "movestogo", and any other word in "m"
      ++i;
    } else if (w[0] == 'i') {
      c.flags |= kInfinite;
    } else if (w[0] == 'p') {
      c.flags |= kPondering;
    } else if (char(w[0] - (white ? 21 : 0)) == 'b') {  // White's words read as Black's
      if (w.size() > 1 && w[1] == 't')
        budget = number_of(next, INT32_MAX);
      else
        increment = number_of(next, INT32_MAX);
      clock = true;
      ++i;
    }
  }
  budget = budget > 65535 ? budget - 32768 : budget / 2;
  c.budget = budget;
  c.target = int32_t(std::min<int64_t>(budget / (int64_t(moves_to_go) + 1) + increment / 2, INT32_MAX));
  if (move_time >= 0) c.budget = c.target = move_time;  // the time of this move, whatever the clock
  // A depth or a node count alone is a fixed search, not a call for an
  // instant answer: no time rule ends it.
  bool timed = move_time >= 0 || clock || !(c.max_depth || c.node_limit);
  if (!timed) c.budget = c.target = INT32_MAX;
  c.allotment = c.target;
  c.saves_time = timed && move_time < 0;
}

void think(const std::string& go_parameters) {
  SearchControl& c = g_control;
  c.start_ms = now_ms();
  read_go_parameters(go_parameters);
  begin_search();
  Move legal[kMaxMoves];
  int n = legal_moves(0, legal);
  if (n > 0) iterate(c.max_depth ? c.max_depth : 255);
  wait_for_release();

  Move best = c.best_move;
  if (n > 0 && std::find(legal, legal + n, best) == legal + n) best = legal[0];  // stopped at once
  if (n == 0) {
    write_line("bestmove 0000");
  } else {
    std::string answer = "bestmove " + move_text(best);
    if (Move ponder = ponder_move(best)) answer += " ponder " + move_text(ponder);
    write_line(answer);
    if (c.second_move && std::find(legal, legal + n, c.second_move) != legal + n)
      write_line("info string" + line_text(c.second_move) + " " + score_text(c.second_score));
  }
  if (!table_worth_keeping()) hash_clear();
}

uint64_t search_to_depth(int depth) {
  SearchControl& c = g_control;
  c.start_ms = now_ms();
  c.flags = kInfinite;
  c.budget = c.target = c.allotment = 0;
  c.node_limit = 0;
  c.saves_time = true;
  c.silent = true;
  auto poll = c.poll;
  c.poll = nullptr;  // no input reaches a benchmark
  begin_search();
  iterate(depth);
  c.poll = poll;
  c.silent = false;
  c.flags = kStop;
  return c.nodes;
}

}  // namespace glimmerock
