#include "core/board.h"

#include "board_support.h"
#include "core/attack_tables.h"
#include "core/move_gen.h"

namespace mq {
namespace {

using test::board_from;

TEST(Fen, BadTextIsRefusedAndTheBoardKeepsItsPosition) {
  const char* const kBad[] = {
      "",
      "   ",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",              // no side to move
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",          // seven ranks
      "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",  // nine ranks
      "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // a rank of seven
      "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/71p/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppx/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // unknown letter
      "rnbqqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // no black king
      "rnbkkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // two black kings
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",   // side
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR white KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkz - 0 1",   // castling letter
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4 0 1",  // en passant off its ranks
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i6 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",   // clocks
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -3",
      "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",                             // the side not to move is in check
  };
  const Board before = board_from(test::kKiwipete);
  for (const char* fen : kBad) {
    Board b = before;
    const FenResult r = set_from_fen(b, fen);
    EXPECT_FALSE(r.ok) << fen;
    EXPECT_FALSE(r.error.empty()) << fen;
    EXPECT_TRUE(test::same_board(b, before)) << fen;
  }
  // Text of any length is read safely.
  Board b = before;
  EXPECT_FALSE(set_from_fen(b, std::string(100000, '/')).ok);
  EXPECT_FALSE(set_from_fen(b, std::string(100000, '8')).ok);
  EXPECT_TRUE(test::same_board(b, before));
}

TEST(Fen, FieldsAreReadAsChessPlayersWriteThem) {
  struct Case {
    const char* fen;
    int castling, en_passant, clock, full_move;
  };
  const Case kCases[] = {
      // Rook-file letters name the same rights as KQkq in the standard array.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 15, kNoSquare, 0, 1},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", 15, kNoSquare, 0, 1},  // move 0 counts as 1
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 15, 19, 0, 1},  // e3 is square 19
      // A right whose king or rook is not on its square is dropped.
      {"4k3/8/8/8/8/8/4K3/7R w K - 0 1", 0, kNoSquare, 0, 1},
      {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 12 40", kWhiteKingSide | kBlackQueenSide, kNoSquare, 12, 40},
      // An en-passant square no pawn can have passed is ignored.
      {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", 0, kNoSquare, 0, 1},
      {"4k3/8/8/8/8/8/3P4/4K3 w - e3 0 1", 0, kNoSquare, 0, 1},
      // Missing clocks default.
      {"4k3/8/8/8/8/8/8/4K3 b -", 0, kNoSquare, 0, 1},
  };
  for (const Case& c : kCases) {
    Board b;
    const FenResult r = set_from_fen(b, c.fen);
    ASSERT_TRUE(r.ok) << c.fen << ": " << r.error;
    EXPECT_EQ(b.castling, c.castling) << c.fen;
    EXPECT_EQ(b.en_passant, c.en_passant) << c.fen;
    EXPECT_EQ(b.clock, c.clock) << c.fen;
    EXPECT_EQ(r.full_move, c.full_move) << c.fen;
  }
}

TEST(Fen, WrittenBackAsRead) {
  const char* const kTexts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      test::kKiwipete,
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 37 90",
  };
  for (const char* fen : kTexts) {
    Board b = board_from(fen);
    EXPECT_EQ(to_fen(b, set_from_fen(b, fen).full_move), fen);
  }
  test::Chess960Mode chess960;
  const char* fen960 = "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9";
  EXPECT_EQ(to_fen(board_from(fen960), 9), fen960);
}

TEST(Fen, Chess960KqResolvesToTheOutermostRooks) {
  test::Chess960Mode chess960;
  const Board b = board_from("1r1k2r1/8/8/8/8/8/8/1R1K2R1 w KQkq - 0 1");
  EXPECT_EQ(b.castling, 15);
  EXPECT_EQ(b.castle_rook[0], make_square(6, 0));  // g1
  EXPECT_EQ(b.castle_rook[1], make_square(1, 0));  // b1
  EXPECT_EQ(b.castle_rook[2], make_square(6, 7));
  EXPECT_EQ(b.castle_rook[3], make_square(1, 7));
}

TEST(Board, StartPositionHoldsWhatTheRulesSay) {
  const Board b = start_position();
  EXPECT_EQ(b.material[kWhite], 4075);
  EXPECT_EQ(b.material[kBlack], 4075);
  EXPECT_EQ(b.castling, 15);
  EXPECT_EQ(b.squares[0], piece_code(kWhite, kRook));   // h1
  EXPECT_EQ(b.squares[3], piece_code(kWhite, kKing));   // e1
  EXPECT_EQ(b.squares[60], piece_code(kBlack, kQueen)); // d8
  EXPECT_EQ(b.key, compute_key(b));
}

TEST(Board, AttackTestNamesTheFirstAttackerKind) {
  struct Case {
    const char* fen;
    int kind;
  };
  const Case kCases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", kNotInCheck},
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", kPawnCheck},
      {"4k3/8/8/8/8/5n2/8/4K3 w - - 0 1", kKnightCheck},
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", kStraightCheck},
      {"4k3/8/8/8/1b6/8/8/4K3 w - - 0 1", kDiagonalCheck},
      {"4k3/8/8/8/1q6/8/8/4K3 w - - 0 1", kDiagonalCheck},
      {"4k3/4q3/8/8/8/8/8/4K3 w - - 0 1", kStraightCheck},
      {"4k3/8/8/8/8/3n4/3p4/4K3 w - - 0 1", kPawnCheck},  // the pawn is found first
  };
  for (const Case& c : kCases) {
    const Board b = board_from(c.fen);
    EXPECT_EQ(king_attacked(b, kWhite), c.kind) << c.fen;
    EXPECT_EQ(b.check_kind, c.kind) << c.fen;
  }
}

// Slider attacks over a free occupancy (castling tests, static exchange) must
// match the rotated-bitboard lookups for the board's own occupancy, from
// every square, in positions with crowded and open lines.
TEST(Board, SliderAttacksOverAnOccupancyMatchTheRotatedLookups) {
  const char* const kFens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
  };
  for (const char* fen : kFens) {
    const Board b = board_from(fen);
    for (int sq = 0; sq < 64; ++sq) {
      EXPECT_EQ(diagonal_attacks_over(sq, b.occupied()), b.diagonal_attacks(sq)) << fen << " square " << sq;
      EXPECT_EQ(straight_attacks_over(sq, b.occupied()), b.straight_attacks(sq)) << fen << " square " << sq;
    }
  }
}

}  // namespace
}  // namespace mq
