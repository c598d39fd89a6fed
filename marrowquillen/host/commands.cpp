// The command reader: every line is matched against the command table by its
// first word (any case); a line no command takes is tried as a move.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string_view>

#include "core/board_dump.h"
#include "core/eval_hash.h"
#include "core/evaluate.h"
#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/notation.h"
#include "core/pawn_eval.h"
#include "core/perft.h"
#include "core/trans_table.h"
#include "core/version.h"
#include "host/bench.h"
#include "host/book_commands.h"
#include "host/dump_commands.h"
#include "host/host.h"
#include "host/search_host.h"
#include "host/statistics.h"
#include "host/test_tools.h"
#include "host/trace.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace mq {

Words split_words(const std::string& line) {
  Words words;
  std::size_t i = 0;
  while (i < line.size() && words.size() < 1024) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, std::min<std::size_t>(i - start, 99)));
  }
  return words;
}

namespace {

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int number_or(const Words& w, std::size_t i, int fallback) {
  if (i >= w.size()) return fallback;
  char* end = nullptr;
  const long value = std::strtol(w[i].c_str(), &end, 10);
  if (end == w[i].c_str()) return fallback;
  return static_cast<int>(value < -1000000000 ? -1000000000 : value > 1000000000 ? 1000000000 : value);
}

std::string join(const Words& w, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < w.size(); ++i) text += (i > from ? " " : "") + w[i];
  return text;
}

void print_board(const Host& h) {
  DumpCounters counters;
  counters.positions_played = h.positions_played;
  counters.full_move = h.full_move;
  counters.eval = evaluate_full(h.board);
  print_text(board_dump(h.board, counters, platform::stdout_is_terminal()));
}

// Sets the board from FEN text; a refused text leaves the board as it was.
bool load_fen(Host& h, const std::string& fen) {
  const FenResult r = set_from_fen(h.board, fen);
  if (!r.ok) {
    print_line("Illegal FEN (%s): %s", r.error.c_str(), fen.c_str());
    return false;
  }
  h.full_move = r.full_move;
  return true;
}

void print_message(const std::string& message) {
  if (!message.empty()) print_line("%s", message.c_str());
}

void new_game_keys(Host& h) {
  h.game_keys.assign(1, repetition_key(h.board));
}

// Plays a legal move on the current board and counts it.
void play(Host& h, BitMove m) {
  const bool black_moved = h.board.side == kBlack;
  h.board = make_copy(h.board, m);
  ++h.positions_played;
  if (black_moved) ++h.full_move;
}

void cmd_position(Host& h, const Words& w) {
  std::size_t i = 1;
  if (i < w.size() && same_word(w[i], "startpos")) {
    h.board = start_position();
    h.full_move = 1;
    h.positions_played = 0;
    ++i;
  } else if (i < w.size() && same_word(w[i], "fen")) {
    std::size_t end = ++i;
    while (end < w.size() && !same_word(w[end], "moves")) ++end;
    Words fen(w.begin() + static_cast<long>(i), w.begin() + static_cast<long>(end));
    if (!load_fen(h, join(fen, 0))) return;
    h.positions_played = 0;
    i = end;
  } else {
    return;
  }
  new_game_keys(h);
  if (i >= w.size() || !same_word(w[i], "moves")) return;
  for (++i; i < w.size(); ++i) {
    const BitMove m = parse_coordinate(h.board, w[i]);
    if (m == kNoMove) break;
    if (!is_legal(h.board, m)) {
      print_board(h);
      print_line("Illegal move: %s", w[i].c_str());
      break;
    }
    play(h, m);
    h.game_keys.push_back(repetition_key(h.board));
  }
}

void cmd_loadfen(Host& h, const Words& w) {
  if (!load_fen(h, join(w, 1))) return;
  release_search_tables();
  h.positions_played = 0;
  new_game_keys(h);
  print_board(h);
  h.own_colour = -1;
}

void cmd_load(Host& h, const Words& w) {
  if (w.size() < 2) return;
  std::ifstream in(w[1]);
  std::string fen;
  if (!in || !std::getline(in, fen)) {
    print_line("Error - cannot read %s", w[1].c_str());
    return;
  }
  if (!load_fen(h, fen)) return;
  release_search_tables();
  h.positions_played = 0;
  new_game_keys(h);
  print_board(h);
  h.own_colour = -1;
}

void cmd_uci(Host& h, const Words&) {
  h.uci = true;
  h.own_colour = -1;
  print_line("id name Marrowquillen v%s", kVersion);
  print_line("id author Tarnel Voss");
  for (int i = 0; i < kOptionCount; ++i)
    print_line("%s", option_line(static_cast<OptionId>(i), h.options.value[i]).c_str());
  print_line("uciok");
}

