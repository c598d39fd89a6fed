#pragma once
// The material table: what the piece counts alone say — the balance, the
// scale factor of each side (16 unscaled, 0 cannot win), a recogniser for a
// known ending, and the game phase. 1024 entries.
#include <atomic>
#include <cstdint>

#include "core/board.h"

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
  // Every search thread probes the slot of the same few material keys at
  // nearly every node, so a probe writes nothing: the entry is packed into one
  // word and stored with a check word (key XOR entry). A slot written by two
  // threads at once may pair the halves of two entries; the check then fails
  // and the entry is computed again, as on a miss.
  struct Slot {
    std::atomic<std::uint64_t> check{0};
    std::atomic<std::uint64_t> packed{0};
  };
  Slot slots_[1024];
};

extern MaterialTable g_material_table;

}  // namespace mq
