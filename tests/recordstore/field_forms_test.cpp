/*
 * Checks how a whole field is brought to its comparison form and which subfields take part in it.
 * A table of fields runs through NormalizeWholeField with one shared FakeJudge, and both the
 * result and the text left in the last argument are compared. A second test takes the eight-bit
 * path, which is given no judge, and a third compares the subfield letters listed for a format and
 * tag.
 */
#include "recordstore/field_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/fake_judge.h"

namespace marc::recordstore {
namespace {

using testing::EightBitPath;
using testing::FakeJudge;
using testing::Utf8Path;

// want is the function's result, and want_returned is the field as cut down to the subfields that
// took part, written to the output argument. The first is folded to capitals; the second keeps
// case and punctuation.
struct Case {
  const char* name;
  const char* scheme;
  const char* format;
  const char* tag;
  const char* indicators;
  std::string input;
  std::string want;
  std::string want_returned;
};

TEST(NormalizeWholeField, FormsOfTheTakingPartSubfields) {
  // Literals are split after "\x1F" because a hex escape takes in every hex digit that follows it,
  // so "\x1Fa" would be one oversized escape. In the 245 case second indicator 4 skips the four
  // characters of "The ", which leaves "Cat /" to return and CAT as the form.
  const Case kCases[] = {
      {"authority name V", "V", "A", "100", "1 ", "\x1F" "aSmith, John,\x1F" "d1900-", "SMITH JOHN 1900",
       "\x1F" "aSmith, John,\x1F" "d1900-"},
      {"authority name P", "P", "A", "100", "1 ", "\x1F" "aSmith, John,\x1F" "d1900-",
       "\x1F" "aSMITH, JOHN\x1F" "d1900-", "\x1F" "aSmith, John,\x1F" "d1900-"},
      {"subfields trimmed", "V", "A", "100", "1 ", "\x1F" "a  Smith  \x1F" "d 1900 ", "SMITH 1900",
       "\x1F" "aSmith\x1F" "d1900"},
      {"title with article", "V", "B", "245", "14", "\x1F" "aThe cat /\x1F" "cby me.", "CAT",
       "\x1F" "aCat /"},
      {"subfields before $a dropped", "V", "B", "245", "00", "\x1F" "6880-01\x1F" "aTitle", "TITLE",
       "\x1F" "aTitle"},
      {"no $a, starts with a delimiter", "V", "B", "650", " 0", "\x1F" "bSub\x1F" "cX", "SUB X",
       "\x1F" "bSub\x1F" "cX"},
      {"control field", "V", "B", "001", "", "12345", "12345", "\x1F" "a12345"},
      {"subject subdivisions", "V", "B", "650", " 0", "\x1F" "aCats\x1F" "xHistory\x1F" "zFrance",
       "CATS HISTORY FRANCE", "\x1F" "aCats\x1F" "xHistory\x1F" "zFrance"},
      {"651 without $b", "V", "B", "651", " 0", "\x1F" "aParis\x1F" "bX\x1F" "xHistory", "PARIS HISTORY",
       "\x1F" "aParis\x1F" "xHistory"},
      {"authority control subfield w", "P", "A", "260", "  ", "\x1F" "aX\x1F" "wY", "\x1F" "aX",
       "\x1F" "aX\x1F" "wY"},
      {"authority 100 without w", "P", "A", "100", "  ", "\x1F" "aX\x1F" "wY", "\x1F" "aX", "\x1F" "aX"},
      {"Q keeps no comma in 110", "Q", "A", "110", "2 ", "\x1F" "aSociety, Royal", "\x1F" "aSOCIETY ROYAL",
       "\x1F" "aSociety, Royal"},
      {"Q keeps the comma in 100", "Q", "A", "100", "1 ", "\x1F" "aSociety, Royal",
       "\x1F" "aSOCIETY, ROYAL", "\x1F" "aSociety, Royal"},
      {"other letter as V", "Z", "A", "100", "1 ", "\x1F" "aSmith, John,\x1F" "d1900-", "SMITH JOHN 1900",
       "\x1F" "aSmith, John,\x1F" "d1900-"},
      {"comma last in $a", "P", "A", "100", "1 ", "\x1F" "aSmith,", "\x1F" "aSMITH", "\x1F" "aSmith,"},
      {"empty", "V", "B", "245", "00", "", "", "\x1F" "a"},
  };
  FakeJudge judge;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The judge is shared, so its scheme must be set again before each call or it would keep the
    // last case's.
    judge.object_scheme = std::string(WholeFieldObjectScheme(c.scheme));
    // "stale" would survive if the argument were not written; even the empty field must replace
    // it, with a bare "\x1F" "a".
    std::string returned = "stale";
    EXPECT_EQ(NormalizeWholeField(Utf8Path(judge), c.scheme, c.format, c.tag, c.indicators, c.input,
                                  returned),
              c.want);
    EXPECT_EQ(returned, c.want_returned);
  }
}

TEST(NormalizeWholeField, EightBitText) {
  std::string returned;
  EXPECT_EQ(NormalizeWholeField(EightBitPath('M'), "V", "A", "100", "1 ",
                                "\x1F" "aSmith, John,\x1F" "d1900-", returned),
            "SMITH JOHN 1900");
  EXPECT_EQ(NormalizeWholeField(EightBitPath('M'), "V", "B", "245", "14",
                                "\x1F" "aThe \xA4orn", returned),
            "THORN");
  EXPECT_EQ(returned, "\x1F" "a\xA4orn");
}

// Order and repeats count: 690 lists the whole alphabet and then v, x, y and z again.
TEST(ListSubfieldsForNormalization, ByFormatAndTag) {
  struct Row {
    const char* format;
    const char* tag;
    const char* want;
  };
  const Row kRows[] = {
      {"A", "100", "abcdfgklmnoprsqtvxyz"}, {"A", "711", "abcdefgklnpsqtvxyz"},
      {"A", "551", "avxyz"},                {"A", "785", "vxyz"},
      {"A", "260", "abcdefghijklmnopqrstuvwxyz"},
      {"B", "600", "abcdfgklmnoprsqtvxyz"}, {"B", "800", "abcdfgklmnoprsqt"},
      {"B", "245", "abnp"},                 {"S", "490", "adfgklmnoprst"},
      {"B", "655", "abvxyz"},               {"B", "690", "abcdefghijklmnopqrstuvwxyzvxyz"},
      {"B", "500", "abcdfgklmnoprsqt"},     {"M", "520", "abcdefghijklmnopqrstuvwxyz"},
      {"H", "100", "abcdefghijklmnopqrstuvwxyz"},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(std::string(r.format) + r.tag);
    EXPECT_EQ(ListSubfieldsForNormalization(r.format, r.tag), r.want);
  }
}

}  // namespace
}  // namespace marc::recordstore
