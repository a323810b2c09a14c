// The twenty Vietnamese letters with horn and a tone, in the three forms a
// UTF-8 record may hold them (precomposed; base letter, horn and tone; letter
// with horn and tone), through the whole way a record takes: read in UTF-8
// with the automatic decomposition, held in MARC-8 and written out, read back
// from MARC-8 into UTF-8. The horn stays a horn all the way, and no numeric
// reference is written. yaz and MARC::Charset read our MARC-8 alike and
// write the same MARC-8 from the form they take.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "peers.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::BuildRecord;
using testing::TestField;

struct HornLetter {
  const char* name;
  const char* precomposed;
  const char* decomposed;  // base letter, U+031B, tone
  const char* with_horn;   // U+01A0, U+01A1, U+01AF or U+01B0, tone: what the letter reads as
  const char* marc8;       // the tone in front of AC, BC, AD or BD
};

// Tones: U+0301 acute E2, U+0300 grave E1, U+0309 hook above E0, U+0303
// tilde E4, U+0323 dot below F2.
const HornLetter kHornLetters[] = {
    {"U+1EDA O horn acute", "\xE1\xBB\x9A", "O\xCC\x9B\xCC\x81", "\xC6\xA0\xCC\x81", "\xE2\xAC"},
    {"U+1EDB o horn acute", "\xE1\xBB\x9B", "o\xCC\x9B\xCC\x81", "\xC6\xA1\xCC\x81", "\xE2\xBC"},
    {"U+1EDC O horn grave", "\xE1\xBB\x9C", "O\xCC\x9B\xCC\x80", "\xC6\xA0\xCC\x80", "\xE1\xAC"},
    {"U+1EDD o horn grave", "\xE1\xBB\x9D", "o\xCC\x9B\xCC\x80", "\xC6\xA1\xCC\x80", "\xE1\xBC"},
    {"U+1EDE O horn hook above", "\xE1\xBB\x9E", "O\xCC\x9B\xCC\x89", "\xC6\xA0\xCC\x89", "\xE0\xAC"},
    {"U+1EDF o horn hook above", "\xE1\xBB\x9F", "o\xCC\x9B\xCC\x89", "\xC6\xA1\xCC\x89", "\xE0\xBC"},
    {"U+1EE0 O horn tilde", "\xE1\xBB\xA0", "O\xCC\x9B\xCC\x83", "\xC6\xA0\xCC\x83", "\xE4\xAC"},
    {"U+1EE1 o horn tilde", "\xE1\xBB\xA1", "o\xCC\x9B\xCC\x83", "\xC6\xA1\xCC\x83", "\xE4\xBC"},
    {"U+1EE2 O horn dot below", "\xE1\xBB\xA2", "O\xCC\x9B\xCC\xA3", "\xC6\xA0\xCC\xA3", "\xF2\xAC"},
    {"U+1EE3 o horn dot below", "\xE1\xBB\xA3", "o\xCC\x9B\xCC\xA3", "\xC6\xA1\xCC\xA3", "\xF2\xBC"},
    {"U+1EE8 U horn acute", "\xE1\xBB\xA8", "U\xCC\x9B\xCC\x81", "\xC6\xAF\xCC\x81", "\xE2\xAD"},
    {"U+1EE9 u horn acute", "\xE1\xBB\xA9", "u\xCC\x9B\xCC\x81", "\xC6\xB0\xCC\x81", "\xE2\xBD"},
    {"U+1EEA U horn grave", "\xE1\xBB\xAA", "U\xCC\x9B\xCC\x80", "\xC6\xAF\xCC\x80", "\xE1\xAD"},
    {"U+1EEB u horn grave", "\xE1\xBB\xAB", "u\xCC\x9B\xCC\x80", "\xC6\xB0\xCC\x80", "\xE1\xBD"},
    {"U+1EEC U horn hook above", "\xE1\xBB\xAC", "U\xCC\x9B\xCC\x89", "\xC6\xAF\xCC\x89", "\xE0\xAD"},
    {"U+1EED u horn hook above", "\xE1\xBB\xAD", "u\xCC\x9B\xCC\x89", "\xC6\xB0\xCC\x89", "\xE0\xBD"},
    {"U+1EEE U horn tilde", "\xE1\xBB\xAE", "U\xCC\x9B\xCC\x83", "\xC6\xAF\xCC\x83", "\xE4\xAD"},
    {"U+1EEF u horn tilde", "\xE1\xBB\xAF", "u\xCC\x9B\xCC\x83", "\xC6\xB0\xCC\x83", "\xE4\xBD"},
    {"U+1EF0 U horn dot below", "\xE1\xBB\xB0", "U\xCC\x9B\xCC\xA3", "\xC6\xAF\xCC\xA3", "\xF2\xAD"},
    {"U+1EF1 u horn dot below", "\xE1\xBB\xB1", "u\xCC\x9B\xCC\xA3", "\xC6\xB0\xCC\xA3", "\xF2\xBD"},
};

