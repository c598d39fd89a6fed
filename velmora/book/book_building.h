#pragma once
// Building opening books from PGN game collections, merging two books and
// keeping only the records played often enough. No tool loses a book: every
// result is written beside its target and renamed into place once complete,
// a target that is one of the sources is refused, and a failure leaves the
// old file as it was and says so.
#include <string>

#include "book/book_messages.h"
#include "book/book_table.h"
#include "book/pgn_reader.h"

namespace velmora {

// Games are read, and their books merged into the one on disk, this many at a time.
constexpr int kGamesPerChunk = 10000;
// Games shorter than this are not used, and no position after this many half-moves.
constexpr int kMinimumBookPlies = 30;
constexpr int kBookPlies = 40;

// Counts a finished game's first positions into the table: the engine's own
// moves in its counters, other players' games in the game counters. Games
// without a result, and the engine's opponents' moves, add no game.
void add_game_to_book(BookTable& table, const PgnGame& game);

// "makebook pgn bin". True when the book was written.
bool makebook(const std::string& pgnFile, const std::string& bookFile, const MessageOut& out);

// "fusion s1 s2 d1": a source that does not exist counts as an empty book.
bool merge_books(const std::string& first, const std::string& second, const std::string& target,
                 const MessageOut& out);

// "filtrebin": the records of the source whose games, the engine's counted
// twice, reach `minimum`, written to the target. Prints only failures.
bool filter_book(const std::string& source, const std::string& target, int minimum, const MessageOut& out);

// "filtre": the same, replacing the book itself.
bool filter_book_in_place(const std::string& book, int minimum, const MessageOut& out);

}  // namespace velmora
