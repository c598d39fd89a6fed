/*
 * Looks up and inserts records of a BookTable by binary search within the key's bucket, so each
 * bucket stays sorted and walking the table keeps file order.
 */
#include "book/book_table.h"

#include <algorithm>

namespace velmora {
namespace {

bool key_below(const BookRecord& record, uint64_t key) { return record.key < key; }

}  // namespace

BookRecord& BookTable::FindOrInsert(uint64_t key) {
  auto& bucket = buckets_[bucket_of(key)];
  const auto at = std::lower_bound(bucket.begin(), bucket.end(), key, key_below);
  // A key already present returns its record; size_ counts new keys only.
  if (at != bucket.end() && at->key == key) return *at;
  BookRecord record;
  record.key = key;
  ++size_;
  return *bucket.insert(at, record);
}

const BookRecord* BookTable::Find(uint64_t key) const {
  const auto& bucket = buckets_[bucket_of(key)];
  const auto at = std::lower_bound(bucket.begin(), bucket.end(), key, key_below);
  return at != bucket.end() && at->key == key ? &*at : nullptr;
}

}  // namespace velmora
