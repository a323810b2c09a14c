// The decomposition of the data fields of UTF-8 records as they are read, and
// the preference of the sibling cataloguing tool that switches it off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::SplitRecords;
using marc::testing::TestField;

// Octet 9 of the 24-octet leader names the character coding in MARC 21: "a" here for Unicode, a
// blank in the leader below for MARC-8. The decomposition depends on that difference, so the
// blanks in both strings must keep their places.
constexpr char kUtf8Leader[] = "00000nam a2200000 a 4500";
constexpr char kMarc8Leader[] = "00000nam  2200000 a 4500";

std::string UtfRecord(const std::vector<TestField>& fields) {
  return BuildRecord(kUtf8Leader, fields);
}

// The text of the first field with this tag; "" when there is none.
std::string FieldText(Utf8MarcRecordClass& record, const char* tag) {
  // The search moves the field cursor, and a successful call leaves it on the field found. A
  // missing field and one with empty text both give "", so this cannot prove that a field is
  // there. For data fields the text starts at the first delimiter, without the indicators.
  return record.FldFindFirst(tag, "") ? record.FldText() : std::string();
}

// The value goes in as given, with no trimming or quoting, so callers can test surrounding blanks.
// It must be written before an object's first decomposition, since the object does not look at the
// file again afterwards.
void WritePreference(const marc::testing::TempSettingsFolder& settings, const std::string& value) {
  marc::testing::WriteFileBytes(settings.path() / "Quillbeck.INI",
                                "[Preferences]\r\nBypassAutoDecompose=" + value + "\r\n");
}

// The precomposed letters in 001 and 008 are there to show that control fields stay as they came,
// and 500 is a data field with nothing to replace. The literals are split behind escapes because a
// hex escape takes in every hex digit that follows: "\x1F" and "a" written together would be read
// as one escape.
const std::vector<TestField> kCafeFields = {
    {"001", "caf\xC3\xA9 001"},
    {"005", "20240101000000.0"},
    {"008", "240101s2024    fr \xC3\xA9         000 0 fre d"},
    {"100", "1 \x1F" "aM\xC3\xBCller, J\xC3\xBCrgen."},
    {"245", "10\x1F" "aCaf\xC3\xA9 :\x1F" "bplain subtitle."},
    {"500", "  \x1F" "aNothing special."},
    {"880", "10\x1F" "6245-01\x1F" "aCaf\xC3\xA9 \xD0\xB9"},
};

TEST(AutoDecomposeRecord, DataFieldsAreDecomposedControlFieldsNot) {
  // The folder is declared before the record so that it outlives it, and it holds no preference
  // file, which leaves the decomposition on.
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(UtfRecord(kCafeFields));
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_TRUE(record.CharactersDecomposed());
  EXPECT_EQ(FieldText(record, "001"), "caf\xC3\xA9 001");
  EXPECT_EQ(FieldText(record, "008"), "240101s2024    fr \xC3\xA9         000 0 fre d");
  EXPECT_EQ(FieldText(record, "100"), "\x1F" "aMu\xCC\x88ller, Ju\xCC\x88rgen.");
  EXPECT_EQ(FieldText(record, "245"), "\x1F" "aCafe\xCC\x81 :\x1F" "bplain subtitle.");
  EXPECT_EQ(FieldText(record, "500"), "\x1F" "aNothing special.");
  // The rule reaches beyond Latin letters: D0 B9, the Cyrillic short i, becomes D0 B8 with the
  // breve CC 86. The linkage subfield in front of it comes out unchanged.
  EXPECT_EQ(FieldText(record, "880"), "\x1F" "6245-01\x1F" "aCafe\xCC\x81 \xD0\xB8\xCC\x86");
  // The indicators stay with the rebuilt field.
  ASSERT_TRUE(record.FldFindFirst("245", ""));
  // The field text leaves the indicators out, so the comparisons above would not notice if they
  // were lost.
  EXPECT_EQ(record.FldInd(), "10");
  // The reading ends on the first field.
  record.FldMoveFirst(true);
  EXPECT_EQ(record.FldTag(), "001");
}

