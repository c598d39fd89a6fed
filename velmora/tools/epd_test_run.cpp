/*
 * Runs an EPD test file record by record. Each line that parses is searched through the context's
 * ToolSearch, and judge_move compares the move found with the record's bm or am lists. Each
 * verdict goes to the screen and, with logging on, to a numbered log of this run. The returned
 * times follow the parsed records one for one. A one-line summary closes the run in the shared
 * tests log unless the file is the diagram file.
 */
#include "tools/epd_test_run.h"

#include <algorithm>
#include <cstdio>

#include "book/epd_lines.h"
#include "position/notation.h"
#include "tools/tool_files.h"

namespace velmora {
namespace {

bool contains(const std::vector<Move>& moves, Move move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

// Where the verdicts of one run go besides the screen.
class TestLog {
 public:
  // The name is fixed when the run starts and is empty without logging, which makes every Add do
  // nothing. Diagram runs take number 001 without looking, so they all append to the same log.
  TestLog(const std::string& file, bool logging)
      : name_(logging ? choose_test_log_name(file, base_name(file) == kDiagramFileName) : std::string()) {}
  bool used() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  void Add(const std::string& text) const {
    if (used()) append_to_log(name_, text);
  }

 private:
  std::string name_;
};

}  // namespace

std::string moves_text(const EpdRecord& record, const std::vector<Move>& moves) {
  std::string text;
  for (Move move : moves) {
    if (!text.empty()) text += ' ';
    text += move_to_san(move, record);
  }
  return text;
}

// A record with neither list keeps the default: not a test position, not solved, no text. Example:
// am Rxb2 with Rxb2 found gives "Failed to avoid Rxb2".
Judgement judge_move(const EpdRecord& record, Move found) {
  Judgement judgement;
  const std::string move = move_to_san(found, record);
  if (!record.best_moves.empty()) {
    judgement.test_position = true;
    judgement.solved = contains(record.best_moves, found);
    judgement.text = judgement.solved ? move + " has been found"
                                      : move + " played instead of " + moves_text(record, record.best_moves);
  } else if (!record.avoid_moves.empty()) {
    judgement.test_position = true;
    judgement.solved = !contains(record.avoid_moves, found);
    judgement.text = judgement.solved ? move + " has avoided " + moves_text(record, record.avoid_moves)
                                      : "Failed to avoid " + moves_text(record, record.avoid_moves);
  }
  return judgement;
}

std::vector<double> run_epd_test(const ToolContext& tools, const std::string& file, double seconds, int consecutive) {
  std::vector<double> times;
  std::optional<EpdLines> text = read_epd_lines(file);
  if (!text) {
    emit(tools.out, "Error: the file '" + file + "' doesn't exist\n");
    return times;
  }
  // A test file written by hand often lacks its last newline: that line counts.
  if (!is_blank(text->incomplete_tail)) text->lines.push_back(text->incomplete_tail);

  const TestLog log(file, tools.logging);
  int number = 0;
  int testPositions = 0;
  int solved = 0;
  for (const std::string& line : text->lines) {
    EpdRecord record;
    // Lines that don't parse are skipped before numbering, so the numbers and the times count
    // parsed records only.
    if (!parse_epd(record, line, false)) continue;
    ++number;
    const bool isTest = !record.best_moves.empty() || !record.avoid_moves.empty();
    // A record without bm or am is still searched and judged unsolved, so it gets -1 in times, but
    // it is left out of testPositions.
    testPositions += isTest;
    emit(tools.out, "\n");
    if (!record.best_moves.empty()) emit(tools.out, "Looking for " + moves_text(record, record.best_moves) + "\n");
    if (!record.avoid_moves.empty()) emit(tools.out, "Avoiding moves " + moves_text(record, record.avoid_moves) + "\n");

    const ToolSearchResult result = tools.search.Search(record, 0, seconds, consecutive);
    const Judgement judgement = judge_move(record, result.move);
    std::string verdict;
    if (judgement.solved) {
      ++solved;
      // This is when the best move last changed, not when the search ended.
      times.push_back(result.solution_seconds);
      verdict = format_text("Found %2d: %5s at ply %2d in %2.1lf s\n", number, move_to_san(result.move, record).c_str(),
                       result.solution_depth, result.solution_seconds);
    } else {
      times.push_back(-1);
      verdict = format_text("Not found %d: %s\n", number, judgement.text.c_str());
    }
    emit(tools.out, verdict);
    log.Add(verdict);
    emit(tools.out, format_text("%2d/%d solved positions in '%s'\n", solved, testPositions, file.c_str()));
  }

  const std::string summary = format_text("\"%s\", %s, %2d/%d solved, Time:%.0lfs, Consec:%d\n", file.c_str(),
                                     date_time_text().c_str(), solved, testPositions, seconds, consecutive);
  if (base_name(file) != kDiagramFileName) append_to_log(kTestsLogName, summary);
  // The verdicts were already logged above; only the summary and this message wait for a test
  // position.
  if (testPositions > 0 && log.used()) {
    log.Add(summary);
    emit(tools.out, "The log file '" + log.name() + "' has been created.\n");
  }
  return times;
}

}  // namespace velmora
