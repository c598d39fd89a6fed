#include "search/transposition_table.h"

#include <algorithm>
#include <new>

namespace velmora {

void TranspositionTable::set_size(int megabytes) {
  megabytes = std::max(1, megabytes);
  entries_.reset();
  entry_count_ = 0;
  // value-initialised: the storage comes zeroed, which marks every entry empty
  entries_.reset(new TTEntry[entries_for(megabytes)]());
  entry_count_ = entries_for(megabytes);
  size_mb_ = megabytes;
  fill_count_ = 0;
  age_ = 0;
}

void TranspositionTable::clear() {
  if (fill_count_ != 0) std::fill(entries_.get(), entries_.get() + entry_count_, TTEntry{});
  fill_count_ = 0;
  age_ = 0;
}

}  // namespace velmora
