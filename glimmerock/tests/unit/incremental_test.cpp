// The attack tables, key, evaluation and counters kept by make must equal a
// from-scratch rebuild of the same board after any sequence of moves.
#include <algorithm>
#include <random>
#include <vector>

#include "board_fixture.h"

namespace glimmerock {
namespace {

// make_move and build_record may list a square's attackers in different orders, so both lists are
// sorted before they are compared.
std::vector<int> sorted_attackers(const PlyRecord& r, int ci, int t) {
  std::vector<int> list(r.attackers[ci][t], r.attackers[ci][t] + r.attack_count[ci][t]);
  std::sort(list.begin(), list.end());
  return list;
}

void expect_same_as_rebuilt(const PlyRecord& r, const std::string& line) {
  PlyRecord fresh = build_record(placement_of(r));
  EXPECT_EQ(r.key, fresh.key) << line;
  EXPECT_EQ(r.eval, fresh.eval) << line;
  EXPECT_EQ(r.progress, fresh.progress) << line;
  EXPECT_EQ(r.counts[0], fresh.counts[0]) << line;
  EXPECT_EQ(r.counts[1], fresh.counts[1]) << line;
  EXPECT_EQ(r.king[0], fresh.king[0]) << line;
  EXPECT_EQ(r.king[1], fresh.king[1]) << line;
  // ASSERT rather than EXPECT for the cells and attacker lists, so the first mismatch ends the
  // check instead of producing a report per square.
  for (int square = 0; square < 128; ++square)
    ASSERT_EQ(r.board[square], fresh.board[square]) << "cell " << square << " after" << line;
  for (int ci = 0; ci < 2; ++ci)
    for (int t = 0; t < 64; ++t)
      ASSERT_EQ(sorted_attackers(r, ci, t), sorted_attackers(fresh, ci, t)) << "square " << t << " after" << line;
}

// Random games from positions rich in castling, en passant and promotions.
TEST(Incremental, MatchesRebuildAfterRandomMoves) {
  const char* starts[] = {
      kStartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
  };
  // A fixed seed replays the same games on each run; every failure message carries the start FEN
  // and the moves played.
  std::mt19937 random(12345);
  for (const char* fen : starts)
    for (int game = 0; game < 6; ++game) {
      testing::set_position(fen);
      std::string line;
      for (int ply = 0; ply < 120; ++ply) {
        Move moves[kMaxMoves];
        int n = legal_moves(ply, moves);
        if (n == 0) break;
        Move m = moves[random() % n];
        line.append(" ").append(move_text(m));
        // Unlike play, each move goes into the next ply's record, so the stack holds the whole
        // game of up to 120 plies and each record is checked once.
        make_move(ply, m);
        expect_same_as_rebuilt(g_stack[ply + 1], std::string(fen) + " moves" + line);
        // A fatal failure inside the helper only returned from the helper; this stops the whole
        // test.
        if (HasFatalFailure()) return;
      }
    }
}

TEST(Incremental, KeyAfterDoubleStepHasTheEnPassantFile) {
  testing::set_position(kStartFen);
  testing::play("e2e4");
  uint64_t played = g_stack[0].key;
  EXPECT_EQ(g_stack[0].ep_file, 4);
  testing::set_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  // No black pawn can take on e3 here, yet the key still carries the en passant file, as does the
  // key read from the FEN that names e3.
  EXPECT_EQ(played, g_stack[0].key);
}

}  // namespace
}  // namespace glimmerock
