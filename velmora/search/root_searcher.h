#pragma once
// The search driver: iterative deepening on up to four thread contexts that
// share the transposition table, the root move loop, the stop check that
// polls the clock and the console, and the thinking lines.
#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "search/search_game.h"
#include "search/search_host.h"
#include "search/search_settings.h"
#include "search/tablebase.h"
#include "search/thread_context.h"
#include "search/transposition_table.h"

namespace velmora {

class RootSearcher {
 public:
  static constexpr int kContextCount = 4;

  RootSearcher(const EngineSettings& settings, double historyThreshold, int blockedPawnPenalty,
               TranspositionTable& table, TablebaseAccess& tablebases,
               std::atomic<bool>& tick);
  RootSearcher(const RootSearcher&) = delete;
  RootSearcher& operator=(const RootSearcher&) = delete;

  void set_host(SearchHost* host) { host_ = host; }

  // Searches `root` (the game's current position when `game` is given; a
  // test position otherwise) and returns the best move, kEmptyMove when the
  // root has none. `depthLimit` 0 means the maximum depth setting; a budget
  // of 0 seconds means no time limit. `fixedMoveTime` keeps the hard
  // deadline at the soft one.
  Move Search(const EpdRecord& root, const SearchGame* game, int depthLimit, double budgetSeconds,
              bool fixedMoveTime = false);

  // Called by the recursive search at every node.
  bool StopCheck(ThreadContext& context);

  // Results of the last search.
  int64_t total_nodes() const { return total_nodes_; }
  double elapsed_seconds() const { return elapsed_; }
  int iterations() const { return iterations_; }
  int score() const { return score_; }
  int bound() const { return bound_; }
  const std::vector<Move>& principal_variation() const { return variation_; }
  int time_to_solution_cs() const { return time_to_solution_; }
  const SearchStatistics& last_statistics() const { return last_statistics_; }

  // Test positions: the moves that solve it or must be avoided, and how many
  // consecutive solving iterations end the search (0 = never).
  std::vector<Move> best_moves;
  std::vector<Move> avoid_moves;
  int solved_count_limit = 0;
  // The search does not end by itself at its maximum depth: it waits for a
  // command ("go infinite" and "go ponder" under UCI).
  bool wait_for_stop = false;
  // The search ends once about this many nodes are searched (0 = no limit;
  // checked with the clock, once a tick).
  int64_t node_limit = 0;

  // Ends a search that an exception left (a script driver's "quit" read by
  // the input check): the helper threads stop and are joined.
  void AbandonSearch();
  bool searching() const { return searching_.load(std::memory_order_relaxed); }
  bool pondering() const;
  ThreadContext& main_context() { return *contexts_[0]; }
  const ThreadContext& context(int index) const { return *contexts_[index]; }
  double search_start() const { return search_start_.load(); }
  double budget() const { return budget_; }
  // The "." request and the once-a-second UCI report.
  void PrintPeriodicReport(ThreadContext& context);
  int64_t TotalNodes() const;
  // The records of every context of this search added up; safe while the
  // workers still count.
  SearchStatistics StatisticsOfAllContexts() const;

  TranspositionTable& table() { return table_; }
  TablebaseAccess& tablebases() { return tablebases_; }
  const EngineSettings& settings() const { return settings_; }
  const SearchGame* game() const { return game_; }
  SearchHost& host() { return *host_; }
  int thread_count() const { return thread_count_; }
  double soft_deadline() const { return soft_deadline_; }
  double hard_deadline() const { return hard_deadline_; }

 private:
  void PrepareContext(ThreadContext& context);
  void StartWorkers();
  void WaitForWorkers();
  void CollectResults();

  // One thread's iterative deepening; returns its best move.
  Move IterativeDeepening(ThreadContext& context, bool print);
  int RootSearch(ThreadContext& context, int alpha, int beta, int depth);
  int SearchRootMove(ThreadContext& context, Move move, int alpha, int beta, int depth, int kind,
                     PrincipalVariation& line);
  // After the iteration's checks: true when this context must stop deepening.
  bool IterationEndsSearch(ThreadContext& context, int depth, int score, Move best);
  void OrderRootMoves(ThreadContext& context);
  void FindEasyCaptures(ThreadContext& context);
  void MoveRootMoveTo(ThreadContext& context, int from, int to);
  void AppendTableMove(PrincipalVariation& line) const;
  bool TimeIsUp(ThreadContext& context);
  void PrintStatusLine(ThreadContext& context);

  // Thinking output of the main context.
  void PrintThinkingLine(ThreadContext& context, const char* marker, int score, const PrincipalVariation& line);
  void PrintFailHighLine(ThreadContext& context, int alpha, Move move);
  std::string PredictedMoveText() const;

  const EngineSettings& configured_settings_;
  // The settings of the running search, copied from the configured ones at
  // its start: commands that change them while the threads read them take
  // effect at the next search.
  EngineSettings settings_;
  TranspositionTable& table_;
  TablebaseAccess& tablebases_;
  std::atomic<bool>& tick_;
  SearchHost* host_ = nullptr;

  std::array<std::unique_ptr<ThreadContext>, kContextCount> contexts_;
  std::vector<std::thread> workers_;
  // Read from the settings once at the start of each search.
  int thread_count_ = 1;

  const SearchGame* game_ = nullptr;
  EpdRecord root_;
  int max_depth_ = 35;
  double budget_ = 0;
  double soft_deadline_ = 0;
  double hard_deadline_ = 0;
  double last_report_ = 0;
  std::atomic<double> search_start_{0};
  std::atomic<double> search_end_{0};
  std::atomic<bool> searching_{false};
  bool ponder_search_ = false;  // the search began on a predicted move

  int64_t total_nodes_ = 0;
  double elapsed_ = 0;
  int iterations_ = 0;
  int score_ = kNoScore;
  int bound_ = 0;
  std::vector<Move> variation_;
  int time_to_solution_ = 0;
  SearchStatistics last_statistics_;
};

}  // namespace velmora
