/*
 * Checks the calculations and texts behind the main window without opening one: captions, steps
 * between pairs, jump answers, pane layout, comment clean-up and the place of a dialog. The
 * functions get all they need as arguments, so the cases are mostly tables of input and expected
 * result. Pair numbers count from 1, and an empty optional means there is nowhere to move. Layouts
 * build on the previous layout, which supplies the sizes that a window too small cannot give.
 */
#include "reviewapp/main_window_logic.h"

#include <gtest/gtest.h>

#include <vector>

namespace marc::reviewapp {
namespace {

TEST(MainWindowTexts, Captions) {
  EXPECT_EQ(ViewingCaption(3, 120, "A.bna"), "Viewing 3 of 120 RDA conversions from A.bna");
  // An interval of 1 leaves the number out of both button captions.
  EXPECT_EQ(NextCaption(1), "&Next");
  EXPECT_EQ(PreviousCaption(1), "&Previous");
  EXPECT_EQ(NextCaption(5), "&Next (+5)");
  EXPECT_EQ(PreviousCaption(5), "&Previous (-5)");
  EXPECT_EQ(NextCaption(1000), "&Next (+1000)");
  EXPECT_EQ(JumpPrompt(25), "Move to which item? (Give a number between 1 and 25)");
  EXPECT_EQ(VerdictStatus(0), "No decision yet");
  EXPECT_EQ(VerdictStatus(1), "OK");
  EXPECT_EQ(VerdictStatus(2), "NOT OK");
}

// Starts at 0, the place before the first pair, and feeds each result back in as the current pair.
// The walk ends only when NextPairIndex returns no value.
std::vector<int> walk_next(int count, int interval) {
  std::vector<int> shown;
  int current = 0;
  while (auto next = NextPairIndex(current, count, interval)) shown.push_back(current = *next);
  return shown;
}

std::vector<int> walk_previous(int from, int interval) {
  std::vector<int> shown;
  int current = from;
  while (auto previous = PreviousPairIndex(current, interval)) shown.push_back(current = *previous);
  return shown;
}

TEST(Navigation, ByInterval) {
  // From 1 the step lands on 10, not 11, and 20 + 10 is cut to the last pair, 25. Backwards the
  // interval is simply subtracted: 25, 15, 5, and then 5 - 10 is raised to 1.
  EXPECT_EQ(walk_next(25, 10), (std::vector<int>{1, 10, 20, 25}));
  EXPECT_EQ(walk_previous(25, 10), (std::vector<int>{15, 5, 1}));
  EXPECT_EQ(walk_next(4, 1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(walk_previous(4, 1), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(walk_next(1, 10), (std::vector<int>{1}));
  EXPECT_EQ(walk_next(5, 1000), (std::vector<int>{1, 5}));
  EXPECT_EQ(NextPairIndex(25, 25, 10), std::nullopt);
  EXPECT_EQ(PreviousPairIndex(1, 10), std::nullopt);
  // With no pairs, even the step from 0 to the first one is refused.
  EXPECT_EQ(NextPairIndex(0, 0, 1), std::nullopt);
}

TEST(Navigation, JumpAnswers) {
  struct Case {
    const char* answer;
    int current;
    std::optional<int> want;
  };
  // With five pairs, halves round to the even number: "3.5" gives 4 and "2.5" gives 2. So "0.5"
  // becomes 0, out of range, and "1.5" becomes 2, the current pair, which is no move. A leading
  // number is enough, as in "4th".
  const Case kCases[] = {
      {"3", 1, 3},       {"3.5", 1, 4},    {"2.5", 1, 2},     {" 4 ", 1, 4},
      {"5", 1, 5},       {"6", 1, {}},     {"0", 1, {}},      {"-1", 1, {}},
      {"abc", 1, {}},    {"", 1, {}},      {"2", 2, {}},      {"4th", 1, 4},
      {"1e0", 2, 1},     {"99999999999", 1, {}}, {"0.5", 2, {}}, {"1.5", 2, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(JumpTargetIndex(c.answer, c.current, 5), c.want);
  }
}

// Side by side, each pane is (10455 - 585) / 2 = 4935 wide and 9375 - 2160 = 7215 high, and the
// second starts at 120 + 4935 + 225 = 5280. Stacked, each is 10455 - 360 = 10095 wide and (9375 -
// 2385) / 2 = 3495 high.
TEST(ComputeLayout, SideBySideAndStacked) {
  const WindowLayout start{10095, {120, 1320, 4935, 7215}, {5280, 1320, 4935, 7215}};
  EXPECT_EQ(ComputeLayout(10455, 9375, true, start),
            (WindowLayout{10095, {120, 1320, 4935, 7215}, {5280, 1320, 4935, 7215}}));
  EXPECT_EQ(ComputeLayout(10455, 9375, false, start),
            (WindowLayout{10095, {120, 1320, 10095, 3495}, {120, 5040, 10095, 3495}}));
  // Switching back places both panes completely again.
  const WindowLayout stacked = ComputeLayout(10455, 9375, false, start);
  EXPECT_EQ(ComputeLayout(12000, 10000, true, stacked),
            (WindowLayout{11640, {120, 1320, 5708, 7840}, {6053, 1320, 5708, 7840}}));
}

TEST(ComputeLayout, HalfTwipsRoundToEven) {
  const WindowLayout start{};
  // (10456 - 585) / 2 = 4935.5 and (9376 - 2385) / 2 = 3495.5
  EXPECT_EQ(ComputeLayout(10456, 9375, true, start).before.width, 4936);
  // 4934.5 goes down to 4934 while 4935.5 above goes up, which tells rounding to even from
  // rounding halves up.
  EXPECT_EQ(ComputeLayout(10454, 9375, true, start).before.width, 4934);
  EXPECT_EQ(ComputeLayout(10455, 9376, false, start).before.height, 3496);
}

TEST(ComputeLayout, TooSmallKeepsPreviousSizes) {
  const WindowLayout start{10095, {120, 1320, 4935, 7215}, {5280, 1320, 4935, 7215}};
  // A minimized window: every width and height would be negative.
  EXPECT_EQ(ComputeLayout(300, 400, true, start), start);
  // Only the height is too small: widths follow the window.
  EXPECT_EQ(ComputeLayout(2585, 1000, true, start),
            (WindowLayout{2225, {120, 1320, 1000, 7215}, {1345, 1320, 1000, 7215}}));
  // The kept height still moves the lower pane: 1320 + 7215 + 225 = 8760.
  EXPECT_EQ(ComputeLayout(2360, 1000, false, start),
            (WindowLayout{2000, {120, 1320, 2000, 7215}, {120, 8760, 2000, 7215}}));
}

TEST(StoredComment, OneLineOfPlainText) {
  struct Case {
    const char* box;
    const char* want;
  };
  // Line breaks turn into blanks before runs of blanks shrink to one, so "\r\n" and the indent
  // after it leave a single blank. Tabs, backslashes, braces and UTF-8 octets pass unchanged.
  const Case kCases[] = {
      {"  wrong date  ", "wrong date"},
      {"first line\r\n    second line", "first line second line"},
      {"a\nb\rc", "a b c"},
      {"many    blanks", "many blanks"},
      {"tab\tstays", "tab\tstays"},
      {"\\ { } caf\xC3\xA9", "\\ { } caf\xC3\xA9"},
      {"   ", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.box);
    EXPECT_EQ(StoredComment(c.box), c.want);
  }
}

}  // namespace
}  // namespace marc::reviewapp

namespace marc::reviewapp {
namespace {

TEST(JumpRefusal, NamesTheAnswerAndTheValidNumbers) {
  struct Case {
    const char* answer;
    const char* want;
  };
  // An empty text means no refusal. A blank answer gets none either, although it leads to no pair.
  // The message quotes the answer without its outer blanks, so " 5 " appears as '5'.
  const Case kCases[] = {
      {"3", ""},
      {"4.4", ""},  // rounds to 4
      {"", ""},
      {" \t ", ""},
      {"abc", "'abc' is not the number of a pair. Give a whole number from 1 to 4."},
      {"0", "'0' is not the number of a pair. Give a whole number from 1 to 4."},
      {" 5 ", "'5' is not the number of a pair. Give a whole number from 1 to 4."},
      {"1e99", "'1e99' is not the number of a pair. Give a whole number from 1 to 4."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(JumpRefusal(c.answer, 4), c.want);
  }
}

TEST(PlaceBesideWindow, BesideWhereThereIsRoomElseOverAsLittleOfThePanesAsPossible) {
  struct Case {
    const char* name;
    PaneRect screen;
    PaneRect window;
    PaneRect want;
  };
  const PaneRect dialog{0, 0, 400, 300};
  // The right side is taken if the dialog fits: 100 + 1200 + 400 = 1700 is within 1920. In "left",
  // 500 + 1300 + 400 = 2200 is not, so it goes to 500 - 400 = 100. A window top of 900 would put
  // the dialog's end at 1200, so it moves up to 1080 - 300 = 780.
  const Case kCases[] = {
      {"right", {0, 0, 1920, 1080}, {100, 50, 1200, 900}, {1300, 50, 400, 300}},
      {"left", {0, 0, 1920, 1080}, {500, 100, 1300, 900}, {100, 100, 400, 300}},
      {"below", {0, 0, 1000, 1200}, {0, 0, 1000, 800}, {0, 800, 400, 300}},
      {"level with the window top but inside the screen", {0, 0, 1920, 1080}, {100, 900, 1200, 100},
       {1300, 780, 400, 300}},
      // No room beside: the screen's bottom right corner covers the least
      // of the panes, which end above the bottom of the window.
      {"corner", {0, 0, 1280, 800}, {0, 0, 1280, 800}, {880, 500, 400, 300}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // In "corner" the panes run from 120 to 670, so a dialog from 500 to 800 covers only their
    // lowest 170.
    const PaneRect before{c.window.left + 8, c.window.top + 120, c.window.width / 2 - 12,
                          c.window.height - 250};
    const PaneRect after{before.left + before.width + 8, before.top, before.width, before.height};
    EXPECT_EQ(PlaceBesideWindow(c.screen, c.window, dialog, before, after), c.want);
  }
}

}  // namespace
}  // namespace marc::reviewapp
