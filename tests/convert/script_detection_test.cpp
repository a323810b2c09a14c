// Scripts other than Latin in a UTF-8 text, right-to-left text, and the tag
// an 880 field stands for.

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

// Checks which scripts the record object finds in a plain UTF-8 text, and in the field or subfield
// its cursor stands on. The first two tests pass texts directly and need no record. The third
// loads one and then walks it, so each check there depends on the cursor moves and deletions made
// before it, and its steps cannot be reordered.
class ScriptDetection : public ::testing::Test {
 protected:
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(ScriptDetection, TextsAndTheirScripts) {
  struct Case {
    const char* name;
    std::string text;
    bool want;
    // One letter for each script, in the order the scripts first appear: Greek, Cyrillic, Hebrew
    // and Cyrillic again give GRH, with no second R.
    const char* want_letters;
  };
  // The rows sit on both sides of the limits: U+0370 counts as Greek while U+036F just below
  // counts as nothing. Z is the letter for what has none of its own here, such as Armenian, the
  // trade mark sign and U+1EA1, although that last one is Latin.
  const Case kCases[] = {
      {"ASCII", "abc", false, ""},
      {"letter and combining mark", "e\xCC\x81", false, ""},
      {"precomposed Latin", "\xC3\xA9", false, ""},
      {"en dash", "\xE2\x80\x93", false, ""},
      {"euro sign", "\xE2\x82\xAC", false, ""},
      {"script small l", "\xE2\x84\x93", false, ""},
      {"combining half mark", "\xEF\xB8\xA0", false, ""},
      {"trade mark sign", "\xE2\x84\xA2", true, "Z"},
      {"alpha", "\xCE\xB1", true, "G"},
      {"Greek, Cyrillic, Hebrew in order", "\xCE\x91\xD0\xB0\xD7\x90\xD0\xB1", true, "GRH"},
      {"first Greek code point", "\xCD\xB0", true, "G"},
      {"below it", "\xCD\xAF", false, ""},
      {"ideograph", "\xE4\xB8\x80", true, "C"},
      {"hiragana", "\xE3\x81\x82", true, "J"},
      {"Hangul syllable", "\xEA\xB0\x80", true, "K"},
      {"Arabic", "\xD8\xA7", true, "A"},
      {"Armenian", "\xD4\xB1", true, "Z"},
      {"beyond U+FFFF", "\xF0\xA0\x80\x80", true, "C"},
      {"extended Greek", "\xE1\xBC\x80", true, "G"},
      {"Latin extended additional", "\xE1\xBA\xA1", true, "Z"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Must start empty for each row, because the call adds to what the string already holds.
    std::string letters;
    EXPECT_EQ(record_.VernacularDataCharacterize(c.text, letters), c.want);
    EXPECT_EQ(letters, c.want_letters);
    EXPECT_EQ(record_.VernacularDataPresent(c.text), c.want);
  }
  // A letter already listed, in any case, is not added again.
  std::string letters = "r";
  // The result is still true though the string does not grow: it tells what the text holds, not
  // whether a letter was added.
  EXPECT_TRUE(record_.VernacularDataCharacterize("\xD0\xB0", letters));
  EXPECT_EQ(letters, "r");
}

TEST_F(ScriptDetection, RightToLeft) {
  EXPECT_TRUE(record_.ContainsRightToLeftCharacters("a\xD7\x90"));
  EXPECT_TRUE(record_.ContainsRightToLeftCharacters("\xD8\xA7"));
  // U+200E is the left-to-right mark, yet it counts, as does the override U+202E. U+202C, which
  // only closes an embedding, does not.
  EXPECT_TRUE(record_.ContainsRightToLeftCharacters("\xE2\x80\x8E"));
  EXPECT_TRUE(record_.ContainsRightToLeftCharacters("\xE2\x80\xAE"));
  EXPECT_FALSE(record_.ContainsRightToLeftCharacters("\xE2\x80\xAC"));
  EXPECT_FALSE(record_.ContainsRightToLeftCharacters("abc \xCE\xB1"));
  EXPECT_FALSE(record_.ContainsRightToLeftCharacters(""));
}

TEST_F(ScriptDetection, FieldsAndSubfields) {
  record_.SetMarcRecordIn(testing::BuildRecord(
      "00000nam a2200000   4500",
      {{"008", "000101s2000    xx            000 0 eng d"},
       {"245", "10\x1F" "aLatin\x1F" "bonly"},
       {"880", "10\x1F" "6245-01/(N\x1F" "a\xD0\xB0\x1F" "b\xCE\xB1\xD0\xB1"},
       {"880", "10\x1F" "a\xD7\x90"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  std::string letters = "x";
  EXPECT_FALSE(record_.FldContainsVernacularData());  // the cursor is on 008
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_FALSE(record_.FldContainsVernacularData());
  // The x put in above is gone afterwards: unlike VernacularDataCharacterize, the field call
  // starts the list afresh, even when it finds nothing.
  EXPECT_FALSE(record_.FldCharacterizeVernacularData(letters));
  EXPECT_EQ(letters, "");
  EXPECT_EQ(record_.FldTagTrue(), "245");

  ASSERT_TRUE(record_.FldFindFirst("880", ""));
  EXPECT_TRUE(record_.FldContainsVernacularData());
  EXPECT_TRUE(record_.FldCharacterizeVernacularData(letters));
  // Subfield a gives R; subfield b adds G, and its Cyrillic letter is already listed.
  EXPECT_EQ(letters, "RG");
  EXPECT_EQ(record_.FldTagTrue(), "245");
  record_.SfdMoveTop();
  EXPECT_FALSE(record_.SfdContainsVernacularData());
  record_.SfdFindFirst("b", "");
  EXPECT_TRUE(record_.SfdContainsVernacularData());
  // A deleted subfield 6 still names the tag; a deleted subfield holds no
  // script.
  record_.SfdFindFirst("6", "");
  record_.SfdDelete(false);
  EXPECT_EQ(record_.FldTagTrue(), "245");
  record_.SfdFindFirst("a", "");
  record_.SfdDelete(false);
  record_.SfdFindFirst("b", "");
  record_.SfdDelete(false);
  EXPECT_FALSE(record_.FldContainsVernacularData());

  ASSERT_TRUE(record_.FldFindNext("880", ""));
  // This 880 has no subfield 6 to name another tag, so its own comes back.
  EXPECT_EQ(record_.FldTagTrue(), "880");

  // With the cursor on no field, the queries answer empty or false.
  record_.SetFldPointer(-1);
  EXPECT_EQ(record_.FldTagTrue(), "");
  EXPECT_FALSE(record_.FldContainsVernacularData());
  EXPECT_FALSE(record_.SfdContainsVernacularData());
  EXPECT_FALSE(record_.FldCharacterizeVernacularData(letters));
}

}  // namespace
}  // namespace marc
