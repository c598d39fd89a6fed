#pragma once
// The transposition table shared by every search thread: buckets of four
// 16-byte entries addressed by the low half of the position key, replacing
// the shallowest entry of an older search first.
//
// Threads meet here without a lock on the read side, so every slot word is
// accessed atomically, and a slot keeps its key XORed with the data it goes
// with: a probe that reads the two words of different stores sees a key that
// matches nothing, and never pairs one position's key with another's score.
// The age and mate-threat bits are left out of that check, so the lock-free
// writes that touch only them (age refresh, mate-threat mark) keep it valid.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "position/move.h"
#include "position/score.h"
#include "search/table_memory.h"

namespace velmora {

enum TTBound : int { kNoBound = 0, kExactBound = 1, kUpperBound = 2, kLowerBound = 3 };

constexpr int kTTDepthOffset = 127;
constexpr int kTTScoreOffset = 32767;
constexpr int kTTMaxAge = 30;

// The packed word: bits 0..1 bound, 2 mate threat, 3..7 age, 8..15 depth + 127,
// 16..31 score + 32767.
constexpr uint32_t pack_tt_info(int bound, bool mateThreat, int age, int depth, int score) {
  return static_cast<uint32_t>(bound & 3) | (mateThreat ? 4u : 0u) | static_cast<uint32_t>(age & 31) << 3 |
         static_cast<uint32_t>((depth + kTTDepthOffset) & 0xFF) << 8 |
         static_cast<uint32_t>((score + kTTScoreOffset) & 0xFFFF) << 16;
}
constexpr int tt_bound(uint32_t info) { return static_cast<int>(info & 3); }
constexpr bool tt_mate_threat(uint32_t info) { return (info & 4) != 0; }
constexpr int tt_age(uint32_t info) { return static_cast<int>((info >> 3) & 31); }
constexpr int tt_depth(uint32_t info) { return static_cast<int>((info >> 8) & 0xFF) - kTTDepthOffset; }
constexpr int tt_score(uint32_t info) { return static_cast<int>(info >> 16) - kTTScoreOffset; }

// One entry as a value: the element of the learned-position lists too.
struct TTEntry {
  uint32_t key_low = 0;
  uint32_t key_high = 0;
  Move move = 0;
  uint32_t info = 0;

  uint64_t key() const { return static_cast<uint64_t>(key_high) << 32 | key_low; }
  bool empty() const { return key_low == 0 && key_high == 0; }
  int bound() const { return tt_bound(info); }
  bool mate_threat() const { return tt_mate_threat(info); }
  int age() const { return tt_age(info); }
  int depth() const { return tt_depth(info); }
  int score() const { return tt_score(info); }
  bool operator==(const TTEntry&) const = default;
};
static_assert(sizeof(TTEntry) == 16);

// What a probe hands to the search; a miss has no move and no score.
struct TTProbe {
  bool hit = false;
  Move move = 0;
  bool mate_threat = false;
  int bound = kNoBound;
  int depth = 0;
  int score = kNoScore;
};

class TranspositionTable {
 public:
  static constexpr int kBucketSize = 4;

  // Entries for a size in MB: one per 16 bytes, plus three spare entries so a
  // bucket starting at the last index stays inside the array.
  static constexpr std::size_t entries_for(int megabytes) {
    return static_cast<std::size_t>(megabytes) * 65536 + kBucketSize - 1;
  }
  // The largest size whose entries fit in `bytes`; 0 when not even 1 MB does.
  static int largest_size_within(std::size_t bytes);

  // Clears and releases the table, then allocates `megabytes` (at least 1) of
  // zeroed entries. When the memory is not there (the machine's available
  // memory, or `memoryBudget` when given) the largest size that can be had is
  // taken instead; returns false then. Only between searches.
  bool set_size(int megabytes, std::size_t memoryBudget = available_memory_bytes());
  // Empties every entry (when anything was stored); fill count and age go to 0.
  void clear();
  // Advances the age; past 30 every entry is made old (age 0) and the age
  // restarts at 1, with two console lines.
  void age_for_new_search();

  // The entry holding the key, if any.
  std::optional<TTEntry> find(uint64_t key) const;
  // The search's lookup; a hit takes the current age at once.
  TTProbe probe(uint64_t key);
  // Stores a search result (see the replacement rules in the .cpp). `locked`
  // takes the table's lock, needed when several threads search.
  void store(uint64_t key, int score, int bound, Move move, int depth, bool mateThreat, bool locked);
  void mark_mate_threat(uint64_t key);
  // Starts loading the key's bucket into the cache, so that a probe soon
  // after does not wait for memory. A bucket may straddle two cache lines.
  // Only for sizes whose index is a mask: g++ drops a prefetch whose address
  // needs a division.
  void prefetch(uint64_t key) const {
    if (index_mask_ == 0) return;
    const Slot* bucket = bucket_of(key);
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + kBucketSize - 1);
  }

  int size_mb() const { return size_mb_; }            // what was obtained
  int requested_mb() const { return requested_mb_; }  // what set_size was asked for
  std::size_t entry_count() const { return entry_count_; }
  int age() const { return age_.load(std::memory_order_relaxed); }
  uint64_t fill_count() const { return fill_count_.load(std::memory_order_relaxed); }
  // Filled share of the entries in permille, for the UCI "hashfull" report.
  int fill_permille() const;

 private:
  // Two words per entry: the key XORed with the checked bits of the data, and
  // the data (the move, with the packed info above it). All zero when empty.
  struct Slot {
    uint64_t check;
    uint64_t data;
  };
  static_assert(sizeof(Slot) == sizeof(TTEntry));

  Slot* bucket_of(uint64_t key) const {
    const uint32_t low = static_cast<uint32_t>(key);
    return slots_ + (index_mask_ != 0 ? (low & index_mask_) : (low % bucket_count_));
  }
  void store_unlocked(uint64_t key, int score, int bound, Move move, int depth, bool mateThreat);
  static void update_match(Slot& slot, uint64_t key, int score, int bound, Move move, int depth, bool mateThreat, int age);
  void replace_victim(Slot* bucket, uint64_t key, uint64_t data);
  static uint64_t slot_key(uint64_t check, uint64_t data);
  static void write_slot(Slot& slot, uint64_t key, uint64_t data);

  ZeroedMemory memory_;
  Slot* slots_ = nullptr;
  std::size_t entry_count_ = 0;
  std::size_t bucket_count_ = 0;  // entries - 3: the modulus of the index
  uint64_t index_mask_ = 0;       // bucket_count_ - 1 when it is a power of two, else 0
  int size_mb_ = 0;
  int requested_mb_ = 0;
  std::atomic<uint64_t> fill_count_{0};
  std::atomic<int> age_{0};
  std::mutex store_lock_;
};

// The console line for a table that got less than it was asked for, else "".
std::string table_size_fallback_message(const TranspositionTable& table);

}  // namespace velmora
