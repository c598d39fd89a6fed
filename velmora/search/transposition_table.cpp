/*
 * Implements a transposition table shared by all search threads, kept as an array of check/data
 * word pairs. set_size allocates the array, falling back to a binary search for the largest size
 * the system grants. store either updates the slot already holding the key (update_match) or
 * overwrites the least valuable slot of the bucket (replace_victim); find and probe read without
 * locking. The age advances once per search, and a probe hit moves its entry to the current age.
 * fill_count counts only slots that went from empty to used, and clear and set_size reset it.
 */
#include "search/transposition_table.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "position/diagnostics.h"

namespace velmora {
namespace {

// The packed info takes the upper half of the data word and the move the lower half.
constexpr uint64_t kInfoShift = 32;
// The info's age field is bits 3..7, so it starts 3 + 32 bits into the data word; its five bits
// hold 0..31, which covers kTTMaxAge of 30.
constexpr uint64_t kAgeBits = uint64_t{31} << (3 + kInfoShift);
// Info bit 2, the value 4 that pack_tt_info uses for the mate threat.
constexpr uint64_t kMateThreatBit = uint64_t{4} << kInfoShift;
// The data bits a slot's check word covers.
constexpr uint64_t kCheckedBits = ~(kAgeBits | kMateThreatBit);
// Stored depths run from -127 to 128, so an empty slot (-10000) is worth less than any entry.
constexpr int kEmptyWorth = -10000;
// Adding 10000 puts every current-age entry above every older one: an old depth-20 entry is worth
// 20, a current depth-2 entry 10002.
constexpr int kCurrentAgeWorth = 10000;

// Every slot word is read and written atomically; relaxed order suffices
// because the check word, not the order of the writes, validates a read.
uint64_t load(const uint64_t& word) {
  // atomic_ref needs a non-const object; this call only loads.
  return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(word)).load(std::memory_order_relaxed);
}
void save(uint64_t& word, uint64_t value) { std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed); }

uint64_t pack_data(Move move, uint32_t info) { return static_cast<uint64_t>(info) << kInfoShift | move; }
Move data_move(uint64_t data) { return static_cast<Move>(data); }
uint32_t data_info(uint64_t data) { return static_cast<uint32_t>(data >> kInfoShift); }
// Replaces only the age field, e.g. age 5 sets data bits 35..39 to 00101 and keeps all other bits.
uint64_t with_age(uint64_t data, int age) {
  return (data & ~kAgeBits) | static_cast<uint64_t>(age) << (3 + kInfoShift);
}

// Splits the key into halves and passes the info through unchanged.
TTEntry entry_of(uint64_t key, uint64_t data) {
  return {static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32), data_move(data), data_info(data)};
}

}  // namespace

int TranspositionTable::largest_size_within(std::size_t bytes) {
  const std::size_t entries = bytes / sizeof(TTEntry);
  if (entries < entries_for(1)) return 0;
  // A size of s MB needs s * 65536 + 3 entries, so the 3 spares come off before dividing. For
  // example, 196611 entries (3 MB plus 48 bytes) gives (196611 - 3) / 65536 = 3.
  return static_cast<int>(std::min<std::size_t>((entries - (kBucketSize - 1)) / 65536, INT32_MAX));
}

bool TranspositionTable::set_size(int megabytes, std::size_t memoryBudget) {
  megabytes = std::max(1, megabytes);
  requested_mb_ = megabytes;
  // Zeroes the old block while it still exists, and resets the fill count and age.
  clear();
  const bool released = memory_.data() != nullptr;
  memory_.release();
  slots_ = nullptr;
  entry_count_ = bucket_count_ = 0;
  index_mask_ = 0;
  size_mb_ = 0;
  // Gives the system a moment to take the old block back before a new one.
  if (released) std::this_thread::sleep_for(std::chrono::milliseconds(100));

  const auto try_size = [this](int mb) { return memory_.allocate(entries_for(mb) * sizeof(Slot)); };
  // The request is capped by the budget before any allocation is tried.
  int size = std::min(megabytes, largest_size_within(memoryBudget));
  if (size > 0 && !try_size(size)) {
    // The budget fits but the system refused: the largest size it grants.
    int granted = 0;
    int refused = size;
    // granted is known to succeed (0 trivially) and refused to fail. For example, with 8 refused
    // it tries 4 (granted), 6 (refused), 5 (granted) and ends at 5.
    while (refused - granted > 1) {
      const int middle = granted + (refused - granted) / 2;
      (try_size(middle) ? granted : refused) = middle;
    }
    size = granted;
    // The last attempt of the search may have been a refused one, so the granted size is allocated
    // again.
    if (size > 0 && !try_size(size)) size = 0;
  }
  if (size > 0) {
    slots_ = static_cast<Slot*>(memory_.data());
    entry_count_ = entries_for(size);
    bucket_count_ = entry_count_ - (kBucketSize - 1);
    // bucket_count_ equals mb * 65536, a power of two only when mb is one. 64 MB gives the mask
    // 0x3FFFFF, while 3 MB falls back to the modulo in bucket_of.
    if ((bucket_count_ & (bucket_count_ - 1)) == 0) index_mask_ = bucket_count_ - 1;
    size_mb_ = size;
  } else {
    memory_.release();
  }
  fill_count_.store(0, std::memory_order_relaxed);
  age_.store(0, std::memory_order_relaxed);
  // True only when the whole request was obtained; a request of 0 was raised to 1 first.
  return size == megabytes;
}

