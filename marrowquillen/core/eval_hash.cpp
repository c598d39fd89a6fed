/*
 * Keeps one lock-free table of evaluation scores shared by all search threads, sized by allocate
 * and emptied by release. probe and store pick the same slot from the key's low 32 bits and keep
 * each entry as key^data next to data, so a reader gets the key back from the two words it loads.
 * write_entries and read_entries convert between that form and the dump form, which holds plain
 * keys, by flipping the check words around the stream copy.
 */
#include "core/eval_hash.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include "core/search_stats.h"
#include "core/table_size.h"

namespace mq {

EvalHash g_eval_hash;

bool EvalHash::allocate(int megabytes, bool silent, std::string& message) {
  release();
  message.clear();
  if (megabytes <= 0) {
    if (!silent) message = "Eval Hash table disabled";
    return false;
  }
  // 65536 entries of 16 bytes make one megabyte; 3 MB asks for 196608 entries, floored to 131072
  // (2 MB), so entries_ - 1 works as an index mask.
  const std::uint64_t entries = power_of_two_floor(std::uint64_t(megabytes) * 65536);
  char line[160];
  std::snprintf(line, sizeof line, "Allocating %.1lf MB for Eval Hash table (%d Table Entries) ...",
                double(entries * sizeof(EvalHashEntry)) / (1024 * 1024), static_cast<int>(entries));
  table_ = platform::make_table<EvalHashEntry>(entries);
  // On failure entries_ is still 0 from release, so probe and store do nothing.
  if (!table_) {
    if (!silent) message = std::string(line) + "\nInsufficient Memory for Eval Hash Table";
    return false;
  }
  entries_ = entries;
  if (!silent) message = std::string(line) + " Done";
  return true;
}

void EvalHash::release() {
  table_.reset();
  entries_ = 0;
}

void EvalHash::clear() {
  for (std::uint64_t i = 0; i < entries_; ++i) {
    table_[i].check.store(0, std::memory_order_relaxed);
    table_[i].data.store(0, std::memory_order_relaxed);
  }
}

bool EvalHash::probe(Key key, int& score) {
  if (!entries_) return false;
  const EvalHashEntry& e = table_[(key & 0xFFFFFFFFu) & (entries_ - 1)];
  const std::uint64_t data = e.data.load(std::memory_order_relaxed);
  const std::uint64_t check = e.check.load(std::memory_order_relaxed);
  SearchStats* const stats = t_search_stats;
  // Key 0 is refused because an unused all-zero entry would otherwise match it.
  if ((check ^ data) != key || key == 0) {
    if (stats) ++stats->eval_misses;
    return false;
  }
  if (stats) ++stats->eval_hits;
  // The cast sign-extends the low 16 bits, undoing store's truncation of negative scores.
  score = static_cast<std::int16_t>(data & 0xFFFF);
  return true;
}

void EvalHash::store(Key key, int score) {
  if (!entries_) return;
  EvalHashEntry& e = table_[(key & 0xFFFFFFFFu) & (entries_ - 1)];
  const std::uint64_t data = static_cast<std::uint16_t>(score);
  if (SearchStats* const stats = t_search_stats) {
    const std::uint64_t old = e.check.load(std::memory_order_relaxed) ^ e.data.load(std::memory_order_relaxed);
    // Counted only when a non-empty entry of a different key is replaced.
    if (old != 0 && old != key) ++stats->eval_overwrites;
  }
  e.check.store(key ^ data, std::memory_order_relaxed);
  e.data.store(data, std::memory_order_relaxed);
}

void EvalHash::flip_check_words() {
  for (std::uint64_t i = 0; i < entries_; ++i)
    table_[i].check.store(table_[i].check.load(std::memory_order_relaxed) ^ table_[i].data.load(std::memory_order_relaxed),
                          std::memory_order_relaxed);
}

void EvalHash::write_entries(std::ostream& out) {
  if (!entries_) return;
  flip_check_words();
  out.write(reinterpret_cast<const char*>(table_.get()), static_cast<std::streamsize>(entries_ * sizeof(EvalHashEntry)));
  // Flipped back so the running table keeps its key^data form after the write.
  flip_check_words();
}

void EvalHash::read_entries(std::istream& in) {
  if (!entries_) return;
  in.read(reinterpret_cast<char*>(table_.get()), static_cast<std::streamsize>(entries_ * sizeof(EvalHashEntry)));
  flip_check_words();
}

}  // namespace mq
