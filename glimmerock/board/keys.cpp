#include <array>

#include "board/board.h"

namespace glimmerock {
namespace {

// [colour index][type][0x88 square]; then the side, en-passant files and
// castling rights.
uint64_t g_piece_keys[2][7][128];
uint64_t g_side_key;
uint64_t g_ep_keys[kNoEnPassant + 1];  // the last one, "no file", stays 0
uint64_t g_castling_keys[16];

uint64_t splitmix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void init_keys() {
  uint64_t state = 0x676C696D6D6572ull;
  for (auto& colour : g_piece_keys)
    for (auto& type : colour)
      for (auto& key : type) key = splitmix(state);
  g_side_key = splitmix(state);
  for (int f = 0; f < kNoEnPassant; ++f) g_ep_keys[f] = splitmix(state);
  uint64_t right_keys[4];
  for (auto& key : right_keys) key = splitmix(state);
  for (int rights = 0; rights < 16; ++rights) {
    g_castling_keys[rights] = 0;
    for (int bit = 0; bit < 4; ++bit)
      if (rights >> bit & 1) g_castling_keys[rights] ^= right_keys[bit];
  }
}

uint64_t piece_key(int piece, int square) {
  return g_piece_keys[colour_index(piece)][type_of(piece)][square];
}
uint64_t side_key() { return g_side_key; }
uint64_t en_passant_key(int file) { return g_ep_keys[file]; }
uint64_t castling_key(int rights) { return g_castling_keys[rights]; }

}  // namespace glimmerock
