/*
 * Turns numbers and text into what the review window shows: captions, the pair to move to, the
 * place of the panes and of a dialog, and the comment as stored. The functions keep no state
 * between calls and touch no window, so a caller passes in the current pair, sizes and previous
 * layout and applies the result itself. An empty optional from the move functions means stay on
 * the current pair. Pane layout is counted in twips, dialog placement in screen pixels, and the
 * two must not be mixed.
 */
#include "reviewapp/main_window_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "recordstore/octet_string.h"
#include "reviewapp/pair_table.h"
#include "reviewapp/reviewapp_internal.h"
#include "util/false_warnings.h"

namespace marc::reviewapp {
namespace {

// The pane gap is already part of two sums below, 585 = 360 + 225 and 2385 = 2160 + 225, so a
// change to kPaneGap has to be carried into both.
constexpr int kPaneLeft = 120;
constexpr int kCommentTop = 600;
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

// Any value other than the two verdicts counts as undecided. The views point at string literals,
// so they stay valid after the call.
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

// With an interval of 10 and 25 pairs the stops are 1, 10, 20, 25: the step from 1 goes to the
// interval itself, which keeps later stops on its multiples. A count of 0 gives nothing, even from
// 0.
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

// Steps back from wherever the review stands, so it need not retrace Next's stops: from 25 by 10
// it goes to 15, 5 and 1.
std::optional<int> PreviousPairIndex(int current, int interval) {
  if (current <= 1) return std::nullopt;
  const int previous = current - interval;
  return previous < 1 ? 1 : previous;
}

std::optional<int> JumpTargetIndex(std::string_view answer, int current, int count) {
  // The limits here are those of int, which makes the cast below lossless; the range of pairs is
  // tested separately.
  const auto number = RoundToWhole(LeadingNumber(answer), std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max());
  if (!number || *number < 1 || *number > count || *number == current) return std::nullopt;
  return static_cast<int>(*number);
}

std::string JumpRefusal(std::string_view answer, int count) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t first = answer.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return "";
  // Unlike JumpTargetIndex, this accepts the current pair, so naming it moves nowhere and gives no
  // message.
  if (RoundToWhole(LeadingNumber(answer), 1, count)) return "";
  // A character other than white space exists by now, so the second search cannot fail and the
  // length is at least 1.
  const std::string_view typed = answer.substr(first, answer.find_last_not_of(kSpace) - first + 1);
  // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
  MARC_FALSE_WARNING_OFF("-Wrestrict")
  return "'" + std::string(typed) + "' is not the number of a pair. Give a whole number from 1 to " +
         std::to_string(count) + ".";
  MARC_FALSE_WARNING_ON
}

std::string JumpPrompt(int count) {
  return "Move to which item? (Give a number between 1 and " + std::to_string(count) + ")";
}

WindowLayout ComputeLayout(int width, int height, bool side_by_side, const WindowLayout& previous,
                           int comment_height) {
  WindowLayout layout = previous;
  layout.comment_width = size_or(width - kSideMargins, previous.comment_width);
  layout.comment_height = comment_height;
  const int pane_top = kCommentTop + comment_height + kPaneGap;
  // Negative for a box shorter than designed, which gives the panes that height. As pane_top moves
  // by the same amount, the lower edge of side-by-side panes stays put.
  const int taller = comment_height - kDesignCommentHeight;
  PaneRect& before = layout.before;
  PaneRect& after = layout.after;
  if (side_by_side) {
    before.left = kPaneLeft;
    before.top = pane_top;
    before.width = size_or(half(width - kSideBySideMargins), previous.before.width);
    before.height = size_or(height - kHeightAbovePanes - taller, previous.before.height);
    // Taken from the finished "before" pane, so both match even when that one kept its previous
    // size. At a width of 10585 each is (10585 - 585) / 2 = 5000 wide, and "after" starts at 120 +
    // 5000 + 225 = 5345.
    after.width = size_or(before.width, previous.after.width);
    after.height = size_or(before.height, previous.after.height);
    after.top = before.top;
    after.left = before.left + before.width + kPaneGap;
  } else {
    const int pane_width = width - kSideMargins;
    const int pane_height = half(height - kStackedHeights - taller);
    // Both panes still hold their previous sizes here, copied with the layout, so each falls back
    // on its own.
    for (PaneRect* pane : {&before, &after}) {
      pane->left = kPaneLeft;
      pane->width = size_or(pane_width, pane->width);
      pane->height = size_or(pane_height, pane->height);
    }
    before.top = pane_top;
    after.top = before.top + before.height + kPaneGap;
  }
  return layout;
}

namespace {

bool fits_inside(const PaneRect& inner, const PaneRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

long long overlap(const PaneRect& a, const PaneRect& b) {
  const long long width = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  const long long height = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
  // Both sides are tested because two negative ones would multiply to a positive area. Rectangles
  // that merely touch give 0.
  return width > 0 && height > 0 ? width * height : 0;
}

// `value` moved just far enough to keep [value, value + size) inside
// [low, high); `low` when it cannot fit.
int clamp_into(int value, int size, int low, int high) {
  // The lower bound is applied last and so wins: in [0, 1000) a size of 300 at 900 moves to 700,
  // while a size of 1200 goes to 0.
  return std::max(low, std::min(value, high - size));
}

}  // namespace

PaneRect PlaceBesideWindow(const PaneRect& screen, const PaneRect& window, const PaneRect& dialog,
                           const PaneRect& before_pane, const PaneRect& after_pane) {
  const int w = dialog.width;
  const int h = dialog.height;
  const int screen_right = screen.left + screen.width;
  const int screen_bottom = screen.top + screen.height;
  const int beside_top = clamp_into(window.top, h, screen.top, screen_bottom);
  const int beside_left = clamp_into(window.left, w, screen.left, screen_right);
  // Each place is clamped along one axis only; the other may run off the screen, which is why
  // fits_inside is still needed. The order is the order of preference.
  const PaneRect beside[] = {
      {window.left + window.width, beside_top, w, h},
      {window.left - w, beside_top, w, h},
      {beside_left, window.top + window.height, w, h},
      {beside_left, window.top - h, w, h},
  };
  for (const PaneRect& place : beside)
    if (fits_inside(place, screen)) return place;
  // Against each edge, at both ends of it and level with the window.
  const int right = screen_right - w;
  const int bottom = screen_bottom - h;
  const PaneRect at_edges[] = {
      {right, beside_top, w, h},          {right, screen.top, w, h},       {right, bottom, w, h},
      {screen.left, beside_top, w, h},    {screen.left, screen.top, w, h}, {screen.left, bottom, w, h},
      {beside_left, bottom, w, h},        {screen.left, bottom, w, h},     {right, bottom, w, h},
      {beside_left, screen.top, w, h},    {screen.left, screen.top, w, h}, {right, screen.top, w, h},
  };
  PaneRect best = at_edges[0];
  // Covered areas are never negative, so -1 marks that nothing has been measured yet.
  long long least = -1;
  for (const PaneRect& place : at_edges) {
    const long long covered = overlap(place, before_pane) + overlap(place, after_pane);
    // The strict comparison leaves a tie with the earlier place, so the order of at_edges matters
    // and its repeated corners change nothing.
    if (least < 0 || covered < least) {
      least = covered;
      best = place;
    }
  }
  return best;
}

}  // namespace marc::reviewapp

namespace marc::reviewapp {

std::string StoredComment(std::string_view comment_box) {
  std::string text(TrimBlanks(comment_box));
  // Folding has to come after both replacements: a CR LF pair first becomes two blanks, then one.
  text = recordstore::ReplaceCharacters(text, "\r", " ");
  text = recordstore::ReplaceCharacters(text, "\n", " ");
  return recordstore::RemoveRepeatedCharacters(text, " ");
}

}  // namespace marc::reviewapp