TEST(AutoDecomposeRecord, ComparisonFormOfAReadCafeHasItsE) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(UtfRecord(kCafeFields));
  ASSERT_TRUE(record.FldFindFirst("245", ""));
  ASSERT_TRUE(record.SfdFindFirst("a", ""));
  // The stored text is "Cafe", a combining acute and " :". The comparison form drops the mark and
  // the closing punctuation and puts the rest in capitals.
  EXPECT_EQ(record.SfdNorm(), "CAFE");
  // The same form serves as a search key, and it finds the field although a subfield b follows the
  // title.
  EXPECT_TRUE(record.FldFindFirst("245", "CAFE"));
}

TEST(AutoDecomposeRecord, WrittenBackDecomposed) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(UtfRecord({{"001", "1"}, {"245", "10\x1F" "a\xC3\x85r."}}));
  // The letter grows from two octets (C3 85) to three (41 CC 8A), so the lengths in leader and
  // directory have to follow. Comparing with a record built from the decomposed text checks these
  // along with the data. Octets 22 and 23 are the last two of the leader and are expected to be
  // "00".
  EXPECT_EQ(record.MarcRecordOut(),
            UtfRecord({{"001", "1"}, {"245", "10\x1F" "aA\xCC\x8Ar."}}).replace(22, 2, "00"));
}

