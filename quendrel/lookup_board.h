#pragma once
// The 80-cell board (cell = file × 10 + rank, ranks 0 and 9 are a border) on
// which book lines are replayed, with its two position keys.
#include <array>
#include <cstdint>

#include "key_tables.h"

namespace quendrel {

enum PieceCode : std::uint8_t {
    kBorder = 0,
    kEmpty = 1,
    kWhitePawn = 2,
    kWhiteKing = 7,
    kBlackPawn = 8,
    kBlackKing = 13,
};

constexpr int cell_at(int file, int rank) { return file * 10 + rank; }

constexpr bool is_playing_cell(int cell) {
    return cell >= 0 && cell < kCellCount && cell % 10 >= 1 && cell % 10 <= 8;
}

class LookupBoard {
public:
    // Starts with every playing cell empty and both keys 0.
    explicit LookupBoard(const KeyTables& tables);

    void clear();
    void set_initial();
    // Changes a cell without touching the keys.
    void put(int cell, std::uint8_t code) { cells_[cell] = code; }
    std::uint8_t at(int cell) const { return cells_[cell]; }

    PositionKeys keys_from_scratch() const;
    PositionKeys keys() const { return keys_; }
    void set_keys(PositionKeys keys) { keys_ = keys; }

    // Plays a move between two playing cells with its castling rook or en
    // passant capture; a pawn on the last rank stays a pawn.
    void play(int from, int to);

private:
    void toggle(std::uint8_t code, int cell);
    bool move_castling_rook(std::uint8_t king, int from, int to);
    bool remove_en_passant_pawn(std::uint8_t pawn, std::uint8_t captured, int from, int to);

    const KeyTables* tables_;
    std::array<std::uint8_t, kCellCount> cells_{};
    PositionKeys keys_;
};

}  // namespace quendrel
