#pragma once
// Book learning: after a game, the positions the engine's own moves reached
// in the book are marked with the engine's result and count one more game.
#include <string>

#include "book/book_messages.h"

namespace velmora {

class PlayedGame;

// The colour the engine played: the side it plays now, or, when it plays none
// (after "force"), the side whose player name carries the engine's name,
// white first. PlayedGame::kNoSide when the engine took no part.
int engine_colour(const PlayedGame& game);

// Walks the positions reached by the engine's moves from the start and stops
// at the first one the book does not have; each one found gets the won or lost
// flag of this game and one more engine game of its result. Nothing happens
// while the result is unknown or the engine took no part. The book is
// rewritten once, atomically; a failure is reported and changes nothing.
void book_learn(const PlayedGame& game, const MessageOut& out, const std::string& path = kBookFileName);

// The learning step of "result" and "reset": book learning, when it is on,
// for a game of 7 half-moves or more.
void learn_from_result(const PlayedGame& game, bool bookLearning, const MessageOut& out,
                       const std::string& path = kBookFileName);

}  // namespace velmora
