// Where the combining marks of a UTF-8 field go in MARC-8: the horn joins o
// and u as the letter with horn; no mark is written in front of a numeric
// reference, which must reach the reader whole; and no mark takes the place
// of a subfield's code. The same texts are read back through the reader of
// MARC-8, which must give the code and (where the text can be written in
// MARC-8 at all) canonically the same text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charobject/Utf8CharClass.h"
#include "convert/convert_internal.h"
#include "peers.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/held_fields.h"
#include "support/test_support.h"

namespace marc {
namespace {

struct Case {
  const char* name;
  std::string utf8;   // a field text, its delimiters and codes included
  std::string marc8;  // what it is written as
  bool error;         // a character was written as its numeric reference
  std::string back;   // what the reader of MARC-8 makes of it
  const char* tag = "245";
};

// U+0300 grave, U+0301 acute, U+0303 tilde, U+0323 dot below, U+031B horn.
const Case kCases[] = {
    // --- The horn ---
    {"u horn tilde, decomposed", "\x1F" "au\xCC\x9B\xCC\x83", "\x1F" "a\xE4\xBD", false,
     "\x1F" "a\xC6\xB0\xCC\x83"},
    {"o horn", "\x1F" "ao\xCC\x9B", "\x1F" "a\xBC", false, "\x1F" "a\xC6\xA1"},
    {"O horn", "\x1F" "aO\xCC\x9B", "\x1F" "a\xAC", false, "\x1F" "a\xC6\xA0"},
    {"u horn", "\x1F" "au\xCC\x9B", "\x1F" "a\xBD", false, "\x1F" "a\xC6\xB0"},
    {"U horn", "\x1F" "aU\xCC\x9B", "\x1F" "a\xAD", false, "\x1F" "a\xC6\xAF"},
    {"O horn acute", "\x1F" "aO\xCC\x9B\xCC\x81", "\x1F" "a\xE2\xAC", false, "\x1F" "a\xC6\xA0\xCC\x81"},
    {"u horn dot below", "\x1F" "au\xCC\x9B\xCC\xA3", "\x1F" "a\xF2\xBD", false, "\x1F" "a\xC6\xB0\xCC\xA3"},
    // The horn behind another mark still belongs to the letter.
    {"u tilde horn", "\x1F" "au\xCC\x83\xCC\x9B", "\x1F" "a\xE4\xBD", false, "\x1F" "a\xC6\xB0\xCC\x83"},
    {"precomposed o acute, horn", "\x1F" "a\xC3\xB3\xCC\x9B", "\x1F" "a\xE2\xBC", false,
     "\x1F" "a\xC6\xA1\xCC\x81"},
    {"a word", "\x1F" "aTru\xCC\x9Bo\xCC\x9B\xCC\x80ng.", "\x1F" "aTr\xBD\xE1\xBCng.", false,
     "\x1F" "aTr\xC6\xB0\xC6\xA1\xCC\x80ng."},
    {"a horn in a second subfield", "\x1F" "ax\x1F" "bo\xCC\x9B\xCC\x83", "\x1F" "ax\x1F" "b\xE4\xBC", false,
     "\x1F" "ax\x1F" "b\xC6\xA1\xCC\x83"},
    // A letter MARC-8 holds no horn for keeps its tone; the horn is its
    // reference behind it.
    {"a horn acute", "\x1F" "aa\xCC\x9B\xCC\x81", "\x1F" "a\xE2" "a&#x031b;", true,
     "\x1F" "aa\xCC\x81\xCC\x9B"},
    {"a letter with horn and one more horn", "\x1F" "a\xC6\xA1\xCC\x9B", "\x1F" "a\xBC&#x031b;", true,
     "\x1F" "a\xC6\xA1\xCC\x9B"},
    {"o with two horns", "\x1F" "ao\xCC\x9B\xCC\x9B", "\x1F" "a\xBC&#x031b;", true, "\x1F" "a\xC6\xA1\xCC\x9B"},
    {"Cyrillic be horn", "\x1F" "a\xD0\xB1\xCC\x9B", "\x1F" "a\x1B(NB\x1B(B&#x031b;", true,
     "\x1F" "a\xD0\xB1\xCC\x9B"},

    // --- References keep their marks off ---
    // A mark without a MARC-8 form (U+0334 tilde overlay) is its reference;
    // the acute behind it still goes in front of x.
    {"mark without a form between", "\x1F" "ax\xCC\xB4\xCC\x81", "\x1F" "a\xE2x&#x0334;", true,
     "\x1F" "ax\xCC\x81\xCC\xB4"},
    {"mark without a form last", "\x1F" "ax\xCC\x81\xCC\xB4", "\x1F" "a\xE2x&#x0334;", true,
     "\x1F" "ax\xCC\x81\xCC\xB4"},
    {"u, mark without a form, horn, tilde", "\x1F" "au\xCC\xB4\xCC\x9B\xCC\x83", "\x1F" "a\xE4\xBD&#x0334;", true,
     "\x1F" "a\xC6\xB0\xCC\x83\xCC\xB4"},
    // A letter without a MARC-8 form (U+0250 turned a) and its marks: all
    // references, in the order of the text.
    {"letter without a form, acute", "\x1F" "a\xC9\x90\xCC\x81z", "\x1F" "a&#x0250;&#x0301;z", true,
     "\x1F" "a\xC9\x90\xCC\x81z"},
    {"letter without a form, acute, dot below", "\x1F" "a\xC9\x90\xCC\x81\xCC\xA3",
     "\x1F" "a&#x0250;&#x0301;&#x0323;", true, "\x1F" "a\xC9\x90\xCC\x81\xCC\xA3"},
    {"letter without a form, mark without a form, acute", "\x1F" "a\xC9\x90\xCC\xB4\xCC\x81",
     "\x1F" "a&#x0250;&#x0334;&#x0301;", true, "\x1F" "a\xC9\x90\xCC\xB4\xCC\x81"},
    {"a mark of the letter before a reference", "\x1F" "ae\xCC\x81\xC9\x90", "\x1F" "a\xE2" "e&#x0250;", true,
     "\x1F" "ae\xCC\x81\xC9\x90"},
    // The ligature over a letter written as its reference: its second half
    // follows that reference.
    {"ligature over t and a letter without a form", "\x1F" "at\xCD\xA1\xC9\x90",
     "\x1F" "a\xEBt&#x0250;&#xfe21;", true, "\x1F" "at\xEF\xB8\xA0\xC9\x90\xEF\xB8\xA1"},
    {"ligature over a letter without a form and s", "\x1F" "a\xC9\x90\xCD\xA1s",
     "\x1F" "a&#x0250;&#xfe20;\xECs", true, "\x1F" "a\xC9\x90\xEF\xB8\xA0s\xEF\xB8\xA1"},

    // --- Marks at the start of a subfield ---
    // The mark goes behind the code, in front of the first character of the
    // data, which carries it.
    {"acute opens the subfield", "\x1F" "a\xCC\x81" "bc", "\x1F" "a\xE2" "bc", false, "\x1F" "ab\xCC\x81" "c"},
    {"two marks open the subfield", "\x1F" "a\xCC\x81\xCC\xA3" "bc", "\x1F" "a\xF2\xE2" "bc", false,
     "\x1F" "ab\xCC\xA3\xCC\x81" "c"},
    {"acute opens the second subfield", "\x1F" "ax\x1F" "b\xCC\x81y", "\x1F" "ax\x1F" "b\xE2y", false,
     "\x1F" "ax\x1F" "by\xCC\x81"},
    {"acute in front of Cyrillic", "\x1F" "a\xCC\x81\xD0\xB1", "\x1F" "a\xE2\x1B(NB\x1B(B", false,
     "\x1F" "a\xD0\xB1\xCC\x81"},
    {"acute of subfield 6 in an 880", "\x1F" "6\xCC\x81" "880-01", "\x1F" "6\xE2" "880-01", false,
     "\x1F" "68\xCC\x81" "80-01", "880"},
    // Nothing follows that can carry the mark: its reference.
    {"acute alone in the subfield", "\x1F" "a\xCC\x81", "\x1F" "a&#x0301;", true, "\x1F" "a\xCC\x81"},
    {"acute before the next delimiter", "\x1F" "a\xCC\x81\x1F" "bx", "\x1F" "a&#x0301;\x1F" "bx", true,
     "\x1F" "a\xCC\x81\x1F" "bx"},
    {"acute before a reference", "\x1F" "a\xCC\x81\xC9\x90", "\x1F" "a&#x0301;&#x0250;", true,
     "\x1F" "a\xCC\x81\xC9\x90"},
    {"mark without a form and acute open the subfield", "\x1F" "a\xCC\xB4\xCC\x81" "bc",
     "\x1F" "a&#x0334;\xE2" "bc", true, "\x1F" "a\xCC\xB4" "b\xCC\x81" "c"},
    {"acute and mark without a form alone", "\x1F" "a\xCC\x81\xCC\xB4", "\x1F" "a&#x0301;&#x0334;", true,
     "\x1F" "a\xCC\x81\xCC\xB4"},
    {"horn opens the subfield", "\x1F" "a\xCC\x9B" "bc", "\x1F" "a&#x031b;bc", true, "\x1F" "a\xCC\x9B" "bc"},
    {"horn and acute open the subfield", "\x1F" "a\xCC\x9B\xCC\x81" "bc", "\x1F" "a&#x031b;\xE2" "bc", true,
     "\x1F" "a\xCC\x9B" "b\xCC\x81" "c"},
    {"empty subfield with a code", "\x1F" "a", "\x1F" "a", false, "\x1F" "a"},
    // The text in front of the first delimiter is a text of its own.
    {"acute opens the field", "\xCC\x81xy\x1F" "a", "\xE2xy\x1F" "a", false, "x\xCC\x81y\x1F" "a"},
    {"acute alone in front of the first delimiter", "\xCC\x81\x1F" "abc", "&#x0301;\x1F" "abc", true,
     "\xCC\x81\x1F" "abc"},
    // A code of several octets is one character, and no mark goes in front
    // of it either (U+2113, script small l, is C1).
    {"code of several octets", "\x1F\xE2\x84\x93\xCC\x81" "bc", "\x1F\xC1\xE2" "bc", false,
     "\x1F\xE2\x84\x93" "b\xCC\x81" "c"},

    // --- Marks that open a subfield in front of a blank ---
    // A blank carries no mark that opens the text: the reader would give the
    // mark back behind the blank, and a subfield's leading blank is trimmed
    // when a record is read. The marks are their references; a mark the
    // blank has of its own stays in front of it.
    {"acute opens the subfield before a blank", "\x1F" "a\xCC\x81 x", "\x1F" "a&#x0301; x", true,
     "\x1F" "a\xCC\x81 x", "500"},
    {"two marks before two blanks", "\x1F" "a\xCC\x81\xCC\xA3  x", "\x1F" "a&#x0301;&#x0323;  x", true,
     "\x1F" "a\xCC\x81\xCC\xA3  x", "500"},
    {"acute before a blank alone", "\x1F" "a\xCC\x81 ", "\x1F" "a&#x0301; ", true, "\x1F" "a\xCC\x81 ", "500"},
    {"acute before blanks alone, then a subfield", "\x1F" "a\xCC\x81  \x1F" "bx", "\x1F" "a&#x0301;  \x1F" "bx",
     true, "\x1F" "a\xCC\x81  \x1F" "bx", "500"},
    {"acute opens the second subfield before a blank", "\x1F" "ax\x1F" "b\xCC\x81 y",
     "\x1F" "ax\x1F" "b&#x0301; y", true, "\x1F" "ax\x1F" "b\xCC\x81 y", "500"},
    {"acute before a blank with a circumflex", "\x1F" "a\xCC\x81 \xCC\x82x", "\x1F" "a&#x0301;\xE3 x", true,
     "\x1F" "a\xCC\x81 \xCC\x82x", "500"},
    {"mark without a form and acute before a blank", "\x1F" "a\xCC\xB4\xCC\x81 x",
     "\x1F" "a&#x0334;&#x0301; x", true, "\x1F" "a\xCC\xB4\xCC\x81 x", "500"},
    {"acute before a blank and Cyrillic", "\x1F" "a\xCC\x81 \xD0\xB1", "\x1F" "a&#x0301; \x1B(NB\x1B(B", true,
     "\x1F" "a\xCC\x81 \xD0\xB1", "500"},
    {"acute before a blank in an 880", "\x1F" "6500-01\x1F" "a\xCC\x81 \xD0\xB1",
     "\x1F" "6500-01/(N\x1F" "a&#x0301; \x1B(NB\x1B(B", true, "\x1F" "6500-01/(N\x1F" "a\xCC\x81 \xD0\xB1",
     "880"},
    {"acute before a blank in front of the first delimiter", "\xCC\x81 x\x1F" "a", "&#x0301; x\x1F" "a", true,
     "\xCC\x81 x\x1F" "a", "500"},
    // The ligature's first half has no letter in front of it; its second
    // half is the blank's.
    {"ligature opens the subfield before a blank", "\x1F" "a\xCD\xA1 x", "\x1F" "a&#xfe20;\xEC x", true,
     "\x1F" "a\xEF\xB8\xA0 \xEF\xB8\xA1x", "500"},
    // A blank inside the text keeps its own mark.
    {"a blank's acute", "\x1F" "ax \xCC\x81y", "\x1F" "ax\xE2 y", false, "\x1F" "ax \xCC\x81y", "500"},
};

class MarksPlacement : public ::testing::Test {
 protected:
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(MarksPlacement, FieldToMarc8AndBack) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string tag = c.tag;
    record_.SetCharacterSetOut("M");
    std::string codes;
    std::string text = c.utf8;
    bool changed = false;
    bool error = false;
    record_.TranslateUtf82MarcOneField(codes, tag, text, changed, error);
    EXPECT_EQ(text, c.marc8);
    EXPECT_EQ(error, c.error);

