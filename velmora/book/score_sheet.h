#pragma once
// The score sheet of a finished game as the log keeps it: each half-move
// with the engine's score, depth and time, two half-moves to a row.
#include <string>

#include "book/played_game.h"

namespace velmora {

// The sheet as text, without a final newline. A move the engine predicted
// with its previous search is marked with "*"; a score beyond a mate at the
// root (no score at all, for one) is written "0".
std::string game_listing(const PlayedGame& game);

}  // namespace velmora
