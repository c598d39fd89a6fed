#pragma once
// The UCI options: one table gives names, kinds, defaults and ranges.
#include <string>
#include <string_view>

namespace mq {

enum class OptionKind { kCheck, kSpin };

enum OptionId {
  kPonder, kOwnBook, kHash, kPawnHash, kEvalHash, kNumBeers, kNumThreads, kLogStats, kTraceLevel, kTimeBuffer,
  kChess960, kOptionCount
};

struct OptionDefinition {
  const char* name;
  OptionKind kind;
  int default_value;
  int min, max;
};

extern const OptionDefinition kOptions[kOptionCount];

struct Options {
  int value[kOptionCount];
  Options();
  int operator[](OptionId id) const { return value[id]; }
};

// The option named `name` (any case), or -1.
int find_option(std::string_view name);
// Check values are "true"/"false" in any case; spins are clamped to the
// range. Returns false when the text does not read as a value.
bool parse_option_value(OptionId id, std::string_view text, int& value);
// The "option name ..." line of "uci".
std::string option_line(OptionId id, int current);

}  // namespace mq
