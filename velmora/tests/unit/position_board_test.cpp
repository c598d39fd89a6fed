/*
 * Tests the board representation directly. Clearing empties every field, and put_piece and
 * remove_piece keep all the mirrored views in step. These views are the mailbox, per-kind and
 * per-side bitboards, three rotated bitboards, sorted piece lists, material, piece-square sums,
 * hash key and phase. Each test builds its own position from clear() or a FEN, so no state is
 * shared between them. The tests also check the piece-letter codes, the board printout,
 * castling-rights text, and the layout of the rotation maps.
 */
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "eval/piece_square_tables.h"
#include "position/board_tables.h"
#include "position/position.h"

namespace velmora {
namespace {

using testing::CapturedMessages;
using testing::record_of;

TEST(PositionBoard, ClearedPositionHasNoKingsAndEmptyLists) {
  Position pos;
  clear(pos);
  EXPECT_EQ(pos.king_square[kWhite], kNoSquare);
  EXPECT_EQ(pos.king_square[kBlack], kNoSquare);
  for (const auto& side_lists : pos.piece_list)
    for (const auto& list : side_lists)
      for (int32_t slot : list) EXPECT_EQ(slot, kNoSquare);
  EXPECT_EQ(pos.all_pieces(), 0u);
  EXPECT_EQ(pos.key, 0u);
}

// Places a black queen on d4 (square 27) and checks every field it must touch. Black's
// piece-square values enter the sums with a minus sign, and the key must equal a full
// recomputation with black as the side.
TEST(PositionBoard, PutPieceUpdatesEveryField) {
  Position pos;
  clear(pos);
  ASSERT_TRUE(put_piece(pos, 27, -kQueen));  // black queen d4, an inner square
  EXPECT_EQ(pos.board[27], -kQueen);
  EXPECT_EQ(pos.pieces[kQueen - 1][kBlack], square_bit(27));
  EXPECT_EQ(pos.occupancy[kBlack], square_bit(27));
  EXPECT_EQ(pos.rotated_files, square_bit(kBoardTables.r90[27]));
  EXPECT_EQ(pos.rotated_h1a8, square_bit(kBoardTables.r45[27]));
  EXPECT_EQ(pos.rotated_a1h8, square_bit(kBoardTables.r315[27]));
  EXPECT_EQ(pos.piece_list[kBlack][kQueen - kKnight][0], 27);
  EXPECT_EQ(pos.count(kBlack, kQueen), 1);
  EXPECT_EQ(pos.piece_count(kBlack), 1);
  EXPECT_EQ(pos.material[kBlack], 935);
  EXPECT_EQ(pos.psq_opening, -g_piece_square_tables.opening[kBlack][kQueen][27]);
  EXPECT_EQ(pos.psq_endgame, -g_piece_square_tables.endgame[kBlack][kQueen][27]);
  EXPECT_EQ(pos.key, compute_key(pos, kBlack));
  // The phase is non-pawn material × 100 / 6470 with integer division, so one queen gives 93500 /
  // 6470 = 14.
  EXPECT_EQ(pos.phase, 935 * 100 / 6470);
}

// The squares are a1, h1, a2, h2, a8, h8, d1 and e8. Each has no bit in either diagonal rotation,
// while all eight still appear in the file rotation.
TEST(PositionBoard, EdgeSquaresStayOutOfTheDiagonalRotations) {
  Position pos;
  clear(pos);
  for (int square : {0, 7, 8, 15, 56, 63, 3, 60}) put_piece(pos, square, kRook);
  EXPECT_EQ(pos.rotated_h1a8, 0u);
  EXPECT_EQ(pos.rotated_a1h8, 0u);
  EXPECT_EQ(count_bits(pos.rotated_files), 8);
}

// A rook placed on a knight's square first removes the knight from its list and counts. Removing
// every piece must then give back a position equal to the cleared one, field by field.
TEST(PositionBoard, PutOnOccupiedSquareReplacesAndRemoveUndoesEverything) {
  Position empty;
  clear(empty);
  Position pos = empty;
  put_piece(pos, 12, kKnight);
  put_piece(pos, 12, -kRook);
  EXPECT_EQ(pos.count(kWhite, kKnight), 0);
  EXPECT_EQ(pos.piece_list[kWhite][0][0], kNoSquare);
  EXPECT_EQ(pos.count(kBlack, kRook), 1);
  put_piece(pos, 40, kPawn);
  put_piece(pos, 4, kKing);
  remove_piece(pos, 12);
  remove_piece(pos, 40);
  remove_piece(pos, 4);
  // Square 33 was never filled.
  remove_piece(pos, 33);  // empty square: nothing happens
  EXPECT_EQ(pos, empty);
}

// Each kind holds at most ten pieces per side, in ascending square order. A refused eleventh piece
// leaves its square empty, and removing a piece leaves kNoSquare in the freed last slot.
TEST(PositionBoard, PieceListsStaySortedAndFull) {
  Position pos;
  clear(pos);
  const int squares[] = {50, 3, 27, 9, 60, 1, 44, 35, 18, 22};
  for (int square : squares) ASSERT_TRUE(put_piece(pos, square, kKnight));
  EXPECT_FALSE(put_piece(pos, 63, kKnight));  // an eleventh knight has no slot
  EXPECT_EQ(pos.board[63], 0);
  // Square 50 is already a knight, so replacing it needs no new slot.
  EXPECT_TRUE(put_piece(pos, 50, kKnight));  // replacing one of the ten is fine
  const int32_t* list = pos.piece_list[kWhite][0];
  for (int i = 1; i < 10; ++i) EXPECT_LT(list[i - 1], list[i]);
  remove_piece(pos, 27);
  EXPECT_EQ(list[9], kNoSquare);
  EXPECT_EQ(pos.count(kWhite, kKnight), 9);
}

TEST(PositionBoard, PhaseFollowsNonPawnMaterial) {
  EpdRecord record = record_of(kStartFen);
  EXPECT_EQ(record.position.phase, 100);
  remove_piece(record.position, 3);
  remove_piece(record.position, 59);
  // Taking both queens from the start leaves 6470 − 2 × 935 = 4600, and 4600 × 100 / 6470 = 71
  // after integer division.
  EXPECT_EQ(record.position.phase, 71);
  EpdRecord bare = record_of("8/8/8/8/8/8/8/K6k w - -");
  EXPECT_EQ(bare.position.phase, 0);
}

// White pieces get positive codes 1 to 6, black the negatives, and the space maps to 0. An unknown
// letter gives 0 and an unknown code gives a space, each printing one message.
TEST(PositionBoard, PieceLettersAndUnknownCharacters) {
  CapturedMessages messages;
  const std::string letters = " PNBRQKpnbrqk";
  const int codes[] = {0, 1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6};
  for (size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(piece_from_char(letters[i]), codes[i]) << letters[i];
    EXPECT_EQ(char_from_piece(codes[i]), letters[i]);
  }
  EXPECT_EQ(messages.str(), "");
  EXPECT_EQ(piece_from_char('x'), 0);
  EXPECT_EQ(messages.str(), "Ttools::SIGNED_PIECE2SAN : piece x inconnue\n");
  messages.clear();
  EXPECT_EQ(char_from_piece(7), ' ');
  EXPECT_EQ(char_from_piece(-9), ' ');
  EXPECT_EQ(messages.str(),
            "ChessTools::SIGNED_PIECE2SAN : piece inconnue\nChessTools::SIGNED_PIECE2SAN : piece inconnue\n");
}

// Empty dark squares print as '-' and empty light squares as a blank, starting from a dark a1.
TEST(PositionBoard, PrintBoardMarksDarkEmptySquares) {
  const std::string expected =
      "\n"
      "8 r n b q k b n r \n"
      "7 p p p p p p p p \n"
      "6   -   -   -   - \n"
      "5 -   -   -   -   \n"
      "4   -   -   -   - \n"
      "3 -   -   -   -   \n"
      "2 P P P P P P P P \n"
      "1 R N B Q K B N R \n"
      "  a b c d e f g h";
  EXPECT_EQ(print_board(record_of(kStartFen).position), expected);
}

// Rights on rooks in the a and h files print as KQkq. Rooks on other files print as their file
// letters, upper case for white.
TEST(PositionBoard, CastlingTextInBothGeometries) {
  struct Case {
    const char* fen;
    const char* text;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "KQkq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kq -", "Kq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w - -", "-"},
      {"1r1k2r1/8/8/8/8/8/8/1R1K2R1 w KQkq -", "GBgb"},
      {"1r1k2r1/8/8/8/8/8/8/1R1K2R1 w Gb -", "Gb"},
      {"6k1/8/8/8/8/8/8/6KR w H -", "H"},
  };
  for (const Case& c : cases) EXPECT_EQ(castling_text(record_of(c.fen).castling), c.text) << c.fen;
}

// The first loop checks that each map hits all 64 bits. The later loop checks that stepping one
// square along a diagonal moves the rotated index up by one.
TEST(PositionBoard, RotationMapsGiveEachLineConsecutiveBits) {
  // Every map is a permutation, and neighbours along a diagonal sit in
  // neighbouring bits, which is what the 6-bit lookups rely on.
  for (const uint8_t* map : {kBoardTables.r90, kBoardTables.r45, kBoardTables.r315}) {
    Bitboard seen = 0;
    for (int square = 0; square < 64; ++square) seen |= square_bit(map[square]);
    EXPECT_EQ(seen, ~Bitboard{0});
  }
  EXPECT_EQ(kBoardTables.r90[0], 7);   // a1: file 0, rank 0
  EXPECT_EQ(kBoardTables.r45[0], 0);   // a1 alone on its h1-a8 diagonal
  EXPECT_EQ(kBoardTables.r45[63], 63);
  EXPECT_EQ(kBoardTables.r315[7], 0);  // h1 alone on its a1-h8 diagonal
  for (int square = 0; square < 64; ++square) {
    if (file_of(square) < 7 && rank_of(square) > 0) {  // towards h1 along file + rank
      EXPECT_EQ(kBoardTables.r45[square - 7], kBoardTables.r45[square] + 1);
    }
    if (file_of(square) < 7 && rank_of(square) < 7) {  // towards h8 along file - rank
      EXPECT_EQ(kBoardTables.r315[square + 9], kBoardTables.r315[square] + 1);
    }
  }
}

}  // namespace
}  // namespace velmora