const std::string k008 = "000101s2000    vm            000 0 vie d";

// One field per letter: $a precomposed, $b base letter, horn and tone, $c
// letter with horn and tone.
std::vector<TestField> Utf8Fields() {
  std::vector<TestField> fields = {{"008", k008}};
  for (const HornLetter& letter : kHornLetters) {
    fields.push_back({"500", std::string("  \x1F" "a") + letter.precomposed + "\x1F" "b" + letter.decomposed +
                                 "\x1F" "c" + letter.with_horn});
  }
  return fields;
}

// The texts of the 500 fields in order: one per letter, as Utf8Fields
// makes them.
std::vector<std::string> Texts500(Utf8MarcRecordClass& record) {
  std::vector<std::string> texts;
  for (bool more = record.FldFindFirst("500", ""); more; more = record.FldFindNext("500", "")) {
    texts.push_back(record.FldText());
  }
  return texts;
}

std::string ThreeTimes(const std::string& text) {
  return "\x1F" "a" + text + "\x1F" "b" + text + "\x1F" "c" + text;
}

class HornLetters : public ::testing::Test {
 protected:
  // The UTF-8 record read as a UTF-8 record is read by default, then set to
  // MARC-8; its ISO 2709 form.
  std::string Marc8Record() {
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(BuildRecord("00000nam a2200000   4500", Utf8Fields()));
    EXPECT_EQ(record.IsMarcErrorText(), "");
    record.SetCharacterSetOut("M");
    return record.MarcRecordOut();
  }

  testing::TempSettingsFolder settings_;
};

// Python's unicodedata.ucd_3_2_0 as the outside check of the table: the
// three forms of each letter, and so what every step gives, are canonically
// the same text.
TEST_F(HornLetters, TheFormsAreCanonicallyTheSameText) {
  std::string lines;
  for (const HornLetter& letter : kHornLetters) {
    lines += testing::Hex(letter.precomposed) + " " + testing::Hex(letter.decomposed) + " " +
             testing::Hex(letter.with_horn) + "\n";
  }
  const std::optional<std::string> answers =
      testing::RunPythonScript("import sys, unicodedata\n"
                               "d = unicodedata.ucd_3_2_0\n"
                               "for line in open(sys.argv[1]):\n"
                               "    forms = [bytes.fromhex(h).decode('utf-8') for h in line.split()]\n"
                               "    nfd = set(d.normalize('NFD', f) for f in forms)\n"
                               "    nfc = set(d.normalize('NFC', f) for f in forms)\n"
                               "    print('same' if len(nfd) == 1 and nfc == {forms[0]} else 'differ')\n",
                               lines);
  if (!answers || answers->empty()) GTEST_SKIP() << "/usr/bin/python3 not available";
  std::string want;
  for (std::size_t i = 0; i < std::size(kHornLetters); ++i) want += "same\n";
  EXPECT_EQ(*answers, want);
}

TEST_F(HornLetters, OneCharacterDecomposesToTheLetterWithHornAndTheTone) {
  Utf8CharClass character;
  for (const HornLetter& letter : kHornLetters) {
    SCOPED_TRACE(letter.name);
    std::string replaced;
    EXPECT_TRUE(character.SubstituteUtf8Char(letter.precomposed, replaced));
    EXPECT_EQ(replaced, letter.with_horn);
    // The letter with horn stays whole, and so do the other forms.
    EXPECT_FALSE(character.SubstituteUtf8Char(letter.with_horn, replaced));
  }
}

