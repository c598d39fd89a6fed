/*
 * Turns the words of a "go" line into a GoRequest in one pass. Each known keyword that takes a
 * number reads the word after it and skips it, while "infinite" and "ponder" stand alone. Unknown
 * words are passed over one at a time. Times arrive in milliseconds and are stored in seconds.
 */
#include "host/go_request.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace mq {

namespace {

// Times long enough that the search ends only by depth or "stop".
constexpr double kUnlimitedSeconds = 999999999;

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A number parameter; absent, unreadable or negative numbers give -1.
long long number_at(const Words& w, std::size_t i) {
  if (i >= w.size()) return -1;
  char* end = nullptr;
  const long long value = std::strtoll(w[i].c_str(), &end, 10);
  // Values are capped at 10^12 ms, so even the largest clock becomes a finite number of seconds
  // (about 10^9).
  if (end == w[i].c_str() || value < 0) return -1;
  return std::min<long long>(value, 1000000000000LL);
}

// Any keyword starting with w or W is White's (0); all others, such as btime, are Black's (1).
int side_of(const std::string& word) { return word[0] == 'w' || word[0] == 'W' ? 0 : 1; }

}  // namespace

GoRequest read_go_request(const Words& w) {
  GoRequest r;
  for (std::size_t i = 1; i < w.size(); ++i) {
    const std::string& word = w[i];
    if (same_word(word, "infinite")) {
      r.fixed_time = true;
      r.time_for_move = kUnlimitedSeconds;
      r.max_depth = 96;
      r.infinite = true;
      continue;
    }
    if (same_word(word, "ponder")) {
      r.ponder = true;
      continue;
    }
    // The next word is read before the keyword is known, but it is skipped only when a numeric
    // keyword accepts it.
    const long long value = number_at(w, i + 1);
    if (same_word(word, "movetime")) {
      if (value < 0) continue;
      r.fixed_time = true;
      r.time_for_move = static_cast<double>(value) / 1000;
    } else if (same_word(word, "wtime") || same_word(word, "btime")) {
      if (value < 0) continue;
      r.clock[side_of(word)] = static_cast<double>(value) / 1000;
      r.fixed_time = false;
    } else if (same_word(word, "winc") || same_word(word, "binc")) {
      if (value < 0) continue;
      r.increment[side_of(word)] = static_cast<double>(value) / 1000;
      r.fixed_time = false;
    } else if (same_word(word, "movestogo")) {
      // "movestogo 0" counts as absent.
      if (value <= 0) continue;
      r.moves_to_go = static_cast<int>(std::min<long long>(value, 10000));
      r.fixed_time = false;
    } else if (same_word(word, "depth")) {
      if (value < 0) continue;
      r.fixed_time = true;
      r.time_for_move = kUnlimitedSeconds;
      // The clamp turns "depth 0" into depth 1 and "depth 200" into 96.
      r.max_depth = static_cast<int>(std::clamp<long long>(value, 1, 96));
    } else if (same_word(word, "nodes")) {
      if (value < 0) continue;
      r.node_limit = value;
      r.fixed_time = false;
    } else {
      // An unknown word does not consume the word after it, so "go foo wtime 1000" still reads
      // wtime.
      continue;
    }
    // Skips the number just used; this is reached only after a keyword took a valid number.
    ++i;
  }
  return r;
}

}  // namespace mq
