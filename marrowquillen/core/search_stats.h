#pragma once
// The search's counters. Every search thread counts into its own record (no
// sharing, no atomics on the hot path); the report sums the records of all
// threads once the search is over.
#include <cstdint>

namespace mq {

constexpr int kFailHighSlots = 8;  // cut-offs by move index; the last slot takes the rest
constexpr int kTableSlots = 4;     // slots of a transposition bucket

struct SearchStats {
  std::int64_t nodes = 0, quiescence_nodes = 0, recognised = 0;
  std::int64_t fail_highs[kFailHighSlots] = {};
  std::int64_t null_cuts = 0, null_fails = 0;
  std::int64_t evaluations = 0, lazy_material = 0, lazy_pawns = 0;
  // Prunes: futility at one ply, the extended ones (history and the short-time
  // rule at two plies), mate distance.
  std::int64_t futility = 0, ext_futility = 0, mate_prunes = 0;
  // Reductions: late moves, razoring (the frontier cut), the king rule.
  std::int64_t lmr = 0, razors = 0, king_reductions = 0;
  std::int64_t check_ext = 0, recapture_ext = 0, king_ext = 0, pawn_ext = 0, single_ext = 0;
  // Zero-window searches and their re-searches: inside the window after a
  // cut, unreduced after a reduced move failed high, after a deleted move
  // (never happens in this search; kept for the report's layout).
  std::int64_t zero_window = 0, research_cut = 0, research_reduced = 0, research_deleted = 0;
  std::int64_t material_hits = 0, material_misses = 0;
  std::int64_t pawn_hits = 0, pawn_misses = 0;
  std::int64_t eval_hits = 0, eval_misses = 0, eval_overwrites = 0;
  // Per transposition slot: probes that compared it, key matches, matches
  // that cut the node off or gave a move, and stores with the overwrites
  // (another position's entry replaced) among them.
  std::int64_t tt_probes[kTableSlots] = {}, tt_hits[kTableSlots] = {};
  std::int64_t tt_cuts[kTableSlots] = {}, tt_moves[kTableSlots] = {};
  std::int64_t tt_writes[kTableSlots] = {}, tt_overwrites[kTableSlots] = {};
  std::int64_t splits = 0, moves = 0;

  void add(const SearchStats& o);
};

// The record of the search thread running on this thread (null on other
// threads): the evaluation and the tables count through it, as they are
// reached without the search's context.
constinit inline thread_local SearchStats* t_search_stats = nullptr;

}  // namespace mq
