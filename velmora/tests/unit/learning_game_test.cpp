// A whole game as the engine plays it: book moves while the book applies,
// searched moves with their scores after that, the learning step after each
// searched move and book learning on the result; then a new start that reads
// what was learned and chooses differently.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "book/book_choice.h"
#include "book/book_file.h"
#include "book/book_learning.h"
#include "book/learned_store.h"
#include "book/position_learning.h"
#include "book_test_support.h"
#include "host/game_record.h"
#include "host/time_budget.h"
#include "position/notation.h"

namespace velmora {
namespace {

using testing::book_entry;
using testing::file_bytes;
using testing::key_after;
using testing::move_in;
using testing::position_after;
using testing::Printed;
using testing::ScratchDir;
using testing::write_book;

// Builds the search result the learning code receives. Each move of the variation is read in the
// position left by the moves before it, on a copy of the current position, so the game itself does
// not move.
SearchOutcome search_result(int score, int depth, int seconds, const GameRecord& game, std::vector<const char*> pv) {
  SearchOutcome search;
  search.score = score;
  search.depth = depth;
  search.seconds = seconds;
  EpdRecord line = game.current();
  for (const char* text : pv) {
    search.principal_variation.push_back(move_in(line, text));
    apply_move(line, search.principal_variation.back());
  }
  return search;
}

class LearningGameTest : public ::testing::Test {
 protected:
  std::string book() const { return dir_.file("z_book.bin"); }
  std::string learn_file() const { return dir_.file("z_learn.epd"); }
  // Only a pointer to the store is kept, so the store must outlive the returned sources.
  BookSources sources(const LearnedStore& store) const {
    BookSources s;
    s.book_path = book();
    s.learned = &store;
    return s;
  }
  // Built on every call, so it reflects the current tablebases_ value; the second test changes
  // that value before each case.
  LearningContext context() {
    LearningContext c;
    c.learned = &learned_;
    c.out = printed_.out();
    c.tablebases = tablebases_;
    c.learn_file = learn_file();
    return c;
  }

  // The engine's turn: the book while it applies and has a move, else the
  // search's move (the first of its variation) and the learning step.
  int EngineMoves(const char* expected, int score = kNoScore, int depth = 0, int seconds = 0,
                  std::vector<const char*> pv = {}) {
    // book_move sets this when the book held moves for the position even though none was chosen;
    // the searched move is then marked kSearchedOffBook instead of kSearchedMove.
    bool hadCandidates = false;
    if (book_applicable(game_)) {
      // PlyCount()+1 is the ply of the move about to be played. The random source always returns
      // 0, so the book's choice is repeatable.
      const Move move = book_move(game_.current(), game_.PlyCount() + 1, hadCandidates, sources(learned_),
                                  printed_.out(), [] { return 0u; });
      if (move != kEmptyMove) {
        EXPECT_EQ(move_to_san(move, game_.current()), expected);
        game_.PlayMove(move, kBookMove);
        return kBookMove;
      }
    }
    // With no book move, pv must hold at least one move, because its first move is the one played.
    const SearchOutcome search = search_result(score, depth, seconds, game_, pv);
    const int kind = hadCandidates ? kSearchedOffBook : kSearchedMove;
    game_.PlayMove(search.principal_variation.front(), kind);
    // The score and depth go into the newest history entry before after_engine_move runs, because
    // the judgement functions read scores from the history.
    HistoryEntry& entry = game_.history().back();
    entry.score = search.score;
    entry.iterations = search.depth;
    entry.principal_variation = search.principal_variation;
    after_engine_move(game_, search, switches_, context());
    return kind;
  }
  void OpponentMoves(const char* text) { game_.PlayMove(move_in(game_.current(), text), kOpponentMove); }

