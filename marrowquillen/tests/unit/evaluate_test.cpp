#include "core/evaluate.h"

#include <cctype>
#include <sstream>

#include "board_support.h"
#include "core/epd_line.h"
#include "core/eval_hash.h"
#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/material_table.h"
#include "core/pawn_eval.h"
#include "core/scale_rules.h"

namespace mq {
namespace {

// The position with colours exchanged and ranks reversed (the engine's own
// mirror, which "testeval" uses too).
std::string mirrored(const std::string& fen) { return mirrored_fen(fen); }

class EvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string message;
    g_pawn_hash.allocate(256, true, message);
    g_eval_hash.release();
    g_material_table.clear();
  }
  void TearDown() override { g_pawn_hash.release(); }
};

TEST_F(EvaluateTest, MirroredPositionsScoreTheSameForTheSideToMove) {
  const char* const kPositions[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      test::kKiwipete,
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "2kr3r/ppp2ppp/2n5/3q4/3P4/2P2N2/P4PPP/R2QR1K1 b - - 3 15",  // castled long
      "6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1",                          // pure pawn ending
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1",
      "8/5k2/8/3P4/8/8/8/4K3 b - - 0 1",                              // unstoppable passer
      "r3k2r/Bpp2ppp/1p6/8/8/6P1/5PbP/R3K2R w KQkq - 0 1",           // trapped bishops
      "1k6/8/8/8/8/8/8/1KR5 w - - 0 1",
      "4k3/8/8/8/8/8/8/R3K2R w KQ - 70 60",                           // the fifty-move scaling
      "k7/8/2K5/8/8/8/8/4NB2 w - - 0 1",                              // bishop and knight
      "k7/8/2K5/8/8/8/8/r6Q b - - 0 1",                               // queen against rook
      "8/8/8/3k4/8/8/3PK3/8 w - - 0 1",
  };
  for (const char* fen : kPositions) {
    const std::string other = mirrored(fen);
    const int a = evaluate_full(test::board_from(fen));
    const int b = evaluate_full(test::board_from(other));
    EXPECT_EQ(a, b) << fen << " / " << other;
  }
}

// Every position two plies from a few middlegames, full and zero windows.
TEST_F(EvaluateTest, MirrorHoldsOverTreesOfPositions) {
  const char* const kRoots[] = {test::kKiwipete, "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                                "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"};
  for (const char* root : kRoots) {
    const Board start = test::board_from(root);
    MoveList first;
    generate_legal(start, first);
    for (int i = 0; i < first.count; ++i) {
      const Board one = make_copy(start, first.moves[i]);
      MoveList second;
      generate_legal(one, second);
      for (int j = 0; j < second.count; ++j) {
        // Through FEN on both sides: the text does not carry the castled flags.
        const std::string fen = to_fen(make_copy(one, second.moves[j]), 1);
        const Board two = test::board_from(fen);
        const Board other = test::board_from(mirrored(fen));
        ASSERT_EQ(evaluate_full(two), evaluate_full(other)) << fen;
        for (int alpha : {-900, -1, 0, 300})
          ASSERT_EQ(evaluate(two, alpha, alpha + 1, 0, 0), evaluate(other, alpha, alpha + 1, 0, 0)) << fen << " " << alpha;
      }
    }
  }
}

TEST_F(EvaluateTest, RecognisersAndDrawnMaterialByHand) {
  struct Case {
    const char* fen;
    int score;
  };
  const Case kCases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0},   // king and bishop cannot win
      {"4k3/8/8/8/8/8/8/1NN1K3 b - - 0 1", 0},
      {"4k3/8/8/8/8/8/8/R3K2r w - - 0 1", 0},   // rook against rook
      // Lone king: 563 material (rook 500 + 63 without pawns), E[a8] 90,
      // 16 × (7 - 2) for the kings' distance.
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 563 + 90 + 80},
      {"k7/8/2K5/8/8/8/8/7R b - - 0 1", -(563 + 90 + 80)},
      // The same at half-move clock 75: the material counts half (282), and 0 from 100 on.
      {"k7/8/2K5/8/8/8/8/7R w - - 75 80", 282 + 90 + 80},
      {"k7/8/2K5/8/8/8/8/7R w - - 100 90", 0},
      // Bishop and knight: 619 material (650 - 31 for the knight without
      // pawns); the light bishop drives the king to a8, corner value 60 → +30.
      {"k7/8/2K5/8/8/8/8/4NB2 w - - 0 1", 619 + 30},
      {"k7/8/2K5/8/8/8/8/2B1N3 w - - 0 1", 619 - 30},  // dark bishop
      // Queen against rook: 475 - 63 + 475 × 50 ÷ 1475 = 428; 170 as lone
      // king plus 4 × 7 for the rook's distance to its king.
      {"k7/8/2K5/8/8/8/8/r6Q w - - 0 1", 428 + 170 + 28},
  };
  for (const Case& c : kCases) EXPECT_EQ(evaluate_full(test::board_from(c.fen)), c.score) << c.fen;
}

