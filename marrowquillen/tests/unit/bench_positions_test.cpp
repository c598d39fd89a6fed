// Every benchmark position is one the engine accepts: a refused FEN would
// leave the previous board in place and time the wrong search.
#include <gtest/gtest.h>

#include "core/board.h"
#include "host/bench.h"

namespace mq {
namespace {

TEST(BenchPositions, AreAllLegal) {
  for (const std::string& fen : bench_positions()) {
    Board b;
    const FenResult r = set_from_fen(b, fen);
    EXPECT_TRUE(r.ok) << fen << ": " << r.error;
  }
}

}  // namespace
}  // namespace mq
