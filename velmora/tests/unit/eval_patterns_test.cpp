// Material balance and the fixed patterns, including the three terms that
// depend on which side the engine is thinking for.
#include <gtest/gtest.h>

#include <string>

#include "eval/material.h"
#include "eval_test_support.h"

namespace velmora {
namespace {

using testing::EvalPosition;
using testing::mirrored_fen;
using testing::position_of;

TEST(Material, BalanceWithTheTradeDownTerm) {
  const struct {
    const char* fen;
    int balance;
  } cases[] = {
      {kStartFen, 0},
      {"4k3/pppp4/8/8/8/8/PPP5/4K3 w - -", -100},            // one pawn: no trade-down term
      {"4k3/ppp5/8/8/8/8/PPP5/R3K3 w - -", 500 + (3 - 0 - 1) * 16},
      {"4k3/ppp5/8/8/8/8/PPP5/Q3K3 w - -", 935 + (3 - 1 - 1) * 16},  // the queen counts twice
      {"q3k3/ppp5/8/8/8/8/PPP5/4K3 w - -", -935 + (1 - 3 + 1) * 16},
      {"4k3/8/8/8/8/8/PP6/4K3 w - -", 200 + 2 * 16},         // exactly 200 triggers it
      {"4k3/8/8/8/8/8/8/2B1K3 w - -", 325 - 16},
  };
  for (const auto& c : cases) EXPECT_EQ(material_balance(position_of(c.fen)), c.balance) << c.fen;
}

TEST(Material, BishopPairNeedsExactlyTwo) {
  EXPECT_EQ(bishop_pair(position_of("4k3/8/8/8/8/8/8/2B1KB2 w - -")), 30);
  EXPECT_EQ(bishop_pair(position_of("2b1kb2/8/8/8/8/8/8/4K3 w - -")), -30);
  EXPECT_EQ(bishop_pair(position_of("2b1kb2/8/8/8/8/8/8/2B1KB2 w - -")), 0);
  EXPECT_EQ(bishop_pair(position_of("4k3/8/8/8/8/8/8/1BB1KB2 w - -")), 0) << "three bishops";
}

struct TrappedCase {
  const char* name;
  const char* fen;
  int root_white;  // score with white as the root side
  int root_black;
};

TEST(Patterns, TrappedBishopsWeighTheRootSidesOwnBishopDouble) {
  const TrappedCase cases[] = {
      {"h7 behind g6", "1k6/7B/6p1/8/8/8/8/6K1 w - -", -150, -75},
      {"a7 behind b6", "7k/B7/1p6/8/8/8/8/6K1 w - -", -150, -75},
      {"b8 behind c7", "1B5k/2p5/8/8/8/8/8/6K1 w - -", -150, -75},
      {"g8 behind f7", "k5B1/5p2/8/8/8/8/8/6K1 w - -", -150, -75},
      {"a6 behind b5", "7k/8/B7/1p6/8/8/8/6K1 w - -", -40, -40},
      {"h7 and h6: one deduction of each kind", "1k6/7B/6pB/6p1/8/8/8/6K1 w - -", -190, -115},
      {"two trapped bishops: the first case only", "1B5k/2p4B/6p1/8/8/8/8/6K1 w - -", -150, -75},
      {"black a2 behind b3", "6k1/8/8/8/8/1P6/b7/6K1 w - -", 75, 150},
      {"black h3 behind g4", "6k1/8/8/8/6P1/7b/8/6K1 w - -", 40, 40},
      {"no pawn in front", "1k6/7B/8/8/8/8/8/6K1 w - -", 0, 0},
  };
  for (const TrappedCase& c : cases) {
    const Position pos = position_of(c.fen);
    EXPECT_EQ(trapped_bishops(pos, kWhite), c.root_white) << c.name;
    EXPECT_EQ(trapped_bishops(pos, kBlack), c.root_black) << c.name;
  }
}

TEST(Patterns, KingAttackPatternJudgesOnlyTheRootSidesKing) {
  // White king g1, f2 pawn, black pawn g3, black queen, black rook on the h-file.
  const std::string attacked = "k6r/8/8/8/8/3q2p1/5P2/3QR1K1 w - -";
  EXPECT_EQ(king_attack_pattern(position_of(attacked), kWhite), -325);
  EXPECT_EQ(king_attack_pattern(position_of(attacked), kBlack), 0);
  EXPECT_EQ(king_attack_pattern(position_of(mirrored_fen(attacked)), kBlack), 325);
  EXPECT_EQ(king_attack_pattern(position_of(mirrored_fen(attacked)), kWhite), 0);

  const char* missing[] = {
      "k6r/8/8/8/8/3q2pP/5P2/3QR1K1 w - -",  // a pawn on the h-file
      "k6r/8/8/8/8/6p1/5P2/3QR1K1 w - -",    // no black queen (and the endgame)
      "k5r1/8/8/8/8/3q2p1/5P2/3QR1K1 w - -", // the rook is not on the h-file
      "k6r/8/8/8/8/3q2p1/4P3/3QR1K1 w - -",  // no white f-pawn
      "k6r/8/8/8/8/3q1p2/5P2/3QR1K1 w - -",  // no pawn on g3 or g4
      "k6r/8/8/8/8/3q2p1/5P2/3QRK2 w - -",   // king on the f-file
  };
  for (const char* fen : missing) EXPECT_EQ(king_attack_pattern(position_of(fen), kWhite), 0) << fen;
  EXPECT_EQ(king_attack_pattern(position_of("k6r/8/8/8/6p1/3q4/5P2/3QR1K1 w - -"), kWhite), -325) << "g4";
}

TEST(Patterns, KingAttackPatternNeedsTheMiddlegame) {
  // Queen, rook and pawns only: phase 22.
  const Position pos = position_of("k6r/8/8/8/8/3q2p1/5P2/6K1 w - -");
  ASSERT_LE(pos.phase, 36);
  EXPECT_EQ(king_attack_pattern(pos, kWhite), 0);
}

// The root-side terms through the whole evaluation: the opening accumulator
// carries them while the phase is above 36, and nothing else differs.
TEST(Patterns, RootSideTermsInTheEvaluation) {
  const struct {
    const char* name;
    const char* fen;
    int root_white_minus_root_black;
  } cases[] = {
      {"own trapped bishop 150, the opponent's 75", "1k1q3r/7B/6p1/8/8/8/8/R2Q2K1 w - -", -75},
      {"white knight on h8: -225 for the root side, -80 otherwise", "1k1q3N/p7/8/8/8/8/P7/R2Q2K1 w - -", -145},
      {"white knight on g7: -100 for the root side, -25 otherwise", "1k1q4/p5N1/8/8/8/8/P7/R2Q2K1 w - -", -75},
      {"king attack on the root side's king", "k6r/8/8/8/8/3q2p1/5P2/3QR1K1 w - -", -325},
  };
  for (const auto& c : cases) {
    EvalPosition root_white(c.fen, kWhite);
    EvalPosition root_black(c.fen, kBlack);
    ASSERT_GT(root_white.position().phase, 36) << c.name;
    EXPECT_EQ(root_white.evaluate() - root_black.evaluate(), c.root_white_minus_root_black) << c.name;
  }
}

TEST(Patterns, TrappedBishopDoesNotCountInTheEndgame) {
  EvalPosition root_white("1k6/7B/6p1/8/8/8/8/6K1 w - -", kWhite);
  EvalPosition root_black("1k6/7B/6p1/8/8/8/8/6K1 w - -", kBlack);
  EXPECT_EQ(root_white.evaluate(), root_black.evaluate());
}

}  // namespace
}  // namespace velmora
