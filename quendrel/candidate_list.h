#pragma once
// The distinct book moves found for a position, in the order found.
#include <array>
#include <cstddef>
#include <cstdint>

namespace quendrel {

struct Candidate {
    std::uint8_t from_cell = 0;
    std::uint8_t to_cell = 0;
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

class CandidateList {
public:
    // The room the caller's output arrays have.
    static constexpr std::size_t kCapacity = 100;

    // Ignores a move already listed, and any move once the list is full.
    void add(Candidate candidate) {
        if (size_ == kCapacity) return;
        for (std::size_t i = 0; i < size_; ++i)
            if (items_[i] == candidate) return;
        items_[size_++] = candidate;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Candidate& operator[](std::size_t index) const { return items_[index]; }

private:
    std::array<Candidate, kCapacity> items_{};
    std::size_t size_ = 0;
};

}  // namespace quendrel
