/*
 * Provides small string helpers: trimming, joining tokens, printing a number without trailing
 * zeros, and splitting at white space.
 */
#include "host/text_util.h"

#include <cctype>
#include <cstdio>

namespace velmora {

std::string trim(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blanks);
  // A string made only of blanks, or an empty one, gives an empty result.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string join_tokens(const std::vector<std::string>& tokens, std::size_t first) {
  std::string joined;
  for (std::size_t i = first; i < tokens.size(); ++i) {
    // The blank goes only between tokens; if first is at or past the end, the result is empty.
    if (i > first) joined += ' ';
    joined += tokens[i];
  }
  return joined;
}

std::string trimmed_number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%lf", value);
  std::string result = text;
  // Text without a decimal point, such as "inf" or "nan", is returned unchanged.
  if (result.find('.') == std::string::npos) return result;
  while (result.back() == '0') result.pop_back();
  if (result.back() == '.') result.pop_back();
  return result;
}

}  // namespace velmora

namespace velmora {

std::vector<std::string> split_blanks(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

}  // namespace velmora
