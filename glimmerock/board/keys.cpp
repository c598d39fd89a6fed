/*
 * Fills the global key tables from one fixed pseudo-random sequence, so every run produces the
 * same keys.
 */
#include "board/board.h"

namespace glimmerock {
namespace {

uint64_t splitmix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

KeyTables g_keys;

void init_keys() {
  uint64_t state = 0x676C696D6D6572ull;
  for (auto& colour : g_keys.piece)
    for (auto& type : colour)
      for (auto& key : type) key = splitmix(state);
  g_keys.side = splitmix(state);
  for (int f = 0; f < kNoEnPassant; ++f) g_keys.en_passant[f] = splitmix(state);
  // Each castling set's key is the XOR of its rights' keys, so dropping rights changes the key by
  // exactly those rights' keys; castling[0] is 0.
  uint64_t right_keys[4];
  for (auto& key : right_keys) key = splitmix(state);
  for (int rights = 0; rights < 16; ++rights) {
    g_keys.castling[rights] = 0;
    for (int bit = 0; bit < 4; ++bit)
      if (rights >> bit & 1) g_keys.castling[rights] ^= right_keys[bit];
  }
}

}  // namespace glimmerock