  ScratchDir dir_;
  GameRecord game_;
  LearnedStore learned_;
  Printed printed_;
  LearningSwitches switches_;
  TablebaseProbe tablebases_;
};

// A book of three entries: 1.e4, then 2.Nf3 and 2.Bc4 after 1...e5. The engine plays both book
// moves, leaves the book at a loss, later drops its score by 45 and loses the game. Afterwards the
// learning file, the book and a later startup are checked.
TEST_F(LearningGameTest, ABlunderAndABadBookExitAreLearnedAndChangeTheNextChoice) {
  BookRecord e4 = book_entry(key_after({"e4"}), 30, 20, 0);
  // 30/(30+20) gives the 0.60 weight, and 27/(27+23) gives 0.54 for Bc4 below.
  BookRecord nf3 = book_entry(key_after({"e4", "e5", "Nf3"}), 30, 20, 0);  // weight 0.60
  const BookRecord bc4 = book_entry(key_after({"e4", "e5", "Bc4"}), 27, 23, 0);  // 0.54: below 0.55
  write_book(book(), {e4, nf3, bc4});
  game_.engine_side = kWhite;

  EXPECT_EQ(EngineMoves("e4"), kBookMove);
  OpponentMoves("e5");
  EXPECT_EQ(EngineMoves("Nf3"), kBookMove);
  OpponentMoves("Nc6");
  // After 2...Nc6 the book has no entry, so the first out-of-book flag is set.
  EXPECT_TRUE(OutOfBookFlags(&game_).first);
  // A first search after a book move scoring -50 is reported as a bad exit from the book.
  EXPECT_EQ(EngineMoves("Bc4", -50, 8, 2, {"Bc4", "Nf6"}), kSearchedMove);
  EXPECT_TRUE(printed_.has(">Velmora has just left the opening book in a bad position...\n"));
  OpponentMoves("Nf6");
  EXPECT_TRUE(OutOfBookFlags(&game_).second);
  // Once the second flag is set, the book is not consulted, so the search's d3 is played even
  // though it was never looked up.
  EXPECT_EQ(EngineMoves("d3", 30, 9, 2, {"d3"}), kSearchedMove);  // the book is not asked again
  OpponentMoves("Bc5");
  EngineMoves("c3", 30, 9, 2, {"c3"});
  OpponentMoves("d6");
  EXPECT_FALSE(printed_.has(">Velmora has just made a gaffe...\n"));
  // From c3 at +30 to O-O at -15 is a fall of 45, at least the 40 the judgement tests need. The
  // printed line shows the position before c3 with both evals in pawns.
  EngineMoves("O-O", -15, 9, 3, {"O-O", "Ng4"});
  EXPECT_TRUE(printed_.has(">Velmora has just made a gaffe...\n"));
  EXPECT_TRUE(printed_.has(">r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - ; pv c3? d6! ; "
                           "eval: 0.3 => -0.15\n"));

  game_.tags.result = GameResult::kBlackWins;
  learn_from_result(game_, true, printed_.out(), book());

  // The first line is the position after 2.Nf3 with Black to move and ce 50, the book exit's -50
  // seen from the side to move. The second is the position where O-O was played.
  EXPECT_EQ(file_bytes(learn_file()),
            "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - id \"OB Learning\"; ce 50; acs 2; acd 8;\n"
            "r1bqk2r/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQK2R w KQkq - ce -15; acs 3; acd 9; pm O-O; "
            "pv O-O Ng4;\n");
  // The loss is recorded only on e4 and Nf3, the book moves the engine played. Bc4 was a searched
  // move and stays unchanged, giving "2 changes".
  e4.engine_black_wins = 1;
  e4.flags = kBookEngineLost;
  nf3.engine_black_wins = 1;
  nf3.flags = kBookEngineLost;
  BookRecord found;
  EXPECT_TRUE(book_find(e4.key, found, book()) && found == e4);
  EXPECT_TRUE(book_find(nf3.key, found, book()) && found == nf3);
  EXPECT_TRUE(book_find(bc4.key, found, book()) && found == bc4);
  EXPECT_TRUE(printed_.has(">Updating '" + book() + "' : 2 changes\n"));

  // A new start: what was learned comes back and turns the choice after 1.e4 e5.
  LearnedStore reloaded;
  Printed startup;
  load_learning_at_startup(reloaded, startup.out(), learn_file());
  EXPECT_EQ(startup.lines,
            std::vector<std::string>{">2 positions loaded from '" + learn_file() + "' (0 duplicated)\n"});
  const EpdRecord afterE5 = position_after({"e4", "e5"});
  const LearnedStore nothing;
  BookSources fresh = sources(nothing);
  fresh.book_path = dir_.file("fresh.bin");
  // The fresh run uses an unlearned copy of the book and an empty store. The other run uses the
  // updated book and the reloaded lessons. Four draws of the random source show that each run's
  // choice does not depend on the draw.
  write_book(fresh.book_path, {book_entry(key_after({"e4", "e5", "Nf3"}), 30, 20, 0), bc4});
  std::set<std::string> before, after;
  for (unsigned draw = 0; draw < 4; ++draw) {
    bool had = false;
    before.insert(move_to_san(book_move(afterE5, 3, had, fresh, {}, [draw] { return draw; }), afterE5));
    after.insert(move_to_san(book_move(afterE5, 3, had, sources(reloaded), {}, [draw] { return draw; }), afterE5));
  }
  EXPECT_EQ(before, std::set<std::string>{"Nf3"});
  EXPECT_EQ(after, std::set<std::string>{"Bc4"});
}

// Each row sets the two learning switches and whether tablebases give a score, then gives the
// expected flags. The book move e5 is scored +10 and the following search -40, a fall of 50 that
// is also below -35 just after a book move.
TEST_F(LearningGameTest, EachLessonHasItsSwitchAndTablebasesKnowBetter) {
  write_book(book(), {book_entry(key_after({"e4", "e5"}), 20, 30, 0)});
  struct Case {
    bool blunder_learning, book_learning, tablebases_know;
    bool gaffe, left_book;
  };
  // Rows: both lessons on; blunder learning off, so no gaffe; book learning off, so no bad exit;
  // and a tablebase score present, which suppresses the gaffe but not the bad exit.
  const Case cases[] = {
      {true, true, false, true, true},
      {false, true, false, false, true},
      {true, false, false, true, false},
      {true, true, true, false, true},
  };
  for (const Case& c : cases) {
    // 1.e4 e5 with e5 from the book, then a search after 2.Nf3 that scores
    // -40 where the book move was given +10.
    game_ = GameRecord();
    game_.engine_side = kBlack;
    OpponentMoves("e4");
    EXPECT_EQ(EngineMoves("e5"), kBookMove);
    OpponentMoves("Nf3");
    game_.history()[1].score = 10;
    // The switches are filled in order: blunder learning first, then book learning.
    switches_ = {c.blunder_learning, c.book_learning};
    tablebases_ = [&c](const EpdRecord&) { return c.tablebases_know ? 0 : kNoScore; };
    const SearchOutcome search = search_result(-40, 7, 1, game_, {"Nc6"});
    game_.PlayMove(search.principal_variation[0], kSearchedMove);
    game_.history().back().score = -40;
    const AfterMoveLearning done = after_engine_move(game_, search, switches_, context());
    EXPECT_EQ(done.gaffe, c.gaffe);
    EXPECT_EQ(done.left_book_badly, c.left_book);
  }
}

// The learning file is 201 bytes and writes are limited to 100, so appending the lesson fails. The
// file keeps its bytes, and the lesson is still added to learned_ for the rest of the session.
TEST_F(LearningGameTest, ALessonThatCannotBeWrittenIsStillKeptForTheSession) {
  const std::string before(200, 'x');
  testing::write_bytes(learn_file(), before + "\n");
  EpdRecord record = position_after({"e4"});
  record.ce = -30;
  record.acd = 6;
  {
    testing::FileSizeLimit limit(100);
    EXPECT_FALSE(learn_position(record, nullptr, context()));
  }
  EXPECT_EQ(file_bytes(learn_file()), before + "\n");
  EXPECT_TRUE(learned_.Find(record.position.key));
  ASSERT_EQ(printed_.lines.size(), 1u);
  // rfind with position 0 checks that the message starts with this text; the rest of it is not
  // fixed.
  EXPECT_EQ(printed_.lines[0].rfind(">Can't write '", 0), 0u);
}

}  // namespace
}  // namespace velmora
