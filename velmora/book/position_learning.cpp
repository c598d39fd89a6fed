/*
 * Decides after each engine move what to learn, and records it. after_engine_move runs the gaffe
 * test and then the book-exit test on the played game. Each hit builds an EpdRecord from a
 * position of the game and the search outcome, and passes it to learn_position. learn_position
 * appends the EPD line to the learning file, may print a lesson and adds the record's entry to the
 * learned store.
 */
#include "book/position_learning.h"

#include "book/epd_lines.h"
#include "book/epd_writer.h"
#include "book/game_judgement.h"
#include "position/notation.h"
#include "search/search_text.h"

namespace velmora {
namespace {

constexpr int kExplainedGamePlies = 10;

// The engine's previous move, the reply that refuted it, and how the score moved.
void explain_lesson(const PlayedGame& game, const MessageOut& out) {
  const int plies = game.PlyCount();
  // Besides skipping short games, this keeps the indexes below from going negative.
  if (plies < kExplainedGamePlies) return;
  // The last entry is the engine's just-searched move, so plies - 2 is the opponent's reply and
  // plies - 3 the engine's move before it.
  const HistoryEntry& blunder = game.history()[plies - 3];
  const HistoryEntry& reply = game.history()[plies - 2];
  if (blunder.score == kNoScore) return;
  const EpdRecord before = game.PositionAt(plies - 3);
  const EpdRecord afterBlunder = game.PositionAt(plies - 2);
  std::string lesson = ">";
  lesson += write_fen(before);
  lesson += " ; pv " + move_to_san(blunder.move, before) + "? " + move_to_san(reply.move, afterBlunder);
  lesson += "! ; eval: " + eval_text(blunder.score) + " => " + eval_text(game.history().back().score) + "\n";
  emit(out, lesson);
}

// The position the engine's last book move reached, scored from its side to move.
EpdRecord book_exit_record(const PlayedGame& game, const SearchOutcome& search) {
  // PlyCount() - 2 is the position after the engine's previous move, with the opponent to move, so
  // the engine's latest score is negated for that side.
  EpdRecord record = game.PositionAt(game.PlyCount() - 2);
  record.acs = search.seconds;
  record.acd = search.depth;
  record.ce = -game.history().back().score;
  record.id = "OB Learning";
  return record;
}

bool known_to_tablebases(const EpdRecord& record, const LearningContext& context) {
  // An empty probe counts as not knowing the position.
  return context.tablebases && context.tablebases(record) != kNoScore;
}

}  // namespace

bool learn_position(const EpdRecord& record, const PlayedGame* game, const LearningContext& context) {
  const bool written = append_epd_line(context.learn_file, write_epd(record), context.out);
  if (game != nullptr) explain_lesson(*game, context.out);
  // The store gets the entry whatever the file write returned.
  if (const auto entry = learned_entry(record)) context.learned->Add(*entry);
  return written;
}

EpdRecord root_record(const PlayedGame& game, const SearchOutcome& search) {
  EpdRecord record = game.PositionAt(game.PlyCount() - 1);
  record.acd = search.depth;
  record.acs = search.seconds;
  record.ce = search.score;
  record.principal_variation = search.principal_variation;
  record.pm_time = search.time_to_solution_cs;
  return record;
}

AfterMoveLearning after_engine_move(const PlayedGame& game, const SearchOutcome& search,
                                    const LearningSwitches& switches, const LearningContext& context) {
  AfterMoveLearning done;
  // Without this guard, root_record would ask for ply -1, which means the current position.
  if (game.PlyCount() == 0) return done;
  if (switches.blunder_learning && is_gaffe(game)) {
    const EpdRecord searched = root_record(game, search);
    // A gaffe in a position the tablebases score is not learned.
    if (!known_to_tablebases(searched, context)) {
      emit(context.out, ">Velmora has just made a gaffe...\n");
      learn_position(searched, &game, context);
      done.gaffe = true;
    }
  }
  // The two tests are independent, so one move can record two lines.
  if (switches.book_learning && left_book_badly(game)) {
    emit(context.out, ">Velmora has just left the opening book in a bad position...\n");
    learn_position(book_exit_record(game, search), &game, context);
    done.left_book_badly = true;
  }
  return done;
}

}  // namespace velmora
