#pragma once
// Staged move ordering: the hash move, then captures (or, in check, every
// evasion), then quiet moves, each stage scored and shell-sorted. Also the
// killer and history tables that score the quiet moves.
#include <cstdint>

#include "core/board.h"

namespace mq {

struct OrderingTables {
  BitMove killers[96][2] = {};
  // By [mover's colour][piece type][target square].
  std::int32_t history[2][7][64] = {};
  std::int32_t fail_highs[2][7][64] = {};
  std::int32_t tries[2][7][64] = {};
  void clear();
  // A quiet move (or a capture) caused a cut-off at `depth` whole plies.
  void reward(int side, BitMove m, int depth);
  void tried(int side, BitMove m);
};

// Static exchange value of the capture from `from` to `to`, for its mover.
int static_exchange(const Board& b, int to, int from);

// Sorts moves by score, highest first: a shell sort whose gap starts at half
// the length and is halved (rounding up) on each pass.
void sort_moves(BitMove* moves, int* scores, int count);

class MovePicker {
 public:
  MovePicker() = default;
  void start(BitMove hash_move, bool in_check, int ply);
  // The next move and its ordering score, kNoMove when none is left.
  BitMove next(const Board& b, const OrderingTables& tables, int& score);

 private:
  enum Stage { kHash, kGenerate, kCaptures, kGenerateQuiet, kQuiet, kDone };
  void score_captures(const Board& b, int from);
  void score_quiet(const Board& b, const OrderingTables& tables, int from);
  Stage stage_ = kDone;
  BitMove hash_move_ = kNoMove;
  bool in_check_ = false;
  int ply_ = 0;
  MoveList list_;
  int scores_[kMaxMoves];
  int index_ = 0, count_ = 0;
};

}  // namespace mq
