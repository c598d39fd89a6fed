/*
 * Sorts the positions of an EPD file into tactical, positional and endgame files, using a stored
 * deep analysis and fresh short searches. filter_epd deletes earlier outputs and loads the
 * analysis keyed by position key. For each line that parses, it asks PositionFilter::Decide for a
 * Verdict, then either prints the line with the reason or appends it to the chosen file. Decide
 * drops positions whose deep first move is not a listed best move, whose deep solve came quickly,
 * or which a 0.3-second search already solves. It then compares evaluations to choose the
 * category.
 */
#include "tools/epd_filter.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "book/epd_lines.h"
#include "position/make_move.h"
#include "position/notation.h"
#include "position/score.h"
#include "tools/tool_files.h"

namespace velmora {
namespace {

constexpr double kFastSearchSeconds = 0.3;
constexpr int kFastDepthAfterBestMove = 3;
constexpr int kEndgamePhase = 36;
constexpr int kTooFastHundredths = 30;
constexpr int kEvalMargin = 50;
constexpr int kTacticalGain = 100;

// The analysis of each position: the first record stored for its key.
using AnalysisStore = std::unordered_map<uint64_t, EpdRecord>;

// A missing file gives an empty store, so every position is later discarded as not analysed.
AnalysisStore load_analysis(const std::string& file, const MessageOut& out) {
  AnalysisStore store;
  const std::optional<EpdLines> text = read_epd_lines(file);
  if (!text) {
    emit(out, ">The File '" + file + "' can't be opened\n");
    return store;
  }
  int added = 0;
  int duplicated = 0;
  int unreadable = 0;
  for (const std::string& line : text->lines) {
    EpdRecord record;
    if (!parse_epd(record, line, false)) {
      // Blank lines that fail to parse are not counted as unreadable.
      unreadable += !is_blank(line);
      continue;
    }
    ++added;
    // emplace keeps the first record for a key. A later one is counted as duplicated but is still
    // included in added.
    duplicated += !store.emplace(record.position.key, record).second;
  }
  report_epd_defects(file, *text, unreadable, out);
  emit(out, format_text(">%d positions loaded from '%s' (%d duplicated)\n", added, file.c_str(), duplicated));
  return store;
}

bool contains(const std::vector<Move>& moves, Move move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

// Decides one position of the file; returns the file it joins, or a reason
// for discarding it (with `discarded` set).
struct Verdict {
  bool discarded = true;
  std::string text;  // the reason, or the target file
};

class PositionFilter {
 public:
  PositionFilter(const ToolContext& tools, const std::string& file) : tools_(tools), file_(file) {}

  // Checks on stored data come before the two searches, so positions that fail them cost no search
  // time.
  Verdict Decide(const EpdRecord& record, const EpdRecord* analysis) const {
    if (!analysis) return Discard(" discarded : not analyzed \n");
    if (record.best_moves.empty()) return Discard(" discarded : no bm\n");
    if (analysis->principal_variation.empty()) return Discard(" discarded : no PV \n");
    if (!contains(record.best_moves, analysis->principal_variation.front())) {
      return Discard(" discarded : bm not found after a deep search\n");
    }
    // pm_time is printed below divided by 100 as seconds, so 30 here stands for 0.3 s.
    if (analysis->pm_time < kTooFastHundredths) return Discard(" discarded : bm is found too fast\n");

    const ToolSearchResult fast = tools_.search.Search(record, 0, kFastSearchSeconds, 0);
    const int fastRoot = fast.root.ce;
    if (contains(record.best_moves, fast.move)) {
      return Discard(format_text(" discarded : too easy (%.2lfs)\n", fast.root.pm_time / 100.0));
    }
    const int fastAfter = ScoreAfter(record, record.best_moves.front());
    const int deep = analysis->ce;
    const std::string bestMove = move_to_san(record.best_moves.front(), record);
    emit(tools_.out, "Fast Eval after bm (" + bestMove + ") " + std::to_string(fastAfter) + "\n");
    emit(tools_.out, "Long Eval after bm (" + bestMove + ") " + std::to_string(deep) + "\n");
    emit(tools_.out,
         "Fast Eval from root (" + move_to_san(fast.move, record) + ") " + std::to_string(fastRoot) + "\n");
    // Example with the margin of 50 and a fast root score of 120: a deep score of 60 is discarded,
    // since 60 <= 70. A fastAfter of 170 is also discarded, since 170 >= 170.
    if (deep <= fastRoot - kEvalMargin) return Discard(" discarded : a longer search decrease the eval\n");
    if (fastAfter >= fastRoot + kEvalMargin) {
      return Discard(" discarded : a short search with the 'bm' gives already a good evaluation\n");
    }
    // Endgame is tested first, so a position with phase 36 or less is never classed as tactical.
    if (record.position.phase <= kEndgamePhase) return Keep("Added to endgame positions\n", kEndgamePrefix);
    // Example: deep 250 and fastAfter 120 give a gain of 130, which is at least 100, so the
    // position is tactical. Any mate score also counts as tactical.
    if (deep - fastAfter >= kTacticalGain || is_mate_score(deep)) {
      return Keep("Added to tactical positions\n", kTacticalPrefix);
    }
    return Keep("Added to positional positions\n", kPositionalPrefix);
  }

 private:
  static Verdict Discard(std::string reason) { return {true, std::move(reason)}; }
  Verdict Keep(const char* message, const char* prefix) const {
    emit(tools_.out, message);
    return {false, prefixed_name(file_, prefix)};
  }

  // A short fixed-depth search after the move, scored for the side that played it.
  int ScoreAfter(const EpdRecord& record, Move move) const {
    // The record is copied, so the caller's record stays unchanged. Its bm, am and PV describe the
    // position before the move, so they are cleared.
    EpdRecord after = record;
    apply_move(after, move);
    after.best_moves.clear();
    after.avoid_moves.clear();
    after.principal_variation.clear();
    // The search scores the position for the side to move after the move, so the score is negated
    // to give the mover's view.
    return negate_score(tools_.search.Search(after, kFastDepthAfterBestMove, 0, 0).root.ce);
  }

  const ToolContext& tools_;
  // Only a reference is held, so the filter must not outlive the caller's string, as filter_epd
  // ensures.
  const std::string& file_;
};

}  // namespace

void filter_epd(const ToolContext& tools, const std::string& file, const std::string& analysisFile) {
  emit(tools.out, "Starting filter for " + file + "\n");
  for (const char* prefix : {kTacticalPrefix, kPositionalPrefix, kEndgamePrefix}) {
    // Kept positions are appended, so without this removal the files would grow across runs. The
    // return value is ignored, so missing files do not matter.
    std::remove(prefixed_name(file, prefix).c_str());
  }
  const AnalysisStore analysis = load_analysis(analysisFile, tools.out);
  std::optional<EpdLines> text = read_epd_lines(file);
  // A non-blank last line with no line end is added so that it is also judged.
  if (text && !is_blank(text->incomplete_tail)) text->lines.push_back(text->incomplete_tail);
  const PositionFilter filter(tools, file);
  // When the file is missing, the loop runs over an empty vector and only "Done" follows.
  for (const std::string& line : text ? text->lines : std::vector<std::string>()) {
    EpdRecord record;
    if (!parse_epd(record, line, false)) continue;
    const auto found = analysis.find(record.position.key);
    const Verdict verdict = filter.Decide(record, found == analysis.end() ? nullptr : &found->second);
    if (verdict.discarded) {
      emit(tools.out, line + verdict.text);
    } else {
      append_epd_line(verdict.text, line, tools.out);
    }
  }
  emit(tools.out, "Done\n");
}

}  // namespace velmora
