// Combining marks waiting for their base character come out by combining
// class; marks of one class, stacked marks above the letter among them, in
// the order they came.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_state.h"

namespace marc::convert {
namespace {

// The record object's UTF-8 class list, written out.
const std::string kUtf8ClassList =
    "\xCC\x89" "230" "\xCC\x80" "230" "\xCC\x81" "230" "\xCC\x82" "230" "\xCC\x83" "230"
    "\xCC\x84" "230" "\xCC\x86" "230" "\xCC\x87" "230" "\xCC\x88" "230" "\xCC\x8C" "230"
    "\xCC\x8A" "230" "\xEF\xB8\xA0" "230" "\xEF\xB8\xA1" "230" "\xCC\x95" "232" "\xCC\x8B" "230"
    "\xCC\x90" "230" "\xCC\xA7" "202" "\xCC\xA8" "202" "\xCC\xA3" "220" "\xCC\xA4" "220"
    "\xCC\xA5" "220" "\xCC\xB3" "220" "\xCC\xB2" "220" "\xCC\xA6" "220" "\xCC\x9C" "220"
    "\xCC\xAE" "220" "\xEF\xB8\xA2" "220" "\xEF\xB8\xA3" "220" "\xCC\x93" "230"
    "\xCD\x82" "230" "\xCD\x83" "230" "\xCD\x84" "230" "\xCD\x85" "220";

std::string Collected(const std::vector<std::string>& marks) {
  const MarkClasses classes(kUtf8ClassList);
  PendingMarks pending;
  for (const std::string& mark : marks) {
    const int combining_class = classes.ClassOf(mark);
    if (combining_class >= 0) pending.Collect(mark, combining_class);
  }
  return pending.Flush();
}

TEST(PendingMarks, FlushOrdersByClassAndKeepsTheOrderWithinAClass) {
  struct Case {
    const char* name;
    std::vector<std::string> marks;
    std::string want;
  };
  const std::string acute = "\xCC\x81";      // 230
  const std::string macron = "\xCC\x84";     // 230
  const std::string cedilla = "\xCC\xA7";    // 202
  const std::string dot_below = "\xCC\xA3";  // 220
  const std::string underline = "\xCC\xB2";  // 220
  const std::string comma = "\xCC\x95";      // 232
  const std::string umlaut = "\xCC\x88";     // 230
  const Case kCases[] = {
      {"cedilla then acute", {cedilla, acute}, cedilla + acute},
      {"acute then cedilla", {acute, cedilla}, cedilla + acute},
      {"two above keep their order", {acute, macron}, acute + macron},
      {"two above the other way round", {macron, acute}, macron + acute},
      {"three above keep their order", {acute, umlaut, macron}, acute + umlaut + macron},
      {"two below keep their order", {dot_below, underline}, dot_below + underline},
      {"high comma after the marks above", {comma, acute, umlaut}, acute + umlaut + comma},
      {"below, above, below", {dot_below, acute, underline}, dot_below + underline + acute},
      {"one mark", {acute}, acute},
      {"none", {}, ""},
      {"a letter is not collected", {"a", acute}, acute},
      {"U+0361 is not in the list", {"\xCD\xA1"}, ""},
      {"a digit of a class is no mark", {"2", "30"}, ""},
      {"ypogegrammeni counts as below", {"\xCD\x85", acute}, "\xCD\x85" + acute},
      {"half marks of the double tilde are below", {"\xEF\xB8\xA2", acute}, "\xEF\xB8\xA2" + acute},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Collected(c.marks), c.want);
  }
}

TEST(PendingMarks, FlushEmptiesTheList) {
  PendingMarks pending;
  pending.Collect("\xCC\x81", 230);
  pending.Collect("\xCC\x84", 230);
  EXPECT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending.Flush(), "\xCC\x81\xCC\x84");
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(pending.Flush(), "");
  // Six marks and more: nothing is lost when the list grows.
  for (int i = 0; i < 12; ++i) pending.Collect("\xCC\xA3", 220);
  EXPECT_EQ(pending.Flush().size(), 24u);
}

TEST(MarkClasses, ReadsWholeEntriesOnly) {
  const MarkClasses classes(kUtf8ClassList);
  EXPECT_EQ(classes.ClassOf("\xCC\x89"), 230);
  EXPECT_EQ(classes.ClassOf("\xCC\x95"), 232);
  EXPECT_EQ(classes.ClassOf("\xCC\xA7"), 202);
  EXPECT_EQ(classes.ClassOf("\xEF\xB8\xA3"), 220);
  EXPECT_EQ(classes.ClassOf("\xCD\x85"), 220);
  EXPECT_EQ(classes.ClassOf("\xCC"), -1);
  EXPECT_EQ(classes.ClassOf("230"), -1);
  EXPECT_EQ(classes.ClassOf(""), -1);
  const MarkClasses marc8("\xE2" "230" "\xF0" "202");
  EXPECT_EQ(marc8.ClassOf("\xE2"), 230);
  EXPECT_EQ(marc8.ClassOf("\xF0"), 202);
  EXPECT_TRUE(MarkClasses("").empty());
}

}  // namespace
}  // namespace marc::convert
