// A held UTF-8 record written in MARC-8 when its output set changes: which
// fields are written back, the 066 field and leader/09.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::BuildRecord;
using testing::TestField;

// Offset 9 holds "a", so a blank found there later shows that the change of output set rewrote the
// leader.
const std::string kUtf8Leader = "00000nam a2200000   4500";
const std::string k008 = "000101s2000    xx            000 0 eng d";
const std::string kAlef = "\xD7\x90";
const std::string kArabicAlef = "\xD8\xA7";
const std::string kCyrillicA = "\xD0\xB0";

// The text starts at the first delimiter: the indicators given to the builder, such as "10", are
// not part of it.
struct Field {
  std::string tag;
  std::string text;
  bool operator==(const Field&) const = default;
};

// GoogleTest finds this by argument-dependent lookup; PrintToString escapes the control and
// non-ASCII octets, so a failed comparison stays readable.
void PrintTo(const Field& f, std::ostream* os) { *os << f.tag << " " << ::testing::PrintToString(f.text); }

class RecordFromUtf8 : public ::testing::Test {
 protected:
  // Reads the fields in UTF-8 and sets the output letter; the fields as held.
  std::vector<Field> Translate(const std::vector<TestField>& fields, const char* letter = "M") {
    // "U" must be set before the record is read: the fields are then held in UTF-8, and the later
    // change of letter is what converts them. It also undoes the letter left by an earlier call on
    // the same record.
    record_.SetCharacterSetOut("U");
    record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, fields));
    EXPECT_EQ(record_.IsMarcErrorText(), "");
    record_.SetCharacterSetOut(letter);
    std::vector<Field> held;
    // The top lies in front of the first field, so one move is needed before anything is read.
    for (bool more = record_.FldMoveTop() && record_.FldMoveNext(true); more; more = record_.FldMoveNext(true)) {
      held.push_back({record_.FldTag(), record_.FldText()});
    }
    return held;
  }

  // Declared before the record so that it is constructed first and destroyed last.
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(RecordFromUtf8, AsciiFieldsAreNotWrittenBack) {
  // The literals are split after \x1F because a hex escape would otherwise take the following "a"
  // as another digit.
  const auto held = Translate({{"008", k008}, {"245", "10\x1F" "aPlain title."}, {"500", "  \x1F" "aNote."}});
  EXPECT_FALSE(record_.MarcRecordTranslated());
  // The leader changes even though no field had to be written back.
  EXPECT_EQ(record_.Leader().substr(9, 1), " ");
  EXPECT_EQ(held.size(), 3u);
}

TEST_F(RecordFromUtf8, ACharacterWithoutAFormIsWrittenAsItsReference) {
  const auto held = Translate({{"008", k008}, {"245", "10\x1F" "aPlain."}, {"500", "  \x1F" "aSmile \xE2\x98\xBA"}});
  EXPECT_TRUE(record_.MarcRecordTranslated());
  EXPECT_EQ(held.back(), (Field{"500", "\x1F" "aSmile &#x263a;"}));
}

TEST_F(RecordFromUtf8, ControlFieldsStayAsTheyAre) {
  // The same kind of octets get two treatments: \xC3\xA9 stays UTF-8 in the 001, while \xC3\xAB in
  // the 245 becomes the mark \xE8 in front of a plain "e".
  const auto held = Translate({{"001", "ocm\xC3\xA9"}, {"008", k008}, {"245", "10\x1F" "aZo\xC3\xAB"}});
  EXPECT_EQ(held[0], (Field{"001", "ocm\xC3\xA9"}));
  EXPECT_EQ(held[2], (Field{"245", "\x1F" "aZo\xE8" "e"}));
}

