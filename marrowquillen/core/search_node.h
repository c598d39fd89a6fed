#pragma once
// The inside of the search: the node record, the context a search thread
// carries down the tree, and the functions the driver and the split points
// call.
#include "core/move_picker.h"
#include "core/search.h"

namespace mq {

struct RootOutput;

struct SearchContext {
  SearchThread& thread;
  SearchShared& shared;
  RootOutput* output = nullptr;  // the driver's thread only
};

int search_full(SearchContext& c, Node& node, PvLine& pv);
int move_loop(SearchContext& c, Node& node, PvLine& pv);
void split_point_loop(SearchContext& c);
std::int64_t search_clock_ms();
int quiesce(SearchContext& c, int alpha, int beta, int qply, int ply);
// `alpha` is the caller's snapshot of the node's bound: once the node is
// split, node.alpha belongs to the split point's lock.
int move_adjustment(SearchContext& c, const Node& node, int alpha, BitMove m, int s, bool gives_check, int searched);

// Output hooks of the driver (search_driver.cpp).
void report_progress(SearchContext& c);
void announce_root_move(SearchContext& c, BitMove m, int number);
void root_variation_changed(SearchContext& c, const PvLine& pv, int score, const Node& node);

}  // namespace mq
