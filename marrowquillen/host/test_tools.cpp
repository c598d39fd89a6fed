/*
 * Runs EPD test suites and evaluation checks from the console. cmd_test switches the host to UCI
 * mode so searches answer without playing on the board. For each position it sets the host board,
 * hands over the solutions, drives the normal cmd_go, waits for the end, reads last_best_move and
 * clears the tables. cmd_testeval compares lazy and full evaluation for each position and checks
 * that its mirrored position evaluates alike. cmd_kpk prints generated positions.
 */
#include "host/test_tools.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "core/board_dump.h"
#include "core/epd_line.h"
#include "core/eval_hash.h"
#include "core/evaluate.h"
#include "core/kpk.h"
#include "core/notation.h"
#include "core/pawn_eval.h"
#include "core/trans_table.h"
#include "host/search_host.h"
#include "host/trace.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace mq {

namespace {

// The lines of an EPD file that hold a test; false when it cannot be read.
bool read_tests(const std::string& path, std::vector<EpdLine>& tests) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    // Lines that do not parse are skipped without a message.
    EpdLine epd = parse_epd_line(line);
    if (epd.ok) tests.push_back(std::move(epd));
  }
  return true;
}

void allocate_pawn_hash(const Host& h) {
  // Allocated only when absent, so an existing table keeps its size.
  if (g_pawn_hash.enabled()) return;
  std::string message;
  g_pawn_hash.allocate(h.options[kPawnHash], false, message);
  if (!message.empty()) print_line("%s", message.c_str());
}

// One test through the normal "go"; the move found, or kNoMove when the
// position is refused.
BitMove search_test(Host& h, const Board& root, const std::vector<BitMove>& solutions, int seconds) {
  {
    // The lock covers only the board setup and is released before cmd_go, whose search thread
    // takes the same lock in finish_search.
    std::lock_guard<std::mutex> guard(host_state_mutex());
    h.board = root;
    h.full_move = 1;
    h.positions_played = 0;
    h.game_keys.assign(1, repetition_key(root));
  }
  set_next_search_solutions(solutions);
  // Example: 5 seconds gives "go movetime 5000"; 0 seconds searches to depth 1 instead.
  const Words go = seconds > 0 ? Words{"go", "movetime", std::to_string(seconds * 1000)} : Words{"go", "depth", "1"};
  cmd_go(h, go);
  wait_for_search_end();
  std::lock_guard<std::mutex> guard(host_state_mutex());
  // The tables are emptied so that no test profits from entries left by the previous one.
  g_trans_table.clear();
  g_trans_table.reset_used();
  g_pawn_hash.clear();
  g_eval_hash.clear();
  return last_best_move();
}

// One pass over the suite; the number solved.
int run_suite(Host& h, const std::vector<EpdLine>& tests, int seconds) {
  const bool colour = platform::stdout_is_terminal();
  int solved = 0, number = 0;
  for (const EpdLine& test : tests) {
    ++number;
    print_line("Test #%03d (%s \tbm=%10s): \t", number, test.name.c_str(), test.solution_text.c_str());
    Board root = start_position();
    const FenResult r = set_from_fen(root, test.fen);
    if (!r.ok) {
      print_line("Illegal FEN (%s): %s", r.error.c_str(), test.fen.c_str());
      continue;
    }
    // Solutions are compared as moves, so "Qg7#" matches a found "Qg7+".
    std::vector<BitMove> solutions;
    for (const std::string& text : test.solutions) {
      // A solution that does not parse is dropped; a test left with no solutions can never count
      // as solved.
      const BitMove m = parse_san(root, text);
      if (m != kNoMove) solutions.push_back(m);
    }
    const BitMove found = search_test(h, root, solutions, seconds);
    bool hit = false;
    for (BitMove m : solutions) hit = hit || m == found;
    if (hit) ++solved;
    const std::string text = found == kNoMove ? "none" : san_text(root, found);
    // A missed move is shown in red on a terminal; the percentage is tests solved so far over
    // tests numbered so far, refused positions included.
    print_line("%s%s\t%s(%.2f%%)", !hit && colour ? "\033[1;31m" : "", text.c_str(), !hit && colour ? "\033[0m" : "",
               100.0 * solved / number);
  }
  return solved;
}

}  // namespace

