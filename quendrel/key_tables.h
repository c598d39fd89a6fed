#pragma once
// The two tables of 32-bit keys that identify a piece placement, and the keys
// of a position computed from them.
#include <array>
#include <cstdint>

namespace quendrel {

inline constexpr int kCellCount = 80;
inline constexpr int kPieceCodeCount = 14;
// Entry index = piece code × 80 + cell.
inline constexpr int kKeyTableSize = kPieceCodeCount * kCellCount;

struct KeyTables {
    std::array<std::uint32_t, kKeyTableSize> first{};
    std::array<std::uint32_t, kKeyTableSize> second{};
};

struct PositionKeys {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    friend bool operator==(const PositionKeys&, const PositionKeys&) = default;
};

// Every replayed line starts from these keys instead of computing them, so the
// key files must give exactly these for the initial position.
inline constexpr PositionKeys kStartKeys{0x05035C45u, 0xF1B92B1Fu};

}  // namespace quendrel
