// The engine's turn: searching with the clock's budget, pondering on the
// expected reply while the opponent thinks, and playing what was found.
#include <cstdio>

#include "host/command_code.h"
#include "host/engine.h"
#include "book/book_choice.h"
#include "book/position_learning.h"
#include "host/text_util.h"
#include "host/time_budget.h"
#include "platform/clock.h"
#include "position/movegen.h"
#include "search/search_text.h"

namespace velmora {
int Engine::CastleStyle() const { return game_.UsesChess960Notation(chess960_) ? 2 : 0; }

double Engine::XboardBudgetSeconds() {
  ClockState clock;
  clock.own_clock_cs = own_clock_;
  clock.level_moves = level_moves_;
  clock.level_increment_s = level_increment_;
  clock.analyze_mode = analyze_mode_;
  // Copies the engine's clock and level state into a ClockState for XboardBudget, whose messages
  // go to the console.
  return XboardBudget(clock, &game_, [this](const std::string& text) { console_.PrintText(text); });
}

Move Engine::RunSearch(int depthLimit, double budget, bool fixedMoveTime, bool waitForStop) {
  searcher_.wait_for_stop = waitForStop;
  const Move best = searcher_.Search(game_.current(), &game_, depthLimit, budget, fixedMoveTime);
  // Reset at once so the next search does not inherit a wait for stop.
  searcher_.wait_for_stop = false;
  // Options deferred while the search ran are applied only after it returns.
  ApplyDeferredOptions();
  return best;
}

bool Engine::PlayBookMove(bool& hadCandidates) {
  hadCandidates = false;
  // The book is used only when both book switches are on, analysis is off and book_applicable
  // accepts the game.
  if (!book_on_ || !settings_.switches.book || analyze_mode_ || !book_applicable(game_)) return false;
  const Move move = book_move(game_.current(), game_.PlyCount() + 1, hadCandidates, book_sources_,
                              [this](const std::string& text) { console_.PrintText(text); });
  // hadCandidates is set even when no move is chosen, so a search that follows can be recorded as
  // kSearchedOffBook.
  if (move == kEmptyMove) return false;
  game_.PlayMove(move, kBookMove);
  AnnounceMove(game_.history().back());
  // The own clock is updated from the entry just played, as after a searched move.
  own_clock_ = ClockAfterMove(own_clock_, game_.history().back());
  turn_done_ = true;
  return true;
}

void Engine::ThinkAndPlay() {
  if (protocol_mode_ == kUciMode) {
    UciGo();
    return;
  }
  bool hadCandidates = false;
  if (PlayBookMove(hadCandidates)) return;
  const Move best = RunSearch(0, XboardBudgetSeconds(), false, false);
  PlaySearchResult(best, hadCandidates ? kSearchedOffBook : kSearchedMove);
}

void Engine::UciGo() {
  // UCI sends the clocks with each go command, so the stored xboard clocks are cleared.
  own_clock_ = opponent_clock_ = -1;
  const GoCommand go = ReadGoCommand(tokens_);
  // With no legal moves, the game end is announced and "bestmove 0000" is answered without
  // searching.
  if (legal_moves(game_.current()).empty()) {
    AnnounceGameEnd();
    console_.PrintText("bestmove 0000\n");
    turn_done_ = true;
    // Analysis of a finished game has nothing to search: wait for the
    // command that changes the position instead of answering again at once.
    if (analyze_mode_) {
      last_command_ = kNothingCode;
      HandleAnalysisResult(kEmptyMove);
    }
    return;
  }
  // A book move answers at once, which neither a ponder nor an endless search may do.
  bool hadCandidates = false;
  if (!go.ponder && !go.infinite && PlayBookMove(hadCandidates)) return;
  // The last move is marked as a ponder move. If it is still marked after the search, it is set
  // back to kOpponentMove below.
  if (go.ponder && !game_.history().empty()) game_.history().back().kind = kPonderMove;
  const double budget =
      UciBudget(go, game_.SideToMove(), &game_, [this](const std::string& text) { console_.PrintText(text); });
  // After "go infinite" or "go ponder" the answer waits for "stop" or "ponderhit".
  searcher_.node_limit = go.NodeLimit();
  const Move best = RunSearch(go.DepthLimit(), budget, go.FixedMoveTime(), go.infinite || go.ponder);
  // The node limit is cleared so it does not carry over to a later search.
  searcher_.node_limit = 0;
  if (!game_.history().empty() && game_.history().back().kind == kPonderMove) {
    game_.history().back().kind = kOpponentMove;  // stopped while pondering: the GUI decides what follows
  }
  PlaySearchResult(best, hadCandidates ? kSearchedOffBook : kSearchedMove);
}

void Engine::RecordSearchInto(HistoryEntry& entry) {
  entry.score = searcher_.score();
  entry.bound = searcher_.bound();
  entry.iterations = searcher_.iterations();
  entry.principal_variation = searcher_.principal_variation();
}

// The checks run in order: analysis first, then a result, then a stopping command. Only when none
// applies is best played, recorded and announced.
void Engine::PlaySearchResult(Move best, int kind) {
  if (analyze_mode_) {
    HandleAnalysisResult(best);
    return;
  }
  if (last_command_ == kResultCode) {
    HandleResult();
    return;
  }
  // A "force", "reset" or "exit" that stopped the search cancels the move.
  if (last_command_ == kForceCode || last_command_ == kResetCode || last_command_ == kExitCode) {
    ExecuteCommand();
    return;
  }
  turn_done_ = true;
  // An empty best move ends the turn without playing anything.
  if (best == kEmptyMove) return;
  game_.PlayMove(best, kind);
  HistoryEntry& entry = game_.history().back();
  RecordSearchInto(entry);
  AnnounceMove(entry);
  own_clock_ = ClockAfterMove(own_clock_, entry);
  AfterOwnMove();
}

void Engine::AfterOwnMove() {
  SearchOutcome outcome{searcher_.iterations(), static_cast<int>(searcher_.elapsed_seconds()), searcher_.score(),
                        searcher_.principal_variation(), searcher_.time_to_solution_cs()};
  LearningContext learning{&learning_.learned, [this](const std::string& text) { console_.PrintText(text); },
                           [this](const EpdRecord& record) {
                             return tablebases_.tb_probe(record.position, record.side, record.en_passant, false);
                           }};
  const auto& history = game_.history();
  const int plies = game_.PlyCount();
  // scoreBack(k) is the score k plies before the last entry: 0 is the move just played, and 2 and
  // 4 are the engine's own earlier moves.
  const auto scoreBack = [&](int back) { return history[plies - 1 - back].score; };
  // Example: a previous score of -60 and a new score of +150 differ by 210, which is at least 200,
  // so a draw is offered. This never happens against opponent type 2 or before four plies.
  if (settings_.switches.draw_offer_when_gaffe && opponent_type_ != 2 && plies >= 4 && scoreBack(0) != kNoScore &&
      scoreBack(2) != kNoScore && scoreBack(2) <= -50 && scoreBack(0) > 0 && scoreBack(0) - scoreBack(2) >= 200) {
    console_.PrintText("computer offers a draw\n");
  }
  after_engine_move(game_, outcome, {settings_.switches.blunder_learning, settings_.switches.book_learning},
                    learning);
  // Resigns only from ply 20 on, when the opponent's clock is above 6000 and the last three own
  // scores are all -500 or worse.
  if (settings_.switches.resign && plies >= 20 && opponent_clock_ > 6000 && scoreBack(0) <= -500 &&
      scoreBack(2) <= -500 && scoreBack(4) <= -500) {
    console_.PrintText("resign\n");
  }
  // Whispers only when the ICS name is set to something other than "-".
  if (!ics_.empty() && ics_ != "-") {
    const double elapsed = searcher_.elapsed_seconds();
    char text[160];
    std::snprintf(text, sizeof text, "whisper score = %s, ply = %d, nps = %dk, time = %2.1lfs\n",
                  eval_text(searcher_.score()).c_str(), searcher_.iterations(),
                  static_cast<int>(nodes_per_second(searcher_.total_nodes(), elapsed) / 1000), elapsed);
    console_.PrintText(text);
  }
}

// Pondering on the expected reply while the opponent thinks. Returns false
// when there was nothing to ponder on.
bool Engine::PonderSearch() {
  if (!settings_.switches.pondering || !ponder_on_ || protocol_mode_ == kUciMode) return false;
  // In force mode the client moves both sides: a ponder search there would
  // burn its clock and, were the predicted move entered, answer it.
  if (idle_) return false;
  const Move predicted = PredictedMove();
  // There is nothing to ponder without a predicted move, or when that move is not legal in the
  // current position.
  if (predicted == kEmptyMove || !is_legal_move(game_.current(), predicted)) return false;

  const std::string text = MoveText(predicted, game_.current());
  console_.PrintText(">Pondering move  : " + text + "\n");
  ++game_.ponder_count;
  // The predicted move is played as a ponder move, so the search runs from the position after it.
  game_.PlayMove(predicted, kPonderMove);
  const Move best = RunSearch(0, XboardBudgetSeconds(), false, false);

  // The entry's kind became kOpponentMove during the search: the opponent played the predicted
  // move, and the result is played at once.
  if (game_.history().back().kind == kOpponentMove) {
    console_.PrintText(">I have correctly predicted " + text + " :-) \n");
    PlaySearchResult(best, kSearchedMove);
    return true;
  }
  if (last_command_ == kMoveCode) {
    // PlyCount() - 1 is the position before the ponder move, which is where the opponent's actual
    // move was made.
    const std::string played = MoveText(pending_move_, game_.PositionAt(game_.PlyCount() - 1));
    console_.PrintText(">I have predicted " + text + " but " + played + " was played :-( \n");
  }
  // The ponder move is taken back, and the command that stopped the search runs in the restored
  // position.
  game_.TakeBack();
  turn_done_ = false;
  ExecuteCommand();
  return true;
}

void Engine::PonderStep() {
  // With nothing to ponder, the engine waits for the next command instead.
  if (!PonderSearch()) ReadAndExecuteCommand();
}

void Engine::HandleAnalysisResult(Move best) {
  // Loops until a command that ends this analysis result arrives. Any other code is replaced by
  // the next command, read blocking, and checked again.
  for (;;) {
    switch (last_command_) {
      case kMoveCode:
      case kUndoCode:
      case kEditCode:
      case kNewCode:
      case kSetboardCode:
      case kPositionCode:
        // Commands that change or replace the position are executed, ending this result.
        ExecuteCommand();
        return;
      case kMoveNowCode:
      case kStopCode:
        // A move-now or stop plays the analysed best move when there is one.
        if (best != kEmptyMove) {
          game_.PlayMove(best, kSearchedMove);
          RecordSearchInto(game_.history().back());
          AnnounceMove(game_.history().back());
        }
        turn_done_ = true;
        return;
      case kExitCode:
        console_.PrintText(">Leaving Analyze Mode\n");
        analyze_mode_ = false;
        turn_done_ = false;
        return;
      default:
        last_command_ = ReadCommand(true);
    }
  }
}

}  // namespace velmora
