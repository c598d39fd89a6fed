/*
 * Builds, loads and probes the opening book file. The file holds a 23-byte header, a version byte,
 * a 32-bit position count, then one 12-byte record per position (key low half, key high half, list
 * offset) in ascending key order, then the move lists, each a count byte followed by 4-byte moves,
 * all little-endian. build_book collects positions from PGN games and writes this layout.
 * Book::load reads only the index into entries_; find binary-searches it, and probe reopens the
 * file to read one list.
 */
#include "core/book.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/pgn_reader.h"

namespace mq {

namespace {

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t get32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// fmt must take one string and then, if anything, a long; output past 511 characters is cut.
std::string format(const char* fmt, const std::string& a, long b = 0) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, fmt, a.c_str(), b);
  return buffer;
}

// The same move with the fields a stored move may lack taken from the board:
// a stored move is played only when it is one of the legal moves.
BitMove legal_match(const Board& b, BitMove stored) {
  MoveList legal;
  generate_legal(b, legal);
  for (int i = 0; i < legal.count; ++i) {
    const BitMove m = legal.moves[i];
    // The stored value must equal a generated move exactly, so a move from another position or a
    // damaged list yields kNoMove.
    if (m == stored) return m;
  }
  return kNoMove;
}

struct BookPosition {
  Key key;
  std::vector<BitMove> moves;
};

}  // namespace

bool write_replacing(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream before the rename; on any failure the temporary file is
    // removed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  // The library's rename replaces an existing file on every system (the C
  // one refuses to on Windows).
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

void Book::load(const std::string& path, const BookSink& out) {
  // Cleared first, so a failed load leaves an empty book; path_ is kept for probe.
  entries_.clear();
  path_ = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out(format("Cannot find opening book file to load (%s)", path));
    return;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const long size = static_cast<long>(bytes.size());
  // Only the size and the version byte at offset 23 are checked, not the header text.
  if (size < 28 || data[23] != kBookVersion) {
    out(format("Invalid opening book file found (%s)", path));
    return;
  }
  const long count = static_cast<std::int32_t>(get32(data + 24));
  bool damaged = count < 0;
  for (long i = 0; i < count && !damaged; ++i) {
    // Record i starts at 28 + 12i, so record 2 spans bytes 52 to 63.
    const long at = 28 + 12 * i;
    if (at + 12 > size) {
      damaged = true;
      break;
    }
    const Key key = Key(get32(data + at)) | Key(get32(data + at + 4)) << 32;
    // The list must also start past this record; a count of 3 needs offset + 13 bytes within the
    // file.
    const long offset = static_cast<std::int32_t>(get32(data + at + 8));
    // Each list: a count of 1..29 and its moves, wholly inside the file.
    const bool list_fits = offset >= at + 12 && offset < size && data[offset] >= 1 &&
                           data[offset] <= kBookMaxMoves && offset + 1 + 4L * data[offset] <= size;
    // Keys must rise strictly, as find's binary search needs, so a repeated key counts as damage.
    const bool sorted = entries_.empty() || entries_.back().key < key;
    if (!list_fits || !sorted) {
      damaged = true;
      break;
    }
    entries_.push_back({key, static_cast<std::int32_t>(offset)});
  }
  if (damaged)
    out(format("WARNING Opening book file %s is damaged: %ld positions read", path,
               static_cast<long>(entries_.size())));
  // A damaged file that gave nothing is no book: the engine plays without one.
  if (!damaged || !entries_.empty()) out(format("Successfully loaded opening book file (%s)", path));
}

long Book::find(Key key) const {
  // Lower-bound search with sentinels -1 and size: keys at or below lo are smaller than key, and
  // keys at hi or above are not. For keys 3, 7, 9 and key 7, mid 1 sets hi to 1, mid 0 sets lo to
  // 0, and index 1 holds 7. An empty index returns -1 at once.
  long lo = -1, hi = static_cast<long>(entries_.size());
  while (hi != lo + 1) {
    const long mid = (lo + hi) / 2;
    if (key <= entries_[static_cast<std::size_t>(mid)].key)
      hi = mid;
    else
      lo = mid;
  }
  if (hi < static_cast<long>(entries_.size()) && entries_[static_cast<std::size_t>(hi)].key == key) return hi;
  return -1;
}

BitMove Book::probe(const Board& b, unsigned seed, const BookSink& out, bool& disable) const {
  const long index = find(b.key);
  if (index < 0) return kNoMove;
  const long offset = entries_[static_cast<std::size_t>(index)].offset;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    out(format("WARNING Cannot find book file %s", path_));
    disable = true;
    return kNoMove;
  }
  unsigned char list[1 + 4 * kBookMaxMoves];
  in.seekg(offset);
  in.read(reinterpret_cast<char*>(list), 1);
  // The count is checked again because the file is read afresh and may have changed since load.
  const int count = in ? list[0] : 0;
  if (count >= 1 && count <= kBookMaxMoves) in.read(reinterpret_cast<char*>(list + 1), 4 * count);
  if (!in || count < 1 || count > kBookMaxMoves) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "WARNING Error reading book at %ld", offset);
    out(buffer);
    disable = true;
    return kNoMove;
  }
  // Reseeding the C generator makes the same seed pick the same entry of the same list; a list of
  // 3 gives a pick of 0 to 2.
  std::srand(seed);
  const int pick = std::rand() % count;
  return legal_match(b, get32(list + 1 + 4 * pick));
}

