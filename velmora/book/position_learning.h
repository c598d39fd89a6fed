#pragma once
// Position learning during play: after each move of the engine, a blunder it
// has just discovered, or a book line that led it into a bad position, is
// written to the learning file and kept in the learned store, where the next
// searches and book choices find it.
#include <functional>
#include <string>
#include <vector>

#include "book/book_messages.h"
#include "book/learned_store.h"
#include "book/played_game.h"

namespace velmora {

// What the search that produced the engine's last move found.
struct SearchOutcome {
  int depth = 0;        // completed iterations
  int seconds = 0;      // elapsed, truncated
  int score = kNoScore;  // for the side to move at the root
  std::vector<Move> principal_variation;
  int time_to_solution_cs = kAbsentOpcode;
};

// Score of a position for its side to move from the endgame tablebases,
// kNoScore when they do not know it.
using TablebaseProbe = std::function<int(const EpdRecord&)>;

struct LearningContext {
  LearnedStore* learned = nullptr;  // where learned entries go; required
  MessageOut out;
  TablebaseProbe tablebases;        // empty: no tablebases
  std::string learn_file = kLearnFileName;
};

struct LearningSwitches {
  bool blunder_learning = true;  // ENABLE_BLUNDER_LEARNING
  bool book_learning = true;     // ENABLE_BOOK_LEARNING
};

// Appends the record's EPD line to the learning file and its entry (when it
// makes one) to the store. With a game of more than 9 half-moves whose
// engine move three entries back has a score, a ">" line explains the lesson.
// False when the line could not be written (the entry is still kept).
bool learn_position(const EpdRecord& record, const PlayedGame* game, const LearningContext& context);

// The searched position with the search's results, as the learning file keeps it.
EpdRecord root_record(const PlayedGame& game, const SearchOutcome& search);

struct AfterMoveLearning {
  bool gaffe = false;
  bool left_book_badly = false;
};

// Runs after the engine's searched move has been added to the game (with its
// score): blunder learning, then book-exit learning, each with its message.
// The draw offer on an opponent's gaffe is the caller's (is_opponent_gaffe).
AfterMoveLearning after_engine_move(const PlayedGame& game, const SearchOutcome& search,
                                    const LearningSwitches& switches, const LearningContext& context);

}  // namespace velmora