TEST_F(RecordFromUtf8, The066ListsTheScriptsOf880FieldsInTheOrderMet) {
  struct Case {
    const char* name;
    std::vector<TestField> fields;
    std::string want_066;  // "" for none
  };
  // A script is listed once, at its first 880: Hebrew, Arabic, Hebrew gives (2 then (3, in two
  // subfields c of a single 066.
  const Case kCases[] = {
      {"no 880: the old 066 goes", {{"008", k008}, {"066", "  \x1F" "c(N"}, {"245", "10\x1F" "aTitle"}}, ""},
      {"Hebrew, then Arabic, then Hebrew again",
       {{"008", k008},
        {"245", "10\x1F" "6880-01\x1F" "aTitle"},
        {"880", "10\x1F" "6245-01\x1F" "a" + kAlef},
        {"880", "10\x1F" "6246-02\x1F" "a" + kArabicAlef},
        {"880", "10\x1F" "6500-03\x1F" "a" + kAlef}},
       "\x1F" "c(2\x1F" "c(3"},
      {"extended Cyrillic alone lists nothing",
       {{"008", k008}, {"880", "10\x1F" "6245-01\x1F" "a\xD1\x91"}}, ""},
      {"Cyrillic outside 880 lists nothing", {{"008", k008}, {"245", "10\x1F" "a" + kCyrillicA}}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The returned fields are not needed; the call reloads the record, so no case sees the 066 of
    // the one before.
    Translate(c.fields);
    if (c.want_066.empty()) {
      EXPECT_FALSE(record_.FldFindFirst("066", ""));
    } else {
      ASSERT_TRUE(record_.FldFindFirst("066", ""));
      EXPECT_EQ(record_.FldInd(), "  ");
      EXPECT_EQ(record_.FldText(), c.want_066);
      EXPECT_FALSE(record_.FldFindNext("066", ""));
    }
    EXPECT_EQ(record_.Leader().substr(9, 1), " ");
  }
}

TEST_F(RecordFromUtf8, Subfield6OfAn880NamesItsScript) {
  // The 880 comes in with a code that does not fit its text, (3 with orientation r. The Cyrillic
  // letter replaces both with (N and no orientation.
  const auto held = Translate({{"008", k008},
                               {"245", "10\x1F" "6880-01\x1F" "aTitle"},
                               {"880", "10\x1F" "6245-01/(3/r\x1F" "a" + kCyrillicA}});
  EXPECT_EQ(held[2], (Field{"880", "\x1F" "6245-01/(N\x1F" "a\x1B(NA\x1B(B"}));
}

TEST_F(RecordFromUtf8, TheCursorStaysOnItsField) {
  // The 100 needs rewriting and the 245 does not, so the conversion has work on a field other than
  // the cursor's. Pointers count from 0, which makes 2 the 245.
  record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"008", k008}, {"100", "1 \x1F" "aZo\xC3\xAB"}, {"245", "10\x1F" "aT"}}));
  record_.SetFldPointer(2);
  record_.SetCharacterSetOut("M");
  EXPECT_EQ(record_.FldPointer(), 2);
  EXPECT_EQ(record_.FldTag(), "245");
}

// Under "O" and "V" every character is written for that variant.
TEST_F(RecordFromUtf8, TheVariantsWriteTheirOwnOctets) {
  const std::vector<TestField> fields = {{"008", k008}, {"245", "10\x1F" "a\xE2\x84\x93 \xCE\xB1 \xC2\xB0"}};
  // V has a single octet for the script l, the alpha and the degree sign. O has none for alpha,
  // which goes through the Greek set with an escape on either side.
  EXPECT_EQ(Translate(fields, "V").back(), (Field{"245", "\x1F" "a\xA0 \xAF \x90"}));
  EXPECT_EQ(Translate(fields, "O").back(), (Field{"245", "\x1F" "a\xBE \x1B(Sa\x1B(B \xC0"}));
}

// Code page 1252 output writes code page 1252 octets: a letter and its mark
// as the precomposed letter where the code page has one; what the code page
// lacks becomes its reference. iconv reads the result as the characters meant.
TEST_F(RecordFromUtf8, CodePage1252OutputDecodesWithIconv) {
  if (!testing::HaveCommand("iconv")) GTEST_SKIP() << "iconv not installed";
  const auto held = Translate({{"008", k008},
                               {"066", "  \x1F" "c(N"},
                               {"245", "10\x1F" "aZo\xC3\xAB \xC3\x86 \xE2\x82\xAC 5 \xE2\x80\xA0\xE2\x84\xA2 "
                                       "S\xCC\x8C" "evc\xCC\x8C\xC3\xADk \xC5\x91 \xCE\xB1"}},
                              "L");
  EXPECT_FALSE(record_.FldFindFirst("066", ""));
  EXPECT_EQ(record_.Leader().substr(9, 1), " ");
  ASSERT_EQ(held.back().tag, "245");
  const std::string cp1252 = held.back().text;
  // S with caron exists in the code page and becomes \x8A; c with caron does not, so the letter
  // stays and its mark follows as &#x030c;. The precomposed U+0151 is likewise split into "o" and
  // a reference.
  EXPECT_EQ(cp1252, "\x1F" "aZo\xEB \xC6 \x80 5 \x86\x99 \x8A" "evc&#x030c;\xEDk o&#x030b; &#x03b1;");
  const testing::TempDir dir;
  // Skips the delimiter and the subfield code.
  testing::WriteFileBytes(dir.path() / "text", cp1252.substr(2));
  // The references are plain ASCII and pass through iconv unchanged. S with caron comes back
  // precomposed, not as the pair that was read in.
  EXPECT_EQ(testing::RunCommand("iconv -f CP1252 -t UTF-8 '" + (dir.path() / "text").string() + "'"),
            "Zo\xC3\xAB \xC3\x86 \xE2\x82\xAC 5 \xE2\x80\xA0\xE2\x84\xA2 \xC5\xA0" "evc&#x030c;\xC3\xADk o&#x030b; &#x03b1;");
}

}  // namespace
}  // namespace marc
