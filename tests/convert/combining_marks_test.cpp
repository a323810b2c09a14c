// Combining marks waiting for their base character come out by combining
// class; marks of one class, stacked marks above the letter among them, in
// the order they came.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_state.h"
#include "peers.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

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

// Runs the marks through the two classes as a conversion would: ClassOf looks up the class,
// Collect stores the mark with it, and Flush gives the waiting marks back as one string. A text
// without a class is dropped here, so the result can be shorter than the input.
std::string Collected(const std::vector<std::string>& marks) {
  // An entry of the list is the octets of a mark followed by the three digits of its class, so the
  // list holds marks of two and three octets side by side.
  const MarkClasses classes(kUtf8ClassList);
  PendingMarks pending;
  for (const std::string& mark : marks) {
    const int combining_class = classes.ClassOf(mark);
    // ClassOf answers -1 for a text that is not a mark of the list. Without this check such a text
    // would be collected under -1 instead of being left out.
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
  // With dot below (220), acute (230), underline (220) the two marks of 220 come out first, in the
  // order they came, then the acute. Acute, umlaut, macron end in the octets 81, 88, 84 and stay
  // so, which a sort by octets within a class would break. The last two cases follow the list and
  // not Unicode's own classes: U+0345 and U+FE22 are 220 here, so they come before an acute that
  // was collected after them.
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
    // Names the failing case in the message, as the loop reports them all from the same line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Collected(c.marks), c.want);
  }
}

TEST(PendingMarks, FlushEmptiesTheList) {
  PendingMarks pending;
  pending.Collect("\xCC\x81", 230);
  pending.Collect("\xCC\x84", 230);
  // The size counts marks, not octets: two marks of two octets each give 2 here and four octets
  // from Flush.
  EXPECT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending.Flush(), "\xCC\x81\xCC\x84");
  EXPECT_TRUE(pending.empty());
  // Flushing an empty list is allowed and gives an empty string, so a caller need not ask empty()
  // first.
  EXPECT_EQ(pending.Flush(), "");
  // Six marks and more: nothing is lost when the list grows.
  for (int i = 0; i < 12; ++i) pending.Collect("\xCC\xA3", 220);
  // Twelve marks of two octets make 24. The list was flushed before, so this also shows that it
  // can be filled again after a Flush.
  EXPECT_EQ(pending.Flush().size(), 24u);
}

TEST(MarkClasses, ReadsWholeEntriesOnly) {
  const MarkClasses classes(kUtf8ClassList);
  EXPECT_EQ(classes.ClassOf("\xCC\x89"), 230);
  EXPECT_EQ(classes.ClassOf("\xCC\x95"), 232);
  EXPECT_EQ(classes.ClassOf("\xCC\xA7"), 202);
  EXPECT_EQ(classes.ClassOf("\xEF\xB8\xA3"), 220);
  EXPECT_EQ(classes.ClassOf("\xCD\x85"), 220);
  // The first octet of many entries is no mark by itself. A plain substring search in the list
  // would find it, and would find the digits "230" of the next check as well.
  EXPECT_EQ(classes.ClassOf("\xCC"), -1);
  EXPECT_EQ(classes.ClassOf("230"), -1);
  EXPECT_EQ(classes.ClassOf(""), -1);
  // The same reader takes a list of one-octet marks. The literals are split because a hex escape
  // runs on over hex digits: written together, "\xE2230" would be one escape too large for a char.
  const MarkClasses marc8("\xE2" "230" "\xF0" "202");
  EXPECT_EQ(marc8.ClassOf("\xE2"), 230);
  EXPECT_EQ(marc8.ClassOf("\xF0"), 202);
  EXPECT_TRUE(MarkClasses("").empty());
}

// The Vietnamese letters with two marks: as one character, as the letter
// and its marks in Unicode's order (the mark nearest the letter first), and
// in MARC-8, where the marks stand in front of the letter in the same order.
// A mark below comes first in both, as its class is lower.
struct VietnameseLetter {
  const char* name;
  const char* precomposed;
  const char* decomposed;
  const char* marc8;
};

