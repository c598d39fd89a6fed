#pragma once
// What the pawn-structure evaluation knows about one pawn configuration; the
// evaluation entry reads the scores and passed pawns, the king-safety terms
// cache their shelter values in it.
#include <cstdint>

#include "position/board_types.h"

namespace velmora {

// An entry fills one cache line, so that a probe costs one memory read: the
// scores are 16 bits (a pawn structure's terms stay within a few thousand)
// and the sixteen shelter values 10 bits each, six to a word.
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
    const int field = colour * 8 + file;
    return static_cast<int>(shelter_words_[field / kFieldsPerWord] >> (field % kFieldsPerWord * kFieldBits)) &
           kShelterNotComputed;
  }
  void set_shelter(int colour, int file, int value) {
    const int field = colour * 8 + file;
    const int shift = field % kFieldsPerWord * kFieldBits;
    uint64_t& word = shelter_words_[field / kFieldsPerWord];
    word = (word & ~(uint64_t{kShelterNotComputed} << shift)) | static_cast<uint64_t>(value) << shift;
  }

 private:
  static constexpr int kFieldBits = 10;
  static constexpr int kFieldsPerWord = 6;
  // Every field starts as the marker.
  uint64_t shelter_words_[3] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
};
static_assert(sizeof(PawnHashEntry) == 64);

}  // namespace velmora
