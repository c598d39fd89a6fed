/*
 * Folds one search thread's counters into another record, field by field, so that the per-thread
 * records can be summed for the report. The per-slot arrays are added element by element.
 */
#include "core/search_stats.h"

namespace mq {

namespace {
// N is deduced from both parameters, so only arrays of the same length match. fail_highs and the
// six table arrays go through it.
template <std::size_t N>
void add_all(std::int64_t (&to)[N], const std::int64_t (&from)[N]) {
  for (std::size_t i = 0; i < N; ++i) to[i] += from[i];
}
}  // namespace

// Each counter is listed by hand, so a counter added to SearchStats needs its own line here or it
// drops out of the sum.
void SearchStats::add(const SearchStats& o) {
  nodes += o.nodes, quiescence_nodes += o.quiescence_nodes, recognised += o.recognised;
  add_all(fail_highs, o.fail_highs);
  null_cuts += o.null_cuts, null_fails += o.null_fails;
  evaluations += o.evaluations, lazy_material += o.lazy_material, lazy_pawns += o.lazy_pawns;
  futility += o.futility, ext_futility += o.ext_futility, mate_prunes += o.mate_prunes;
  lmr += o.lmr, razors += o.razors, king_reductions += o.king_reductions;
  check_ext += o.check_ext, recapture_ext += o.recapture_ext, king_ext += o.king_ext, pawn_ext += o.pawn_ext;
  single_ext += o.single_ext;
  zero_window += o.zero_window, research_cut += o.research_cut, research_reduced += o.research_reduced;
  research_deleted += o.research_deleted;
  material_hits += o.material_hits, material_misses += o.material_misses;
  pawn_hits += o.pawn_hits, pawn_misses += o.pawn_misses;
  eval_hits += o.eval_hits, eval_misses += o.eval_misses, eval_overwrites += o.eval_overwrites;
  add_all(tt_probes, o.tt_probes);
  add_all(tt_hits, o.tt_hits);
  add_all(tt_cuts, o.tt_cuts);
  add_all(tt_moves, o.tt_moves);
  add_all(tt_writes, o.tt_writes);
  add_all(tt_overwrites, o.tt_overwrites);
  splits += o.splits, moves += o.moves;
}

}  // namespace mq
