/*
 * Runs the diagram EPD file through the EPD test runner and, when a time per position is given,
 * writes the result of the last search into an ini file. RememberingSearch wraps the context's
 * search and stores each result it returns. This lets run_diagram_analysis read the last root
 * record after run_epd_test has finished. The root's score and principal variation are then
 * written as "EVAL" and "PV".
 */
#include "tools/diagram_analysis.h"

#include <climits>
#include <cstdlib>

#include "platform/profile_ini.h"
#include "position/notation.h"
#include "search/search_text.h"
#include "tools/epd_test_run.h"

namespace velmora {
namespace {

constexpr int kMaxDiagramSeconds = 599;
constexpr const char* kSection = "Common";

// Passes every search on and keeps the result of the last one.
class RememberingSearch : public ToolSearch {
 public:
  explicit RememberingSearch(ToolSearch& inner) : inner_(inner) {}
  // Each call overwrites last_, so only the final position's result survives. searched_ tells a
  // real result apart from the default-constructed one held before any search.
  ToolSearchResult Search(const EpdRecord& record, int depthLimit, double seconds, int solvedCountLimit) override {
    last_ = inner_.Search(record, depthLimit, seconds, solvedCountLimit);
    searched_ = true;
    return last_;
  }
  bool searched() const { return searched_; }
  const ToolSearchResult& last() const { return last_; }

 private:
  ToolSearch& inner_;
  ToolSearchResult last_;
  bool searched_ = false;
};

}  // namespace

// strtol stops at the first non-digit and gives 0 when there are no digits. So "30s" gives 30,
// "abc" gives 0, and "600" gives 0 because it is above the limit.
int diagram_seconds(const char* argument) {
  if (!argument) return 0;
  const long value = std::strtol(argument, nullptr, 10);
  return value >= 1 && value <= kMaxDiagramSeconds ? static_cast<int>(value) : 0;
}

void run_diagram_analysis(const ToolContext& tools, int seconds, const std::function<void()>& waitForKey,
                          const std::string& iniFile) {
  if (seconds > 0) write_profile_keys(iniFile, kSection, {{"PV", ""}});
  RememberingSearch search(tools.search);
  // Only the search is swapped in the copied context, and output and logging are kept. The
  // runner's searches therefore pass through the wrapper.
  const ToolContext remembering{search, tools.out, tools.logging};
  run_epd_test(remembering, kDiagramFileName, seconds, 0);
  if (seconds == 0) {
    emit(tools.out, "Press a key to continue...\n");
    if (waitForKey) waitForKey();
    return;
  }
  // Without a position searched there is no score to give: the variation stays empty.
  if (!search.searched()) return;
  const EpdRecord& root = search.last().root;
  const std::vector<Move>& pv = root.principal_variation;
  // Chess960 castling rights select the king-takes-rook notation for castling moves; otherwise the
  // king's own step is written.
  const int castleStyle = root.castling.is_chess960() ? kCastleAsKingTakesRook : kCastleAsKingStep;
  const ProfileKeys result = {
      {"EVAL", eval_text(root.ce)},
      {"PV", variation_coordinates(root, pv.data(), static_cast<int>(pv.size()), castleStyle)}};
  // A failed write is only reported, and the emptied PV key stays as it is.
  if (!write_profile_keys(iniFile, kSection, result)) emit(tools.out, std::string("Can't write '") + iniFile + "'\n");
}

}  // namespace velmora