    record_.SetCharacterSetIn("M");
    std::string indicators = "00";
    bool back_changed = false;
    bool back_error = false;
    record_.TranslateMarc2Utf8OneField("B", tag, indicators, text, back_changed, back_error);
    EXPECT_EQ(text, c.back);
    EXPECT_FALSE(back_error);
  }
}

// The 8-bit variants place the marks as MARC-8 does.
TEST_F(MarksPlacement, VariantsWriteAMarkBeforeABlankAsItsReference) {
  struct Write {
    const char* name;
    std::string utf8;
    std::string written;
  };
  const Write kWrites[] = {
      {"acute opens the subfield before a blank", "\x1F" "a\xCC\x81 x", "\x1F" "a&#x0301; x"},
      {"acute opens the second subfield before blanks", "\x1F" "ax\x1F" "b\xCC\x81  y",
       "\x1F" "ax\x1F" "b&#x0301;  y"},
  };
  for (const char* set : {"O", "V"}) {
    for (const Write& w : kWrites) {
      SCOPED_TRACE(std::string(set) + ": " + w.name);
      record_.SetCharacterSetOut(set);
      std::string codes;
      std::string text = w.utf8;
      bool changed = false;
      bool error = false;
      record_.TranslateUtf82MarcOneField(codes, "500", text, changed, error);
      EXPECT_EQ(text, w.written);
      EXPECT_TRUE(error);

      record_.SetCharacterSetIn(set);
      std::string indicators = "  ";
      record_.TranslateMarc2Utf8OneField("B", "500", indicators, text, changed, error);
      EXPECT_EQ(text, w.utf8);
    }
  }
}

// A UTF-8 record read as such records are read, held in MARC-8, written and
// read back into UTF-8, where the blanks at either end of a subfield are
// trimmed: marks that open a subfield in front of a blank come back where
// they were, and the blank with them.
TEST_F(MarksPlacement, MarkBeforeABlankKeepsTheBlankThroughARecord) {
  struct Field {
    const char* tag;
    std::string utf8;   // the text read, indicators two blanks
    std::string marc8;  // held in MARC-8
    std::string back;   // read back into UTF-8
  };
  const Field kFields[] = {
      {"500", "\x1F" "a\xCC\x81 x", "\x1F" "a&#x0301; x", "\x1F" "a\xCC\x81 x"},
      {"500", "\x1F" "ax\x1F" "b\xCC\x81\xCC\xA3  y", "\x1F" "ax\x1F" "b&#x0301;&#x0323;  y",
       "\x1F" "ax\x1F" "b\xCC\x81\xCC\xA3  y"},
      {"500", "\x1F" "a\xCC\x81 \xCC\x82x", "\x1F" "a&#x0301;\xE3 x", "\x1F" "a\xCC\x81 \xCC\x82x"},
      {"880", "\x1F" "6500-01\x1F" "a\xCC\x81 \xD0\xB1", "\x1F" "6500-01/(N\x1F" "a&#x0301; \x1B(NB\x1B(B",
       "\x1F" "6500-01/(N\x1F" "a\xCC\x81 \xD0\xB1"},
  };
  const std::string k008 = "000101s2000    xx            000 0 eng d";
  std::vector<testing::TestField> utf8 = {{"008", k008}};
  std::vector<testing::HeldField> marc8 = {{"008", "", k008}};
  std::vector<testing::HeldField> back = {{"008", "", k008}};
  for (const Field& f : kFields) {
    utf8.push_back({f.tag, "  " + f.utf8});
    marc8.push_back({f.tag, "  ", f.marc8});
    back.push_back({f.tag, "  ", f.back});
  }
  marc8.push_back({"066", "  ", "\x1F" "c(N"});

  record_.SetMarcRecordIn(testing::BuildRecord("00000nam a2200000   4500", utf8));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  record_.SetCharacterSetOut("M");
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(testing::Fields(record_), marc8);

  Utf8MarcRecordClass read_back;
  read_back.SetCharacterSetIn("M");
  read_back.SetCharacterSetOut("U");
  read_back.SetMarcRecordIn(record_.MarcRecordOut());
  ASSERT_EQ(read_back.IsMarcErrorText(), "");
  EXPECT_EQ(testing::Fields(read_back), back);
}

// yaz and MARC::Charset leave a reference as it is, whole, and put each mark
// on the letter it is written in front of.
struct PeerRead {
  const char* name;
  std::string utf8;  // a subfield's data
  std::string read;  // what a peer reads our MARC-8 of it as
};
const PeerRead kPeerReads[] = {
    {"a horn acute", "a\xCC\x9B\xCC\x81", "a\xCC\x81&#x031b;"},
    {"u horn tilde", "u\xCC\x9B\xCC\x83", "\xC6\xB0\xCC\x83"},
    {"mark without a form between", "x\xCC\xB4\xCC\x81", "x\xCC\x81&#x0334;"},
    {"letter without a form, acute", "\xC9\x90\xCC\x81z", "&#x0250;&#x0301;z"},
    {"acute before a reference", "\xCC\x81\xC9\x90", "&#x0301;&#x0250;"},
    {"acute opens the data", "\xCC\x81" "bc", "b\xCC\x81" "c"},
    {"acute opens the data before a blank", "\xCC\x81 x", "&#x0301; x"},
};

std::vector<std::string> OursInMarc8(const std::vector<std::string>& texts) {
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  std::vector<std::string> out;
  for (const std::string& text : texts) out.push_back(testing::OursInMarc8(record, text));
  return out;
}

void ExpectPeerReads(const std::vector<std::string>& read) {
  ASSERT_EQ(read.size(), std::size(kPeerReads));
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(kPeerReads[i].name);
    EXPECT_EQ(read[i], kPeerReads[i].read);
  }
}

