#pragma once
// Reading the engine's own scores along a game: did its last move reveal a
// blunder, did the opponent just blunder, did the book lead it into a bad
// position, and how did a game end that the interface did not score.
// Entry 0 is the last history entry (the engine's move just played), entry -2
// the engine's move before it; scores are from the view of the side that moved.
#include "book/played_game.h"

namespace velmora {

// The engine's score fell by 40 or more between its last two moves, from
// at least -100 to at most 200.
bool is_gaffe(const PlayedGame& game);
// The engine's score rose by 200 or more, from -50 or less to above 0.
bool is_opponent_gaffe(const PlayedGame& game);
// The engine's previous move came from the book and its first searched move
// scores below -35 (mates aside).
bool left_book_badly(const PlayedGame& game);

// A result for a game that ended without one: a draw by threefold repetition
// or the fifty-move rule, or a decisive or level last score. Unknown for games
// of 8 half-moves or fewer and for undecided scores.
GameResult infer_result(const PlayedGame& game);

}  // namespace velmora