TEST(AutoDecomposeRecord, ALetterAnywhereInAFieldIsFound) {
  // The letter to decompose alone in a field of ASCII otherwise: at the
  // start or end of a long subfield, right behind a delimiter, after a run
  // of blanks, and in a field whose one other subfield stands past a
  // sixteen-octet run. Each field of ASCII alone around it stays as it was.
  struct Case {
    const char* name;
    // The body starts with the two indicators, while the wanted text starts at the first
    // delimiter, because that is what the field text returns.
    const char* body;
    const char* want;
  };
  // In the "sixteen octets on" row, the delimiter, the code and fourteen characters make sixteen
  // octets, so the letter begins right after them. In the "behind blanks" row, the wanted text has
  // no blanks left between the code and the letter.
  const Case kCases[] = {
      {"end of a long text", "10\x1F" "aabcdefghijklmnopqrstuvwxyz\xC3\xA9",
       "\x1F" "aabcdefghijklmnopqrstuvwxyze\xCC\x81"},
      {"start of a long text", "10\x1F" "a\xC3\xA9" "abcdefghijklmnopqrstuvwxyz",
       "\x1F" "ae\xCC\x81" "abcdefghijklmnopqrstuvwxyz"},
      {"sixteen octets on", "10\x1F" "a0123456789abcd\xC3\xA9",
       "\x1F" "a0123456789abcde\xCC\x81"},
      {"behind blanks", "10\x1F" "aab\x1F" "b                  \xC3\xA9",
       "\x1F" "aab\x1F" "be\xCC\x81"},
      {"past a long subfield", "10\x1F" "aabcdefghijklmnopqrstuvwxyz\x1F" "b\xC3\xA9",
       "\x1F" "aabcdefghijklmnopqrstuvwxyz\x1F" "be\xCC\x81"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(UtfRecord({{"001", "7"},
                                      {"500", "  \x1F" "aPlain text of some length."},
                                      {"245", c.body},
                                      {"520", "  \x1F" "aMore plain text."}}));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    EXPECT_TRUE(record.CharactersDecomposed());
    EXPECT_EQ(FieldText(record, "245"), c.want);
    EXPECT_EQ(FieldText(record, "500"), "\x1F" "aPlain text of some length.");
    EXPECT_EQ(FieldText(record, "520"), "\x1F" "aMore plain text.");
  }
}

// The texts of the subfields of one field, in order, read with the cursor.
std::vector<std::string> SubfieldTexts(Utf8MarcRecordClass& record, const char* tag) {
  // Moving to the top puts the cursor ahead of the first subfield, so the first step in the loop
  // lands on it. Each entry is an owned string such as "a=abc" and does not depend on later cursor
  // moves. A field that is not found gives an empty list.
  std::vector<std::string> texts;
  if (!record.FldFindFirst(tag, "") || !record.SfdMoveTop()) return texts;
  while (record.SfdMoveNext()) texts.push_back(std::string(record.SfdCode()) + "=" + std::string(record.SfdText()));
  return texts;
}

TEST(AutoDecomposeRecord, OnlyTheSubfieldsWithALetterToReplaceChange) {
  // Fields in which some subfields hold octets outside ASCII and only some
  // of those a character that is replaced; the others come out as they were.
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> want;
    // False in the rows that hold octets above 7F but no character to replace: finding such octets
    // is not enough to raise the flag.
    bool decomposed;
  };
  // The row with the longest replacements covers growth from two octets to five (C7 AC) and from
  // three to five (E1 BB 87). For the latter the circumflex CC 82 comes before the dot below CC
  // A3, the reverse of Unicode's canonical order, so a general normalizer would not give these
  // results.
  const Case kCases[] = {
      {"one letter among ASCII subfields", "10\x1F" "aabc\x1F" "bM\xC3\xBCller\x1F" "cdef",
       {"a=abc", "b=Mu\xCC\x88ller", "c=def"}, true},
      {"letter in the first subfield", "10\x1F" "a\xC3\xA9t\xC3\xA9\x1F" "bplain\x1F" "cplain too",
       {"a=e\xCC\x81te\xCC\x81", "b=plain", "c=plain too"}, true},
      {"letter in the last subfield", "10\x1F" "aplain\x1F" "bplain too\x1F" "cna\xC3\xAFve",
       {"a=plain", "b=plain too", "c=nai\xCC\x88ve"}, true},
      {"Greek beside a letter", "10\x1F" "a\xCE\xB1\xCE\xB2\xCE\xB3\x1F" "b\xC3\xA9",
       {"a=\xCE\xB1\xCE\xB2\xCE\xB3", "b=e\xCC\x81"}, true},
      {"a letter beside CJK and combining marks",
       "10\x1F" "a\xE6\x9D\xB1\xE4\xBA\xAC\x1F" "be\xCC\x81\x1F" "c\xC3\xB1" "and\xC3\xBA",
       {"a=\xE6\x9D\xB1\xE4\xBA\xAC", "b=e\xCC\x81", "c=n\xCC\x83" "andu\xCC\x81"}, true},
      {"high octets that no row replaces", "10\x1F" "a\xCE\xB1\xCE\xB2\x1F" "bcafe\xCC\x81\x1F" "c\xE6\x9D\xB1",
       {"a=\xCE\xB1\xCE\xB2", "b=cafe\xCC\x81", "c=\xE6\x9D\xB1"}, false},
      {"ill-formed octets alone", "10\x1F" "a\x80\xBF\x1F" "bab\xC3",
       {"a=\x80\xBF", "b=ab\xC3"}, false},
      {"every subfield changed, the longest replacements",
       "10\x1F" "a\xC7\xAC\xC7\xAC\x1F" "b\xC7\xAC\x1F" "c\xE1\xBB\x87x\x1F" "d\xC3\x85",
       {"a=O\xCC\xA8\xCC\x84O\xCC\xA8\xCC\x84", "b=O\xCC\xA8\xCC\x84", "c=e\xCC\x82\xCC\xA3x", "d=A\xCC\x8A"},
       true},
      {"beside a linkage subfield", "10\x1F" "6880-01\x1F" "aplain\x1F" "b\xC3\xA9",
       {"6=880-01", "a=plain", "b=e\xCC\x81"}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(UtfRecord({{"001", "8"},
                                      {"245", c.body},
                                      {"500", "  \x1F" "aPlain text of some length."}}));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    EXPECT_EQ(record.CharactersDecomposed(), c.decomposed);
    EXPECT_EQ(SubfieldTexts(record, "245"), c.want);
    // The field behind the changed one is read as well, since a wrong length in the changed field
    // could show up in its neighbour.
    EXPECT_EQ(SubfieldTexts(record, "500"), std::vector<std::string>{"a=Plain text of some length."});
  }
}

TEST(AutoDecomposeRecord, TextsKeptWhereTheRoomIsCompactedWhileARecordIsRead) {
  // Fields whose decomposed texts, together, pass the room the texts of a
  // record are first kept in, so that it is compacted between two fields,
  // read twice into one object: every field comes out whole each time.
  std::vector<TestField> fields = {{"001", "9"}};
  std::vector<TestField> want = {{"001", "9"}};
  // Builds long texts from a short unit, so that the read and the wanted form differ only in the
  // unit passed.
  const auto repeated = [](const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  // Each field goes from about 6,000 octets to about 8,500: 1500 letters grow from 3000 to 4500
  // octets, and 1000 pairs from 3000 to 4000. That stays below the 9999 octets a directory entry
  // can state, and ten such fields stay below the record limit after decomposition too.
  for (int f = 0; f < 10; ++f) {
    const std::string tag = std::to_string(500 + f);
    // Four subfields: three letters to replace, the second one ASCII.
    fields.push_back({tag, "  \x1F" "a" + repeated("\xC3\xA9", 1500) + "\x1F" "b" + tag + "\x1F" "c" +
                               repeated("x\xC3\xBC", 1000) + "\x1F" "d\xC3\x85" + tag});
    want.push_back({tag, "  \x1F" "a" + repeated("e\xCC\x81", 1500) + "\x1F" "b" + tag + "\x1F" "c" +
                             repeated("xu\xCC\x88", 1000) + "\x1F" "dA\xCC\x8A" + tag});
  }
  const std::string record_in = UtfRecord(fields);
  // The leader states the record length in five digits, so a longer record could not be written.
  // Raising the repeat counts has to respect this for the decomposed record as well.
  ASSERT_LT(record_in.size(), 99999u);
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // The object is kept across both rounds, so the second read starts with the texts of the first
  // already held.
  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE(read);
    record.SetMarcRecordIn(record_in);
    ASSERT_EQ(record.IsMarcErrorText(), "");
    EXPECT_TRUE(record.CharactersDecomposed());
    EXPECT_EQ(record.MarcRecordOut(), UtfRecord(want).replace(22, 2, "00"));
    ASSERT_TRUE(record.FldFindFirst("509", ""));
    ASSERT_TRUE(record.SfdFindFirst("d", ""));
    // The last subfield of the last field, read through the cursor, checks the held text itself
    // and not just the written record.
    EXPECT_EQ(record.SfdText(), "A\xCC\x8A" "509");
  }
}

TEST(AutoDecomposeRecord, NothingToDecomposeLeavesTheFlagDown) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(UtfRecord(kCafeFields));
  // The flag has to be up first: only then does its being down after the next read show that each
  // read sets it anew.
  ASSERT_TRUE(record.CharactersDecomposed());
  // Combining marks, Greek and Cyrillic other than the short i have no row.
  record.SetMarcRecordIn(UtfRecord(
      {{"001", "2"}, {"245", "10\x1F" "aCafe\xCC\x81 \xCE\xAC \xD0\x81 \xE6\x9D\xB1"}}));
  EXPECT_FALSE(record.CharactersDecomposed());
  // CE AC and D0 81 do have canonical decompositions in Unicode, yet they are expected to stay.
  // The replacements are narrower than full normalization, and widening them would break this.
  EXPECT_EQ(FieldText(record, "245"), "\x1F" "aCafe\xCC\x81 \xCE\xAC \xD0\x81 \xE6\x9D\xB1");
}

