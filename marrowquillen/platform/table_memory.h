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

// Zeroed memory of `bytes`, aligned to 2 MB; nullptr when none is left.
// Where the system hands out zeroed pages, they are not written here: the
// tables are released and allocated again at every new game, and a second
// zeroing doubled the cost.
void* allocate_table_memory(std::size_t bytes);
void free_table_memory(void* memory, std::size_t bytes);

struct TableMemoryDeleter {
  std::size_t bytes = 0;
  void operator()(void* memory) const { free_table_memory(memory, bytes); }
};

// An array of `count` zeroed T in table memory (a T must be all zero bits
// when value-initialised, and needs no destructor).
template <typename T>
std::unique_ptr<T[], TableMemoryDeleter> make_table(std::size_t count) {
  static_assert(std::is_trivially_destructible_v<T>, "table entries are freed without destructors");
  static_assert(std::is_aggregate_v<T>, "the entries live in zeroed memory without being constructed");
  const std::size_t bytes = count * sizeof(T);
  return std::unique_ptr<T[], TableMemoryDeleter>(static_cast<T*>(allocate_table_memory(bytes)),
                                                  TableMemoryDeleter{bytes});
}

}  // namespace mq::platform
