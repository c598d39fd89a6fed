#include "tools/speed_test.h"

#include "tools/tool_files.h"

namespace velmora {
namespace {

constexpr const char* kSpeedPosition =
    "r3kb1r/3n1pp1/p6p/2pPp2q/Pp2N3/3B2PP/1PQ2P2/R3K2R w KQkq - bm d6;id LCTPOS01";
constexpr double kSpeedSeconds = 30;

}  // namespace

int64_t speed_test(const ToolContext& tools) {
  EpdRecord record;
  parse_epd(record, kSpeedPosition, false);
  const ToolSearchResult result = tools.search.Search(record, 0, kSpeedSeconds, 0);
  const int64_t nps = result.elapsed_seconds > 0 ? static_cast<int64_t>(result.nodes / result.elapsed_seconds) : 0;
  emit(tools.out, "Average speed : " + std::to_string(nps) + " nps\n");
  // Nanoseconds per node; a run too short to measure shows 0 rather than a division by zero.
  const double nanoseconds = nps > 0 ? 1e9 / static_cast<double>(nps) : 0;
  append_to_log(kSpeedLogName, format_text("%s, %lld, %5.0lf 10E-9s/pos\n", date_time_text().c_str(),
                                           static_cast<long long>(nps), nanoseconds));
  return nps;
}

}  // namespace velmora
