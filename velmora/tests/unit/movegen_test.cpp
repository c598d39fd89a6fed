#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "board_test_support.h"
#include "position/movegen.h"
#include "position/notation.h"

namespace velmora {
namespace {

using testing::record_of;

std::set<std::string> coordinates(const EpdRecord& record, bool allMoves) {
  MoveList list;
  generate(record.position, record.side, check_info(record.position, record.side), record.castling,
           record.en_passant, allMoves, list);
  std::set<std::string> texts;
  for (Move move : list) texts.insert(move_to_coordinate(move, record.castling, record.side, kCastleAsOO));
  return texts;
}

bool has(const std::set<std::string>& moves, const std::string& move) { return moves.count(move) > 0; }

TEST(MoveGeneration, PinnedPiecesMoveOnlyAlongThePin) {
  const auto pinned_knight = coordinates(record_of("4r1k1/8/8/8/8/8/4N3/4K3 w - -"), true);
  EXPECT_FALSE(std::any_of(pinned_knight.begin(), pinned_knight.end(),
                           [](const std::string& m) { return m.rfind("e2", 0) == 0; }));
  const auto pinned_rook = coordinates(record_of("4q1k1/8/8/8/8/8/4R3/4K3 w - -"), true);
  EXPECT_TRUE(has(pinned_rook, "e2e8"));  // takes the pinner
  EXPECT_TRUE(has(pinned_rook, "e2e5"));
  EXPECT_FALSE(has(pinned_rook, "e2d2"));
  const auto pinned_pawn = coordinates(record_of("6k1/8/8/8/b7/8/2P5/3K4 w - -"), true);
  EXPECT_FALSE(has(pinned_pawn, "c2c3"));
  EXPECT_FALSE(has(pinned_pawn, "c2c4"));
}

TEST(MoveGeneration, ChecksRestrictTheMoves) {
  // Double check by rook and knight: king moves only.
  const auto double_check = coordinates(record_of("4r1k1/8/8/8/8/3n4/8/R3K3 w - -"), true);
  EXPECT_EQ(double_check, (std::set<std::string>{"e1d1", "e1d2", "e1f1"}));
  // Knight check: king moves and captures of the knight, no castling.
  const auto knight_check = coordinates(record_of("6k1/8/8/8/8/3n4/8/1B2K2R w K -"), true);
  for (const std::string& move : knight_check)
    EXPECT_TRUE(move.substr(0, 2) == "e1" || move.substr(2, 2) == "d3") << move;
  EXPECT_TRUE(has(knight_check, "b1d3"));
  EXPECT_FALSE(has(knight_check, "O-O"));
  // A rook check can be blocked.
  EXPECT_TRUE(has(coordinates(record_of("4r1k1/8/8/8/8/8/8/3BK3 w - -"), true), "d1e2"));
  // The king may not step back along the checking line.
  const auto step_back = coordinates(record_of("4r1k1/8/8/8/8/8/4K3/3B4 w - -"), true);
  EXPECT_FALSE(has(step_back, "e2e1"));
  EXPECT_TRUE(has(step_back, "e2d2"));
}

TEST(MoveGeneration, EnPassantRules) {
  // Capturing would leave king, both pawns and the rook in a row.
  EXPECT_FALSE(has(coordinates(record_of("8/8/8/KPp4r/8/8/8/4k3 w - c6"), true), "b5c6"));
  // The double step gave check: only the capture of that pawn helps, en passant included.
  const auto check_by_pawn = coordinates(record_of("8/8/8/2k5/3Pp3/8/8/4K3 b - d3"), true);
  EXPECT_TRUE(has(check_by_pawn, "e4d3"));
  // A check discovered by the double step is not cured by the capture.
  EXPECT_FALSE(has(coordinates(record_of("8/8/8/8/2pP4/4B3/8/2k4K b - d3"), true), "c4d3"));
  // En-passant captures come first in the list, then pawn captures.
  const std::vector<Move> moves = legal_moves(record_of("4k3/8/2n2n2/3pP3/8/8/8/4K3 w - d6"));
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ(moves[0], make_move(36, 43, kEnPassant, kPawn));
  EXPECT_EQ(moves[1], make_move(36, 45, kPawnMove, kKnight));
}

TEST(MoveGeneration, CapturePromotionsComeAsBishopRookQueenKnight) {
  const std::vector<Move> moves = legal_moves(record_of("1r5k/P7/8/8/8/8/8/4K3 w - -"));
  ASSERT_GE(moves.size(), 4u);
  EXPECT_EQ(moves[0], make_move(48, 57, kPromoteBishop, kRook));
  EXPECT_EQ(moves[1], make_move(48, 57, kPromoteRook, kRook));
  EXPECT_EQ(moves[2], make_move(48, 57, kPromoteQueen, kRook));
  EXPECT_EQ(moves[3], make_move(48, 57, kPromoteKnight, kRook));
}

TEST(MoveGeneration, CastlingRules) {
  struct Case {
    const char* fen;
    const char* castling;  // "O-O" or "O-O-O"
    bool generated;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K2R w K -", "O-O", true},
      {"4k3/8/8/8/8/8/8/4K1NR w K -", "O-O", false},        // g1 occupied
      {"4k3/8/8/8/8/8/8/4K2R w - -", "O-O", false},         // no right
      {"4k3/8/8/8/8/8/8/R3K3 w Q -", "O-O-O", true},
      {"4k3/8/8/8/8/8/8/RN2K3 w Q -", "O-O-O", false},      // b1 must be empty for the rook
      {"4k3/8/8/8/8/8/8/R3K3 b Q -", "O-O-O", false},       // not white's turn
      {"5r1k/7p/8/8/8/8/8/4K2R w K -", "O-O", false},        // f1 attacked
      {"6rk/7p/8/8/8/8/8/4K2R w K -", "O-O", false},         // g1 attacked
      {"7k/8/8/8/8/8/8/4K2r w K -", "O-O", false},          // h1 rook is black
      {"4r2k/7p/8/8/8/8/8/4K2R w K -", "O-O", false},        // out of check
      {"1r5k/8/8/8/8/8/8/R3K3 w Q -", "O-O-O", true},       // b1 attacked: only the rook crosses it
      {"6k1/8/8/8/8/8/8/6KR w H -", "O-O", true},           // king already on g1
      {"3k4/8/8/8/8/8/8/rR1K4 w B -", "O-O-O", false},      // a1 rook sees c1 once b1 is lifted
      {"4k3/8/8/8/8/8/8/RK1N4 w A -", "O-O-O", false},      // rook destination d1 occupied
      {"1k6/8/8/8/8/8/8/RK6 w A -", "O-O-O", true},
  };
  testing::CapturedMessages messages;  // the h1 case repairs its rights
  for (const Case& c : cases)
    EXPECT_EQ(has(coordinates(record_of(c.fen), true), c.castling), c.generated) << c.fen;
}

TEST(MoveGeneration, CapturesOnlyIsTheCaptureSubset) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
      "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
      "1r5k/P1P5/8/8/8/8/8/4K3 w - -",
      "4r1k1/8/8/8/8/3n4/8/R3K3 w - -",
  };
  for (const char* fen : fens) {
    const EpdRecord record = record_of(fen);
    MoveList all;
    MoveList captures;
    const CheckInfo check = check_info(record.position, record.side);
    generate(record.position, record.side, check, record.castling, record.en_passant, true, all);
    generate(record.position, record.side, check, record.castling, record.en_passant, false, captures);
    std::vector<Move> expected;
    for (Move move : all)
      if (is_capture(move)) expected.push_back(move);
    std::vector<Move> got(captures.begin(), captures.end());
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << fen;
  }
}

