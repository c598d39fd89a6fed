#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/read_only_file.h"

namespace velmora {

namespace {

TextLines split_lines(const std::string& content) {
  TextLines text;
  size_t start = 0;
  while (start < content.size()) {
    const size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      text.lines.push_back(content.substr(start));
      text.final_newline = false;
      break;
    }
    text.lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return text;
}

std::string join_lines(const TextLines& text) {
  std::string content;
  for (size_t i = 0; i < text.lines.size(); ++i) {
    content += text.lines[i];
    const bool last = i + 1 == text.lines.size();
    if (!last || text.final_newline) content += '\n';
  }
  return content;
}

}  // namespace

std::optional<TextLines> read_text_lines(const std::string& path) {
  // Read whole rather than through a stream: a stream reports a failed read
  // as an end of file, and a rewrite of a half-read file would lose the rest.
  const std::optional<std::string> content = read_whole_file(path);
  if (!content) return std::nullopt;
  return split_lines(*content);
}

bool write_text_lines_atomically(const std::string& path, const TextLines& text) {
  std::string error;
  return replace_file_atomically(path, join_lines(text), error);
}

}  // namespace velmora
