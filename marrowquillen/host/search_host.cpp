/*
 * Runs one search at a time on the first search thread for "go", then writes the answer when the
 * search ends. cmd_go waits for any earlier search and fills the single file-level job: limits, a
 * copy of the time control, the shared flags, and the callbacks the search uses to ask the time
 * rules. It then starts run_search with copies of the board and key line. run_search either
 * answers with the book move or iterates and records statistics. finish_search then waits out
 * infinite or pondering searches, prints the answer under the host mutex and clears the abort
 * flag. cmd_stop, cmd_ponderhit and end_running_search act on that same job through its atomic
 * flags.
 */
#include "host/search_host.h"

#include <algorithm>
#include <atomic>

#include "core/board_dump.h"
#include "core/eval_hash.h"
#include "core/evaluate.h"
#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/notation.h"
#include "core/pawn_eval.h"
#include "core/search_threads.h"
#include "core/trans_table.h"
#include "host/book_commands.h"
#include "host/dump_commands.h"
#include "host/go_request.h"
#include "host/statistics.h"
#include "host/trace.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace mq {

namespace {

// One search: what the host hands over and the search thread reads.
struct SearchJob {
  // Set by cmd_go; finish_search dereferences it, so a job only runs after cmd_go has filled it.
  Host* host = nullptr;
  // Flags and callbacks the search threads read while they run; cmd_go resets each flag it uses
  // before every start, so nothing from the previous search carries over.
  SearchShared shared;
  SearchLimits limits;
  // A copy of the host's time control taken at the start; the time callbacks read this copy, not
  // the host's, so host changes made during a search do not reach it.
  TimeControl time;
  bool infinite = false;             // "go infinite": bestmove waits for "stop"
  bool ponder_search = false;        // "go ponder"
  // Set by "stop" and end_running_search; finish_search holds back the answer of an infinite or
  // pondering search until this is true.
  std::atomic<bool> stop_requested{false};
  int own_colour = 0;
  int full_move = 1;
  bool log_stats = false;
  // The last score of each colour, copied at start for the start-of-search dump.
  int last_scores[2] = {0, 0};
  StatsFileHeader stats_header;
};

// The only job, so only one search can be in flight; the captureless callbacks set in cmd_go reach
// it by name.
SearchJob g_job;
// The test tools: solutions for the next search, and the last move found.
std::vector<BitMove> g_next_solutions;
// Atomic because the search thread stores it and the test tools read it from the command thread
// after wait_for_search_end.
std::atomic<BitMove> g_last_best{kNoMove};

// Lets the search and time rules trace through the host's formatted trace; passing the text as a
// "%s" argument keeps any '%' in it from being read as a format.
void trace_sink(int level, const std::string& text) { trace(level, "%s", text.c_str()); }

}  // namespace

// A table whose option is 0 stays absent, and every search that would
// allocate it says so ("... disabled").
void allocate_search_tables(const Options& o) {
  // Each allocate call may fill the message; report prints it and empties it, so one table's
  // message is never printed again for the next table.
  std::string message;
  auto report = [&message] {
    if (!message.empty()) print_line("%s", message.c_str());
    message.clear();
  };
  // Only absent tables are allocated, so a table kept from an earlier search keeps its size and
  // entries.
  if (!g_trans_table.enabled()) {
    g_trans_table.allocate(o[kHash], false, message);
    report();
  }
  if (!g_pawn_hash.enabled()) {
    g_pawn_hash.allocate(o[kPawnHash], false, message);
    report();
  }
  if (!g_eval_hash.enabled()) {
    g_eval_hash.allocate(o[kEvalHash], false, message);
    report();
  }
}

// After this, the next allocate_search_tables call allocates all three again from the current
// options.
void release_search_tables() {
  g_trans_table.release();
  g_pawn_hash.release();
  g_eval_hash.release();
}

