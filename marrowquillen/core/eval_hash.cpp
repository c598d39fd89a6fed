#include "core/eval_hash.h"

#include <cstdio>
#include <mutex>
#include <new>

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
  const std::uint64_t entries = power_of_two_floor(std::uint64_t(megabytes) * 65536);
  char line[160];
  std::snprintf(line, sizeof line, "Allocating %.1lf MB for Eval Hash table (%d Table Entries) ...",
                double(entries * sizeof(EvalHashEntry)) / (1024 * 1024), static_cast<int>(entries));
  table_.reset(new (std::nothrow) EvalHashEntry[entries]());
  if (!table_) {
    if (!silent) message = std::string(line) + "\nInsufficient Memory for Eval Hash Table";
    return false;
  }
  entries_ = entries;
  if (!silent) message = std::string(line) + " Done";
  return true;
}

void EvalHash::release() {
  std::lock_guard<platform::SpinLock> guard(lock_);
  table_.reset();
  entries_ = 0;
}

void EvalHash::clear() {
  std::lock_guard<platform::SpinLock> guard(lock_);
  for (std::uint64_t i = 0; i < entries_; ++i) table_[i] = EvalHashEntry{};
}

bool EvalHash::probe(Key key, int& score) {
  std::lock_guard<platform::SpinLock> guard(lock_);
  if (!entries_) return false;
  const EvalHashEntry& e = table_[(key & 0xFFFFFFFFu) & (entries_ - 1)];
  SearchStats* const stats = t_search_stats;
  if (e.key != key || key == 0) {
    if (stats) ++stats->eval_misses;
    return false;
  }
  if (stats) ++stats->eval_hits;
  score = e.score;
  return true;
}

void EvalHash::store(Key key, int score) {
  std::lock_guard<platform::SpinLock> guard(lock_);
  if (!entries_) return;
  EvalHashEntry& e = table_[(key & 0xFFFFFFFFu) & (entries_ - 1)];
  if (e.key != 0 && e.key != key)
    if (SearchStats* const stats = t_search_stats) ++stats->eval_overwrites;
  e.key = key;
  e.score = static_cast<std::int16_t>(score);
}

}  // namespace mq
