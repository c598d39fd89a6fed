// The command executor: carries out the commands that change the game.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "book/book_learning.h"
#include "book/game_judgement.h"
#include "host/command_code.h"
#include "host/engine.h"
#include "host/text_util.h"
#include "platform/number_text.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/score.h"

namespace velmora {
namespace {

// A day: more is no increment any clock would give.
constexpr double kMaxIncrementSeconds = 86400;

// Saturates instead of wrapping, so a clock value too large for an int becomes INT32_MAX.
int clamp_to_int(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void Engine::ExecuteCommand() {
  switch (last_command_) {
    case kMoveCode:
      // The parsed move is played as the opponent's, and turn_done_ tells the caller the position
      // changed.
      game_.PlayMove(pending_move_, kOpponentMove);
      turn_done_ = true;
      break;
    case kGoCode:
    case kUciGoCode:
      TakeSideToMove();
      break;
    case kUndoCode:
      // A failed take-back prints the error and leaves turn_done_ and waiting_for_command_ as they
      // were.
      if (!game_.TakeBack()) {
        console_.PrintText("Error (command not legal now): undo\n");
        break;
      }
      turn_done_ = true;
      waiting_for_command_ = false;
      break;
    case kEditCode:
      RunEditMode();
      break;
    case kRemoveCode:
      // Two plies are taken back so that the same side is to move again. With fewer than two,
      // nothing is undone.
      if (game_.PlyCount() >= 2) {
        game_.TakeBack();
        game_.TakeBack();
        waiting_for_command_ = false;
        turn_done_ = true;
      } else {
        console_.PrintText("Error (command not legal now): remove\n");
        turn_done_ = false;
      }
      break;
    case kNewCode:
      // The argument is true only while the style book has not been loaded yet.
      NewGame(!style_book_loaded_);
      break;
    case kForceCode:
      // Force mode leaves the engine with no side, so it plays neither colour until go.
      idle_ = true;
      game_.engine_side = GameRecord::kNoSide;
      turn_done_ = true;
      break;
    case kNothingCode:
    case kMoveNowCode:
      turn_done_ = false;
      break;
    case kResultCode:
      HandleResult();
      break;
    case kAnalyzeCode:
      // The announcement is printed only when analyze mode is entered, not on a repeated analyze.
      if (!analyze_mode_) {
        console_.PrintText(">Now In Analyze Mode\n");
        analyze_mode_ = true;
      }
      break;
    case kSetboardCode:
      turn_done_ = true;
      // The FEN fields were split on blanks, so they are joined again from the token after the
      // command word.
      SetBoard(join_tokens(tokens_, 1));
      break;
    case kPositionCode:
      HandleUciPosition();
      break;
    case kResetCode:
      HandleReset();
      break;
    case kFusionCode:
    case kMakebookCode:
    case kFiltreCode:
    case kFiltrebinCode:
    case kPgnstatCode:
    case kEvalbookCode:
      RunBookTool();
      break;
    default:
      ExecuteToolCommand();  // the tools; nothing for the search-only codes
      break;
  }
}

void Engine::TakeSideToMove() {
  // The engine takes the side to move. Its full name goes to that colour's tag and the opponent's
  // name to the other, and idle_ is cleared so it starts thinking.
  if (game_.SideToMove() == kWhite) {
    game_.white_name = FullName();
    game_.black_name = opponent_name_;
  } else {
    game_.black_name = FullName();
    game_.white_name = opponent_name_;
  }
  game_.engine_side = game_.SideToMove();
  idle_ = false;
}

bool Engine::SetBoard(const std::string& fen) {
  // On an illegal FEN the game falls back to the standard start position and false is returned,
  // after an error message to the client and one to the console.
  if (game_.SetStartPosition(fen)) return true;
  TellUserError("Illegal position");
  console_.Print(">Can't Load the following position %s\n", fen.c_str());
  game_.SetStartPosition(kStartFen);
  return false;
}

void Engine::HandleResult() {
  waiting_for_command_ = true;
  turn_done_ = true;
  const std::string result = tokens_.size() >= 2 ? tokens_[1] : std::string();
  if (result == "1-0") {
    game_.tags.result = GameResult::kWhiteWins;
  } else if (result == "0-1") {
    game_.tags.result = GameResult::kBlackWins;
  } else if (result == "1/2-1/2") {
    game_.tags.result = GameResult::kDraw;
  } else {
    game_.tags.result = GameResult::kUnknown;
    console_.Print("Illegal move (%s)\n", result.c_str());
    return;
  }
  LogScoreSheet();
  LearnFromResult();
}

void Engine::LearnFromResult() {
  learn_from_result(game_, settings_.switches.book_learning,
                    [this](const std::string& text) { console_.PrintText(text); });
}

void Engine::HandleReset() {
  waiting_for_command_ = true;
  turn_done_ = true;
  table_.clear();
  // A result that "result" gave has been learned from already: learning again
  // would count the game twice. Only a result found here is new.
  if (game_.tags.result == GameResult::kUnknown) {
    game_.tags.result = infer_result(game_);
    if (game_.PlyCount() > 0) LogScoreSheet();
    LearnFromResult();
  } else if (game_.PlyCount() > 0) {
    LogScoreSheet();
  }
  PrintCumulativeStatistics();
  // The transposition table is cleared above and the board reset here, so the next game starts
  // from nothing.
  game_.SetStartPosition(kStartFen);
}

void Engine::TellUser(const std::string& text) { Tell("TellUser ", text); }
void Engine::TellUserError(const std::string& text) { Tell("TellUserError ", text); }

void Engine::Tell(const char* prefix, const std::string& text) {
  // Outside UCI the whole text becomes one line, with each newline turned into a blank.
  if (protocol_mode_ != kUciMode) {
    std::string flat = text;
    for (char& c : flat) {
      if (c == '\n') c = ' ';
    }
    console_.PrintText(prefix + flat + "\n");
    return;
  }
  console_.PrintText("info string\n");
  // Under UCI each trimmed, non-empty line gets its own "info string", framed by two empty ones.
  // For example, "a\n\nb" prints "info string a" and "info string b" between the frames.
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto newline = text.find('\n', start);
    const std::string piece = trim(text.substr(start, newline == std::string::npos ? newline : newline - start));
    if (!piece.empty()) console_.PrintText("info string " + piece + "\n");
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  console_.PrintText("info string\n");
}

std::string Engine::MoveText(Move move, const EpdRecord& before) const {
  // Style 2 is used when the game uses Chess960 notation, 0 otherwise. Castling rights and side
  // come from the position before the move.
  const int style = game_.UsesChess960Notation(chess960_) ? 2 : 0;
  return move_to_coordinate(move, before.castling, before.side, style);
}

void Engine::AnnounceMove(const HistoryEntry& entry) {
  // The announced move is the last one played, so the position before it is the one at PlyCount()
  // - 1.
  const EpdRecord before = game_.PositionAt(game_.PlyCount() - 1);
  const std::string move = MoveText(entry.move, before);
  // Protocol-2 clients read only "move ..."; the numbered form is for a person.
  if (protocol_mode_ == kXboardMode || protocol_mode_ == kFritzMode) {
    console_.PrintText("move " + move + "\n");
    return;
  }
  if (protocol_mode_ != kUciMode) {
    // After ply 20 this prints "10. ... " followed by the move.
    console_.Print("%d. ... %s\n", (game_.PlyCount() + 1) / 2, move.c_str());
    return;
  }
  std::string line = "bestmove " + move;
  // The ponder move is the variation's second move, written from the current position, which
  // already includes the best move.
  if (entry.principal_variation.size() > 1) line += " ponder " + MoveText(entry.principal_variation[1], game_.current());
  console_.PrintText(line + "\n");
}

Move Engine::PredictedMove() const {
  const auto& history = game_.history();
  if (history.empty()) return kEmptyMove;
  const HistoryEntry& last = history.back();
  // After a searched move with at least two variation moves, the prediction is the second move,
  // unless the score is exactly -(kMateScore - 2). After a ponder entry, the prediction is that
  // entry's own move.
  if ((last.kind == kSearchedMove || last.kind == kSearchedOffBook) && last.principal_variation.size() >= 2 &&
      last.score != -(kMateScore - 2)) {
    return last.principal_variation[1];
  }
  if (last.kind == kPonderMove) return last.move;
  return kEmptyMove;
}

void Engine::PrintHint() {
  const Move predicted = PredictedMove();
  if (is_empty_move(predicted)) return;
  console_.PrintText("Hint: " + MoveText(predicted, game_.current()) + "\n");
}

void Engine::PrintHelp() {
  const EngineSettings& search = settings_.search;
  console_.Print("selectivite x   : Set the selectivity to x (x==%d)\n", search.selectivity);
  console_.Print("noise x         : Set the noise to x (x==%d)\n", search.noise);
  console_.Print("ponder on/off   : Use pondering (ponder==%s)\n",
                 settings_.switches.pondering && ponder_on_ ? "on" : "off");
  console_.Print("book on/off     : Use opening book (book==%s)\n", book_on_ ? "on" : "off");
  console_.PrintText(
      "quit            : Leave the program\n"
      "undo            : Take back\n"
      "remove          : Undo + undo\n"
      "?               : Force move\n"
      "fusion s1 s2 d1 : store in 'd1' a book made with 's1' & 's2'\n"
      "makebook pgn bin: make the book 'bin' from the 'pgn' file\n"
      "test epd_filename s1 [s2]: process the file 'epd_filename' (s1: number of seconds/position)\n");
}

// The increment may have a fraction ("level 0 0:06 0.1"); clients send one.
bool Engine::SetLevel(const std::string& line) {
  // "level MOVES BASE INCREMENT", the base in minutes or minutes:seconds, the
  // increment in seconds (fractions allowed; a negative one is warned about
  // when the budget is made). The base must fit the centisecond clock.
  const std::vector<std::string> tokens = split_blanks(line);
  if (tokens.size() != 4) return false;
  // This bound keeps minutes * 6000 centiseconds within an int, with 357913 as the largest minute
  // count.
  constexpr int kMaxBaseMinutes = INT32_MAX / 6000;
  const std::string& baseText = tokens[2];
  const auto colon = baseText.find(':');
  const std::optional<int> moves = read_int(tokens[1], 0, INT32_MAX);
  const std::optional<int> minutes = read_int(baseText.substr(0, colon), 0, kMaxBaseMinutes);
  // Without a colon the base is whole minutes and seconds are 0. With one, the seconds must be in
  // 0..59.
  const std::optional<int> seconds =
      colon == std::string::npos ? std::optional<int>(0) : read_int(baseText.substr(colon + 1), 0, 59);
  const std::optional<double> increment = read_decimal(tokens[3], -kMaxIncrementSeconds, kMaxIncrementSeconds);
  // Every field is validated before any is stored, so a bad level line leaves the previous level
  // untouched.
  if (!moves || !minutes || !seconds || !increment) return false;
  const int base = *minutes * 60 + *seconds;
  level_moves_ = *moves;
  // Shown in the status line as the command gave it: minutes alone, or the
  // minutes:seconds form in seconds.
  level_base_ = colon == std::string::npos ? *minutes : base;
  level_increment_ = *increment;
  // The clock is in centiseconds, so "level 40 5 0" gives 30000. At the extreme, 357913 minutes
  // and 59 seconds give 2147483900, which clamps to INT32_MAX.
  own_clock_ = clamp_to_int(static_cast<long long>(base) * 100);
  return true;
}

}  // namespace velmora
