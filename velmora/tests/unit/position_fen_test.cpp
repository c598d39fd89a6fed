#include <gtest/gtest.h>

#include <random>

#include "board_test_support.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/position.h"

namespace velmora {
namespace {

using testing::CapturedMessages;
using testing::record_of;

using testing::move_of;

TEST(FenReader, WrittenFenReadsBackUnchanged) {
  const char* lines[] = {
      kStartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ -",
      "1r1k2r1/8/8/8/8/8/8/1R1K2R1 w GBgb -",
      "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
      "8/8/8/8/8/8/8/K6k w - -",
  };
  for (const char* line : lines) EXPECT_EQ(write_fen(record_of(line)), line);
}

TEST(FenReader, MoveCountersAreIgnored) {
  const EpdRecord plain = record_of(kStartFen);
  const EpdRecord full = record_of(std::string(kStartFen) + " 0 1");
  EXPECT_EQ(full.side, plain.side);
  EXPECT_EQ(full.castling, plain.castling);
  EXPECT_EQ(full.en_passant, plain.en_passant);
  EXPECT_EQ(full.position, plain.position);
  EXPECT_EQ(plain.position.key, compute_key(plain.position, kWhite));
}

TEST(FenReader, NewRecordHasTheAbsentValues) {
  const EpdRecord record = record_of(kStartFen);
  EXPECT_EQ(record.acn, -1);
  EXPECT_EQ(record.acs, -1);
  EXPECT_EQ(record.acd, -1);
  EXPECT_EQ(record.ce, 32700);
  EXPECT_EQ(record.pm_time, -1);
  EXPECT_TRUE(record.id.empty());
  EXPECT_TRUE(record.best_moves.empty() && record.avoid_moves.empty() && record.principal_variation.empty());
}

TEST(FenReader, RejectsMalformedAndIllegalLines) {
  const char* lines[] = {
      "",
      "8/8/8/8/8",                                                  // not longer than ten characters
      " rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",      // must start with a letter or digit
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",         // truncated: three tokens
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq -",                // seven ranks
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq -",      // nine squares on a rank
      "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",        // seven squares on a rank
      "4k3/8/8/8/8/8/PPPPPPPP/P3K3 w - -",                          // nine pawns, pawn on a1
      "4k3/8/8/8/8/8/8/P3K3 w - -",                                 // pawn on the first rank
      "4k2p/8/8/8/8/8/8/4K3 w - -",                                 // pawn on the eighth rank
      "4k3/8/8/8/8/8/8/3KK3 w - -",                                 // two white kings
      "8/8/8/8/8/8/8/4K3 w - -",                                    // no black king
      "4k3/8/8/8/8/8/4r3/4K3 b - -",                                // white, not to move, in check
      "QQQQQQk1/QQQQQ3/8/8/8/8/8/4K3 b - -",                        // eleven queens
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR wb KQkq -",      // side of two letters
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9",      // en passant off the board
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3e",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i3",
      "QQQQQQQQ/QQRRRRRR/RRRRNNNN/NNNNNNB1/8/8/8/4K2k b - -",       // 33 pieces
  };
  CapturedMessages messages;
  for (const char* line : lines) {
    EpdRecord record;
    EXPECT_FALSE(parse_epd(record, line, false)) << line;
  }
}

// Characters that mean nothing are reported and skipped rather than fatal:
// an unknown placement letter leaves its square empty, any side letter but
// "w" means black, and castling characters that name no rook are dropped.
TEST(FenReader, MeaninglessCharactersAreReportedAndSkipped) {
  struct Case {
    const char* line;
    const char* fen;
    const char* message;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq -", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w Qkq -",
       "Ttools::SIGNED_PIECE2SAN : piece X inconnue\n>The Castling Rights have been set toQkq\n"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN9 w Qkq -", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w Qkq -",
       "Ttools::SIGNED_PIECE2SAN : piece 9 inconnue\n"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -",
       ""},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQxq -", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQq -",
       ">The Castling Rights have been set toKQq\n"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w K-q -", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kq -",
       ">The Castling Rights have been set toKq\n"},
  };
  for (const Case& c : cases) {
    CapturedMessages messages;
    EpdRecord record;
    ASSERT_TRUE(parse_epd(record, c.line, true)) << c.line;
    EXPECT_EQ(write_fen(record), c.fen) << c.line;
    EXPECT_EQ(messages.str(), c.message) << c.line;
  }
}

TEST(FenReader, TenPiecesOfAKindFitTheLists) {
  EpdRecord record;
  EXPECT_TRUE(parse_epd(record, "QQQQQQk1/QQQQ4/8/8/8/8/8/4K3 b - -", true));
  EXPECT_EQ(record.position.count(kWhite, kQueen), 10);
}

