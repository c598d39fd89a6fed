/*
 * Holds the single table of UCI options and the helpers built on it. Options starts every value at
 * its default, and find_option looks names up without regard to case. parse_option_value turns
 * setoption text into an in-range value, and option_line writes an entry for "uci". The table's
 * order must match OptionId, since both are indexed by it.
 */
#include "host/options.h"

#include <cctype>
#include <charconv>

namespace mq {

// Each row is name, kind, default, min and max; check options use 0 and 1.
const OptionDefinition kOptions[kOptionCount] = {
    {"Ponder", OptionKind::kCheck, 1, 0, 1},        {"OwnBook", OptionKind::kCheck, 1, 0, 1},
    {"Hash", OptionKind::kSpin, 48, 0, 2048},       {"PawnHash", OptionKind::kSpin, 256, 0, 4096},
    {"EvalHash", OptionKind::kSpin, 16, 0, 1024},   {"NumBeers", OptionKind::kSpin, 0, 0, 10},
    {"NumThreads", OptionKind::kSpin, 1, 1, 8},     {"LogStats", OptionKind::kCheck, 0, 0, 1},
    {"TraceLevel", OptionKind::kSpin, 0, 0, 3},     {"TimeBuffer", OptionKind::kSpin, 0, 0, 60},
    {"UCI_Chess960", OptionKind::kCheck, 0, 0, 1},
};

Options::Options() {
  for (int i = 0; i < kOptionCount; ++i) value[i] = kOptions[i].default_value;
}

namespace {
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

int find_option(std::string_view name) {
  for (int i = 0; i < kOptionCount; ++i)
    if (same_text(name, kOptions[i].name)) return i;
  return -1;
}

bool parse_option_value(OptionId id, std::string_view text, int& value) {
  const OptionDefinition& option = kOptions[id];
  if (option.kind == OptionKind::kCheck) {
    if (same_text(text, "true")) value = 1;
    else if (same_text(text, "false")) value = 0;
    else return false;
    return true;
  }
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // An out-of-range number becomes the nearer bound instead of being refused: twenty nines for
  // Hash give 2048, and a large negative gives 0.
  if (error == std::errc::result_out_of_range) number = text.starts_with('-') ? option.min : option.max;
  else if (error != std::errc() || end != text.data() + text.size()) return false;
  // Values in range are kept; others are clamped, so NumThreads 0 gives 1 and 20 gives 8.
  value = static_cast<int>(number < option.min ? option.min : number > option.max ? option.max : number);
  return true;
}

std::string option_line(OptionId id, int current) {
  const OptionDefinition& option = kOptions[id];
  std::string line = std::string("option name ") + option.name;
  // The current value is printed as the default, so an option that was changed is reported with
  // its new value.
  if (option.kind == OptionKind::kCheck) return line + " type check default " + (current ? "true" : "false");
  return line + " type spin default " + std::to_string(current) + " min " + std::to_string(option.min) + " max " +
         std::to_string(option.max);
}

}  // namespace mq
