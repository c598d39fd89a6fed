/*
 * Builds the style book from a text file. read_move_text reads each line that starts with "1" as
 * moves from the standard start. The line is then replayed, and every annotated move stores its
 * code under the key of the position it leads to. Lookup answers by that key.
 */
#include "book/style_book.h"

#include "book/pgn_reader.h"
#include "book/text_lines.h"
#include "position/make_move.h"

namespace velmora {

void StyleBook::Load(const std::string& file, const MessageOut& out) {
  emit(out, ">Loading style book '" + file + "'...\n");
  codes_.clear();
  int lines = 0;
  EpdRecord start;
  parse_epd(start, kStartFen, true);
  TextLineReader reader(file);
  std::string line;
  bool overlong = false;
  while (reader.Next(line, overlong)) {
    // Other lines, such as headings, blank lines and notes, are passed over.
    if (line.empty() || line[0] != '1') continue;
    if (overlong) {
      emit(out, "A line of '" + file + "' is too long: it is read up to its last whole move\n");
      line = cut_at_last_blank(line);
    }
    const std::vector<PgnMove> moves = read_move_text(start, line, out);
    if (moves.empty()) continue;
    ++lines;
    EpdRecord position = start;
    for (const PgnMove& move : moves) {
      apply_move(position, move.move);
      // A later line reaching the same position overwrites the earlier code.
      if (move.annotation != 0) codes_[position.position.key] = static_cast<uint16_t>(move.annotation);
    }
  }
  // ok() means the file opened, so this reports a read error part-way through; a missing file only
  // gets the Done line, with zero counts.
  if (reader.failed() && reader.ok()) emit(out, ">Can't read '" + file + "' to its end\n");
  emit(out, ">Done : " + std::to_string(lines) + " lines and " + std::to_string(codes_.size()) +
                " distinct moves found in '" + file + "'\n");
}

std::optional<int> StyleBook::Lookup(uint64_t key) const {
  const auto found = codes_.find(key);
  if (found == codes_.end()) return std::nullopt;
  return found->second;
}

}  // namespace velmora
