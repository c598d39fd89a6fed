#pragma once
// Plain text files held as lines, for the ini file: read whole, rewritten whole
// through a temporary file so that a crash leaves either the old or the new file.
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The lines of a file without their '\n'. Any '\r' and every other byte stay in
// the line, so lines nobody edits are written back exactly as they were read.
struct TextLines {
  std::vector<std::string> lines;
  // False when the file's last line had no '\n'; writing keeps it that way.
  bool final_newline = true;
};

// Nothing when the file cannot be opened or read to its end.
std::optional<TextLines> read_text_lines(const std::string& path);

// Writes a temporary file beside `path`, flushes it to disk and renames it over
// `path`. False, with `path` untouched, when any step fails.
bool write_text_lines_atomically(const std::string& path, const TextLines& text);

}  // namespace velmora
