/*
 * Tests how a book move is chosen. book_candidates gathers, for each legal move, what the book
 * file, the learned store and the style callback know about the position it leads to. book_weight
 * turns a candidate into a weight and a formula text, and book_line prints it. book_move picks
 * among the moves near the best weight, using an injected random draw so the tests can list every
 * outcome. The BookChoiceTest fixture points BookSources at z_book.bin in a scratch folder, and
 * the positions and keys come from move lists through key_after and position_after.
 */
#include "book/book_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "book/book_weight.h"
#include "book/learned_store.h"
#include "book_test_support.h"
#include "host/game_record.h"
#include "position/movegen.h"
#include "position/notation.h"

namespace velmora {
namespace {

using testing::book_entry;
using testing::key_after;
using testing::move_in;
using testing::position_after;
using testing::Printed;
using testing::ScratchDir;
using testing::write_book;
using testing::write_bytes;

// Builds the learned-store entry for an analysis at depth 10 with the given score, keyed as the
// position key given.
TTEntry learned(uint64_t key, int score) {
  EpdRecord record;
  record.position.key = key;
  record.acd = 10;
  record.ce = score;
  return *learned_entry(record);
}

// Which moves a choice can give: the book asked with every draw of the random source.
std::set<std::string> possible_choices(const EpdRecord& position, int ply, const BookSources& sources) {
  std::set<std::string> moves;
  // Each draw value from 0 to 5 is handed to book_move as its random source. An empty move is
  // recorded as "none" so that a position with no choice still shows up in the set.
  for (unsigned draw = 0; draw < 6; ++draw) {
    bool hadCandidates = false;
    const Move move = book_move(position, ply, hadCandidates, sources, {}, [draw] { return draw; });
    moves.insert(move == kEmptyMove ? "none" : move_to_san(move, position));
  }
  return moves;
}

class BookChoiceTest : public ::testing::Test {
 protected:
  std::string book() const { return dir_.file("z_book.bin"); }
  // Only the book path is set; there is no learned store and no style callback.
  BookSources sources() const {
    BookSources s;
    s.book_path = book();
    return s;
  }
  ScratchDir dir_;
};

TEST_F(BookChoiceTest, CandidatesCarryWhatTheBooksKnow) {
  BookRecord e4 = book_entry(key_after({"e4"}), 30, 15, 5);
  e4.engine_white_wins = 2;
  e4.engine_black_wins = 1;
  e4.flags = kBookEngineWon | kBookEngineLost | 0x0100;  // only bits 0..5 annotate
  BookRecord d4 = book_entry(key_after({"d4"}), 10, 10, 0);
  d4.score = 25;
  const BookRecord nf3 = book_entry(key_after({"Nf3"}), 0, 0, 0);
  write_book(book(), {e4, d4, nf3});

  LearnedStore store;
  store.Add(learned(key_after({"Nf3"}), 40));
  store.Add(learned(key_after({"d4"}), 99));  // the book's own score comes first
  BookSources s = sources();
  s.learned = &store;
  s.style = [](uint64_t key) -> std::optional<int> {
    if (key == key_after({"c4"})) return kInteresting;
    return std::nullopt;
  };

  const EpdRecord start = position_after({});
  std::map<std::string, BookCandidate> found;
  // Candidates are keyed by SAN, so found holds e4, d4 and Nf3 from the book plus c4 from the
  // style callback.
  for (const BookCandidate& c : book_candidates(start, 1, s)) found[move_to_san(c.move, start)] = c;
  ASSERT_EQ(found.size(), 4u);

  const BookCandidate& e = found["e4"];
  EXPECT_EQ(e.ply, 1);
  EXPECT_EQ(e.side, kWhite);
  EXPECT_EQ(e.score, kNoScore);
  // e4 has 30 + 15 + 5 = 50 games and scores (30 + 5/2) / 50 = 0.65 for white. The engine played 2
  // + 1 = 3 games and won 2 of them (4 of 6 half-points). Its share is 53/73: 50 book games plus 3
  // engine games, out of 53 + 20 for d4 + 0 for Nf3.
  EXPECT_DOUBLE_EQ(e.games, 50);
  EXPECT_DOUBLE_EQ(e.book_fraction, 0.65);
  EXPECT_DOUBLE_EQ(e.engine_games, 3);
  EXPECT_DOUBLE_EQ(e.engine_fraction, 4.0 / 6);
  EXPECT_DOUBLE_EQ(e.share, 53.0 / 73);
  EXPECT_EQ(e.won, 1);
  EXPECT_EQ(e.lost, 1);
  EXPECT_EQ(e.annotation, 0);

  EXPECT_EQ(found["d4"].score, -25);  // the stored score is for black, to move after d4
  // Nf3 has no book score, so the learned 40 for black becomes -40. With no games, its share is 0.
  EXPECT_EQ(found["Nf3"].score, -40);
  EXPECT_DOUBLE_EQ(found["Nf3"].share, 0);
  EXPECT_EQ(found["c4"].annotation, kInteresting);
  EXPECT_DOUBLE_EQ(found["c4"].games, 0);

  // For black the fractions turn round.
  write_book(book(), {book_entry(key_after({"e4", "e5"}), 30, 20, 0)});
  // After e4, black's fraction of 30 white wins and 20 black wins out of 50 is 20/50 = 0.4.
  const std::vector<BookCandidate> replies = book_candidates(position_after({"e4"}), 2, sources());
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].side, kBlack);
  EXPECT_DOUBLE_EQ(replies[0].book_fraction, 0.4);
}

