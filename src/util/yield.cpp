/*
 * Holds one process-wide callback that yielding runs and installing swaps.
 */
#include "util/yield.h"

#include <utility>

namespace marc::util {
namespace {
YieldHook& current_hook() {
  static YieldHook hook;
  return hook;
}
}  // namespace

void YieldToEvents() {
  // Calling an empty std::function would throw, hence the test.
  if (const auto& hook = current_hook()) hook();
}

YieldHook SetYieldHook(YieldHook hook) { return std::exchange(current_hook(), std::move(hook)); }

}  // namespace marc::util
