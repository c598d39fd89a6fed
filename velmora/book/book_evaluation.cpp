/*
 * Runs "evalbook". Results from an earlier run are loaded into the store first. The book, with the
 * style book's positions, is then walked from the start, and each position not yet in the store is
 * searched, appended to the evaluation file and stored. Last, the book is rewritten with the
 * stored scores merged in. The book file is opened only within a scope, so it is closed before the
 * rewrite reads and replaces it.
 */
#include "book/book_evaluation.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "book/book_file.h"
#include "book/book_stream.h"
#include "book/epd_lines.h"
#include "book/epd_writer.h"
#include "platform/file_system.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/notation.h"

namespace velmora {
namespace {

// No book line is longer; the bound keeps the walk's recursion shallow.
constexpr int kMaxWalkPlies = 400;

// A position to search, with the SAN line that first reached it, used only for the progress
// message.
struct BookPosition {
  EpdRecord position;
  std::string moves;  // from the start, in SAN
};

// The positions whose moves the book knows, each after those that follow it.
class BookWalk {
 public:
  // Either source may be null; a position counts as in the book when any source that is present
  // has it.
  BookWalk(const BookFile* book, const StyleBook* style) : book_(book), style_(style) {}

  // visited_ is kept after the call, so each BookWalk serves one walk.
  std::vector<BookPosition> From(const EpdRecord& start) {
    Visit(start, "", 0);
    return std::move(order_);
  }

 private:
  bool InBook(uint64_t key) const {
    BookRecord record;
    return (book_ != nullptr && book_->Find(key, record)) || (style_ != nullptr && style_->Lookup(key));
  }

  // The key is marked before the children are visited, so a transposition reached again is skipped
  // and keeps the first path's moves. The position is added after its children, so the list runs
  // deepest first and the start comes last. The start is listed even when no source has it.
  void Visit(const EpdRecord& position, const std::string& moves, int ply) {
    visited_.insert(position.position.key);
    if (ply < kMaxWalkPlies) {
      for (Move move : legal_moves(position)) {
        EpdRecord child = position;
        apply_move(child, move);
        // A child is followed only when it is new and in the book; legal moves leading out of the
        // book end that branch.
        if (visited_.count(child.position.key) != 0 || !InBook(child.position.key)) continue;
        Visit(child, moves + (moves.empty() ? "" : " ") + move_to_san(move, position), ply + 1);
      }
    }
    order_.push_back({position, moves});
  }