void TranspositionTable::clear() {
  // The memset is skipped when no store ever filled an empty slot.
  if (fill_count() != 0 && slots_ != nullptr) std::memset(static_cast<void*>(slots_), 0, entry_count_ * sizeof(Slot));
  fill_count_.store(0, std::memory_order_relaxed);
  age_.store(0, std::memory_order_relaxed);
}

void TranspositionTable::age_for_new_search() {
  const int age = this->age();
  // Below 30 the age only increments. At 30 every used slot drops to age 0 and the age becomes 1,
  // so every earlier entry counts as old in replace_victim.
  if (age < kTTMaxAge) {
    age_.store(age + 1, std::memory_order_relaxed);
    return;
  }
  report(">Setting the HashTables as Old\n");
  for (std::size_t i = 0; i < entry_count_; ++i) {
    Slot& slot = slots_[i];
    const uint64_t data = load(slot.data);
    // Empty slots stay all-zero, which is how they are recognised. The age bits are outside the
    // check, so the check word stays valid without being rewritten.
    if (load(slot.check) != 0 || data != 0) save(slot.data, with_age(data, 0));
  }
  age_.store(1, std::memory_order_relaxed);
  report(">Done: current age is:" + std::to_string(1) + "\n");
}

int TranspositionTable::fill_permille() const {
  if (entry_count_ == 0) return 0;
  // For example, 32768 filled of 65539 entries gives 499; the min caps the result at 1000.
  return static_cast<int>(std::min<uint64_t>(fill_count() * 1000 / entry_count_, 1000));
}

// XORing the check with the checked data bits gives back the stored key; an empty slot yields 0.
uint64_t TranspositionTable::slot_key(uint64_t check, uint64_t data) { return check ^ (data & kCheckedBits); }

void TranspositionTable::write_slot(Slot& slot, uint64_t key, uint64_t data) {
  save(slot.data, data);
  save(slot.check, key ^ (data & kCheckedBits));
}

std::optional<TTEntry> TranspositionTable::find(uint64_t key) const {
  if (entry_count_ == 0) return std::nullopt;
  const Slot* bucket = bucket_of(key);
  for (int i = 0; i < kBucketSize; ++i) {
    const uint64_t data = load(bucket[i].data);
    // Unlike probe, this refreshes no age.
    if (slot_key(load(bucket[i].check), data) == key) return entry_of(key, data);
  }
  return std::nullopt;
}

TTProbe TranspositionTable::probe(uint64_t key) {
  TTProbe result;
  if (entry_count_ == 0) return result;
  Slot* bucket = bucket_of(key);
  for (int i = 0; i < kBucketSize; ++i) {
    Slot& slot = bucket[i];
    uint64_t data = load(slot.data);
    if (slot_key(load(slot.check), data) != key) continue;
    const int age = this->age();
    if (tt_age(data_info(data)) != age) {
      // One attempt: if a store got there first, its data is newer anyway.
      std::atomic_ref<uint64_t>(slot.data).compare_exchange_strong(data, with_age(data, age),
                                                                   std::memory_order_relaxed);
    }
    const uint32_t info = data_info(data);
    result.hit = true;
    result.move = data_move(data);
    result.mate_threat = tt_mate_threat(info);
    result.bound = tt_bound(info);
    result.depth = tt_depth(info);
    result.score = tt_score(info);
    return result;
  }
  return result;
}