TEST_F(HornLetters, ReadInUtf8WrittenInMarc8AndReadBack) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(BuildRecord("00000nam a2200000   4500", Utf8Fields()));
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_TRUE(record.CharactersDecomposed());
  std::vector<std::string> texts = Texts500(record);
  ASSERT_EQ(texts.size(), std::size(kHornLetters));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const HornLetter& letter = kHornLetters[i];
    SCOPED_TRACE(letter.name);
    EXPECT_EQ(texts[i], std::string("\x1F" "a") + letter.with_horn + "\x1F" "b" + letter.decomposed + "\x1F" "c" +
                            letter.with_horn);
  }

  // Held in MARC-8: every form is the tone and the letter with horn.
  record.SetCharacterSetOut("M");
  texts = Texts500(record);
  ASSERT_EQ(texts.size(), std::size(kHornLetters));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(kHornLetters[i].name);
    EXPECT_EQ(texts[i], ThreeTimes(kHornLetters[i].marc8));
  }

  // Written out, and read back as MARC-8 into UTF-8.
  const std::string marc8 = record.MarcRecordOut();
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(marc8.find("&#x"), std::string::npos);
  for (const HornLetter& letter : kHornLetters) {
    EXPECT_NE(marc8.find("  " + ThreeTimes(letter.marc8) + "\x1E"), std::string::npos) << letter.name;
  }
  EXPECT_EQ(marc8, Marc8Record());

  Utf8MarcRecordClass back;
  back.SetCharacterSetIn("M");
  back.SetCharacterSetOut("U");
  back.SetMarcRecordIn(marc8);
  ASSERT_EQ(back.IsMarcErrorText(), "");
  texts = Texts500(back);
  ASSERT_EQ(texts.size(), std::size(kHornLetters));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(kHornLetters[i].name);
    EXPECT_EQ(texts[i], ThreeTimes(kHornLetters[i].with_horn));
  }
  EXPECT_EQ(back.MarcRecordOut().find("&#x"), std::string::npos);
}

// The peers write MARC-8 from the letter with horn and the tone only: from
// the other two forms yaz drops the precomposed letter or the horn, and
// MARC::Charset likewise. Both read our MARC-8 back as the letter with horn
// and the tone.
std::vector<std::string> Column(const char* HornLetter::*column) {
  std::vector<std::string> texts;
  for (const HornLetter& letter : kHornLetters) texts.emplace_back(letter.*column);
  return texts;
}

// Our MARC-8 of every form of each letter is the peer's, and so is our
// UTF-8 of that MARC-8.
void ExpectThePeers(const std::vector<std::string>& to_marc8, const std::vector<std::string>& to_utf8) {
  ASSERT_EQ(to_marc8.size(), std::size(kHornLetters));
  ASSERT_EQ(to_utf8.size(), std::size(kHornLetters));
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  for (std::size_t i = 0; i < std::size(kHornLetters); ++i) {
    const HornLetter& letter = kHornLetters[i];
    SCOPED_TRACE(letter.name);
    EXPECT_EQ(to_marc8[i], letter.marc8);
    for (const char* form : {letter.precomposed, letter.decomposed, letter.with_horn}) {
      EXPECT_EQ(testing::OursInMarc8(record, form), to_marc8[i]);
    }
    EXPECT_EQ(to_utf8[i], letter.with_horn);
    EXPECT_EQ(testing::OursInUtf8(record, to_marc8[i]), to_utf8[i]);
  }
}

TEST_F(HornLetters, AgreeWithYazIconv) {
  if (!testing::HaveCommand("yaz-iconv")) GTEST_SKIP() << "yaz-iconv not installed";
  ExpectThePeers(testing::YazIconvTexts(Column(&HornLetter::with_horn), "utf8", "marc8"),
                 testing::YazIconvTexts(Column(&HornLetter::marc8), "marc8", "utf8"));
}

TEST_F(HornLetters, AgreeWithMarcCharset) {
  if (!testing::HaveMarcCharset()) GTEST_SKIP() << "MARC::Charset not installed";
  ExpectThePeers(testing::MarcCharsetTexts(Column(&HornLetter::with_horn), UTF8_TO_MARC8_PERL),
                 testing::MarcCharsetTexts(Column(&HornLetter::marc8), MARC8_TO_UTF8_PERL));
}

// yaz-marcdump reads the whole record we write in MARC-8 back into UTF-8
// with every letter as the letter with horn and the tone.
TEST_F(HornLetters, OurMarc8RecordAsYazMarcdumpReadsIt) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  testing::TempDir dir;
  const auto path = dir.path() / "horn.mrc";
  testing::WriteFileBytes(path, Marc8Record());
  const std::string utf8 =
      testing::RunCommand("yaz-marcdump -f MARC-8 -t UTF-8 -i marc -o marc '" + path.string() + "' 2>/dev/null");
  ASSERT_FALSE(utf8.empty());
  EXPECT_EQ(utf8.find("&#x"), std::string::npos);
  for (const HornLetter& letter : kHornLetters) {
    EXPECT_NE(utf8.find("  " + ThreeTimes(letter.with_horn) + "\x1E"), std::string::npos) << letter.name;
  }
}

}  // namespace
}  // namespace marc