void cmd_setoption(Host& h, const Words& w) {
  // setoption name N value V: a line without all its words changes nothing.
  if (w.size() < 5) return;
  const int id = find_option(w[2]);
  if (id < 0) {
    print_line("Error - Unknown option %s", w[2].c_str());
    return;
  }
  int value;
  if (!parse_option_value(static_cast<OptionId>(id), w[4], value)) return;
  h.options.value[id] = value;
  switch (id) {
    case kTraceLevel:
      g_trace_level = value;
      if (value == 3) new_trace_log_name();
      break;
    case kChess960: g_chess960 = value != 0; break;
    case kNumBeers: g_num_beers = value; break;
    case kTimeBuffer: h.time.time_buffer = value; break;
    case kNumThreads: set_thread_count(value); break;
    default: break;
  }
  // Strength reduction: the two top levels also cap the depth until the next "go".
  if (id == kNumBeers && value >= 9) h.time.max_depth = value == 9 ? 8 : 6;
}

void cmd_ucinewgame(Host& h, const Words&) {
  release_search_tables();
  h.board = start_position();
  h.full_move = 1;
  h.positions_played = 0;
  new_game_keys(h);
  h.own_colour = -1;
  h.time.last_score[0] = h.time.last_score[1] = 0;
  last_search_summary() = SearchSummary{};
  new_statistics_file_name();
  if (g_trace_level.load() == 3) new_trace_log_name();
  load_book(h);
}

// Beyond this depth the leaf counts of ordinary positions pass 64 bits, and a
// depth of millions recursed until the stack ran out.
constexpr int kMaxPerftDepth = 12;

void run_perft_family(Host& h, const Words& w, bool divide, bool with_eval) {
  const int depth = number_or(w, 1, 0);
  if (depth < 1 || depth > kMaxPerftDepth) {
    print_line("Error - depth must be 1 to %d: %s", kMaxPerftDepth, w.size() > 1 ? w[1].c_str() : "");
    return;
  }
  // The threads that exist (NumThreads) share the work.
  const int threads = std::clamp(number_or(w, 2, 1), 1, search_thread_total());
  auto out = [](const std::string& line) {
    print_line("%s", line.c_str());
    platform::flush_out();
  };
  if (divide)
    run_divide(h.board, depth, out);
  else
    run_perft(h.board, depth, with_eval ? LeafEvaluator{[](const Board& b) { return evaluate_full(b); }} : nullptr, out,
              platform::seconds_now, threads, run_on_search_threads);
}

void cmd_help(Host&, const Words&) {
  static const char* const kLines[] = {
      "List of available commands (minimal error checking so watch it!):",
      "Anything in uppercase are parameters",
      "",
      "UCI commands:",
      "uci ................... Switch to UCI mode",
      "isready ............... Synchronising command",
      "setoption name A value B ... Change UCI settings",
      "position xxx .......... Setup a position",
      "ucinewgame ............ Reset hash and restart game",
      "go xxx ................ Make a move with various timing details",
      "",
      "Additional commands:",
      "print ................. Print the current board position",
      "eval # ................ Evaluate the current position without searching (trace #)",
      "perft DEPTH ........... Run a performance test to the specified depth",
      "divide DEPTH .......... Run a performance test to the specified depth",
      "load FILE ............. Load a file containing an FEN position",
      "loadfen FEN ........... Load a FEN position",
      "test EPD maxsecs ...... Run a test against an EPD file of positions",
      "stats ................. Display stats from previous search/test",
      "quit|exit|bye|q ....... Bail",
      "bench TYPE ............ Run a suite of benchmark tests",
  };
  for (const char* line : kLines) print_line("%s", line);
}

// The seed is unsigned and start-up passes the clock in seconds, far above
// the range of the other commands' numbers. Anything but digits that fit is
// refused and the seed stays.
bool read_seed(const std::string& word, unsigned& seed) {
  if (word.empty() || word.size() > 10 || !std::all_of(word.begin(), word.end(), [](char c) {
        return c >= '0' && c <= '9';
      }))
    return false;
  const unsigned long long value = std::stoull(word);
  if (value > std::numeric_limits<unsigned>::max()) return false;
  seed = static_cast<unsigned>(value);
  return true;
}

void cmd_seed(Host& h, const Words& w) {
  if (w.size() < 2 || !read_seed(w[1], h.seed)) return;
  std::srand(h.seed);
  build_key_tables();
}

void cmd_st(Host& h, const Words& w) {
  const double seconds = number_or(w, 1, 5);
  h.time.fixed_time = true;
  h.time.side[0].time_for_move = h.time.side[1].time_for_move = seconds;
  allocate_time(h.time, [](int level, const std::string& text) { trace(level, "%s", text.c_str()); });
}

void cmd_sd(Host& h, const Words& w) {
  const int depth = number_or(w, 1, 96);
  h.time.max_depth = depth >= 96 ? 96 : depth < 1 ? 1 : depth;
}

