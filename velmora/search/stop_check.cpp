// The stop check, called at every node: the clock once per tick, the input
// whenever a line waits, and the periodic report.
#include <cstdio>

#include "platform/clock.h"
#include "position/notation.h"
#include "search/root_searcher.h"
#include "search/search_text.h"

namespace velmora {
namespace {

// Values compared with host_->Protocol().
constexpr int kUciProtocol = 3;
constexpr int kConsoleProtocol = 0;
// Stored as the last command when TimeIsUp stops the search, whether for time or for the node
// limit, instead of a command from the input.
constexpr int kStoppedByRule = -2;

}  // namespace

// Only thread 0 reads the clock and the input. Helper threads stop when search_end_ is set or
// search_start_ is zero. Once set, the context's stop flag makes every later call return true at
// once.
bool RootSearcher::StopCheck(ThreadContext& context) {
  if (context.stop.load(std::memory_order_relaxed)) return true;
  if (context.thread_number != 0) {
    if (search_end_.load(std::memory_order_relaxed) != 0 || search_start_.load(std::memory_order_relaxed) == 0) {
      context.stop = true;
      return true;
    }
    return false;
  }
  // A plain read first: the exchange is a locked instruction, which at every
  // node would also wait for the node's pending memory reads.
  if (tick_.load(std::memory_order_relaxed) && tick_.exchange(false, std::memory_order_relaxed) &&
      TimeIsUp(context)) {
    host_->SetLastCommand(kStoppedByRule);
    context.stop = true;
    return true;
  }
  // ServiceInput may act on a command and return false, in which case the search goes on.
  if (host_->InputWaiting() && host_->ServiceInput()) {
    context.stop = true;
    return true;
  }
  return false;
}

// The UCI report runs at most once a second, and only from iteration noise on. While pondering, or
// at iteration min_depth or earlier (with min_depth 2, iterations 1 and 2), time never stops the
// search. A soft_deadline_ of 0 means no time limit; panic switches to the hard deadline.
bool RootSearcher::TimeIsUp(ThreadContext& context) {
  const double now = seconds_now();
  if (host_->Protocol() == kUciProtocol && context.iteration_count >= settings_.noise && now - last_report_ >= 1.0) {
    last_report_ = now;
    PrintPeriodicReport(context);
  }
  if (pondering() || context.iteration_count <= settings_.min_depth) return false;
  if (node_limit > 0 && TotalNodes() >= node_limit) return true;
  if (soft_deadline_ == 0) return false;
  return now >= (context.panic ? hard_deadline_ : soft_deadline_);
}

void RootSearcher::PrintPeriodicReport(ThreadContext& context) {
  const double elapsed = seconds_now() - search_start_.load();
  const int64_t nodes = TotalNodes();
  // A negative index becomes 0, and an empty root list reports kEmptyMove.
  const int index = context.root_move_index < 0 ? 0 : context.root_move_index;
  const Move current = context.root_moves.count > 0 ? context.root_moves.moves[index] : kEmptyMove;
  const std::string move = move_to_coordinate(current, root_.castling, root_.side, host_->CastleStyle());
  char text[256];
  if (host_->Protocol() == kUciProtocol) {
    std::string tablebaseHits;
    // tbhits appears only when this context has any.
    if (context.tablebase_hits > 0) tablebaseHits = " tbhits " + std::to_string(context.tablebase_hits) + " ";
    std::snprintf(text, sizeof text, "info nps %lld hashfull %d nodes %lld%s currmove %s currmovenumber %d\n",
                  static_cast<long long>(nodes_per_second(nodes, elapsed)), table_.fill_permille(),
                  static_cast<long long>(nodes), tablebaseHits.c_str(), move.c_str(), index);
    host_->PrintDirect(text);
    return;
  }
  // The xboard line gives the elapsed time in centiseconds, this context's own nodes (not
  // TotalNodes), the iteration, and the moves still to search, count - index - 1.
  std::snprintf(text, sizeof text, "stat01: %d %lld %d %d %d %s\n", static_cast<int>(elapsed * 100),
                static_cast<long long>(context.statistics.nodes), context.iteration_count,
                context.root_moves.count - index - 1, context.root_moves.count, move.c_str());
  host_->Print(text);
  // In console mode outside analysis, the statistics of all contexts are printed as well.
  if (host_->Protocol() == kConsoleProtocol && !host_->AnalyzeMode()) {
    host_->PrintSearchStatistics(StatisticsOfAllContexts());
  }
}

}  // namespace velmora
