#include "lookup_board.h"

namespace quendrel {

namespace {

constexpr std::array<std::uint8_t, 8> kWhiteBackRank = {5, 3, 4, 6, 7, 4, 3, 5};
constexpr std::uint8_t kBlackOffset = kBlackPawn - kWhitePawn;
constexpr std::uint8_t kKingToRook = 2;

}  // namespace

LookupBoard::LookupBoard(const KeyTables& tables) : tables_(&tables) { clear(); }

void LookupBoard::clear() {
    for (int cell = 0; cell < kCellCount; ++cell) cells_[cell] = is_playing_cell(cell) ? kEmpty : kBorder;
}

void LookupBoard::set_initial() {
    clear();
    for (int file = 0; file < 8; ++file) {
        cells_[cell_at(file, 1)] = kWhiteBackRank[file];
        cells_[cell_at(file, 2)] = kWhitePawn;
        cells_[cell_at(file, 7)] = kBlackPawn;
        cells_[cell_at(file, 8)] = kWhiteBackRank[file] + kBlackOffset;
    }
}

PositionKeys LookupBoard::keys_from_scratch() const {
    PositionKeys keys;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const std::uint8_t code = cells_[cell];
        if (code < kWhitePawn || !is_playing_cell(cell)) continue;
        keys.first ^= tables_->first[code * kCellCount + cell];
        keys.second ^= tables_->second[code * kCellCount + cell];
    }
    return keys;
}

// Codes below a pawn (border, empty) take no part in the keys, as in keys_from_scratch.
void LookupBoard::toggle(std::uint8_t code, int cell) {
    if (code < kWhitePawn) return;
    keys_.first ^= tables_->first[code * kCellCount + cell];
    keys_.second ^= tables_->second[code * kCellCount + cell];
}

void LookupBoard::play(int from, int to) {
    const std::uint8_t piece = cells_[from];
    const std::uint8_t captured = cells_[to];
    toggle(piece, from);
    toggle(piece, to);
    toggle(captured, to);
    cells_[to] = piece;
    cells_[from] = kEmpty;
    if (move_castling_rook(piece, from, to) || remove_en_passant_pawn(piece, captured, from, to))
        keys_ = keys_from_scratch();
}

// Castling is stored as the king's two-file move.
bool LookupBoard::move_castling_rook(std::uint8_t king, int from, int to) {
    if (king != kWhiteKing && king != kBlackKing) return false;
    int rook_from = 0;
    int rook_to = 0;
    if (to - from == 20) {
        rook_from = to + 10;
        rook_to = to - 10;
    } else if (to - from == -20) {
        rook_from = to - 20;
        rook_to = to + 10;
    } else {
        return false;
    }
    // A king two files from the edge has no rook cell beyond it: a plain move.
    if (!is_playing_cell(rook_from) || !is_playing_cell(rook_to)) return false;
    cells_[rook_from] = kEmpty;
    cells_[rook_to] = king - kKingToRook;
    return true;
}

// A pawn that moves off its file onto an empty cell captures en passant: the
// victim stands one rank behind the target cell.
bool LookupBoard::remove_en_passant_pawn(std::uint8_t pawn, std::uint8_t captured, int from, int to) {
    if (captured != kEmpty) return false;
    int victim = 0;
    if (pawn == kWhitePawn && to - from != 1 && to - from != 2) {
        victim = to - 1;
    } else if (pawn == kBlackPawn && from - to != 1 && from - to != 2) {
        victim = to + 1;
    } else {
        return false;
    }
    if (is_playing_cell(victim)) cells_[victim] = kEmpty;
    return true;
}

}  // namespace quendrel