std::vector<std::string> PeerInputs() {
  std::vector<std::string> texts;
  for (const PeerRead& r : kPeerReads) texts.push_back(r.utf8);
  return OursInMarc8(texts);
}

TEST(MarksPlacementPeers, YazIconvReadsOurMarc8) {
  if (!testing::HaveCommand("yaz-iconv")) GTEST_SKIP() << "yaz-iconv not installed";
  ExpectPeerReads(testing::YazIconvTexts(PeerInputs(), "marc8", "utf8"));
}

TEST(MarksPlacementPeers, MarcCharsetReadsOurMarc8) {
  if (!testing::HaveMarcCharset()) GTEST_SKIP() << "MARC::Charset not installed";
  ExpectPeerReads(testing::MarcCharsetTexts(PeerInputs(), MARC8_TO_UTF8_PERL));
}

// A UTF-8 record read as such records are read, written in MARC-8, and read
// by yaz-marcdump: every subfield keeps its code.
TEST(MarksPlacementPeers, YazMarcdumpReadsEveryCode) {
  if (!testing::HaveCommand("yaz-marcdump")) GTEST_SKIP() << "yaz-marcdump not installed";
  struct Field {
    const char* name;
    std::string utf8;  // indicators and subfields
    std::string read;  // what yaz-marcdump gives
  };
  const Field kFields[] = {
      {"acute opens the subfield", "  \x1F" "a\xCC\x81" "bc\x1F" "bx", "  \x1F" "ab\xCC\x81" "c\x1F" "bx"},
      {"acute alone in the subfield", "  \x1F" "a\xCC\x81\x1F" "bx", "  \x1F" "a&#x0301;\x1F" "bx"},
      {"acute opens the second subfield", "  \x1F" "ax\x1F" "b\xCC\x81y", "  \x1F" "ax\x1F" "by\xCC\x81"},
      {"u horn tilde opens the subfield", "  \x1F" "au\xCC\x9B\xCC\x83", "  \x1F" "a\xC6\xB0\xCC\x83"},
      {"acute opens the subfield before a blank", "  \x1F" "a\xCC\x81 x", "  \x1F" "a&#x0301; x"},
      {"acute opens the second subfield before a blank", "  \x1F" "ax\x1F" "b\xCC\x81 y",
       "  \x1F" "ax\x1F" "b&#x0301; y"},
  };
  testing::TempSettingsFolder settings;
  std::vector<testing::TestField> fields = {{"008", "000101s2000    xx            000 0 eng d"}};
  for (const Field& f : kFields) fields.push_back({"500", f.utf8});
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(testing::BuildRecord("00000nam a2200000   4500", fields));
  ASSERT_EQ(record.IsMarcErrorText(), "");
  record.SetCharacterSetOut("M");
  testing::TempDir dir;
  const auto path = dir.path() / "marks.mrc";
  testing::WriteFileBytes(path, record.MarcRecordOut());
  const std::string utf8 =
      testing::RunCommand("yaz-marcdump -f MARC-8 -t UTF-8 -i marc -o marc '" + path.string() + "' 2>/dev/null");
  ASSERT_FALSE(utf8.empty());
  for (const Field& f : kFields) {
    EXPECT_NE(utf8.find(f.read + "\x1E"), std::string::npos) << f.name;
  }
}

