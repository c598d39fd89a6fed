#include "book_walk.h"

#include <array>
#include <optional>

#include "lookup_board.h"

namespace quendrel {

namespace {

// A book is a depth-first listing of a tree of lines, two bytes per move:
// byte 0 holds the from square and two flags, byte 1 the to square and whether
// the move may be offered.
struct Record {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

constexpr int kMaxPlies = 200;
constexpr std::uint8_t kSquareBits = 0x3F;
constexpr std::uint8_t kLastSibling = 0x40;  // byte 0: no alternative follows this move
constexpr std::uint8_t kLineEnds = 0x80;     // byte 0: no continuation follows this move
constexpr std::uint8_t kOfferable = 0x40;    // byte 1: at or above it the move may be offered
constexpr std::uint8_t kMarker = 0xFF;

using Line = std::array<Record, kMaxPlies>;

// Book square = (rank − 1) × 8 + file.
int cell_of_book_square(std::uint8_t byte) {
    const int square = byte & kSquareBits;
    return cell_at(square % 8, square / 8 + 1);
}

bool at_end(std::span<const std::uint8_t> book, std::size_t offset, BookKind kind) {
    if (offset + 1 >= book.size()) return true;
    if (book[offset + 1] != kMarker) return false;
    if (book[offset] == kMarker) return true;
    return kind == BookKind::preferred && offset + 2 < book.size() && book[offset + 2] == kMarker;
}

// Replays the line from the initial position and returns the first ply whose
// move is played from the queried position.
std::optional<int> ply_played_from(const Line& line, int last_ply, const PositionQuery& query,
                                   LookupBoard& board) {
    board.set_initial();
    board.set_keys(kStartKeys);
    for (int ply = 0; ply <= last_ply; ++ply) {
        if (board.keys() == query.keys) return ply;
        board.play(cell_of_book_square(line[ply].first), cell_of_book_square(line[ply].second));
    }
    return std::nullopt;
}

void match_line(const Line& line, int last_ply, const PositionQuery& query, LookupBoard& board,
                CandidateList& found) {
    const auto ply = ply_played_from(line, last_ply, query, board);
    if (!ply) return;
    const Record& move = line[*ply];
    const Side mover = *ply % 2 == 0 ? Side::white : Side::black;
    if (move.second < kOfferable || mover != query.side_to_move) return;
    found.add({static_cast<std::uint8_t>(cell_of_book_square(move.first)),
               static_cast<std::uint8_t>(cell_of_book_square(move.second))});
}

// After a line's last move, the next record is an alternative to the deepest
// move that still has one.
int ply_of_next_record(const Line& line, int last_ply) {
    if (!(line[last_ply].first & kLastSibling)) return last_ply;
    for (int ply = last_ply - 1; ply >= 0; --ply)
        if (line[ply].first < kLastSibling) return ply;
    return 0;
}

}  // namespace

void collect_candidates(std::span<const std::uint8_t> book, BookKind kind, const KeyTables& tables,
                        const PositionQuery& query, CandidateList& found) {
    Line line;
    LookupBoard board(tables);
    int ply = 0;
    for (std::size_t offset = 0; !at_end(book, offset, kind); offset += 2) {
        line[ply] = {book[offset], book[offset + 1]};
        const bool line_ends = line[ply].first & kLineEnds;
        if (!line_ends && ply + 1 < kMaxPlies) {
            ++ply;
            continue;
        }
        match_line(line, ply, query, board, found);
        if (!line_ends) return;  // deeper than the stack holds
        ply = ply_of_next_record(line, ply);
    }
}

}  // namespace quendrel
