#include "platform/number_text.h"

#include <charconv>
#include <cmath>

namespace velmora {
namespace {

// from_chars takes no '+'; a GUI or a user may well write one.
std::string_view without_plus(std::string_view text) {
  if (text.size() >= 2 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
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
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace velmora
