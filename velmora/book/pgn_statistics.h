#pragma once
// How the engine fared with each opening in a collection of its games.
#include <string>

#include "book/book_messages.h"

namespace velmora {

// The engine's results over all its games of at least 10 half-moves, with
// white and with black, then one line per opening (its first `plies` moves,
// all of them when -1): the engine's score, the games and the moves, the
// engine's white openings first. Empty when the file has no game.
std::string pgn_statistics(const std::string& pgnFile, int plies, const MessageOut& out);

}  // namespace velmora
