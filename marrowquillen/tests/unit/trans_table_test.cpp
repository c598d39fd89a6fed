#include "core/trans_table.h"

#include "board_support.h"
#include "core/notation.h"

namespace mq {
namespace {

TEST(TransTable, SizesAndAllocationMessages) {
  struct Case {
    int megabytes;
    std::uint64_t buckets;
    const char* message;
  };
  const Case kCases[] = {
      {48, 524288, "Allocating 32 MB for Tranposition Table (524288 Table Entries) ... Done"},
      {100, 1048576, "Allocating 64 MB for Tranposition Table (1048576 Table Entries) ... Done"},
      {1, 16384, "Allocating 1 MB for Tranposition Table (16384 Table Entries) ... Done"},
      {0, 0, "Tranposition table disabled"},
  };
  for (const Case& c : kCases) {
    TranspositionTable tt;
    std::string message;
    EXPECT_EQ(tt.allocate(c.megabytes, false, message), c.buckets != 0);
    EXPECT_EQ(tt.buckets(), c.buckets);
    EXPECT_EQ(message, c.message);
    tt.allocate(c.megabytes, true, message);
    EXPECT_EQ(message, "");  // a silent reload says nothing
  }
}

TEST(TransTable, DataWordKeepsEveryField) {
  const TtData kCases[] = {
      {255, 7, kLower, 31999, make_move(12, 28, kPawn), true, false},
      {0, 0, kUpper, -31999, kNoMove, false, true},
      {17, 3, kExact, -5, make_move(51, 59, kPawn, kRook, kPromotion, kQueen), true, true},
  };
  for (const TtData& d : kCases) {
    const TtData back = unpack(pack(d));
    EXPECT_EQ(back.draft, d.draft);
    EXPECT_EQ(back.age, d.age);
    EXPECT_EQ(back.bound, d.bound);
    EXPECT_EQ(back.score, d.score);
    EXPECT_EQ(back.move, d.move);
    EXPECT_EQ(back.mate_threat, d.mate_threat);
    EXPECT_EQ(back.single_reply, d.single_reply);
  }
}

struct TableFixture : ::testing::Test {
  TranspositionTable tt;
  Board board = start_position();
  BitMove e2e4 = parse_coordinate(board, "e2e4");
  void SetUp() override {
    std::string message;
    tt.allocate(1, true, message);
  }
};

TEST_F(TableFixture, BoundsDecideTheCutoff) {
  struct Case {
    int score, alpha, beta;  // at store
    int draft, depth;        // stored draft, probing depth
    int probe_alpha, probe_beta;
    bool cutoff;
  };
  const Case kCases[] = {
      {50, 0, 100, 8, 8, 0, 100, true},     // exact
      {150, 0, 100, 8, 8, 0, 120, true},    // lower bound at or above beta
      {150, 0, 100, 8, 8, 0, 200, false},   // lower bound below beta
      {-20, 0, 100, 8, 8, 0, 100, true},    // upper bound at or below alpha
      {-20, 0, 100, 8, 8, -50, 100, false}, // upper bound above alpha
      {50, 0, 100, 4, 8, 0, 100, false},    // draft too low: only the move
  };
  for (const Case& c : kCases) {
    tt.clear();
    tt.store(board.key, c.draft, c.score, c.alpha, c.beta, e2e4, true, false, 0, 0);
    const TtProbe p = tt.probe(board, c.depth, 0, c.probe_alpha, c.probe_beta);
    EXPECT_TRUE(p.hit);
    EXPECT_EQ(p.cutoff, c.cutoff) << c.score << " " << c.probe_alpha << " " << c.probe_beta;
    EXPECT_EQ(p.move, e2e4);
    EXPECT_EQ(p.mate_threat, c.draft >= c.depth);
  }
}

TEST_F(TableFixture, MateScoresAreKeptRelativeToTheNode) {
  tt.store(board.key, 8, 29990, -32000, 32000, e2e4, false, false, 4, 0);  // mate seen 4 plies below the root
  EXPECT_EQ(tt.probe(board, 8, 6, -32000, 32000).score, 29988);
  tt.clear();
  tt.store(board.key, 8, -29990, -32000, 32000, e2e4, false, false, 4, 0);
  EXPECT_EQ(tt.probe(board, 8, 2, -32000, 32000).score, -29992);
}

TEST_F(TableFixture, AStoredMoveThatCannotBePlayedMakesAMiss) {
  const BitMove kForeign[] = {
      make_move(make_square(4, 1), make_square(4, 4), kPawn),                  // e2e5
      make_move(make_square(6, 0), make_square(6, 2), kKnight),                // g1g3
      make_move(make_square(3, 0), make_square(3, 3), kQueen),                 // through the d2 pawn
      make_move(make_square(4, 0), make_square(6, 0), kKing, 0, kCastling),    // castling through pieces
      make_move(make_square(4, 1), make_square(3, 2), kPawn, kPawn, kEnPassant),
      make_move(make_square(1, 0), make_square(2, 2), kBishop),                // the wrong piece type
  };
  for (BitMove m : kForeign) {
    tt.clear();
    tt.store(board.key, 8, 10, 0, 100, m, false, false, 0, 0);
    EXPECT_FALSE(tt.probe(board, 1, 0, 0, 100).hit) << coordinate_text(board, m);
  }
  // A move that leaves the own king attacked is not used either.
  const Board pinned = test::board_from("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
  tt.store(pinned.key, 8, 10, 0, 100, parse_coordinate(pinned, "e2c3"), false, false, 0, 0);
  EXPECT_FALSE(tt.probe(pinned, 1, 0, 0, 100).hit);
}

TEST_F(TableFixture, NullMoveHintOnZeroWindowUpperBounds) {
  tt.store(board.key, 12, -50, 0, 1, kNoMove, false, false, 0, 0);  // upper bound -50
  EXPECT_TRUE(tt.probe(board, 16, 3, 0, 1).null_fails);
  EXPECT_FALSE(tt.probe(board, 16, 0, 0, 1).null_fails);   // not at the root
  EXPECT_FALSE(tt.probe(board, 17, 3, 0, 1).null_fails);   // draft below depth - 4
  EXPECT_FALSE(tt.probe(board, 16, 3, 0, 10).null_fails);  // not a zero window
}

TEST_F(TableFixture, ReplacementKeepsDeepEntriesOfThisGame) {
  // Five keys of one bucket: the low 32 bits are equal.
  auto key = [](int i) { return (Key(i + 1) << 32) | 0x1234u; };
  for (int i = 0; i < 4; ++i) tt.store(key(i), 20 + i, 0, -1, 1, kNoMove, false, false, 0, 8);
  Board probe = board;
  // A shallower store of the same age would make every value negative: kept out.
  tt.store(key(4), 2, 0, -1, 1, kNoMove, false, false, 0, 8);
  probe.key = key(4);
  EXPECT_FALSE(tt.probe(probe, 0, 0, -1, 1).hit);
  // From a later position of the game the oldest, shallowest slot goes.
  tt.store(key(4), 2, 0, -1, 1, kNoMove, false, false, 0, 9);
  EXPECT_TRUE(tt.probe(probe, 0, 0, -1, 1).hit);
  probe.key = key(0);
  EXPECT_FALSE(tt.probe(probe, 0, 0, -1, 1).hit);
  // The same key is overwritten in place.
  probe.key = key(1);
  tt.store(key(1), 1, 77, 0, 100, kNoMove, false, false, 0, 9);
  EXPECT_EQ(tt.probe(probe, 0, 0, 0, 100).score, 77);
}

TEST(TransTable, DisabledTableIsNeverTouched) {
  TranspositionTable tt;
  const Board b = start_position();
  tt.store(b.key, 8, 10, 0, 100, kNoMove, false, false, 0, 0);
  EXPECT_FALSE(tt.probe(b, 1, 0, 0, 100).hit);
  EXPECT_EQ(tt.used(), 0u);
}

}  // namespace
}  // namespace mq
