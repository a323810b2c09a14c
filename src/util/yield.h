#pragma once

#include <functional>

namespace marc::util {

// Long loops call YieldToEvents() once per step so a window can repaint.
// By default it does nothing; the desktop program installs a hook that pumps
// events without user input, so no command can start while another runs.
using YieldHook = std::function<void()>;

void YieldToEvents();

// Installs `hook` (an empty function restores the default) and returns the
// hook it replaced.
YieldHook SetYieldHook(YieldHook hook);

}  // namespace marc::util
