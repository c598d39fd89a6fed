#pragma once
// The statistics of the last search: the "stats" report and the rows of the
// statistics file (LogStats).
#include <cstdint>
#include <string>
#include <vector>

#include "core/search.h"

namespace mq {

// What the report says of a search besides its counters.
struct SearchSummary {
  std::string fen, move;
  int score = 0, depth = 0;
  double seconds = 0;
  std::uint64_t tt_buckets = 0, tt_used = 0, pawn_entries = 0, eval_entries = 0;
  SearchStats stats;
  std::int64_t delta_sum[kMaxPly] = {}, delta_count[kMaxPly] = {};
};

// Counts as the report writes them: "12.3B" above 10^10, "12.3M" above 10^7,
// "12.3K" from 10,001 on, the plain number below.
std::string count_text(std::int64_t n);

// The report's lines (without line feeds).
std::vector<std::string> statistics_lines(const SearchSummary& s);

// The statistics file: its header block (up to and with the column line) and
// one row per search.
struct StatsFileHeader {
  int threads = 1;
  double tt_mb = 0, pawn_kb = 0, eval_mb = 0;
  unsigned seed = 0;
};
std::string stats_file_header(const StatsFileHeader& h);
std::string stats_file_row(const SearchSummary& s);

// The last search's summary ("ucinewgame" clears it).
SearchSummary& last_search_summary();

// "MQ_<version>_<tag><date>_<time><suffix>" from the local clock.
std::string dated_file_name(const char* suffix, const char* tag = "");

// Appends the row to the statistics file (named at "ucinewgame", or now when
// it has no name yet), writing the header block first when the file is new.
void log_statistics_row(const SearchSummary& s, const StatsFileHeader& header);
void new_statistics_file_name();

}  // namespace mq
