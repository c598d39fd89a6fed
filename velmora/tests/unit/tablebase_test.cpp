// Probes of Debian's distance-to-mate tables (package gaviotatb), compared with
// the answer the probing library gives for the same position.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "position/position.h"
#include "search/tablebase.h"

#ifdef VELMORA_TABLEBASES
#include <gtb-probe.h>
#endif

namespace velmora {
namespace {

constexpr const char* kDebianTables = "/usr/share/gaviotatb/gtb4";

#ifdef VELMORA_TABLEBASES
// The library's own answer as a score: mate in p plies is 32000 - p.
int library_score(const EpdRecord& record) {
  unsigned whiteSquares[17], blackSquares[17];
  unsigned char whitePieces[17], blackPieces[17];
  int white = 0, black = 0;
  for (int square = 0; square < 64; ++square) {
    const int piece = record.position.board[square];
    if (piece > 0) whiteSquares[white] = square, whitePieces[white++] = static_cast<unsigned char>(piece);
    if (piece < 0) blackSquares[black] = square, blackPieces[black++] = static_cast<unsigned char>(-piece);
  }
  whiteSquares[white] = blackSquares[black] = tb_NOSQUARE;
  whitePieces[white] = blackPieces[black] = tb_NOPIECE;
  unsigned info = 0, plies = 0;
  const unsigned side = record.side == kWhite ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE;
  if (!tb_probe_hard(side, tb_NOSQUARE, tb_NOCASTLE, whiteSquares, blackSquares, whitePieces, blackPieces, &info,
                     &plies)) {
    return kNoScore;
  }
  if (info == tb_DRAW) return 0;
  const bool moverWins = (info == tb_WMATE) == (record.side == kWhite);
  return moverWins ? 32000 - static_cast<int>(plies) : -32000 + static_cast<int>(plies);
}
#endif

TEST(TablebaseFiles, ScoresAreTheTablesExactMateDistances) {
#ifndef VELMORA_TABLEBASES
  GTEST_SKIP() << "built without the tablebase library";
#else
  if (!std::filesystem::exists(kDebianTables)) GTEST_SKIP() << "no tables in " << kDebianTables;
  TablebaseAccess access;
  EXPECT_EQ(access.tb_init(kDebianTables), ">Found TableBase Files, up to 3 men\n");
  struct Case {
    const char* fen;
    int known;  // kNoScore: only the library's answer is known
  };
  const Case cases[] = {
      {"k7/8/1K6/8/8/8/8/6Q1 w - -", 31999},  // Qg8 mates
      {"8/8/8/8/8/k7/P7/K7 w - -", 0},       // the king holds the rook pawn
      {"8/8/8/3k4/8/8/8/Q3K3 w - -", kNoScore},
      {"8/8/8/3k4/8/8/8/Q3K3 b - -", kNoScore},
      {"8/8/3k4/8/8/8/8/R3K3 w - -", kNoScore},
      {"8/8/3k4/8/8/8/8/R3K3 b - -", kNoScore},
      {"8/8/8/8/8/2k5/8/4K2r w - -", kNoScore},
      {"4k3/8/4K3/4P3/8/8/8/8 w - -", kNoScore},
  };
  for (const Case& c : cases) {
    EpdRecord record;
    ASSERT_TRUE(parse_epd(record, c.fen, true)) << c.fen;
    const int score = access.tb_probe(record.position, record.side, kNoSquare, true);
    EXPECT_NE(score, kNoScore) << c.fen;
    EXPECT_EQ(score, library_score(record)) << c.fen;
    if (c.known != kNoScore) {
      EXPECT_EQ(score, c.known) << c.fen;
    }
  }
  // Four men are beyond the tables found: no score, without asking.
  EpdRecord record;
  ASSERT_TRUE(parse_epd(record, "8/8/3k4/8/8/8/8/RR2K3 w - -", true));
  EXPECT_EQ(access.tb_probe(record.position, record.side, kNoSquare, false), kNoScore);
#endif
}

}  // namespace
}  // namespace velmora
