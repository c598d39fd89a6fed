#include "move_choice.h"

#include <array>

namespace quendrel {

namespace {

constexpr std::array<int, 13> kWeights = {8, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kDrawBits = 63;

}  // namespace

int candidate_weight(std::size_t index) { return index < kWeights.size() ? kWeights[index] : 0; }

// Subtracts the weights in order until the remainder is spent; a remainder
// left after the whole list starts another pass. The first weight is never 0,
// so every pass takes at least 8 off and the loop ends.
std::size_t choose_candidate(std::size_t count, int draw) {
    int remainder = draw & kDrawBits;
    for (;;) {
        for (std::size_t index = 0; index < count; ++index) {
            remainder -= candidate_weight(index);
            if (remainder <= 0) return index;
        }
        remainder &= kDrawBits;
    }
}

}  // namespace quendrel
