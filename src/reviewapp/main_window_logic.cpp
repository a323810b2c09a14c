#include "reviewapp/main_window_logic.h"

#include <cmath>
#include <limits>

#include "recordstore/octet_string.h"
#include "reviewapp/pair_table.h"
#include "reviewapp/reviewapp_internal.h"

namespace marc::reviewapp {
namespace {

constexpr int kPaneLeft = 120;
constexpr int kPaneTop = 1320;
constexpr int kPaneGap = 225;
constexpr int kSideMargins = 360;        // the window's frame and both margins
constexpr int kSideBySideMargins = 585;  // the same and the gap between the panes
constexpr int kHeightAbovePanes = 2160;  // caption, menu, status, comment, frame
constexpr int kStackedHeights = 2385;    // the same and the gap between the panes

// Half of `value`, a half twip rounded to even.
int half(int value) { return static_cast<int>(std::nearbyint(value / 2.0)); }

// A size the control can take, else the one it has.
int size_or(int wanted, int previous) { return wanted >= 0 ? wanted : previous; }

}  // namespace

std::string ViewingCaption(int index, int count, std::string_view file_name) {
  return "Viewing " + std::to_string(index) + " of " + std::to_string(count) +
         " RDA conversions from " + std::string(file_name);
}

std::string_view VerdictStatus(int verdict) {
  if (verdict == kVerdictOk) return "OK";
  if (verdict == kVerdictNotOk) return "NOT OK";
  return "No decision yet";
}

std::string NextCaption(int interval) {
  return interval == 1 ? "&Next" : "&Next (+" + std::to_string(interval) + ")";
}

std::string PreviousCaption(int interval) {
  return interval == 1 ? "&Previous" : "&Previous (-" + std::to_string(interval) + ")";
}

std::optional<int> NextPairIndex(int current, int count, int interval) {
  if (current >= count) return std::nullopt;
  int next = 0;
  if (interval == 1 || current == 0)
    next = current + 1;
  else if (current == 1)
    next = interval;
  else
    next = current + interval;
  return next > count ? count : next;
}

std::optional<int> PreviousPairIndex(int current, int interval) {
  if (current <= 1) return std::nullopt;
  const int previous = current - interval;
  return previous < 1 ? 1 : previous;
}

std::optional<int> JumpTargetIndex(std::string_view answer, int current, int count) {
  const auto number = RoundToWhole(LeadingNumber(answer), std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max());
  if (!number || *number < 1 || *number > count || *number == current) return std::nullopt;
  return static_cast<int>(*number);
}

std::string JumpPrompt(int count) {
  return "Move to which item? (Give a number between 1 and " + std::to_string(count) + ")";
}

WindowLayout ComputeLayout(int width, int height, bool side_by_side, const WindowLayout& previous) {
  WindowLayout layout = previous;
  layout.comment_width = size_or(width - kSideMargins, previous.comment_width);
  PaneRect& before = layout.before;
  PaneRect& after = layout.after;
  if (side_by_side) {
    before.left = kPaneLeft;
    before.top = kPaneTop;
    before.width = size_or(half(width - kSideBySideMargins), previous.before.width);
    before.height = size_or(height - kHeightAbovePanes, previous.before.height);
    after.width = size_or(before.width, previous.after.width);
    after.height = size_or(before.height, previous.after.height);
    after.top = before.top;
    after.left = before.left + before.width + kPaneGap;
  } else {
    const int pane_width = width - kSideMargins;
    const int pane_height = half(height - kStackedHeights);
    for (PaneRect* pane : {&before, &after}) {
      pane->left = kPaneLeft;
      pane->width = size_or(pane_width, pane->width);
      pane->height = size_or(pane_height, pane->height);
    }
    before.top = kPaneTop;
    after.top = before.top + before.height + kPaneGap;
  }
  return layout;
}

}  // namespace marc::reviewapp

namespace marc::reviewapp {

std::string StoredComment(std::string_view comment_box) {
  std::string text(TrimBlanks(comment_box));
  text = recordstore::ReplaceCharacters(text, "\r", " ");
  text = recordstore::ReplaceCharacters(text, "\n", " ");
  return recordstore::RemoveRepeatedCharacters(text, " ");
}

}  // namespace marc::reviewapp