// In U+1EAD the dot below (class 220) precedes the circumflex (230), so the marks are CC A3, CC 82
// in UTF-8 and F2, E3 in MARC-8. In U+1EA5 both marks are 230 and the circumflex, nearest the
// letter, stays first: E3, E2. The peers' answers are matched to these rows by index.
const VietnameseLetter kVietnameseLetters[] = {
    {"U+1EA5 a circumflex acute", "\xE1\xBA\xA5", "a\xCC\x82\xCC\x81", "\xE3\xE2" "a"},
    {"U+1EA7 a circumflex grave", "\xE1\xBA\xA7", "a\xCC\x82\xCC\x80", "\xE3\xE1" "a"},
    {"U+1EA9 a circumflex hook above", "\xE1\xBA\xA9", "a\xCC\x82\xCC\x89", "\xE3\xE0" "a"},
    {"U+1EAB a circumflex tilde", "\xE1\xBA\xAB", "a\xCC\x82\xCC\x83", "\xE3\xE4" "a"},
    {"U+1EAD a circumflex dot below", "\xE1\xBA\xAD", "a\xCC\xA3\xCC\x82", "\xF2\xE3" "a"},
    {"U+1EAF a breve acute", "\xE1\xBA\xAF", "a\xCC\x86\xCC\x81", "\xE6\xE2" "a"},
    {"U+1EB1 a breve grave", "\xE1\xBA\xB1", "a\xCC\x86\xCC\x80", "\xE6\xE1" "a"},
    {"U+1EB3 a breve hook above", "\xE1\xBA\xB3", "a\xCC\x86\xCC\x89", "\xE6\xE0" "a"},
    {"U+1EB5 a breve tilde", "\xE1\xBA\xB5", "a\xCC\x86\xCC\x83", "\xE6\xE4" "a"},
    {"U+1EB7 a breve dot below", "\xE1\xBA\xB7", "a\xCC\xA3\xCC\x86", "\xF2\xE6" "a"},
    {"U+1EBF e circumflex acute", "\xE1\xBA\xBF", "e\xCC\x82\xCC\x81", "\xE3\xE2" "e"},
    {"U+1EC1 e circumflex grave", "\xE1\xBB\x81", "e\xCC\x82\xCC\x80", "\xE3\xE1" "e"},
    {"U+1EC3 e circumflex hook above", "\xE1\xBB\x83", "e\xCC\x82\xCC\x89", "\xE3\xE0" "e"},
    {"U+1EC5 e circumflex tilde", "\xE1\xBB\x85", "e\xCC\x82\xCC\x83", "\xE3\xE4" "e"},
    {"U+1EC7 e circumflex dot below", "\xE1\xBB\x87", "e\xCC\xA3\xCC\x82", "\xF2\xE3" "e"},
    {"U+1ED1 o circumflex acute", "\xE1\xBB\x91", "o\xCC\x82\xCC\x81", "\xE3\xE2" "o"},
    {"U+1ED3 o circumflex grave", "\xE1\xBB\x93", "o\xCC\x82\xCC\x80", "\xE3\xE1" "o"},
    {"U+1ED5 o circumflex hook above", "\xE1\xBB\x95", "o\xCC\x82\xCC\x89", "\xE3\xE0" "o"},
    {"U+1ED7 o circumflex tilde", "\xE1\xBB\x97", "o\xCC\x82\xCC\x83", "\xE3\xE4" "o"},
    {"U+1ED9 o circumflex dot below", "\xE1\xBB\x99", "o\xCC\xA3\xCC\x82", "\xF2\xE3" "o"},
    {"U+1EA4 A circumflex acute", "\xE1\xBA\xA4", "A\xCC\x82\xCC\x81", "\xE3\xE2" "A"},
    {"U+1EA6 A circumflex grave", "\xE1\xBA\xA6", "A\xCC\x82\xCC\x80", "\xE3\xE1" "A"},
    {"U+1EA8 A circumflex hook above", "\xE1\xBA\xA8", "A\xCC\x82\xCC\x89", "\xE3\xE0" "A"},
    {"U+1EAA A circumflex tilde", "\xE1\xBA\xAA", "A\xCC\x82\xCC\x83", "\xE3\xE4" "A"},
    {"U+1EAC A circumflex dot below", "\xE1\xBA\xAC", "A\xCC\xA3\xCC\x82", "\xF2\xE3" "A"},
    {"U+1EAE A breve acute", "\xE1\xBA\xAE", "A\xCC\x86\xCC\x81", "\xE6\xE2" "A"},
    {"U+1EB0 A breve grave", "\xE1\xBA\xB0", "A\xCC\x86\xCC\x80", "\xE6\xE1" "A"},
    {"U+1EB2 A breve hook above", "\xE1\xBA\xB2", "A\xCC\x86\xCC\x89", "\xE6\xE0" "A"},
    {"U+1EB4 A breve tilde", "\xE1\xBA\xB4", "A\xCC\x86\xCC\x83", "\xE6\xE4" "A"},
    {"U+1EB6 A breve dot below", "\xE1\xBA\xB6", "A\xCC\xA3\xCC\x86", "\xF2\xE6" "A"},
    {"U+1EBE E circumflex acute", "\xE1\xBA\xBE", "E\xCC\x82\xCC\x81", "\xE3\xE2" "E"},
    {"U+1EC0 E circumflex grave", "\xE1\xBB\x80", "E\xCC\x82\xCC\x80", "\xE3\xE1" "E"},
    {"U+1EC2 E circumflex hook above", "\xE1\xBB\x82", "E\xCC\x82\xCC\x89", "\xE3\xE0" "E"},
    {"U+1EC4 E circumflex tilde", "\xE1\xBB\x84", "E\xCC\x82\xCC\x83", "\xE3\xE4" "E"},
    {"U+1EC6 E circumflex dot below", "\xE1\xBB\x86", "E\xCC\xA3\xCC\x82", "\xF2\xE3" "E"},
    {"U+1ED0 O circumflex acute", "\xE1\xBB\x90", "O\xCC\x82\xCC\x81", "\xE3\xE2" "O"},
    {"U+1ED2 O circumflex grave", "\xE1\xBB\x92", "O\xCC\x82\xCC\x80", "\xE3\xE1" "O"},
    {"U+1ED4 O circumflex hook above", "\xE1\xBB\x94", "O\xCC\x82\xCC\x89", "\xE3\xE0" "O"},
    {"U+1ED6 O circumflex tilde", "\xE1\xBB\x96", "O\xCC\x82\xCC\x83", "\xE3\xE4" "O"},
    {"U+1ED8 O circumflex dot below", "\xE1\xBB\x98", "O\xCC\xA3\xCC\x82", "\xF2\xE3" "O"},
};

