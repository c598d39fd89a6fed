#pragma once
// Everything one search thread works on: its copy of the root, its node
// stack and variations, its move-ordering heuristics, its iteration records
// and its counters. Built once and reused by every search; nothing in it is
// shared with another thread.
#include <atomic>
#include <cstdint>
#include <vector>

#include "eval/evaluation_context.h"
#include "eval/pawn_hash_table.h"
#include "position/position.h"
#include "position/search_node.h"
#include "search/move_ordering_chain.h"
#include "search/principal_variation.h"
#include "search/search_statistics.h"

namespace velmora {

class RootSearcher;

struct IterationRecord {
  static constexpr int kCapacity = 255;
  int pv_count = 0;
  Move pv[kCapacity];
  double start_time = -1;
  double end_time = -1;
  double last_change_time = -1;
  int score = kNoScore;
  int bound = 0;  // 0 none, 1 exact, 2 upper, 3 lower
  int64_t nodes = 0;
  bool in_progress = false;
};

// Bounds of the tables below: the search never goes deeper than the maximum
// depth setting (at most 35) plus the selectivity, whichever is smaller.
constexpr int kMaxPly = 128;
constexpr int kMaxIterations = 64;

struct ThreadContext {
  explicit ThreadContext(int number, double historyThreshold)
      : thread_number(number), ordering(historyThreshold), evaluation(statistics) {
    evaluation.pawn_table = &pawn_table;
  }
  ThreadContext(const ThreadContext&) = delete;
  ThreadContext& operator=(const ThreadContext&) = delete;

  int thread_number;
  RootSearcher* searcher = nullptr;

  Position board{};
  IterationRecord iterations[kMaxIterations];
  int iteration_count = 0;
  int64_t root_searches = 0;

  MoveOrderingChain ordering;
  MoveList root_moves;
  int root_ordered = 0;
  int root_move_index = -1;
  MoveList easy_captures;

  bool print = false;
  bool panic = false;
  std::atomic<bool> stop{false};

  SearchStatistics statistics;
  EvaluationContext evaluation;
  PawnHashTable pawn_table;  // this thread's own: entries and shelters are never shared
  int tablebase_hits = 0;
  int consecutive_solved = 0;

  // The keys of the game's positions before the root, for repetitions.
  std::vector<uint64_t> game_keys;

  SearchNode nodes[kMaxPly + 2];
  // For the node at each ply: whether the move that led there came from the
  // unordered rest of its parent's list (not the table move nor a heuristic).
  bool from_unordered_rest[kMaxPly + 2] = {};
  PrincipalVariation variations[kMaxPly + 2];

  IterationRecord& current_iteration() { return iterations[iteration_count - 1]; }
};

}  // namespace velmora