TEST(MaterialTable, ScaleFactorsOfNamedAndGeneralEndings) {
  struct Case {
    const char* fen;
    int white, black;
  };
  const Case kCases[] = {
      {"4k3/8/8/8/8/8/8/1BN1K3 w - - 0 1", 16, 16},      // recogniser
      {"4k3/8/8/8/8/8/8/1BNbK3 w - - 0 1", 2, 1},        // KBN v KB
      {"4k3/8/8/8/8/8/8/2b1K1R1 w - - 0 1", 16, 0},      // KR v KB: rook side by the rule (2? minors 0-1)
      {"4k1r1/8/8/8/8/8/8/2B1KR2 w - - 0 1", 2, 2},      // KRB v KR: minors differ by at most one, equal majors
      {"4k1n1/8/8/8/8/8/8/2BBK3 w - - 0 1", 8, 0},       // two bishops against a lone knight
      {"4k3/7p/8/8/8/8/8/1NN1K3 w - - 0 1", 1, 8},       // two knights against pawns only; the pawn side 8
      {"4k3/8/8/8/8/8/4P3/2B1K1n1 w - - 0 1", 4, 0},     // one pawn and one minor against a minor
      {"4k2r/8/8/8/8/8/4P3/2B1K3 w - - 0 1", 4, 16},     // the same against a rook
      {"4k3/8/8/8/8/8/4PP2/2B1K1n1 w - - 0 1", 16, 0},   // two pawns
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 16, 16},       // KP v K is left to the pawn rules
  };
  for (const Case& c : kCases) {
    const MaterialEntry e = compute_material(test::board_from(c.fen));
    EXPECT_EQ(e.scale[kWhite], c.white) << c.fen;
    EXPECT_EQ(e.scale[kBlack], c.black) << c.fen;
  }
  // Phase: all pieces give 24 units → 256; a rook each → 4 units → 42.
  EXPECT_EQ(compute_material(start_position()).phase, 256);
  EXPECT_EQ(compute_material(test::board_from("r3k3/8/8/8/8/8/8/R3K3 w - - 0 1")).phase, 42);
  // The bishop pair by the number of pawns (16: 30) and 25 without enemy minors.
  EXPECT_EQ(compute_material(test::board_from("4k3/pppppppp/8/8/8/8/PPPPPPPP/2B1KB2 w - - 0 1")).balance,
            650 + 30 + 25 + (1450 - 800) * 50 / 2250);
}

// The table packs an entry into one word: a miss and the hit after it give
// back every field as computed (negative balances, scales 0..16, the phase
// up to 256, a recogniser).
TEST(MaterialTable, ProbesGiveBackTheComputedEntry) {
  const char* const kPositions[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/4K3 w kq - 0 1",
      "4k3/8/8/8/8/8/8/1BN1K3 w - - 0 1",
      "4k1n1/8/8/8/8/8/8/2BBK3 w - - 0 1",
      "4k3/8/8/8/8/8/4P3/2B1K1n1 w - - 0 1",
  };
  g_material_table.clear();
  for (const char* fen : kPositions) {
    const Board b = test::board_from(fen);
    const MaterialEntry want = compute_material(b);
    for (int probe = 0; probe < 2; ++probe) {
      const MaterialEntry got = g_material_table.probe(b);
      EXPECT_EQ(got.balance, want.balance) << fen;
      EXPECT_EQ(got.scale[kWhite], want.scale[kWhite]) << fen;
      EXPECT_EQ(got.scale[kBlack], want.scale[kBlack]) << fen;
      EXPECT_EQ(got.recogniser, want.recogniser) << fen;
      EXPECT_EQ(got.phase, want.phase) << fen;
    }
  }
}

