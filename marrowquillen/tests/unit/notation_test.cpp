/*
 * Checks that move text in coordinate and standard notation round-trips through the parsers. Each
 * test builds a board from FEN, writes moves with coordinate_text or san_text, and reads them back
 * with parse_coordinate or parse_san. Text that names no legal move must parse to kNoMove.
 */
#include "core/notation.h"

#include "board_support.h"
#include "core/move_gen.h"

namespace mq {
namespace {

// Every legal move's text reads back as the same move, both notations.
TEST(Notation, EveryLegalMoveReadsBackFromItsText) {
  // Positions chosen to cover en passant (the f6 target), promotions for both sides next to
  // castling rights, and three knights that reach the same squares.
  const char* const kPositions[] = {
      test::kKiwipete,
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      "4k3/1P6/8/8/8/8/1p6/R3K2R b KQ - 0 1",
      "7k/8/8/8/8/8/8/N1N1N2K w - - 0 1",  // three knights reach the same squares
  };
  for (const char* fen : kPositions) {
    const Board b = test::board_from(fen);
    MoveList list;
    generate_legal(b, list);
    for (int i = 0; i < list.count; ++i) {
      const BitMove m = list.moves[i];
      // Comparing with m means parsing must give back the exact move the generator encoded, not
      // just an equivalent one.
      EXPECT_EQ(parse_coordinate(b, coordinate_text(b, m)), m) << fen << " " << coordinate_text(b, m);
      EXPECT_EQ(parse_san(b, san_text(b, m)), m) << fen << " " << san_text(b, m);
    }
  }
}

TEST(Notation, StandardTextOfMoves) {
  struct Case {
    const char* fen;
    const char* coordinate;
    const char* san;
  };
  // In "Rad1" the file is needed because the h1 rook also reaches d1; in "Nab3" the knight on c1
  // also reaches b3.
  const Case kCases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "Nf3"},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "e4d5", "exd5"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", "b8=Q+"},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "e5f6", "exf6"},
      {"4k3/8/8/8/8/8/4K3/R6R w - - 0 1", "a1d1", "Rad1"},  // the h1 rook reaches d1 too
      {"4k3/8/8/8/8/8/8/N1N4K w - - 0 1", "a1b3", "Nab3"},
  };
  for (const Case& c : kCases) {
    const Board b = test::board_from(c.fen);
    const BitMove m = parse_coordinate(b, c.coordinate);
    ASSERT_TRUE(is_legal(b, m)) << c.fen << " " << c.coordinate;
    EXPECT_EQ(san_text(b, m), c.san) << c.fen;
    EXPECT_EQ(parse_san(b, c.san), m) << c.fen;
  }
}

TEST(Notation, TextThatNamesNoLegalMoveGivesNoMove) {
  const Board start = start_position();
  // Covers empty or punctuation-only text, squares off the board, incomplete piece moves, and
  // moves that are well formed but illegal from the start, such as both castlings.
  const char* const kSan[] = {"", "+", "?!", "12.", "e5", "e9", "Ke2", "Qh5", "O-O", "O-O-O", "Nf", "N", "Nf9",
                              "exd5", "Z", "Bxx", "e2", "i3", "Rb1", "K"};
  for (const char* text : kSan) EXPECT_EQ(parse_san(start, text), kNoMove) << '"' << text << '"';
  // A move-number prefix and an annotation suffix are skipped before the move is read.
  EXPECT_EQ(parse_san(start, "12.e4"), parse_coordinate(start, "e2e4"));
  EXPECT_EQ(parse_san(start, "Nf3!?"), parse_coordinate(start, "g1f3"));

  // "e3e4" has no piece on e3, and "0000" yields no move here.
  const char* const kCoordinates[] = {"", "e2", "e2e", "e2e9", "i2i4", "e7e8x", "e2e4qq", "e3e4", "0000"};
  for (const char* text : kCoordinates) EXPECT_EQ(parse_coordinate(start, text), kNoMove) << '"' << text << '"';
  // Square letters are read without regard to case.
  EXPECT_EQ(parse_coordinate(start, "E2E4"), parse_coordinate(start, "e2e4"));
}

TEST(Notation, Chess960CastlingIsWrittenAsTheKingTakingItsRook) {
  test::Chess960Mode chess960;
  const Board b = test::board_from("1r1k2r1/8/8/8/8/8/8/1R1K2R1 w KQkq - 0 1");
  // In Chess960, castling is entered as the king moving onto its own rook's square.
  const BitMove king_side = parse_coordinate(b, "d1g1");
  const BitMove queen_side = parse_coordinate(b, "d1b1");
  EXPECT_EQ(move_kind(king_side), kCastling);
  EXPECT_EQ(move_kind(queen_side), kCastling);
  EXPECT_EQ(coordinate_text(b, king_side), "d1g1");
  EXPECT_EQ(san_text(b, king_side), "O-O");
  EXPECT_EQ(san_text(b, queen_side), "O-O-O+");  // the rook lands on the d-file of the black king
  // parse_coordinate also accepts the castling text "O-O".
  EXPECT_EQ(parse_coordinate(b, "O-O"), king_side);
}

}  // namespace
}  // namespace mq
