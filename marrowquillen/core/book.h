#pragma once
// The opening book: a sorted index of position keys with the moves played
// there, built from PGN games; the index is kept in memory and the move
// lists are read from the file at each probe.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"

namespace mq {

using BookSink = std::function<void(const std::string&)>;
// Called with "." for every 100 games while a PGN file is read, so that a
// long run shows it is working.
using ProgressSink = std::function<void(const char*)>;

inline constexpr char kBookFileName[] = "Marrowquillen.book";
inline constexpr char kBookHeader[] = "Marrowquillen Book File";  // 23 bytes, no terminator
inline constexpr int kBookVersion = 2;
inline constexpr int kBookMaxPositions = 299999;
inline constexpr int kBookMaxMoves = 29;
inline constexpr int kBookPlies = 20;

struct BookEntry {
  Key key;
  std::int32_t offset;
};

class Book {
 public:
  // Reads the index; a truncated or corrupt file is read up to its last good
  // record, with a message.
  void load(const std::string& path, const BookSink& out);
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<BookEntry>& entries() const { return entries_; }
  // The index of the board's key, or -1.
  long find(Key key) const;
  // A legal book move for the board (picked after srand(seed)), or kNoMove.
  // `disable` is set when the file can no longer be read.
  BitMove probe(const Board& b, unsigned seed, const BookSink& out, bool& disable) const;

 private:
  std::string path_;
  std::vector<BookEntry> entries_;
};

// Builds the book file from a PGN file; false (and nothing written) when the
// PGN is missing or a limit is passed.
bool build_book(const std::string& pgn_path, const std::string& book_path, const BookSink& out,
                const ProgressSink& progress = {});

// Writes a file through a temporary one renamed into place when complete.
bool write_replacing(const std::string& path, const std::string& bytes);

}  // namespace mq