// GoogleTest builds a new fixture for each test, so character sets chosen on record_ in one test
// don't reach the next. Members are constructed in the order they are declared, so settings_
// exists before record_ and outlives it.
class StackedMarks : public ::testing::Test {
 protected:
  std::string ToUtf8(const std::string& marc8) { return testing::OursInUtf8(record_, marc8); }
  std::string ToMarc8(const std::string& utf8) { return testing::OursInMarc8(record_, utf8); }
  // A peer's MARC-8 and UTF-8 of every letter are ours.
  void ExpectThePeers(const std::vector<std::string>& to_marc8, const std::vector<std::string>& to_utf8) {
    // The loop below indexes both lists by the row of the table, so a peer that returned too few
    // texts must stop here. A fatal ASSERT needs a function returning void, and it leaves this
    // helper but not the test that called it.
    ASSERT_EQ(to_marc8.size(), std::size(kVietnameseLetters));
    ASSERT_EQ(to_utf8.size(), std::size(kVietnameseLetters));
    for (std::size_t i = 0; i < std::size(kVietnameseLetters); ++i) {
      const VietnameseLetter& letter = kVietnameseLetters[i];
      SCOPED_TRACE(letter.name);
      // Our side starts from the precomposed letter whichever form the peer was given, as both
      // forms must lead to the same MARC-8.
      EXPECT_EQ(ToMarc8(letter.precomposed), to_marc8[i]);
      EXPECT_EQ(ToUtf8(letter.marc8), to_utf8[i]);
    }
  }
  // Takes a pointer to member, so one function can give any text column of the table. The order of
  // the rows is kept, which ExpectThePeers relies on.
  static std::vector<std::string> Column(const char* VietnameseLetter::*column) {
    std::vector<std::string> texts;
    for (const VietnameseLetter& letter : kVietnameseLetters) texts.emplace_back(letter.*column);
    return texts;
  }

  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// MARC-8 turns into the decomposed form, while both UTF-8 forms turn into the same MARC-8. A
// precomposed letter sent there and back therefore returns as letter and marks, not as the one
// character.
TEST_F(StackedMarks, VietnameseLettersKeepTheOrderOfTheirMarksBothWays) {
  for (const VietnameseLetter& letter : kVietnameseLetters) {
    SCOPED_TRACE(letter.name);
    EXPECT_EQ(ToUtf8(letter.marc8), letter.decomposed);
    EXPECT_EQ(ToMarc8(letter.decomposed), letter.marc8);
    EXPECT_EQ(ToMarc8(letter.precomposed), letter.marc8);
  }
}

// "Tiếng" as a real record holds it, read into UTF-8 and written back.
TEST_F(StackedMarks, AWordOfARealRecordReadsAsItMeans) {
  record_.SetCharacterSetIn("M");
  record_.SetCharacterSetOut("U");
  // The character sets are chosen before the record is handed over. The literals are split after
  // 1F and E2 because the "a" and "e" that follow are hex digits and would be read into the
  // escape.
  record_.SetMarcRecordIn(testing::BuildRecord("00000nam  2200000   4500",
                                               {{"008", "000101s2000    vm            000 0 vie d"},
                                                {"245", "10\x1F" "aTi\xE3\xE2" "eng Vi\xF2\xE3" "et."}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  // The marks move from before the letter to behind it and keep their order: E3 E2 e becomes e, CC
  // 82, CC 81. The expected text starts at the delimiter, without the indicators "10".
  EXPECT_EQ(record_.FldText(), "\x1F" "aTie\xCC\x82\xCC\x81ng Vie\xCC\xA3\xCC\x82t.");
  // Only the output set changes; the record is not read in again. The field is looked up once
  // more, and its text must be the same octets that were put into the record.
  record_.SetCharacterSetOut("M");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aTi\xE3\xE2" "eng Vi\xF2\xE3" "et.");
}

TEST_F(StackedMarks, VietnameseLettersAgreeWithYaz) {
  // GTEST_SKIP returns from the test body, so the peer is not run where it is not installed, and
  // the test is reported as skipped instead of passed.
  if (!testing::HaveCommand("yaz-iconv")) GTEST_SKIP() << "yaz-iconv not installed";
  // yaz writes the letters from their decomposed form only.
  ExpectThePeers(testing::YazIconvTexts(Column(&VietnameseLetter::decomposed), "utf8", "marc8"),
                 testing::YazIconvTexts(Column(&VietnameseLetter::marc8), "marc8", "utf8"));
}

TEST_F(StackedMarks, VietnameseLettersAgreeWithMarcCharset) {
  if (!testing::HaveMarcCharset()) GTEST_SKIP() << "MARC::Charset not installed";
  // Unlike yaz, this peer is given the precomposed letters. Its MARC-8 and UTF-8 are held against
  // the same results of ours.
  ExpectThePeers(testing::MarcCharsetTexts(Column(&VietnameseLetter::precomposed), UTF8_TO_MARC8_PERL),
                 testing::MarcCharsetTexts(Column(&VietnameseLetter::marc8), MARC8_TO_UTF8_PERL));
}

}  // namespace
}  // namespace marc::convert