TEST(AutoDecomposeRecord, AlveolarClickStaysALetter) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // The accented letter in the same field makes the decomposition really change this field, so the
  // click letter is shown to come through a field that was altered.
  record.SetMarcRecordIn(UtfRecord({{"001", "4"}, {"100", "1 \x1F" "a!X\xC7\x82" "oo \xC3\xA9."}}));
  EXPECT_TRUE(record.CharactersDecomposed());
  EXPECT_EQ(FieldText(record, "100"), "\x1F" "a!X\xC7\x82" "oo e\xCC\x81.");
  ASSERT_TRUE(record.FldFindFirst("100", ""));
  ASSERT_TRUE(record.SfdMoveTop());
  // If the click letter were taken for a subfield delimiter, the "o" behind it would become a code
  // and the count would be two.
  int subfields = 0;
  while (record.SfdMoveNext()) ++subfields;
  EXPECT_EQ(subfields, 1);
}

TEST(AutoDecomposeRecord, DisableUtf8DecompositionKeepsTheRecordAsItCame) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // The setting has to come before the record is handed over, because the decomposition takes
  // place during the read.
  record.SetDisableUtf8Decomposition(true);
  record.SetMarcRecordIn(UtfRecord(kCafeFields));
  EXPECT_FALSE(record.CharactersDecomposed());
  EXPECT_EQ(FieldText(record, "245"), "\x1F" "aCaf\xC3\xA9 :\x1F" "bplain subtitle.");
  record.SetDisableUtf8Decomposition(false);
  // The record is read again because switching the setting back acts on the next read. The same
  // object then decomposes, so the setting, unlike the preference, can be changed at any time
  // between reads.
  record.SetMarcRecordIn(UtfRecord(kCafeFields));
  EXPECT_TRUE(record.CharactersDecomposed());
}

