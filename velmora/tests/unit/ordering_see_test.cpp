// Static exchange evaluation and the capture ordering built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ordering_test_support.h"
#include "search/move_ordering_captures.h"
#include "search/see.h"

namespace velmora {
namespace {

using testing::OrderingNode;

// Each case runs see() on the parsed position for the side to move and compares the result with
// the listed value. The case name is printed on a mismatch. Positive values favour the side making
// the move.
TEST(StaticExchange, Cases) {
  const struct {
    const char* name;
    const char* fen;
    const char* move;
    int see;
  } cases[] = {
      {"pawn takes knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - -", "e4d5", 225},
      {"rook takes a pawn-guarded pawn", "4k3/8/2p5/3p4/8/8/8/3RK3 w - -", "d1d5", -1},
      {"knight takes a knight-guarded pawn", "4k3/8/5n2/3p4/8/4N3/8/4K3 w - -", "e3d5", -225},
      {"rook takes, the rook behind it backs it up", "3rk3/8/8/3p4/8/8/3R4/3RK3 w - -", "d2d5", 100},
      {"rook takes without backing", "3rk3/8/8/3p4/8/8/3R4/4K3 w - -", "d2d5", -400},
      {"quiet move onto a pawn-guarded square", "4k3/8/8/8/8/2p5/8/1N2K3 w - -", "b1d2", -1},
      {"equal trade nobody answers", "4k3/8/8/3n4/8/4N3/8/4K3 w - -", "e3d5", 325},
      {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 100},
      {"black side: queen takes a king-defended rook", "4k3/8/8/3q4/8/3R4/4K3/8 b - -", "d5d3", -435},
      {"the king may not retake a square still covered", "8/8/8/8/2k5/3p4/8/3RKB2 w - -", "d1d3", 100},
      {"the king retakes an uncovered square", "8/8/8/8/2k5/3p4/8/3RK3 w - -", "d1d3", -400},
      {"castling risks nothing", "4k3/8/8/8/8/8/8/4K2R w K -", "O-O", 0},
  };
  for (const auto& c : cases) {
    // OrderingNode parses the FEN and generates the moves, so n.move() resolves the text against
    // that same position.
    OrderingNode n(c.fen);
    EXPECT_EQ(see(n.record.position, n.move(c.move), n.record.side), c.see) << c.name;
  }
}

// The expected keys follow 100 × material gained − value of the moving piece + 935. For pawn takes
// queen that is 100 × 935 − 100 + 935 = 93435. For rook takes pawn it is 100 × 100 − 500 + 935 =
// 10435. So the victim dominates, and a cheaper attacker breaks ties. A losing capture and an
// underpromotion get kNoKey instead.
TEST(CaptureOrdering, Keys) {
  const struct {
    const char* name;
    const char* fen;
    const char* move;
    int key;
  } cases[] = {
      {"queen promotion taking a rook", "3rk3/4P3/8/8/8/8/8/4K3 w - -", "e7d8q", 100 * (500 + 835) - 100 + 935},
      {"pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 100 * 935 - 100 + 935},
      {"queen takes a pawn-guarded pawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - -", "d1d5", CCapturesMoves::kNoKey},
      {"knight promotion", "4k3/1P6/8/8/8/8/8/4K3 w - -", "b7b8n", CCapturesMoves::kNoKey},
      {"quiet queen promotion", "4k3/1P6/8/8/8/8/8/4K3 w - -", "b7b8q", 100 * 835 - 100 + 935},
      {"rook takes an undefended pawn", "4k3/8/8/3p4/8/8/8/3RK3 w - -", "d1d5", 100 * 100 - 500 + 935},
  };
  for (const auto& c : cases) {
    OrderingNode n(c.fen);
    EXPECT_EQ(CCapturesMoves::capture_key(n.record.position, n.move(c.move), n.record.side), c.key) << c.name;
  }
}

TEST(CaptureOrdering, SelectSortsKeyedCapturesAndLeavesTheRestBehind) {
  // bxc4 takes a knight, exd5 a pawn; Qxd5 loses the queen for a pawn.
  OrderingNode n("4k3/8/2p5/3p4/2n1P3/1P6/8/3QK3 w - -");
  // Select reorders n.node.moves in place. It returns true when it placed at least one move, and
  // it writes the count of keyed moves it moved to the front into `ordered`.
  CCapturesMoves captures;
  int ordered = 0;
  ASSERT_TRUE(captures.Select(n.node, n.record.position, n.node.moves, ordered));
  // Only bxc4 and exd5 are keyed. Qxd5 gets no key, so it is not counted, and it ends up just
  // behind them.
  EXPECT_EQ(ordered, 2);
  EXPECT_EQ(n.texts(0, 3), (std::vector<std::string>{"b3c4", "e4d5", "d1d5"}));
}

// Both cxd5 and exd5 take the same pawn with a pawn, so their keys tie. The test expects Select to
// keep ties in their generated order.
TEST(CaptureOrdering, EqualKeysKeepTheirListOrder) {
  OrderingNode n("4k3/8/8/3p4/2P1P3/8/8/4K3 w - -");
  std::vector<std::string> before;
  // Records the captures in the order the generator produced them, before Select touches the list.
  for (const Move m : n.node.moves)
    if (is_capture(m)) before.push_back(move_to_coordinate(m, n.node.castling, kWhite, 0));
  ASSERT_EQ(before.size(), 2u);
  CCapturesMoves captures;
  int ordered = 0;
  captures.Select(n.node, n.record.position, n.node.moves, ordered);
  EXPECT_EQ(ordered, 2);
  EXPECT_EQ(n.texts(0, 2), before);
}

// The start position has no capture and no promotion, so Select places nothing and leaves the
// count at zero.
TEST(CaptureOrdering, NothingToPlace) {
  OrderingNode n(kStartFen);
  CCapturesMoves captures;
  int ordered = 0;
  EXPECT_FALSE(captures.Select(n.node, n.record.position, n.node.moves, ordered));
  EXPECT_EQ(ordered, 0);
}

}  // namespace
}  // namespace velmora
