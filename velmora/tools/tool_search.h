#pragma once
// How the test tools search a position: outside any game, with a depth
// limit, a time budget and a count of consecutive solving iterations that
// ends the search early. The engine's searcher does it for the program; tests
// hand in their own so that slow runs (speed test, deep analysis) stay fast.
#include <cstdint>
#include <functional>

#include "position/position.h"

namespace velmora {

class RootSearcher;

struct ToolSearchResult {
  Move move = kEmptyMove;  // the move found, kEmptyMove when the root has none
  // The searched record with the results: acd (iterations), acs (elapsed
  // seconds), ce (score), the principal variation and pm_time (time to
  // solution in hundredths); its other opcodes are those it was given.
  EpdRecord root;
  int solution_depth = 0;         // the iteration from which the move no longer changed
  double solution_seconds = 0;    // when it last changed, from the start of the search
  int64_t nodes = 0;
  double elapsed_seconds = 0;
};

class ToolSearch {
 public:
  virtual ~ToolSearch() = default;
  // depthLimit 0: the maximum depth setting; seconds 0: no time limit;
  // solvedCountLimit 0: no early end on the record's bm/am.
  virtual ToolSearchResult Search(const EpdRecord& record, int depthLimit, double seconds, int solvedCountLimit) = 0;
};

// The engine's searcher run with no game attached.
class RootToolSearch : public ToolSearch {
 public:
  // `afterSearch`, when given, runs after every search (the engine adds the
  // search's statistics to its running totals).
  explicit RootToolSearch(RootSearcher& searcher, std::function<void()> afterSearch = {})
      : searcher_(searcher), after_search_(std::move(afterSearch)) {}
  ToolSearchResult Search(const EpdRecord& record, int depthLimit, double seconds, int solvedCountLimit) override;

 private:
  RootSearcher& searcher_;
  std::function<void()> after_search_;
};

}  // namespace velmora
