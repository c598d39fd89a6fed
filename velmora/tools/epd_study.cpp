/*
 * Analyses EPD files with long searches and records the results, so later runs skip positions
 * already analysed. study_epd and build_test both load the analysis file into a LearnedStore and
 * walk the input lines with for_each_new_position. Each search result goes to keep_analysis, which
 * appends it to the file and adds it to the store. build_test first cleans the file and skips
 * positions with no bm or that a quick search solves. It ends by passing the file and its analysis
 * to filter_epd.
 */
#include "tools/epd_study.h"

#include "book/epd_lines.h"
#include "book/epd_writer.h"
#include "book/learned_store.h"
#include "tools/epd_filter.h"
#include "tools/epd_test_run.h"
#include "tools/tool_files.h"

namespace velmora {
namespace {

constexpr double kEasySearchSeconds = 0.3;
constexpr int kEasySolvedCount = 2;
constexpr double kDeepSearchSeconds = 120;

// The file's lines; a missing file is said and gives nothing.
std::optional<EpdLines> lines_of(const ToolContext& tools, const std::string& file) {
  std::optional<EpdLines> text = read_epd_lines(file);
  if (!text) {
    emit(tools.out, "Error: the file '" + file + "' doesn't exist\n");
    return text;
  }
  // A non-blank last line without a line end is kept as a position.
  if (!is_blank(text->incomplete_tail)) text->lines.push_back(text->incomplete_tail);
  return text;
}

// Keeps a result deep enough to be learned, in the file and in the store.
void keep_analysis(const ToolContext& tools, const ToolSearchResult& result, const std::string& analysisFile,
                   LearnedStore& store) {
  const auto entry = learned_entry(result.root);
  // When learned_entry gives nothing, the result is neither written nor stored, so that position
  // is searched again on the next run.
  if (!entry) return;
  append_epd_line(analysisFile, write_epd(result.root), tools.out);
  // Adding to the store as well means a repeat of the same position later in the file is skipped.
  store.Add(*entry);
}

// Runs `analyse` on each position of the lines that the store does not hold
// yet, after showing it; the others are only mentioned.
template <typename Analyse>
void for_each_new_position(const ToolContext& tools, const EpdLines& text, const LearnedStore& store,
                           Analyse analyse) {
  for (const std::string& line : text.lines) {
    EpdRecord record;
    if (!parse_epd(record, line, false)) continue;
    // Positions are matched by key only, so the same position with other operations also counts as
    // analysed.
    if (store.Find(record.position.key)) {
      emit(tools.out, ">Position already analysed before\n");
      continue;
    }
    emit(tools.out, " Analyzing position : " + line + "\n");
    analyse(record);
  }
}

}  // namespace

void study_epd(const ToolContext& tools, const std::string& file, double seconds) {
  emit(tools.out, "Starting analyzing " + file + "\n");
  const std::string analysisFile = prefixed_name(file, kAnalyzedPrefix);
  LearnedStore store;
  load_epd_store(analysisFile, store, tools.out);
  // A missing file skips the analysis, but "Finished" is still printed.
  if (const std::optional<EpdLines> text = lines_of(tools, file)) {
    for_each_new_position(tools, *text, store, [&](const EpdRecord& record) {
      keep_analysis(tools, tools.search.Search(record, 0, seconds, 0), analysisFile, store);
    });
  }
  emit(tools.out, "Finished analyzing " + file + "\n");
}

void build_test(const ToolContext& tools, const std::string& file) {
  emit(tools.out, "Building test based on " + file + "\n");
  // Cleaning comes before the lines are read, so the loop sees the cleaned file.
  clean_epd_file(file, true, tools.out);
  const std::string analysisFile = prefixed_name(file, kAnalyzedPrefix);
  const std::optional<EpdLines> text = lines_of(tools, file);
  LearnedStore store;
  load_epd_store(analysisFile, store, tools.out);
  if (text) {
    for_each_new_position(tools, *text, store, [&](const EpdRecord& record) {
      if (record.best_moves.empty()) {
        emit(tools.out, ">No best move\n");
        return;
      }
      // A 0.3 s search that stops after two solving iterations; judge_move decides whether its
      // move counts as solved.
      const ToolSearchResult quick = tools.search.Search(record, 0, kEasySearchSeconds, kEasySolvedCount);
      if (judge_move(record, quick.move).solved) {
        emit(tools.out, ">Too easy move\n");
        return;
      }
      keep_analysis(tools, tools.search.Search(record, 0, kDeepSearchSeconds, 0), analysisFile, store);
    });
  }
  emit(tools.out, "Finished analyzing " + file + "\n");
  // The filter runs even when the file was missing or nothing new was analysed, and it works from
  // whatever the analysis file holds.
  filter_epd(tools, file, analysisFile);
}

}  // namespace velmora
