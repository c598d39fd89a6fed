#pragma once
// What the pawn-structure evaluation knows about one pawn configuration; the
// evaluation entry reads the scores and passed pawns, the king-safety terms
// cache their shelter values in it.
#include <cstdint>

#include "position/board_types.h"

namespace velmora {

constexpr uint8_t kShelterNotComputed = 255;

struct PawnHashEntry {
  uint64_t key = 0;               // pawn key of the configuration
  Bitboard weak_pawns = 0;        // backward or isolated, both colours
  Bitboard passed_pawns = 0;      // both colours
  uint8_t outside_passers[2] = {};  // [colour]: bit f for an outside passer on file f
  uint8_t passer_count[2] = {};
  int32_t opening = 0;            // white minus black
  int32_t endgame = 0;
  int32_t passer_opening = 0;     // static passed-pawn estimate, white minus black
  int32_t passer_endgame = 0;
  uint8_t shelter[2][8] = {{255, 255, 255, 255, 255, 255, 255, 255},
                           {255, 255, 255, 255, 255, 255, 255, 255}};  // [colour][king file]
};

// The pawn hash shared by the search threads.
class PawnHashTable;

}  // namespace velmora
