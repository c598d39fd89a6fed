#include "position_text.h"

#include <string_view>

namespace quendrel {

namespace {

// The index of a letter is its piece code.
constexpr std::string_view kPieceLetters = "??PNBRQKpnbrqk??";
constexpr int kSquares = 64;

// FEN order runs from a8 (0) along each rank down to h1 (63).
int cell_of_fen_square(int square) { return cell_at(square % 8, 8 - square / 8); }

std::optional<std::uint8_t> piece_code_of(char letter) {
    const std::size_t code = kPieceLetters.find(letter);
    if (code < kWhitePawn || code > kBlackKing) return std::nullopt;
    return static_cast<std::uint8_t>(code);
}

}  // namespace

std::optional<Side> read_position_text(const char* text, LookupBoard& board) {
    board.clear();
    const char* next = text;
    int square = 0;
    while (square < kSquares) {
        const char c = *next++;
        if (c == '/') continue;
        if (c >= '1' && c <= '8') {
            square += c - '0';
            continue;
        }
        const auto code = piece_code_of(c);
        if (!code) return std::nullopt;
        board.put(cell_of_fen_square(square), *code);
        ++square;
    }
    if (next[0] != ' ') return std::nullopt;
    if (next[1] == 'w') return Side::white;
    if (next[1] == 'b') return Side::black;
    return std::nullopt;
}

}  // namespace quendrel
