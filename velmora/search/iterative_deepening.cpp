// Iterative deepening of one thread context and the search of the root moves.
#include <algorithm>

#include "platform/clock.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/score.h"
#include "search/alpha_beta.h"
#include "search/root_searcher.h"

namespace velmora {
namespace {

// Host protocol value that selects UCI-style "info" output; under any other protocol RootSearch
// prints its "->" line at the end instead.
constexpr int kUciProtocol = 3;
// The values passed to SetLastCommand record why the search ended: a stop by a time, single-move
// or easy-capture rule, or by reaching the maximum depth.
constexpr int kStoppedByRule = -2;
constexpr int kReachedMaxDepth = -3;

bool contains(const std::vector<Move>& moves, Move move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

bool contains(const MoveList& moves, Move move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

}  // namespace

// An easy capture is a root capture whose target square the opponent does not attack at the root.
// When it is the only one and also the best move, IterationEndsSearch may stop once 20% of the
// budget is spent.
void RootSearcher::FindEasyCaptures(ThreadContext& context) {
  context.easy_captures.clear();
  const int opponent = 1 - context.nodes[0].side;
  for (Move move : context.root_moves) {
    if (is_capture(move) && !attacked_by(opponent, move_to(move), context.board)) context.easy_captures.add(move);
  }
}

// Runs depth 1 upward, one RootSearch per depth, each into a fresh IterationRecord. Returns the
// first move of the root line left by the last iteration run, which is kEmptyMove only when that
// line is empty.
Move RootSearcher::IterativeDeepening(ThreadContext& context, bool print) {
  context.print = print;
  FindEasyCaptures(context);
  if (print) PrintStatusLine(context);
  Move best = kEmptyMove;

  for (int depth = 1; depth < kMaxIterations; ++depth) {
    IterationRecord& record = context.iterations[context.iteration_count++];
    record = IterationRecord{};
    record.start_time = seconds_now();
    record.in_progress = true;
    const int64_t nodesBefore = context.statistics.nodes;

    if (print && host_->Protocol() == kUciProtocol && depth >= settings_.noise) {
      host_->Print("info depth " + std::to_string(depth) + " seldepth " + std::to_string(settings_.selectivity) +
                   "\n");
    }
    int alpha = -kInfinity;
    int beta = kInfinity;
    // Aspiration window from depth 3 on: the previous score ±35. For example, a previous score of
    // 40 gives the window (5, 75); the clamps keep both bounds within ±kInfinity.
    if (settings_.aspiration_search && depth >= 3) {
      const int previous = context.iterations[context.iteration_count - 2].score;
      alpha = std::max(previous - 35, -kInfinity);
      beta = std::min(previous + 35, kInfinity);
    }
    int result = RootSearch(context, alpha, beta, depth);
    // A result on or outside the narrow window is only a bound, so the depth is searched again
    // with the full window. The test on alpha skips this when no window was narrowed, and a
    // stopped search keeps its partial result.
    if (alpha != -kInfinity && result != kNoScore && !context.stop && (result >= beta || result <= alpha)) {
      alpha = -kInfinity;
      beta = kInfinity;
      result = RootSearch(context, alpha, beta, depth);
    }

    PrincipalVariation& line = context.variations[0];
    // A one-move line gains the table reply, so the record can hold at least two moves.
    AppendTableMove(line);
    best = line.first();
    record.end_time = seconds_now();
    record.in_progress = false;
    record.pv_count = std::min(line.count, IterationRecord::kCapacity);
    std::copy(line.moves, line.moves + record.pv_count, record.pv);
    if (record.pv_count == 0 && best != kEmptyMove) record.pv[record.pv_count++] = best;
    record.score = result;
    // Bound codes: 0 no score, 2 fail low (upper bound), 3 fail high (lower bound), 1 exact. They
    // are judged against the window actually used last, which is the full window after a
    // re-search.
    record.bound = result == kNoScore ? 0 : result <= alpha ? 2 : result >= beta ? 3 : 1;
    record.nodes = context.statistics.nodes - nodesBefore;

    if (IterationEndsSearch(context, depth, result, best)) break;
  }
  // However the loop was left, the context is now stopped.
  context.stop = true;

  // Only the main thread looks at the game and the host; workers just end.
  if (!print) return best;
  // A ponder search whose predicted move has just been played (last command 0, game's last move
  // equal to the pending move) returns without printing statistics.
  if (ponder_search_ && host_->LastCommand() == 0 && game_ && game_->LastMove() != kEmptyMove &&
      game_->LastMove() == host_->PendingMove()) {
    return best;  // the opponent played the predicted move: the game loop takes over at once
  }
  // The workers are still finishing: their counts are read as they stand.
  host_->PrintSearchStatistics(StatisticsOfAllContexts());
  return best;
}

// True when this iteration must be the last. The tests run in order: a solving streak, the stop
// flag, the main thread's time rules, a mate seen by a worker, then the maximum depth.
bool RootSearcher::IterationEndsSearch(ThreadContext& context, int depth, int score, Move best) {
  // A move counts as solving when it is in best_moves, or when avoid_moves is given and it is not
  // among them; any other move resets the streak to 0.
  const bool solving = (!best_moves.empty() && contains(best_moves, best)) ||
                       (!avoid_moves.empty() && !contains(avoid_moves, best));
  context.consecutive_solved = solving ? context.consecutive_solved + 1 : 0;
  if (solved_count_limit > 0 && context.consecutive_solved >= solved_count_limit) return true;
  if (context.stop) return true;

  const bool isMain = context.thread_number == 0;
  if (isMain && budget_ > 0 && game_ && !pondering()) {
    // Elapsed time is measured from the start of the first iteration. With a 10 s budget, the
    // search stops after 6.5 s once min_depth is reached.
    const double elapsed = seconds_now() - context.iterations[0].start_time;
    if (elapsed >= 0.65 * budget_ && depth >= settings_.min_depth) {
      host_->SetLastCommand(kStoppedByRule);
      return true;
    }
    if (depth >= 5 && context.root_moves.count == 1 && !host_->AnalyzeMode()) {
      if (context.print) {
        host_->Print(">" + host_->EngineName() + "  has used less time because there is only one legal move\n");
      }
      host_->SetLastCommand(kStoppedByRule);
      return true;
    }
    if (elapsed >= 0.2 * budget_ && context.easy_captures.count == 1 && contains(context.easy_captures, best) &&
        depth >= settings_.min_depth) {
      if (context.print) {
        host_->Print(">" + host_->EngineName() + " has used less time because it seems to be an 'easy' move\n");
      }
      host_->SetLastCommand(kStoppedByRule);
      return true;
    }
  }
  // Worker threads stop on a mate score from depth 3 on.
  if (!isMain && is_mate_score(score) && depth >= 3) return true;
  if (depth >= max_depth_) {
    if (isMain) {
      host_->SetLastCommand(kReachedMaxDepth);
      // A ponder search that has seen everything waits for the opponent.
      while ((pondering() || wait_for_stop) && !StopCheck(context)) sleep_ms(10);
    }
    return true;
  }
  return false;
}

void RootSearcher::AppendTableMove(PrincipalVariation& line) const {
  // Only lines of exactly one move are extended, and by one move at most; the move is made on a
  // copy of root_, so the root stays unchanged.
  if (line.count != 1) return;
  EpdRecord after = root_;
  apply_move(after, line.moves[0]);
  const auto entry = table_.find(after.position.key);
  // A table move is only a guess: it joins the line only when it is legal there.
  if (entry && entry->move != kEmptyMove && is_legal_move(after, entry->move)) {
    line.moves[line.count++] = entry->move;
  }
}

// Moves the entry at from to slot to and shifts the entries between them one place back in order:
// a b c d with from 3 and to 1 gives a d b c. Nothing changes when from <= to.
void RootSearcher::MoveRootMoveTo(ThreadContext& context, int from, int to) {
  if (from <= to) return;
  Move* moves = context.root_moves.moves;
  std::rotate(moves + to, moves + from, moves + from + 1);
}

int RootSearcher::SearchRootMove(ThreadContext& context, Move move, int alpha, int beta, int depth, int kind,
                                 PrincipalVariation& line) {
  SearchNode& root = context.nodes[0];
  SearchNode& child = context.nodes[1];
  // The castling rights are saved before the move is made, because unmake needs the rights from
  // before it.
  const CastlingRights rights = root.castling;
  make_for_side(context.board, root.side, move, rights);
  ++context.statistics.nodes;
  child_node(child, root, move, context.board);
  // Negamax: the child is searched with the window negated and swapped, one ply shallower, and its
  // score is negated back.
  const int score = negate_score(AlphaBeta(context, child, negate_score(beta), negate_score(alpha), depth - 1, line,
                                           true, kind));
  unmake_for_side(context.board, root.side, move, rights);
  return score;
}

// Returns the best root score. It is kNoScore when a stop comes before the first move finishes;
// with no legal moves it is the mate score when in check, else 0.
int RootSearcher::RootSearch(ThreadContext& context, int alpha, int beta, int depth) {
  ++context.root_searches;
  SearchNode& root = context.nodes[0];
  PrincipalVariation& variation = context.variations[0];
  if (context.root_moves.count == 0) {
    variation.clear();
    return root.check.in_check() ? -kMateScore : 0;
  }
  // Until a move finishes, the line holds the first root move, so a stopped search still yields a
  // move.
  variation.set_single(context.root_moves.moves[0]);
  int best = kNoScore;
  const int initialAlpha = alpha;
  IterationRecord& record = context.current_iteration();
  const int previousScore = context.iteration_count >= 2 ? context.iterations[context.iteration_count - 2].score : kNoScore;
  PrincipalVariation line;

  for (int index = 0; index < context.root_moves.count; ++index) {
    context.root_move_index = index;
    const Move move = context.root_moves.moves[index];
    if (context.print && host_->Protocol() == kUciProtocol && depth >= settings_.noise && index < 5) {
      PrintPeriodicReport(context);
    }
    int result;
    bool afterFailHigh = false;
    // The first move, or every move in a null-window call, is searched with the given window as a
    // PV node. Later moves get a null-window probe at alpha, and a probe that beats alpha is
    // searched again with the full window.
    if (best == kNoScore || beta == alpha + 1) {
      result = SearchRootMove(context, move, alpha, beta, depth, 0, line);
      if (context.stop) break;
    } else {
      result = SearchRootMove(context, move, alpha, alpha + 1, depth, -1, line);
      if (context.stop) break;
      if (result > alpha) {
        record.last_change_time = seconds_now();
        if (context.print) PrintFailHighLine(context, alpha, move);
        const bool panicBefore = context.panic;
        if (game_) context.panic = true;
        result = SearchRootMove(context, move, alpha, beta, depth, 0, line);
        context.panic = panicBefore;
        // A re-search cut short by a stop counts as alpha + 1, so the move that failed high still
        // replaces the best.
        if (context.stop) result = alpha + 1;
        afterFailHigh = true;
        // When the re-search no longer beats the best score, the move is placed second, behind the
        // current best.
        if (best >= result) {
          if (context.print) PrintThinkingLine(context, ". ", best, variation);
          record.last_change_time = seconds_now();
          MoveRootMoveTo(context, index, 1);
        }
      }
    }

    if (best == kNoScore || result > best) {
      best = result;
      variation.set(move, line);
      AppendTableMove(variation);
      // The new best move goes to the front, so the next iteration searches it first.
      MoveRootMoveTo(context, index, 0);
      if (!afterFailHigh) record.last_change_time = seconds_now();
      if (result != kNoScore && context.print) PrintThinkingLine(context, ". ", best, variation);
    }

    // Panic rule, in a game from depth 2: when the first move scores more than 25 below the
    // previous iteration (previous 30, result 4), panic is set and reported as three times the
    // budget. It clears once a result is back within 25.
    if (!context.panic && game_ && depth >= 2 && index == 0 && !context.stop && previousScore != kNoScore &&
        result + 25 < previousScore) {
      if (context.print && depth >= settings_.noise && !pondering()) {
        char text[96];
        std::snprintf(text, sizeof text, "> Arghh!, using my panic time (%.1lf s instead of %.1lf s)\n",
                      3 * budget_, budget_);
        host_->Print(text);
      }
      context.panic = true;
    } else if (context.panic && previousScore != kNoScore && result + 25 >= previousScore) {
      if (context.print && depth >= settings_.noise && !pondering() &&
          seconds_now() - search_start_.load() >= 1.0) {
        host_->Print("> Ouf!, leaving panic state :-)\n");
      }
      context.panic = false;
    }

    if (result <= alpha) continue;
    if (result >= beta) break;
    alpha = result;
  }

  context.panic = false;
  // Only an exact score, strictly inside the original window, is stored in the table with the
  // first move of the line; the last argument is true when two or more threads run.
  if (best > initialAlpha && best < beta && best != kNoScore) {
    table_.store(root.key, best, 1, variation.first(), depth, false, thread_count_ >= 2);
    if (context.print && host_->Protocol() != kUciProtocol) PrintThinkingLine(context, "->", best, variation);
  }
  return best;
}

}  // namespace velmora
