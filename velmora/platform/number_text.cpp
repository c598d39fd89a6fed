#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace velmora {
namespace {

// from_chars takes no '+'; a GUI or a user may well write one.
std::string_view without_plus(std::string_view text) {
  if (text.size() >= 2 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// The browser build's C++ library reads no floating-point numbers with
// from_chars; strtod reads the same decimal forms once what only strtod
// takes (leading spaces, hexadecimal) is refused first.
const char* read_double(std::string_view text, double& value) {
#ifdef __EMSCRIPTEN__
  if (text.empty() || text.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos) return text.data();
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return text.data() + (end - copy.c_str());
#else
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return error == std::errc() ? end : text.data();
#endif
}

}  // namespace

std::optional<long long> read_integer(std::string_view text, long long low, long long high) {
  text = without_plus(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<int> read_int(std::string_view text, int low, int high) {
  const std::optional<long long> value = read_integer(text, low, high);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<double> read_decimal(std::string_view text, double low, double high) {
  text = without_plus(text);
  double value = 0;
  if (text.empty() || read_double(text, value) != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace velmora
