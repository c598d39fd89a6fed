// King safety and the piece terms on small positions worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "eval/pawn_hash_table.h"
#include "eval/pawn_terms.h"
#include "eval/piece_terms.h"
#include "eval_test_support.h"

namespace velmora {
namespace {

using testing::EvalPosition;
using testing::mirrored_fen;

struct DangerCase {
  const char* name;
  const char* fen;
  int danger;  // of the white king; the mirrored black king has the same
};

TEST(KingSafety, HandCheckedDangers) {
  const DangerCase cases[] = {
      // Every file in front of the king has its own pawn on the second rank
      // and an enemy pawn: nothing to pay.
      {"intact shelter", "6k1/5ppp/8/8/8/8/5PPP/6K1 w - -", 0},
      // The g-file lost both pawns: 30 + 15, times 3/2.
      {"open g-file", "6k1/5p1p/8/8/8/8/5P1P/6K1 w - -", 67},
      // No f-pawn of black's (15); h3 storms the shelter (25, +5 defended by
      // g4) and g4 the fourth rank (15).
      {"pawn storm", "6k1/8/8/8/6p1/7p/5PPP/6K1 w - -", 60},
      // The g2 hole under a black light-squared bishop: 20; shelter 67 + 15 + 15.
      {"fianchetto hole", "6k1/1b6/8/8/8/8/5P1P/6K1 w - -", 117},
      // Both castlings open: the e-file costs 67, castling short 0: (67 + 0) / 2.
      {"may castle both ways", "4k3/pppp1ppp/8/8/8/8/PPPP1PPP/R3K2R w KQ -", 33},
      {"may not castle", "4k3/pppp1ppp/8/8/8/8/PPPP1PPP/R3K2R w - -", 67},
      // A king on its fourth rank pays 60 for the walk besides its shelter.
      {"king out in the open", "6k1/5ppp/8/8/6K1/8/5PPP/8 w - -", 0 + 60},
  };
  for (const DangerCase& c : cases) {
    EvalPosition pos(c.fen);
    PawnHashEntry entry = compute_pawn_entry(pos.position(), kNoLockedPawnSide);
    EXPECT_EQ(king_danger(pos.position(), kWhite, pos.node().castling, entry, pos.context()), c.danger) << c.name;

    EvalPosition mirror(mirrored_fen(c.fen), kBlack);
    PawnHashEntry mirror_entry = compute_pawn_entry(mirror.position(), kNoLockedPawnSide);
    EXPECT_EQ(king_danger(mirror.position(), kBlack, mirror.node().castling, mirror_entry, mirror.context()),
              c.danger)
        << c.name << " (colours mirrored)";
  }
}

// The shelter of each file is computed once per pawn entry.
TEST(KingSafety, SheltersAreCachedInThePawnEntry) {
  EvalPosition pos("4k3/pppp1ppp/8/8/8/8/PPPP1PPP/R3K2R w KQ -");
  PawnHashEntry entry = compute_pawn_entry(pos.position(), kNoLockedPawnSide);
  const int first = king_danger(pos.position(), kWhite, pos.node().castling, entry, pos.context());
  EXPECT_EQ(pos.statistics().king_hash_probes, 3);  // e-, g- and c-files
  EXPECT_EQ(pos.statistics().king_hash_misses, 3);
  EXPECT_EQ(king_danger(pos.position(), kWhite, pos.node().castling, entry, pos.context()), first);
  EXPECT_EQ(pos.statistics().king_hash_probes, 6);
  EXPECT_EQ(pos.statistics().king_hash_misses, 3);
}

// A full storm and open files give more than a byte holds; the cached value
// must be the one computed.
TEST(KingSafety, LargeSheltersSurviveTheCache) {
  EvalPosition pos("6k1/8/8/8/4pppp/4pppp/8/6K1 w - -");
  PawnHashEntry entry = compute_pawn_entry(pos.position(), kNoLockedPawnSide);
  const int computed = shelter(pos.position(), kWhite, 6);
  ASSERT_GT(computed, 255);
  EXPECT_EQ(king_danger(pos.position(), kWhite, pos.node().castling, entry, pos.context()), computed);
  EXPECT_EQ(king_danger(pos.position(), kWhite, pos.node().castling, entry, pos.context()), computed);
}

struct PieceCase {
  const char* name;
  const char* fen;
  int root_side;
  int danger_white;  // scaled dangers handed over by the evaluation
  int danger_black;
  int score;  // white's point of view
};

TEST(PieceTerms, HandCheckedScores) {
  const PieceCase cases[] = {
      // Knight outpost on d5 (20): 8/10 without a defending pawn, whole with
      // one, double with two; a black pawn that can chase it cancels it.
      {"outpost, one defender", "4k3/8/8/3N4/4P3/8/8/4K3 w - -", kWhite, 0, 0, 20},
      {"outpost, two defenders", "4k3/8/8/3N4/2P1P3/8/8/4K3 w - -", kWhite, 0, 0, 40},
      {"outpost, no defender", "4k3/8/8/3N4/8/8/8/4K3 w - -", kWhite, 0, 0, 16},
      {"outpost, chased", "4k3/8/2p5/3N4/4P3/8/8/4K3 w - -", kWhite, 0, 0, 0},
      // Bishop on d4: 12 empty squares (18), bishop outpost 5 x 8/10.
      {"bishop mobility", "4k3/8/8/8/3B4/8/8/K7 w - -", kWhite, 0, 0, 22},
      // Mobility 7 (12); d4 is blocked on the bishop's colour (-4), and is on
      // it (-3 endgame): 8 / 5 at phase 5.
      {"bad bishop", "4k3/8/8/3p4/3P4/8/8/2B1K3 w - -", kWhite, 0, 0, 6},
      // The bishop on a7 can go to b8 (edge) or take b6 (guarded by c7).
      {"trapped bishop", "4k3/B1p5/1p6/8/8/8/8/4K3 w - -", kWhite, 0, 0, -20},
      // Rook shut in by its king on b1 (-50 for the root side, -30 otherwise),
      // +20 on a file without pawns.
      {"rook shut in, own", "4k3/8/8/8/8/8/8/RK6 w - -", kWhite, 0, 0, -30},
      {"rook shut in, opponent's", "4k3/8/8/8/8/8/8/RK6 w - -", kBlack, 0, 0, -10},
      // Rook on the seventh: no pawn there and the king off its back rank:
      // -25; +12 for the open file. It eyes f7 next to the king: attack
      // count 2, that is index 1 plus the danger / 25, read in the table.
      {"rook on an empty seventh", "8/R5k1/8/8/8/8/8/4K3 b - -", kWhite, 0, 0, -13},
      {"rook on the seventh, king in danger", "8/R5k1/8/8/8/8/8/4K3 b - -", kWhite, 0, 50, -13 + 20 / 9},
      {"attack count capped at 20", "8/R5k1/8/8/8/8/8/4K3 b - -", kWhite, 0, 1000, -13 + 155 / 9},
      // Queen on a file without pawns: +8.
      {"queen", "4k3/8/8/8/8/8/8/Q3K3 w - -", kWhite, 0, 0, 8},
      // e3 is isolated and blocked by a knight: 6, and 5 for any blocker. The
      // knight holds a black outpost (16) and attacks d2 and f2 (index 2, 10,
      // times one black piece / 9: 1).
      {"blocked weak pawn", "4k3/8/8/8/4n3/4P3/8/4K3 w - -", kWhite, 0, 0, -6 - 5 - 16 - 1},
  };
  for (const PieceCase& c : cases) {
    EvalPosition pos(c.fen, c.root_side);
    const PawnHashEntry entry = compute_pawn_entry(pos.position(), kNoLockedPawnSide);
    EXPECT_EQ(piece_terms(pos.position(), entry, pos.node().castling, c.danger_white, c.danger_black, pos.context()),
              c.score)
        << c.name;

    EvalPosition mirror(mirrored_fen(c.fen), 1 - c.root_side);
    const PawnHashEntry mirror_entry = compute_pawn_entry(mirror.position(), kNoLockedPawnSide);
    EXPECT_EQ(piece_terms(mirror.position(), mirror_entry, mirror.node().castling, c.danger_black, c.danger_white,
                          mirror.context()),
              -c.score)
        << c.name << " (colours mirrored)";
  }
}

TEST(PieceTerms, BlockedPawnPenaltyFollowsTheSetting) {
  EvalPosition pos("4k3/8/8/8/4n3/4P3/8/4K3 w - -");
  const PawnHashEntry entry = compute_pawn_entry(pos.position(), kNoLockedPawnSide);
  const int with_default = piece_terms(pos.position(), entry, pos.node().castling, 0, 0, pos.context());
  pos.context().blocked_pawn_penalty = 0;
  EXPECT_EQ(piece_terms(pos.position(), entry, pos.node().castling, 0, 0, pos.context()), with_default + 5);
  pos.context().blocked_pawn_penalty = 12;
  EXPECT_EQ(piece_terms(pos.position(), entry, pos.node().castling, 0, 0, pos.context()), with_default - 7);
}

}  // namespace
}  // namespace velmora
