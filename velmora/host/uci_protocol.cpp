// The UCI words that need more than a line in the command table: the
// identification with the option list, "setoption" and "position".
#include <algorithm>
#include <cstdlib>

#include "host/command_code.h"
#include "host/engine.h"
#include "host/text_util.h"
#include "platform/number_text.h"
#include "position/notation.h"

namespace velmora {
namespace {

const char* bool_text(bool value) { return value ? "true" : "false"; }

int clamped_int(const std::string& text, int low, int high) {
  // strtoll reads the leading digits and gives 0 for non-numeric text, which is then clamped; "0"
  // with low = 1 becomes 1.
  return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), low, high));
}

}  // namespace

void Engine::PrintUciIdentification() {
  // The id lines come first and "uciok" last, because the UCI protocol has the GUI collect options
  // until "uciok".
  console_.PrintText("id name " + FullName() + "\n" + "id author Brannic TOLVE\n");
  console_.Print("option name Nullmove type check default %s\n", bool_text(settings_.search.null_move));
  console_.Print("option name Ponder type check default %s\n", bool_text(settings_.switches.pondering));
  console_.PrintText("option name Clear Hash type button\n");
  // The announced defaults are the current values, not fixed constants.
  console_.Print("option name Hash type spin min 1 max 1024 default %d\n", table_.size_mb());
  console_.PrintText("option name NalimovPath type string default " + tablebases_.path() + "\n");
  console_.Print("option name NalimovCache type spin min 1 max 32 default %d\n", tablebases_.cache_mb());
  console_.Print("option name Number of threads type spin min 1 max %d default %d\n",
                 kMaxSearchThreads, settings_.search.thread_count);
  console_.Print("option name UCI_Chess960 type check default %s\n", bool_text(chess960_));
  console_.PrintText("uciok\n");
}

bool Engine::SetUciOption(const std::vector<std::string>& tokens) {
  // The first two tokens are skipped. The name is every token up to "value", rejoined with single
  // blanks, so "Number of threads" matches whole.
  const auto valueAt = std::find(tokens.begin() + 2, tokens.end(), "value");
  std::vector<std::string> nameTokens(tokens.begin() + 2, valueAt);
  const std::string name = join_tokens(nameTokens, 0);
  const std::string value =
      valueAt == tokens.end() ? std::string() : join_tokens(std::vector<std::string>(valueAt + 1, tokens.end()), 0);

  static const char* const kOptions[] = {"Clear Hash", "Hash", "Number of threads", "NalimovPath",
                                         "NalimovCache", "Nullmove", "UCI_Chess960", "Ponder"};
  // An unknown name returns false before anything is checked or applied.
  if (std::find(std::begin(kOptions), std::end(kOptions), name) == std::end(kOptions)) return false;
  // A spin value outside the range the option announces is refused.
  const auto spinRange = [&]() -> std::optional<std::pair<int, int>> {
    if (name == "Hash") return std::pair{1, kMaxHashMegabytes};
    if (name == "Number of threads") return std::pair{1, kMaxSearchThreads};
    if (name == "NalimovCache") return std::pair{1, 32};
    return std::nullopt;
  }();
  if (spinRange && !read_int(value, spinRange->first, spinRange->second)) return false;
  // Tables and threads are never changed under a running search: those
  // options wait until it has ended.
  const bool touchesSearch = name == "Clear Hash" || name == "Hash" || name == "Number of threads" ||
                             name == "NalimovPath" || name == "NalimovCache";
  if (touchesSearch && searcher_.searching()) {
    // Deferred options stay in arrival order, so a later value for the same option wins when they
    // are replayed.
    deferred_options_.push_back({name, value});
  } else {
    ApplyUciOption(name, value);
  }
  return true;
}

void Engine::ApplyUciOption(const std::string& name, const std::string& value) {
  if (name == "Clear Hash") {
    table_.clear();
  } else if (name == "Hash") {
    // The GUI shows its own value: tell it when the machine had less.
    const int asked = clamped_int(value, 1, kMaxHashMegabytes);
    // When set_size returns false, the size actually obtained is reported next to the size asked
    // for.
    if (!table_.set_size(asked))
      console_.Print("info string Hash %d MB granted of the %d MB asked\n", table_.size_mb(), asked);
  } else if (name == "Number of threads") {
    settings_.search.thread_count = clamped_int(value, 1, kMaxSearchThreads);
  } else if (name == "NalimovPath") {
    console_.PrintText(tablebases_.tb_init(value));
  } else if (name == "NalimovCache") {
    tablebases_.tb_set_cache(clamped_int(value, 1, 32));
  } else if (name == "Nullmove") {
    // Check options are on only for the exact text "true"; anything else switches them off.
    settings_.search.null_move = value == "true";
  } else if (name == "UCI_Chess960") {
    chess960_ = value == "true";
    console_.PrintText(chess960_ ? ">Playing a Chess960 Game under Shredder GUI\n"
                                 : ">No more playing Chess960 under Shredder GUI\n");
  } else if (name == "Ponder") {
    settings_.switches.pondering = value == "true";
  }
}

void Engine::ApplyDeferredOptions() {
  // Each deferred option is applied once, in order, and then dropped.
  for (const auto& [name, value] : deferred_options_) ApplyUciOption(name, value);
  deferred_options_.clear();
}

void Engine::HandleUciPosition() {
  // The copy is taken before the new position replaces the history; it is used at the end to
  // restore the entries of the shared moves.
  const std::vector<HistoryEntry> oldHistory = game_.history();
  if (tokens_.size() < 2) return;

  const auto movesAt = std::find(tokens_.begin(), tokens_.end(), "moves");
  std::string fen;
  if (tokens_[1] == "startpos") {
    fen = kStartFen;
  } else {
    // "position moves ..." names no position: the FEN between the keyword
    // and "moves" is then empty, not a range that runs backwards.
    const auto fenEnd = std::max(movesAt, tokens_.begin() + 2);
    fen = join_tokens(std::vector<std::string>(tokens_.begin() + 2, fenEnd), 0);
  }
  if (!game_.SetStartPosition(fen)) {
    console_.Print(">Can't Load the following position %s\n", fen.c_str());
    // After a failed load the moves are still played, but from the start position.
    game_.SetStartPosition(kStartFen);
  }
  if (movesAt == tokens_.end()) return;

  const std::vector<std::string> moves(movesAt + 1, tokens_.end());
  for (const std::string& text : moves) {
    Move move = kEmptyMove;
    int annotation = 0;
    // The first unreadable move stops here. Earlier moves stay played, the whole list is echoed,
    // and the old entries are not restored.
    if (!parse_move(game_.current(), text, move, annotation)) {
      console_.Print(">%s\n", join_tokens(moves, 0).c_str());
      return;
    }
    // Every move is first recorded as an opponent move; the loop below puts back the engine's own
    // entries.
    game_.PlayMove(move, kOpponentMove);
  }

  // The engine's own earlier moves keep what it knew about them.
  auto& history = game_.history();
  // Only the common prefix is restored, up to the first differing move. This keeps the book and
  // search kinds and the principal variations that the out-of-book flags and ponder hits read.
  for (std::size_t ply = 0; ply < history.size() && ply < oldHistory.size(); ++ply) {
    if (history[ply].move != oldHistory[ply].move) break;
    history[ply] = oldHistory[ply];
  }
}

}  // namespace velmora