TEST(AutoDecomposeRecord, Marc8RecordIsNotDecomposed) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // With this setting the text comes out in the octets it went in with. In MARC-8 the acute E2
  // stands before its letter, so the text already consists of letter and mark and would be
  // ill-formed if read as UTF-8.
  record.SetCharacterSetOut("M");
  record.SetMarcRecordIn(
      BuildRecord(kMarc8Leader, {{"001", "5"}, {"245", "10\x1F" "aCaf\xE2" "e"}}));
  EXPECT_FALSE(record.CharactersDecomposed());
  EXPECT_EQ(FieldText(record, "245"), "\x1F" "aCaf\xE2" "e");
}

TEST(AutoDecomposeRecord, PreferenceTrueInAnyLetterCaseSwitchesItOff) {
  struct Case {
    const char* value;
    bool decomposed;
  };
  // Only the word TRUE counts, in any letter case and with blanks around it ignored. Other usual
  // ways to say yes, such as "1" and "yes", leave the decomposition on, and so does an empty
  // value.
  const Case kCases[] = {
      {"TRUE", false}, {"true", false}, {"True", false}, {"tRuE", false},
      // Values are read without surrounding blanks, as every setting is.
      {"  TRUE ", false},
      {"1", true}, {"yes", true}, {"TRUE.", true}, {"", true}, {"FALSE", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("value '") + c.value + "'");
    marc::testing::TempSettingsFolder settings;
    // Written before the object is made, so that its first read already finds the value.
    WritePreference(settings, c.value);
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(UtfRecord(kCafeFields));
    EXPECT_EQ(record.CharactersDecomposed(), c.decomposed);
    EXPECT_EQ(FieldText(record, "245"), c.decomposed
                                            ? "\x1F" "aCafe\xCC\x81 :\x1F" "bplain subtitle."
                                            : "\x1F" "aCaf\xC3\xA9 :\x1F" "bplain subtitle.");
  }
}

TEST(AutoDecomposeRecord, MissingFileSectionOrKeyLeavesItOn) {
  // The null entry stands for no file at all. The second has the right key under another section,
  // the third a similar key under the right section; neither may count as the preference.
  const char* kFiles[] = {
      nullptr,
      "[Other]\r\nBypassAutoDecompose=TRUE\r\n",
      "[Preferences]\r\nBypassAutoDecomposition=TRUE\r\n",
  };
  for (const char* contents : kFiles) {
    SCOPED_TRACE(contents == nullptr ? "no file" : contents);
    marc::testing::TempSettingsFolder settings;
    if (contents != nullptr) {
      marc::testing::WriteFileBytes(settings.path() / "Quillbeck.INI", contents);
    }
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(UtfRecord(kCafeFields));
    EXPECT_TRUE(record.CharactersDecomposed());
  }
}

