#pragma once
// The legal moves of a position that the book knows, each with what the book
// file, the style book and the learned positions say about the position it
// leads to.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "book/book_messages.h"
#include "position/move.h"
#include "position/position.h"

namespace velmora {

class LearnedStore;

// The style book's annotation code for a position key, if it has one.
using StyleLookup = std::function<std::optional<int>(uint64_t key)>;

// Where the book choice looks.
struct BookSources {
  std::string book_path = kBookFileName;
  StyleLookup style;                    // empty: no style book
  const LearnedStore* learned = nullptr;  // scores for positions the book has not scored
};

struct BookCandidate {
  int score = kNoScore;  // the mover's view
  int ply = -1;          // half-moves played before the move, plus one; -1 unknown
  int side = kWhite;     // the mover
  Move move = kEmptyMove;
  double share = 0;      // of all candidates' games, engine games included
  double games = 0;      // games without the engine
  double book_fraction = 0;  // for the mover
  double engine_games = 0;
  double engine_fraction = 0;
  uint8_t won = 0;        // the engine won a game through this position
  uint8_t lost = 0;       // ... lost one
  uint16_t annotation = 0;
};

// One candidate per legal move whose resulting position is in the book file
// or the style book, in the order of the legal moves.
std::vector<BookCandidate> book_candidates(const EpdRecord& position, int ply, const BookSources& sources);

}  // namespace velmora
