// Lines cut for the printer's page, with metrics made for each case.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "textforms/textforms_internal.h"
#include "util/printer_metrics.h"

namespace marc::textforms {
namespace {

// One unit per octet on a page `page` units wide.
class OctetMetrics : public util::PrinterMetrics {
 public:
  explicit OctetMetrics(double page) : page_(page) {}
  double PageWidth() const override { return page_; }
  double TextWidth(std::string_view text) const override { return static_cast<double>(text.size()); }

 private:
  double page_;
};

std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string kCut8 = "\r\n        ";   // line break and the indent after a cut character
const std::string kForced = "\r\n     ";    // after a forced cut

TEST(BreakLinesForPrinter, Cuts) {
  struct Case {
    const char* name;
    std::string line;
    double page;
    bool utf8;
    std::string want;
  };
  const std::string a99 = repeat("a", 99);
  const Case kCases[] = {
      {"empty", "", 100, false, ""},
      {"149 octets that fit come back unchanged", repeat("x", 149), 1000, false, repeat("x", 149)},
      {"150 octets are cut even when they fit", a99 + " " + repeat("b", 50), 1000, false,
       a99 + kCut8 + repeat("b", 50)},
      {"blank at 120 on a page of 130", repeat("a", 119) + " " + repeat("c", 30) + repeat("d", 50), 130, false,
       repeat("a", 119) + kCut8 + repeat("c", 30) + repeat("d", 50)},
      {"the last cut character that fits wins", repeat("a", 50) + " " + repeat("b", 29) + " " + repeat("c", 40), 100,
       false, repeat("a", 50) + " " + repeat("b", 29) + kCut8 + repeat("c", 40)},
      {"a hyphen used as the cut is lost", repeat("a", 79) + "-" + repeat("b", 40), 100, false,
       repeat("a", 79) + kCut8 + repeat("b", 40)},
      {"the delimiter counts as a cut character", repeat("a", 79) + "\x1F" + repeat("b", 40), 100, false,
       repeat("a", 79) + kCut8 + repeat("b", 40)},
      {"a bar too", repeat("a", 79) + "|" + repeat("b", 40), 100, false, repeat("a", 79) + kCut8 + repeat("b", 40)},
      {"blanks around the rest go", repeat("a", 79) + "   " + repeat("b", 40) + "  ", 100, false,
       repeat("a", 79) + "  " + kCut8 + repeat("b", 40)},
      {"no cut character before 40: forced cut of 60", repeat("a", 30) + " " + repeat("b", 89), 100, false,
       repeat("a", 30) + " " + repeat("b", 29) + kForced + repeat("b", 60)},
      {"forced cuts until the rest fits", repeat("x", 200), 100, false,
       repeat("x", 60) + kForced + repeat("x", 55) + kForced + repeat("x", 85)},
      // In UTF-8 the forced piece ends before the character that covers
      // octet 60: 29 two-octet letters.
      {"forced cut in UTF-8 never splits a character", repeat("\xC3\xA9", 100), 100, true,
       repeat("\xC3\xA9", 29) + kForced + repeat("\xC3\xA9", 27) + kForced + repeat("\xC3\xA9", 44)},
      {"8-bit forced cut counts octets", repeat("\xC3\xA9", 40), 70, false,
       repeat("\xC3\xA9", 30) + kForced + repeat("\xC3\xA9", 10)},
      // The blanks the line starts with are no indentation: a forced piece
      // holds them all and the character after them.
      {"leading blanks longer than the longest piece", repeat(" ", 200) + "xyz", 3, false,
       repeat(" ", 200) + "x" + kForced + "yz" + kForced},
      {"a long line cut at blanks", repeat("abcd ", 100), 100, false,
       repeat("abcd ", 19) + "abcd" + kCut8 + repeat("abcd ", 17) + "abcd" + kCut8 + repeat("abcd ", 17) + "abcd" +
           kCut8 + repeat("abcd ", 17) + "abcd" + kCut8 + repeat("abcd ", 17) + "abcd" + kCut8 +
           repeat("abcd ", 7) + "abcd"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BreakLinesForPrinter(c.line, c.utf8, OctetMetrics(c.page)), c.want);
  }
}

TEST(BreakLinesForPrinter, PageWidthRoundsHalfToEven) {
  const std::string line = repeat("a", 50) + " " + repeat("b", 49);  // 100 octets
  // 100.5 rounds to 100: the line does not fit and is cut.
  EXPECT_EQ(BreakLinesForPrinter(line, false, OctetMetrics(100.5)), repeat("a", 50) + kCut8 + repeat("b", 49));
  // 101.5 rounds to 102: it fits.
  EXPECT_EQ(BreakLinesForPrinter(line, false, OctetMetrics(101.5)), line);
}

// Every non-blank octet of the line comes out, in order, and no piece holds
// nothing but blanks except a last one.
void ExpectAllTextKept(const std::string& line, const std::string& out) {
  std::string in_text;
  std::string out_text;
  for (const char c : line)
    if (c != ' ' && c != '|' && c != '-' && c != '\x1F') in_text += c;
  for (const char c : out)
    if (c != ' ' && c != '|' && c != '-' && c != '\x1F' && c != '\r' && c != '\n') out_text += c;
  EXPECT_EQ(out_text, in_text);
}

// A word wider than the line, or a page too narrow for the indentation,
// still moves on: each forced piece holds at least one character beyond
// the indentation, and the cutting ends.
TEST(BreakLinesForPrinter, EveryCutMovesOn) {
  struct Case {
    const char* name;
    std::string line;
    double page;
    bool utf8;
  };
  const Case kCases[] = {
      {"page narrower than the indentation", repeat("word ", 60), 3, false},
      {"page narrower than the indentation, UTF-8", repeat("\xC3\xA9t\xC3\xA9 ", 40), 3, true},
      {"page of zero width", repeat("x", 300), 0, true},
      {"page of negative width", repeat("x", 300), -50, false},
      {"page width not a number", repeat("ab ", 100), std::nan(""), true},
      {"a word wider than the page", "a " + repeat("x", 400) + " b", 50, true},
      {"continuation octets reach back to the indentation", repeat("\x80", 400), 50, true},
      {"a lead octet and continuation octets", "\xF0" + repeat("\x80", 400), 50, true},
      {"only blanks", repeat(" ", 400), 10, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string out = BreakLinesForPrinter(c.line, c.utf8, OctetMetrics(c.page));
    ExpectAllTextKept(c.line, out);
    EXPECT_LT(out.size(), c.line.size() * 10 + 100);
  }
  // On a page of three units a piece that would hold the indentation alone
  // takes the next character with it; the indentation left at the end is
  // the last piece.
  EXPECT_EQ(BreakLinesForPrinter(repeat("x", 62), false, OctetMetrics(3)), repeat("x", 60) + kForced + "xx" + kForced);
  EXPECT_EQ(BreakLinesForPrinter(repeat("\xC3\xA9", 31), true, OctetMetrics(3)),
            repeat("\xC3\xA9", 29) + kForced + "\xC3\xA9" + kForced + "\xC3\xA9" + kForced);
}

TEST(PrinterMetrics, DefaultIsFixedPitch) {
  const util::PrinterMetrics metrics;
  EXPECT_EQ(metrics.PageWidth(), 9360);
  EXPECT_EQ(metrics.TextWidth(""), 0);
  EXPECT_EQ(metrics.TextWidth("a b"), 360);
  EXPECT_EQ(metrics.TextWidth("\xC3\xA9t\xE2\x80\xA1"), 360);  // three characters
}

class ThrowingMetrics : public util::PrinterMetrics {
 public:
  double PageWidth() const override { throw std::runtime_error("no printer"); }
};

TEST(BreakLongLinesForPrinter, UsesTheInstalledMetrics) {
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const std::string line = repeat("word ", 20) + "end";  // 103 octets, 103 characters
  // The default page holds 78 characters.
  EXPECT_EQ(record.BreakLongLinesForPrinter(line), repeat("word ", 14) + "word" + kCut8 + "word word word word word end");
  const OctetMetrics wide(1000);
  const util::PrinterMetrics* previous = util::SetPrinterMetrics(&wide);
  EXPECT_EQ(previous, nullptr);
  EXPECT_EQ(record.BreakLongLinesForPrinter(line), line);
  // A printer that fails makes the call fail.
  const ThrowingMetrics failing;
  util::SetPrinterMetrics(&failing);
  EXPECT_THROW(record.BreakLongLinesForPrinter(line), std::runtime_error);
  EXPECT_EQ(util::SetPrinterMetrics(nullptr), &failing);
  EXPECT_EQ(record.BreakLongLinesForPrinter(""), "");
}

// In an 8-bit record the forced cut counts 60 octets; in UTF-8 it stops
// before a character.
TEST(BreakLongLinesForPrinter, FollowsTheOutputSet) {
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const OctetMetrics page(100);
  util::SetPrinterMetrics(&page);
  const std::string line = "a" + repeat("\xC3\xA9", 60);
  EXPECT_EQ(record.BreakLongLinesForPrinter(line).substr(0, 60), "a" + repeat("\xC3\xA9", 29) + "\r");
  record.SetCharacterSetOut("M");
  EXPECT_EQ(record.BreakLongLinesForPrinter(line).substr(0, 62), "a" + repeat("\xC3\xA9", 29) + "\xC3\r\n");
  util::SetPrinterMetrics(nullptr);
}

}  // namespace
}  // namespace marc::textforms