void cmd_result(Host& h, const Words& w) {
  if (w.size() < 2) return;
  const std::string& r = w[1];
  const bool white_won = r == "1-0", black_won = r == "0-1";
  if (r == "1/2-1/2") {
    print_line("hmmmm I guess we both suck!");
  } else if (h.own_colour >= 0 && (white_won || black_won)) {
    const bool won = (white_won && h.own_colour == kWhite) || (black_won && h.own_colour == kBlack);
    print_line("%s", won ? "Wahoo! I won - in your face!!!" : "Doh!!! I lost");
  }
  h.own_colour = -1;
}

void cmd_eval(Host& h, const Words& w) {
  if (!g_pawn_hash.enabled()) {
    std::string message;
    g_pawn_hash.allocate(h.options[kPawnHash], false, message);
    print_message(message);
  }
  evaluate(h.board, -kInfinity, kInfinity, 0, number_or(w, 1, 0));
}

struct Command {
  const char* word;
  void (*run)(Host&, const Words&);
};

const Command kCommands[] = {
    {"position", cmd_position},
    {"help", cmd_help},
    {"xboard", [](Host&, const Words&) { print_line("Sorry, MQ only supports UCI."); }},
    {"uci", cmd_uci},
    {"seed", cmd_seed},
    {"isready", [](Host&, const Words&) { print_line("readyok"); }},
    {"print", [](Host& h, const Words&) { print_board(h); }},
    {"ucinewgame", cmd_ucinewgame},
    {"setoption", cmd_setoption},
    {"eval", cmd_eval},
    {"load", cmd_load},
    {"loadfen", cmd_loadfen},
    {"st", cmd_st},
    {"sd", cmd_sd},
    {"perft", [](Host& h, const Words& w) { run_perft_family(h, w, false, false); }},
    {"divide", [](Host& h, const Words& w) { run_perft_family(h, w, true, false); }},
    {"perfte", [](Host& h, const Words& w) { run_perft_family(h, w, false, true); }},
    {"result", cmd_result},
    {"nobook", [](Host& h, const Words&) { h.options.value[kOwnBook] = 0; }},
    {"go", cmd_go},
    {"stop", cmd_stop},
    {"ponderhit", cmd_ponderhit},
    {"createbook", cmd_createbook},
    {"dumppgn", cmd_dumppgn},
    {"test", cmd_test},
    {"testeval", cmd_testeval},
    {"bench", cmd_bench},
    {"kpk", cmd_kpk},
    {"loaddump", cmd_loaddump},
    {"stats", [](Host&, const Words&) {
       for (const std::string& line : statistics_lines(last_search_summary())) print_line("%s", line.c_str());
     }},
};

// Commands that act at once, even while a search runs; they touch nothing
// the search thread writes.
bool acts_at_once(const std::string& word) {
  for (const char* w : {"stop", "isready", "ponderhit"})
    if (same_word(word, w)) return true;
  return false;
}

// Commands that change the tables or the threads wait for a running search
// to end (a pondering or infinite one ends only on "stop").
bool waits_for_search(const Words& w) {
  static const char* const kWaiting[] = {"ucinewgame", "load", "loadfen", "loaddump", "seed", "eval", "perft",
                                         "divide", "perfte", "test", "bench", "stats", "kpk", "testeval",
                                         "createbook", "dumppgn"};
  for (const char* word : kWaiting)
    if (same_word(w[0], word)) return true;
  if (same_word(w[0], "setoption") && w.size() >= 3)
    for (const char* option : {"hash", "pawnhash", "evalhash", "numthreads"})
      if (same_word(w[2], option)) return true;
  return false;
}

// A typed move is played on the current board (console play).
void typed_move(Host& h, const Words& w) {
  const BitMove m = parse_coordinate(h.board, w[0]);
  if (m == kNoMove || !is_legal(h.board, m)) {
    print_board(h);
    print_line("Illegal move: %s", w[0].c_str());
    return;
  }
  play(h, m);
}

}  // namespace

bool run_command(Host& h, const std::string& line) {
  const Words w = split_words(line);
  if (w.empty()) return true;
  const std::string& first = w[0];
  if (same_word(first, "quit") || same_word(first, "exit") || same_word(first, "bye") || same_word(first, "q")) {
    end_running_search();
    h.running = false;
    return false;
  }
  // While the reader waits for a search it reads nothing, not even "stop" or
  // "quit", and an infinite or pondering search (or one with days on its
  // clock) would keep it waiting for ever: the search ends first, as on "stop".
  if (waits_for_search(w) || same_word(first, "go")) end_running_search();
  std::unique_lock<std::mutex> state_guard(host_state_mutex(), std::defer_lock);
  // "go" waits for the last search itself, before it takes the lock that
  // search needs to write its end.
  if (!acts_at_once(first) && !same_word(first, "go") && !same_word(first, "test") && !same_word(first, "testeval") &&
      !same_word(first, "bench"))
    state_guard.lock();
  bool matched = false;
  for (const Command& c : kCommands)
    if (same_word(first, c.word)) {
      c.run(h, w);
      matched = true;
      break;
    }
  if (!matched) typed_move(h, w);
  platform::flush_out();
  return true;
}

}  // namespace mq
