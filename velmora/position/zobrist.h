#pragma once
// Hash keys of the main engine. The book and learning files store positions
// by these keys, so the generator and the drawing order are fixed for good.
#include <cstdint>

namespace velmora {

struct ZobristKeys {
  uint64_t piece[2][7][64];  // [side][kind][square]; row 0 (no piece) is all zero
  uint64_t side;             // XORed into the key when white is to move
};

// Additive lagged-Fibonacci generator (lags 24 and 55) over 32-bit words.
class LaggedFibonacci {
 public:
  constexpr LaggedFibonacci();
  constexpr uint32_t next();
  // Two steps: the first result is the high word.
  constexpr uint64_t next_key() {
    const uint64_t high = next();
    return high << 32 | next();
  }

 private:
  uint32_t words_[55];
  int j_ = 23;
  int k_ = 54;
};

// Keys in drawing order: per square the six white kinds, then per square the
// six black kinds, then the side key.
constexpr ZobristKeys draw_zobrist_keys();

extern const ZobristKeys kZobrist;

constexpr LaggedFibonacci::LaggedFibonacci()
    : words_{0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A,
             0x171FA3B3, 0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1,
             0x0D6332FA, 0x56BA8FBE, 0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978,
             0x0700C5BD, 0x31A43513, 0x74EBA4AA, 0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204,
             0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435, 0xD03E7513, 0xDAE66BC2, 0x01C20BE1,
             0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270, 0xB04F4481, 0xF31B8AD7,
             0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8, 0x2FF5717C,
             0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15} {}

constexpr uint32_t LaggedFibonacci::next() {
  words_[k_] += words_[j_];
  const uint32_t result = words_[k_];
  if (--j_ < 0) j_ = 54;
  if (--k_ < 0) k_ = 54;
  return result;
}

constexpr ZobristKeys draw_zobrist_keys() {
  ZobristKeys keys{};
  LaggedFibonacci generator;
  for (int side = 0; side < 2; ++side)
    for (int square = 0; square < 64; ++square)
      for (int kind = 1; kind <= 6; ++kind) keys.piece[side][kind][square] = generator.next_key();
  keys.side = generator.next_key();
  return keys;
}

}  // namespace velmora
