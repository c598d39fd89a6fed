/*
 * Builds a search node from a FEN string with its moves already generated, so the ordering tests
 * can pick moves by coordinate text and read the list back as text after reordering. The
 * constructor must run in the order shown: parse, then root-node setup, then generation. `move`
 * and `texts` only read `record` and `node`.
 */
#pragma once
// A node with its legal moves generated, for the move-ordering tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/movegen.h"
#include "position/notation.h"
#include "position/position.h"
#include "position/search_node.h"

namespace velmora::testing {

struct OrderingNode {
  // The node is built from the record's position and side, and the move list is generated into
  // `node.moves` using the node's own check, castling and en passant state. A FEN that fails to
  // parse is reported as a test failure, but the object is still built.
  explicit OrderingNode(const std::string& fen) {
    EXPECT_TRUE(parse_epd(record, fen, true)) << fen;
    init_root_node(node, record, 0);
    generate(record.position, record.side, node.check, node.castling, en_passant_square(node), true, node.moves);
  }

  // Returns kEmptyMove, with a test failure, when the text is not a move in the record's position.
  // The annotation the parser also produces is discarded.
  Move move(const std::string& text) const {
    Move m = kEmptyMove;
    int annotation = 0;
    EXPECT_TRUE(parse_move(record, text, m, annotation)) << text;
    return m;
  }

  // Converts the half-open slot range [from, to) of the current move list, so calling it after
  // Select shows the order Select left behind.
  std::vector<std::string> texts(int from, int to) const {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i)
      out.push_back(move_to_coordinate(node.moves.moves[i], node.castling, record.side, 0));
    return out;
  }

  EpdRecord record;
  SearchNode node;
};

}  // namespace velmora::testing
