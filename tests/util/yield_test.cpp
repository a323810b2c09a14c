/*
 * Checks that YieldToEvents runs the installed hook once per call, and no longer runs it once the
 * former hook is back.
 */
#include "util/yield.h"

#include <gtest/gtest.h>

namespace marc::util {
namespace {

TEST(YieldToEvents, CallsTheInstalledHookUntilItIsRemoved) {
  int calls = 0;
  YieldToEvents();  // default: nothing
  auto previous = SetYieldHook([&] { ++calls; });
  YieldToEvents();
  YieldToEvents();
  EXPECT_EQ(calls, 2);
  SetYieldHook(std::move(previous));
  YieldToEvents();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace marc::util
