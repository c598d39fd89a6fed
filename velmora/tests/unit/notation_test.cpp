/*
 * Tests move text in both directions. san_plain and move_to_san write SAN without and with the
 * position, move_to_coordinate and castling_to_text write coordinate moves in three castling
 * styles, and parse_move reads text back into a Move plus an annotation code. A round-trip test
 * checks that every legal move in a set of positions parses back from each of its texts. The
 * parser tests fix the accepted spellings, the refusals and the annotation values.
 */
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "position/movegen.h"
#include "position/notation.h"

namespace velmora {
namespace {

using testing::record_of;

// Zero-initialised before the call; the parser tests expect move to equal kEmptyMove whenever the
// text is refused.
struct Parsed {
  bool ok;
  Move move;
  int annotation;
};

Parsed parse(const EpdRecord& record, const std::string& text) {
  Parsed result{};
  result.ok = parse_move(record, text, result.move, result.annotation);
  return result;
}

// san_plain sees no position, so it cannot disambiguate from other pieces. Per the cases, its long
// form adds the origin square for the knight and rook moves but not for the pawn, bishop or king
// moves.
TEST(Notation, PlainSanAndCoordinateTexts) {
  struct Case {
    Move move;
    const char* san;
    const char* san_long;
    const char* coordinate;
  };
  const Case cases[] = {
      {kEmptyMove, "VIDE", "VIDE", "VIDE"},
      {make_move(12, 28, kPawnMove), "e4", "e4", "e2e4"},
      {make_move(36, 43, kEnPassant, kPawn), "exd6", "exd6", "e5d6"},
      {make_move(52, 61, kPromoteQueen, kRook), "exf8=Q", "exf8=Q", "e7f8q"},
      {make_move(52, 60, kPromoteKnight), "e8=N", "e8=N", "e7e8n"},
      {make_move(1, 18, kKnightMove), "Nc3", "Nb1c3", "b1c3"},
      {make_move(5, 33, kBishopMove, kKnight), "Bxb5", "Bxb5", "f1b5"},  // bishops never get the square
      {make_move(4, 5, kKingMove), "Kf1", "Kf1", "e1f1"},
      {make_move(0, 56, kRookMove, kRook), "Rxa8", "Ra1xa8", "a1a8"},
  };
  // Default rights; in these cases they affect no text, since none of the moves is a castling.
  const CastlingRights standard;
  for (const Case& c : cases) {
    EXPECT_EQ(san_plain(c.move, false), c.san);
    EXPECT_EQ(san_plain(c.move, true), c.san_long);
    EXPECT_EQ(move_to_coordinate(c.move, standard, kWhite, kCastleAsKingStep), c.coordinate);
  }
  EXPECT_EQ(san_plain(castling_move(kCastleKingSide), true), "O-O");
  EXPECT_EQ(san_plain(castling_move(kCastleQueenSide), false), "O-O-O");
}

// King step writes the king's two-square move, O-O style writes the SAN-like text, and
// king-takes-rook writes the king's square followed by its rook's square.
TEST(Notation, CastlingInEachStyle) {
  CastlingRights standard;
  CastlingRights king_on_b;  // king b, rooks a and h
  king_on_b.king_file = 1;
  struct Case {
    const CastlingRights* rights;
    int type;
    int side;
    int style;
    const char* text;
  };
  const Case cases[] = {
      {&standard, kCastleKingSide, kWhite, kCastleAsKingStep, "e1g1"},
      {&standard, kCastleQueenSide, kBlack, kCastleAsKingStep, "e8c8"},
      {&standard, kCastleKingSide, kBlack, kCastleAsOO, "O-O"},
      {&standard, kCastleQueenSide, kWhite, kCastleAsOO, "O-O-O"},
      {&standard, kCastleKingSide, kWhite, kCastleAsKingTakesRook, "e1h1"},
      {&king_on_b, kCastleQueenSide, kWhite, kCastleAsKingTakesRook, "b1a1"},
      {&king_on_b, kCastleKingSide, kBlack, kCastleAsKingTakesRook, "b8h8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(castling_to_text(c.type, *c.rights, c.side, c.style), c.text);
    // Writing the castling move as a move must give the same text as castling_to_text.
    EXPECT_EQ(move_to_coordinate(castling_move(c.type), *c.rights, c.side, c.style), c.text);
  }
}

// With the whole record, move_to_san adds a file, a rank or the full origin square when other
// pieces of the same kind reach the target. The b1 and f1 knights differ by file, the b1 and b3
// knights by rank, and three knights or queens need the full square.
TEST(Notation, SanDisambiguatesByFileRankOrSquare) {
  struct Case {
    const char* fen;
    Move move;
    const char* san;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/1N2KN2 w - -", make_move(1, 11, kKnightMove), "Nbd2"},
      {"4k3/8/8/8/8/1N6/8/1N2K3 w - -", make_move(1, 11, kKnightMove), "N1d2"},
      {"4k3/8/8/8/8/1N3N2/8/1N2K3 w - -", make_move(1, 11, kKnightMove), "Nb1d2"},
      {"4k3/Q7/8/8/8/8/8/Q3K1Q1 w - -", make_move(0, 27, kQueenMove), "Qa1d4"},
      {"4k3/8/8/8/8/8/4K3/R6R w - -", make_move(0, 3, kRookMove), "Rad1"},
      // Three bishops: the long form leaves the square out (a known gap of the notation).
      {"4k3/8/1B6/8/8/8/1B3B2/4K3 w - -", make_move(41, 27, kBishopMove), "Bd4"},
      {"4k3/8/8/8/8/8/8/1N2K3 w - -", make_move(1, 11, kKnightMove), "Nd2"},
  };
  for (const Case& c : cases) EXPECT_EQ(move_to_san(c.move, record_of(c.fen)), c.san) << c.fen;
}

// Every legal move written as SAN, in coordinates and as king-takes-rook
// castling reads back as itself.
TEST(Notation, EveryLegalMoveReadsBackFromItsTexts) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ -",
      "1r2k3/P1P5/8/8/8/8/8/4K3 w - -",          // promotions with capture and check
      "3k4/8/8/2pP4/8/8/8/3RK3 w - c6",          // en passant with discovered check
      "1r1k2r1/pppppppp/8/8/8/8/PPPPPPPP/1R1K2R1 w GBgb -",  // Chess960 array, both castlings
      "1r1k2r1/pppppppp/8/8/8/8/PPPPPPPP/1R1K2R1 b GBgb -",
      "6k1/8/8/8/8/8/8/6KR w H -",               // king already on g1
      "4k3/8/8/8/8/1N3N2/8/1N2K3 w - -",         // three knights to d2
      "4k3/Q7/8/8/8/8/8/Q3K1Q1 w - -",           // three queens to d4
      "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -",
  };
  for (const char* fen : fens) {
    const EpdRecord record = record_of(fen);
    for (Move move : legal_moves(record)) {
      const std::string san = move_to_san(move, record);
      Parsed from_san = parse(record, san);
      EXPECT_TRUE(from_san.ok && from_san.move == move) << fen << " " << san;
      // King-takes-rook is used for castling because the parser accepts it in standard and
      // Chess960 positions alike (the E1H1 and d1g1 cases below). For other moves the style has no
      // effect.
      const int style = is_castling(move) ? kCastleAsKingTakesRook : kCastleAsKingStep;
      const std::string coordinate = move_to_coordinate(move, record.castling, record.side, style);
      Parsed from_coordinate = parse(record, coordinate);
      EXPECT_TRUE(from_coordinate.ok && from_coordinate.move == move) << fen << " " << coordinate;
    }
  }
}

TEST(Notation, ParserAcceptsTheUsualSpellings) {
  struct Case {
    const char* fen;
    const char* text;
    Move move;  // kEmptyMove: the text must be refused
    int annotation;
  };
  const Move castle = castling_move(kCastleKingSide);
  const Move en_passant = make_move(36, 43, kEnPassant, kPawn);
  const Move promotion = make_move(52, 60, kPromoteQueen);
  const char* castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
  const char* chess960 = "1r1k2r1/pppppppp/8/8/8/8/PPPPPPPP/1R1K2R1 w GBgb -";
  const char* ep = "4k3/8/8/3pP3/8/8/8/4K3 w - d6";
  const char* promote = "7k/4P3/8/8/8/8/8/4K3 w - -";
  const Case cases[] = {
      {castling, "O-O", castle, 0},
      {castling, "0-0", castle, 0},
      {castling, "o-o", castle, 0},
      {castling, "e1g1", castle, 0},
      {castling, "E1H1", castle, 0},
      {castling, "O-O-O", castling_move(kCastleQueenSide), 0},
      {castling, "O-O+", castle, 0},
      {chess960, "d1g1", castle, 0},  // king takes rook
      {chess960, "e1g1", kEmptyMove, 0},  // the standard text is not a castling here
      {chess960, "O-O-O", castling_move(kCastleQueenSide), 0},
      {ep, "exd6", en_passant, 0},
      {ep, "exd6ep", en_passant, 0},
      {ep, "exd6 e.p.", en_passant, 0},
      {ep, "exd6+", en_passant, 0},
      {ep, "e5d6", en_passant, 0},
      {ep, "Pxd6", en_passant, 0},
      {promote, "e8=Q", promotion, 0},
      {promote, "e8Q", promotion, 0},
      {promote, "e7e8q", promotion, 0},
      {promote, "e7e8", kEmptyMove, 0},  // four promotions match
      {promote, "e8", kEmptyMove, 0},
      {kStartFen, "Nf3!?", make_move(6, 21, kKnightMove), 32},
      {kStartFen, "  e4!!", make_move(12, 28, kPawnMove), 8},
      {kStartFen, "e4??", make_move(12, 28, kPawnMove), 2},
      {kStartFen, "e4?!", make_move(12, 28, kPawnMove), 16},
      {kStartFen, "e4!", make_move(12, 28, kPawnMove), 4},
      {kStartFen, "e4?", make_move(12, 28, kPawnMove), 1},
      {kStartFen, "Ng1f3", make_move(6, 21, kKnightMove), 0},
      {kStartFen, "N1f3", make_move(6, 21, kKnightMove), 0},
      {kStartFen, "e5", kEmptyMove, 0},
      {kStartFen, "1.e4", kEmptyMove, 0},
      {kStartFen, "", kEmptyMove, 0},
      {kStartFen, "   ", kEmptyMove, 0},
      {kStartFen, "Nxx", kEmptyMove, 0},
      {kStartFen, "Kz9", kEmptyMove, 0},
      {kStartFen, "Nabcf3", kEmptyMove, 0},
      {kStartFen, "O-O", kEmptyMove, 0},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(record_of(c.fen), c.text);
    // ok must be false exactly when the case expects a refusal.
    EXPECT_EQ(parsed.ok, c.move != kEmptyMove) << c.fen << " " << c.text;
    EXPECT_EQ(parsed.move, c.move) << c.text;
    // The annotation is checked only for accepted text, since a refusal gives no annotation to
    // compare.
    if (parsed.ok) {
      EXPECT_EQ(parsed.annotation, c.annotation) << c.text;
    }
  }
}

// Knights on b1, b3 and f3 all reach d2. Rank 1 picks b1 alone, file f picks f3 alone, and the
// full origin b3 picks that knight. The 'x' is accepted even though d2 is empty.
TEST(Notation, ParserNeedsEnoughToTellKnightsApart) {
  const EpdRecord record = record_of("4k3/8/8/8/8/1N3N2/8/1N2K3 w - -");
  EXPECT_FALSE(parse(record, "Nd2").ok);
  EXPECT_FALSE(parse(record, "Nbd2").ok);  // b1 and b3
  EXPECT_EQ(parse(record, "N1d2").move, make_move(1, 11, kKnightMove));
  EXPECT_EQ(parse(record, "Nfd2").move, make_move(21, 11, kKnightMove));
  EXPECT_EQ(parse(record, "Nb3xd2").move, make_move(17, 11, kKnightMove));
}

}  // namespace
}  // namespace velmora
