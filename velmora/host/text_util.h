#pragma once
// Small text helpers shared by the host's readers and writers.
#include <string>
#include <vector>

namespace velmora {

// Removes leading and trailing white space (blanks, tabs, line ends).
std::string trim(const std::string& text);

// Joins tokens [first, end) with single blanks.
std::string join_tokens(const std::vector<std::string>& tokens, std::size_t first);

// "%lf" with the trailing zeros and a trailing decimal point removed: 12.5, 30.
std::string trimmed_number(double value);

// Splits at white space; empty tokens are dropped.
std::vector<std::string> split_blanks(const std::string& line);

}  // namespace velmora
