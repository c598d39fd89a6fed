#pragma once
// The material table: what the piece counts alone say — the balance, the
// scale factor of each side (16 unscaled, 0 cannot win), a recogniser for a
// known ending, and the game phase. 1024 entries, each with its spin lock.
#include <cstdint>

#include "core/board.h"
#include "platform/spin_lock.h"

namespace mq {

enum Recogniser : std::uint8_t { kNoRecogniser = 0, kLoneKing, kQueenAgainstRook, kBishopKnight };

struct MaterialEntry {
  std::uint32_t check = 0;  // high half of the material key
  std::int32_t balance = 0;
  std::uint8_t scale[2] = {16, 16};
  std::uint8_t recogniser = kNoRecogniser;
  std::int32_t phase = 0;  // 0 (bare) .. 256
  bool filled = false;
};

// Computes the entry of a board's piece counts.
MaterialEntry compute_material(const Board& b);

// Value of the entry's recogniser, White's view, at `ply`.
int recogniser_value(const Board& b, int recogniser, int ply);

class MaterialTable {
 public:
  MaterialEntry probe(const Board& b);
  void clear();

 private:
  struct Slot {
    platform::LockWord lock{0};
    MaterialEntry entry;
  };
  Slot slots_[1024];
};

extern MaterialTable g_material_table;

}  // namespace mq
