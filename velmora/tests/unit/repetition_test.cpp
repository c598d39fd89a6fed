/*
 * Checks how search nodes detect draws by repetition and by the fifty-move rule. Game plays moves
 * from the start position and keeps the key of each position before a move, along with a
 * fifty-move counter. SearchLine starts a root node from the game's record and counter, then
 * chains one child node per move on its own copy of the record. is_repetition takes a node and the
 * game's earlier keys, so each test can choose which positions lie inside the search and which
 * only in the game.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board_test_support.h"
#include "position/make_move.h"
#include "position/notation.h"
#include "position/search_node.h"

namespace velmora {
namespace {

using testing::record_of;

// A game played from the start: the keys of its positions, the record of
// the last one and its fifty-move counter.
struct Game {
  EpdRecord record = record_of(kStartFen);
  std::vector<uint64_t> keys;  // positions before the current one
  int fifty = 0;

  void play(const std::vector<const char*>& moves) {
    for (const char* text : moves) {
      Move move;
      int annotation;
      ASSERT_TRUE(parse_move(record, text, move, annotation)) << text;
      keys.push_back(record.position.key);
      // The move is judged before apply_move: a capture or pawn move resets the count to 0, and
      // any other move adds one ply.
      fifty = is_capture(move) || is_pawn_like(move) ? 0 : fifty + 1;
      apply_move(record, move);
    }
  }
};

// Search nodes from a root, played on a copy of the position.
struct SearchLine {
  std::vector<SearchNode> nodes;
  EpdRecord record;

  // The root sits at index 0 and there is one node per move after it; the vector never grows
  // afterwards, so the node references handed to child_node stay valid.
  SearchLine(const Game& game, const std::vector<const char*>& moves) : nodes(moves.size() + 1), record(game.record) {
    init_root_node(nodes[0], record, game.fifty);
    for (size_t i = 0; i < moves.size(); ++i) {
      Move move;
      int annotation;
      EXPECT_TRUE(parse_move(record, moves[i], move, annotation)) << moves[i];
      apply_move(record, move);
      child_node(nodes[i + 1], nodes[i], move, record.position);
    }
  }
  const SearchNode& last() const { return nodes.back(); }
};

TEST(Repetition, OneRecurrenceInsideTheSearchIsADraw) {
  Game game;
  game.play({"e4", "e5"});
  // Nf3 Nc6 Ng1 Nb8 returns to the root position, while nodes[2], after Nf3 Nc6, is a new
  // position.
  const SearchLine line(game, {"Nf3", "Nc6", "Ng1", "Nb8"});
  EXPECT_EQ(line.last().key, line.nodes[0].key);
  EXPECT_TRUE(is_repetition(line.last(), game.keys));
  EXPECT_FALSE(is_repetition(line.nodes[2], game.keys));
}

TEST(Repetition, SearchLooksIntoTheGameBeyondTheRoot) {
  Game game;
  game.play({"e4", "e5", "Nf3", "Nc6"});
  const SearchLine line(game, {"Ng1", "Nb8"});
  EXPECT_TRUE(is_repetition(line.last(), game.keys));
  // The earlier occurrence lies only in the game keys, so without them no repetition is found.
  EXPECT_FALSE(is_repetition(line.last(), {}));
}

TEST(Repetition, TheRootNeedsTheThirdOccurrence) {
  Game game;
  game.play({"e4", "e5", "Nf3", "Nc6", "Ng1", "Nb8"});
  SearchNode root;
  init_root_node(root, game.record, game.fifty);
  // The position after e5 has occurred twice so far; four more moves make it three.
  EXPECT_FALSE(is_repetition(root, game.keys));
  game.play({"Nf3", "Nc6", "Ng1", "Nb8"});
  init_root_node(root, game.record, game.fifty);
  EXPECT_TRUE(is_repetition(root, game.keys));
}

TEST(Repetition, AnIrreversibleMoveEndsTheWindow) {
  // The same keys, but the counter says a pawn moved two plies ago.
  Game game;
  game.play({"e4", "e5"});
  SearchLine line(game, {"Nf3", "Nc6", "Ng1", "Nb8"});
  // A counter of 2 means only the last two plies can be reversed, so the equal key four plies back
  // is out of reach.
  line.nodes.back().fifty = 2;
  EXPECT_FALSE(is_repetition(line.last(), game.keys));
}

TEST(Repetition, FiftyMoveCounterAndDraw) {
  Game game;
  game.play({"e4", "e5"});
  const SearchLine line(game, {"Nf3", "Nc6", "Nxe5", "Nxe5", "Qh5"});
  EXPECT_EQ(line.nodes[1].fifty, 1);
  EXPECT_EQ(line.nodes[2].fifty, 2);
  EXPECT_EQ(line.nodes[3].fifty, 0);  // capture
  // The recapture also resets the counter to 0, so the queen move Qh5 makes it 1.
  EXPECT_EQ(line.nodes[5].fifty, 1);
  SearchNode node = line.last();
  node.fifty = 99;
  EXPECT_FALSE(is_fifty_move_draw(node));
  node.fifty = 100;
  EXPECT_TRUE(is_fifty_move_draw(node));
}

TEST(Repetition, RootNodeKeepsTheEnPassantSquare) {
  const EpdRecord record = record_of("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  SearchNode root;
  init_root_node(root, record, 0);
  EXPECT_EQ(en_passant_square(root), 43);
  EXPECT_EQ(root.ply, 0);
  EXPECT_EQ(root.parent, nullptr);
}

}  // namespace
}  // namespace velmora
