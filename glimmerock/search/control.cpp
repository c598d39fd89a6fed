/*
 * Formats the shared search state in g_control for the thinking lines and resets the soft time
 * limit on each new best root move. line_text and ponder_move follow the table's moves by playing
 * them onto g_stack above the root, which overwrites those records.
 */
#include "search/control.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/output.h"
#include "search/hash_table.h"
#include "search/score.h"

namespace glimmerock {

SearchControl g_control;

uint32_t elapsed_ms() { return now_ms() - g_control.start_ms; }

// Built by appending: gcc 12 warns falsely (-Wrestrict) on "text" + std::string.
std::string score_text(int score) {
  std::string text(score > kMateBound || score < -kMateBound ? "mate " : "cp ");
  // Moves to mate: 29999, one ply away, gives (30002 - 29999) / 2 = 1, and 29997 gives 2.
  if (score > kMateBound) return text.append(std::to_string((kMateScore + 2 - score) / 2));
  if (score < -kMateBound) return text.append(std::to_string(-((score + kMateScore + 1) / 2)));
  return text.append(std::to_string(score));
}

std::string info_suffix() {
  uint32_t nodes = g_control.nodes;
  std::string text(" depth ");
  text.append(std::to_string(g_control.iteration)).append(" seldepth ").append(std::to_string(g_control.seldepth));
  text.append(" nodes ").append(std::to_string(nodes));
  // Whole seconds plus one keep the divisor above zero, so 2500 ms divides by 3.
  text.append(" nps ").append(std::to_string(nodes / (elapsed_ms() / 1000 + 1)));
  return text.append(" hashfull ").append(std::to_string(hash_full()));
}

std::string line_text(Move first) {
  std::string text;
  Move m = first;
  for (int ply = 0; m && ply < kStackSize - 2; ++ply) {  // legal_moves fills ply + 2
    text.append(" ").append(move_text(m));
    make_move(ply, m);
    uint64_t key = g_stack[ply + 1].key;
    bool repeated = false;
    // A position already on the line ends it, since the table would only lead round the same
    // cycle.
    for (int earlier = 0; earlier <= ply && !repeated; ++earlier) repeated = g_stack[earlier].key == key;
    const HashSlot* slot = hash_probe(key);
    if (repeated || !slot) break;
    m = slot->move;
    // A slot of another position with the same index bits may hold a move
    // this position cannot play.
    Move legal[kMaxMoves];
    int n = legal_moves(ply + 1, legal);
    if (std::find(legal, legal + n, m) == legal + n) break;
  }
  return text;
}

Move ponder_move(Move best) {
  make_move(0, best);
  const HashSlot* slot = hash_probe(g_stack[1].key);
  if (!slot || !slot->move) return 0;
  Move legal[kMaxMoves];
  int n = legal_moves(1, legal);
  return std::find(legal, legal + n, Move(slot->move)) != legal + n ? Move(slot->move) : 0;
}

void report_new_best() {
  SearchControl& c = g_control;
  if (!c.silent)
    write_line("info score " + score_text(c.best_score) + info_suffix() + " pv" + line_text(c.best_move));
  c.seldepth = 0;
  int64_t allotment = c.target;
  int gap = c.expected_score - c.best_score;
  // The limit starts from target. It is doubled below the last search's stopping depth, or when
  // the score fell over 16 or rose over 32 from the expected one, and doubled again past a fall of
  // 64.
  if (c.iteration + 1 < c.previous_stop_depth || gap > 16 || gap < -32) allotment *= 2;
  if (gap > 64) allotment *= 2;
  if (c.best_score - c.second_score > 16) {
    int shift = c.iteration - c.change_iteration;
    // A clear lead over the second move adds four times the allotment, halved for each iteration
    // since the best move last changed: 1000 ms two iterations after a change adds 1000.
    allotment += shift < 0 ? allotment * 4 : shift > 40 ? 0 : (allotment * 4) >> shift;
  }
  if (c.best_score == 0) allotment *= 2;
  int clock = g_stack[0].halfmove;
  if (clock > 20 && clock < 90 && gap < 16) allotment /= 2;
  c.allotment = int32_t(std::min<int64_t>(allotment, INT32_MAX));
}

void report_current_move(Move m, int number) {
  if (g_control.silent) return;
  write_line("info currmove " + move_text(m) + " currmovenumber " + std::to_string(number) + info_suffix());
}

}  // namespace glimmerock
