#pragma once
// EPD files as lines: read whole, changed, and written back whole through a
// temporary file and a rename. Text after the last newline is an incomplete
// line (a truncated file): it is never read as a position, and rewrites keep
// it, unchanged, at the end, so nothing of the file is lost.
#include <optional>
#include <string>
#include <vector>

#include "book/book_messages.h"

namespace velmora {

struct EpdLines {
  std::vector<std::string> lines;  // whole lines, without their '\n'
  std::string incomplete_tail;     // bytes after the last '\n'
};

bool is_blank(const std::string& line);

// Nothing when the file is missing or cannot be read to its end.
std::optional<EpdLines> read_epd_lines(const std::string& path);

// False, with the file untouched and the reason in `error`, when any step fails.
bool write_epd_lines(const std::string& path, const EpdLines& text, std::string& error);

// The messages about an incomplete last line and about lines that are not positions.
void report_epd_defects(const std::string& path, const EpdLines& text, int unreadableLines, const MessageOut& out);

// Adds one line at the end of the file's whole lines, creating the file when
// it does not exist. A file that exists but cannot be read is left alone.
// False, with a message, when the line could not be written.
bool append_epd_line(const std::string& path, const std::string& line, const MessageOut& out);

// Removes the lines whose position came earlier in the file, and with
// `removeWithoutBestMove` the lines without a best move; other lines are kept
// as they are.
void clean_epd_file(const std::string& file, bool removeWithoutBestMove, const MessageOut& out);

}  // namespace velmora
