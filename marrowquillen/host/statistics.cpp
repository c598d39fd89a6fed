/*
 * Formats the last search's statistics for the "stats" report, the trace output and a
 * comma-separated statistics file. The search host's record_statistics fills the single
 * SearchSummary that last_search_summary returns. statistics_lines turns that summary into report
 * lines, while stats_file_header and stats_file_row build the file's header block and one row per
 * search. log_statistics_row appends to the file named in g_stats_file and picks a timestamped
 * name when none is set yet. Percentages go through share, which gives 0 for an empty whole
 * instead of dividing by zero.
 */
#include "host/statistics.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/formatted_text.h"
#include "core/material_table.h"
#include "core/version.h"
#include "host/trace.h"
#include "platform/clock.h"

namespace mq {

namespace {

// Example: share(25, 200) is 12.5 and share(5, 0) is 0.0.
double share(std::int64_t part, std::int64_t whole) {
  return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Empty until new_statistics_file_name runs; log_statistics_row names the file on first use.
std::string g_stats_file;

}  // namespace

// The first two tests are strict: 10,000,000 prints as 10000.0K and 10,000,001 as 10.0M; 10,000
// prints plainly and 10,001 as 10.0K.
std::string count_text(std::int64_t n) {
  const double v = static_cast<double>(n);
  if (n > 10000000000LL) return text("%.1lfB", v / 1e9);
  if (n > 10000000LL) return text("%.1lfM", v / 1e6);
  if (n >= 10001) return text("%.1lfK", v / 1e3);
  return text("%lld", static_cast<long long>(n));
}

std::vector<std::string> statistics_lines(const SearchSummary& s) {
  const SearchStats& t = s.stats;
  std::vector<std::string> lines;
  // The report's totals and nodes-per-second figure count full and quiescence nodes together.
  const std::int64_t total = t.nodes + t.quiescence_nodes;
  lines.push_back(std::string(80, '-'));
  lines.push_back("Node Counts");
  lines.push_back(text("  Total Nodes = %s (%s + %s %.1lf%% Q nodes) Recog %s", count_text(total).c_str(),
                       count_text(t.nodes).c_str(), count_text(t.quiescence_nodes).c_str(),
                       share(t.quiescence_nodes, total), count_text(t.recognised).c_str()));
  lines.push_back(text("  Avg NPS = %.0lf (%lld nodes in %.1lf secs)",
                       s.seconds > 0 ? static_cast<double>(total) / s.seconds : 0.0, static_cast<long long>(total),
                       s.seconds));
  lines.push_back("Cutoffs");
  std::int64_t highs = 0;
  // Each fail-high slot is shown as its share of all fail highs; when there are none, every slot
  // prints 0.0%.
  for (std::int64_t h : t.fail_highs) highs += h;
  std::string line = "  Fail highs =";
  for (std::int64_t h : t.fail_highs) line += text(" %.1lf%%", share(h, highs));
  lines.push_back(line);
  const std::int64_t nulls = t.null_cuts + t.null_fails;
  // No verification search is made, so "Vers" stays 0.
  lines.push_back(text("  Null moves = %s, Vers = %.01lf%% Cuts = %.1lf%%", count_text(nulls).c_str(), 0.0,
                       share(t.null_cuts, nulls)));
  lines.push_back(text("  Lazy eval  = %.1lf%% + %.1lf%%", share(t.lazy_material, t.evaluations),
                       share(t.lazy_pawns, t.evaluations)));
  // Prunes, reductions and extensions are given per full node.
  const std::int64_t n = t.nodes;
  lines.push_back(text("Prunes = %7s, Fut = %4.1lf%% Ext = %4.1lf%% Mat = %5.2lf%%",
                       count_text(t.futility + t.ext_futility + t.mate_prunes).c_str(), share(t.futility, n),
                       share(t.ext_futility, n), share(t.mate_prunes, n)));
  lines.push_back(text("Reds   = %7s, LMR = %4.1lf%% Raz = %4.1f%% Kng = %5.2lf%%",
                       count_text(t.lmr + t.razors + t.king_reductions).c_str(), share(t.lmr, n), share(t.razors, n),
                       share(t.king_reductions, n)));
  lines.push_back(text("Exts   = %7s, Chk = %4.1lf%% Cap = %4.1lf%% Kng = %5.2lf%% Pwn = %.2lf%% Sng = %.3lf%%",
                       count_text(t.check_ext + t.recapture_ext + t.king_ext + t.pawn_ext + t.single_ext).c_str(),
                       share(t.check_ext, n), share(t.recapture_ext, n), share(t.king_ext, n), share(t.pawn_ext, n),
                       share(t.single_ext, n)));
  lines.push_back(text("ZW Searches = %s, Re-cut = %.3lf%% Re-red = %.3lf%% Re-del = %.3lf%%",
                       count_text(t.zero_window).c_str(), share(t.research_cut, t.zero_window),
                       share(t.research_reduced, t.zero_window), share(t.research_deleted, t.zero_window)));
  // Only depths up to the deepest one with a count are printed; a depth without a count inside
  // that range prints 0.0.
  int last_depth = -1;
  for (int d = 0; d < kMaxPly; ++d)
    if (s.delta_count[d] > 0) last_depth = d;
  line = "Deltas =";
  for (int d = 0; d <= last_depth; ++d)
    line += text(" %.1lf", s.delta_count[d] > 0 ? static_cast<double>(s.delta_sum[d]) / s.delta_count[d] : 0.0);
  lines.push_back(line);
  // The material table's entry count is printed as the fixed 1024, and its size comes from sizeof.
  lines.push_back(text("Material Hash (%ld in %.0lf KB) Hits/Misses = %s/%s (%.1lf%%)", 1024L,
                       sizeof(MaterialTable) / 1024.0, count_text(t.material_hits).c_str(),
                       count_text(t.material_misses).c_str(),
                       share(t.material_hits, t.material_hits + t.material_misses)));
  lines.push_back(text("Pawn Hash (%lld in %.0lf KB) Hits/Misses = %s/%s (%.1lf%%)",
                       static_cast<long long>(s.pawn_entries), static_cast<double>(s.pawn_entries) * 24 / 1024,
                       count_text(t.pawn_hits).c_str(), count_text(t.pawn_misses).c_str(),
                       share(t.pawn_hits, t.pawn_hits + t.pawn_misses)));
  lines.push_back(text("Eval Hash (%lld in %.0lf MB) Hits/Misses = %s/%s (%.1lf%%)",
                       static_cast<long long>(s.eval_entries),
                       static_cast<double>(s.eval_entries) * 16 / (1024 * 1024), count_text(t.eval_hits).c_str(),
                       count_text(t.eval_misses).c_str(), share(t.eval_hits, t.eval_hits + t.eval_misses)));
  // The transposition table's usage is the used count over buckets times kTableSlots, the same
  // measure the file row's "Hash Used %" column uses.
  const std::int64_t slots = static_cast<std::int64_t>(s.tt_buckets) * kTableSlots;
  lines.push_back(text("Trans Hash (%ld Entries in %.1lf MB Used = %.1lf%%)", static_cast<long>(slots),
                       static_cast<double>(s.tt_buckets) * 64 / (1024 * 1024),
                       share(static_cast<std::int64_t>(s.tt_used), slots)));
  std::int64_t cuts = 0, moves = 0;
  // For each slot, hits are a share of probes, while cuts and moves are shares of hits, not of
  // probes.
  for (int i = 0; i < kTableSlots; ++i) {
    lines.push_back(text("  Probes[%d] = %7s Hits %6.3lf%% (Cuts %.2lf%% Moves %.1lf%%)", i,
                         count_text(t.tt_probes[i]).c_str(), share(t.tt_hits[i], t.tt_probes[i]),
                         share(t.tt_cuts[i], t.tt_hits[i]), share(t.tt_moves[i], t.tt_hits[i])));
    cuts += t.tt_cuts[i];
    moves += t.tt_moves[i];
  }
  lines.push_back(text("  Total = %7s Cuts %7s Moves", count_text(cuts).c_str(), count_text(moves).c_str()));
  return lines;
}

// The header block written once at the top of a new file: build data, table sizes and seed, then
// the column line.
std::string stats_file_header(const StatsFileHeader& h) {
  std::string out = text("MQ v%s - Compiled on %s at %s\n", kVersion, __DATE__, __TIME__);
  out += text("Num Threads = %d\n", h.threads);
  out += text("Trans Hash = %.1lf MB\n", h.tt_mb);
  out += text("Pawn Hash = %.1lf KB\n", h.pawn_kb);
  out += text("Eval Hash = %.1lf MB\n", h.eval_mb);
  out += text("Seed = %u\n", h.seed);
  out += "FEN Searched,Move,Score,Time,Depth,Nodes,Q Nodes,Null Cuts %,Lazy 1 %,Lazy 2 %";
  out += ",Futility Prunes,Ext Prunes,Mate";
  out += ",LMR,Razors,King";
  out += ",Check Exts,Recaps,Pawn Exts,Single Reply Exts,King Exts";
  out += ",Hash Used %";
  // Six columns per table slot, in the order stats_file_row writes its six values for each slot.
  for (int i = 0; i < kTableSlots; ++i)
    out += text(",Probes[%d],Cuts[%d] %%,Moves[%d] %%,Miss[%d] %%,Writes[%d],Overwrite[%d] %%", i, i, i, i, i, i);
  out += ",Pawn Hit %";
  out += ", Eval Hash %, Eval Hash Overwrite %\n";
  return out;
}

// Each value's position must match a column in stats_file_header's line; the extension counts, for
// example, follow the header's check, recapture, pawn, single-reply, king order.
std::string stats_file_row(const SearchSummary& s) {
  const SearchStats& t = s.stats;
  auto ll = [](std::int64_t v) { return static_cast<long long>(v); };
  std::string out = text("%s,%s,%d,%.2lf,%d,%lld,%lld", s.fen.c_str(), s.move.c_str(), s.score, s.seconds, s.depth,
                         ll(t.nodes + t.quiescence_nodes), ll(t.quiescence_nodes));
  out += text(",%.2lf,%.2lf,%.2lf", share(t.null_cuts, t.null_cuts + t.null_fails), share(t.lazy_material, t.evaluations),
              share(t.lazy_pawns, t.evaluations));
  out += text(",%lld,%lld,%lld", ll(t.futility), ll(t.ext_futility), ll(t.mate_prunes));
  out += text(",%lld,%lld,%lld", ll(t.lmr), ll(t.razors), ll(t.king_reductions));
  out += text(",%lld,%lld,%lld,%lld,%lld", ll(t.check_ext), ll(t.recapture_ext), ll(t.pawn_ext), ll(t.single_ext),
              ll(t.king_ext));
  out += text(",%.2lf", share(static_cast<std::int64_t>(s.tt_used), static_cast<std::int64_t>(s.tt_buckets) * kTableSlots));
  for (int i = 0; i < kTableSlots; ++i)
    out += text(",%lld,%.2lf,%.2lf,%.2lf,%lld,%.2lf", ll(t.tt_probes[i]), share(t.tt_cuts[i], t.tt_hits[i]),
                share(t.tt_moves[i], t.tt_hits[i]), share(t.tt_probes[i] - t.tt_hits[i], t.tt_probes[i]),
                ll(t.tt_writes[i]), share(t.tt_overwrites[i], t.tt_writes[i]));
  out += text(",%.2lf", share(t.pawn_hits, t.pawn_hits + t.pawn_misses));
  // Eval overwrites are given as a share of eval misses, not of probes.
  out += text(",%.2lf,%.2lf\n", share(t.eval_hits, t.eval_hits + t.eval_misses), share(t.eval_overwrites, t.eval_misses));
  return out;
}

// One summary for the whole program; each search overwrites it.
SearchSummary& last_search_summary() {
  static SearchSummary summary;
  return summary;
}

std::string dated_file_name(const char* suffix, const char* tag) {
  const platform::LocalTime t = platform::local_time_now();
  return text("MQ_%s_%s%04d%02d%02d_%02d%02d%02d%s", kVersion, tag, t.year, t.month, t.day, t.hour, t.minute,
              t.second, suffix);
}

void new_statistics_file_name() { g_stats_file = dated_file_name(".stats.csv"); }

void log_statistics_row(const SearchSummary& s, const StatsFileHeader& header) {
  if (g_stats_file.empty()) new_statistics_file_name();
  std::error_code error;
  // Checked before opening, since opening in append mode creates the file; an error from exists
  // counts as a missing file and gets the header.
  const bool is_new = !std::filesystem::exists(g_stats_file, error);
  // Rows are appended; only a new file gets the header block.
  std::ofstream out(g_stats_file, std::ios::app | std::ios::binary);
  // If the file cannot be opened, this is traced and the row is lost.
  if (!out) {
    trace(1, "info string Cannot write %s", g_stats_file.c_str());
    return;
  }
  if (is_new) out << stats_file_header(header);
  out << stats_file_row(s);
}

}  // namespace mq
