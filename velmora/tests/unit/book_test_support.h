#pragma once
// Helpers of the book and learning tests: the scratch folder, positions reached
// by move lists, small book files written record by record, captured
// messages, and ways to make writes fail or files unwritable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "book/book_messages.h"
#include "book/book_record.h"
#include "position/make_move.h"
#include "position/notation.h"
#include "platform/file_traps.h"
#include "position/position.h"
#include "scratch_folder.h"

namespace velmora::testing {

inline Move move_in(const EpdRecord& record, const std::string& text) {
  Move move = kEmptyMove;
  int annotation = 0;
  EXPECT_TRUE(parse_move(record, text, move, annotation)) << text << " in " << write_fen(record);
  return move;
}

inline EpdRecord position_after(std::initializer_list<const char*> moves, const std::string& fen = kStartFen) {
  EpdRecord record;
  EXPECT_TRUE(parse_epd(record, fen, false)) << fen;
  for (const char* text : moves) apply_move(record, move_in(record, text));
  return record;
}

inline uint64_t key_after(std::initializer_list<const char*> moves) { return position_after(moves).position.key; }

inline BookRecord book_entry(uint64_t key, int whiteWins, int blackWins, int draws) {
  BookRecord record;
  record.key = key;
  record.white_wins = static_cast<uint16_t>(whiteWins);
  record.black_wins = static_cast<uint16_t>(blackWins);
  record.draws = static_cast<uint16_t>(draws);
  return record;
}

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string record_bytes(const BookRecord& record) {
  const BookRecordBytes bytes = encode_book_record(record);
  return std::string(bytes.begin(), bytes.end());
}

// The records in the file's order (ascending key), as the book builder writes them.
inline void write_book(const std::string& path, std::vector<BookRecord> records) {
  std::sort(records.begin(), records.end(), [](const BookRecord& a, const BookRecord& b) { return a.key < b.key; });
  std::string bytes;
  for (const BookRecord& record : records) bytes += record_bytes(record);
  write_bytes(path, bytes);
}

// A game of a PGN file with the seven main tags.
inline std::string pgn_game(const std::string& white, const std::string& black, const std::string& result,
                            const std::string& moves) {
  return "[Event \"Club\"]\n[Site \"Here\"]\n[Date \"2006.01.02\"]\n[Round \"1\"]\n[White \"" + white +
         "\"]\n[Black \"" + black + "\"]\n[Result \"" + result + "\"]\n\n" + moves + " " + result + "\n\n";
}

// Collects the messages sent to a MessageOut.
struct Printed {
  std::vector<std::string> lines;
  MessageOut out() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::string all() const {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
  }
};

}  // namespace velmora::testing
