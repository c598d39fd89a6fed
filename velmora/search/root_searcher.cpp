#include "search/root_searcher.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "eval/piece_square_tables.h"
#include "platform/clock.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/score.h"
#include "search/alpha_beta.h"
#include "search/search_text.h"

namespace velmora {
RootSearcher::RootSearcher(const EngineSettings& settings, double historyThreshold, int blockedPawnPenalty,
                           TranspositionTable& table, TablebaseAccess& tablebases,
                           std::atomic<bool>& tick)
    : configured_settings_(settings), settings_(settings), table_(table), tablebases_(tablebases), tick_(tick) {
  for (int i = 0; i < kContextCount; ++i) {
    contexts_[i] = std::make_unique<ThreadContext>(i, historyThreshold);
    contexts_[i]->searcher = this;
    contexts_[i]->evaluation.blocked_pawn_penalty = blockedPawnPenalty;
    contexts_[i]->game_keys.reserve(1024);
  }
}

bool RootSearcher::pondering() const {
  return game_ && game_->LastMoveIsPredicted();
}

Move RootSearcher::Search(const EpdRecord& root, const SearchGame* game, int depthLimit, double budgetSeconds,
                          bool fixedMoveTime) {
  settings_ = configured_settings_;
  game_ = game;
  root_ = root;
  if (host_->EchoesDiagnostics()) host_->Print(print_board(root.position) + "\n");
  std::string fenLine = ">";
  fenLine += write_fen(root);
  host_->Print(fenLine + "\n");

  max_depth_ = depthLimit != 0 ? std::min(depthLimit, settings_.max_depth) : settings_.max_depth;
  max_depth_ = std::max(max_depth_, settings_.min_depth);
  max_depth_ = std::min(max_depth_, kMaxIterations - 1);
  budget_ = budgetSeconds;
  host_->SetLastCommand(-1);
  if (!game || settings_.clear_table_before_search) {
    table_.clear();
  } else {
    table_.age_for_new_search();
  }
  // The threads, the locks and the reports of this search all go by it.
  thread_count_ = std::clamp(settings_.thread_count, 1, kContextCount);
  host_->FillTableBeforeSearch(table_, game != nullptr, thread_count_ >= 2);
  const double now = seconds_now();
  soft_deadline_ = budget_ > 0 ? now + budget_ : 0;
  hard_deadline_ = budget_ > 0 ? now + 2 * budget_ : 0;
  if (!game || fixedMoveTime) hard_deadline_ = soft_deadline_;
  last_report_ = now;
  search_start_ = now;
  search_end_ = 0;

  // The evaluation's knight corner patch depends on the side to move at the root.
  rebuild_piece_square_tables(root.side);
  recompute_piece_square_sums(root_.position);
  recompute_phase(root_.position);

  ponder_search_ = pondering();
  searching_ = true;
  for (int i = 0; i < thread_count_; ++i) PrepareContext(*contexts_[i]);
  StartWorkers();
  const Move best = IterativeDeepening(main_context(), true);
  search_end_ = seconds_now();
  WaitForWorkers();
  searching_ = false;
  CollectResults();
  return best;
}

void RootSearcher::AbandonSearch() {
  if (!searching()) return;
  search_end_ = seconds_now();
  WaitForWorkers();
  searching_ = false;
}

void RootSearcher::PrepareContext(ThreadContext& context) {
  context.game_keys.clear();
  if (game_) game_->AppendKeysBeforeMoves(context.game_keys);
  context.stop = false;
  context.root_move_index = -1;
  context.statistics.reset();
  context.tablebase_hits = 0;
  context.panic = false;
  context.iteration_count = 0;
  context.root_searches = 0;
  context.consecutive_solved = 0;
  context.board = root_.position;
  context.evaluation.root_side = root_.side;
  context.evaluation.check_lazy_eval = settings_.check_lazy_eval;
  context.evaluation.locked_pawn_term = host_->OpponentIsHuman();
  init_root_node(context.nodes[0], root_, game_ ? game_->FiftyCounter() : 0);
  context.ordering.start_search();
  OrderRootMoves(context);
}

void RootSearcher::OrderRootMoves(ThreadContext& context) {
  SearchNode& root = context.nodes[0];
  generate(context.board, root.side, root.check, root.castling, en_passant_square(root), true, root.moves);
  root.current_move_index = -1;
  root.ordered_count = 0;
  root.heuristic_index = -1;
  context.root_moves.clear();
  // The whole list is placed once by the heuristics; later iterations keep
  // the order the root search leaves behind.
  for (Move move; (move = next_move(root, context.ordering, context.board, kEmptyMove, false)) != kEmptyMove;) {
    context.root_moves.add(move);
  }
  context.root_ordered = context.root_moves.count;
}

// Every context in use was prepared by Search before any worker starts, so a
// worker begins on a complete copy of the root and touches only its own context.
void RootSearcher::StartWorkers() {
  for (int i = 1; i < thread_count_; ++i) {
    host_->Print(">Starting Thread " + std::to_string(i) + "/" + std::to_string(thread_count_) + "...\n");
    try {
      workers_.emplace_back([this, i] { IterativeDeepening(*contexts_[i], false); });
    } catch (const std::system_error&) {
      // The search goes on with the threads it has; the context that never
      // runs keeps its empty record and is not waited for.
      host_->Print(">Can't start Thread " + std::to_string(i) + "\n");
    }
  }
  if (thread_count_ >= 2) host_->Print(">Starting Main Thread\n");
}

void RootSearcher::WaitForWorkers() {
  if (thread_count_ < 2) return;
  host_->Print(">Waiting for all thread to finish...\n");
  // Each worker leaves its loop at its next stop check once the end time is
  // set; joining it also makes everything it wrote visible here.
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  host_->Print(">All thread have finished\n");
}

int64_t RootSearcher::TotalNodes() const {
  int64_t nodes = 0;
  for (int i = 0; i < thread_count_; ++i) nodes += contexts_[i]->statistics.nodes;
  return nodes;
}

SearchStatistics RootSearcher::StatisticsOfAllContexts() const {
  SearchStatistics sum;
  for (int i = 0; i < thread_count_; ++i) sum += contexts_[i]->statistics;
  return sum;
}

void RootSearcher::CollectResults() {
  ThreadContext& main = main_context();
  total_nodes_ = TotalNodes();
  elapsed_ = search_end_.load() - search_start_.load();
  iterations_ = main.iteration_count;
  variation_.clear();
  score_ = kNoScore;
  bound_ = 0;
  const IterationRecord* chosen = nullptr;
  for (int i = main.iteration_count - 1; i >= 0 && !chosen; --i) {
    if (main.iterations[i].bound == 1) chosen = &main.iterations[i];
  }
  if (!chosen && main.iteration_count > 0) chosen = &main.iterations[0];
  if (chosen) {
    variation_.assign(chosen->pv, chosen->pv + chosen->pv_count);
    score_ = chosen->score;
    bound_ = chosen->bound;
  }
  // Time to solution: the last change of the best move in the earliest
  // iteration from which the best move stayed the same.
  time_to_solution_ = 0;
  if (main.iteration_count > 0) {
    int stable = main.iteration_count - 1;
    const Move last = main.iterations[stable].pv_count ? main.iterations[stable].pv[0] : kEmptyMove;
    while (stable > 0 && main.iterations[stable - 1].pv_count && main.iterations[stable - 1].pv[0] == last) --stable;
    const double changed = main.iterations[stable].last_change_time;
    if (changed >= 0) time_to_solution_ = static_cast<int>((changed - search_start_.load()) * 100);
  }
  last_statistics_ = main.statistics;
  host_->AddSearchStatistics(main.statistics, elapsed_);
}

}  // namespace velmora
