// The engine's side of a running search: output, the status line, and the
// commands that arrive while it thinks.
#include <cstdio>

#include "eval/evaluation.h"
#include "host/command_code.h"
#include "host/engine.h"
#include "host/statistics_text.h"
#include "host/text_util.h"
#include "host/time_budget.h"
#include "platform/clock.h"
#include "platform/console_io.h"

namespace velmora {

// Writes the bytes straight to standard output, bypassing console_.
void Engine::PrintDirect(const std::string& text) { write_stdout(text.data(), text.size()); }

std::string Engine::StatisticsText(const SearchStatistics& statistics, double seconds) const {
  StatisticsSurroundings around;
  around.seconds = seconds;
  around.table_filled = table_.fill_count();
  around.table_entries = table_.entry_count();
  // The searcher sees the game only through its search view; the record is ours.
  if (searcher_.game() != nullptr) {
    around.has_game = true;
    // Ponder statistics are only filled in when the searcher has a game.
    around.ponder_hits = PonderHits(game_);
    around.ponder_count = game_.ponder_count;
  }
  return StatisticsBlock(statistics, around);
}

// After a search and in the periodic report: on the screen in console mode,
// otherwise in the log only.
void Engine::PrintSearchStatistics(const SearchStatistics& statistics) {
  // The elapsed time runs from the searcher's start to the moment of printing.
  const std::string block = StatisticsText(statistics, seconds_now() - searcher_.search_start());
  if (protocol_mode_ == kConsoleMode) {
    console_.PrintText(block);
  } else {
    console_.LogText(block);
  }
}

void Engine::AddSearchStatistics(const SearchStatistics& mainContext, double seconds) {
  // Running totals over every search, printed by PrintCumulativeStatistics.
  cumulative_statistics_ += mainContext;
  cumulative_search_seconds_ += seconds;
}

void Engine::FillTableBeforeSearch(TranspositionTable& table, bool hasGame, bool locked) {
  // Either learning switch turns feeding on; whether there is a game and the lock state are passed
  // through, and its messages go out through Print.
  const bool learning = settings_.switches.book_learning || settings_.switches.blunder_learning;
  feed_learned_positions(learning_, learning, hasGame, table, locked, [this](const std::string& text) { Print(text); });
}

void Engine::PrintCumulativeStatistics() {
  console_.PrintText(StatisticsText(cumulative_statistics_, cumulative_search_seconds_));
}

void Engine::PrintStatusLine(int rootFifty, int rootPhase, int hashAge, int threads) {
  static const char* const kGuiNames[] = {"TEXT", "WINBOARD", "FRITZ", "UCI"};
  const bool human = OpponentIsHuman();
  const double remaining = own_clock_ / 6000.0 + level_increment_;
  const double total = level_base_ + level_increment_;
  double share = 0;
  // The share is the fraction of the total already used: total 10 and remaining 4 give 0.6,
  // printed as 60%; remaining at or above total gives 1, and a non-positive total or remaining
  // leaves 0.
  if (total > 0 && remaining > 0) share = remaining >= total ? 1 : (total - remaining) / total;
  char text[512];
  int length = std::snprintf(text, sizeof text,
                             ">50Move in %d half-moves,SIZE_HT:%d,phase:%s,noise:%d,Playing:%s,GUI:%s,Level:%d %d %s,"
                             "TimeConsumed:%.1lf%%,Hash Age:%d,",
                             100 - rootFifty, table_.size_mb(), phase_text(rootPhase).c_str(), settings_.search.noise,
                             human ? "HUMAN" : "COMPUTER",
                             protocol_mode_ >= 0 && protocol_mode_ <= 3 ? kGuiNames[protocol_mode_] : "?",
                             level_moves_, level_base_, trimmed_number(level_increment_).c_str(), share * 100, hashAge);
  // The thread count is appended only when it is not 1 and the first snprintf neither failed nor
  // truncated, so the suffix starts right after the text already written.
  if (threads != 1 && length > 0 && length < static_cast<int>(sizeof text)) {
    std::snprintf(text + length, sizeof text - length, "Threads:%d,", threads);
  }
  console_.PrintText(std::string(text) + "\n");
}

bool Engine::ServiceInput() {
  // Polls without blocking; a true result stops the running search, and last_command_ then holds
  // the code it stopped for.
  const int code = ReadCommand(false);
  const bool pondering = searcher_.pondering();
  const auto stopWith = [this](int stopCode) {
    last_command_ = stopCode;
    return true;
  };
  switch (code) {
    case kNothingCode:
      return false;
    case kMoveCode: {
      if (analyze_mode_) return stopWith(kMoveCode);
      if (!pondering) return false;  // not the engine's turn to hear a move: dropped
      HistoryEntry& ponder = game_.history().back();
      // A move other than the one pondered on stops the ponder search, leaving the move in
      // pending_move_.
      if (pending_move_ != ponder.move) return stopWith(kMoveCode);
      // The opponent played the move pondered on: the search goes on as the real one.
      game_.TakeBack();
      // The guessed entry is replaced by the same move recorded as the opponent's, so
      // LastMoveIsPredicted turns false while the search runs on.
      game_.PlayMove(pending_move_, kOpponentMove);
      return last_command_ == -3 ? stopWith(kMoveCode) : false;
    }
    case kGoCode:
    case kUndoCode:
    case kEditCode:
    case kRemoveCode:
    case kNewCode:
    case kTestCode:
    case kSpeedCode:
    case kSetboardCode:
    case kPositionCode:
    case kUciGoCode:
    case kDebugEpdCode:
    case kEpdtestCode:
      // These commands only interrupt a ponder or analysis search; during ordinary thinking they
      // are dropped here.
      return pondering || analyze_mode_ ? stopWith(code) : false;
    case kMoveNowCode:
    case kForceCode:
    case kResultCode:
    case kExitCode:
    case kStopCode:
    case kResetCode:
      // These stop every kind of search, ordinary thinking included.
      return stopWith(code);
    case kPonderhitCode:
      if (pondering) {
        // A ponder hit labels the guessed move as the opponent's without a take-back, like the
        // matching-move path above.
        pending_move_ = game_.history().back().move;
        game_.history().back().kind = kOpponentMove;
      }
      return false;
    case kAnalyzeCode:
      // Receiving analyze during a search ends analysis and stops as if on move-now.
      analyze_mode_ = false;
      return stopWith(kMoveNowCode);
    default:
      // An unknown code is printed with its number, ends analysis and stops the search as on
      // move-now.
      console_.Print("%d inconnu\n", code);
      analyze_mode_ = false;
      return stopWith(kMoveNowCode);
  }
}

}  // namespace velmora