TEST(BookWeight, FollowsAnnotationsSharesScoresAndTheEnginesResults) {
  struct Case {
    const char* name;
    BookCandidate candidate;
    double weight;
  };
  const auto plain = [](int ply, double fraction) {
    BookCandidate c;
    c.ply = ply;
    c.games = 50;
    c.share = 0.5;
    c.book_fraction = fraction;
    return c;
  };
  const auto with = [](BookCandidate c, auto change) {
    change(c);
    return c;
  };
  const Case cases[] = {
      {"!!", with(plain(5, 0.1), [](BookCandidate& c) { c.annotation = kBrilliant; }), 100},
      {"!", with(plain(5, 0.1), [](BookCandidate& c) { c.annotation = kGoodMove; }), 10},
      {"!?", with(plain(5, 0.1), [](BookCandidate& c) { c.annotation = kInteresting; }), 5},
      {"?", with(plain(5, 0.9), [](BookCandidate& c) { c.annotation = kMistake; }), 0},
      {"??", with(plain(5, 0.9), [](BookCandidate& c) { c.annotation = kBlunder; }), 0},
      {"?!", with(plain(5, 0.9), [](BookCandidate& c) { c.annotation = kDubious; }), 0},
      {"rarely played", with(plain(5, 0.9), [](BookCandidate& c) { c.share = 0.09; }), 0},
      {"two games", with(plain(5, 0.9), [](BookCandidate& c) { c.games = 1, c.engine_games = 1; }), 0},
      {"three games", with(plain(5, 0.9), [](BookCandidate& c) {
         c.games = 2, c.engine_games = 1, c.engine_fraction = 0.9;
       }), 0.9},
      {"games alone give the book's fraction", plain(5, 0.6), 0.6},
      {"first move: the engine counts a quarter", with(plain(1, 0.6), [](BookCandidate& c) {
         c.score = 100, c.engine_games = 4, c.engine_fraction = 0.5;
       }), (0.6 + 0.75 * 0.5 + 0.5 * 0.15) / 1.65},
      {"one lost engine game early counts half", with(plain(3, 0.6), [](BookCandidate& c) {
         c.engine_games = 1, c.engine_fraction = 0;
       }), (0.6 + 0.6 * 0.5) / 1.8},
      {"the score counts fully from ply 10", with(plain(12, 0.6), [](BookCandidate& c) { c.score = 0; }),
       (0.6 + 0.5 + 0.6 * 0.6) / 2.6},
      {"white below -35 after ply 10", with(plain(11, 0.6), [](BookCandidate& c) { c.score = -36; }), 0},
      {"white at -35", with(plain(11, 0.6), [](BookCandidate& c) { c.score = -35; }),
       (0.6 + (0.5 - 0.0875) + 0.36) / 2.6},
      {"black at -45", with(plain(11, 0.6), [](BookCandidate& c) { c.side = kBlack, c.score = -45; }),
       (0.6 + (0.5 - 0.1125) + 0.36) / 2.6},
      {"black below -45", with(plain(11, 0.6), [](BookCandidate& c) { c.side = kBlack, c.score = -46; }), 0},
      {"unknown ply", with(plain(-1, 0.6), [](BookCandidate& c) { c.score = -36; }), 0},
      {"ply 10 keeps a bad score", with(plain(10, 0.6), [](BookCandidate& c) { c.score = -300; }),
       (0.6 + 0.25 + 0.36) / 2.6},
  };
  for (const Case& c : cases) {
    std::string formula;
    EXPECT_NEAR(book_weight(c.candidate, formula), c.weight, 1e-12) << c.name;
  }
  std::string formula;
  book_weight(plain(5, 0.6), formula);
  // For a plain candidate the formula lists three weighted terms. An annotated move has a fixed
  // weight, so its formula is empty.
  EXPECT_EQ(formula, "(0.48*60+0.24*60+0.29*60)");
  book_weight(with(plain(5, 0.6), [](BookCandidate& c) { c.annotation = kGoodMove; }), formula);
  EXPECT_EQ(formula, "");
}

