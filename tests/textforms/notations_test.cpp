#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

TEST(ReplaceNotationOctets, ProposalAndPlainText) {
  struct Case {
    const char* name;
    std::string marc8;
    bool variant_v;
    // Parentheses of the data are written with the same "{(}" and "{)}" that enclose a name, so
    // the output does not tell the two apart.
    std::string proposal;
    std::string plain;
  };
  const Case kCases[] = {
      {"empty", "", false, "", ""},
      {"acute", "Caf\xE2" "e", false, "Caf{(}acute{)}e", "Cafe"},
      {"parentheses", "Smith (John)", false, "Smith {(}John{)}", "Smith (John)"},
      {"delimiter octet passes", "\x1F" "ab", false, "\x1F" "ab", "\x1F" "ab"},
      {"copyright under M", "\xC3", false, "\xA9", "(c)"},
      {"superscript three under V", "\xC3", true, "3", "3"},
      {"soft sign after a digit", "12\xA7", true, "12min. ", "12'"},
      {"soft sign at the start", "\xA7", true, "{(}miagkii znak{)}", "'"},
      {"hard sign after a digit", "5\xB7", false, "5sec. ", "5\""},
      {"C0 at the start under V", "\xC0", true, "0", "0"},
      {"C0 after a digit under V", "5\xC0", true, "5deg. ", "50"},
      {"C0 under M", "5\xC0", false, "5deg. ", "5 deg. "},
      {"beta under V, script l under M", "\xBE|\xBE", true, "beta |beta ", " beta | beta "},
      {"script l under M", "\xBE", false, "l", "l"},
      {"superscripts C7 to CD", "\xC7\xCA\xCC\xCD", true, "7+{(}{)}", "7+()"},
      {"C7 to CD go under M", "\xC7\xCA\xCC\xCD", false, "", ""},
      {"subscripts", "H\xD2O\xDC\xDD", false, "H2O{(}{)}", "H2O()"},
      {"special letters", "\xA1\xA4\xA5\xB5\xB8\xBA", false, "{(}slash L{)}{(}Thorn{)}{(}AE{)}{(}ae{)}{(}undotted i{)}{(}eth{)}",
       "LThAeaeith"},
      {"single octets of the proposal", "\x93\x95\x96\xAB", true, "\xA9\xBF\xA1\xB1", "(c)?!+/-"},
      {"octets not listed go", "\x80\xB9\xF4\xFF", false, "", ""},
      {"\"{(}l\" has no closing mark", "\x91", true, "{(}l", "l"},
      {"underscore and ring", "\xF6\xEA", false, "_deg", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplaceNotationOctets(c.marc8, Notation::kProposal, c.variant_v), c.proposal);
    EXPECT_EQ(ReplaceNotationOctets(c.marc8, Notation::kPlainText, c.variant_v), c.plain);
  }
}

// Only a "$a" that opens the text goes, and only in lower case. Blanks before it do not protect
// it, and blanks after it go too: " $a  x" ends as "x". No blank is needed after the code, so
// "$ax" also gives "x".
TEST(FinishNotation, TrimsFoldsAndDropsALeadingSubfieldA) {
  EXPECT_EQ(FinishNotation(""), "");
  EXPECT_EQ(FinishNotation("  a   b  "), "a b");
  EXPECT_EQ(FinishNotation("$a Paris $x History"), "Paris $x History");
  EXPECT_EQ(FinishNotation(" $a  x"), "x");
  EXPECT_EQ(FinishNotation("$A x"), "$A x");
  EXPECT_EQ(FinishNotation("$ax"), "x");
}

