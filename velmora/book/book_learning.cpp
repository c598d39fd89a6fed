/*
 * Book learning after a game ends. The result must be a win or a draw, and the engine's colour
 * comes from the game or from the player names. The positions reached by the engine's moves are
 * then looked up in the book from the first move on, stopping at the first one the book lacks.
 * Each record found gets this game's won or lost flag and one more engine game. The changed
 * records are written in one book_replace call, made only after the book has been closed.
 */
#include "book/book_learning.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "book/book_file.h"
#include "book/book_record.h"
#include "book/book_writer.h"
#include "book/played_game.h"

namespace velmora {
namespace {

constexpr int kMinimumLearnedPlies = 7;

// The name is matched in any case and anywhere within the player name.
bool names_engine(const std::string& playerName) {
  std::string upper = playerName;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("VELMORA") != std::string::npos;
}

// Any other result, such as an unfinished game, gives no outcome, and then nothing is learned.
std::optional<BookOutcome> outcome_of(GameResult result) {
  switch (result) {
    case GameResult::kWhiteWins:
      return BookOutcome::kWhiteWins;
    case GameResult::kBlackWins:
      return BookOutcome::kBlackWins;
    case GameResult::kDraw:
      return BookOutcome::kDraw;
    default:
      return std::nullopt;
  }
}

// The flag is Won when the winner's colour is the engine's colour. A draw sets neither flag.
uint16_t result_flags(BookOutcome outcome, int engineSide) {
  if (outcome == BookOutcome::kDraw) return 0;
  const bool whiteWon = outcome == BookOutcome::kWhiteWins;
  return whiteWon == (engineSide == kWhite) ? kBookEngineWon : kBookEngineLost;
}

// The records after this game, in the order the engine's moves reached them.
// A position reached twice counts twice.
std::vector<BookRecord> learned_records(const PlayedGame& game, const BookFile& book, BookOutcome outcome,
                                        int engineSide, int& changes) {
  std::map<uint64_t, BookRecord> updated;
  const auto& history = game.history();
  // history[0] is the first move from the start position, so the engine's moves are every second
  // entry, starting at 0 or 1.
  const int first = game.start().side == engineSide ? 0 : 1;
  for (std::size_t i = static_cast<std::size_t>(first); i < history.size(); i += 2) {
    const uint64_t key = history[i].key_after;
    auto known = updated.find(key);
    // The map holds one record per key, so a position reached twice is changed twice in the same
    // record. The records come out in key order.
    if (known == updated.end()) {
      BookRecord record;
      // Learning stops at the first position the book lacks, even if later positions are in the
      // book.
      if (!book.Find(key, record)) break;
      known = updated.emplace(key, record).first;
    }
    BookRecord& record = known->second;
    // Both result bits are cleared first, so the record keeps only the latest game's result; a
    // draw leaves both bits clear.
    record.flags = static_cast<uint16_t>((record.flags & ~(kBookEngineWon | kBookEngineLost)) |
                                         result_flags(outcome, engineSide));
    add_engine_game(record, outcome);
    // Counts each position the engine reached, including repeats, not the number of distinct
    // records.
    ++changes;
  }
  std::vector<BookRecord> records;
  for (const auto& [key, record] : updated) records.push_back(record);
  return records;
}

}  // namespace

int engine_colour(const PlayedGame& game) {
  if (game.EngineSide() != PlayedGame::kNoSide) return game.EngineSide();
  if (names_engine(game.WhiteName())) return kWhite;
  if (names_engine(game.BlackName())) return kBlack;
  return PlayedGame::kNoSide;
}

void book_learn(const PlayedGame& game, const MessageOut& out, const std::string& path) {
  const std::optional<BookOutcome> outcome = outcome_of(game.Result());
  const int engineSide = engine_colour(game);
  if (!outcome || engineSide == PlayedGame::kNoSide) return;
  int changes = 0;
  std::vector<BookRecord> records;
  // Closed before book_replace rewrites it.
  if (const std::optional<BookFile> book = BookFile::Open(path)) {
    records = learned_records(game, *book, *outcome, engineSide, changes);
  }
  if (!records.empty()) {
    const BookReplaceResult written = book_replace(records, path);
    if (!written.ok) {
      emit(out, ">Can't update '" + path + "' (" + written.error + "): it is left as it was\n");
      // The report then shows 0 changes, matching the unchanged book.
      changes = 0;
    }
  }
  char text[512];
  // Printed whenever an outcome and an engine side are known, even with zero changes.
  std::snprintf(text, sizeof text, ">Updating '%s' : %d changes\n", path.c_str(), changes);
  emit(out, text);
}

void learn_from_result(const PlayedGame& game, bool bookLearning, const MessageOut& out, const std::string& path) {
  if (bookLearning && game.PlyCount() >= kMinimumLearnedPlies) book_learn(game, out, path);
}

}  // namespace velmora