// A blank that carries a mark is the mark's base: MARC-8 writes a spacing
// mark as the mark in front of a blank, Unicode as the blank followed by the
// mark. At either edge of a subfield such a blank stays when a record is read,
// held in another set or written; every other blank at an edge goes.
// U+0306 breve (MARC-8 E6), U+0301 acute (E2), U+0334 tilde overlay (none).
const std::string k008 = "000101s2000    xx            000 0 eng d";

// Fields of a record read in MARC-8 or one of its 8-bit variants.
const testing::Marc8FieldRead kMarc8Reads[] = {
    {"mark on a blank that ends the subfield", "\x1F" "ax\xE6 ", "\x1F" "ax\xE6 ", "\x1F" "ax \xCC\x86"},
    {"mark on a blank that opens the subfield", "\x1F" "a\xE6 x", "\x1F" "a\xE6 x", "\x1F" "a \xCC\x86x"},
    {"two marks on a blank that ends the subfield", "\x1F" "ax\xE6\xE2 ", "\x1F" "ax\xE6\xE2 ",
     "\x1F" "ax \xCC\x86\xCC\x81"},
    {"mark on a blank that ends the first subfield, plain blanks after it", "\x1F" "ax\xE6   \x1F" "b y ",
     "\x1F" "ax\xE6 \x1F" "by", "\x1F" "ax \xCC\x86\x1F" "by"},
    {"mark on a blank alone", "\x1F" "ax\x1F" "b\xE6 ", "\x1F" "ax\x1F" "b\xE6 ", "\x1F" "ax\x1F" "b \xCC\x86"},
    {"blanks without a mark", "\x1F" "a x \x1F" "b\xE6y  ", "\x1F" "ax\x1F" "b\xE6y", "\x1F" "ax\x1F" "by\xCC\x86"},
    {"mark carried over an escape onto a blank", "\x1F" "ax\xE6\x1Bs ", "\x1F" "ax\xE6\x1Bs ",
     "\x1F" "ax \xCC\x86"},
    {"reference to a mark MARC-8 lacks on a blank that opens the subfield", "\x1F" "a  &#x0334;x",
     "\x1F" "a &#x0334;x", "\x1F" "a \xCC\xB4x"},
    {"Arabic superscript alef on a blank that opens the subfield", "\x1F" "a  \x1B(3t\x1B(Bx",
     "\x1F" "a \x1B(3t\x1B(Bx", "\x1F" "a \xD9\xB0x"},
};

