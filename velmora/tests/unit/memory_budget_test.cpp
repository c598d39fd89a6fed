// The hash table's memory budget: the smaller of free memory and free
// address space, never wrapped by a 32-bit size.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/page_memory.h"

namespace velmora {
namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t k32BitLargest = 0xFFFFFFFFu;

TEST(MemoryBudget, TakesTheSmallerOfMemoryAndAddressSpaceWithoutWrapping) {
  struct Case {
    const char* what;
    std::uint64_t physical, address_space, largest, budget;
  };
  const Case cases[] = {
      {"32-bit, 4.0 GiB free, 2 GiB of addresses", 4 * kGiB, 2 * kGiB, k32BitLargest, 2 * kGiB},
      {"32-bit large-address-aware, 6 GiB free, 4 GiB of addresses", 6 * kGiB, 4 * kGiB - 65536, k32BitLargest,
       4 * kGiB - 65536},
      {"32-bit, more of both than a size holds", 16 * kGiB, 16 * kGiB, k32BitLargest, k32BitLargest},
      {"64-bit, memory the smaller", 3 * kGiB, 128 * 1024 * kGiB, UINT64_MAX, 3 * kGiB},
      {"64-bit, address space the smaller", 64 * kGiB, 8 * kGiB, UINT64_MAX, 8 * kGiB},
  };
  for (const Case& c : cases)
    EXPECT_EQ(memory_budget(c.physical, c.address_space, c.largest), c.budget) << c.what;
}

}  // namespace
}  // namespace velmora
