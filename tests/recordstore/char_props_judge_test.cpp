#include "recordstore/char_props_judge.h"

#include <gtest/gtest.h>

#include <string>

#include "recordstore/character_tests.h"
#include "recordstore/comparison_8bit.h"
#include "recordstore/field_forms.h"
#include "recordstore/naco_form.h"
#include "recordstore/nonfiling.h"

// The UTF-8 paths once more, with the real character properties as the judge.
namespace marc::recordstore {
namespace {

class WithCharObject : public ::testing::Test {
 protected:
  CharPropsJudge judge_{'V'};
  CharPropsJudge naco_judge_{'P'};
  TextPath path_{true, 'U', 'U', &judge_};
};

TEST_F(WithCharObject, ComparisonForms) {
  struct Case {
    std::string text;
    const char* scheme;
    std::string want;
  };
  const Case kCases[] = {
      {"\x1F" "aSmith", "V", "ASMITH"},
      {"Cafe\xCC\x81 au lait.", "V", "CAFE AU LAIT"},  // decomposed, as records are held
      {"Caf\xC3\xA9", "V", "CAF"},                     // a precomposed small letter drops
      {"Stra\xC3\x9F" "e", "V", "STRASSE"},
      {"e\xCC\x81te\xCC\x81", "V", "ETE"},
      {"a@b", "P", "A@B"},
      {"a@b", "V", "A B"},
      {"[sic] O'Brien", "V", "SIC OBRIEN"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NormStringOnPath(path_, c.text, true, c.scheme), c.want);
  }
}

TEST_F(WithCharObject, NacoForms) {
  EXPECT_EQ(NormStringNaco(path_, "Smith, John,", true, "P", "A", "100", "a"), "SMITH, JOHN");
  EXPECT_EQ(NormStringNaco(path_, "1900-1990", true, "P", "A", "100", "d"), "1900 1990");
  EXPECT_EQ(NormStringNaco(path_, "1900-", true, "P", "A", "100", "d"), "1900-");
}

TEST_F(WithCharObject, WholeFieldForms) {
  std::string returned;
  const std::string field = "\x1F" "aSmith, John,\x1F" "d1900-";
  EXPECT_EQ(NormalizeWholeField(path_, "V", "A", "100", "1 ", field, returned), "SMITH JOHN 1900");
  const TextPath naco_path{true, 'U', 'U', &naco_judge_};
  EXPECT_EQ(NormalizeWholeField(naco_path, "P", "A", "100", "1 ", field, returned),
            "\x1F" "aSMITH, JOHN\x1F" "d1900-");
}

TEST_F(WithCharObject, CharacterTestsAndCase) {
  EXPECT_EQ(CharCategory(path_, "\xC3\xA9"), "Ll");
  EXPECT_EQ(CharCategory(path_, "\xCC\x81"), "Mn");
  int value = 0;
  EXPECT_TRUE(CharIsNumeric(path_, "\xD9\xA3", value));  // Arabic-Indic three
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(CharIsUpper(path_, "\xC3\x89"));
  EXPECT_TRUE(CharIsLower(path_, "\xC3\xA9"));
  EXPECT_TRUE(CharIsAlpha(path_, "\xD7\x90"));  // Hebrew alef
  EXPECT_EQ(SafeUCase(path_, "\x1F" "acaf\xC3\xA9"), "\x1F" "aCAF\xC3\x89");
  EXPECT_EQ(SafeLCase(path_, "\x1F" "ACAF\xC3\x89"), "\x1F" "Acaf\xC3\xA9");
  EXPECT_EQ(UCaseFirstWord(path_, "...\xC3\xA9t\xC3\xA9", false), "...\xC3\x89t\xC3\xA9");
  EXPECT_EQ(LCaseFirstWord(path_, "\x1F" "aThe cat"), "\x1F" "athe cat");
  EXPECT_EQ(LastNondiacriticCharacter(path_, "ae\xCC\x81\xCC\x88"), "e");
}

TEST_F(WithCharObject, NonfilingCharacters) {
  std::string indicators = "14";
  EXPECT_EQ(RemoveNonfilingCharacters(path_, "B", "245", indicators, "The cat", true), "Cat");
  EXPECT_EQ(indicators, "10");
  indicators = "12";
  EXPECT_EQ(RemoveNonfilingCharacters(path_, "B", "245", indicators, "L'\xC3\xA9t\xC3\xA9", true),
            "\xC3\x89t\xC3\xA9");
}

// The zones and the end marks without a begin mark, walked from the back,
// with the first word of the whole text upper-cased after the removals that
// may open it: a capital shorter than its small letter before the walk's
// place, small letters found behind end marks of subfields of their own, a
// leading $6, and an end mark that many end marks before it share.
TEST_F(WithCharObject, NonfilingZonesAndTheFirstWordOfTheText) {
  struct Case {
    const char* name;
    std::string text;
    bool want_removed;
    std::string want;
  };
  std::string many_subfields = "\x1F" "a";
  std::string many_subfields_left = "\x1F" "a";
  for (int i = 0; i < 200; ++i) {
    many_subfields += ".\xC2\x9C\x1F" "a";
    many_subfields_left += "\x1F" "a";
  }
  many_subfields += "\xC4\xB1x";
  many_subfields_left += "Ix";
  const Case kCases[] = {
      {"zone after a dotless i", "\xC4\xB1\xC2\x98x\xC2\x9C rest", true, "I rest"},
      {"end marks in subfields of their own",
       "\x1F" "a.\xC2\x9C\x1F" "b.\xC2\x9C\x1F" "c\xC4\xB1x", true, "\x1F" "a\x1F" "b\x1F" "cIx"},
      {"end mark behind a linkage subfield", "\x1F" "6880-01\x1F" "aThe \xC2\x9C" "cat", true,
       "\x1F" "6880-01\x1F" "aCat"},
      {"one begin mark, two end marks", "\xC2\x98" "a\xC2\x9C" "b\xC2\x9C" "c", true, "B\xC2\x9C" "c"},
      {"begin marks up to the end and to a delimiter", "x\xC2\x98" "a\x1F" "by\xC2\x98" "c", true,
       "x\x1F" "by"},
      {"end mark with nothing before it", "a b\xC2\x9C" "c d", true, "C d"},
      {"no marks", "a b c", false, "a b c"},
      {"a mark's octets apart", "\xC2 \x98\x9C", false, "\xC2 \x98\x9C"},
      {"two hundred end marks before the first letter", many_subfields, true, many_subfields_left},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(RemoveNonfilingZone(path_, text), c.want_removed);
    EXPECT_EQ(text, c.want);
  }
}

}  // namespace
}  // namespace marc::recordstore
