#pragma once
// The inside of the search: the node record, the context a search thread
// carries down the tree, and the functions the driver and the split points
// call.
#include "core/move_picker.h"
#include "core/search.h"

namespace mq {

constexpr int kPruned = -1000;  // move_adjustment: the move is skipped

struct Node {
  int alpha = -kInfinity, beta = kInfinity;
  int depth = 0;  // quarter plies
  int ply = 0;    // whole plies from the root
  bool null_allowed = true;
  int recapture = kNoSquare;  // target of the previous move when it captured
  int extension = 0;          // 4 in a single-reply node
  bool in_check = false;
  bool mate_threat = false;
  bool single_reply = false;
  int eval = 0;  // corrected static evaluation
  int king_value[2] = {-32000, -32000};
  BitMove hash_move = kNoMove;
  MovePicker picker;
  // Results of the move loop.
  int best = -kInfinity;
  BitMove best_move = kNoMove;
  int searched = 0;
};

struct RootOutput;

struct SearchContext {
  SearchThread& thread;
  SearchShared& shared;
  RootOutput* output = nullptr;  // the driver's thread only
};

int search_full(SearchContext& c, Node& node, PvLine& pv);
int move_loop(SearchContext& c, Node& node, PvLine& pv);
int quiesce(SearchContext& c, int alpha, int beta, int qply, int ply);
int move_adjustment(SearchContext& c, const Node& node, BitMove m, int s, bool gives_check, int searched);

// Output hooks of the driver (search_driver.cpp).
void report_progress(SearchContext& c);
void announce_root_move(SearchContext& c, BitMove m, int number);
void root_variation_changed(SearchContext& c, const PvLine& pv, int score, const Node& node);

}  // namespace mq