bool build_book(const std::string& pgn_path, const std::string& book_path, const BookSink& out,
                const ProgressSink& progress) {
  std::ifstream pgn(pgn_path);
  if (!pgn) {
    out("PGN file not found");
    return false;
  }
  out(format("Parsing %s ...", pgn_path));
  PgnReader reader(pgn);
  PgnGame game;
  std::vector<BookPosition> positions;
  std::unordered_map<Key, std::size_t> where;
  int parsed = 0, processed = 0;
  while (reader.next(game)) {
    ++parsed;
    // Games shorter than 21 plies, or with either rating below 2500, are skipped.
    if (game.plies < kBookPlies + 1 || game.white_elo < 2500 || game.black_elo < 2500) continue;
    if (++processed % 100 == 0 && progress) progress(".");
    Board board = start_position();
    for (int ply = 0; ply < kBookPlies; ++ply) {
      const BitMove m = game.moves[static_cast<std::size_t>(ply)];
      // Result 0 counts as a White loss and 2 as a Black loss, so only moves by a side that did
      // not lose are stored, while the board still follows every move.
      const bool lost = (board.side == kWhite && game.result == 0) || (board.side == kBlack && game.result == 2);
      if (!lost) {
        auto found = where.find(board.key);
        if (found == where.end()) {
          // The limit is tested before a new position is added; passing it writes nothing.
          if (positions.size() >= static_cast<std::size_t>(kBookMaxPositions)) {
            if (processed >= 100) out("");  // ends the progress line
            char buffer[80];
            std::snprintf(buffer, sizeof buffer, "ERROR book.nNumPositions is over limit (%ld)",
                          static_cast<long>(positions.size()));
            out(buffer);
            return false;
          }
          found = where.emplace(board.key, positions.size()).first;
          positions.push_back({board.key, {}});
        }
        std::vector<BitMove>& moves = positions[found->second].moves;
        // A repeated move is stored once, in order of first appearance.
        if (std::find(moves.begin(), moves.end(), m) == moves.end()) {
          if (moves.size() >= static_cast<std::size_t>(kBookMaxMoves)) {
            if (processed >= 100) out("");  // ends the progress line
            char buffer[80];
            std::snprintf(buffer, sizeof buffer, "ERROR tPositions[j].nNumMoves is over limit (%d)",
                          static_cast<int>(moves.size()) + 1);
            out(buffer);
            return false;
          }
          moves.push_back(m);
        }
      }
      board = make_copy(board, m);
    }
  }
  char line[160];
  std::snprintf(line, sizeof line, "\nParsed %d games, processed %d games and stored %ld positions", parsed, processed,
                static_cast<long>(positions.size()));
  out(line);
  out("Sorting positions...");
  // Keys are unique, so any sort gives the one ascending order.
  std::sort(positions.begin(), positions.end(), [](const BookPosition& a, const BookPosition& b) { return a.key < b.key; });
  out("Writing to file...");
  // Copies 23 header bytes without the terminator; the version goes to byte 23 and the count to
  // bytes 24 to 27.
  std::string bytes(kBookHeader, 23);
  bytes += static_cast<char>(kBookVersion);
  put32(bytes, static_cast<std::uint32_t>(positions.size()));
  // The first list starts right after the index: with two positions it starts at 52, and if that
  // position has 3 moves, the second list starts at 65. The second loop writes the lists in the
  // same order, so these offsets hold.
  std::uint32_t offset = static_cast<std::uint32_t>(28 + 12 * positions.size());
  for (const BookPosition& p : positions) {
    put32(bytes, static_cast<std::uint32_t>(p.key));
    put32(bytes, static_cast<std::uint32_t>(p.key >> 32));
    put32(bytes, offset);
    offset += static_cast<std::uint32_t>(1 + 4 * p.moves.size());
  }
  for (const BookPosition& p : positions) {
    bytes += static_cast<char>(p.moves.size());
    for (BitMove m : p.moves) put32(bytes, m);
  }
  if (!write_replacing(book_path, bytes)) {
    out(format("Cannot write %s", book_path));
    return false;
  }
  out("Completed book creation.");
  return true;
}

}  // namespace mq