TEST(AutoDecomposeRecord, PreferenceIsReadOncePerObjectOnItsFirstDecomposition) {
  marc::testing::TempSettingsFolder settings;
  // Both objects share one settings folder and differ only in when they first decompose: one
  // before the file is written, the other after.
  Utf8MarcRecordClass reads_first;
  Utf8MarcRecordClass reads_later;
  // Neither a MARC-8 record nor a read with the decomposition disabled reads
  // the preference.
  reads_later.SetCharacterSetOut("M");
  reads_later.SetMarcRecordIn(BuildRecord(kMarc8Leader, {{"001", "6"}, {"245", "10\x1F" "aA"}}));
  reads_later.SetCharacterSetOut("U");
  reads_later.SetDisableUtf8Decomposition(true);
  reads_later.SetMarcRecordIn(UtfRecord(kCafeFields));
  // Switched back on without reading a record, so that the next read of this object is its first
  // to decompose.
  reads_later.SetDisableUtf8Decomposition(false);

  reads_first.SetMarcRecordIn(UtfRecord(kCafeFields));
  EXPECT_TRUE(reads_first.CharactersDecomposed());

  WritePreference(settings, "TRUE");
  // Read already: the change does not count for this object.
  reads_first.SetMarcRecordIn(UtfRecord(kCafeFields));
  EXPECT_TRUE(reads_first.CharactersDecomposed());
  // Read now, on its first decomposition: off, and the flag stays down.
  reads_later.SetMarcRecordIn(UtfRecord(kCafeFields));
  EXPECT_FALSE(reads_later.CharactersDecomposed());
  EXPECT_EQ(FieldText(reads_later, "245"), "\x1F" "aCaf\xC3\xA9 :\x1F" "bplain subtitle.");

  // Once off, off for the object's life.
  WritePreference(settings, "FALSE");
  // This object found TRUE earlier and stays off, although the file now says otherwise.
  reads_later.SetMarcRecordIn(UtfRecord(kCafeFields));
  EXPECT_FALSE(reads_later.CharactersDecomposed());
  // A new object decomposes, which shows that the file does allow it now and that the refusal
  // above comes from what the older object remembers.
  Utf8MarcRecordClass fresh;
  fresh.SetMarcRecordIn(UtfRecord(kCafeFields));
  EXPECT_TRUE(fresh.CharactersDecomposed());
}

// --- A real record: the LC name authorities sample ---

class LcNameAuthorities : public ::testing::Test {
 protected:
  void SetUp() override {
    records_ = SplitRecords(marc::testing::ReadFileBytes(marc::testing::RecordFixturesDir() /
                                                         "lc_name_authorities.mrc"));
    // The tests pick a record by its index and expect fixed totals, so a changed sample has to
    // stop here. A fatal failure in the set-up keeps the test body from running.
    ASSERT_EQ(records_.size(), 20u);
  }
  // GoogleTest makes a new fixture object for each test, so a preference written by one test does
  // not reach the next.
  marc::testing::TempSettingsFolder settings_;
  std::vector<std::string> records_;
};

// Record 3 of the file: "Armin, Muhsin" with macrons and an h with stroke,
// which has no decomposition.
constexpr char k100Read[] = "\x1F" "a\xC4\x80rm\xC4\xABn, Mu\xC4\xA7sin";
// The macron letters C4 80 and C4 AB become A and i, each followed by CC 84, while the h with
// stroke, C4 A7, keeps its two octets.
constexpr char k100Decomposed[] = "\x1F" "aA\xCC\x84rmi\xCC\x84n, Mu\xC4\xA7sin";
// The prime CA B9 also stays as it is. The literal is broken before "d" because that letter would
// otherwise be taken into the hex escape.
constexpr char k670Decomposed[] =
    "\x1F" "aBi\xCC\x84mha\xCC\x84 va umi\xCC\x84" "d\xCA\xB9ha\xCC\x84, 1999:"
    "\x1F" "bt.p. (Mu\xC4\xA7sin A\xCC\x84rmi\xCC\x84n) p. 4 of cover (Mohsen Armin [in rom.])";