TEST_F(BookChoiceTest, ListingLines) {
  BookRecord e4 = book_entry(key_after({"e4"}), 30, 15, 5);
  e4.engine_white_wins = 2;
  e4.engine_black_wins = 1;
  BookRecord d4 = book_entry(key_after({"d4"}), 10, 10, 0);
  d4.score = 25;
  d4.flags = kGoodMove;
  write_book(book(), {e4, d4});
  const EpdRecord start = position_after({});
  std::map<std::string, std::string> lines;
  for (const BookCandidate& c : book_candidates(start, 1, sources())) {
    lines[move_to_san(c.move, start)] = book_line(start, c);
  }
  // The points are the weight times 100. e4's weight of 0.65 prints as 65 Pts, and d4's "!" weight
  // of 10 prints as 1000 Pts. d4's score of -25 is shown as -0.25 beside the move.
  EXPECT_EQ(lines["e4"],
            "    e4 73% (    50 games) scoring 65%, Velmora scored 67% (   3 games) => 65 Pts "
            "(0.61*65+0.30*65+0.09*67)");
  EXPECT_EQ(lines["d4"], "!   d4{-0.25} 27% (    20 games) scoring 50%" + std::string(32, ' ') + " => 1000 Pts ");
}

TEST_F(BookChoiceTest, KeepsTheMovesWithinFiveHundredthsOfTheBest) {
  struct Case {
    int second_white_wins;
    std::set<std::string> choices;
  };
  // Fifty games each: the weights are the white scores, 0.52 for e4.
  const Case cases[] = {{24, {"e4", "d4"}} /* 0.49 with one draw */, {23, {"e4"}} /* 0.46 */};
  for (const Case& c : cases) {
    // The draw is in the first case only. That gives d4 24.5/50 = 0.49, within 0.05 of e4's 0.52.
    // The second case has 23 wins and 27 losses, which is 0.46 and falls out.
    const bool draw = c.second_white_wins == 24;
    write_book(book(), {book_entry(key_after({"e4"}), 26, 24, 0),
                        book_entry(key_after({"d4"}), c.second_white_wins, 50 - c.second_white_wins - draw, draw)});
    EXPECT_EQ(possible_choices(position_after({}), 1, sources()), c.choices);
  }

  Printed printed;
  bool hadCandidates = false;
  // Draw 0 picks e4. The printout lists both candidates, best first.
  const Move move = book_move(position_after({}), 1, hadCandidates, sources(), printed.out(), [] { return 0u; });
  EXPECT_EQ(move, move_in(position_after({}), "e4"));
  EXPECT_TRUE(hadCandidates);
  ASSERT_EQ(printed.lines.size(), 2u);  // best first
  EXPECT_EQ(printed.lines[0].substr(0, 6), "    e4");
  EXPECT_EQ(printed.lines[1].substr(0, 6), "    d4");
}