void TranspositionTable::store(uint64_t key, int score, int bound, Move move, int depth, bool mateThreat,
                               bool locked) {
  // With no table or no score, nothing is stored.
  if (entry_count_ == 0 || score == kNoScore) return;
  if (locked) {
    const std::lock_guard<std::mutex> guard(store_lock_);
    store_unlocked(key, score, bound, move, depth, mateThreat);
  } else {
    store_unlocked(key, score, bound, move, depth, mateThreat);
  }
}

void TranspositionTable::store_unlocked(uint64_t key, int score, int bound, Move move, int depth, bool mateThreat) {
  // An upper-bound result stores no move.
  if (bound == kUpperBound) move = kEmptyMove;
  // Keeps depth + 127 within 0..255, so it fits the 8-bit field: a depth of 300 is stored as 128.
  depth = std::clamp(depth, -kTTDepthOffset, 255 - kTTDepthOffset);
  const int age = this->age();
  Slot* bucket = bucket_of(key);
  for (int i = 0; i < kBucketSize; ++i) {
    // If the key is already in the bucket, that entry is updated in place and no second copy is
    // made.
    if (slot_key(load(bucket[i].check), load(bucket[i].data)) == key) {
      update_match(bucket[i], key, score, bound, move, depth, mateThreat, age);
      return;
    }
  }
  replace_victim(bucket, key, pack_data(move, pack_tt_info(bound, mateThreat, age, depth, score)));
}

// A deeper or equal result replaces score, depth and bound; a shallower one
// only fills in a missing move. The mate-threat mark is never taken away.
void TranspositionTable::update_match(Slot& slot, uint64_t key, int score, int bound, Move move, int depth, bool mateThreat,
                                      int age) {
  const uint64_t data = load(slot.data);
  uint32_t info = data_info(data);
  Move stored_move = data_move(data);
  if (depth >= tt_depth(info)) {
    // The new result keeps any mate-threat mark already stored.
    info = pack_tt_info(bound, tt_mate_threat(info), age, depth, score);
    if (move != kEmptyMove) stored_move = move;
  } else if (stored_move == kEmptyMove && move != kEmptyMove) {
    stored_move = move;
  }
  // Sets info bit 2, the mate-threat bit.
  if (mateThreat) info |= 4;
  // In the shallower case the info still has its old age, so with_age brings it to the current age
  // as well.
  write_slot(slot, key, with_age(pack_data(stored_move, info), age));
}

// The victim is the entry worth least: empty, then old entries by depth, then
// current ones by depth; the first of equal worth.
void TranspositionTable::replace_victim(Slot* bucket, uint64_t key, uint64_t data) {
  const int current_age = age();
  Slot* victim = bucket;
  int victim_worth = INT32_MAX;
  for (int i = 0; i < kBucketSize; ++i) {
    const uint64_t slot_data = load(bucket[i].data);
    const uint32_t info = data_info(slot_data);
    int worth = kEmptyWorth;
    // A slot is empty only when both words are zero.
    if (load(bucket[i].check) != 0 || slot_data != 0)
      worth = tt_depth(info) + (tt_age(info) < current_age ? 0 : kCurrentAgeWorth);
    if (worth < victim_worth) {
      victim = bucket + i;
      victim_worth = worth;
    }
  }
  // Only a previously empty victim raises the fill count.
  if (victim_worth == kEmptyWorth) fill_count_.store(fill_count() + 1, std::memory_order_relaxed);
  write_slot(*victim, key, data);
}

void TranspositionTable::mark_mate_threat(uint64_t key) {
  if (entry_count_ == 0) return;
  Slot* bucket = bucket_of(key);
  for (int i = 0; i < kBucketSize; ++i) {
    if (slot_key(load(bucket[i].check), load(bucket[i].data)) == key) {
      // The mate-threat bit is outside the check, so it can be set in place; a key missing from
      // the bucket is left unmarked.
      std::atomic_ref<uint64_t>(bucket[i].data).fetch_or(kMateThreatBit, std::memory_order_relaxed);
      return;
    }
  }
}

std::string table_size_fallback_message(const TranspositionTable& table) {
  // An empty string means the full requested size was obtained.
  if (table.size_mb() >= table.requested_mb()) return "";
  return ">Not enough memory for " + std::to_string(table.requested_mb()) + " MB of HashTables, using " +
         std::to_string(table.size_mb()) + " MB\n";
}

}  // namespace velmora
