#pragma once
// The statistics block printed after a search, by ".." and by "reset", and
// the percentage texts it is made of.
#include <cstddef>
#include <cstdint>
#include <string>

#include "search/search_statistics.h"

namespace velmora {

// a × 100 / b with more decimals the smaller the share: "0.0005%", "50.0%";
// "0.0%" when a is 0 and "0%" when b is 0.
std::string PercentText(int64_t a, int64_t b);
// PercentText followed by " (a/b)".
std::string RatioText(int64_t a, int64_t b);

// What the block shows besides the counters.
struct StatisticsSurroundings {
  double seconds = 0;              // search time the counters were gathered in
  uint64_t table_filled = 0;       // transposition table entries in use
  std::size_t table_entries = 0;
  bool has_game = false;           // the search belonged to a game
  int ponder_hits = 0;
  int ponder_count = 0;
};

std::string StatisticsBlock(const SearchStatistics& statistics, const StatisticsSurroundings& around);

}  // namespace velmora
