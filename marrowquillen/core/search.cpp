#include "core/search.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/eval_hash.h"
#include "core/evaluate.h"
#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/search_node.h"
#include "core/split_point_check.h"
#include "core/trans_table.h"
#include "platform/clock.h"

namespace mq {

void SearchThread::clear_for_search() {
  stats = SearchStats{};
  node_count.store(0, std::memory_order_relaxed);
  sel_depth = 0;
  sp = nullptr;
  split_count = 0;
  idle_ms = 0;
  ordering.clear();
  std::fill(std::begin(delta_sum), std::end(delta_sum), 0);
  std::fill(std::begin(delta_count), std::end(delta_count), 0);
}

namespace {

constexpr int kNoSquareValue = kNoSquare;
constexpr int kUnknownKing = -32000;

bool aborted(const SearchShared& s) {
  return s.honour_abort.load(std::memory_order_relaxed) && s.abort.load(std::memory_order_relaxed);
}

// Whether this thread must leave its node: the search is aborted, or a split
// point on its chain has been cut off (its results are no longer wanted).
bool stop_now(const SearchContext& c) {
  if (aborted(c.shared)) return true;
  for (const SplitPoint* sp = c.thread.sp; sp; sp = sp->parent)
    if (sp->status.load(std::memory_order_acquire) == 2) return true;
  return false;
}

// Counts a node and, every (mask + 1) of the thread's nodes, asks whether the
// search must stop; `timeout` is traced when it must.
void count_node(SearchContext& c, const char* timeout) {
  const std::int64_t n = c.thread.node_count.load(std::memory_order_relaxed) + 1;
  c.thread.node_count.store(n, std::memory_order_relaxed);
  if ((n & c.shared.node_mask) != 0) return;
  if (c.thread.index != 0) return;
  report_progress(c);
  if (!c.shared.honour_abort.load(std::memory_order_relaxed) || !c.shared.need_to_abort) return;
  if (c.shared.need_to_abort(total_nodes(), c.shared.root_move_number.load(std::memory_order_relaxed),
                             c.shared.best_score.load(std::memory_order_relaxed))) {
    if (c.shared.trace) c.shared.trace(2, timeout);
    c.shared.abort.store(true, std::memory_order_relaxed);
  }
}

bool fifty_move_draw(const Board& b, int ply) {
  return ply >= 1 && b.material[kWhite] + b.material[kBlack] <= 400 && b.clock > 100;
}

// Writes the node's key into the thread's key line and says whether the
// position repeats earlier positions often enough to count as a draw.
bool repeated(SearchContext& c, int ply) {
  const Board& b = c.thread.board;
  const int index = c.thread.game_ply + ply;
  auto& line = c.thread.key_line;
  if (index < 0 || index >= static_cast<int>(line.size())) return false;
  const Key key = repetition_key(b);
  line[index] = key;
  const int oldest = std::max(0, index - b.clock);
  int seen = 0;
  for (int i = index - 2; i >= oldest; i -= 2)
    if (line[i] == key) ++seen;
  return ply >= 2 ? seen >= 1 : ply == 1 && seen >= 2;
}

bool is_quiet(BitMove m) { return !move_captured(m) && move_kind(m) != kPromotion && move_kind(m) != kEnPassant; }
bool is_capture(BitMove m) { return move_captured(m) != 0 || move_kind(m) == kEnPassant; }

// The child's table entries are fetched while the move rules run. Forced
// inline: GCC takes a prefetch for a function without effects, and deletes
// the calls of an out-of-line wrapper around it.
[[gnu::always_inline]] inline void prefetch_tables(Key key) {
  g_trans_table.prefetch(key);
  g_eval_hash.prefetch(key);
}

int corrected_eval(const SearchThread& t, int eval, int depth) {
  const int d = std::clamp(depth / 4, 0, kMaxPly - 1);
  if (t.delta_count[d] > 100) eval += static_cast<int>(t.delta_sum[d] / t.delta_count[d]);
  return eval;
}

}  // namespace

// The per-move rules: a depth adjustment in quarter plies, or kPruned.
int move_adjustment(SearchContext& c, const Node& node, int alpha, BitMove m, int s, bool gives_check, int searched) {
  const Board& b = c.thread.board;  // the position after the move
  const int depth = node.depth, ply = node.ply;
  const bool zero = node.beta == alpha + 1;
  const bool normal = move_kind(m) == kNormal;
  const int beers = c.shared.num_beers;
  int extension = node.extension, extra = 0, reduction = 0;
  bool pawn_mark = false;

  if (searched == 0 && s >= 0 && !gives_check && extension == 0 && move_moving(m) == kPawn &&
      (rank_of(move_to(m)) == 1 || rank_of(move_to(m)) == 6)) {
    extra = 3;
    pawn_mark = true;
    ++c.thread.stats.pawn_ext;
  }
  if (depth == 4 && ply > 4 && !node.in_check && !gives_check && !pawn_mark && zero && node.eval + 100 < alpha &&
      normal && beers < 4) {
    if (!is_capture(m)) {
      ++c.thread.stats.futility;
      return kPruned;
    }
    extension = extra = 0;
  }
  bool skip_history = false;
  if (gives_check) {
    ++c.thread.stats.check_ext;
    extension = node.recapture != kNoSquareValue && s < 0 ? 3 : 4;
    skip_history = true;
  } else if (node.in_check) {
    skip_history = true;
  }
  if (!skip_history && searched >= 3 && depth <= 16 && ply > 2 && zero && extension == 0 && extra == 0 && !pawn_mark &&
      (is_quiet(m) || (is_capture(m) && s <= 0))) {
    const int side = b.side ^ 1;
    const std::int64_t highs = c.thread.ordering.fail_highs[side][move_moving(m)][move_to(m)];
    const std::int64_t tries = c.thread.ordering.tries[side][move_moving(m)][move_to(m)];
    if (highs * 16384 * 10 < 114688 * (tries + 1)) {
      ++c.thread.stats.ext_futility;
      return kPruned;
    }
  }
  if (move_to(m) == node.recapture && s > 0 && extension == 0 && extra == 0) {
    extra = 4;
    ++c.thread.stats.recapture_ext;
  }
  if (c.shared.short_time[b.side] && ply > 4 && !node.in_check && !gives_check && !pawn_mark && zero && normal) {
    if (depth == 8 && node.eval + 600 < alpha && beers < 4) {
      if (!is_capture(m)) {
        ++c.thread.stats.ext_futility;
        return kPruned;
      }
      extension = extra = 0;
    } else if (depth == 12 && node.eval + 900 < alpha && beers < 3) {
      reduction = 4;
    }
  }
  if (move_kind(m) == kPromotion && move_promotion(m) != kQueen) reduction = 4;
  if (node.king_value[kWhite] > kUnknownKing && extension == 0 && extra == 0 && reduction == 0 && !node.in_check) {
    int now[2];
    king_values(b, now);
    const int mover = b.side ^ 1, other = b.side;
    if (std::abs(node.king_value[mover]) <= 14 && node.king_value[mover] - now[mover] > 40 && searched >= 1) {
      reduction = 4;
      extra = 0;
      ++c.thread.stats.king_reductions;
    }
    if (std::abs(node.king_value[other]) <= 14 && node.king_value[other] - now[other] > 40 && s >= 0 &&
        node.eval + 500 > alpha) {
      extra = 3;
      reduction = 0;
      ++c.thread.stats.king_ext;
    }
  }
  const BitMove* killers = c.thread.ordering.killers[std::min(ply, kMaxPly - 1)];
  if (searched >= 3 && depth >= 12 && extension == 0 && reduction == 0 && extra == 0 &&
      (is_quiet(m) || (is_capture(m) && s <= 0)) && m != killers[0] && m != killers[1] && !node.in_check &&
      !gives_check && move_kind(m) != kPromotion && !pawn_mark && beers < 6) {
    ++c.thread.stats.lmr;
    reduction = 4;
  }
  return extra + extension - reduction;
}

int quiesce(SearchContext& c, int alpha, int beta, int qply, int ply) {
  Board& b = c.thread.board;
  ++c.thread.stats.quiescence_nodes;
  count_node(c, "Q timeout");
  if (fifty_move_draw(b, ply)) return 0;
  const bool in_check = b.check_kind != kNotInCheck;
  int best = -kInfinity, stand = 0;
  if (!in_check) {
    stand = evaluate(b, alpha, beta, ply, 0);
    if (stand > alpha && stand >= beta) return stand;
    best = stand;
  }
  const TtProbe probe = g_trans_table.probe(b, qply, ply, alpha, beta);
  if (probe.cutoff) return probe.score;
  c.thread.sel_depth = std::max(c.thread.sel_depth, ply);
  if (qply <= 0 || ply >= kMaxPly) return evaluate(b, alpha, beta, ply, 0);
  if (stop_now(c)) return evaluate(b, alpha, beta, ply, 0);

  MoveList list;
  int scores[kMaxMoves];
  if (in_check)
    generate_all(b, list);
  else
    generate_captures(b, list);
  const BitMove* killers = c.thread.ordering.killers[std::min(ply, kMaxPly - 1)];
  for (int i = 0; i < list.count; ++i) {
    const BitMove m = list.moves[i];
    int s = 0;
    if (m == probe.move && probe.hit) {
      s = 32000;
    } else if (m == killers[0]) {
      s = 5000;
    } else if (m == killers[1]) {
      s = 4000;
    } else if (is_capture(m)) {
      s = kMaterialValue[move_kind(m) == kEnPassant ? kPawn : move_captured(m)] - kMaterialValue[move_moving(m)];
      if (s <= 0) s = static_exchange(b, move_to(m), move_from(m));
    } else if (move_kind(m) == kPromotion) {
      s = move_promotion(m) == kQueen ? 975 : -1;
    }
    scores[i] = s;
  }
  sort_moves(list.moves, scores, list.count);

  bool legal = false;
  for (int i = 0; i < list.count; ++i) {
    const BitMove m = list.moves[i];
    if (!in_check && scores[i] < 0) break;
    const bool test_king = may_expose_king(b, m);
    Undo undo;
    make(b, m, undo);
    if (test_king && king_attacked(b, b.side ^ 1)) {
      unmake(b, undo, m);
      continue;
    }
    legal = true;
    prefetch_tables(b.key);
    const bool gives_check = b.check_kind != kNotInCheck;
    if (!in_check && !gives_check && alpha + 1 == beta) {
      int margin = stand + 50;
      if (is_capture(m) && m != probe.move && m != killers[0] && m != killers[1]) margin += scores[i];
      if (move_kind(m) == kPromotion) margin += 875;
      if (margin <= alpha) {
        best = std::max(best, margin);
        unmake(b, undo, m);
        continue;
      }
    }
    alpha = std::max(alpha, best);
    const int v = -quiesce(c, -beta, -alpha, qply - 1, ply + 1);
    unmake(b, undo, m);
    if (stop_now(c)) return best;
    if (v >= beta) return v;
    best = std::max(best, v);
  }
  if (in_check && !legal) return ply - kMateValue;
  if (list.count > 0 && scores[0] >= 0) return best;
  return in_check ? evaluate(b, alpha, beta, ply, 0) : stand;
}

int search_full(SearchContext& c, Node& node, PvLine& pv) {
  Board& b = c.thread.board;
  pv.clear();
  const int ply = node.ply;
  // Step 1. Count the node (every (mask + 1) nodes this also asks whether
  // the time is up); past the deepest ply the evaluation answers.
  ++c.thread.stats.nodes;
  count_node(c, "SearchFull() - timeout");
  c.thread.sel_depth = std::max(c.thread.sel_depth, ply);
  if (ply >= kMaxPly) return evaluate(b, node.alpha, node.beta, ply, 0);
  // Step 2. Repetitions draw. The root always searches: its caller needs a
  // move.
  if (ply > 0 && repeated(c, ply)) return 0;
  if (ply == 0) repeated(c, 0);
  // Step 3. The fifty-move rule with little material left.
  if (fifty_move_draw(b, ply)) return 0;

  // Step 4. The transposition table: a cut-off, or a move to try first and
  // the node's flags.
  const TtProbe probe = g_trans_table.probe(b, node.depth, ply, node.alpha, node.beta);
  if (probe.cutoff && ply > 0) {
    if (probe.move != kNoMove) {
      pv.moves[0] = probe.move;
      pv.count = 1;
      pv.output_length = probe.draft;
    }
    return probe.score;
  }
  node.hash_move = probe.move;
  node.mate_threat = probe.mate_threat;
  node.in_check = b.check_kind != kNotInCheck;
  bool single = probe.single_reply;

  // Step 5. The search is stopped, or a split point above was cut off.
  if (stop_now(c)) return 0;

  // Step 6. Mate-distance pruning.
  if (!node.in_check) {
    node.alpha = std::max(node.alpha, ply + 2 - kMateValue);
    node.beta = std::min(node.beta, kMateValue - 1 - ply);
    if (node.alpha >= node.beta) {
      ++c.thread.stats.mate_prunes;
      return node.alpha;
    }
  }

  // Step 7. The static evaluation, corrected by the average error at this
  // depth, and both kings' values.
  node.eval = corrected_eval(c.thread, evaluate(b, node.alpha, node.beta, ply, 0), node.depth);
  node.king_value[0] = node.king_value[1] = kUnknownKing;
  if (!node.in_check) king_values(b, node.king_value);

  // Step 8. Frontier cut: far below alpha near the leaves.
  if (!node.in_check && node.eval + 1300 < node.alpha && node.depth <= 7) {
    ++c.thread.stats.razors;
    return node.eval;
  }
  // Step 9. Less than a ply left: the evaluation when far outside the
  // window, else the quiescence search.
  if (node.depth < 4) {
    if (!node.in_check && (node.eval + 975 <= node.alpha || node.eval - 975 >= node.beta))
      return evaluate(b, node.alpha, node.beta, ply, 0);
    return quiesce(c, node.alpha, node.beta, 16, ply);
  }

  // Step 10. A single reply is extended by a ply.
  if (single || (node.in_check && count_legal(b, 2) == 1)) {
    single = true;
    if (node.extension == 0) {
      ++c.thread.stats.single_ext;
      node.extension = 4;
    }
  }

  // Step 11. Null move: pass, and search the reply four plies shallower
  // with a zero window at beta.
  if (!probe.null_fails && node.depth > 4 && node.null_allowed && ply > 0 && !node.in_check &&
      node.eval >= node.beta && !node.mate_threat && std::abs(node.beta) < kMateBound && node.alpha + 1 == node.beta) {
    Undo undo;
    make_null(b, undo);
    Node child;
    child.alpha = -node.beta;
    child.beta = 1 - node.beta;
    child.depth = node.depth - 16;
    child.ply = ply + 1;
    child.null_allowed = false;
    PvLine child_pv;
    const int v = -search_full(c, child, child_pv);
    unmake_null(b, undo);
    if (stop_now(c)) return 0;
    if (v >= node.beta) {
      ++c.thread.stats.null_cuts;
      return v;
    }
    ++c.thread.stats.null_fails;
    // Mated at once after passing: the node is under a mate threat.
    if (v == ply + 2 - kMateValue) node.mate_threat = true;
  }

  // Step 12. Internal iterative deepening finds a first move for a
  // window node without one.
  if (node.alpha + 1 != node.beta && node.hash_move == kNoMove && node.depth > 8) {
    Node inner = node;
    inner.depth = node.depth - 8;
    inner.extension = 0;
    PvLine inner_pv;
    int v = search_full(c, inner, inner_pv);
    if (!stop_now(c) && v <= node.alpha) {
      inner = node;
      inner.depth = node.depth - 8;
      inner.extension = 0;
      inner.alpha = -kInfinity;
      v = search_full(c, inner, inner_pv);
    }
    if (stop_now(c)) return 0;
    if (inner_pv.count > 0) node.hash_move = inner_pv.moves[0];
  }

  // Step 13. The moves (principal-variation search, splits).
  node.single_reply = single;
  return move_loop(c, node, pv);
}

namespace {

platform::SpinLock g_split_lock;

// Holds a split point's lock when the node is split; a no-op otherwise.
struct MaybeLocked {
  explicit MaybeLocked(SplitPoint* sp) : sp_(sp) {
    if (sp_) sp_->lock.lock();
  }
  ~MaybeLocked() {
    if (sp_) sp_->lock.unlock();
  }
  SplitPoint* sp_;
};

// Recruits the idle threads to search the node's remaining moves.
void try_split(SearchContext& c, Node& node, PvLine& pv) {
  SearchThread& self = c.thread;
  const int count = search_thread_count();
  if (count < 2 || stop_now(c)) return;
  if (!node.split && self.split_count >= kMaxSplitPoints) return;
  // Called after every move of a deep node: most calls find every thread
  // busy, and would only pass the global lock between the threads. The
  // states are read again under the lock.
  bool any_idle = false;
  for (int i = 0; i < count && !any_idle; ++i)
    any_idle = &search_thread(i) != &self && search_thread(i).state.load(std::memory_order_relaxed) == kIdleState;
  if (!any_idle) return;
  std::lock_guard<platform::SpinLock> global(g_split_lock);
  SplitPoint* sp = node.split;
  for (int i = 0; i < count; ++i) {
    SearchThread& worker = search_thread(i);
    if (&worker == &self || worker.state.load(std::memory_order_acquire) != kIdleState) continue;
    if (!sp) {
      sp = &self.split_points[self.split_count++];
      sp->owner.store(self.index, std::memory_order_relaxed);
      sp->status.store(1, std::memory_order_relaxed);
      sp->active.store(0, std::memory_order_relaxed);
      sp->parent = self.sp;
      sp->node = &node;
      sp->pv = &pv;
      self.sp = sp;
      node.split = sp;
    }
    std::lock_guard<platform::SpinLock> guard(sp->lock);
    sp->active.fetch_or(1u << i, std::memory_order_relaxed);
    worker.board = self.board;
    const int upto = self.game_ply + node.ply + 1;
    if (worker.key_line.size() < self.key_line.size()) worker.key_line.resize(self.key_line.size());
    std::copy(self.key_line.begin(), self.key_line.begin() + upto, worker.key_line.begin());
    worker.game_ply = self.game_ply;
    worker.work_node = node;
    worker.work_node.split = sp;
    // The owner's killers fit the subtree below this node; the worker's own
    // come from some other part of the tree and order its moves worse.
    std::copy(&self.ordering.killers[0][0], &self.ordering.killers[0][0] + std::size(self.ordering.killers) * 2,
              &worker.ordering.killers[0][0]);
    worker.sp = sp;
    ++self.stats.splits;
    worker.state.store(kSplitState, std::memory_order_release);
  }
}

// The moves of a node, taken from its picker (shared through the split
// point once the node is split). `local` is this thread's node record, `at`
// the record that holds the shared fields (the same record in the owner).
void search_moves(SearchContext& c, Node& local, Node& at, PvLine& pv, bool worker, int& legal) {
  Board& b = c.thread.board;
  const int ply = local.ply;
  BitMove tried[kMaxMoves];
  int tried_count = 0;
  PvLine child_pv;
  for (;;) {
    int s = 0;
    BitMove m;
    {
      MaybeLocked guard(at.split);
      m = at.picker.next(b, c.thread.ordering, s);
    }
    if (m == kNoMove) break;
    const bool test_king = may_expose_king(b, m);
    Undo undo;
    make(b, m, undo);
    if (test_king && king_attacked(b, b.side ^ 1)) {
      unmake(b, undo, m);
      continue;
    }
    ++legal;
    prefetch_tables(b.key);
    // Workers write at.alpha under the split point's lock, and for the owner
    // `at` is `local`: past this point only the snapshot is read.
    int alpha, searched;
    {
      MaybeLocked guard(at.split);
      alpha = at.alpha;
      searched = at.searched;
    }
    if (ply == 0 && !worker) announce_root_move(c, m, legal);
    const bool gives_check = b.check_kind != kNotInCheck;
    const int adjustment = move_adjustment(c, local, alpha, m, s, gives_check, searched);
    if (adjustment == kPruned) {
      unmake(b, undo, m);
      continue;
    }
    Node child;
    child.ply = ply + 1;
    child.recapture = is_capture(m) ? move_to(m) : kNoSquareValue;
    const int move_depth = local.depth - 4 + adjustment;
    int v;
    if (searched == 0) {
      child.alpha = -local.beta, child.beta = -alpha, child.depth = move_depth;
      v = -search_full(c, child, child_pv);
    } else {
      // A fresh record like `child`: copying that one would copy its move
      // list as well.
      Node zero;
      zero.ply = child.ply;
      zero.recapture = child.recapture;
      zero.alpha = -alpha - 1, zero.beta = -alpha, zero.depth = move_depth - 4;
      v = -search_full(c, zero, child_pv);
      ++c.thread.stats.zero_window;
      if (!stop_now(c) && v > alpha && v < local.beta) {
        ++c.thread.stats.research_cut;
        child.alpha = -local.beta, child.beta = -alpha, child.depth = move_depth;
        v = -search_full(c, child, child_pv);
      } else if (!stop_now(c) && v >= local.beta && adjustment < 0) {
        ++c.thread.stats.research_reduced;
        child.alpha = -local.beta, child.beta = -alpha, child.depth = local.depth - 4;
        v = -search_full(c, child, child_pv);
      }
    }
    unmake(b, undo, m);
    if (stop_now(c)) return;
    ++c.thread.stats.moves;
    tried[tried_count++] = m;

    if (v < local.beta && std::abs(v) < kMateBound) {
      const int d = std::clamp(local.depth / 4, 0, kMaxPly - 1);
      c.thread.delta_sum[d] += v - local.eval;
      ++c.thread.delta_count[d];
    }
    bool cut = false;
    {
      MaybeLocked guard(at.split);
      ++at.searched;
      if (v > at.best) {
        at.best = v;
        at.best_move = m;
        if (v > at.alpha) {
          pv.set(m, child_pv);
          pv.score = v;
          if (ply == 0 && !worker && at.searched > 1 && v < local.beta) root_variation_changed(c, pv, v, at);
          at.alpha = v;
        }
      }
      if (v >= local.beta) {
        cut = true;
        if (at.split) at.split->status.store(2, std::memory_order_release);
      }
    }
    if (cut) {
      ++c.thread.stats.fail_highs[std::min(searched, kFailHighSlots - 1)];
      OrderingTables& t = c.thread.ordering;
      if (is_quiet(m) && m != local.hash_move) {
        BitMove* killers = t.killers[std::min(ply, kMaxPly - 1)];
        if (killers[0] != m) {
          killers[1] = killers[0];
          killers[0] = m;
        }
      }
      t.reward(b.side, m, local.depth / 4);
      for (int i = 0; i + 1 < tried_count; ++i) t.tried(b.side, tried[i]);
      return;
    }
    if (!worker && local.depth >= 17) try_split(c, at, pv);
  }
}

}  // namespace

int move_loop(SearchContext& c, Node& node, PvLine& pv) {
  Board& b = c.thread.board;
  const int ply = node.ply;
  const int alpha_at_start = node.alpha;
  node.picker.start(node.hash_move, node.in_check, ply);
  node.best = -kInfinity;
  node.best_move = kNoMove;
  node.searched = 0;
  node.split = nullptr;
  int legal = 0;
  search_moves(c, node, node, pv, false, legal);
  if (SplitPoint* sp = node.split) {
    // The owner waits for its workers (counted as idle time), then frees
    // the split point.
    const std::int64_t waited_from = search_clock_ms();
    for (int spins = 0; sp->active.load(std::memory_order_acquire) != 0;) {
      if (++spins < 64) {
        platform::cpu_pause();
      } else {
        spins = 0;
        std::this_thread::yield();
      }
    }
    c.thread.idle_ms += search_clock_ms() - waited_from;
    {
      std::lock_guard<platform::SpinLock> guard(sp->lock);
      sp->status.store(0, std::memory_order_relaxed);
    }
    // Chains change only under the global lock, so that the consistency
    // check can read every thread's chain.
    std::lock_guard<platform::SpinLock> global(g_split_lock);
    c.thread.sp = sp->parent;
    --c.thread.split_count;
    node.split = nullptr;
    check_split_points(c.thread);
  }
  if (stop_now(c)) return 0;
  if (node.best >= node.beta) {
    g_trans_table.store(b.key, node.depth, node.best, alpha_at_start, node.beta, node.best_move, node.mate_threat,
                        false, ply, c.shared.positions_played);
    return node.best;
  }
  if (node.searched == 0) {
    if (legal == 0) return node.in_check ? ply - kMateValue : 0;
    // Every legal move was pruned: the node stays below its window.
    return alpha_at_start;
  }
  g_trans_table.store(b.key, node.depth, node.best, alpha_at_start, node.beta, node.best_move, node.mate_threat,
                      node.searched == 1, ply, c.shared.positions_played);
  return node.best;
}

void split_point_loop(SearchContext& c) {
  SearchThread& self = c.thread;
  SplitPoint& sp = *self.sp;
  int legal = 0;
  search_moves(c, self.work_node, *sp.node, *sp.pv, true, legal);
  std::lock_guard<platform::SpinLock> guard(sp.lock);
  sp.active.fetch_and(~(1u << self.index), std::memory_order_release);
}

std::int64_t search_clock_ms() { return platform::milliseconds_now(); }

void work_at_split_point(SearchThread& thread, SearchShared& shared) {
  thread.state.store(9, std::memory_order_relaxed);
  thread.idle_ms += search_clock_ms() - thread.idle_since_ms;
  SearchContext c{thread, shared, nullptr};
  split_point_loop(c);
  std::lock_guard<platform::SpinLock> global(g_split_lock);
  thread.sp = nullptr;
  thread.idle_since_ms = search_clock_ms();
  thread.state.store(kIdleState, std::memory_order_release);
  check_split_points(thread);
}

}  // namespace mq