namespace {

// Mate needs both a check and no legal reply; a position with no legal move and no check returns
// false.
bool is_checkmate(const Board& b) {
  MoveList list;
  return b.check_kind != kNotInCheck && generate_legal(b, list) == 0;
}

// The end of a search, on the search thread.
void finish_search(SearchJob& job, const SearchResult& result, const Board& root) {
  // "go infinite" and "go ponder" answer only after "stop" or "ponderhit".
  while ((job.infinite && !job.stop_requested.load(std::memory_order_acquire)) ||
         (job.shared.pondering.load(std::memory_order_acquire) &&
          !job.stop_requested.load(std::memory_order_acquire)))
    platform::sleep_ms(5);

  // The lock is taken only after the wait, so a waiting infinite or ponder search does not hold it
  // and commands that need the host state can still run.
  std::lock_guard<std::mutex> guard(host_state_mutex());
  Host& h = *job.host;
  BitMove best = result.pv.count > 0 ? result.pv.moves[0] : kNoMove;
  // A search stopped before its first iteration ended still answers with a
  // legal move.
  MoveList legal;
  generate_legal(root, legal);
  // Example: a stop before the first iteration ends leaves the PV empty, so the first generated
  // legal move is answered; with no legal move, best stays kNoMove.
  if (best == kNoMove && legal.count > 0) best = legal.moves[0];
  g_last_best.store(best, std::memory_order_release);
  const bool ponder_allowed = h.options[kPonder] != 0;

  // The pondering flag still being set here means the search ended through stop without a
  // ponderhit; the answer is printed in UCI mode, but no score is stored and nothing is played.
  if (job.shared.pondering.load(std::memory_order_acquire)) {
    if (best == kNoMove) {
      print_line("bestmove 0000");
    } else if (h.uci) {
      std::string line = "bestmove " + coordinate_text(root, best);
      // A ponder move needs a second PV move, the Ponder option and NumBeers below 8; it is
      // written in the position after the best move.
      if (ponder_allowed && result.pv.count >= 2 && h.options[kNumBeers] < 8)
        line += " ponder " + coordinate_text(make_copy(root, best), result.pv.moves[1]);
      print_line("%s", line.c_str());
    }
    job.shared.pondering.store(false, std::memory_order_release);
  } else if (best != kNoMove) {
    // Stored per colour; the next cmd_go passes it on as the search's last score and as the
    // start-of-search dump's scores.
    h.time.last_score[job.own_colour] = result.score;
    if (h.uci) {
      std::string line = "bestmove " + coordinate_text(root, best);
      if (ponder_allowed && result.pv.count >= 2)
        line += " ponder " + coordinate_text(make_copy(root, best), result.pv.moves[1]);
      print_line("%s", line.c_str());
    } else {
      print_line("Making move %s", san_text(root, best).c_str());
    }
    const Board after = make_copy(root, best);
    if (is_checkmate(after))
      print_line("%s {Wahoo! I won - in your face!!!}", job.own_colour == kWhite ? "1-0" : "0-1");
    // Played only in console mode and only when the host board still has the root's key, so a move
    // is never applied to a board that changed during the search.
    if (!h.uci && root.key == h.board.key) {
      // Console play: the engine's move is played on the current board.
      const bool black_moved = h.board.side == kBlack;
      h.board = after;
      h.game_keys.push_back(repetition_key(after));
      if (black_moved) ++h.full_move;
      DumpCounters counters;
      counters.positions_played = h.positions_played + 1;
      counters.full_move = h.full_move;
      counters.eval = evaluate_full(h.board);
      print_text(board_dump(h.board, counters, platform::stdout_is_terminal()));
    }
  } else {
    // Reached only when no legal move exists: a score of -kMateValue is reported as a loss, any
    // other score as a draw.
    if (h.uci) print_line("bestmove 0000");
    if (result.score == -kMateValue)
      print_line("%s {Doh!!! I lost}", job.own_colour == kWhite ? "0-1" : "1-0");
    else
      print_line("1/2-1/2 {hmmmm I guess we both suck!}");
  }
  // Counted after every search, pondering ones included.
  ++h.positions_played;
  // UCI play keeps no engine colour between searches; cmd_go sets it again.
  if (h.uci) h.own_colour = -1;
  // Resets the table's used count, which record_statistics reads for the next search's report.
  g_trans_table.reset_used();
  platform::flush_out();
  // Clears the abort a stop set; cmd_go clears it as well before each start.
  job.shared.abort.store(false, std::memory_order_relaxed);
}

// The last search's statistics: kept for "stats", printed at TraceLevel 2
// and above, and a row of the statistics file when LogStats is on.
void record_statistics(const SearchJob& job, const SearchResult& result, const Board& root) {
  SearchSummary& s = last_search_summary();
  // to_fen gets the full move number saved at start, not the host's current one.
  s.fen = to_fen(root, job.full_move);
  s.move = result.pv.count > 0 ? coordinate_text(root, result.pv.moves[0]) : "0000";
  s.score = result.score;
  s.depth = result.iterations;
  // Taken here, before finish_search may wait for stop or ponderhit, so the reported time does not
  // include that wait.
  s.seconds = platform::seconds_now() - job.shared.start_time;
  s.tt_buckets = g_trans_table.buckets();
  s.tt_used = g_trans_table.used();
  s.pawn_entries = g_pawn_hash.entries();
  s.eval_entries = g_eval_hash.entries();
  s.stats = summed_search_stats();
  // Fills per-depth sums and counts, which the report turns into averages.
  summed_deltas(s.delta_sum, s.delta_count);
  if (job.log_stats) log_statistics_row(s, job.stats_header);
  if (g_trace_level.load(std::memory_order_relaxed) >= 2)
    for (const std::string& line : statistics_lines(s)) print_line("%s", line.c_str());
}

void run_search(SearchJob& job, Board root, std::vector<Key> keys, int game_ply, BitMove book_move) {
  if (book_move != kNoMove) {
    // A book move is the whole answer, with score 0.
    SearchResult result;
    // With an otherwise empty result, finish_search answers the book move and gives no ponder
    // move, because the PV holds one move.
    result.pv.moves[0] = book_move;
    result.pv.count = 1;
    finish_search(job, result, root);
    return;
  }
  SearchThread& thread = g_search_threads.data(0);
  // The dump runs only above trace level 2 and when dump_search_start reports success; only then
  // is the score compared with the last score by check_blunder.
  const bool dumped = g_trace_level.load(std::memory_order_relaxed) > 2 &&
                      dump_search_start(thread.ordering, keys, game_ply, root, job.last_scores);
  // Every thread is cleared and gets a key line of the same length, although only thread 0
  // receives the real keys below.
  for (int i = 0; i < g_search_threads.count(); ++i) {
    g_search_threads.data(i).clear_for_search();
    g_search_threads.data(i).key_line.resize(keys.size());
  }
  thread.board = root;
  thread.key_line = std::move(keys);
  thread.game_ply = game_ply;
  // Each info line is flushed at once, so the reader sees it while the search is still running.
  const LineSink out = [](const std::string& line) {
    print_line("%s", line.c_str());
    platform::flush_out();
  };
  const std::function<double()> now = platform::seconds_now;
  // Blocks until the iterations end; the callbacks in job.shared decide about time and abort along
  // the way.
  const SearchResult result = iterate(thread, job.shared, job.limits, out, now);
  if (dumped) check_blunder(job.limits.last_score, result.score);
  record_statistics(job, result, root);
  finish_search(job, result, root);
}

}  // namespace

