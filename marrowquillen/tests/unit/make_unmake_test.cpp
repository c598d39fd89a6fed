#include "core/make_move.h"

#include "board_support.h"
#include "core/move_gen.h"
#include "core/notation.h"

namespace mq {
namespace {

// Every move of a tree: make keeps the incremental keys equal to keys built
// from scratch, and unmake gives back the board exactly.
void walk(Board& b, int depth, const std::string& path) {
  MoveList list;
  generate_all(b, list);
  for (int i = 0; i < list.count; ++i) {
    const BitMove m = list.moves[i];
    const Board before = b;
    Undo undo;
    make(b, m, undo);
    if (!king_attacked(b, before.side)) {
      ASSERT_EQ(b.key, compute_key(b)) << path << " " << m;
      ASSERT_EQ(b.pawn_key, compute_pawn_key(b)) << path << " " << m;
      ASSERT_EQ(b.material_key, compute_material_key(b)) << path << " " << m;
      ASSERT_EQ(b.check_kind, king_attacked(b, b.side)) << path << " " << m;
      ASSERT_TRUE(test::same_board(make_copy(before, m), b));
      if (depth > 1) walk(b, depth - 1, path + " " + std::to_string(m));
    }
    unmake(b, undo, m);
    ASSERT_TRUE(test::same_board(b, before)) << path << " " << m;
  }
}

TEST(MakeUnmake, KeysStayExactAndUnmakeRestores) {
  const char* const kPositions[] = {
      test::kKiwipete,
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 98 1",  // the clock runs past the end of the defined keys
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  };
  for (const char* fen : kPositions) {
    Board b = test::board_from(fen);
    walk(b, 3, fen);
  }
  test::Chess960Mode chess960;
  Board b = test::board_from("1r1k2r1/8/8/8/8/8/8/1R1K2R1 w KQkq - 0 1");
  walk(b, 3, "960");
}

TEST(MakeUnmake, CastlingMovesKingAndRookAndTakesTheRights) {
  struct Case {
    const char* fen;
    const char* move;  // coordinate text
    const char* after;
    bool chess960;
  };
  const Case kCases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1", false},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 1 2", false},
      // A rook that captures a castling rook takes that right too.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", "R3k2r/8/8/8/8/8/8/4K2R b Kk - 0 1", false},
      // Chess960: the king stays on g1, the rook goes to f1.
      {"6k1/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", "6k1/8/8/8/8/8/8/5RK1 b - - 1 1", true},
      // Chess960: king b1 to c1, rook a1 to d1.
      {"1k6/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", "1k6/8/8/8/8/8/8/2KR4 b - - 1 1", true},
  };
  for (const Case& c : kCases) {
    g_chess960 = c.chess960;
    Board b = test::board_from(c.fen);
    const BitMove m = parse_coordinate(b, c.move);
    ASSERT_TRUE(is_legal(b, m)) << c.fen << " " << c.move;
    const Board after = make_copy(b, m);
    const int full_move = b.side == kBlack ? 2 : 1;
    EXPECT_EQ(to_fen(after, full_move), c.after) << c.fen << " " << c.move;
    EXPECT_TRUE(after.castling & (b.side == kWhite ? kWhiteCastled : kBlackCastled) || move_kind(m) != kCastling);
  }
  g_chess960 = false;
}

}  // namespace
}  // namespace mq
