#pragma once
// Reading of the piece placement and side to move from FEN text.
#include <optional>

#include "lookup_board.h"

namespace quendrel {

enum class Side { white = 0, black = 1 };

// Clears `board` and places the pieces of the placement field (rank ends are
// not checked, "/" is skipped anywhere). The field must be followed by one
// blank and "w" or "b"; the rest of the text is ignored. Returns nothing when
// the text is malformed; the board is then partly filled.
std::optional<Side> read_position_text(const char* text, LookupBoard& board);

}  // namespace quendrel
