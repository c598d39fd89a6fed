#pragma once
// Numbers typed by a user or a GUI, read whole and range-checked: a value
// that is not a number, has anything after it, or lies outside its range is
// no value at all, never wrapped or clamped into one.
#include <optional>
#include <string_view>

namespace velmora {

// A decimal integer with an optional sign, within [low, high].
std::optional<long long> read_integer(std::string_view text, long long low, long long high);
std::optional<int> read_int(std::string_view text, int low, int high);

// A finite decimal number (point and exponent allowed), within [low, high].
std::optional<double> read_decimal(std::string_view text, double low, double high);

}  // namespace velmora