TEST_F(LcNameAuthorities, DecomposedOnRead) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(records_[2]);
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_TRUE(record.CharactersDecomposed());
  EXPECT_EQ(FieldText(record, "001"), "n  00907108 ");
  EXPECT_EQ(FieldText(record, "008"), "001027n| acannaabn          |a aaa      ");
  EXPECT_EQ(FieldText(record, "040"), "\x1F" "aDLC\x1F" "beng\x1F" "cDLC\x1F" "dDLC\x1F" "dWaU");
  EXPECT_EQ(FieldText(record, "100"), k100Decomposed);
  EXPECT_EQ(FieldText(record, "400"), "\x1F" "aArmin, Mohsen");
  EXPECT_EQ(FieldText(record, "670"), k670Decomposed);
}

TEST_F(LcNameAuthorities, KeptWithDisableUtf8DecompositionOrThePreference) {
  Utf8MarcRecordClass disabled;
  disabled.SetDisableUtf8Decomposition(true);
  disabled.SetMarcRecordIn(records_[2]);
  EXPECT_FALSE(disabled.CharactersDecomposed());
  EXPECT_EQ(FieldText(disabled, "100"), k100Read);
  // The string is copied before its two leader octets are replaced, so the sample record stays as
  // it was read. Apart from those octets, the record has to come out exactly as it went in.
  EXPECT_EQ(disabled.MarcRecordOut(), std::string(records_[2]).replace(22, 2, "00"));

  WritePreference(settings_, "True");
  // A new object is used because the preference is looked up once per object. Its result is
  // compared with the disabled one: both ways of switching off must write the same record.
  Utf8MarcRecordClass bypassed;
  bypassed.SetMarcRecordIn(records_[2]);
  EXPECT_FALSE(bypassed.CharactersDecomposed());
  EXPECT_EQ(FieldText(bypassed, "100"), k100Read);
  EXPECT_EQ(bypassed.MarcRecordOut(), disabled.MarcRecordOut());
}

TEST_F(LcNameAuthorities, OnlyFieldsWithPrecomposedLettersChange) {
  Utf8MarcRecordClass on;
  Utf8MarcRecordClass off;
  // Set once ahead of the loop, as it holds for all the records read into this object.
  off.SetDisableUtf8Decomposition(true);
  int decomposed_records = 0;
  int changed_fields = 0;
  int fields = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    on.SetMarcRecordIn(records_[i]);
    off.SetMarcRecordIn(records_[i]);
    if (on.CharactersDecomposed()) ++decomposed_records;
    // Both walks start ahead of the first field and advance together, so each step compares the
    // same field with and without decomposition.
    bool more_on = on.FldMoveTop() && on.FldMoveNext(true);
    bool more_off = off.FldMoveTop() && off.FldMoveNext(true);
    while (more_on && more_off) {
      ++fields;
      // Fatal on purpose: once the two walks stand on different fields, the comparisons that
      // follow mean nothing.
      ASSERT_EQ(on.FldTag(), off.FldTag());
      ASSERT_EQ(on.FldInd(), off.FldInd());
      if (on.FldText() != off.FldText()) {
        ++changed_fields;
        // Tags are compared as three-character strings, so anything above "009" is a data field. A
        // control field that changed would fail here.
        EXPECT_GT(on.FldTag(), "009");
        // A letter and its marks take at least the octets of the precomposed
        // letter.
        EXPECT_GE(on.FldText().size(), off.FldText().size());
        // CC is the first octet of the combining marks U+0300 to U+033F and cannot occur as a
        // later octet in well-formed UTF-8, so finding none means that no such mark is left.
        EXPECT_EQ(on.RemoveDiacritics(on.FldText()).find("\xCC"), std::string::npos);
      }
      more_on = on.FldMoveNext(true);
      more_off = off.FldMoveNext(true);
    }
    // The loop ends as soon as one walk does; equal results show that neither record has fields
    // left over.
    EXPECT_EQ(more_on, more_off);
  }
  // These totals belong to the sample of twenty records and to the present set of replacements,
  // and change with either. They also keep the test from passing emptily, as the checks inside the
  // loop would hold if no field had been changed at all.
  EXPECT_EQ(fields, 295);
  EXPECT_EQ(decomposed_records, 7);
  EXPECT_EQ(changed_fields, 17);
}

}  // namespace
}  // namespace marc