TEST_F(BookChoiceTest, ReportsCandidatesThatNoneQualified) {
  // e4 has only two games, so its weight is 0, and d4 has none. hadCandidates is still set, yet no
  // move is chosen.
  write_book(book(), {book_entry(key_after({"e4"}), 1, 1, 0), book_entry(key_after({"d4"}), 0, 0, 0)});
  Printed printed;
  bool hadCandidates = false;
  EXPECT_EQ(book_move(position_after({}), 1, hadCandidates, sources(), printed.out()), kEmptyMove);
  EXPECT_TRUE(hadCandidates);
  EXPECT_EQ(printed.lines.size(), 1u);  // d4 has nothing to show

  // hadCandidates starts out true to show that book_move resets it when no book record matches
  // after a3. No line is printed for that position.
  hadCandidates = true;
  EXPECT_EQ(book_move(position_after({"a3"}), 2, hadCandidates, sources(), printed.out()), kEmptyMove);
  EXPECT_FALSE(hadCandidates);
  EXPECT_EQ(printed.lines.size(), 1u);
}

TEST_F(BookChoiceTest, StyleAnnotationsOverruleTheGames) {
  // e4's 900 wins and 100 losses lose to a "?" from the style. b3 is chosen from the style's "!!"
  // alone, although the book has no games for it.
  write_book(book(), {book_entry(key_after({"e4"}), 900, 100, 0), book_entry(key_after({"d4"}), 600, 400, 0)});
  BookSources s = sources();
  s.style = [](uint64_t key) -> std::optional<int> {
    if (key == key_after({"e4"})) return kMistake;
    if (key == key_after({"b3"})) return kBrilliant;
    return std::nullopt;
  };
  EXPECT_EQ(possible_choices(position_after({}), 1, s), std::set<std::string>{"b3"});
  s.style = [](uint64_t key) -> std::optional<int> {
    if (key == key_after({"e4"})) return kMistake;
    return std::nullopt;
  };
  EXPECT_EQ(possible_choices(position_after({}), 1, s), std::set<std::string>{"d4"});
}

TEST_F(BookChoiceTest, AnUnwritableBookStillPlays) {
  write_book(book(), {book_entry(key_after({"e4"}), 30, 10, 0)});
  // The book is only read during a choice, so a file that cannot be written still yields e4.
  testing::UnwritableFile locked(book());
  EXPECT_EQ(possible_choices(position_after({}), 1, sources()), std::set<std::string>{"e4"});
}

TEST_F(BookChoiceTest, GarbageForABookGivesLegalMovesOrNone) {
  std::string garbage;
  uint32_t state = 12345;
  // A fixed linear congruential sequence makes the same garbage each run. Its length of 24 * 400 +
  // 11 bytes is not a whole number of 24-byte records.
  for (int i = 0; i < 24 * 400 + 11; ++i) {
    state = state * 1103515245 + 12345;
    garbage += static_cast<char>(state >> 24);
  }
  write_bytes(book(), garbage);
  for (const EpdRecord& position : {position_after({}), position_after({"e4"}), position_after({"e4", "c5"})}) {
    bool hadCandidates = false;
    const Move move = book_move(position, 1, hadCandidates, sources(), {});
    // Garbage may give no move, but any move it does give must be among the position's legal
    // moves.
    if (move != kEmptyMove) {
      const std::vector<Move> legal = legal_moves(position);
      EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end());
    }
  }
}

TEST(BookApplicable, UntilTheEngineSearchedWhereTheBookKnewNothing) {
  struct Case {
    std::vector<int> kinds;
    bool applicable;
  };
  // The book stays applicable until the engine searches after having played a book move.
  // kSearchedOffBook does not end it, and a search before any book move does not end it either.
  const Case cases[] = {
      {{}, true},
      {{kSearchedMove}, true},
      {{kSearchedMove, kOpponentMove}, true},
      {{kBookMove, kOpponentMove, kBookMove}, true},
      {{kBookMove, kSearchedMove, kOpponentMove}, false},
      {{kBookMove, kSearchedOffBook, kOpponentMove}, true},
      {{kBookMove, kOpponentMove, kSearchedMove, kOpponentMove}, false},
  };
  const char* moves[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
  for (const Case& c : cases) {
    GameRecord game;
    // kinds[i] tags the i-th half-move of Nf3 Nf6 Ng1 Ng8, a sequence that stays legal for all
    // four plies.
    for (std::size_t i = 0; i < c.kinds.size(); ++i) game.PlayMove(move_in(game.current(), moves[i]), c.kinds[i]);
    EXPECT_EQ(book_applicable(game), c.applicable) << c.kinds.size() << " plies";
  }
}

}  // namespace
}  // namespace velmora
