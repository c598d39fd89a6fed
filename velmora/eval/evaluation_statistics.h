#pragma once
// The counters the evaluation keeps in its search thread's statistics record
// (the record itself belongs to the search: search/search_statistics.h).
// Each context owns its record and is its only writer; the main thread reads
// the workers' records while they search (node totals, the periodic
// statistics block), so every counter is a relaxed atomic that its one writer
// bumps with a plain load and store, as cheap as an ordinary increment.
#include <atomic>
#include <cstdint>

namespace velmora {

class StatisticsCounter {
 public:
  StatisticsCounter(int64_t value = 0) : value_(value) {}
  StatisticsCounter(const StatisticsCounter& other) : value_(other.load()) {}
  StatisticsCounter& operator=(const StatisticsCounter& other) {
    store(other.load());
    return *this;
  }
  operator int64_t() const { return load(); }
  // Only the owning thread writes, so load-add-store loses nothing.
  StatisticsCounter& operator++() {
    store(load() + 1);
    return *this;
  }
  StatisticsCounter& operator+=(int64_t amount) {
    store(load() + amount);
    return *this;
  }

 private:
  int64_t load() const { return value_.load(std::memory_order_relaxed); }
  void store(int64_t value) { value_.store(value, std::memory_order_relaxed); }
  std::atomic<int64_t> value_;
};

struct EvaluationStatistics {
  StatisticsCounter evaluations = 0;  // full evaluations (the lazy exit not taken)
  StatisticsCounter lazy_eval_checks = 0;
  StatisticsCounter lazy_eval_errors = 0;
  StatisticsCounter pawn_hash_probes = 0;
  StatisticsCounter pawn_hash_misses = 0;
  StatisticsCounter king_hash_probes = 0;  // shelter cache
  StatisticsCounter king_hash_misses = 0;

  EvaluationStatistics& operator+=(const EvaluationStatistics& o) {
    evaluations += o.evaluations;
    lazy_eval_checks += o.lazy_eval_checks;
    lazy_eval_errors += o.lazy_eval_errors;
    pawn_hash_probes += o.pawn_hash_probes;
    pawn_hash_misses += o.pawn_hash_misses;
    king_hash_probes += o.king_hash_probes;
    king_hash_misses += o.king_hash_misses;
    return *this;
  }
};

}  // namespace velmora
