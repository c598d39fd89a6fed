#pragma once
// Moves as text: coordinate notation (UCI) and standard algebraic notation,
// both ways.
#include <string>
#include <string_view>

#include "core/board.h"

namespace mq {

// "e2e4", "e7e8q"; with Chess960 castling written as the king taking its rook.
std::string coordinate_text(const Board& b, BitMove m);
// The move the text names on this board, or kNoMove; legality is the caller's.
BitMove parse_coordinate(const Board& b, std::string_view text);

// "Nf3", "exd5", "e8=Q+", "O-O".
std::string san_text(const Board& b, BitMove m);
// The legal move the text names, or kNoMove.
BitMove parse_san(const Board& b, std::string_view text);

std::string square_name(int sq);

}  // namespace mq
