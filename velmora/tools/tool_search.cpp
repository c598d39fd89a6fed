/*
 * Fits RootSearcher to the ToolSearch interface. For one search, Search hands the record's bm and
 * am lists and the solved-count limit to the searcher, then clears them and copies the searcher's
 * results into a ToolSearchResult. find_solution walks the main context's iterations back to where
 * the best move stopped changing.
 */
#include "tools/tool_search.h"

#include "search/root_searcher.h"

namespace velmora {
namespace {

// The earliest iteration from which the main context's best move stayed the
// same, as the searcher measures its time to solution.
void find_solution(const ThreadContext& main, double searchStart, ToolSearchResult& result) {
  if (main.iteration_count == 0) return;
  int stable = main.iteration_count - 1;
  const Move last = main.iterations[stable].pv_count ? main.iterations[stable].pv[0] : kEmptyMove;
  while (stable > 0 && main.iterations[stable - 1].pv_count && main.iterations[stable - 1].pv[0] == last) --stable;
  result.solution_depth = stable + 1;
  const double changed = main.iterations[stable].last_change_time;
  // A change time before the start counts as 0.
  result.solution_seconds = changed >= searchStart ? changed - searchStart : 0;
}

}  // namespace

ToolSearchResult RootToolSearch::Search(const EpdRecord& record, int depthLimit, double seconds,
                                        int solvedCountLimit) {
  searcher_.best_moves = record.best_moves;
  searcher_.avoid_moves = record.avoid_moves;
  searcher_.solved_count_limit = solvedCountLimit;
  ToolSearchResult result;
  result.move = searcher_.Search(record, nullptr, depthLimit, seconds);
  // The searcher is reset here so that its next search does not stop on this record's moves.
  searcher_.best_moves.clear();
  searcher_.avoid_moves.clear();
  searcher_.solved_count_limit = 0;

  result.root = record;
  result.root.acd = searcher_.iterations() > 0 ? searcher_.iterations() : kAbsentOpcode;
  result.root.acs = static_cast<int>(searcher_.elapsed_seconds());
  result.root.ce = searcher_.score();
  result.root.principal_variation = searcher_.principal_variation();
  result.root.pm_time = searcher_.time_to_solution_cs();
  result.nodes = searcher_.total_nodes();
  result.elapsed_seconds = searcher_.elapsed_seconds();
  find_solution(searcher_.main_context(), searcher_.search_start(), result);
  if (after_search_) after_search_();
  return result;
}

}  // namespace velmora