// A function-local static, created once on first use and shared by every caller.
std::mutex& host_state_mutex() {
  static std::mutex mutex;
  return mutex;
}

// With no threads created, thinking() is never asked and no search counts as running.
bool search_running() { return g_search_threads.count() > 0 && g_search_threads.thinking(); }

void wait_for_search_end() {
  while (search_running()) platform::sleep_ms(50);
}

void set_thread_count(int count) {
  wait_for_search_end();
  // Example: 0 becomes 1, and any count above kMaxThreads becomes kMaxThreads.
  count = std::clamp(count, 1, kMaxThreads);
  print_line("Initialising %d threads", count);
  // The threads read the sink unlocked: it is set only while none runs.
  if (g_search_threads.count() == 0) g_search_threads.set_trace(trace_sink);
  g_search_threads.create(count);
}

// Reports 1 even before any thread has been created.
int search_thread_total() { return std::max(1, g_search_threads.count()); }

void run_on_search_threads(int threads, const std::function<void(int)>& work) {
  // The threads take the work only when no search is using them.
  wait_for_search_end();
  g_search_threads.run_on_threads(threads, work);
}

void shut_down_searches() {
  end_running_search();
  // create(0) leaves no threads, which search_running treats as idle.
  g_search_threads.create(0);
}

void cmd_go(Host& h, const Words& w) {
  // Step 1. Wait for the last search to end.
  trace(2, "waiting to go");
  const std::int64_t waited_from = platform::milliseconds_now();
  wait_for_search_end();
  trace(2, "ready to go (%ld ms)", static_cast<long>(platform::milliseconds_now() - waited_from));
  // On the first "go", threads are created from the NumThreads option if none exist yet.
  if (g_search_threads.count() == 0) g_search_threads.create(h.options[kNumThreads]);

  // Step 2. The side to move is the engine's colour; the limits come from
  // the line alone (nothing of the last "go" is kept).
  SearchJob& job = g_job;
  job.host = &h;
  job.own_colour = h.board.side;
  h.own_colour = h.board.side;
  const GoRequest go = read_go_request(w);
  TimeControl& tc = h.time;
  tc.own_colour = h.board.side;
  tc.fixed_time = go.fixed_time;
  tc.node_limit = go.node_limit;
  tc.max_depth = go.max_depth;
  // Both clocks are rebuilt from this line; anything the line does not set keeps the SideClock{}
  // default.
  for (int side = 0; side < 2; ++side) {
    tc.side[side] = SideClock{};
    tc.side[side].clock = go.clock[side];
    tc.side[side].increment = go.increment[side];
    tc.side[side].time_for_move = go.time_for_move;
    tc.side[side].moves_to_go = go.moves_to_go;
  }
  job.infinite = go.infinite;
  // A "go ponder" ponders only when the Ponder option is on; otherwise it is a normal search.
  job.ponder_search = go.ponder && h.options[kPonder];

  // Step 3. Moves to go by the material left when the line gives none.
  if (go.moves_to_go == 0) {
    const int material = h.board.material[kWhite] + h.board.material[kBlack];
    // Example: a material sum of 3000 gives each side 15 moves to go, and 4000 gives 40.
    tc.side[0].moves_to_go = tc.side[1].moves_to_go = material < 3221 ? 15 : 40;
  }

  // Step 4. The time for the move, and the tables when they are absent.
  allocate_time(tc, trace_sink);
  // Only with a fixed time and no node limit: the mask is 255 when under 0.1 s is given for the
  // move, otherwise 1023.
  if (tc.node_limit == 0 && tc.fixed_time) tc.node_mask = tc.side[tc.own_colour].time_for_move < 0.1 ? 255 : 1023;
  allocate_search_tables(h.options);

  // Step 5. What the search threads share: flags, clocks and the callbacks
  // to the time rules.
  SearchShared& s = job.shared;
  s.abort.store(false, std::memory_order_relaxed);
  s.pondering.store(job.ponder_search, std::memory_order_relaxed);
  job.stop_requested.store(false, std::memory_order_relaxed);
  s.best_score.store(0, std::memory_order_relaxed);
  s.root_move_number.store(0, std::memory_order_relaxed);
  s.progress_mark.store(2000000, std::memory_order_relaxed);
  s.uci = h.uci;
  s.honour_abort.store(false, std::memory_order_relaxed);
  s.node_mask = tc.node_mask;
  s.short_time[0] = tc.side[0].short_time;
  s.short_time[1] = tc.side[1].short_time;
  s.num_beers = h.options[kNumBeers];
  s.positions_played = h.positions_played;
  s.full_move = h.full_move;
  s.start_time = platform::seconds_now();
  tc.start_time = s.start_time;
  // Copied after allocate_time and the moves-to-go step, so the callbacks see this move's time.
  job.time = tc;
  job.full_move = h.full_move;
  job.log_stats = h.options[kLogStats] != 0;
  job.last_scores[0] = tc.last_score[0];
  job.last_scores[1] = tc.last_score[1];
  job.stats_header.threads = g_search_threads.count();
  job.stats_header.tt_mb = static_cast<double>(g_trans_table.buckets()) * 64 / (1024 * 1024);
  job.stats_header.pawn_kb = static_cast<double>(g_pawn_hash.entries()) * 24 / 1024;
  job.stats_header.eval_mb = static_cast<double>(g_eval_hash.entries()) * 16 / (1024 * 1024);
  job.stats_header.seed = h.seed;
  job.limits = SearchLimits{};
  job.limits.max_depth = tc.max_depth;
  // The solutions are moved out and then cleared, so they apply to this search only.
  job.limits.solutions = std::move(g_next_solutions);
  g_next_solutions.clear();
  // A ponder search does not stop early just because only one reply exists.
  job.limits.single_reply_stops = !job.ponder_search;
  job.limits.last_score = tc.last_score[tc.own_colour];
  s.trace = trace_sink;
  // The callbacks capture nothing and read g_job.time, the copy made above, when the search asks
  // whether another iteration fits.
  s.next_iteration_fits = [](int iteration, double elapsed, double previous) {
    return next_iteration_fits(g_job.time, iteration, elapsed, previous, trace_sink);
  };
  // Builds a progress record from the shared flags, the node count and the elapsed time, and asks
  // need_to_abort whether to stop.
  s.need_to_abort = [](std::int64_t nodes, int root_move, int best_score) {
    SearchProgress p;
    p.abort = g_job.shared.abort.load(std::memory_order_relaxed);
    p.pondering = g_job.shared.pondering.load(std::memory_order_relaxed);
    p.uci = g_job.shared.uci;
    p.nodes = nodes;
    p.elapsed = platform::seconds_now() - g_job.shared.start_time;
    p.root_move = root_move;
    p.best_score = best_score;
    return need_to_abort(g_job.time, p, trace_sink);
  };

  // Step 6. Report the start of the search.
  const SideClock& own = tc.side[tc.own_colour];
  if (h.uci)
    trace(1,
          "info string %s for %.1lf secs (time=%.2lf moves=%d) hash=%.1f/%.1f/%.1lf ponder=%d beers=%d threads=%d "
          "timeout=%d)",
          job.ponder_search ? "Pondering" : "Searching", own.time_for_move, own.clock, own.moves_to_go,
          static_cast<double>(g_trans_table.buckets()) * 64 / (1024 * 1024),
          static_cast<double>(g_pawn_hash.entries()) * 24 / 1024,
          static_cast<double>(g_eval_hash.entries()) * 16 / (1024 * 1024), h.options[kPonder], h.options[kNumBeers],
          g_search_threads.count(), 0);
  trace(2, "%s (%s) with %d threads for %.1lf secs", job.ponder_search ? "Pondering" : "Searching",
        to_fen(h.board, h.full_move).c_str(), g_search_threads.count(), own.time_for_move);
  // Console mode prints a column header for the info lines that follow.
  if (!h.uci) print_line("Time          Nodes  Depth/Max   Score    Line");

  // Step 7. Hand the board, the key line (the game, then room for the
  // search's own plies) and the book move to the first search thread.
  std::vector<Key> keys = h.game_keys;
  // With no game history, the root's key is the only entry, so game_ply becomes 0.
  if (keys.empty()) keys.push_back(repetition_key(h.board));
  const int game_ply = static_cast<int>(keys.size()) - 1;
  // Zero-filled room for the search's plies; e.g. 10 game keys give game_ply 9 and a line of 10 +
  // kMaxPly + 8 entries.
  keys.resize(keys.size() + kMaxPly + 8, 0);
  trace(2, "launching search thread (thinking %d)", 1);
  platform::flush_out();
  const Board root = h.board;
  const BitMove book = book_move(h);
  // The lambda owns copies of the board, keys and book move, so commands that change the host
  // board later do not touch the running search.
  g_search_threads.start([root, keys = std::move(keys), game_ply, book]() mutable {
    run_search(g_job, root, std::move(keys), game_ply, book);
  }, &g_job.shared);
}

