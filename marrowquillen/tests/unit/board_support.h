/*
 * Test helpers read a FEN into a board, failing the test if it is refused, compare two boards
 * field by field, and turn on the Chess960 flag for the span of a scope.
 */
#pragma once
// Boards for the tests, and a field-by-field comparison.
#include <gtest/gtest.h>

#include <string>

#include "core/board.h"

namespace mq::test {

// Starts from the start position, so a refused FEN, which leaves the board untouched, returns the
// start position along with the test failure.
inline Board board_from(const std::string& fen) {
  Board b = start_position();
  const FenResult r = set_from_fen(b, fen);
  EXPECT_TRUE(r.ok) << fen << ": " << r.error;
  return b;
}

inline bool same_board(const Board& a, const Board& b) {
  for (int c = 0; c < 2; ++c)
    for (int t = 0; t < 7; ++t)
      if (a.pieces[c][t] != b.pieces[c][t]) return false;
  for (int sq = 0; sq < 64; ++sq)
    if (a.squares[sq] != b.squares[sq]) return false;
  return a.occupied_90 == b.occupied_90 && a.occupied_45l == b.occupied_45l && a.occupied_45r == b.occupied_45r &&
         a.material[0] == b.material[0] && a.material[1] == b.material[1] && a.side == b.side &&
         a.en_passant == b.en_passant && a.clock == b.clock && a.castling == b.castling && a.key == b.key &&
         a.pawn_key == b.pawn_key && a.material_key == b.material_key && a.check_kind == b.check_kind;
}

// Turns UCI_Chess960 on for the life of the object.
struct Chess960Mode {
  Chess960Mode() { g_chess960 = true; }
  // Sets the flag to false, not back to whatever it held before construction.
  ~Chess960Mode() { g_chess960 = false; }
};

inline constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

}  // namespace mq::test