void cmd_test(Host& h, const Words& w) {
  if (w.size() < 2) return;
  // atoi gives 0 for a missing number, which means depth-1 searches.
  const int secs = w.size() > 2 ? std::atoi(w[2].c_str()) : 0;
  print_line("Starting test for %s", w[1].c_str());
  std::vector<EpdLine> tests;
  if (!read_tests(w[1], tests)) {
    print_line("Error - cannot read %s", w[1].c_str());
    return;
  }
  bool uci;
  {
    std::lock_guard<std::mutex> guard(host_state_mutex());
    uci = h.uci;
    h.uci = true;  // the engine answers with "bestmove" and plays nothing on the board
  }
  // A negative time runs the suite 100 times at the absolute time; the result line shows the last
  // run, followed by each run's count.
  const int runs = secs < 0 ? 100 : 1;
  std::vector<int> per_run;
  int solved = 0;
  for (int run = 0; run < runs; ++run) {
    solved = run_suite(h, tests, std::abs(secs));
    per_run.push_back(solved);
  }
  {
    std::lock_guard<std::mutex> guard(host_state_mutex());
    h.uci = uci;
  }
  const int count = static_cast<int>(tests.size());
  print_line("Result = %d of %d (%.1f%%)", solved, count, count ? 100.0 * solved / count : 0.0);
  if (runs > 1)
    for (int n : per_run) print_line("%d", n);
}

void cmd_testeval(Host& h, const Words& w) {
  if (w.size() < 2) return;
  std::vector<EpdLine> tests;
  if (!read_tests(w[1], tests)) {
    print_line("Error - cannot read %s", w[1].c_str());
    return;
  }
  std::lock_guard<std::mutex> guard(host_state_mutex());
  allocate_pawn_hash(h);
  int problems = 0, number = 0, max_difference = 0;
  for (const EpdLine& test : tests) {
    ++number;
    Board b = start_position();
    if (!set_from_fen(b, test.fen).ok) {
      print_line("Illegal FEN: %s", test.fen.c_str());
      continue;
    }
    // The lazy and full scores may differ by up to 200; a larger difference is counted as a
    // problem.
    const int lazy = evaluate(b, -kInfinity, -kInfinity, 0, 0);
    const int full = evaluate_full(b);
    print_line("Test #%03d (%s):\t%d", number, test.name.c_str(), full);
    const int difference = std::abs(full - lazy);
    if (difference > max_difference) max_difference = difference;
    if (difference > 200) {
      print_line("WARNING: Lazy Eval margin too low?");
      ++problems;
    }
    Board mirror = start_position();
    // The mirrored position's full score must be within 1 of the original's; otherwise the board
    // and both scores are printed.
    if (set_from_fen(mirror, mirrored_fen(test.fen)).ok) {
      const int other = evaluate_full(mirror);
      if (std::abs(other - full) > 1) {
        DumpCounters counters;
        counters.eval = full;
        print_text(board_dump(b, counters, platform::stdout_is_terminal()));
        print_line("ERROR %d %d", full, other);
      }
    }
    // The pawn hash is cleared so each position's full evaluation computes its pawn terms afresh.
    g_pawn_hash.clear();
  }
  print_line("There were %d/%d (%.1lf%%) lazy eval problems, max difference = %d", problems, number,
             number ? 100.0 * problems / number : 0.0, max_difference);
}

void cmd_kpk(Host&, const Words&) {
  // The C random generator is seeded from the clock in seconds before the positions are written.
  std::srand(static_cast<unsigned>(platform::unix_seconds()));
  write_kpk_positions([](const std::string& line) { print_line("%s", line.c_str()); });
}

}  // namespace mq
