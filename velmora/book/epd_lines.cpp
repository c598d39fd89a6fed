/*
 * Reads EPD files whole into lines, changes them in memory and writes them back whole through
 * replace_file_atomically. split_epd_text and join_epd_text undo each other: the text after the
 * last newline travels as incomplete_tail, so a read followed by a write keeps every byte.
 * append_epd_line and clean_epd_file both read the file, change the line list and write it through
 * write_or_say_so, which turns a failed write into one message.
 */
#include "book/epd_lines.h"

#include <cstdio>
#include <unordered_set>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/read_only_file.h"
#include "position/position.h"

namespace velmora {
namespace {

EpdLines split_epd_text(const std::string& content) {
  EpdLines text;
  std::size_t start = 0;
  // Example: "a\nb\nc" gives the lines a and b and the tail c; a file that ends in a newline has
  // an empty tail.
  for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
    text.lines.push_back(content.substr(start, end - start));
  }
  text.incomplete_tail = content.substr(start);
  return text;
}

std::string join_epd_text(const EpdLines& text) {
  std::string content;
  for (const std::string& line : text.lines) content += line + "\n";
  return content + text.incomplete_tail;
}

bool write_or_say_so(const std::string& path, const EpdLines& text, const std::string& prefix,
                     const std::string& consequence, const MessageOut& out) {
  std::string error;
  if (write_epd_lines(path, text, error)) return true;
  emit(out, prefix + "Can't write '" + path + "' (" + error + "): " + consequence + "\n");
  return false;
}

struct CleanCounts {
  int duplicates = 0;
  int without_best_move = 0;
};

// The lines kept by the cleaning, in their order.
EpdLines cleaned(const EpdLines& text, bool removeWithoutBestMove, CleanCounts& counts) {
  EpdLines kept;
  kept.incomplete_tail = text.incomplete_tail;
  std::unordered_set<uint64_t> seen;
  for (const std::string& line : text.lines) {
    EpdRecord record;
    // Lines that do not parse as positions are kept as they are and take no part in the duplicate
    // check.
    if (parse_epd(record, line, !removeWithoutBestMove)) {
      // The first line of a position wins; later lines with the same key are dropped whatever
      // opcodes they carry.
      if (seen.count(record.position.key) != 0) {
        ++counts.duplicates;
        continue;
      }
      if (removeWithoutBestMove && record.best_moves.empty()) {
        ++counts.without_best_move;
        continue;
      }
      // Only kept positions enter seen, so a position dropped for lacking a best move does not
      // make a later line of it a duplicate.
      seen.insert(record.position.key);
    }
    kept.lines.push_back(line);
  }
  return kept;
}

}  // namespace

// Whitespace only, including the empty string, counts as blank.
bool is_blank(const std::string& line) { return line.find_first_not_of(" \t\r\f\v") == std::string::npos; }

std::optional<EpdLines> read_epd_lines(const std::string& path) {
  const std::optional<std::string> content = read_whole_file(path);
  if (!content) return std::nullopt;
  return split_epd_text(*content);
}

bool write_epd_lines(const std::string& path, const EpdLines& text, std::string& error) {
  return replace_file_atomically(path, join_epd_text(text), error);
}

void report_epd_defects(const std::string& path, const EpdLines& text, int unreadableLines, const MessageOut& out) {
  if (!is_blank(text.incomplete_tail)) {
    emit(out, ">'" + path + "' ends with an incomplete line: it is not read\n");
  }
  if (unreadableLines > 0) {
    std::string message = ">";
    message += std::to_string(unreadableLines);
    message += " lines of '" + path + "' are not positions: they are skipped\n";
    emit(out, message);
  }
}

bool append_epd_line(const std::string& path, const std::string& line, const MessageOut& out) {
  std::optional<EpdLines> text = read_epd_lines(path);
  // A missing file becomes an empty one below; only a file that exists but cannot be read stops
  // the append.
  if (!text && file_exists(path)) {
    emit(out, ">Can't read '" + path + "': the line is not added\n");
    return false;
  }
  if (!text) text.emplace();
  // The new line goes after the whole lines and before any incomplete tail, which stays last.
  text->lines.push_back(line);
  return write_or_say_so(path, *text, ">", "it is left as it was", out);
}

void clean_epd_file(const std::string& file, bool removeWithoutBestMove, const MessageOut& out) {
  emit(out, "Removing duplicate EPD from '" + file + "'\n");
  if (removeWithoutBestMove) emit(out, "Removing also all position without a best move in '" + file + "'\n");
  const std::optional<EpdLines> text = read_epd_lines(file);
  if (!text) {
    emit(out, "Can't open '" + file + "'\n");
    return;
  }
  CleanCounts counts;
  const EpdLines kept = cleaned(*text, removeWithoutBestMove, counts);
  // The counts are reported only after the rewrite has succeeded.
  if (!write_or_say_so(file, kept, "", "it is left as it was", out)) return;
  emit(out, std::to_string(counts.duplicates) + " duplicate EPD removed from '" + file + "'\n");
  if (counts.without_best_move > 0) {
    emit(out, std::to_string(counts.without_best_move) + " EPD without a best move removed from '" + file + "'\n");
  }
}

}  // namespace velmora
