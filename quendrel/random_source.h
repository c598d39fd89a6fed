#pragma once
// The library's own pseudo-random generator: the caller's rand() state is left alone.
#include <cstdint>

namespace quendrel {

class RandomSource {
public:
    void seed(std::uint32_t seed) { state_ = seed; }

    // A value in 0..32767 (a linear congruential generator's high bits).
    int next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_ = 1;
};

}  // namespace quendrel
