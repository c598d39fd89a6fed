/*
 * Lays out a game's history as a table of moves. The heading gives the names and the result. The
 * moves are then replayed from the game's start so each can be written in SAN, two half-moves to a
 * numbered row. Each cell shows the move, the engine's score, its iterations and the seconds it
 * took.
 */
#include "book/score_sheet.h"

#include <cstdio>
#include <cstdlib>

#include "position/make_move.h"
#include "position/notation.h"
#include "position/score.h"
#include "search/search_text.h"

namespace velmora {
namespace {

// A black half-move that opens a row stands where the white one would be.
const std::string kEmptyWhiteCell(39, ' ');
// Eight blanks separate white's cell from black's; 39 is the 31 characters of a cell plus this
// gap.
const std::string kCellGap(8, ' ');

const char* result_text(GameResult result) {
  switch (result) {
    case GameResult::kWhiteWins:
      return "1-0";
    case GameResult::kBlackWins:
      return "0-1";
    case GameResult::kDraw:
      return "1/2-1/2";
    default:
      return "*";
  }
}

bool predicted(const std::vector<HistoryEntry>& history, std::size_t i) {
  if (i == 0) return false;
  const HistoryEntry& previous = history[i - 1];
  // A move counts as predicted when the half-move before it came from a search whose principal
  // variation had this move as its reply.
  return (previous.kind == kSearchedMove || previous.kind == kSearchedOffBook) &&
         previous.principal_variation.size() > 1 && previous.principal_variation[1] == history[i].move;
}

std::string cell(const EpdRecord& position, const HistoryEntry& entry, bool wasPredicted) {
  const std::string move = move_to_san(entry.move, position) + (wasPredicted ? "*" : " ");
  const std::string score = std::abs(entry.score) > kMateScore ? "0" : eval_text(entry.score);
  char text[96];
  std::snprintf(text, sizeof text, "%10s%8s%7d%6.1lf", move.c_str(), score.c_str(), entry.iterations,
                entry.end_time - entry.start_time);
  return text;
}

}  // namespace

std::string game_listing(const PlayedGame& game) {
  std::string text = "'" + game.WhiteName() + "' - '" + game.BlackName() + "'\n";
  text += result_text(game.Result());
  text += "\n        move     score  depth  time            move     score  depth  time\n";
  const std::vector<HistoryEntry>& history = game.history();
  // Rows are numbered by moves, a white and a black half-move each.
  const int firstNumber = game.start().side == kBlack ? 1 : 0;
  EpdRecord position = game.start();
  for (std::size_t i = 0; i < history.size(); ++i) {
    // A row starts at each white half-move and at the very first one; if that first one is
    // black's, an empty white cell takes its place.
    if (position.side == kWhite || i == 0) {
      char head[16];
      std::snprintf(head, sizeof head, "\n%3d.", (static_cast<int>(i) + firstNumber) / 2 + 1);
      text += head;
      if (position.side == kBlack) text += kEmptyWhiteCell;
    } else {
      text += kCellGap;
    }
    text += cell(position, history[i], predicted(history, i));
    // The position advances only after the cell is written, because SAN needs the position before
    // the move.
    apply_move(position, history[i].move);
  }
  return text;
}

}  // namespace velmora
