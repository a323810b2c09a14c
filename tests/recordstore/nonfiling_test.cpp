/*
 * Checks the removal of text that is skipped in filing, such as a leading article.
 * RemoveNonfilingCharacters cuts by the count held in an indicator or by begin and end marks in
 * the text, and hands the indicators back through its argument. RemoveNonfilingZone deals with the
 * marks alone and reports whether it cut; NonfilingIndicator tells which indicator holds the count
 * for a format and tag.
 */
#include "recordstore/nonfiling.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/fake_judge.h"

namespace marc::recordstore {
namespace {

using testing::EightBitPath;
using testing::FakeJudge;
using testing::Utf8Path;

struct Case {
  const char* name;
  bool utf8;
  const char* format;
  const char* tag;
  const char* indicators;
  std::string field;
  bool uppercase;
  std::string want;
  // The indicators after the call: the one that holds the count becomes 0, even from a blank, and
  // a tag without such an indicator keeps both.
  const char* want_indicators;
};

// The count is in characters for UTF-8 and in octets otherwise: 3 takes all of an accented "El "
// in UTF-8, but in MARC-8 the accent is an octet of its own, so the blank stays and the result is
// " Cat". A begin mark without an end cuts up to the next delimiter or the end of the text; an end
// mark without a begin cuts back to the start of its subfield.
TEST(RemoveNonfilingCharacters, ByIndicatorAndByMarks) {
  const Case kCases[] = {
      {"article counted", true, "B", "245", "14", "The cat", true, "Cat", "10"},
      {"article counted, case kept", true, "B", "245", "14", "The cat", false, "cat", "10"},
      {"article counted, eight-bit", false, "B", "245", "14", "The cat", true, "Cat", "10"},
      {"characters in UTF-8", true, "B", "245", "13", "\xC3\x89l cat", true, "Cat", "10"},
      {"octets in MARC-8", false, "B", "245", "13", "\xE2" "el cat", true, " Cat", "10"},
      {"count beyond the text", true, "B", "245", "19", "The", true, "", "10"},
      {"blank indicator", true, "B", "245", "1 ", "The cat", true, "The cat", "10"},
      {"authority 245 not listed", true, "A", "245", "14", "The cat", true, "The cat", "14"},
      {"authority 130 second indicator", true, "A", "130", " 4", "The cat", true, "Cat", " 0"},
      {"bibliographic 130 first indicator", true, "B", "130", "4 ", "The cat", true, "Cat", "0 "},
      {"community information 245", true, "Q", "245", "04", "The cat", true, "Cat", "00"},
      {"other format", true, "W", "245", "04", "The cat", true, "The cat", "04"},
      {"count after the first $a", true, "B", "245", "04", "\x1F" "6880-01\x1F" "aThe cat", true,
       "\x1F" "6880-01\x1F" "aCat", "00"},
      {"marks in MARC-8", false, "B", "245", "14", "\x88The \x89" "cat", true, "Cat", "10"},
      {"marks in UTF-8", true, "B", "245", "14", "\xC2\x98The \xC2\x9C" "cat", true, "Cat", "10"},
      {"marks after $a", false, "B", "245", "10", "\x1F" "a\x88The \x89" "cat", true, "\x1F" "aCat", "10"},
      {"begin mark alone", false, "B", "500", "  ", "abc\x88The cat", true, "abc", "  "},
      {"end mark alone", false, "B", "245", "00", "The \x89" "cat", true, "Cat", "00"},
      {"end mark after a delimiter", false, "B", "245", "00", "\x1F" "aThe \x89" "cat", true,
       "\x1F" "aCat", "00"},
      {"begin mark up to a delimiter", false, "B", "245", "00", "\x88The \x1F" "bcat", true,
       "\x1F" "bcat", "00"},
      {"two zones", false, "B", "245", "00", "\x88" "A \x89" "b \x88" "c \x89" "d", true, "B d", "00"},
      {"no indicators", true, "B", "245", "", "The cat", true, "The cat", " 0"},
  };
  FakeJudge judge;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TextPath path = c.utf8 ? Utf8Path(judge) : EightBitPath('M');
    // The call rewrites this string, so each row needs a variable of its own, compared after the
    // call.
    std::string indicators = c.indicators;
    EXPECT_EQ(RemoveNonfilingCharacters(path, c.format, c.tag, indicators, c.field, c.uppercase),
              c.want);
    EXPECT_EQ(indicators, c.want_indicators);
  }
}

// True means that a mark was found, not that text is left: a lone begin mark gives true and an
// empty text. Without marks the text is untouched, its first letter not raised either.
TEST(RemoveNonfilingZone, TellsWhetherAZoneWent) {
  FakeJudge judge;
  std::string text = "no zone";
  EXPECT_FALSE(RemoveNonfilingZone(Utf8Path(judge), text));
  EXPECT_EQ(text, "no zone");
  text = "\xC2\x98" "Le \xC2\x9C" "chat";
  EXPECT_TRUE(RemoveNonfilingZone(Utf8Path(judge), text));
  EXPECT_EQ(text, "Chat");
  text = "\x88";
  EXPECT_TRUE(RemoveNonfilingZone(EightBitPath('M'), text));
  EXPECT_EQ(text, "");
}

// One begin mark pairs with one end mark, so a surplus end mark stays in the text. The letter
// raised is the first of the text, not the one behind each zone: "x ... b ... d" gives "X b d".
TEST(RemoveNonfilingZone, EightBitMarksWalkedFromTheBack) {
  struct ZoneCase {
    const char* name;
    std::string text;
    std::string want;
  };
  const ZoneCase kCases[] = {
      {"one begin mark, two end marks", "\x88" "a\x89" "b\x89", "B\x89"},
      {"zones after the first", "x \x88" "a \x89" "b \x88" "c \x89" "d", "X b d"},
      {"end marks in subfields of their own", "\x1F" "a.\x89\x1F" "b.\x89\x1F" "cx", "\x1F" "a\x1F" "b\x1F" "cX"},
      {"zone opening the first subfield", "\x1F" "a\x88The \x89\x88" "a \x89" "cat", "\x1F" "aCat"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_TRUE(RemoveNonfilingZone(EightBitPath('M'), text));
    EXPECT_EQ(text, c.want);
  }
}

// The result is 1 or 2 for the first or second indicator and 0 for none. The tag must match whole:
// "45" is not taken for 245.
TEST(NonfilingIndicator, ListsByFormat) {
  EXPECT_EQ(NonfilingIndicator("A", "430"), 2);
  EXPECT_EQ(NonfilingIndicator("B", "630"), 1);
  EXPECT_EQ(NonfilingIndicator("S", "830"), 2);
  EXPECT_EQ(NonfilingIndicator("Q", "130"), 0);
  EXPECT_EQ(NonfilingIndicator("H", "245"), 0);
  EXPECT_EQ(NonfilingIndicator("B", "45"), 0);
}

}  // namespace
}  // namespace marc::recordstore
