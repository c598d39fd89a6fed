#include <gtest/gtest.h>

#include <set>

#include "position/board_types.h"
#include "position/zobrist.h"

namespace velmora {
namespace {

// Books and learning files store these keys: they must never change.
TEST(Zobrist, FirstKeysArePinned) {
  EXPECT_EQ(kZobrist.piece[kWhite][kPawn][0], 0x039B11BF4890D6A4ULL);
  EXPECT_EQ(kZobrist.piece[kWhite][kKnight][0], 0x37539B8AA7E3A104ULL);
  EXPECT_EQ(kZobrist.piece[kWhite][kBishop][0], 0x8B263019EB71AE0BULL);
  EXPECT_EQ(kZobrist.piece[kWhite][kRook][0], 0x8709934132EF9CD4ULL);
  EXPECT_EQ(kZobrist.piece[kWhite][kKing][0], 0x8E607A5A7241E921ULL);
  EXPECT_EQ(kZobrist.piece[kWhite][kPawn][1], 0x8E94A4B6AF79289AULL);
  EXPECT_EQ(kZobrist.piece[kBlack][kPawn][0], 0xE4F5DD9EC8D05B38ULL);
  EXPECT_EQ(kZobrist.piece[kBlack][kKing][63], 0x15B45CD59475361BULL);
  EXPECT_EQ(kZobrist.side, 0x9550B69B55772368ULL);
}

// The generator adds word[23] into word[54], then steps both indices down.
TEST(Zobrist, GeneratorFollowsTheLaggedFibonacciRecurrence) {
  LaggedFibonacci generator;
  EXPECT_EQ(generator.next(), 0x8EAF6D15u + 0x74EBA4AAu);  // word 54 + word 23, modulo 2^32
  EXPECT_EQ(generator.next(), 0x16ECA191u + 0x31A43513u);  // word 53 + word 22
}

TEST(Zobrist, KeysAreDistinct) {
  std::set<uint64_t> keys{kZobrist.side};
  for (int side = 0; side < 2; ++side)
    for (int kind = kPawn; kind <= kKing; ++kind)
      for (int square = 0; square < 64; ++square) keys.insert(kZobrist.piece[side][kind][square]);
  EXPECT_EQ(keys.size(), 2u * 6 * 64 + 1);
  for (int square = 0; square < 64; ++square) EXPECT_EQ(kZobrist.piece[kWhite][kNoPiece][square], 0u);
}

}  // namespace
}  // namespace velmora
