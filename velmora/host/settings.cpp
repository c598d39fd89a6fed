/*
 * Reads and writes a flat KEY=value settings file, reading the whole file for each key and
 * rewriting it atomically whenever an entry changes. ReadSetting takes the first line beginning
 * with the key and '=', trims the value and, when an existing file lacks the key or leaves it
 * blank, writes the default back. Typed readers parse that text with saturating integer and
 * word-list boolean rules. The start-up readers then clamp values to their ranges, reading keys in
 * a fixed order.
 */
#include "host/settings.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "platform/file_system.h"
#include "platform/ini_file.h"

namespace velmora {

namespace {

// '\r' counts as a blank so that files edited on another system read the same.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  // An empty or all-blank text gives an empty view, which ReadSetting treats as no value.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool is_line_of_key(std::string_view line, std::string_view key) {
  // The '=' must follow the key directly: for key min_sd, "min_sd=3" matches but "min_sd =3" and
  // "min_sd2=3" do not; the size test keeps the index in range.
  return line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=';
}

std::optional<size_t> find_line_of_key(const TextLines& text, std::string_view key) {
  for (size_t i = 0; i < text.lines.size(); ++i)
    if (is_line_of_key(text.lines[i], key)) return i;
  return std::nullopt;
}

// A key or value holding a line break would split the entry into two lines.
bool fits_on_one_line(std::string_view key, std::string_view value) {
  const auto breaks = [](std::string_view s) { return s.find_first_of("\r\n") != s.npos; };
  // A key holding '=' would be cut short when read back, so such entries are refused.
  return !key.empty() && key.find('=') == key.npos && !breaks(key) && !breaks(value);
}

bool is_terminated(const TextLines& text, size_t index) {
  // Only the last line can lack a newline, and then only when the file does not end with one.
  return index + 1 < text.lines.size() || text.final_newline;
}

// Sets "key=value" in place of line `index`, or after the last line, and writes
// the file unless that line is already there exactly.
bool store_entry(TextLines text, std::optional<size_t> index, std::string_view key,
                 std::string_view value, const std::string& path) {
  if (!fits_on_one_line(key, value)) return false;
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  // An identical, terminated line needs no write; an identical last line lacking its newline is
  // still rewritten to gain one.
  if (index && text.lines[*index] == line && is_terminated(text, *index)) return true;
  if (index) {
    if (*index + 1 == text.lines.size()) text.final_newline = true;
    text.lines[*index] = std::move(line);
  } else {
    text.lines.push_back(std::move(line));
    text.final_newline = true;
  }
  return write_text_lines_atomically(path, text);
}

int parse_int(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  long long value = 0;
  for (const char c : text) {
    // Parsing stops at the first non-digit: "12ab" gives 12, and "" or "-" give 0.
    if (c < '0' || c > '9') break;
    // The cap of INT_MAX + 1 keeps long digit runs from overflowing and still lets the most
    // negative int come out exact; with 32-bit int, "99999999999" gives INT_MAX and "-99999999999"
    // gives INT_MIN.
    value = std::min(value * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool parse_bool(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper == "TRUE" || upper == "VRAI" || upper == "YES" || upper == "OUI" || upper == "1";
}

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) {}

std::string Settings::ReadSetting(std::string_view key, std::string_view default_text) const {
  // Reading never creates the file; an unreadable one is left alone entirely.
  if (!file_exists(path_)) return std::string(default_text);
  std::optional<TextLines> text = read_text_lines(path_);
  if (!text) return std::string(default_text);
  const std::optional<size_t> index = find_line_of_key(*text, key);
  if (index) {
    // The value is everything after "key=", blanks trimmed, so "noise= 5 " reads as "5".
    const std::string_view value = trim(std::string_view(text->lines[*index]).substr(key.size() + 1));
    if (!value.empty()) return std::string(value);
  }
  // A write failure is ignored; the default is returned either way.
  store_entry(std::move(*text), index, key, default_text, path_);
  return std::string(default_text);
}

bool Settings::ReadBool(std::string_view key, bool default_value) const {
  // Writing the default as TRUE or FALSE makes it parse back to the same bool.
  return parse_bool(ReadSetting(key, default_value ? "TRUE" : "FALSE"));
}

int Settings::ReadInt(std::string_view key, int default_value) const {
  return parse_int(ReadSetting(key, std::to_string(default_value)));
}

bool Settings::WriteSetting(std::string_view key, std::string_view value_text) const {
  TextLines text;
  if (file_exists(path_)) {
    std::optional<TextLines> existing = read_text_lines(path_);
    // An existing file that cannot be read is never overwritten.
    if (!existing) return false;
    text = std::move(*existing);
  }
  const std::optional<size_t> index = find_line_of_key(text, key);
  // With no file the text starts empty and the entry becomes its only line.
  return store_entry(std::move(text), index, key, value_text, path_);
}

namespace {

EngineSettings read_engine_settings(const Settings& ini) {
  EngineSettings s;
  // Keys are read in this order, which is the order missing keys get appended to the file.
  s.clear_table_before_search = ini.ReadBool("CLEAR_HT", s.clear_table_before_search);
  s.min_depth = ini.ReadInt("min_sd", s.min_depth);
  s.max_depth = ini.ReadInt("max_sd", s.max_depth);
  s.selectivity = ini.ReadInt("selectivite", s.selectivity);
  s.minus_one_reduction = ini.ReadBool("USE_MOINS1", s.minus_one_reduction);
  s.history_pruning = ini.ReadBool("USE_HISTORY_PRUNING", s.history_pruning);
  s.min_draft_history_pruning = ini.ReadInt("MIN_DRAFT_HISTORY_PRUNING", s.min_draft_history_pruning);
  s.aspiration_search = ini.ReadBool("USE_ASPIRATION_SEARCH", s.aspiration_search);
  s.checks_in_quiescence = ini.ReadBool("INCLUDE_CHECKINGMOVES_IN_QSEARCH", s.checks_in_quiescence);
  s.mate_threat_from_null_move =
      ini.ReadBool("CHECK_MATE_THREAT_FROM_NULLMOVE", s.mate_threat_from_null_move);
  s.null_move = ini.ReadBool("USE_NULL_MOVE", s.null_move);
  s.null_move_reduction = ini.ReadInt("NULL_MOVE_REDUCTION", s.null_move_reduction);
  s.null_move_verification = ini.ReadBool("USE_NULL_MOVE_VERIFICATION_SEARCH", s.null_move_verification);
  s.check_extension = ini.ReadBool("USE_CHECK_EXTENSION", s.check_extension);
  s.recapture_extension = ini.ReadBool("USE_RECAPTURE_EXTENSION", s.recapture_extension);
  s.single_reply_extension = ini.ReadBool("USE_1MOVE_EXTENSION", s.single_reply_extension);
  s.seventh_rank_extension = ini.ReadBool("USE_7THRANK_EXTENSION", s.seventh_rank_extension);
  s.two_replies_extension = ini.ReadBool("USE_2MOVES_EXTENSION", s.two_replies_extension);
  s.pawn_endgame_extension = ini.ReadBool("USE_PAWN_ENDGAME_EXTENSION", s.pawn_endgame_extension);
  s.mate_threat_extension = ini.ReadBool("USE_MATE_THREAT_EXTENSION", s.mate_threat_extension);
  s.zugzwang_heuristic = ini.ReadBool("USE_ZUGZWANG_HEURISTIC", s.zugzwang_heuristic);
  s.check_lazy_eval = ini.ReadBool("CHECK_LAZYEVAL", s.check_lazy_eval);
  s.check_null_move = ini.ReadBool("CHECK_NULLMOVE", s.check_null_move);
  s.internal_iterative_deepening = ini.ReadBool("USE_IID", s.internal_iterative_deepening);
  s.debug_line = ini.ReadSetting("DEBUG_LINE", s.debug_line);
  s.start_debug_interactif = ini.ReadInt("START_DEBUG_INTERACTIF", s.start_debug_interactif);
  s.debut_debug_info = ini.ReadInt("DEBUT_DEBUG_INFO", s.debut_debug_info);
  s.fin_debug_info = ini.ReadInt("FIN_DEBUG_INFO", s.fin_debug_info);
  s.noise = ini.ReadInt("noise", s.noise);
  // The thread count stays within 1..kMaxSearchThreads, so 0 or a negative value gives one thread.
  s.thread_count = std::clamp(ini.ReadInt("NB_PROCESSORS", s.thread_count), 1, kMaxSearchThreads);
  // A depth below 1 would leave a search without any move to play.
  s.max_depth = std::clamp(s.max_depth, 1, kMaxSearchDepth);
  // The search adds these to depths and plies: kept where no sum overflows.
  s.selectivity = std::clamp(s.selectivity, 0, kMaxSelectivity);
  s.null_move_reduction = std::clamp(s.null_move_reduction, -1, kMaxSelectivity);  // -1: by depth
  // min_depth is capped after max_depth is clamped: max_sd=50 and min_sd=40 give 35 and 35.
  s.min_depth = std::min(s.min_depth, s.max_depth);
  return s;
}

EngineSwitches read_engine_switches(const Settings& ini) {
  EngineSwitches s;
  s.book_learning = ini.ReadBool("ENABLE_BOOK_LEARNING", s.book_learning);
  s.blunder_learning = ini.ReadBool("ENABLE_BLUNDER_LEARNING", s.blunder_learning);
  s.resign = ini.ReadBool("ENABLE_RESIGN", s.resign);
  s.pondering = ini.ReadBool("ENABLE_PONDERING", s.pondering);
  s.book = ini.ReadBool("ENABLE_BOOK", s.book);
  s.draw_offer_when_gaffe = ini.ReadBool("ENABLE_DRAW_OFFER_WHEN_GAFFE", s.draw_offer_when_gaffe);
  s.opponent_type = ini.ReadInt("OPPONENT_TYPE", s.opponent_type);
  s.log = ini.ReadBool("ENABLE_LOG", s.log);
  return s;
}

}  // namespace

StartupSettings read_startup_settings(const Settings& ini) {
  StartupSettings s;
  // Hash size stays within 1..kMaxHashMegabytes: 0 gives 1 and 4096 gives 1024.
  s.hash_megabytes = std::clamp(ini.ReadInt("SIZE_HT", s.hash_megabytes), 1, kMaxHashMegabytes);
  // Each of the four search threads builds its fail-high statistics from its own read.
  constexpr int kDefaultFailHighPercent = 15;
  int fail_high_percent = 0;
  for (int thread = 0; thread < kMaxSearchThreads; ++thread)
    fail_high_percent = ini.ReadInt("FAILHIGH_THREEFOLD", kDefaultFailHighPercent);
  // Percent becomes a fraction clamped to 0..1: 15 gives 0.15, 250 gives 1.0 and -5 gives 0.0.
  s.fail_high_threshold = std::clamp(fail_high_percent / 100.0, 0.0, 1.0);
  // Search keys are read between FAILHIGH_THREEFOLD and MALUS_PION_BLOQUE, which fixes their place
  // in a newly filled file.
  s.search = read_engine_settings(ini);
  s.blocked_pawn_penalty = ini.ReadInt("MALUS_PION_BLOQUE", s.blocked_pawn_penalty);
  s.debug_epd = ini.ReadSetting("DEBUG_EPD", s.debug_epd);
  s.switches = read_engine_switches(ini);
  return s;
}

}  // namespace velmora