TEST_F(MarksPlacement, BlankCarryingAMarkAtASubfieldEdgeStaysWhenMarc8IsRead) {
  for (const char* set : {"M", "O", "V"}) testing::ExpectMarc8FieldsRead(kMarc8Reads, set);
}

// Fields of a UTF-8 record, written in MARC-8 and its variants and read
// back; the Latin marks have the same octets in all three.
struct Utf8Write {
  const char* name;
  std::string utf8;   // read, the indicators two blanks
  std::string marc8;  // held in MARC-8 and written
};
const Utf8Write kUtf8Writes[] = {
    {"mark on a blank that ends the subfield", "\x1F" "ax \xCC\x86", "\x1F" "ax\xE6 "},
    {"mark on a blank that opens the subfield", "\x1F" "a \xCC\x86x", "\x1F" "a\xE6 x"},
    {"two marks on a blank that ends the subfield", "\x1F" "ax \xCC\x86\xCC\x81", "\x1F" "ax\xE6\xE2 "},
    {"two marks on a blank that opens the second subfield", "\x1F" "ax\x1F" "b \xCC\x86\xCC\x81y",
     "\x1F" "ax\x1F" "b\xE6\xE2 y"},
    {"mark MARC-8 lacks on a blank that opens the subfield", "\x1F" "a \xCC\xB4x", "\x1F" "a &#x0334;x"},
    {"mark of a later Unicode on a blank that opens the subfield", "\x1F" "a \xE1\xB7\x84x",
     "\x1F" "a &#x1dc4;x"},
    {"mark of a later Unicode on a blank that ends the subfield", "\x1F" "ax \xE1\xB7\x84",
     "\x1F" "ax &#x1dc4;"},
    {"Hebrew point on a blank that opens the subfield", "\x1F" "a \xD6\xB0x", "\x1F" "a \x1B(2G\x1B(Bx"},
    // The acute goes in front of the escape into the fatha's set, which
    // goes on the blank in its own run.
    {"fatha and an acute on a blank that opens the subfield", "\x1F" "a \xD9\x8E\xCC\x81 x",
     "\x1F" "a \xE2\x1B(3n\x1B(B x"},
    {"fatha and an acute on a blank that ends the subfield", "\x1F" "ax \xD9\x8E\xCC\x81",
     "\x1F" "ax \xE2\x1B(3n\x1B(B"},
    // U+0670, a mark to Unicode, is a letter of Basic Arabic.
    {"Arabic superscript alef on a blank that opens the subfield", "\x1F" "a \xD9\xB0x",
     "\x1F" "a \x1B(3t\x1B(Bx"},
    {"Arabic superscript alef on a blank that ends the subfield", "\x1F" "ax \xD9\xB0",
     "\x1F" "ax \x1B(3t\x1B(B"},
};

