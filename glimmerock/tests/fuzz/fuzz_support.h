#pragma once
// What the fuzz targets share: the input as lines, and the check that a
// record made move by move matches the same position built from scratch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"

namespace glimmerock::fuzz {

inline std::vector<std::string> lines_of(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline void prepare() {
  static const bool ready = [] {
    init_keys();
    return true;
  }();
  (void)ready;
}

// Key, evaluation, piece counts, kings and attack counts are kept up by
// make_move; the attacker lists may come in another order.
inline void check_against_rebuilt(const PlyRecord& r) {
  const PlyRecord built = build_record(placement_of(r));
  if (built.key != r.key || built.eval != r.eval || built.counts[0] != r.counts[0] || built.counts[1] != r.counts[1] ||
      built.king[0] != r.king[0] || built.king[1] != r.king[1] ||
      std::memcmp(built.attack_count, r.attack_count, sizeof r.attack_count) != 0)
    std::abort();
}

}  // namespace glimmerock::fuzz
