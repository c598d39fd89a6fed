#include <gtest/gtest.h>

#include "board_test_support.h"
#include "eval/piece_square_tables.h"

namespace velmora {
namespace {

// The tables are global: every test leaves them built for white, as at start-up.
class PieceSquareTablesTest : public ::testing::Test {
 protected:
  void TearDown() override { rebuild_piece_square_tables(kWhite); }
};

struct Entry {
  int side;
  int kind;
  int square;
  int opening;
  int endgame;
};

void expect_entries(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) {
    EXPECT_EQ(g_piece_square_tables.opening[e.side][e.kind][e.square], e.opening)
        << "side " << e.side << " kind " << e.kind << " square " << e.square;
    EXPECT_EQ(g_piece_square_tables.endgame[e.side][e.kind][e.square], e.endgame)
        << "side " << e.side << " kind " << e.kind << " square " << e.square;
  }
}

TEST_F(PieceSquareTablesTest, BlackReadsTheMirroredSquare) {
  expect_entries({
      {kWhite, kKnight, 6, -20, -20},   // g1
      {kBlack, kKnight, 62, -20, -20},  // g8
      {kWhite, kKing, 0, -10, -20},     // a1
      {kWhite, kKing, 4, 0, 10},        // e1
      {kBlack, kKing, 63, -10, -20},    // h8
      {kWhite, kRook, 8, -5, 0},        // a2
      {kWhite, kQueen, 27, 15, 20},     // d4
      {kBlack, kBishop, 49, 4, 4},      // b7, as b2 for white
      {kWhite, kPawn, 27, 0, 0},        // pawns stay out of the sums
  });
  EXPECT_EQ(g_piece_square_tables.pawn[kWhite][27], 12);
  EXPECT_EQ(g_piece_square_tables.pawn[kBlack][35], 12);
  EXPECT_EQ(g_piece_square_tables.pawn[kWhite][8], -10);
}

TEST_F(PieceSquareTablesTest, SeventhRankBonusForRooksAndQueens) {
  expect_entries({
      {kWhite, kRook, 51, 32, 28},  // d7: 7 + 25, 3 + 25
      {kBlack, kRook, 11, 32, 28},  // d2
      {kWhite, kQueen, 52, 14, 9},  // e7: 5 + 9, 0 + 9
      {kBlack, kQueen, 12, 14, 9},
  });
}

TEST_F(PieceSquareTablesTest, FarCornersPunishOnlyTheRootSidesKnights) {
  rebuild_piece_square_tables(kWhite);
  expect_entries({
      {kWhite, kKnight, 56, -225, -80},  // a8
      {kWhite, kKnight, 62, -100, -25},  // g8
      {kWhite, kKnight, 55, -100, -25},  // h7
      {kBlack, kKnight, 0, -80, -80},    // a1, not patched
  });
  rebuild_piece_square_tables(kBlack);
  expect_entries({
      {kBlack, kKnight, 0, -225, -80},
      {kBlack, kKnight, 9, -100, -25},   // b2
      {kWhite, kKnight, 56, -80, -80},
  });
}

TEST_F(PieceSquareTablesTest, RecomputedSumsMatchIncrementalOnes) {
  // Knights on g7 and b2: their values depend on the root side.
  const EpdRecord record = testing::record_of("k7/6N1/8/8/8/8/1n6/4K3 w - -");
  rebuild_piece_square_tables(kBlack);
  Position pos = record.position;
  recompute_piece_square_sums(pos);
  const Position fresh = testing::rebuilt(pos, kWhite);  // put_piece adds with the new tables
  EXPECT_EQ(pos.psq_opening, fresh.psq_opening);
  EXPECT_EQ(pos.psq_endgame, fresh.psq_endgame);
  // g7 goes from -100 to -25 for white, b2 from -25 to -100 for black (subtracted).
  EXPECT_EQ(pos.psq_opening - record.position.psq_opening, 75 + 75);
}

}  // namespace
}  // namespace velmora
