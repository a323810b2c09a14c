// The display forms of the current field and subfield, and where each form
// leaves the cursors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc {
namespace {

constexpr const char* kAllCodes = "0123456789abcdefghijklmnopqrstuvwxyz";

class FieldForms : public ::testing::Test {
 protected:
  void SetUp() override {
    record_.SetMarcRecordIn(testing::BuildRecord(
        "00000nam a2200000 a 4500",
        {{"001", "ocm00012345"},
         {"008", "920219s1993    caua   j      000 0 eng  "},
         {"100", "1 \x1F" "aCaf\xC3\xA9, Jean."},
         {"245", "10\x1F" "aText\x1F" "bMore"},
         {"650", " 0\x1F" "aArt (Modern)\x1F" "0http://id\x1F" "wabc\x1F" "xHistory\x1F" "WKept"},
         {"880", "10\x1F" "6245-01\x1F" "aCaf\xC3\xA9"}}));
  }

  // The cursor on field `tag`, on its subfield `subfield` (0-based).
  void Stand(const char* tag, int subfield) {
    ASSERT_TRUE(record_.FldFindFirst(tag, ""));
    ASSERT_TRUE(record_.SfdMoveFirst());
    for (int i = 0; i < subfield; ++i) ASSERT_TRUE(record_.SfdMoveNext());
  }

