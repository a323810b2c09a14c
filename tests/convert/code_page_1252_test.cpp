// Windows code page 1252: its 128 upper octets in a record's output form,
// checked against Python's cp1252 codec; the way from UTF-8; and the record
// translations from "L".

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::BuildRecord;

// Python's reading of each octet from 0x80: the UTF-8 of its character in
// canonical decomposition, "" for the octets the code page leaves undefined.
std::map<int, std::string> PythonCp1252Decomposed() {
  // Prints one line per octet, such as "E9 65cc81": the octet, a blank, then the hex of its
  // decomposed character. An undefined octet prints no hex, so its line ends after the blank.
  // Decomposition matters because the record's UTF-8 form writes a letter and its mark apart.
  const std::string script =
      "import sys, unicodedata\n"
      "for o in range(0x80, 0x100):\n"
      "    try:\n"
      "        c = bytes([o]).decode('cp1252')\n"
      "    except UnicodeDecodeError:\n"
      "        c = ''\n"
      "    print('%02X %s' % (o, unicodedata.normalize('NFD', c).encode('utf-8').hex()))\n";
  const testing::TempDir dir;
  testing::WriteFileBytes(dir.path() / "cp1252.py", script);
  std::istringstream lines(testing::RunCommand("/usr/bin/python3 '" + (dir.path() / "cp1252.py").string() + "'"));
  std::map<int, std::string> decoded;
  std::string octet;
  std::string hex;
  // The extraction takes the octet and leaves the rest of its line to getline. Without the 128
  // lines from Python the map comes out smaller, which the caller takes as a reason to skip.
  while (lines >> octet) {
    std::getline(lines, hex);
    // Drops the blank before the hex. When nothing but blanks is left, the search gives npos, and
    // substr from there would throw, so the line's own length is used to get an empty text.
    hex = hex.substr(hex.find_first_not_of(' ') == std::string::npos ? hex.size() : hex.find_first_not_of(' '));
    std::string utf8;
    for (std::size_t p = 0; p + 1 < hex.size(); p += 2) {
      utf8.push_back(static_cast<char>(std::stoi(hex.substr(p, 2), nullptr, 16)));
    }
    decoded[std::stoi(octet, nullptr, 16)] = utf8;
  }
  return decoded;
}

// The octets whose UTF-8 form is not the code page's character, and why.
struct Deliberate {
  int octet;
  const char* utf8;
  const char* reason;
};
const Deliberate kDeliberate[] = {
    // Spacing accents stand for the MARC-8 marks they look like, written in
    // front of their letter as MARC-8 writes marks.
    {0x88, "\xCC\x82", "modifier circumflex as the combining circumflex"},
    {0x91, "\xCC\x80", "left single quotation mark as the combining grave"},
    {0x98, "\xCC\x83", "small tilde as the combining tilde"},
    {0xA8, "\xCC\x88", "diaeresis as the combining diaeresis"},
    {0xB4, "\xCC\x81", "acute accent as the combining acute"},
    {0xB8, "\xCC\xA7", "cedilla as the combining cedilla"},
    // The right quotation marks stand for the soft and hard signs of
    // romanized Cyrillic.
    {0x92, "\xCA\xB9", "right single quotation mark as the soft sign (prime)"},
    {0x94, "\xCA\xBA", "right double quotation mark as the hard sign (double prime)"},
    {0xBA, "\xE2\x81\xB0", "masculine ordinal as superscript zero"},
    // MARC-8 has no capital eth; the capital D with stroke looks the same.
    {0xD0, "\xC4\x90", "capital eth as capital D with stroke"},
    // ASCII substitutes, the same in every output form.
    {0x80, "euro", ""}, {0x85, "...", ""}, {0x89, "0/00", ""}, {0x8B, "<", ""}, {0x93, "\"", ""},
    {0x96, "-", ""}, {0x97, "--", ""}, {0x99, "(TM)", ""}, {0x9B, ">", ""}, {0xA0, " ", "no-break space"},
    {0xA2, "cent", ""}, {0xA5, "yen", ""}, {0xAA, "a", ""}, {0xAB, "\"", ""}, {0xAD, "-", ""},
    {0xB5, "mu", ""}, {0xB7, "*", ""}, {0xBB, "\"", ""}, {0xBC, "1/4", ""}, {0xBD, "1/2", ""},
    {0xBE, "3/4", ""}, {0xD7, "x", ""}, {0xDF, "ss", ""},
    // Removed: what MARC-8 has no form for.
    {0x82, "", ""}, {0x83, "", ""}, {0x84, "", ""}, {0x86, "", ""}, {0x87, "", ""}, {0x95, "", ""},
    {0xA4, "", ""}, {0xA6, "", ""}, {0xA7, "", ""}, {0xAC, "", ""}, {0xAF, "", ""}, {0xB6, "", ""},
    {0xF7, "", ""},
};

