#pragma once
// The weighted random choice among the candidates, favouring those found first.
#include <cstddef>

namespace quendrel {

// 8, 4, 2 for the first three candidates, 1 for the 4th to the 13th, 0 after.
int candidate_weight(std::size_t index);

// `draw` is a non-negative random value; only its low six bits count. Returns
// the index of the chosen candidate; `count` must be at least 1.
std::size_t choose_candidate(std::size_t count, int draw);

}  // namespace quendrel