TEST(ScaleRules, KingAndPawnAgainstKing) {
  struct Case {
    const char* fen;
    int pawn_side_scale;
  };
  const Case kCases[] = {
      {"8/8/8/4k3/4P3/4K3/8/8 w - - 0 1", 0},    // the defender stands in front of the pawn
      {"4k3/4P3/3K4/8/8/8/8/8 w - - 0 1", 0},    // pawn on the seventh, defender in front, the pawn side to move
      {"4k3/4P3/3K4/8/8/8/8/8 b - - 0 1", 16},   // the same with the defender to move
      {"8/8/8/8/8/k7/6P1/6K1 w - - 0 1", 16},    // the defender is too far: the race
      {"k7/8/8/8/8/8/P7/K7 w - - 0 1", 0},       // rook pawn, the defender on the queening square
      {"8/8/3k4/8/3KP3/8/8/8 w - - 0 1", 0},     // the defender holds the opposition in front of the king
      {"8/8/3k4/8/3KP3/8/8/8 b - - 0 1", 16},
  };
  for (const Case& c : kCases) {
    const Board b = test::board_from(c.fen);
    const int pawn_side = b.pieces[kWhite][kPawn] ? kWhite : kBlack;
    std::uint8_t scale[2] = {16, 16};
    adjust_scales(b, scale);
    EXPECT_EQ(scale[pawn_side], c.pawn_side_scale) << c.fen;
    EXPECT_EQ(scale[pawn_side ^ 1], 0) << c.fen;
  }
  // The wrong bishop with a rook pawn: drawn when the defender reaches the corner.
  std::uint8_t scale[2] = {16, 16};
  adjust_scales(test::board_from("1k6/8/8/8/8/8/P7/2B1K3 w - - 0 1"), scale);
  EXPECT_EQ(scale[kWhite], 0);
  std::uint8_t right[2] = {16, 16};
  adjust_scales(test::board_from("1k6/8/8/8/8/8/P7/3BK3 w - - 0 1"), right);
  EXPECT_EQ(right[kWhite], 16);
}

TEST(PawnStructure, ScoreAndFileMasks) {
  PawnEntry e{};
  // d2 and e2 stand on the -40 squares; no black pawns +20; both passed on
  // the second rank +20 each.
  compute_pawns(test::board_from("4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1"), e);
  EXPECT_EQ(e.score, -20);
  EXPECT_EQ(e.passed[kWhite], (1 << 3) | (1 << 4));  // e-file is column 3, d-file column 4
  // A lone, doubled a-pawn: isolated twice, passed on the edge.
  compute_pawns(test::board_from("4k3/8/8/8/8/P7/P7/4K3 w - - 0 1"), e);
  EXPECT_EQ(e.doubled[kWhite], 1 << 7);
  EXPECT_EQ(e.isolated[kWhite], 1 << 7);
  EXPECT_EQ(e.score, 20 + 1 + (20 * 2 - 20) - 40);
  EXPECT_EQ(e.count[kWhite], 2);
}

// The table is shared without a lock; an entry holding one position's key
// word and another's data word (two stores torn apart) must not be a hit.
TEST(EvalHashTable, OnlyWholeEntriesAreHits) {
  std::string message;
  ASSERT_TRUE(g_eval_hash.allocate(1, true, message));
  const Key key = 0x0123456789ABCDEFull, other = key + (Key(1) << 40);  // same slot
  int score = 0;
  g_eval_hash.store(key, -250);
  EXPECT_TRUE(g_eval_hash.probe(key, score));
  EXPECT_EQ(score, -250);
  EXPECT_FALSE(g_eval_hash.probe(other, score));
  EvalHashEntry& slot = g_eval_hash.data()[(key & 0xFFFFFFFFu) & (g_eval_hash.entries() - 1)];
  const std::uint64_t first_data = slot.data.load();
  g_eval_hash.store(other, 31);
  slot.data.store(first_data);  // the other position's key word, the first one's data
  EXPECT_FALSE(g_eval_hash.probe(key, score));
  EXPECT_FALSE(g_eval_hash.probe(other, score));
  g_eval_hash.release();
}

TEST(TableSizes, AllocationMessages) {
  std::string message;
  PawnHash pawns;
  pawns.allocate(256, false, message);
  EXPECT_EQ(message, "Allocating 192 KB for Pawn Hash table (8192 Table Entries) ... Done");
  pawns.allocate(0, false, message);
  EXPECT_EQ(message, "Pawn Hash table disabled");
  EvalHash evals;
  evals.allocate(16, false, message);
  EXPECT_EQ(message, "Allocating 16.0 MB for Eval Hash table (1048576 Table Entries) ... Done");
  EXPECT_EQ(evals.entries(), 1048576u);
  evals.allocate(0, false, message);
  EXPECT_EQ(message, "Eval Hash table disabled");
  EXPECT_FALSE(evals.enabled());
}

}  // namespace
}  // namespace mq