// Sorts the 128 octets into three groups: 5 undefined ones, the 46 rows of kDeliberate, and the 77
// that must match Python exactly.
TEST(CodePage1252, UpperOctetsAgainstPythonsCodec) {
  const std::map<int, std::string> python = PythonCp1252Decomposed();
  if (python.size() != 128) GTEST_SKIP() << "/usr/bin/python3 not available";
  std::map<int, std::string> deliberate;
  for (const Deliberate& d : kDeliberate) deliberate[d.octet] = d.utf8;
  int agree = 0;
  for (const auto& [octet, want] : python) {
    SCOPED_TRACE(octet);
    const std::string text(1, static_cast<char>(octet));
    const std::string ours = convert::CodePage1252ToOutput(text, true, "U");
    if (want.empty()) {
      // The five octets the code page leaves undefined give nothing.
      EXPECT_EQ(ours, "");
      // Plain decoding keeps an undefined octet visible as a numeric reference, where the output
      // form drops it.
      EXPECT_EQ(convert::CodePage1252ToUtf8(text), convert::NumericReference(static_cast<char32_t>(octet)));
      continue;
    }
    const auto it = deliberate.find(octet);
    if (it != deliberate.end()) {
      // A row belongs in the table only while it differs from Python, so one that comes to agree
      // fails here.
      EXPECT_NE(ours, want);
      EXPECT_EQ(ours, it->second);
    } else {
      EXPECT_EQ(ours, want);
      // Counts the octets without a row, so a row added to or taken from the table changes the
      // total: 128 - 5 - 46 = 77.
      ++agree;
    }
  }
  // The 58 letters and 19 named characters that are the code page's own.
  EXPECT_EQ(agree, 77);
}

TEST(CodePage1252, PlainDecodingAgreesWithIconv) {
  if (!testing::HaveCommand("iconv")) GTEST_SKIP() << "iconv not installed";
  std::string all;
  for (int octet = 0x20; octet < 0x100; ++octet) {
    // Besides 0x7F, this leaves out the five octets the code page does not define, which have no
    // character to compare; 218 octets remain.
    if (octet == 0x81 || octet == 0x8D || octet == 0x8F || octet == 0x90 || octet == 0x9D || octet == 0x7F) continue;
    all.push_back(static_cast<char>(octet));
  }
  const testing::TempDir dir;
  testing::WriteFileBytes(dir.path() / "all", all);
  EXPECT_EQ(convert::CodePage1252ToUtf8(all),
            testing::RunCommand("iconv -f CP1252 -t UTF-8 '" + (dir.path() / "all").string() + "'"));
  bool error = false;
  EXPECT_EQ(convert::Utf8ToCodePage1252(convert::CodePage1252ToUtf8(all), error), all);
  EXPECT_FALSE(error);
}

