#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reviewapp/review_view.h"

// What the main window shows and where, worked out without a window.
namespace marc::reviewapp {

inline constexpr std::string_view kMainCaption = "Review before-and-after file";

// "Viewing 3 of 120 RDA conversions from A.bna".
std::string ViewingCaption(int index, int count, std::string_view file_name);

// The status box for a pair's verdict: "OK", "NOT OK" or "No decision yet".
std::string_view VerdictStatus(int verdict);

// "&Next" and "&Previous" for an interval of 1, else "&Next (+10)" and
// "&Previous (-10)".
std::string NextCaption(int interval);
std::string PreviousCaption(int interval);

// The pair Next goes to from `current` (0 before the first is shown): one on
// with an interval of 1; else 1 from 0, the interval from 1, and the interval
// further from any other; never beyond `count`. Nothing at or after the last.
std::optional<int> NextPairIndex(int current, int count, int interval);

// The pair Previous goes to: `interval` back, not below 1. Nothing at the
// first pair.
std::optional<int> PreviousPairIndex(int current, int interval);

// The pair that an answer to the Jump to question names: its leading number,
// a half rounded to even. Nothing for a number outside 1 to `count`, the
// current pair, or an answer without a number.
std::optional<int> JumpTargetIndex(std::string_view answer, int current, int count);

// The prompt of the Jump to question.
std::string JumpPrompt(int count);

// The layout for an outer window size of `width` by `height` twips: the
// panes side by side when `side_by_side`, else one above the other. A width
// or height that would come out negative keeps its value from `previous`. A
// comment box taller than designed takes its extra height from the panes,
// which start that much lower.
WindowLayout ComputeLayout(int width, int height, bool side_by_side, const WindowLayout& previous,
                           int comment_height = kDesignCommentHeight);

// Why an answer to the Jump to question moves nowhere, with the numbers that
// would: "" for an answer that names a pair (the one shown included) and for
// an empty answer.
std::string JumpRefusal(std::string_view answer, int count);

// Where the options dialog shown at start goes, in screen pixels: beside the
// main window (right, else left, below or above) where the screen has room
// for all of it; otherwise against an edge of the screen, where it covers as
// little of the two panes as it can. `dialog` gives the size (its left and
// top are not read); the result is the dialog's whole frame.
PaneRect PlaceBesideWindow(const PaneRect& screen, const PaneRect& window, const PaneRect& dialog,
                           const PaneRect& before_pane, const PaneRect& after_pane);

}  // namespace marc::reviewapp

namespace marc::reviewapp {

// The comment as a Not OK vote stores it: blanks at the ends removed, every CR
// and LF made a blank, and runs of blanks folded to one.
std::string StoredComment(std::string_view comment_box);

}  // namespace marc::reviewapp
