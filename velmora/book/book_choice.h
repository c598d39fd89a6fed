#pragma once
// Choosing the engine's move from the book: the candidates are weighed, the
// listing is printed, and one of the best is drawn at random.
#include <functional>

#include "book/book_candidates.h"
#include "book/book_messages.h"

namespace velmora {

class PlayedGame;

// A pseudo-random integer; empty means std::rand, which the engine seeds from
// the clock at start-up.
using RandomSource = std::function<unsigned()>;

// The book move for the position, or kEmptyMove. `ply` is the number of
// half-moves played plus one. `hadCandidates` tells whether the book knew any
// move here before the weights ruled them out: a search that follows then
// records its move as kSearchedOffBook. Prints one line per candidate that
// carries any data.
Move book_move(const EpdRecord& position, int ply, bool& hadCandidates, const BookSources& sources,
               const MessageOut& out, const RandomSource& random = {});

// Whether to ask the book at all: at most two half-moves played, or the
// engine's previous move did not come from a search in a position the book
// did not know. Once out of the book, the game stays out.
bool book_applicable(const PlayedGame& game);

}  // namespace velmora