// A converter that knows a few characters, and a pending-mark list that
// gives the marks in the order they came.
class NotationWalk : public ::testing::Test {
 protected:
  // The callbacks capture this and look at known_ and pending_ when they are called, so they work
  // on the state of the running test.
  NotationWalk() {
    conversion_.convert = [this](std::string_view c) -> Marc8Character {
      // An octet alone stands for itself in set "1", so ASCII needs no entry in the table.
      if (c.size() == 1) return {"1", std::string(c)};
      // The map's default comparison takes only std::string, so the view has to be turned into one
      // for the lookup.
      const auto it = known_.find(std::string(c));
      return it == known_.end() ? Marc8Character{"", ""} : it->second;
    };
    // These octets must agree with the values in known_: by them the walk can tell a converted
    // mark from a letter.
    conversion_.marks_above = "\xE2\xE3";
    conversion_.marks_below = "\xF2";
    conversion_.collect_mark = [this](std::string_view mark) { pending_.emplace_back(mark); };
    // Clearing the list matters as much as joining it: marks left behind would turn up again in
    // front of another letter.
    conversion_.flush_marks = [this] {
      std::string joined;
      for (const std::string& mark : pending_) joined += mark;
      pending_.clear();
      return joined;
    };
  }

  // The first part names the character set, the second holds the octets within it. The set decides
  // whether a character is kept, and whether an escape has to open its run.
  std::map<std::string, Marc8Character> known_ = {
      {"\xCC\x81", {"1", "\xE2"}},   // acute
      {"\xCC\x82", {"1", "\xE3"}},   // circumflex
      {"\xCC\xA3", {"1", "\xF2"}},   // dot below
      {"\xC2\xB2", {"1", "\xC2"}},   // superscript two, in the variant
      {"\xE2\x82\x82", {"3", "2"}},  // subscript two, in its own set
      {"\xD0\x94", {"6", "D"}},      // Cyrillic: a set the notations drop
  };
  std::vector<std::string> pending_;
  NotationConversion conversion_;
};

// The walk goes from the end of the text, but hands the marks of a letter to
// the pending list in the order of the text.
TEST_F(NotationWalk, MovesMarksInFrontOfTheirLetter) {
  EXPECT_EQ(Utf8ToNotationMarc8("Cafe\xCC\x81", conversion_), "Caf\xE2" "e");
  EXPECT_EQ(Utf8ToNotationMarc8("x\xCC\x81\xCC\xA3y", conversion_), "\xE2\xF2xy");
  EXPECT_EQ(Utf8ToNotationMarc8("Tie\xCC\x82\xCC\x81ng", conversion_), "Ti\xE3\xE2" "eng");
  EXPECT_TRUE(pending_.empty());
}

TEST_F(NotationWalk, DropsOtherScriptsAndLoneMarks) {
  // The Cyrillic letter does convert, to "D", but its set "6" is dropped; otherwise the result
  // would be "aDb".
  EXPECT_EQ(Utf8ToNotationMarc8("a\xD0\x94" "b", conversion_), "ab");
  // A mark at the start has no letter to go in front of. It is dropped, and must not stay pending
  // either.
  EXPECT_EQ(Utf8ToNotationMarc8("\xCC\x81" "a", conversion_), "a");
  EXPECT_TRUE(pending_.empty());
  EXPECT_EQ(Utf8ToNotationMarc8("", conversion_), "");
}

TEST_F(NotationWalk, OpensEachRunWithItsEscape) {
  // The subscript set is opened with ESC b and left with ESC s before the "O". Superscript two
  // lies in set "1" in this table, so it needs no escape.
  EXPECT_EQ(Utf8ToNotationMarc8("H\xE2\x82\x82O", conversion_), "H\x1B" "b2\x1BsO");
  EXPECT_EQ(Utf8ToNotationMarc8("x\xC2\xB2", conversion_), "x\xC2");
}

