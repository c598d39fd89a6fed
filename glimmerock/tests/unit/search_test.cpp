// The table's sizing, evaluation rules and search behaviours that a game
// would only show by chance.
#include "board_fixture.h"
#include "host/host.h"
#include "search/control.h"
#include "search/evaluate.h"
#include "search/hash_table.h"
#include "search/score.h"
#include "search/search.h"

namespace glimmerock {
namespace {

TEST(HashTable, SizesArePowersOfTwoWithinRange) {
  struct Case { int asked, megabytes; };
  for (Case c : {Case{33, 32}, Case{1, 1}, Case{0, 1}, Case{100000, 512}, Case{3, 2}}) {
    EXPECT_EQ(hash_resize(c.asked), c.megabytes) << c.asked;
    EXPECT_EQ(hash_slots(), uint64_t(c.megabytes) << 16) << c.asked;
  }
  EXPECT_EQ(hash_resize(33), 32);
  EXPECT_EQ(hash_slots(), 2097152u);
}

TEST(HashTable, DeeperSlotOfTheGameIsKept) {
  hash_resize(1);
  hash_store(0x1234, 50, 6, kBoundExact, 0x0102, true, 30, 30);
  hash_store(0x1234, 70, 2, kBoundAtLeast, 0x0304, true, 30, 30);
  ASSERT_NE(hash_probe(0x1234), nullptr);
  EXPECT_EQ(hash_probe(0x1234)->score, 50);
  // A slot left from earlier in the game (more material) gives way.
  hash_store(0x1234, 70, 2, kBoundAtLeast, 0x0304, true, 30, 20);
  EXPECT_EQ(hash_probe(0x1234)->score, 70);
  EXPECT_EQ(hash_probe(0x1234)->move, 0x0304u);
}

TEST(Evaluate, PawnsAgainstALoneMinorNeverLose) {
  for (const char* fen : {"4k3/8/8/8/2n5/8/PPP5/4K3 w - - 0 1", "4k3/8/8/8/2n5/8/P7/4K3 b - - 0 1",
                          "4k3/8/2b5/8/8/8/1P6/4K3 w - - 0 1", "4k3/8/1n6/8/2n5/8/P7/K7 w - - 0 1"}) {
    testing::set_position(fen);
    EXPECT_GE(evaluate(0, 1), -1) << fen;
  }
}

TEST(Evaluate, BareKingIsDrivenToTheBishopsCorner) {
  // Same material, the black king in the bishop's (dark, a1) corner or in
  // the middle: the corner is worse for Black.
  testing::set_position("8/8/8/8/8/8/2K5/kNB5 b - - 0 1");
  int corner = evaluate(0, -1);
  testing::set_position("8/8/8/3k4/8/8/2K5/1NB5 b - - 0 1");
  int middle = evaluate(0, -1);
  EXPECT_LT(corner, middle);
}

// Fixed-depth node counts (32 MB table, cleared before each position) pin
// down the whole search: the generator's move order, the ordering values,
// the pick among equal values, the table reads and the pruning. A change
// meant only to make the engine faster keeps every one of them.
TEST(SearchSignature, FixedDepthNodeCountsAreUnchanged) {
  struct Case {
    const char* fen;
    int depth;
    uint64_t nodes;
  };
  start_up();
  for (Case c : {Case{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 34024},
                 Case{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6, 25393},
                 Case{"2rq1rk1/pp1bbppp/2n1pn2/3p4/3P4/P1NBPN2/1P1B1PPP/R2Q1RK1 b - - 3 12", 6, 14971},
                 Case{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 6366},
                 Case{"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 7, 1007},
                 Case{"8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 40", 7, 6277}}) {
    testing::set_position(c.fen);
    hash_clear();
    EXPECT_EQ(search_to_depth(c.depth), c.nodes) << c.fen;
  }
}

class SearchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hash_resize(1);
    g_control = SearchControl{};
    g_control.flags = kInfinite | kRootMoveDone;
    g_control.iteration = 1;
    g_control.silent = true;
  }
  Move best_at(int depth) {
    Move slot = 0;
    for (int d = 1; d <= depth; ++d) {
      g_control.iteration = d;
      slot = g_control.best_move;
      search(0, d, -kInfinity, -kMateBound, true, slot, 0, kInfinity);
    }
    return g_control.best_move;
  }
};

TEST_F(SearchFixture, DoubleCheckIsAnsweredByTheKing) {
  // Rook and knight both give check: only a king move helps.
  testing::set_position("4k3/8/3N4/8/8/8/8/4R1K1 b - - 0 1");
  Move m = best_at(3);
  ASSERT_NE(m, 0u);
  EXPECT_EQ(move_from(m), g_stack[0].king[1]);
}

TEST_F(SearchFixture, RepetitionAfterTheRootScoresZeroUnsearched) {
  // White is a rook up; Kg1-f1 now repeats the position after the first
  // g1f1. With a window that a draw already fails high, the node answers 0
  // before searching any move.
  testing::set_position("7k/8/8/8/8/8/8/R5K1 w - - 0 1");
  testing::play("g1f1 h8g8 f1g1 g8h8");
  Move slot = 0;
  EXPECT_EQ(search(0, 1, -kInfinity, -kMateBound, true, slot, 0, 0), 0);
  EXPECT_EQ(g_control.nodes, 1u);
  // With room above 0 the winning moves are searched and score higher.
  EXPECT_GT(search(0, 3, -kInfinity, -kMateBound, true, slot, 0, kInfinity), 200);
  EXPECT_NE(move_text(slot), "g1f1");
}

TEST_F(SearchFixture, FindsMateInTwo) {
  testing::set_position("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  EXPECT_EQ(move_text(best_at(3)), "d1d8");
  EXPECT_GT(g_control.best_score, kMateBound);
}

}  // namespace
}  // namespace glimmerock
