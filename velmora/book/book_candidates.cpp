/*
 * Lists the book moves of a position. Each legal move is played, and the position after it is
 * looked up in the book file and in an optional style lookup. The move becomes a candidate when
 * either one knows that position. Counts, win fractions for the mover, flags and a score come from
 * the book record; a learned score fills in when the book gives none. Last, each candidate gets
 * its share of all the games counted.
 */
#include "book/book_candidates.h"

#include <algorithm>

#include "book/book_file.h"
#include "book/book_record.h"
#include "book/learned_store.h"
#include "position/make_move.h"
#include "position/movegen.h"

namespace velmora {
namespace {

// Turns White's fraction into the mover's. For example, 0.6 becomes 0.4 for Black.
double for_mover(double whiteFraction, int side) { return side == kWhite ? whiteFraction : 1 - whiteFraction; }

void fill_from_record(BookCandidate& candidate, const BookRecord& record) {
  candidate.games = book_games(record);
  candidate.book_fraction =
      for_mover(white_fraction(record.white_wins, record.draws, record.black_wins), candidate.side);
  candidate.engine_games = engine_games(record);
  candidate.engine_fraction = for_mover(
      white_fraction(record.engine_white_wins, record.engine_draws, record.engine_black_wins), candidate.side);
  candidate.won = (record.flags & kBookEngineWon) != 0;
  candidate.lost = (record.flags >> 7) != 0;
  candidate.annotation = record.flags & kBookAnnotationMask;
  const int score = decode_book_score(record.score);
  // The stored score belongs to the position after the move and is negated, as the learned score
  // is below.
  if (score != kNoScore) candidate.score = -score;
}

// The candidate for one move, or nothing when neither book knows the position.
std::optional<BookCandidate> candidate_for(const EpdRecord& position, Move move, int ply, const BookFile* book,
                                           const BookSources& sources) {
  EpdRecord after = position;
  apply_move(after, move);
  const uint64_t key = after.position.key;
  BookCandidate candidate;
  candidate.ply = ply;
  candidate.side = position.side;
  candidate.move = move;
  BookRecord record;
  // The book may be absent; the move can then come only from the style lookup.
  const bool inBook = book != nullptr && book->Find(key, record).has_value();
  if (inBook) fill_from_record(candidate, record);
  const std::optional<int> style = sources.style ? sources.style(key) : std::nullopt;
  // A style value replaces any annotation taken from the record.
  if (style) candidate.annotation = static_cast<uint16_t>(*style);
  // A learned score alone does not make a candidate.
  if (!inBook && !style) return std::nullopt;
  // The learned score is used only when the book gave no score.
  if (candidate.score == kNoScore && sources.learned != nullptr) {
    if (const auto learned = sources.learned->Find(key)) candidate.score = -learned->score();
  }
  return candidate;
}

}  // namespace

std::vector<BookCandidate> book_candidates(const EpdRecord& position, int ply, const BookSources& sources) {
  // Opened once per call; a book that cannot be opened leaves only style candidates.
  const std::optional<BookFile> book = BookFile::Open(sources.book_path);
  std::vector<BookCandidate> candidates;
  for (Move move : legal_moves(position)) {
    if (auto candidate = candidate_for(position, move, ply, book ? &*book : nullptr, sources)) {
      candidates.push_back(*candidate);
    }
  }
  double total = 0;
  for (const BookCandidate& c : candidates) total += c.games + c.engine_games;
  // For example, 30 and 10 games give shares 0.75 and 0.25. The max keeps the division defined
  // when every count is 0, and every share is then 0.
  for (BookCandidate& c : candidates) c.share = (c.games + c.engine_games) / std::max(total, 1.0);
  return candidates;
}

}  // namespace velmora
