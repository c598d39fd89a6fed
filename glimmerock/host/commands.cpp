// The UCI command reader: commands are told apart by their first letter and
// the length of their first word, so any word of a command's length acts as
// that command (a GUI only ever sends the real words).
#include <cstdlib>
#include <deque>
#include <sstream>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "host/host.h"
#include "platform/input.h"
#include "platform/output.h"
#include "search/control.h"
#include "search/hash_table.h"

namespace glimmerock {
namespace {

constexpr size_t length_of(std::string_view word) { return word.size(); }

// "uci" is the one command read as its whole text, a word beginning 'q' the
// one read by its first letter alone; "ponderhit" and "setoption" share a
// length and are told apart by the 'p'.
constexpr size_t kGoLength = length_of("go");
constexpr size_t kStopLength = length_of("stop");
constexpr size_t kIsReadyLength = length_of("isready");
constexpr size_t kPositionLength = length_of("position");
constexpr size_t kPonderHitLength = length_of("ponderhit");
constexpr size_t kSetOptionLength = length_of("setoption");
constexpr size_t kNewGameLength = length_of("ucinewgame");
static_assert(kPonderHitLength == kSetOptionLength);

std::deque<std::string> g_kept;  // lines that came during a search
std::string g_go_parameters;

const char* const kIdentification =
    "id name Glimmerock 0.4.6.1\n"
    "id author Emrik Stahl\n"
    "option name Hash type spin default 32 min 1 max 512\n"
    "option name 2nd type combo default on var full var on var off\n"
    "option name memory type check default true\n"
    "option name extend type spin default 2 min 0 max 5\n"
    "option name reduce type spin default 2 min 0 max 2\n"
    "option name Ponder type check default true\n"
    "uciok";

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string joined(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to && i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
  return text;
}

// Leading decimal digits, saturating at limit.
long digits_of(const std::string& text, long limit) {
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > limit) return limit;
  }
  return value;
}

void set_start_position() {
  std::string error;
  set_fen(kStartFen, error);
}

// "startpos" or "fen <FEN>", then "moves ...". A position or move that
// cannot be played is refused and the previous position kept.
void position_command(const std::string& rest) {
  std::vector<std::string> words = words_of(rest);
  size_t moves_at = 0;
  while (moves_at < words.size() && words[moves_at] != "moves") ++moves_at;
  static PlyRecord saved_root;
  static uint64_t saved_history[kHistorySize];
  saved_root = g_stack[0];
  std::copy(g_key_history, g_key_history + kHistorySize, saved_history);
  auto refuse = [&](const std::string& why) {
    g_stack[0] = saved_root;
    std::copy(saved_history, saved_history + kHistorySize, g_key_history);
    write_line("info string " + why + "; position unchanged");
  };
  std::string error;
  if (!rest.empty() && rest[0] == 's') {
    set_start_position();
  } else if (!set_fen(joined(words, 1, moves_at), error)) {
    return refuse("bad FEN (" + error + ")");
  }
  for (size_t i = moves_at + 1; i < words.size(); ++i) {
    Move m = parse_move_text(words[i]);
    if (!m) return refuse("illegal move " + words[i].substr(0, 16));
    make_move(0, m);
    g_stack[0] = g_stack[1];
  }
}

void setoption_command(const std::string& rest) {
  std::vector<std::string> words = words_of(rest);
  size_t value_at = 1;
  while (value_at < words.size() && words[value_at] != "value") ++value_at;
  std::string name = joined(words, 1, value_at);
  std::string value = joined(words, value_at + 1, words.size());
  if (name.empty()) return;
  SearchControl& c = g_control;
  switch (name[0]) {  // options go by the first letter of their name
    case 'H': {
      long mb = digits_of(value, 512);
      hash_resize(mb == 0 ? 1 : int(mb));
      break;
    }
    case '2': {
      long mode = (6 - long(value.size())) % 3;
      c.second_mode = int(mode < 0 ? mode + 3 : mode);  // "full" 2, "on" 1, "off" 0
      break;
    }
    case 'm': c.keep_hash = !value.empty() && value[0] == 't'; break;
    case 'r': c.reduce = int(digits_of(value, 2)); break;
    case 'e': c.extend = int(digits_of(value, 5)); break;
    default: break;  // "Ponder" changes nothing
  }
}

void new_game() {
  hash_clear();
  g_control.expected_score = 0;
  g_control.previous_stop_depth = 255;
  set_start_position();
}

// Reads what has come in during a search; answers "stop", "ponderhit",
// "isready" at once. The end of input stops any search: nobody can stop an
// endless one any more, and a timed one may have hours on its clock while
// the program is only waited for to end.
void poll_during_search() {
  std::string line;
  while (next_input_line(line, 0))
    if (!handle_command(line, true)) g_kept.push_back(line);
  if (input_ended()) g_control.flags = kStop;
}

}  // namespace

bool handle_command(const std::string& line, bool searching) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return true;
  size_t blank = line.find(' ', start);
  std::string word = line.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
  std::string rest;
  if (blank != std::string::npos) {
    size_t a = line.find_first_not_of(" \t\r\n", blank), b = line.find_last_not_of(" \t\r\n");
    if (a != std::string::npos) rest = line.substr(a, b - a + 1);
  }
  SearchControl& c = g_control;
  if (word[0] == 'q') std::exit(0);
  if (word == "uci") return write_line(kIdentification), true;
  // Answered at once, also during a search.
  switch (word.size()) {
    case kStopLength: c.flags = kStop; return true;
    case kIsReadyLength: write_line("readyok"); return true;
    case kPonderHitLength:
      if (word[0] == 'p') {
        c.flags &= ~(kPondering | kInfinite);
        return true;
      }
      break;  // setoption
    case kGoLength: case kPositionLength: case kNewGameLength: break;
    default: return true;  // not a command
  }
  // Kept until the search has ended.
  if (searching) return false;
  switch (word.size()) {
    case kGoLength:
      g_go_parameters = rest;
      c.flags = 0;
      break;
    case kPositionLength: position_command(rest); break;
    case kSetOptionLength: setoption_command(rest); break;
    case kNewGameLength: new_game(); break;
  }
  return true;
}

void start_up() {
  init_keys();
  hash_resize(32);
  g_control = SearchControl{};
  g_control.poll = poll_during_search;
  set_start_position();
}

void run_host() {
  for (;;) {
    g_control.budget = 0;
    g_control.flags = kStop;
    while (g_control.flags != 0) {
      std::string line;
      if (!g_kept.empty()) {
        line = g_kept.front();
        g_kept.pop_front();
        handle_command(line, false);
      } else if (next_input_line(line, 1)) {
        handle_command(line, false);
      } else if (input_ended()) {
        std::exit(0);
      }
    }
    think(g_go_parameters);
  }
}

}  // namespace glimmerock