  const BookFile* book_;
  const StyleBook* style_;
  std::unordered_set<uint64_t> visited_;
  std::vector<BookPosition> order_;
};

// Stops at the first write that fails and returns false. Lines appended before the failure stay in
// the file, so the next run skips those positions.
bool analyse_positions(const BookEvaluation& job, const std::vector<BookPosition>& positions) {
  const std::size_t total = positions.size();
  for (std::size_t i = 0; i < total; ++i) {
    const BookPosition& item = positions[i];
    if (job.store->Find(item.position.position.key)) {
      emit(job.out, ">Move already analysed before\n");
      continue;
    }
    // The counter counts skipped positions too, so it shows the place in the whole list.
    emit(job.out, " Analyzing position after : " + (item.moves.empty() ? std::string("(start)") : item.moves) +
                      " [" + std::to_string(i + 1) + "/" + std::to_string(total) + "]\n");
    const EpdRecord result = job.analyse(item.position, job.depth);
    // The line is written before the store is updated, so a stored position is always one the file
    // already holds.
    if (!append_epd_line(job.evaluations, write_epd(result), job.out)) return false;
    if (const auto entry = learned_entry(result)) job.store->Add(*entry);
  }
  return true;
}

struct ScoredCount {
  std::size_t records = 0;
  std::size_t scored = 0;
};

// A missing book counts as empty. A read error or records out of key order give a message and
// nothing.
std::optional<ScoredCount> count_scored(const std::string& book, const MessageOut& out) {
  BookFileStream stream(book, true);
  ScoredCount count;
  BookRecord record;
  while (stream.Next(record)) {
    ++count.records;
    count.scored += record.score != kBookNoScore;
  }
  if (!stream.failed()) return count;
  emit(out, "Can't read the book '" + book + "' : " + stream.error() + "\n");
  return std::nullopt;
}

// The stored scores written into the book; positions of the style book that
// the book lacks are added. Returns the number of scored records, or nothing.
std::optional<std::size_t> write_scores(const BookEvaluation& job) {
  // Style-book positions that are in the store but not in the book become new records that hold
  // only a key and a score.
  std::vector<BookRecord> added;
  std::optional<BookFile> lookups = BookFile::Open(job.book);
  job.store->ForEach([&](const TTEntry& entry) {
    BookRecord found;
    if (job.style == nullptr || !job.style->Lookup(entry.key())) return;
    if (lookups && lookups->Find(entry.key(), found)) return;
    BookRecord record;
    record.key = entry.key();
    record.score = encode_book_score(entry.score());
    added.push_back(record);
  });
  // The merge needs both inputs in ascending key order.
  std::sort(added.begin(), added.end(), [](const BookRecord& a, const BookRecord& b) { return a.key < b.key; });
  // The lookup handle is released before the book is streamed and rewritten.
  lookups.reset();
  BookFileStream stream(job.book, true);
  std::size_t next = 0, scored = 0;
  // Each book record takes the stored score when the store has its key, and otherwise keeps its
  // own. scored counts the results.
  const RecordPull fromBook = [&](BookRecord& record) {
    if (!stream.Next(record)) return false;
    if (const auto entry = job.store->Find(record.key)) record.score = encode_book_score(entry->score());
    scored += record.score != kBookNoScore;
    return true;
  };
  // Each added record counts as scored.
  const RecordPull fromStyle = [&](BookRecord& record) {
    if (next == added.size()) return false;
    record = added[next++];
    ++scored;
    return true;
  };
  BookFileWriter writer(job.book);
  const bool merged = merge_record_streams(fromBook, fromStyle, writer);
  // A read failure is checked before Commit, so the rewritten book is never committed from a
  // partial read.
  if (stream.failed()) {
    emit(job.out, "Can't read the book '" + job.book + "' : " + stream.error() + "\n");
    return std::nullopt;
  }
  stream.Close();
  // merged is false when a write failed during the merge.
  if (!merged || !writer.Commit()) {
    emit(job.out, "Can't write the book '" + job.book + "' : " + writer.error() + "\n");
    return std::nullopt;
  }
  return scored;
}

}  // namespace

// The evaluation file is cleaned and loaded before the walk, so positions analysed in a stopped
// run are not searched again.
bool evaluate_book(const BookEvaluation& job) {
  emit(job.out, "Evaluating moves in '" + job.book + "' and storing the result in '" + job.evaluations + "'\n");
  if (file_exists(job.evaluations)) {
    clean_epd_file(job.evaluations, false, job.out);
    if (!load_epd_store(job.evaluations, *job.store, job.out)) return false;
  }
  EpdRecord start;
  parse_epd(start, kStartFen, true);
  std::vector<BookPosition> positions;
  {
    const std::optional<BookFile> book = BookFile::Open(job.book);
    positions = BookWalk(book ? &*book : nullptr, job.style).From(start);
  }
  if (!analyse_positions(job, positions)) return false;

  emit(job.out, "Updating '" + job.book + "' with the evals from '" + job.evaluations + "'\n");
  const std::optional<ScoredCount> before = count_scored(job.book, job.out);
  if (!before) return false;
  emit(job.out, "'" + job.book + "' has " + std::to_string(before->records) + " entries.\n");
  emit(job.out, std::to_string(before->scored) + " of them are already evaluated.\n");
  const std::optional<std::size_t> after = write_scores(job);
  if (!after) return false;
  emit(job.out, std::to_string(*after) + " moves evaluated after the update.\n");
  emit(job.out, "The opening book '" + job.book + "' has been updated with the evals from '" + job.evaluations +
                    "'\n");
  return true;
}

}  // namespace velmora
