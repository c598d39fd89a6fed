#pragma once
// Hash tables hold a power of two of entries, so that an index is a mask.
#include <cstdint>

namespace mq {

// The largest power of two not above `n` (n >= 1).
constexpr std::uint64_t power_of_two_floor(std::uint64_t n) {
  std::uint64_t p = 1;
  while (p * 2 <= n) p *= 2;
  return p;
}

}  // namespace mq
