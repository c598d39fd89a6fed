#pragma once
// Helpers of the evaluation tests: a position ready to evaluate (tables built
// for the chosen root side, node set up from the FEN) and colour mirroring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

#include "eval/evaluation.h"
#include "eval/piece_square_tables.h"
#include "position/position.h"
#include "position/search_node.h"
#include "search/search_statistics.h"

namespace velmora::testing {

// The FEN seen from the other side: ranks flipped, colours and side to move
// swapped, castling letters swapped.
inline std::string mirrored_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side, castling, en_passant;
  in >> placement >> side >> castling >> en_passant;
  std::string ranks[8];
  std::istringstream rows(placement);
  for (int i = 0; i < 8; ++i) std::getline(rows, ranks[i], '/');
  std::string flipped;
  for (int i = 7; i >= 0; --i) {
    for (char& c : ranks[i]) c = std::isupper(c) ? std::tolower(c) : std::toupper(c);
    flipped += ranks[i] + (i > 0 ? "/" : "");
  }
  std::string rights;
  if (castling == "-") {
    rights = "-";
  } else {
    for (char c : std::string("KQkq"))
      if (castling.find(std::isupper(c) ? std::tolower(c) : std::toupper(c)) != std::string::npos) rights += c;
  }
  if (en_passant != "-") en_passant[1] = en_passant[1] == '3' ? '6' : '3';
  return flipped + " " + (side == "w" ? "b" : "w") + " " + rights + " " + en_passant;
}

// The board of a FEN, with the tables as they stand.
inline Position position_of(const std::string& fen) {
  EpdRecord record;
  EXPECT_TRUE(parse_epd(record, fen, true)) << fen;
  return record.position;
}

// One position set up for evaluation with the tables of its root side.
class EvalPosition {
 public:
  explicit EvalPosition(const std::string& fen, int rootSide = kWhite) : context_(statistics_) {
    EXPECT_TRUE(parse_epd(record_, fen, true)) << fen;
    rebuild_piece_square_tables(rootSide);
    recompute_piece_square_sums(record_.position);
    init_root_node(node_, record_, 0);
    context_.root_side = rootSide;
  }
  // Other tests expect the tables of a white root.
  ~EvalPosition() { rebuild_piece_square_tables(kWhite); }
  EvalPosition(const EvalPosition&) = delete;
  EvalPosition& operator=(const EvalPosition&) = delete;

  int evaluate(int alpha = -kInfinity, int beta = kInfinity) {
    return velmora::evaluate(node_, alpha, beta, record_.position, context_);
  }
  const Position& position() const { return record_.position; }
  Position& position() { return record_.position; }
  const SearchNode& node() const { return node_; }
  EvaluationContext& context() { return context_; }
  const SearchStatistics& statistics() const { return statistics_; }

 private:
  EpdRecord record_;
  SearchNode node_;
  SearchStatistics statistics_;
  EvaluationContext context_;
};

}  // namespace velmora::testing
