#include <gtest/gtest.h>

#include "tools/elo_model.h"

namespace velmora {
namespace {

TestSet set_of(double maxTime, std::vector<double> times) {
  TestSet set;
  set.name = "TEST X";
  set.max_time = maxTime;
  set.times = std::move(times);
  return set;
}

// Worked by hand from the model:
//   B (reference): limit 4 s, times {1, 3, -, -}: score 0.5, mean 2.
//   A:             limit 4 s, times {1, 2, 3, -}: score 0.75, mean 2.
//   growth(B, 0.75): h = 4: fail(4) = 0.5, fail(2) = 0.75,
//     g = (0.75 - 0.5) / 0.75 / 0.75 = 0.4444 > 0.05, so growth = 0.4444.
//   time(B, 0.75): points {2}, gains {0.5}; k = 0.6667, e = 6;
//     gain = 0.5 x 0.6667 = 0.3333 > 0.75 - 0.5 - 0.0001, so 0.2501;
//     points {2, 6}, gains {0.5, 0.2501}, G = 0.7501;
//     time = (2 x 0.5 + 6 x 0.2501) / 0.7501 = 3.3337.
//   Elo = 60 x log2(3.3337 / 2) = 44.2, truncated to 44.
TEST(EloModel, HandComputedComparison) {
  const TestSet reference = set_of(4, {1, 3, -1, -1});
  const TestSet better = set_of(4, {1, 2, 3, -1});
  ASSERT_TRUE(growth(reference, 0.75).has_value());
  EXPECT_NEAR(*growth(reference, 0.75), 0.4444, 1e-4);
  ASSERT_TRUE(time_to_reach(reference, 0.75).has_value());
  EXPECT_NEAR(*time_to_reach(reference, 0.75), 3.3337, 1e-4);
  EXPECT_EQ(elo_over(better, reference), 44);
  EXPECT_EQ(elo_over(reference, better), -44);
}

TEST(EloModel, SetsThatCannotBeCompared) {
  struct Case {
    const char* what;
    TestSet a;
    TestSet b;
    int elo;
  };
  const Case cases[] = {
      {"a set with itself", set_of(4, {1, 3, -1, -1}), set_of(4, {1, 3, -1, -1}), 0},
      {"all solved within half the limit: no growth", set_of(4, {1, 1.5, 2}), set_of(4, {1, 1.5, 2}), kNoElo},
      {"different sizes", set_of(4, {1, 3, -1}), set_of(4, {1, 3, -1, -1}), kNoElo},
      {"different sizes, other order", set_of(4, {1, 3, -1, -1}), set_of(4, {1, 3, -1}), kNoElo},
      {"nothing solved", set_of(4, {-1, -1}), set_of(4, {1, 3}), kNoElo},
      {"empty sets", set_of(4, {}), set_of(4, {}), kNoElo},
  };
  for (const Case& c : cases) EXPECT_EQ(elo_over(c.a, c.b), c.elo) << c.what;
}

TEST(EloModel, TimeAndGrowthAreUndefinedWithoutData) {
  const TestSet set = set_of(4, {1, 3, -1, -1});
  EXPECT_FALSE(time_to_reach(set, 0.25).has_value());  // already beyond that score
  EXPECT_FALSE(time_to_reach(set, 1.5).has_value());
  EXPECT_FALSE(growth(set, 0).has_value());
  EXPECT_FALSE(mean_within(set, 0.5).has_value());
  EXPECT_EQ(score_within(set_of(4, {}), 4), 0);
  EXPECT_EQ(elo60(0, 2), kNoElo);
  EXPECT_EQ(elo60(4, 2), 60);
  EXPECT_EQ(elo60(2, 4), -60);
}

// B of the hand example: 2x slower keeps {2, -, -, -} (6 s is beyond the
// limit) and reads -60; 10x slower solves nothing; the test repeated and the
// halved limit change nothing.
TEST(EloModel, ConsistencyCheckOfTheModel) {
  EXPECT_EQ(consistency_check(set_of(4, {1, 3, -1, -1})),
            "Running Consistency Check\n"
            "================================================\n"
            "-60 elo with a 2x slower engine (Expecting : -60 elo)\n"
            "-9999 elo with a 10x slower engine (Expecting : -200 elo)\n"
            "0 elo with a 2x longer test (Expecting : 0 elo)\n"
            "0 elo with half time limit (Expecting : 0 elo)\n"
            "================================================\n");
}

}  // namespace
}  // namespace velmora
