/*
 * Checks that the current wall time has a plausible year and its month, hour and millisecond
 * fields within their ranges.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace velmora {

TEST(Clock, WallTimeFieldsAreInRange) {
  const WallTime t = wall_time_now();
  EXPECT_GE(t.year, 2000);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
  EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999);
}

}  // namespace velmora
