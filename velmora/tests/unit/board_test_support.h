#pragma once
// Helpers shared by the board tests: reading positions, capturing the board
// code's console messages, and rebuilding a position from its board alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/diagnostics.h"
#include "position/notation.h"
#include "position/position.h"

namespace velmora::testing {

inline EpdRecord record_of(const std::string& fen) {
  EpdRecord record;
  EXPECT_TRUE(parse_epd(record, fen, false)) << fen;
  return record;
}

// Collects what the board code reports while it lives.
class CapturedMessages {
 public:
  CapturedMessages() {
    text().clear();
    set_message_sink([](const std::string& message) { text() += message; });
  }
  ~CapturedMessages() { set_message_sink(nullptr); }
  const std::string& str() const { return text(); }
  void clear() { text().clear(); }

 private:
  static std::string& text() {
    static std::string captured;
    return captured;
  }
};

// The position as put_piece builds it from the board alone, with the key for
// `side` and the phase; equal field by field to a correctly updated one.
inline Position rebuilt(const Position& pos, int side) {
  Position fresh;
  clear(fresh);
  for (int square = 0; square < 64; ++square)
    if (pos.board[square] != 0) put_piece(fresh, square, pos.board[square]);
  fresh.key = compute_key(fresh, side);
  return fresh;
}

struct PerftCase {
  std::string name;
  std::string fen;
  std::vector<uint64_t> counts;  // leaves at depth 1, 2, ...
};

// The legal move a text names in the record's position.
inline Move move_of(const EpdRecord& record, const std::string& text) {
  Move move = kEmptyMove;
  int annotation = 0;
  EXPECT_TRUE(parse_move(record, text, move, annotation)) << text;
  return move;
}

}  // namespace velmora::testing
