/*
 * Holds an ini file as its list of lines, read once by the constructor and written back whole by
 * Save. Lookups scan those lines: a section runs from its header to the next header line, and a
 * key line is any line with text before its first '='. Set changes only the lines in memory, so
 * several keys can be set before one Save. Other lines, such as comments, keep their place.
 */
#include "platform/section_ini.h"

#include "platform/ini_file.h"

namespace velmora {
namespace {

std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r\n";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  // Keeps the text from the first to the last non-blank character: " a=1 \r" gives "a=1".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The name of a "[name]" line, or false for any other line.
bool header_name(const std::string& line, std::string& name) {
  const std::string text = trimmed(line);
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
  name = trimmed(text.substr(1, text.size() - 2));
  return true;
}

// The key of a "key=value" line, or false.
bool key_of(const std::string& line, std::string& key) {
  const auto equals = line.find('=');
  if (equals == std::string::npos) return false;
  key = trimmed(line.substr(0, equals));
  // "=x" has an empty key and so is no key line.
  return !key.empty();
}

bool breaks_a_line(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

SectionIni::SectionIni(std::string path) : path_(std::move(path)) {
  if (const auto text = read_text_lines(path_)) lines_ = text->lines;
}

std::vector<std::string> SectionIni::Sections() const {
  std::vector<std::string> names;
  std::string name;
  for (const std::string& line : lines_) {
    if (!header_name(line, name)) continue;
    bool seen = false;
    for (const std::string& known : names) seen = seen || known == name;
    if (!seen) names.push_back(name);
  }
  return names;
}

int SectionIni::HeaderLine(const std::string& section) const {
  std::string name;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (header_name(lines_[i], name) && name == section) return static_cast<int>(i);
  }
  return -1;
}

std::size_t SectionIni::SectionEnd(int header) const {
  std::string name;
  // A section ends at the next header of any name, even a repeat of its own.
  std::size_t end = static_cast<std::size_t>(header) + 1;
  while (end < lines_.size() && !header_name(lines_[end], name)) ++end;
  return end;
}

std::string SectionIni::Read(const std::string& section, const std::string& key, const std::string& fallback) const {
  const int header = HeaderLine(section);
  if (header < 0) return fallback;
  std::string found;
  for (std::size_t i = header + 1; i < SectionEnd(header); ++i) {
    // The value is everything after the first '=': "k=a=b" reads "a=b".
    if (key_of(lines_[i], found) && found == key) return trimmed(lines_[i].substr(lines_[i].find('=') + 1));
  }
  return fallback;
}

bool SectionIni::Set(const std::string& section, const std::string& key, const std::string& value) {
  // Refused with nothing changed: a line break anywhere, a '=' in the key (it would move where the
  // key ends), or a ']' in the section name.
  if (breaks_a_line(section) || breaks_a_line(key) || breaks_a_line(value) || key.find('=') != std::string::npos ||
      section.find(']') != std::string::npos) {
    return false;
  }
  const std::string line = key + "=" + value;
  int header = HeaderLine(section);
  if (header < 0) {
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    return true;
  }
  std::size_t end = SectionEnd(header);
  std::string found;
  for (std::size_t i = header + 1; i < end; ++i) {
    if (key_of(lines_[i], found) && found == key) {
      lines_[i] = line;
      return true;
    }
  }
  // After the section's last key, before any blank lines that separate it from the next.
  while (end > static_cast<std::size_t>(header) + 1 && trimmed(lines_[end - 1]).empty()) --end;
  // Example: header at 0, keys at 1 and 2, a blank at 3, the next header at 4: end steps back from
  // 4 to 3 and the key goes in at 3, above the blank.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), line);
  return true;
}

bool SectionIni::Save() const {
  TextLines text;
  text.lines = lines_;
  return write_text_lines_atomically(path_, text);
}

}  // namespace velmora
