// The game loop: between commands it shows the position (on a terminal),
// announces finished games, and decides whether the engine thinks, ponders
// or waits for the next command.
#include "host/command_code.h"
#include "host/engine.h"
#include "position/movegen.h"

namespace velmora {

void Engine::RunGameLoop() {
  while (!quit_) {
    if (waiting_for_command_) {
      ReadAndExecuteCommand();
      continue;
    }
    if (protocol_mode_ == kConsoleMode) PrintMoveHeader();
    // Under UCI the GUI judges the game; a finished game is reported to "go".
    if (protocol_mode_ != kUciMode && AnnounceGameEnd()) idle_ = true;

    turn_done_ = false;
    while (!turn_done_) {
      if (!WantsToThink()) {
        PonderStep();
        continue;
      }
      ThinkAndPlay();
    }
  }
}

void Engine::PrintMoveHeader() {
  const EpdRecord& position = game_.current();
  console_.Print("\nMove #%d, %s\n", (game_.PlyCount() + 2) / 2,
                 position.side == kWhite ? "White to move" : "Black to move");
  console_.PrintText(print_board(position.position) + "\n");
  console_.PrintText(write_fen(position) + "\n");
}

bool Engine::AnnounceGameEnd() {
  const EpdRecord& position = game_.current();
  if (legal_moves(position).empty()) {
    if (!in_check(position)) {
      console_.Print("1/2-1/2 {Stalemate}\n");
    } else {
      console_.Print(position.side == kWhite ? "0-1 {Black mates}\n" : "1-0 {White mates}\n");
    }
    return true;
  }
  bool over = false;
  if (game_.IsThreefoldRepetition()) {
    console_.Print("1/2-1/2 {Draw by repetition}\n");
    over = true;
  }
  if (game_.FiftyCounter() > 99) {
    console_.Print("1/2-1/2 {Draw by 50 move rule}\n");
    over = true;
  }
  return over;
}

bool Engine::WantsToThink() {
  bool think;
  if (protocol_mode_ == kUciMode) {
    think = last_command_ == kUciGoCode && !idle_;
    idle_ = true;
  } else {
    think = !idle_ && game_.engine_side == game_.SideToMove();
  }
  return think || analyze_mode_;
}

void Engine::ReadAndExecuteCommand() {
  last_command_ = ReadCommand(true);
  ExecuteCommand();
}

}  // namespace velmora