TEST(MoveGeneration, KingMovesAlone) {
  const EpdRecord record = record_of("4r1k1/8/8/8/8/3n4/8/R3K3 w - -");
  MoveList list;
  const CheckInfo check = check_info(record.position, record.side);
  EXPECT_EQ(generate_king_moves(record.position, record.side, check, true, list), 3);  // d1, d2, f1
  EXPECT_EQ(generate_king_moves(record.position, record.side, check, false, list), 0);
}

TEST(MoveGeneration, CheckInfoListsTheLowestCheckerFirst) {
  const EpdRecord single = record_of("4k3/8/8/8/8/8/8/4K2r w - -");
  EXPECT_EQ(check_info(single.position, kWhite), (CheckInfo{7, kNoSquare}));
  const EpdRecord twice = record_of("4r1k1/8/8/8/8/3n4/8/R3K3 w - -");
  EXPECT_EQ(check_info(twice.position, kWhite), (CheckInfo{19, 60}));
  EXPECT_FALSE(check_info(twice.position, kBlack).in_check());
}

TEST(MoveGeneration, AttackersOfASquare) {
  // e4 is seen by the white pawn d3, knight f2, rook e1, queen h4 and king f5
  // (the b1 bishop is blocked by d3), and by the black pawn d5 and knight c3.
  const EpdRecord record = record_of("k7/8/8/3p1K2/4P2Q/2nP4/5N2/1B2R3 w - -");
  const Position& pos = record.position;
  const Bitboard white = square_bit(19) | square_bit(13) | square_bit(4) | square_bit(31) | square_bit(37);
  EXPECT_EQ(attackers_by_white(28, pos), white);
  EXPECT_EQ(attackers_by_black(28, pos), square_bit(35) | square_bit(18));
  EXPECT_TRUE(attacked_by_black(28, pos));
  EXPECT_FALSE(attacked_by_black(29, pos));
  EXPECT_FALSE(attacked_by_white(56, pos));
}

TEST(MoveGeneration, MoveListStopsAtItsCapacity) {
  MoveList list;
  for (int i = 0; i < 300; ++i) list.add(make_move(i % 64, (i + 1) % 64, kQueenMove));
  EXPECT_EQ(list.count, MoveList::kCapacity);
  EXPECT_EQ(list.moves[MoveList::kCapacity - 1], make_move(255 % 64, 256 % 64, kQueenMove));
}

}  // namespace
}  // namespace velmora