void set_next_search_solutions(std::vector<BitMove> solutions) { g_next_solutions = std::move(solutions); }

BitMove last_best_move() { return g_last_best.load(std::memory_order_acquire); }

void cmd_stop(Host&, const Words&) {
  trace(2, "stopping");
  const std::int64_t from = platform::milliseconds_now();
  // stop_requested ends finish_search's wait, and abort ends the iterations; the wait below
  // returns once the thread is idle.
  g_job.stop_requested.store(true, std::memory_order_release);
  g_job.shared.abort.store(true, std::memory_order_relaxed);
  wait_for_search_end();
  trace(2, "stopped (%ld ms)", static_cast<long>(platform::milliseconds_now() - from));
}

void cmd_ponderhit(Host& h, const Words&) {
  // Ignored when no ponder search is running or the Ponder option is off.
  if (!g_job.shared.pondering.load(std::memory_order_acquire) || !h.options[kPonder]) return;
  // Clearing the flag ends finish_search's wait once the search ends; need_to_abort reads it on
  // its next call.
  g_job.shared.pondering.store(false, std::memory_order_release);
  trace(2, "pondering = false");
  if (h.uci) trace(1, "info string Ponderhit - switching to normal search");
}

void end_running_search() {
  // Does nothing when no search is running.
  if (!search_running()) return;
  g_job.stop_requested.store(true, std::memory_order_release);
  g_job.shared.abort.store(true, std::memory_order_relaxed);
  wait_for_search_end();
}

}  // namespace mq
