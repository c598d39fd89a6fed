// The evaluation entry on positions whose score can be worked out by hand,
// its lazy exit and the mirror symmetry of its terms.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "eval/evaluation.h"
#include "eval/kpk.h"
#include "eval_test_support.h"

namespace velmora {
namespace {

using testing::EvalPosition;
using testing::mirrored_fen;

struct HandChecked {
  std::string name;
  std::string fen;
  int score;  // white's point of view
};

// Figures: material (+16 per pawn minus pieces for a side two pawns up),
// then the piece-square sum of the phase, the pawn and piece terms, then the
// drawish scale.
TEST(Evaluation, HandCheckedPositions) {
  const HandChecked cases[] = {
      {"start position: everything cancels", std::string(kStartFen), 0},
      // 500 - 16 (one piece, no pawn), rook a1 0, kings e1/e8 cancel; +20
      // for the rook on a file without pawns.
      {"lone rook", "4k3/8/8/8/8/8/8/R3K3 w - -", 504},
      {"lone rook, black to move", "4k3/8/8/8/8/8/8/R3K3 b - -", 504},
      // 325 - 16 - 15 (bishop c1) + 12 (seven free squares) = 306, scaled to 20%.
      {"lone bishop", "4k3/8/8/8/8/8/8/2B1K3 w - -", 61},
      // 325 - 16 - 20 (knight b1) = 289, scaled to 20%.
      {"lone knight", "4k3/8/8/8/8/8/8/1N2K3 w - -", 57},
      // 425, bishop f1 -15, king e1 +10, black king h8 -(-20): 440; the h2
      // pawn -10 and -12 isolated, its passer value 9 (the king in front)
      // instead of the estimate 15; the bishop +12 for mobility: 439 at 10%.
      {"bishop and wrong rook pawn", "7k/8/8/8/8/8/7P/4KB2 w - -", 43},
      // King on the sixth in front of its pawn wins: 800 - 2 x 2 - 20 x 3.
      {"king and pawn, won, white to move", "4k3/8/4K3/4P3/8/8/8/8 w - -", 736},
      {"king and pawn, won, black to move", "4k3/8/4K3/4P3/8/8/8/8 b - -", 736},
      // Opposition: white to move cannot get past, black to move must give way.
      {"king and pawn, opposition lost", "8/4k3/8/4K3/4P3/8/8/8 w - -", 0},
      {"king and pawn, opposition won", "8/4k3/8/4K3/4P3/8/8/8 b - -", 714},
      {"king and pawn on the f-file, opposition lost", "8/5k2/8/5K2/5P2/8/8/8 w - -", 0},
      {"king and pawn on the f-file, opposition won", "8/5k2/8/5K2/5P2/8/8/8 b - -", 714},
      {"king and pawn, blockaded", "8/8/8/8/8/4k3/4P3/4K3 w - -", 0},
      {"rook pawn with the king in the corner", "k7/8/P7/1K6/8/8/8/8 w - -", 0},
      {"rook pawn with the king in the corner, black to move", "k7/8/P7/1K6/8/8/8/8 b - -", 0},
  };
  for (const HandChecked& c : cases) {
    EvalPosition pos(c.fen);
    EXPECT_EQ(pos.evaluate(), c.score) << c.name;
    EvalPosition mirror(mirrored_fen(c.fen), kBlack);
    EXPECT_EQ(mirror.evaluate(), -c.score) << c.name << " (colours mirrored)";
  }
}

TEST(Evaluation, AnyPieceTakesThePositionOffTheKingAndPawnPath) {
  EvalPosition drawn("8/4k3/8/4K3/4P3/8/8/8 w - -");
  ASSERT_EQ(drawn.evaluate(), 0);
  for (const char* fen : {"n7/4k3/8/4K3/4P3/8/8/8 w - -", "8/4k3/8/4K3/4P3/8/8/7B w - -",
                          "8/4k3/8/4K3/4P3/8/8/7r w - -", "8/4k3/8/4K3/4P3/8/8/Q7 w - -"}) {
    EvalPosition pos(fen);
    EXPECT_NE(pos.evaluate(), kpk_score(pos.node(), pos.position())) << fen;
  }
}

// A position and its colour mirror score exactly opposite when the root side
// is mirrored too. With the root side kept, three terms are not symmetric and
// are tested on their own (eval_patterns_test): the king-attack pattern (only
// the root side's king is judged), trapped bishops (150 for the root side's
// bishop, 75 for the opponent's) and the knight corner patch of the
// piece-square tables (root side's knights only).
TEST(Evaluation, MirroredPositionsScoreOpposite) {
  const char* fens[] = {
      kStartFen,
      "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
      "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq -",
      "1k1q3r/7B/6p1/8/8/8/8/R2Q2K1 w - -",
      "k6r/8/8/8/8/3q2p1/5P2/3QR1K1 w - -",
      "1k1q3N/p7/8/8/8/8/P7/R2Q2K1 b - -",
      "3rk3/4p3/8/8/8/8/8/2B1K2R w - -",
      "4k3/8/4b3/8/8/8/4P3/2B1K3 w - -",
      "4k3/8/8/8/8/8/8/1N2KN2 b - -",
      "6k1/5ppp/8/8/8/8/1PP5/1K1R4 w - -",
  };
  for (const char* fen : fens) {
    EvalPosition pos(fen, kWhite);
    EvalPosition mirror(mirrored_fen(fen), kBlack);
    EXPECT_EQ(mirror.evaluate(), -pos.evaluate()) << fen;
  }
}

TEST(Evaluation, LazyExitAnswersOutsideTheWindowWithoutTheFullEvaluation) {
  struct LazyCase {
    std::string name;
    std::string fen;
    int alpha;
    int beta;
    int expected;
    bool full;  // the full evaluation ran
  };
  const LazyCase cases[] = {
      {"full window: never lazy", "4k3/8/8/8/8/8/8/R3K3 w - -", -kInfinity, kInfinity, 504, true},
      {"inside the margin", "4k3/8/8/8/8/8/8/R3K3 w - -", 500, 501, 504, true},
      {"100 below alpha", "4k3/8/8/8/8/8/8/R3K3 w - -", 600, 601, 584, false},
      {"100 above beta", "4k3/8/8/8/8/8/8/R3K3 w - -", -1000, 300, 384, false},
      // A lone bishop ahead but scaled down: the fail-high exit waits for the scale.
      {"above beta while drawish", "4k3/8/8/8/8/8/8/2B1K3 w - -", -1000, 100, 61, true},
      // ... but below alpha the lazy score stands even though the scale would lower it.
      {"below alpha while ahead", "4k3/8/8/8/8/8/8/2B1K3 w - -", 500, 501, 394, false},
  };
  for (const LazyCase& c : cases) {
    EvalPosition pos(c.fen);
    EXPECT_EQ(pos.evaluate(c.alpha, c.beta), c.expected) << c.name;
    EXPECT_EQ(pos.statistics().evaluations, c.full ? 1 : 0) << c.name;
  }
}

// A lone-rook position whose key is a multiple of 100: the one position in a
// hundred that the check mode verifies.
std::string sampled_lone_rook_fen() {
  for (int rook = 0; rook < 64; ++rook) {
    for (int king = 0; king < 64; ++king) {
      if (rook == king || rook == 60 || king == 60 || king == 59 || king == 61 || king >= 51) continue;
      EpdRecord record;
      clear(record.position);
      put_piece(record.position, 60, -kKing);
      put_piece(record.position, king, kKing);
      put_piece(record.position, rook, kRook);
      record.position.key = compute_key(record.position, kWhite);
      if (record.position.key % 100 != 0) continue;
      const std::string fen = write_fen(record);
      EpdRecord check;
      if (parse_epd(check, fen, true)) return fen;
    }
  }
  return "";
}

TEST(Evaluation, LazyCheckModeSamplesOnePositionInAHundred) {
  const std::string sampled = sampled_lone_rook_fen();
  ASSERT_FALSE(sampled.empty());
  {
    EvalPosition pos(sampled);
    pos.context().check_lazy_eval = true;
    const int lazy = pos.evaluate(900, 901);
    EXPECT_EQ(pos.statistics().lazy_eval_checks, 1);
    EXPECT_EQ(pos.statistics().lazy_eval_errors, 0);
    EXPECT_EQ(pos.statistics().evaluations, 1);  // the verifying full evaluation
    // The lazy answer (without the piece terms) is the one returned.
    EXPECT_LE(lazy, 900);
    EXPECT_NE(lazy, pos.evaluate());
  }
  {
    EvalPosition pos(sampled);
    pos.context().check_lazy_eval = true;
    pos.evaluate();
    EXPECT_EQ(pos.statistics().lazy_eval_checks, 0) << "a full window is never verified";
  }
  {
    EvalPosition pos(sampled);
    pos.evaluate(900, 901);
    EXPECT_EQ(pos.statistics().lazy_eval_checks, 0) << "check mode off";
  }
}

TEST(Evaluation, SideToMoveFrameNegatesWindowAndScore) {
  EvalPosition pos("4k3/8/8/8/8/8/8/R3K3 b - -");
  EXPECT_EQ(evaluate_for_side_to_move(pos.node(), -kInfinity, kInfinity, pos.position(), pos.context()), -504);
  // Black's window (-700, -600) is white's (600, 700): 484 before the rook's
  // file bonus is lazily 584.
  EXPECT_EQ(evaluate_for_side_to_move(pos.node(), -700, -600, pos.position(), pos.context()), -584);
}

TEST(Evaluation, PawnHashProbesAreCounted) {
  EvalPosition pos(kStartFen);
  pos.evaluate();
  pos.evaluate();
  EXPECT_EQ(pos.statistics().pawn_hash_probes, 2);
  EXPECT_LE(pos.statistics().pawn_hash_misses, 2);
}

// Every term treats the colours alike once the root side is mirrored too: a
// hundred and twenty-six varied positions score exactly opposite.
TEST(Evaluation, PerftSuiteScoresOppositeWhenMirrored) {
  std::ifstream suite(std::string(VELMORA_TEST_DATA) + "/perftsuite-126.epd");
  ASSERT_TRUE(suite) << "perft suite missing";
  int positions = 0;
  for (std::string line; std::getline(suite, line);) {
    const std::string fen = line.substr(0, line.find(';'));
    if (fen.find_first_not_of(' ') == std::string::npos) continue;
    ++positions;
    for (int root : {kWhite, kBlack}) {
      EvalPosition pos(fen, root);
      EvalPosition mirror(mirrored_fen(fen), 1 - root);
      EXPECT_EQ(mirror.evaluate(), -pos.evaluate()) << fen << " root " << root;
    }
  }
  EXPECT_GT(positions, 100);
}

TEST(Evaluation, PhaseText) {
  EXPECT_EQ(phase_text(30), "30%(Endgame)");
  EXPECT_EQ(phase_text(36), "36%(Endgame)");
  EXPECT_EQ(phase_text(37), "37%");
  EXPECT_EQ(phase_text(100), "100%");
}

}  // namespace
}  // namespace velmora
