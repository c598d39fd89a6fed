#pragma once
// Pawn structure: its score (White's view) and the file masks the rest of
// the evaluation reads, kept in the pawn hash. In a file mask bit i is the
// file of the squares whose number modulo 8 is i (bit 0 the h-file).
#include <cstdint>
#include <memory>
#include <string>

#include "core/board.h"
#include "platform/spin_lock.h"

namespace mq {

struct PawnEntry {
  std::uint64_t key;
  std::int16_t score;
  std::uint8_t count[2];
  std::uint8_t passed[2];
  std::uint8_t isolated[2];
  std::uint8_t doubled[2];
  std::uint8_t files[2];
  platform::LockWord lock;
};
static_assert(sizeof(PawnEntry) == 24, "pawn hash entries are 24 bytes");

// Fills everything but the key and the lock.
void compute_pawns(const Board& b, PawnEntry& e);

class PawnHash {
 public:
  // Entries: the largest power of two not above kilobytes × 1024 ÷ 24.
  bool allocate(int kilobytes, bool silent, std::string& message);
  void release();
  void clear();
  bool enabled() const { return entries_ != 0; }
  std::uint64_t entries() const { return entries_; }
  // The entry of the board's pawns, from the table or computed.
  void probe(const Board& b, PawnEntry& out);
  // For dump files (only while no search runs).
  PawnEntry* data() { return table_.get(); }

 private:
  std::unique_ptr<PawnEntry[]> table_;
  std::uint64_t entries_ = 0;
};

extern PawnHash g_pawn_hash;

}  // namespace mq
