#pragma once
// Memory for the large hash tables. A table probed at random addresses
// misses the processor's address-translation cache on nearly every probe when
// it lies on 4 KB pages; on 2 MB pages a 16 MB table needs only eight
// translations. The system is asked for large pages where it grants them on
// request; otherwise the memory is ordinary.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace mq::platform {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

// `bytes` rounded up to whole large pages.
constexpr std::size_t whole_large_pages(std::size_t bytes) {
  return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

// Uninitialised memory of `bytes`, aligned to 2 MB; nullptr when none is left.
void* allocate_table_memory(std::size_t bytes);
void free_table_memory(void* memory);

struct TableMemoryDeleter {
  void operator()(void* memory) const { free_table_memory(memory); }
};

// An array of `count` value-initialised (zero) T in table memory. The
// deleter frees the memory without running destructors.
template <typename T>
std::unique_ptr<T[], TableMemoryDeleter> make_table(std::size_t count) {
  static_assert(std::is_trivially_destructible_v<T>, "table entries are freed without destructors");
  T* first = static_cast<T*>(allocate_table_memory(count * sizeof(T)));
  if (first) std::uninitialized_value_construct_n(first, count);
  return std::unique_ptr<T[], TableMemoryDeleter>(first);
}

}  // namespace mq::platform
