// Endgame knowledge: the drawish scale and the king-and-pawn table.
#include <gtest/gtest.h>

#include <string>

#include "eval/board_geometry.h"
#include "eval/drawish_scale.h"
#include "eval/kpk.h"
#include "eval_test_support.h"

namespace velmora {
namespace {

using testing::mirrored_fen;

Position position_of(const std::string& fen) {
  EpdRecord record;
  EXPECT_TRUE(parse_epd(record, fen, true)) << fen;
  return record.position;
}

struct ScaleCase {
  const char* name;
  const char* fen;
  int white_strong;  // drawish_scale(pos, white)
};

TEST(DrawishScale, Cases) {
  const ScaleCase cases[] = {
      {"light bishop, h-pawn, king on h8", "7k/8/8/8/8/8/7P/4KB2 w - -", 10},
      {"dark bishop covers h8", "7k/8/8/8/8/8/7P/4K1B1 w - -", 100},
      {"defending king behind the pawn", "8/8/8/7P/8/6k1/8/4KB2 w - -", 100},
      {"defending king two files away", "5k2/8/8/8/8/8/7P/4KB2 w - -", 100},
      {"defending king ahead of the most advanced pawn", "8/8/7k/8/7P/8/7P/4KB2 w - -", 10},
      {"pawns on two files", "7k/8/8/8/8/8/6PP/4KB2 w - -", 100},
      {"lone bishop", "4k3/8/8/8/8/8/8/2B1K3 w - -", 20},
      {"lone knight", "4k3/8/8/8/8/8/8/1N2K3 w - -", 20},
      {"a minor against pawns: material exactly 325", "4k3/4p3/8/8/8/8/8/2B1K3 w - -", 20},
      {"two knights", "4k3/8/8/8/8/8/8/1N2KN2 w - -", 10},
      {"two knights against a pawn", "4k3/4p3/8/8/8/8/8/1N2KN2 w - -", 100},
      {"rook and bishop against rook: one minor ahead", "3rk3/8/8/8/8/8/8/2B1K2R w - -", 20},
      {"rook and bishop against rook and pawn", "3rk3/4p3/8/8/8/8/8/2B1K2R w - -", 30},
      {"rook and knight against rook and pawn", "3rk3/4p3/8/8/8/8/8/1N2K2R w - -", 30},
      {"opposite bishops", "4k3/8/4b3/8/8/8/4P3/2B1K3 w - -", 50},
      {"bishops of one colour", "4k3/8/3b4/8/8/8/4P3/2B1K3 w - -", 100},
      {"three pieces", "4k3/8/8/8/8/8/8/1NB1KB2 w - -", 100},
      {"a queen on the board", "4k3/8/8/8/8/8/8/3QK3 w - -", 100},
      {"middlegame phase", kStartFen, 100},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(drawish_scale(position_of(c.fen), kWhite), c.white_strong) << c.name;
    EXPECT_EQ(drawish_scale(position_of(mirrored_fen(c.fen)), kBlack), c.white_strong) << c.name << " (mirrored)";
  }
}

TEST(DrawishScale, ScalingTruncatesTowardZero) {
  EXPECT_EQ(scale_score(650, 50), 325);
  EXPECT_EQ(scale_score(-651, 50), -325);
  EXPECT_EQ(scale_score(-651, 100), -651);
  EXPECT_EQ(scale_score(99, 10), 9);
}

// The table against classic king-and-pawn facts, with the strong side to move.
TEST(KingPawnKing, TableAgreesWithKnownPositions) {
  const auto sq = [](const char* name) { return make_square(name[0] - 'a', name[1] - '1'); };
  const struct {
    const char* pawn;
    const char* strong_king;
    const char* weak_king;
    bool drawn;
  } cases[] = {
      {"e5", "e6", "e8", false},  // king on the sixth in front of the pawn
      {"d4", "d6", "d8", false},
      {"e2", "e1", "e3", true},   // blockaded from the front
      {"a6", "b5", "a8", true},   // rook pawn, defender in the corner
      {"a2", "h1", "a8", true},
      {"a5", "b7", "h1", false},  // the rook pawn runs through
      {"c7", "a8", "c8", true},   // nothing but stalemate or the loss of the pawn
      {"d4", "d5", "d7", true},   // king in front but the defender holds the opposition
      {"d2", "d5", "d7", false},  // ... unless the pawn has a spare tempo
  };
  for (const auto& c : cases)
    EXPECT_EQ(kpk_drawn_strong_to_move(sq(c.pawn), sq(c.strong_king), sq(c.weak_king)), c.drawn)
        << c.pawn << " " << c.strong_king << " " << c.weak_king;
}

}  // namespace
}  // namespace velmora
