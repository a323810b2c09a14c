/*
 * Tests the writing of a time by a picture, and a current time that a test can replace.
 */
#include "util/clock.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace marc::util {
namespace {

TEST(FormatTime, PicturesOfTheProgramAndTheLibrary) {
  // Month, day, hour, minute and second are different single digits, so a swapped or unpadded
  // field shows: "mm" is the month, 03, and "nn" the minute, 05.
  const LocalTime t{2026, 3, 7, 9, 5, 4};
  struct Case { const char* picture; const char* want; };
  const Case kCases[] = {
      {"yyyymmdd.hhnnss", "20260307.090504"},  // report and review file names
      {"yyyymmdd hh:nn:ss", "20260307 09:05:04"},
      {"yyyymmddhhnnss.0", "20260307090504.0"},  // 005
      {"yymmdd", "260307"},                      // default 008
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(FormatTime(t, c.picture), c.want);
  }
}

TEST(Now, FollowsTheInstalledSourceAndReturnsToTheSystemClock) {
  {
    testing::FixedClock fixed({1999, 12, 31, 23, 59, 58});
    EXPECT_EQ(FormatTime(Now(), "yyyymmddhhnnss"), "19991231235958");
    fixed.Set({2000, 1, 1, 0, 0, 0});
    EXPECT_EQ(FormatTime(Now(), "yyyymmdd"), "20000101");
  }
  // The fixed clock went out of scope with the block above.
  EXPECT_GE(Now().year, 2024);
}

}  // namespace
}  // namespace marc::util
