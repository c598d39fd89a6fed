#pragma once
// What the pawn-structure evaluation knows about one pawn configuration; the
// evaluation entry reads the scores and passed pawns, the king-safety terms
// cache their shelter values in it.
#include <cstdint>
#include <cstring>

#include "position/board_types.h"

namespace velmora {

// An entry fills one cache line, so that a probe costs one memory read: the
// scores are 16 bits (a pawn structure's terms stay within a few thousand)
// and the sixteen shelter values 10 bits each.
struct alignas(64) PawnHashEntry {
  // Shelter values stay below this marker (see king_safety.cpp).
  static constexpr int kShelterNotComputed = 1023;

  uint64_t key = 0;               // pawn key of the configuration
  Bitboard weak_pawns = 0;        // backward or isolated, both colours
  Bitboard passed_pawns = 0;      // both colours
  int16_t opening = 0;            // white minus black
  int16_t endgame = 0;
  int16_t passer_opening = 0;     // static passed-pawn estimate, white minus black
  int16_t passer_endgame = 0;
  uint8_t outside_passers[2] = {};  // [colour]: bit f for an outside passer on file f
  // What besides the pawns the scores depend on (see PawnHashTable); 0 marks
  // a slot that holds nothing yet.
  uint8_t variant = 0;

  // The cached shelter of a king of `colour` on `file`, or kShelterNotComputed.
  int shelter(int colour, int file) const {
    const unsigned bit = static_cast<unsigned>(colour * 8 + file) * kFieldBits;
    return static_cast<int>(read_word(bit / 8) >> (bit % 8)) & kShelterNotComputed;
  }
  void set_shelter(int colour, int file, int value) {
    const unsigned bit = static_cast<unsigned>(colour * 8 + file) * kFieldBits;
    const uint32_t word = read_word(bit / 8) & ~(uint32_t{kShelterNotComputed} << (bit % 8));
    write_word(bit / 8, word | static_cast<uint32_t>(value) << (bit % 8));
  }

 private:
  // The sixteen fields one after the other; a field is read through the
  // four bytes from the one it starts in (the last starts in byte 18).
  static constexpr int kFieldBits = 10;
  uint32_t read_word(unsigned byte) const {
    uint32_t word;
    std::memcpy(&word, shelter_bytes_ + byte, sizeof word);
    return word;
  }
  void write_word(unsigned byte, uint32_t word) { std::memcpy(shelter_bytes_ + byte, &word, sizeof word); }

  // Every field starts as the marker (all bits set).
  uint8_t shelter_bytes_[24] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};
static_assert(sizeof(PawnHashEntry) == 64);

}  // namespace velmora