TEST_F(MarksPlacement, BlankCarryingAMarkAtASubfieldEdgeStaysThroughMarc8) {
  std::vector<testing::TestField> fields = {{"008", k008}};
  std::vector<testing::HeldField> utf8 = {{"008", "", k008}};
  std::vector<testing::TestField> written_fields = {{"008", k008}};
  for (const Utf8Write& w : kUtf8Writes) {
    fields.push_back({"500", "  " + w.utf8});
    utf8.push_back({"500", "  ", w.utf8});
    written_fields.push_back({"500", "  " + w.marc8});
  }
  const std::string written = testing::BuildRecord("00000nam  2200000   4500", written_fields);
  for (const char* set : {"M", "O", "V"}) {
    SCOPED_TRACE(set);
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(testing::BuildRecord("00000nam a2200000   4500", fields));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    EXPECT_EQ(testing::Fields(record), utf8);
    record.SetCharacterSetOut(set);
    ASSERT_EQ(record.IsMarcErrorText(), "");
    EXPECT_EQ(record.MarcRecordOut(), written);

    Utf8MarcRecordClass read_back;
    read_back.SetCharacterSetIn(set);
    read_back.SetCharacterSetOut("U");
    read_back.SetMarcRecordIn(written);
    ASSERT_EQ(read_back.IsMarcErrorText(), "");
    EXPECT_EQ(testing::Fields(read_back), utf8);
  }
}