// The settings folder is declared first, so it exists before the record is built and outlives it.
class NotationMembers : public ::testing::Test {
 protected:
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(NotationMembers, Marc8Record) {
  record_.SetCharacterSetOut("M");
  EXPECT_EQ(record_.Marc2SacoProposal(""), "");
  EXPECT_EQ(record_.Marc2PlainText(""), "");
  EXPECT_EQ(record_.Marc2SacoProposal("\x1F" "aCaf\xE2" "e"), "Caf{(}acute{)}e");
  // A delimiter and its code become " $x " in the proposal, and the "$a" that opens the field is
  // then dropped.
  EXPECT_EQ(record_.Marc2SacoProposal("\x1F" "aParis\x1FxHistory (1900)"), "Paris $x History {(}1900{)}");
  EXPECT_EQ(record_.Marc2SacoProposal("\x1F" "Ax"), "$A x");
  EXPECT_EQ(record_.Marc2PlainText("Caf\xE2" "e"), "Cafe");
  // The plain form leaves the delimiter octet and its code as they are, so no "$a" arises that
  // could be dropped.
  EXPECT_EQ(record_.Marc2PlainText("\x1F" "ax"), "\x1F" "ax");
  EXPECT_EQ(record_.Marc2SacoProposal("\xC3"), "\xA9");
  EXPECT_EQ(record_.Marc2PlainText("\xC3"), "(c)");
}

TEST_F(NotationMembers, VariantV) {
  record_.SetCharacterSetOut("V");
  // The replacement gives "12min. " with a blank at the end; the member returns it trimmed.
  EXPECT_EQ(record_.Marc2SacoProposal("12\xA7"), "12min.");
  EXPECT_EQ(record_.Marc2SacoProposal("\xA7"), "{(}miagkii znak{)}");
  EXPECT_EQ(record_.Marc2SacoProposal("\xC0"), "0");
  EXPECT_EQ(record_.Marc2SacoProposal("5\xC0"), "5deg.");
  EXPECT_EQ(record_.Marc2PlainText("\xC3"), "3");
}

TEST_F(NotationMembers, Utf8Record) {
  EXPECT_EQ(record_.Marc2SacoProposal("\x1F" "aCafe\xCC\x81"), "Caf{(}acute{)}e");
  EXPECT_EQ(record_.Marc2PlainText("Cafe\xCC\x81"), "Cafe");
  // Marks of one letter in MARC-8 order: below (class 220) before above (230),
  // two above in the order they stand.
  EXPECT_EQ(record_.Marc2SacoProposal("a\xCC\x81\xCC\xA3"), "{(}dot below{)}{(}acute{)}a");
  EXPECT_EQ(record_.Marc2SacoProposal("Tie\xCC\x82\xCC\x81ng"), "Ti{(}circumflex{)}{(}acute{)}eng");
  // Read as the variant "V" holds them: superscript two is no sound
  // recording copyright, beta no script small l.
  EXPECT_EQ(record_.Marc2PlainText("x\xC2\xB2 \xCE\xB2"), "x2 beta");
  EXPECT_EQ(record_.Marc2SacoProposal("x\xC2\xB2 \xCE\xB2"), "x2 beta");
  EXPECT_EQ(record_.Marc2SacoProposal("\xE2\x84\x97 \xC2\xA9"), "{(}p{)} \xA9");
  EXPECT_EQ(record_.Marc2PlainText("12\xC2\xB0"), "12deg.");
  // Other scripts are dropped.
  EXPECT_EQ(record_.Marc2PlainText("a\xD0\x94\xD7\x90" "b"), "ab");
  // Greek symbols, subscripts and signs in the variant's own octets.
  EXPECT_EQ(record_.Marc2SacoProposal("\xCE\xB1 \xCE\xB3 H\xE2\x82\x82O \xE2\x99\xAD \xC2\xB1"),
            "alpha gamma H2O flat \xB1");
  EXPECT_EQ(record_.Marc2PlainText("\xCE\xB1 \xE2\x99\xAD \xC2\xB1 \xC3\xBE"), "alpha flat +/- th");
  // A precomposed letter is read as its letter and marks.
  EXPECT_EQ(record_.Marc2SacoProposal("Caf\xC3\xA9"), "Caf{(}acute{)}e");
  // The letter comes apart into "S" and a caron, and the plain form drops the mark.
  EXPECT_EQ(record_.Marc2PlainText("\xC5\xA0koda"), "Skoda");
}

}  // namespace
}  // namespace marc::textforms