// Rights that name no rook, or whose king or rook is not in place, are
// dropped and the repaired rights reported; consistent rights pass silently.
TEST(FenReader, CastlingRightsAreRepairedToFitTheBoard) {
  struct Case {
    const char* fen;
    const char* rights;
    bool reported;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "KQkq", false},
      {"r3k3/8/8/8/8/8/8/R3K2R w Kk -", "K", true},              // k names no rook
      {"4k3/8/8/8/8/8/4K3/7R w K -", "-", true},                 // king off its square
      {"4k3/8/8/8/8/8/8/4K3 w KQ -", "-", true},                 // no rooks
      {"r2k3r/8/8/8/8/8/8/R3K2R w KQkq -", "-", true},           // kings on different files
      {"4k3/8/8/8/8/8/8/4KR1R w F -", "-", true},                // f1 is not the outermost rook
      {"4k3/8/8/8/8/8/8/4KR1R w H -", "K", false},
      {"1r1k2r1/8/8/8/8/8/8/1R1K2R1 w KQkq -", "GBgb", false},  // K/Q pick the outermost rooks
      {"1r1k2r1/8/8/8/8/8/8/1R1K2R1 w GBgb -", "GBgb", false},
      {"r3k2r/8/8/8/8/8/8/1R2K2R w KQkq -", "Kk", true},         // Q names b1, q a8: files disagree
  };
  for (const Case& c : cases) {
    CapturedMessages messages;
    const EpdRecord record = record_of(c.fen);
    EXPECT_EQ(castling_text(record.castling), c.rights) << c.fen;
    const std::string report = c.reported ? std::string(">The Castling Rights have been set to") + c.rights + "\n" : "";
    EXPECT_EQ(messages.str(), report) << c.fen;
  }
}

TEST(FenReader, EnPassantSquareOnlyWhenAPawnCanHaveCrossedIt) {
  struct Case {
    const char* fen;
    int square;
  };
  const Case cases[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 43},
      {"4k3/8/8/8/4P3/8/8/4K3 b - E3", 20},   // either case
      {"4k3/8/8/4P3/8/8/8/4K3 w - d6", kNoSquare},  // no pawn on d5
      {"4k3/8/8/8/8/8/3P4/4K3 w - e3", kNoSquare},  // wrong rank for white to move
      {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6", kNoSquare},  // d7 still occupied
  };
  for (const Case& c : cases) EXPECT_EQ(record_of(c.fen).en_passant, c.square) << c.fen;
}

TEST(FenReader, EpdOpcodes) {
  const EpdRecord record = record_of(
      "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5 Bc4; am d4; acn 0; acs 12; acd 7; "
      "ce -35; pm_time -5; pv Bb5 a6 Ba4 zz; id \"test 1\";");
  ASSERT_EQ(record.best_moves.size(), 2u);
  EXPECT_EQ(record.best_moves[0], move_of(record, "f1b5"));
  EXPECT_EQ(record.best_moves[1], move_of(record, "f1c4"));
  ASSERT_EQ(record.avoid_moves.size(), 1u);
  EXPECT_EQ(record.avoid_moves[0], move_of(record, "d2d4"));
  EXPECT_EQ(record.acn, -1);
  EXPECT_EQ(record.acs, 12);
  EXPECT_EQ(record.acd, 7);
  EXPECT_EQ(record.ce, -35);
  EXPECT_EQ(record.pm_time, -1);
  ASSERT_EQ(record.principal_variation.size(), 3u);  // stops at the first text that is no move
  EXPECT_EQ(record.principal_variation[2], make_move(33, 24, kBishopMove));  // Bb5-a4
  EXPECT_TRUE(record.id.empty());
}

TEST(FenReader, AnalysisTokensAndPositionOnly) {
  const std::string line = "4k3/8/8/8/8/8/8/4K2R w K - acd 3 depth:12 score:-1.237 bm Rh8";
  const EpdRecord record = record_of(line);
  EXPECT_EQ(record.acd, 12);
  EXPECT_EQ(record.ce, -123);
  EXPECT_EQ(record.best_moves.size(), 1u);
  EpdRecord position_only;
  ASSERT_TRUE(parse_epd(position_only, line, true));
  EXPECT_EQ(position_only.acd, -1);
  EXPECT_EQ(position_only.ce, 32700);
  EXPECT_TRUE(position_only.best_moves.empty());
}

// Damaged lines never crash the reader (the sanitizer build checks every
// access); whatever it accepts is a playable position.
TEST(FenReader, DamagedLinesAreRefusedOrPlayable) {
  CapturedMessages messages;
  const std::string sources[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - bm Qxf6; pv e5d7 e8d7",
      "1r1k2r1/8/8/8/8/8/8/1R1K2R1 w GBgb - 0 1",
      "4k3/8/8/3pP3/8/8/8/4K3 w - d6 acd 5 ce 12",
  };
  const std::string alphabet = "pnbrqkPNBRQK12345678/ -wbKQkqa-hA-H;\x7f\x80\xff";
  std::mt19937 random(7);
  for (const std::string& source : sources) {
    for (size_t cut = 0; cut <= source.size(); ++cut) {
      EpdRecord record;
      parse_epd(record, source.substr(0, cut), false);
    }
    for (int trial = 0; trial < 2000; ++trial) {
      std::string line = source;
      for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits)
        line[random() % line.size()] = alphabet[random() % alphabet.size()];
      EpdRecord record;
      if (!parse_epd(record, line, false)) continue;
      const Position& pos = record.position;
      EXPECT_NE(pos.king_square[kWhite], kNoSquare) << line;
      EXPECT_NE(pos.king_square[kBlack], kNoSquare) << line;
      EXPECT_EQ(pos.key, compute_key(pos, record.side)) << line;
      EXPECT_FALSE(attacked_by(record.side, pos.king_square[1 - record.side], pos)) << line;
      legal_moves(record);
    }
  }
}

}  // namespace
}  // namespace velmora