// yaz reads a mark on a blank as the blank's, as the record does; it leaves
// a reference as it is. (Perl's MARC::Charset gives a mark to the next
// character that is not a blank, and drops one that ends the text: it reads
// these octets otherwise.)
TEST(MarksPlacementPeers, YazReadsABlankCarryingAMarkAsTheRecordHoldsIt) {
  if (!testing::HaveCommand("yaz-iconv") || !testing::HaveCommand("yaz-marcdump")) {
    GTEST_SKIP() << "yaz not installed";
  }
  std::vector<std::string> texts;
  std::vector<std::string> want;
  std::vector<testing::TestField> fields = {{"008", k008}};
  for (const testing::Marc8FieldRead& r : kMarc8Reads) {
    const std::string name = r.name;
    if (name.starts_with("reference")) continue;
    const std::string held = r.held;
    // Each subfield's data, read from the default sets.
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t next = held.find('\x1F', at + 1);
      texts.push_back(held.substr(at + 2, next == std::string::npos ? next : next - at - 2));
      at = next;
    }
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t next = r.utf8.find('\x1F', at + 1);
      want.push_back(r.utf8.substr(at + 2, next == std::string::npos ? next : next - at - 2));
      at = next;
    }
    fields.push_back({"500", "  " + held});
  }
  EXPECT_EQ(testing::YazIconvTexts(texts, "marc8", "utf8"), want);

  testing::TempDir dir;
  const auto path = dir.path() / "marks.mrc";
  testing::WriteFileBytes(path, testing::BuildRecord("00000nam  2200000   4500", fields));
  const std::string yaz =
      testing::RunCommand("yaz-marcdump -f MARC-8 -t UTF-8 -i marc -o marc '" + path.string() + "' 2>/dev/null");
  ASSERT_FALSE(yaz.empty());
  for (const testing::Marc8FieldRead& r : kMarc8Reads) {
    const std::string name = r.name;
    if (name.starts_with("reference")) continue;
    EXPECT_NE(yaz.find("\x1E  " + r.utf8 + "\x1E"), std::string::npos) << name;
  }
}

