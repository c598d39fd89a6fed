/*
 * Builds, merges and filters binary opening books. makebook reads a PGN file in chunks of
 * kGamesPerChunk games. Each chunk is counted into an in-memory BookTable and merged with the book
 * built so far into a scratch book beside the target. The last chunk merges straight into the
 * target. Every writer goes through BookFileWriter, and its Commit is called only after every
 * source has been read without failure, so a failed step never commits its output.
 */
#include "book/book_building.h"

#include <algorithm>
#include <memory>

#include "book/book_stream.h"
#include "platform/file_system.h"
#include "position/make_move.h"

namespace velmora {
namespace {

std::string lower_case(std::string text) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Accepts only the three exact result strings; anything else, such as "*", returns false and
// leaves `outcome` untouched.
bool result_of(const std::string& text, BookOutcome& outcome) {
  if (text == "1-0") {
    outcome = BookOutcome::kWhiteWins;
  } else if (text == "0-1") {
    outcome = BookOutcome::kBlackWins;
  } else if (text == "1/2-1/2") {
    outcome = BookOutcome::kDraw;
  } else {
    return false;
  }
  return true;
}

void report_failure(const MessageOut& out, const std::string& what, const std::string& file,
                    const std::string& reason) {
  // For example: "Can't read the book 'a.bin' : reason".
  emit(out, what + " '" + file + "' : " + reason + "\n");
}

// Writes the merge of a table (or nothing) and a book on disk (or nothing).
bool write_merge(const BookTable* table, const std::string* book, const std::string& target, const MessageOut& out) {
  // The table's read position, captured by reference so that each call of fromTable continues
  // where the last one stopped.
  std::size_t bucket = 0, index = 0;
  // With no table this stream is empty.
  const RecordPull fromTable = [&](BookRecord& record) { return table != nullptr && table->Next(bucket, index, record); };
  BookFileStream stream(book != nullptr ? *book : std::string(), true);
  // With no book this stream is empty, and the stream built from an empty path is never read.
  const RecordPull fromBook = [&](BookRecord& record) { return book != nullptr && stream.Next(record); };
  BookFileWriter writer(target);
  const bool merged = merge_record_streams(fromTable, fromBook, writer);
  // A read failure is checked first and returns before Commit, so the target is not replaced and
  // the fault is named as the source's.
  if (book != nullptr && stream.failed()) {
    report_failure(out, "Can't read the book", *book, stream.error());
    return false;
  }
  // The source is closed before Commit puts the finished file in place.
  stream.Close();
  if (!merged || !writer.Commit()) {
    report_failure(out, "Can't write the book", target, writer.error());
    return false;
  }
  return true;
}

// Builds one chunk's table, printing the game numbers by hundreds.
BookTable chunk_table(PgnReader& reader, int firstGame, int lastGame, const MessageOut& out) {
  BookTable table;
  PgnGame game;
  // The reader is sequential, so the chunks must be built in order, each starting where the last
  // one stopped.
  for (int number = firstGame; number <= lastGame; ++number) {
    const PgnReader::Outcome outcome = reader.Next(game, out, kBookPlies);
    // At the end of input the chunk stops early; outcomes other than kRead and kEnd skip the game
    // but still use up its number.
    if (outcome == PgnReader::Outcome::kEnd) break;
    // Games with fewer than kMinimumBookPlies moves are read but add nothing.
    if (outcome == PgnReader::Outcome::kRead && game.moves.size() >= static_cast<std::size_t>(kMinimumBookPlies)) {
      add_game_to_book(table, game);
    }
    // Prints "100|200|..." as progress.
    if (number % 100 == 0) emit(out, std::to_string(number) + "|");
  }
  emit(out, "\n");
  return table;
}

// Each of the engine's games counts twice.
int filter_weight(const BookRecord& record) { return book_games(record) + 2 * engine_games(record); }

// The source's records that reach the minimum, written to the target (which
// may be the source itself: it is replaced only once the copy is complete).
bool write_filtered(const std::string& source, const std::string& target, int minimum, const MessageOut& out) {
  // The filtered copy goes through the writer, so the source can also be the target: it stays
  // whole until Commit.
  BookFileStream stream(source, false);
  BookFileWriter writer(target);
  BookRecord record;
  bool written = true;
  // Stops at the first record that cannot be added.
  while (written && stream.Next(record)) {
    // A record whose weight equals `minimum` is kept. For example, 3 book games and 2 engine games
    // weigh 3 + 2*2 = 7.
    if (filter_weight(record) >= minimum) written = writer.Add(record);
  }
  // A read failure returns before Commit, so the target keeps its old contents.
  if (stream.failed()) {
    report_failure(out, "Can't read the book", source, stream.error() + " : nothing written");
    return false;
  }
  stream.Close();
  if (!written || !writer.Commit()) {
    report_failure(out, "Can't write the book", target, writer.error());
    return false;
  }
  return true;
}

// Returns true, after saying so, when the two paths name the same file; callers then stop with
// false.
bool refuse_same(const std::string& source, const std::string& target, const MessageOut& out) {
  if (!same_file(source, target)) return false;
  emit(out, "The target '" + target + "' is the source '" + source + "' : nothing done\n");
  return true;
}

}  // namespace

void add_game_to_book(BookTable& table, const PgnGame& game) {
  BookOutcome outcome;
  // A game without a decisive or drawn result adds nothing, not even records.
  if (!result_of(game.result, outcome)) return;
  const bool whiteIsEngine = is_engine_player(game.white);
  const bool blackIsEngine = is_engine_player(game.black);
  // A case-insensitive search for the engine's name in either player name. When it appears, only
  // the sides is_engine_player recognises count.
  const bool engineAbsent = lower_case(game.white).find("velmora") == std::string::npos &&
                            lower_case(game.black).find("velmora") == std::string::npos;
  EpdRecord position = game.start;
  // At most kBookPlies positions per game, fewer for a shorter game.
  const std::size_t plies = std::min<std::size_t>(game.moves.size(), kBookPlies);
  for (std::size_t i = 0; i < plies; ++i) {
    // Read before apply_move, which hands the move to the other side.
    const int mover = position.side;
    apply_move(position, game.moves[i].move);
    // The record is keyed by the position after the move and is created even when no counter
    // changes below.
    BookRecord& record = table.FindOrInsert(position.position.key);
    // The engine's moves go to the engine counters. Other moves count as book games only in games
    // where the engine's name appears nowhere, so its opponents' moves add no game.
    if ((mover == kWhite && whiteIsEngine) || (mover == kBlack && blackIsEngine)) {
      add_engine_game(record, outcome);
    } else if (engineAbsent) {
      add_book_game(record, outcome);
    }
    if (game.moves[i].annotation != 0) record.flags = static_cast<uint16_t>(game.moves[i].annotation);
  }
}

bool makebook(const std::string& pgnFile, const std::string& bookFile, const MessageOut& out) {
  if (refuse_same(pgnFile, bookFile, out)) return false;
  emit(out, "=> Reading games in file '" + pgnFile + "'\n");
  // No value means the file could not be read, which is kept apart from a file with no games.
  const std::optional<int> games = count_pgn_games(pgnFile);
  if (!games) {
    emit(out, "Can't read the file '" + pgnFile + "'\n");
    return false;
  }
  if (*games == 0) {
    emit(out, "No games found in file " + pgnFile + " !\n");
    return false;
  }
  emit(out, "=> " + std::to_string(*games) + " games found in '" + pgnFile + "'\n");
  emit(out, "=> Extracting positions from '" + pgnFile + "'\n");
  PgnReader reader(pgnFile);
  // The number of chunks, rounded up. For example, 25000 games give 24999/10000 + 1 = 3 and 10000
  // games give 1.
  const int iterations = (*games - 1) / kGamesPerChunk + 1;
  std::unique_ptr<ScratchBook> soFar;  // the chunks merged up to now
  for (int iteration = 1; iteration <= iterations; ++iteration) {
    // For 25000 games, iteration 3 covers games 20001 to 25000.
    const int first = (iteration - 1) * kGamesPerChunk + 1;
    const int last = std::min(*games, iteration * kGamesPerChunk);
    emit(out, "\n=> Iteration #" + std::to_string(iteration) + "/" + std::to_string(iterations) +
                  " : Games from " + std::to_string(first) + " to " + std::to_string(last) + "\n");
    const BookTable table = chunk_table(reader, first, last, out);
    // Checked after every chunk, so a read error anywhere leaves the target untouched.
    if (reader.failed()) {
      emit(out, "Can't read the file '" + pgnFile + "' : the book is not written\n");
      return false;
    }
    // No earlier book on the first iteration, so that merge writes the table alone.
    const std::string* previous = soFar ? &soFar->path() : nullptr;
    // The last chunk, or the only one, merges straight into the target.
    if (iteration == iterations) {
      if (!write_merge(&table, previous, bookFile, out)) return false;
      break;
    }
    auto next = std::make_unique<ScratchBook>(bookFile);
    if (!next->ok()) {
      report_failure(out, "Can't create a file beside", bookFile, "the book is not written");
      return false;
    }
    if (!write_merge(&table, previous, next->path(), out)) return false;
    // The old scratch book is released only after the merge that read it has finished.
    soFar = std::move(next);
  }
  emit(out, "\n=> The opening book '" + bookFile + "' has been created\n");
  return true;
}

bool merge_books(const std::string& first, const std::string& second, const std::string& target,
                 const MessageOut& out) {
  // A target equal to either source is refused.
  if (refuse_same(first, target, out) || refuse_same(second, target, out)) return false;
  BookFileStream a(first, true), b(second, true);
  BookFileWriter writer(target);
  const bool merged = merge_record_streams(a.pull(), b.pull(), writer);
  // Reports the first source that failed, by its own name, and returns before Commit.
  for (const auto* source : {&a, &b}) {
    if (source->failed()) {
      report_failure(out, "Can't read the book", source == &a ? first : second, source->error());
      return false;
    }
  }
  // Both sources are closed before Commit.
  a.Close();
  b.Close();
  if (!merged || !writer.Commit()) {
    report_failure(out, "Can't write the book", target, writer.error());
    return false;
  }
  return true;
}

bool filter_book(const std::string& source, const std::string& target, int minimum, const MessageOut& out) {
  if (refuse_same(source, target, out)) return false;
  return write_filtered(source, target, minimum, out);
}

bool filter_book_in_place(const std::string& book, int minimum, const MessageOut& out) {
  // No refuse_same here, since the source is meant to be the target; write_filtered replaces it
  // only at Commit.
  return write_filtered(book, book, minimum, out);
}

}  // namespace velmora