  std::string Field(int form) { return record_.FldTextFormatted(form, false, 10, kAllCodes, ""); }

  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(FieldForms, FieldFormsOfASimpleField) {
  struct Case {
    int form;
    std::string want;
  };
  const Case kCases[] = {
      {0, "|a Text |b More"},
      {1, "|a Text |b More"},
      {2, "|a Text |b More"},
      {3, "|a Text |b More"},
      {5, "|a Text |b More"},
      {6, ""},
      {7, " Text More"},  // not trimmed: the blank of the first code stays
      {8, "Text More"},
      {9, "|a Text |b More"},
      {10, "\\u8225?a Text \\u8225?b More"},
      {11, "\\u8225?a Text \\u8225?b More"},
      {12, "Text More"},
      {13, "\\u8225?a TEXT \\u8225?b MORE"},
      {14, "\\u8225?a TEXT \\u8225?b MORE"},
      {15, ""},
      {-1, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.form);
    Stand("245", 0);
    EXPECT_EQ(Field(c.form), c.want);
  }
}

TEST_F(FieldForms, HexadecimalFormsAndThe880) {
  // The record store keeps UTF-8 letters decomposed: e and the acute.
  Stand("100", 0);
  EXPECT_EQ(Field(0), "|a Cafe\\&HCC\\&H81, Jean.");
  EXPECT_EQ(Field(3), "|a Cafe\xCC\x81, Jean.");
  EXPECT_EQ(Field(5), "|a Cafe\\&HCC\\&H81, Jean.");  // any tag but 880: as form 0
  Stand("880", 0);
  EXPECT_EQ(Field(5), "|6 245-01 |a Cafe\xCC\x81");  // 880: as form 3
  EXPECT_EQ(Field(0), "|6 245-01 |a Cafe\\&HCC\\&H81");
  // Code page 1252: flavour 1 writes the letter as its one octet.
  Stand("100", 0);
  EXPECT_EQ(Field(1), "|a Caf\xE9, Jean.");
  EXPECT_EQ(Field(8), "Caf\xE9, Jean.");
  EXPECT_EQ(Field(10), "\\u8225?a Cafe\\u769?, Jean.");
}

TEST_F(FieldForms, LabelledRtfForm) {
  Stand("100", 0);
  EXPECT_EQ(Field(11), "\\u8225?a Cafe<-acute->, Jean.");
}

TEST_F(FieldForms, ChosenSubfieldsOnly) {
  Stand("650", 0);
  EXPECT_EQ(record_.FldTextFormatted(3, false, 10, "ax", ""), "|a Art (Modern) |x History");
  EXPECT_EQ(record_.FldTextFormatted(3, false, 10, kAllCodes, "0wx"), "|a Art (Modern)");
  // An empty list means every lower-case code and digit for the selected
  // text, but no subfield at all for the normalized forms.
  EXPECT_EQ(record_.FldTextFormatted(3, false, 10, "", "0w"), "|a Art (Modern) |x History");
  EXPECT_EQ(record_.FldTextFormatted(14, false, 10, "", ""), "");
  EXPECT_EQ(record_.FldTextFormatted(13, false, 10, "", ""), "");
  // Letter case counts.
  EXPECT_EQ(record_.FldTextFormatted(14, false, 10, "A", ""), "");
  EXPECT_EQ(record_.FldTextFormatted(14, false, 10, "aW", ""), "\\u8225?a ART MODERN \\u8225?W KEPT");
  EXPECT_EQ(record_.FldTextFormatted(14, false, 10, "ax", "x"), "\\u8225?a ART MODERN");
}

TEST_F(FieldForms, ProposalFormLeavesOutNumericCodesAndW) {
  Stand("650", 0);
  // $0 and $w go, an upper-case W stays; the parentheses come back.
  EXPECT_EQ(Field(4), "Art (Modern) $x History $W Kept");
  Stand("650", 2);
  EXPECT_EQ(record_.SfdTextFormatted(4), "Art (Modern) $x History $W Kept");
  // A field without subfields gives the proposal of an empty text.
  ASSERT_TRUE(record_.FldFindFirst("001", ""));
  EXPECT_EQ(Field(4), "");
}

TEST_F(FieldForms, RtfWrapperCarriesTheSize) {
  for (const int form : {10, 11, 12, 13, 14}) {
    SCOPED_TRACE(form);
    Stand("245", 0);
    const std::string wrapped = record_.FldTextFormatted(form, true, 12, kAllCodes, "");
    Stand("245", 0);
    const std::string body = Field(form);
    EXPECT_EQ(wrapped.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(wrapped.find("\\fs24 " + body + "\\par}"), std::string::npos) << wrapped;
  }
  // The wrapper means nothing to the other forms.
  Stand("245", 0);
  EXPECT_EQ(record_.FldTextFormatted(3, true, 12, kAllCodes, ""), "|a Text |b More");
}

TEST_F(FieldForms, FontSizeOutOfRangeFailsBeforeAnythingMoves) {
  struct Case {
    int form;
    int points;
    bool fails;
  };
  const Case kCases[] = {
      {10, 16383, false}, {10, 16384, true},  {13, 16384, true},  {14, -16384, false},
      {14, -16385, true}, {12, 99999, true},  {3, 99999, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.form << " at " << c.points);
    Stand("245", 1);
    const int field = record_.FldPointer();
    const int subfield = record_.SfdPointer();
    if (!c.fails) {
      EXPECT_NO_THROW(record_.FldTextFormatted(c.form, true, c.points, kAllCodes, ""));
      continue;
    }
    try {
      record_.FldTextFormatted(c.form, true, c.points, kAllCodes, "");
      ADD_FAILURE() << "no error";
    } catch (const MarcError& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
      EXPECT_STREQ(e.what(), "Overflow");
    }
    // Forms 13 and 14 walk the subfields; the error comes before the walk.
    EXPECT_EQ(record_.FldPointer(), field);
    EXPECT_EQ(record_.SfdPointer(), subfield);
  }
  // Without the wrapper the size is not used.
  Stand("245", 0);
  EXPECT_EQ(record_.FldTextFormatted(10, false, 99999, kAllCodes, ""), "\\u8225?a Text \\u8225?b More");
}

TEST_F(FieldForms, SubfieldForms) {
  struct Case {
    int form;
    std::string want;
  };
  const Case kCases[] = {
      // Code page 1252: flavour 1 writes the letter as its one octet, flavour
      // 2 composes it in UTF-8, flavour 9 shows the mark as a bullet.
      {0, "Cafe\\&HCC\\&H81, Jean."}, {1, "Caf\xE9, Jean."}, {2, "Caf\xC3\xA9, Jean."},
      {3, "Cafe\xCC\x81, Jean."},       {5, "Cafe\\&HCC\\&H81, Jean."},
      {6, ""},
      {7, "Cafe, Jean."},  // the plain notation writes letters without marks
      {8, "Caf\xE9, Jean."},         {9, "Cafe\x95, Jean."},
      {10, ""},                      {11, ""},
      {14, ""},                      {-1, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.form);
    Stand("100", 0);
    EXPECT_EQ(record_.SfdTextFormatted(c.form), c.want);
  }
  Stand("880", 1);
  EXPECT_EQ(record_.SfdTextFormatted(5), "Cafe\xCC\x81");
  EXPECT_EQ(record_.SfdTextFormatted(0), "Cafe\\&HCC\\&H81");
}

TEST_F(FieldForms, NothingWithoutACurrentFieldOrSubfield) {
  record_.SetFldPointer(-1);
  for (int form = -1; form <= 15; ++form) {
    SCOPED_TRACE(form);
    EXPECT_EQ(record_.FldTextFormatted(form, true, 10, kAllCodes, ""), "");
    EXPECT_EQ(record_.SfdTextFormatted(form), "");
  }
  // Right after SfdMoveTop the cursor stands before the first subfield.
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SfdMoveTop();
  for (int form = 0; form <= 9; ++form) EXPECT_EQ(record_.SfdTextFormatted(form), "") << form;
  // The field forms do not mind.
  EXPECT_EQ(Field(3), "|a Text |b More");
}

// Forms 4, 13 and 14 walk the subfields and leave the cursor past the last
// one; every other form leaves both cursors where they stood.
TEST_F(FieldForms, WhereEachFormLeavesTheCursors) {
  for (int form = -1; form <= 15; ++form) {
    SCOPED_TRACE(form);
    for (const bool wrapped : {false, true}) {
      Stand("650", 2);
      const int field = record_.FldPointer();
      const int subfield = record_.SfdPointer();
      record_.FldTextFormatted(form, wrapped, 10, kAllCodes, "");
      EXPECT_EQ(record_.FldPointer(), field);
      const bool walks = form == 4 || form == 13 || form == 14;
      EXPECT_EQ(record_.SfdPointer(), walks ? -1 : subfield);
    }
    Stand("650", 2);
    const int field = record_.FldPointer();
    const int subfield = record_.SfdPointer();
    record_.SfdTextFormatted(form);
    EXPECT_EQ(record_.FldPointer(), field);
    EXPECT_EQ(record_.SfdPointer(), form == 4 ? -1 : subfield);
  }
}

TEST_F(FieldForms, EightBitRecord) {
  record_.SetCharacterSetOut("M");
  Stand("100", 0);
  // The MARC-8 acute stands before its letter; hex escapes the 8-bit octet.
  EXPECT_EQ(Field(0), "|a Caf\\&HE2e, Jean.");
  EXPECT_EQ(Field(10), "\\u8225?a Cafe\\u769?, Jean.");
}

// A delimiter followed straight by a character of several octets: the store
// keeps its first octet as the code and the rest at the start of the text.
// The forms show the whole character as the code, never split by a blank,
// and a list that takes every code takes it.
TEST_F(FieldForms, CodeThatBeginsACharacterOfSeveralOctetsIsShownWhole) {
  record_.SetIgnoreSfdOrder(true);
  record_.SetMarcRecordIn(testing::BuildRecord(
      "00000nam a2200000 a 4500", {{"001", "1"}, {"245", "10\x1F" "aText\x1F\xCE\xB7 x\x1F" "bMore"}}));
  struct Case {
    int form;
    std::string want;
  };
  const Case kCases[] = {
      {0, "|a Text |\\&HCE\\&HB7  x |b More"},
      {2, "|a Text |\xE2\x80\xA2  x |b More"},  // eta has no code page 1252 letter
      {3, "|a Text |\xCE\xB7  x |b More"},
      {7, " Text x More"},
      {8, "Text x More"},
      {10, "\\u8225?a Text \\u8225?\\u951?  x \\u8225?b More"},
      {12, "Text x More"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.form);
    Stand("245", 0);
    EXPECT_EQ(Field(c.form), c.want);
  }
  // Taken by the lists that take every code only.
  EXPECT_EQ(record_.FldTextFormatted(3, false, 10, "", ""), "|a Text |\xCE\xB7  x |b More");
  EXPECT_EQ(record_.FldTextFormatted(3, false, 10, "ab", ""), "|a Text |b More");
  EXPECT_EQ(record_.FldTextFormatted(3, false, 10, kAllCodes, "\xCE\xB7"), "|a Text |b More");
  // The subfield's own text is the rest after the character.
  Stand("245", 1);
  EXPECT_EQ(record_.SfdTextFormatted(3), " x");
  EXPECT_EQ(record_.SfdTextFormatted(0), " x");
  EXPECT_EQ(record_.SfdTextFormatted(7), "x");
}

}  // namespace
}  // namespace marc