// The reader of MARC-8 never puts a mark between a delimiter and its code
// either: a mark in front of a delimiter ends the subfield before it.
TEST_F(MarksPlacement, ReaderKeepsEveryCode) {
  struct Read {
    const char* name;
    std::string marc8;
    std::string utf8;
  };
  const Read kReads[] = {
      {"mark at the end of a subfield", "\x1F" "ax\xE2\x1F" "by", "\x1F" "ax\xCC\x81\x1F" "by"},
      {"mark in front of the first delimiter", "\xE2\x1F" "ax", "\xCC\x81\x1F" "ax"},
      {"mark between delimiter and code", "\x1F\xE2" "ax", "\x1F" "a\xCC\x81x"},
      {"mark at the end of the field", "\x1F" "ax\xE2", "\x1F" "ax\xCC\x81"},
  };
  record_.SetCharacterSetIn("M");
  for (const Read& r : kReads) {
    SCOPED_TRACE(r.name);
    std::string indicators = "00";
    std::string text = r.marc8;
    bool changed = false;
    bool error = false;
    record_.TranslateMarc2Utf8OneField("B", "500", indicators, text, changed, error);
    EXPECT_EQ(text, r.utf8);
  }
}

// Code page 1252 has no marks: a letter and its mark become the precomposed
// letter, but a subfield's code never does.
TEST(MarksPlacementCodePage1252, ACodeIsNeverALetterForAMark) {
  struct Write {
    const char* name;
    std::string utf8;
    std::string cp1252;
    bool error;
  };
  const Write kWrites[] = {
      {"acute opens the subfield", "\x1F" "a\xCC\x81" "bc", "\x1F" "a&#x0301;bc", true},
      {"acute opens the second subfield", "\x1F" "ax\x1F" "b\xCC\x81", "\x1F" "ax\x1F" "b&#x0301;", true},
      {"a letter of the data and its acute", "\x1F" "axa\xCC\x81", "\x1F" "ax\xE1", false},
      {"acute opens the subfield before a blank", "\x1F" "a\xCC\x81 x", "\x1F" "a&#x0301; x", true},
  };
  for (const Write& w : kWrites) {
    SCOPED_TRACE(w.name);
    bool error = false;
    EXPECT_EQ(convert::Utf8ToCodePage1252(w.utf8, error), w.cp1252);
    EXPECT_EQ(error, w.error);
  }
}

// The readers of MARC-8 text without the field structure: marks in front
// of a delimiter stay in front of it.
TEST(MarksPlacementTextReaders, MarksInFrontOfADelimiterStayInFrontOfIt) {
  const std::string marc8 = "x\xE2\x1F" "ay";
  const std::string want = "x\xCC\x81\x1F" "ay";
  EXPECT_EQ(Utf8CharClass::Marc82Utf8(marc8, "M"), want);

  convert::PendingMarks pending;
  const convert::MarkClasses classes("\xCC\x81" "230");
  const convert::Marc8Reading reading{"M", classes, pending};
  std::string text = marc8;
  bool changed = false;
  convert::SpecialScriptToUtf8(reading, text, changed);
  EXPECT_EQ(text, want);
}

}  // namespace
}  // namespace marc