// Sets the output letter before each conversion, since one record object serves a whole table of
// rows. Members are built in order of declaration, so the settings folder is there before the
// record and outlives it.
class MsoftAscii2Marc : public ::testing::Test {
 protected:
  std::string In(const char* letter, const std::string& text) {
    record_.SetCharacterSetOut(letter);
    return record_.MsoftAscii2Marc(text);
  }
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(MsoftAscii2Marc, OutputForms) {
  struct Case {
    const char* name;
    const char* letter;
    std::string in;
    std::string want;
  };
  // The letter decides both order and octets. For "\xE9", MARC-8 puts the mark first, E2 then "e",
  // and UTF-8 puts it last. Superscript two needs an escape into the superscript set and back in
  // "M", but a single octet in "V". Literals are split where a following "d" or "b" would be read
  // as part of a hex escape.
  const Case kCases[] = {
      {"ASCII stays", "M", "abc \x1F" "d", "abc \x1F" "d"},
      {"e acute in UTF-8", "U", "\xE9", "e\xCC\x81"},
      {"e acute in MARC-8", "M", "\xE9", "\xE2" "e"},
      {"S caron in MARC-8", "M", "\x8A", "\xE9S"},
      {"Y diaeresis in UTF-8", "U", "\x9F", "Y\xCC\x88"},
      {"euro", "M", "\x80" "100", "euro100"},
      {"one half", "U", "\xBD", "1/2"},
      {"sharp s", "M", "\xDF", "ss"},
      {"degree in M", "M", "\xB0", "\xC0"},
      {"degree in O", "O", "\xB0", "\xC0"},
      {"degree in V", "V", "\xB0", "\x90"},
      {"degree in U", "U", "\xB0", "\xC2\xB0"},
      {"superscript two in M", "M", "\xB2", "\x1Bp2\x1Bs"},
      {"superscript two in V", "V", "\xB2", "\xC2"},
      {"superscript two in U", "U", "\xB2", "\xC2\xB2"},
      {"masculine ordinal in M", "M", "\xBA", "\x1Bp0\x1Bs"},
      {"masculine ordinal in V", "V", "\xBA", "\xC0"},
      {"masculine ordinal in U", "U", "\xBA", "\xE2\x81\xB0"},
      {"quotation marks", "M", "\x93x\x94", "\"x\xB7"},
      {"lone acute in MARC-8", "M", "\xB4", "\xE2"},
      {"lone acute in UTF-8", "U", "\xB4", "\xCC\x81"},
      // The no-break space keeps the words apart; the cedilla is the cedilla.
      {"no-break space", "M", "two\xA0words", "two words"},
      {"cedilla in MARC-8", "M", "\xB8" "c", "\xF0" "c"},
      {"cedilla in UTF-8", "U", "\xB8", "\xCC\xA7"},
      {"undefined octet", "M", "a\x81" "b", "ab"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(In(c.letter, c.in), c.want);
  }
}

const std::string k008 = "000101s2000    xx            000 0 eng d";

class RecordFromCodePage1252 : public ::testing::Test {
 protected:
  // Loads the record while both sets are "L" and names the real output set only afterwards, so the
  // tests see the translation of a record already held. A failed ASSERT returns from Read only,
  // not from the test that called it.
  void Read(const std::vector<testing::TestField>& fields, const char* out) {
    record_.SetCharacterSetIn("L");
    record_.SetCharacterSetOut("L");
    record_.SetMarcRecordIn(BuildRecord("00000nam  2200000   4500", fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    record_.SetCharacterSetOut(out);
  }
  std::string Text(const char* tag) {
    // "(none)" tells a field that is gone from one with empty text.
    return record_.FldFindFirst(tag, "") ? record_.FldText() : std::string("(none)");
  }
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(RecordFromCodePage1252, ToUtf8) {
  Read({{"001", "12\xE9"},
        {"005", "2000\xE9"},
        {"008", k008 + "\xE9"},
        {"066", "  \x1F" "c(N"},
        {"066", "  \x1F" "c(2"},
        {"245", "10\x1F" "aCaf\xE9"}},
       "U");
  EXPECT_TRUE(record_.MarcRecordTranslated());
  EXPECT_EQ(record_.Leader().substr(9, 1), "a");
  // Both 066 fields must go, since a UTF-8 record needs no list of MARC-8 sets. Below, 005 keeps
  // its raw octet while 001 and 245 are converted.
  EXPECT_EQ(Text("066"), "(none)");
  EXPECT_EQ(Text("001"), "12e\xCC\x81");
  EXPECT_EQ(Text("005"), "2000\xE9");
  EXPECT_EQ(Text("245"), "\x1F" "aCafe\xCC\x81");
}

TEST_F(RecordFromCodePage1252, ToUtf8WithoutUpperOctets) {
  Read({{"001", "123"}, {"008", k008}, {"066", "  \x1F" "c(N"}, {"066", "  \x1F" "c(2"}, {"245", "10\x1F" "aPlain"}},
       "U");
  // The flag speaks of converted text only: it is false here although leader position 9 and the
  // 066 fields do change.
  EXPECT_FALSE(record_.MarcRecordTranslated());
  EXPECT_EQ(record_.Leader().substr(9, 1), "a");
  EXPECT_EQ(Text("066"), "(none)");
  EXPECT_EQ(Text("001"), "123");
}

TEST_F(RecordFromCodePage1252, ToMarc8AndTheVariants) {
  for (const char* letter : {"M", "V"}) {
    SCOPED_TRACE(letter);
    // The second pass reads into the same object; Read first puts both letters back to "L",
    // undoing the output letter of the first pass.
    Read({{"001", "12\xE9"},
          {"008", k008},
          {"066", "  \x1F" "c(N"},
          {"245", "10\x1F" "aCaf\xE9 \xB0"},
          // An 880 is converted in the pieces of the Latin sets only.
          {"880", "10\x1F" "a\xE9\x1B(N\xE9\x1B(B\xE9\x1Bp2\xE9"}},
         letter);
    const bool v = std::string(letter) == "V";
    EXPECT_TRUE(record_.MarcRecordTranslated());
    EXPECT_EQ(record_.Leader().substr(9, 1), " ");
    EXPECT_EQ(Text("066"), "\x1F" "c(N");
    // Unlike on the way to UTF-8, 001 keeps its octet here.
    EXPECT_EQ(Text("001"), "12\xE9");
    EXPECT_EQ(Text("245"), std::string("\x1F" "aCaf\xE2" "e ") + (v ? "\x90" : "\xC0"));
    // Of the four E9 octets, the first, before any escape, and the last, after ESC p, become E2
    // and "e"; those after ESC (N and ESC (B stay.
    EXPECT_EQ(Text("880"), "\x1F" "a\xE2" "e\x1B(N\xE9\x1B(B\xE9\x1Bp2\xE2" "e");
  }
}

}  // namespace
}  // namespace marc
