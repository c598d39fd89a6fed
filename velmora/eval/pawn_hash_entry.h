#pragma once
// What the pawn-structure evaluation knows about one pawn configuration; the
// evaluation entry reads the scores and passed pawns, the king-safety terms
// cache their shelter values in it.
#include <cstdint>

#include "position/board_types.h"

namespace velmora {

// Shelter values need more than a byte (a king facing a full storm passes
// 255), so the cache holds 16 bits per file and this marker.
constexpr uint16_t kShelterNotComputed = 0xFFFF;

struct PawnHashEntry {
  uint64_t key = 0;               // pawn key of the configuration
  Bitboard weak_pawns = 0;        // backward or isolated, both colours
  Bitboard passed_pawns = 0;      // both colours
  uint8_t outside_passers[2] = {};  // [colour]: bit f for an outside passer on file f
  uint8_t passer_count[2] = {};
  // What besides the pawns the scores depend on (see PawnHashTable); 0 marks
  // a slot that holds nothing yet.
  uint8_t variant = 0;
  int32_t opening = 0;            // white minus black
  int32_t endgame = 0;
  int32_t passer_opening = 0;     // static passed-pawn estimate, white minus black
  int32_t passer_endgame = 0;
  uint16_t shelter[2][8] = {
      {kShelterNotComputed, kShelterNotComputed, kShelterNotComputed, kShelterNotComputed, kShelterNotComputed,
       kShelterNotComputed, kShelterNotComputed, kShelterNotComputed},
      {kShelterNotComputed, kShelterNotComputed, kShelterNotComputed, kShelterNotComputed, kShelterNotComputed,
       kShelterNotComputed, kShelterNotComputed, kShelterNotComputed}};  // [colour][king file]
};

}  // namespace velmora
