// Iterative deepening with aspiration windows, the stop rules of the
// iterations and the search's output lines.
#include <algorithm>
#include <cstdio>

#include "core/formatted_text.h"
#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/notation.h"
#include "core/search_node.h"
#include "core/trans_table.h"

namespace mq {

namespace {
// Holds at most eight threads. The count is stored with release after the pointers, so a reader
// that loads it with acquire sees them.
SearchThread* g_threads[8] = {};
std::atomic<int> g_thread_count{0};
}  // namespace

void set_search_threads(SearchThread* const* threads, int count) {
  // Counts above eight are cut to eight. Readers loop only up to the count, so stale pointers past
  // it are not visited.
  count = std::clamp(count, 0, 8);
  for (int i = 0; i < count; ++i) g_threads[i] = threads[i];
  g_thread_count.store(count, std::memory_order_release);
}

int search_thread_count() { return g_thread_count.load(std::memory_order_acquire); }
SearchThread& search_thread(int i) { return *g_threads[i]; }

std::int64_t total_nodes() {
  const int n = g_thread_count.load(std::memory_order_acquire);
  std::int64_t sum = 0;
  // A relaxed snapshot, taken while the threads keep counting.
  for (int i = 0; i < n; ++i) sum += g_threads[i]->node_count.load(std::memory_order_relaxed);
  return sum;
}

SearchStats summed_search_stats() {
  SearchStats sum;
  const int n = g_thread_count.load(std::memory_order_acquire);
  for (int i = 0; i < n; ++i) sum.add(g_threads[i]->stats);
  return sum;
}

void summed_deltas(std::int64_t sum[kMaxPly], std::int64_t count[kMaxPly]) {
  std::fill(sum, sum + kMaxPly, 0);
  std::fill(count, count + kMaxPly, 0);
  const int n = g_thread_count.load(std::memory_order_acquire);
  for (int i = 0; i < n; ++i)
    for (int d = 0; d < kMaxPly; ++d) {
      sum[d] += g_threads[i]->delta_sum[d];
      count[d] += g_threads[i]->delta_count[d];
    }
}

std::string console_score(int score) {
  // Mate scores show their distance from kMateValue, e.g. kMateValue - 5 gives "+M5". Other scores
  // print centipawns as pawns, e.g. 123 gives "  1.23".
  if (score > kMateBound) return text("   +M%d", kMateValue - score);
  if (score < -kMateBound) return text("   -M%d", score + kMateValue);
  return text("%6.2f", score / 100.0);
}

// What the driver's thread needs to write its lines.
struct RootOutput {
  const LineSink* out = nullptr;
  const std::function<double()>* now = nullptr;
  const Board* root = nullptr;
  int depth = 0, max_depth = 96;
  // The last iteration line, written again by the progress rule.
  PvLine last_pv;
  int last_score = 0, last_alpha = -kInfinity, last_beta = kInfinity;
  bool have_line = false;
};

namespace {

double elapsed(const SearchContext& c) { return (*c.output->now)() - c.shared.start_time; }

double hashfull() {
  if (!g_trans_table.enabled()) return 0;
  // Per mille of the slots in use, at four slots per bucket: e.g. 1000 used of 256 buckets gives
  // 1000000 / 1024, printed as 977.
  return static_cast<double>(g_trans_table.used()) * 1000.0 / (static_cast<double>(g_trans_table.buckets()) * 4);
}

double nps(std::int64_t nodes, double seconds) { return seconds > 0 ? static_cast<double>(nodes) / seconds : 0; }

// Moves from the table after the variation: the first slot of each
// position's bucket, while its key matches, its move is legal and no key
// repeats, up to the variation's output length.
void append_table_moves(std::string& line, Board board, const PvLine& pv) {
  // Replays the variation on the copy and records each position's key, so the continuation from
  // the table stops at a repeated position.
  if (!g_trans_table.enabled()) return;
  line += ' ';
  Key seen[kMaxPly * 2];
  int seen_count = 0;
  for (int i = 0; i < pv.count; ++i) {
    seen[seen_count++] = board.key;
    board = make_copy(board, pv.moves[i]);
  }
  // output_length can exceed count when a hash hit ended the variation. The seen array bounds the
  // walk as well.
  for (int written = pv.count; written < pv.output_length && seen_count < kMaxPly * 2; ++written) {
    if (std::find(seen, seen + seen_count, board.key) != seen + seen_count) break;
    seen[seen_count++] = board.key;
    // The index is the key's low 32 bits masked by the bucket count, which has to be a power of
    // two for this.
    const TtBucket& bucket = g_trans_table.data()[(board.key & 0xFFFFFFFFu) & (g_trans_table.buckets() - 1)];
    if (bucket.key[0].load(std::memory_order_relaxed) != board.key) break;
    const BitMove m = unpack(bucket.data[0].load(std::memory_order_relaxed)).move;
    // An empty or illegal move ends the text, so only legal moves are made on the copy.
    if (m == kNoMove || !is_legal(board, m)) break;
    line += coordinate_text(board, m) + ' ';
    board = make_copy(board, m);
  }
}

std::string san_line(Board board, const PvLine& pv, int full_move) {
  std::string line;
  for (int i = 0; i < pv.count; ++i) {
    // White moves get "N. "; a black move gets "N... " only when it opens the line. The number
    // advances after each black move, e.g. black at move 12 gives "12... x 13. y".
    if (board.side == kWhite)
      line += text("%d. ", full_move);
    else if (i == 0)
      line += text("%d... ", full_move);
    line += san_text(board, pv.moves[i]) + ' ';
    if (board.side == kBlack) ++full_move;
    board = make_copy(board, pv.moves[i]);
  }
  return line;
}

// The console's table has one line per iteration; UCI also reports every
// changed variation and window failure.
void write_variation(SearchContext& c, const PvLine& pv, int score, int alpha, int beta, bool iteration_end = false) {
  RootOutput& o = *c.output;
  if (!c.shared.uci && !iteration_end) return;
  // Saved before writing, so report_progress can repeat the line.
  o.last_pv = pv;
  o.last_score = score;
  o.last_alpha = alpha;
  o.last_beta = beta;
  o.have_line = true;
  const double seconds = elapsed(c);
  const std::int64_t nodes = total_nodes();
  if (c.shared.uci) {
    // At or below alpha the score is an upper bound; at or above beta it is a lower bound.
    const char* bound = score <= alpha ? " upperbound" : score >= beta ? " lowerbound" : "";
    std::string line = text("info score cp %d%s depth %d seldepth %d nodes %lld time %.0lf nps %.0lf hashfull %.0lf pv ",
                            score, bound, o.depth, c.thread.sel_depth, static_cast<long long>(nodes), seconds * 1000,
                            nps(nodes, seconds), hashfull());
    Board board = *o.root;
    for (int i = 0; i < pv.count; ++i) {
      line += coordinate_text(board, pv.moves[i]) + ' ';
      board = make_copy(board, pv.moves[i]);
    }
    append_table_moves(line, *o.root, pv);
    (*o.out)(line);
    return;
  }
  // Elapsed time as hours:minutes:seconds.hundredths, e.g. 3725.5 s gives 01:02:05.50.
  const long hundredths = static_cast<long>(seconds * 100);
  std::string line = text("%02ld:%02ld:%02ld.%02ld  ", hundredths / 360000, hundredths / 6000 % 60,
                          hundredths / 100 % 60, hundredths % 100);
  const double n = static_cast<double>(nodes);
  // Scaled to fit the column, e.g. 12,345,678 nodes print as "   12M".
  if (n < 10000)
    line += text("%6.0lf  ", n);
  else if (n < 1e7)
    line += text("%5.0lfK  ", n / 1e3);
  else if (n < 1e10)
    line += text("%5.0lfM  ", n / 1e6);
  else
    line += text("%5.0lfB  ", n / 1e9);
  line += text("%d/%d/%d \t%s \t", o.depth, c.thread.sel_depth, o.max_depth, console_score(score).c_str());
  line += san_line(*o.root, pv, c.shared.full_move);
  (*o.out)(line);
}

}  // namespace

void report_progress(SearchContext& c) {
  if (!c.output || !c.shared.uci) return;
  const std::int64_t nodes = total_nodes();
  std::int64_t mark = c.shared.progress_mark.load(std::memory_order_relaxed);
  // Nothing is written until the total reaches the shared mark. The mark then moves on by a step
  // that grows with the count, e.g. at 15,000,000 nodes the next report comes at 17,000,000.
  if (nodes < mark) return;
  mark = nodes + (nodes < 10000000    ? 1000000
                  : nodes < 20000000  ? 2000000
                  : nodes < 50000000  ? 5000000
                  : nodes < 100000000 ? 10000000
                                      : 50000000);
  c.shared.progress_mark.store(mark, std::memory_order_relaxed);
  RootOutput& o = *c.output;
  // Repeats the last saved line with fresh time and node figures; before the first line there is
  // nothing to repeat.
  if (o.have_line) write_variation(c, o.last_pv, o.last_score, o.last_alpha, o.last_beta);
}

void announce_root_move(SearchContext& c, BitMove m, int number) {
  // Stored before the output check, so it is recorded even for a context without output.
  c.shared.root_move_number.store(number, std::memory_order_relaxed);
  if (!c.output || !c.shared.uci) return;
  const double seconds = elapsed(c);
  const std::int64_t nodes = total_nodes();
  (*c.output->out)(text("info currmovenumber %d currmove %s nodes %lld time %ld nps %.0lf hashfull %.0lf", number,
                        coordinate_text(*c.output->root, m).c_str(), static_cast<long long>(nodes),
                        static_cast<long>(seconds * 1000), nps(nodes, seconds), hashfull()));
}

void root_variation_changed(SearchContext& c, const PvLine& pv, int score, const Node& node) {
  if (!c.output) return;
  c.shared.best_score.store(score, std::memory_order_relaxed);
  write_variation(c, pv, score, node.alpha, node.beta);
}

namespace {
// Each thread's share of the work, after a search of more than a second.
template <typename Trace>
void report_threads(SearchContext& c, const Trace& trace) {
  const int count = search_thread_count();
  const double seconds = elapsed(c);
  // Nothing is reported with fewer than two threads or after a second or less.
  if (count < 2 || seconds <= 1) return;
  std::int64_t all_moves = 0;
  for (int i = 0; i < count; ++i) all_moves += search_thread(i).stats.moves;
  for (int i = 0; i < count; ++i) {
    const SearchThread& t = search_thread(i);
    // Efficiency is the share of the elapsed time not spent idle; balance is this thread's share
    // of all moves searched.
    const double idle = static_cast<double>(t.idle_ms);
    trace(2, text("Thread %d: Idle %.1ldms \tEfficiency %3.1lf%% \tBalance %.1lf%% \tmoves %ld \tsplits %ld", i,
                  static_cast<long>(t.idle_ms), 100.0 * (1 - idle / (seconds * 1000)),
                  all_moves ? 100.0 * static_cast<double>(t.stats.moves) / static_cast<double>(all_moves) : 0.0,
                  static_cast<long>(t.stats.moves), static_cast<long>(t.stats.splits)));
  }
}
}  // namespace

SearchResult iterate(SearchThread& t, SearchShared& s, const SearchLimits& limits, const LineSink& out,
                     const std::function<double()>& now) {
  // Each attempt resets the thread's board from this copy, and the output and the table stores
  // start from it.
  const Board root = t.board;
  RootOutput output;
  output.out = &out;
  output.now = &now;
  output.root = &root;
  output.max_depth = limits.max_depth;
  SearchContext c{t, s, &output};
  auto trace = [&](int level, const std::string& message) {
    if (s.trace) s.trace(level, message);
  };
  SearchResult result;
  MoveList legal;
  generate_legal(root, legal);
  if (legal.count == 0) {
    // With no legal move the result is mate when in check, otherwise 0. No iteration runs and the
    // variation stays empty.
    result.score = root.check_kind ? -kMateValue : 0;
    return result;
  }
  int score = 0, alpha = -kInfinity, beta = kInfinity;
  double previous = 0;
  for (int d = 1; d <= limits.max_depth; ++d) {
    // At depth 1 an abort is neither honoured nor checked below, so the first iteration's result
    // is kept.
    s.honour_abort.store(d > 1, std::memory_order_relaxed);
    output.depth = d;
    if (d < 6) {
      alpha = -kInfinity, beta = kInfinity;
    } else {
      // From depth 6 on the window is the last score ±21, e.g. 35 gives (14, 56).
      alpha = score - 21, beta = score + 21;
    }
    PvLine pv;
    int v = 0, failures = 0;
    bool stopped = false;
    for (;;) {
      Node node;
      node.alpha = alpha, node.beta = beta, node.depth = 4 * d, node.ply = 0;
      t.board = root;
      v = search_full(c, node, pv);
      // An aborted attempt is dropped and the previous iteration's result stands.
      if (d > 1 && s.abort.load(std::memory_order_relaxed)) {
        stopped = true;
        break;
      }
      // A score strictly inside the window is exact and ends the iteration.
      if (v > alpha && v < beta) break;
      if (pv.count > 0) write_variation(c, pv, v, alpha, beta);
      // The first failure moves the failed bound at least 63 past the score, e.g. alpha 14 with v
      // -40 gives alpha -49. The second failure opens the full window.
      if (++failures >= 2) {
        alpha = -kInfinity, beta = kInfinity;
      } else if (v <= alpha) {
        alpha -= std::max(alpha - v + 1, 63);
      } else {
        beta += std::max(v - beta + 1, 63);
      }
      alpha = std::max(alpha, -kInfinity);
      beta = std::min(beta, kInfinity);
    }
    if (stopped) break;
    score = v;
    result.pv = pv;
    result.score = v;
    result.iterations = d;
    s.best_score.store(v, std::memory_order_relaxed);
    // This is the closing line; its score lies inside the window, so it carries no bound text.
    write_variation(c, pv, v, alpha, beta, true);

    const double at = elapsed(c);
    // Stops on a mate within d - 3 of the mate value that beats the last search's score, e.g. a
    // distance of 5 stops from iteration 8.
    if (score > kMateBound && kMateValue - score <= d - 3 && score > limits.last_score) {
      trace(2, text("Mate score %d", score));
      break;
    }
    // Being mated within the same distance, or already mated, also ends the search.
    if (score < -kMateBound && score + kMateValue <= d - 3) break;
    if (score == -kMateValue) break;
    if (legal.count == 1 && limits.single_reply_stops) {
      trace(1, "info string Last Iteration");
      break;
    }
    if (!limits.solutions.empty() && pv.count > 0 &&
        std::find(limits.solutions.begin(), limits.solutions.end(), pv.moves[0]) != limits.solutions.end()) {
      trace(2, "Testing Mode!!!");
      break;
    }
    // A ponder search spends the opponent's time: it keeps deepening, and
    // the rule applies again after "ponderhit", with the time spent counted.
    if (!s.pondering.load(std::memory_order_relaxed) && s.next_iteration_fits &&
        !s.next_iteration_fits(d, at, previous))
      break;
    // The time at which this iteration ended, passed to the time rule next time.
    previous = at;
  }
  t.board = root;
  report_threads(c, trace);

  // The variation goes into the table so that the next search starts from it.
  Board board = root;
  // Each stored draft falls by one per ply from the iteration count. The window is the alpha and
  // beta used last.
  for (int i = 0; i < result.pv.count && i < result.iterations; ++i) {
    g_trans_table.store(board.key, result.iterations - i, result.score, alpha, beta, result.pv.moves[i], false, false,
                        0, s.positions_played);
    board = make_copy(board, result.pv.moves[i]);
  }
  return result;
}

}  // namespace mq
