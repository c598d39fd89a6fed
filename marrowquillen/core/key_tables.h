#pragma once
// Hash key tables, drawn from the engine's own additive lagged-Fibonacci
// generator restarted from a fixed seed table, so every build and every
// "seed" gives the same keys (the book file depends on them).
#include "core/types.h"

namespace mq {

// The generator: 55 words, one step adds word[j] into word[k] and returns it.
class LaggedFibonacci {
 public:
  LaggedFibonacci() { restart(); }
  void restart();
  std::uint32_t next32();
  std::uint64_t next64();  // low half first

 private:
  std::uint32_t words_[55];
  int j_ = 23, k_ = 54;
};

// The half-move clock is a byte that keeps counting in a search; the defined
// table covers clocks 0..99, further values are drawn after it.
constexpr int kClockKeys = 256;

struct KeyTables {
  Key piece[64][14];  // [square][colour * 7 + type]; slots 0 and 7 are 0
  Key castling[4];    // White king side, White queen side, Black king side, Black queen side
  Key side;           // XORed in when White is to move
  Key en_passant[64];
  Key clock[kClockKeys];  // clock[0] == 0
};

extern KeyTables g_keys;

// Rebuilds the tables (start-up and every "seed"); the result never changes.
void build_key_tables();

inline Key clock_key(int clock) { return g_keys.clock[clock < kClockKeys ? clock : kClockKeys - 1]; }

}  // namespace mq
