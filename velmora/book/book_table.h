#pragma once
// A book being built in memory: records in 65536 buckets chosen by the top 16
// bits of the key, each bucket in ascending key order, so that walking the
// buckets in order gives the records in the order of the book file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "book/book_record.h"

namespace velmora {

class BookTable {
 public:
  BookTable() : buckets_(kBuckets) {}

  // The record of the key, or a new one with no counters, no flags and no score.
  BookRecord& FindOrInsert(uint64_t key);
  const BookRecord* Find(uint64_t key) const;
  std::size_t size() const { return size_; }

  // Pulls the records one by one in ascending key order: start both
  // positions at 0; false once all have been given.
  bool Next(std::size_t& bucket, std::size_t& index, BookRecord& record) const {
    for (; bucket < kBuckets; ++bucket, index = 0) {
      if (index < buckets_[bucket].size()) {
        record = buckets_[bucket][index++];
        return true;
      }
    }
    return false;
  }

  // Calls `visit` with every record in ascending key order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& bucket : buckets_)
      for (const BookRecord& record : bucket) visit(record);
  }

 private:
  static constexpr std::size_t kBuckets = 65536;
  static std::size_t bucket_of(uint64_t key) { return static_cast<std::size_t>(key >> 48); }

  std::vector<std::vector<BookRecord>> buckets_;
  std::size_t size_ = 0;
};

}  // namespace velmora
