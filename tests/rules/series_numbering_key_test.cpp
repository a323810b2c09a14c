#include "rules/series_numbering_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "rules_test_support.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc::rules {
namespace {

using testing::SeriesMarc8;
using testing::SeriesUtf8;

struct KeyCase {
  const char* numbering;
  const char* want;
};

// The full key with no heading to compare with.
std::string full_key(const SeriesKeyText& text, std::string_view numbering) {
  return NormalizeSeriesNumberFull(text, "", "", numbering);
}

TEST(NormalizeSeriesNumberForSorting, Modes) {
  struct Case {
    std::int32_t mode;
    const char* numbering;
    const char* want;
  };
  const Case kCases[] = {
      {1, "v. 12a", "V 12A"},
      {2, "v. 12a", "V 00000012 A"},
      {3, "v. 12a", "00000012 A"},
      {4, "v. 12a", "00000012 A"},
      {1, "", ""},
      {2, "", ""},
      {3, "", ""},
      {4, "", ""},
      {0, "v. 12", ""},
      {5, "v. 12", ""},
      {-1, "v. 12", ""},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(NormalizeSeriesNumberForSorting(utf8.text, c.mode, "", "", c.numbering), c.want);
  }
}

TEST(PadSeriesNumberDigits, EveryNumberEightDigitsWide) {
  const KeyCase kCases[] = {
      {"v. 12a", "V 00000012 A"},
      {"no. 0007", "NO 00000007"},
      {"v. 000", "V 00000000"},
      {"123456789", "123456789"},
      {"0123456789", "123456789"},   // leading zeros go before the width counts
      {"12345678b", "12345678B"},    // no blank after eight digits or more
      {"1234567b", "01234567 B"},
      {"1998/99", "00001998 00000099"},
      {"Bd. 3-4", "BD 00000003 00000004"},
      {"", ""},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(PadSeriesNumberDigits(utf8.path, c.numbering), c.want);
  }
}

TEST(NormalizeSeriesNumberSimple, FromTheFirstNumber) {
  const KeyCase kCases[] = {
      {"v. 12, pt. 3", "00000012 PT 00000003"},
      {"Neue Folge, Bd. 2", "00000002"},
      {"Supplement", "SUPPLEMENT"},
      {"Chapter Introduction", "INTRODUCTION"},
      {"Kap. Einleitung", "EINLEITUNG"},
      {"pt. A", "PT A"},
      {"12b", "00000012 B"},
      {"A12", "00000012"},  // a run inside a word is a word of its own
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(NormalizeSeriesNumberSimple(utf8.path, c.numbering), c.want);
  }
}

TEST(RemoveChapterCaption, FirstMatchingCaption) {
  const KeyCase kCases[] = {
      {"Ch. 5", "5"},
      {"ch.5", "5"},
      {"KAP. 2", "2"},
      {"Chapter 3", "3"},
      {"CHAPTERS 2", "S 2"},
      {"chap. 4", "4"},
      {"Chapitre un", "UN"},    // the rest of the upper-cased text
      {"Kapitel zwei", "ZWEI"},
      {"Chap 5", "Chap 5"},
      {" Ch. 5", " Ch. 5"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(RemoveChapterCaption(c.numbering), c.want);
  }
}

TEST(NormalizeSeriesNumberFull, NumbersCaptionsAndSeries) {
  const KeyCase kCases[] = {
      {"v. 12", "00000012"},
      {"vol. 12", "00000012"},
      {"Bd. 3", "00000003"},
      {"no 5", "00000005"},
      {"N\xC2\xB0 5", "00000005"},     // degree sign
      {"N.\xC2\xB0 5", "00000005"},
      {"5", "00000005"},
      {"t. 2", "00000002"},
      {"H. 4", "00000004"},
      {"no. 3a", "00000003 A"},
      {"v. 5, no 1", "00000005 00000001"},
      {"v. 5, no 2", "00000005 00000002"},
      {"Bd. 12, Heft 2", "00000012 00000002"},
      {"1998/99", "00001998 00000099"},
      {"pt. 2, sect. B", "00000002 SECT B"},
      {"12-15", "00000012 00000015"},
      {"3-A", "00000003 A"},
      {"A-1", "A 00000001"},
      {"5-", "00000005"},
      {"3 ab-", "00000003 AB"},
      {"2, 3", "00000002 00000003"},
      {"2, suppl.", "00000002 SUP"},
      {"3 (4)", "00000003 00000004"},
      {"3\\4", "00000003 00000004"},
      {"3A5", "00000003 A 00000005"},
      {"al-Juz' 2", "JUZ 00000002"},
      {"2 ser.", "SER 00000002"},
      {"1st series", "SER 00000001"},
      {"1a serie", "SER 00000001"},
      {"5e session, 3", "00000005 00000003"},
      {"Neue Folge, Bd. 2", "NEW SER 00000002"},
      {"N.F. 3", "NEW SER 00000003"},
      {"NS 3", "NEW SER 00000003"},
      {"nouv. se\xCC\x81r., t. 2", "NEW SER 00000002"},
      {"hors se\xCC\x81rie 3", "HORS SER 00000003"},
      {"IV. V. 2", "IV 00000002"},
      {"XV. 3", "XV 00000003"},
      {"\xC2\xB2" "5", "00000002 00000005"},  // a superscript two, then a five
      {"8\xE2\x81\xB0", "00000008"},          // octavo: the superscript zero goes
      {"Supplement", "SUP"},
      {"[Chapter] Introduction", "INTRODUCTION"},
      {"t. XIV", "T XIV"},
      {"Neue Folge", "NEW SER"},
      {"  ", ""},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(full_key(utf8.text, c.numbering), c.want);
  }
}

TEST(NormalizeSeriesNumberFull, HeadingWordsInFront) {
  struct Case {
    const char* original_heading;
    const char* heading;
    const char* numbering;
    const char* want;
  };
  const Case kCases[] = {
      {"Journal of the American Medical Association",
       "JOURNAL OF THE AMERICAN MEDICAL ASSOCIATION", "JAMA 12", "00000012"},
      {"Bulletin", "BULLETIN", "Bull. 3", "00000003"},
      {"Me\xCC\x81moires (Socie\xCC\x81te\xCC\x81 ge\xCC\x81ologique de France)", "MEMOIRES",
       "SGF 4", "00000004"},
      {"Bulletin", "BULLETIN", "Heft 3", "00000003"},
      {"Bulletin", "BULLETIN", "Ser. 2, no 3", "SER 00000002 00000003"},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(NormalizeSeriesNumberFull(utf8.text, c.original_heading, c.heading, c.numbering),
              c.want);
  }
}

// In UTF-8 the key takes whole characters: a letter is never cut into
// octets, and one that goes, goes whole.
TEST(NormalizeSeriesNumberFull, WholeCharactersInUtf8) {
  const KeyCase kCases[] = {
      {"\xC5\x81o\xCC\x81" "dz\xCC\x81", "LODZ"},          // Łódź, decomposed
      {"\xC5\x81o\xCC\x81" "dz\xCC\x81 3", "LODZ 00000003"},
      // Ł begins with the octet C5, which is a MARC-8 sign at the front of a
      // numbering without digits; as a character it is a letter.
      {"\xC5\x81owicz", "LOWICZ"},
      {"[\xC5\x81owicz]", "LOWICZ"},
      // Precomposed letters have no comparison form: they go whole.
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "LD"},
      {"Tome \xD0\x96 2", "\xD0\x96 00000002"},  // a Cyrillic letter kept whole
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(full_key(utf8.text, c.numbering), c.want);
  }
}

TEST(NormalizeSeriesNumberFull, Marc8Octets) {
  const KeyCase kCases[] = {
      {"v. 12", "00000012"},
      {"N\xC0 5", "00000005"},                 // degree sign
      {"8\x1Bp0\x1Bs", "00000008"},             // octavo: the superscript zero goes
      // The escape and its letter are read together, as the comparison form
      // reads them: no "P" or "S" from a superscript two.
      {"Bd. 2\x1Bp2\x1Bs" "5", "00000002 00000002 00000005"},
      {"nouv. se\xE2r., t. 2", "NEW SER 00000002"},  // acute before the e
      {"\xC0Lodz", "LODZ"},                     // a MARC-8 sign at the front
  };
  SeriesMarc8 marc8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(full_key(marc8.text, c.numbering), c.want);
  }
}

TEST(NormalizeSeriesNumberForSorting, PositionsPast32767AreAnError) {
  SeriesUtf8 utf8;
  SeriesMarc8 marc8;
  const std::string longest(32767, '7');
  const std::string too_long(32768, '7');
  for (const std::int32_t mode : {2, 3, 4}) {
    SCOPED_TRACE(mode);
    EXPECT_NO_THROW(NormalizeSeriesNumberForSorting(utf8.text, mode, "", "", longest));
    try {
      NormalizeSeriesNumberForSorting(utf8.text, mode, "", "", too_long);
      ADD_FAILURE() << "no error";
    } catch (const MarcError& error) {
      EXPECT_EQ(error.number(), kErrOverflow);
    }
    EXPECT_THROW(NormalizeSeriesNumberForSorting(marc8.text, mode, "", "", too_long), MarcError);
  }
  // Only the numbering's own length counts: the texts the keys make from it
  // (every number widened to eight digits, every caption marked) and the
  // headings may be longer.
  std::string many_numbers;
  for (int i = 0; i < 6000; ++i) many_numbers += "1 v2 ";
  ASSERT_LE(many_numbers.size(), 32767u);
  for (const std::int32_t mode : {2, 3, 4}) {
    SCOPED_TRACE(mode);
    EXPECT_NO_THROW(NormalizeSeriesNumberForSorting(marc8.text, mode, "", "", many_numbers));
  }
  const std::string long_heading(40000, 'B');
  EXPECT_EQ(NormalizeSeriesNumberForSorting(marc8.text, 4, long_heading, long_heading, "BB 3"),
            "00000003");
  // Mode 1 is the comparison form, which counts octets only in 8-bit sets.
  EXPECT_NO_THROW(NormalizeSeriesNumberForSorting(utf8.text, 1, "", "", too_long));
  EXPECT_THROW(NormalizeSeriesNumberForSorting(marc8.text, 1, "", "", too_long), MarcError);
}

// A long numbering keys part by part: each part adds the key it has alone,
// however long the key before it, also where a part takes back what it
// began ("2 ser." files as series 2) or replaces the word before it.
TEST(NormalizeSeriesNumberFull, LongNumberingsKeyPartByPart) {
  const KeyCase kParts[] = {
      {"2 ser.", "SER 00000002"},
      {"v. 12", "00000012"},
      {"no. 3a", "00000003 A"},
      {"hors se\xCC\x81rie 3", "HORS SER 00000003"},
      {"N.F. 3", "NEW SER 00000003"},
      {"1998/99", "00001998 00000099"},
      {"t. 2", "00000002"},
      {"Neue Folge, Bd. 2", "NEW SER 00000002"},
      {"1st series", "SER 00000001"},
  };
  std::string numbering;
  std::string want;
  for (std::size_t i = 0; numbering.size() < 30000; ++i) {
    const KeyCase& part = kParts[i % std::size(kParts)];
    numbering += numbering.empty() ? "" : ", ";
    numbering += part.numbering;
    want += want.empty() ? "" : " ";
    want += part.want;
  }
  ASSERT_LE(numbering.size(), 32767u);
  SeriesUtf8 utf8;
  SeriesMarc8 marc8;
  EXPECT_EQ(full_key(utf8.text, numbering), want);
  EXPECT_EQ(full_key(marc8.text, numbering), want);
}

// Numberings as a cataloguer writes them, with the captions of several
// languages, sort by their keys in the order of their numbers.
TEST(NormalizeSeriesNumberFull, GeneratedNumberingsSortByNumber) {
  SeriesUtf8 utf8;
  struct Numbering {
    std::vector<int> numbers;  // what the order follows
    std::string text;
  };
  std::vector<Numbering> numberings;
  const char* kCaptions[] = {"v. ", "vol. ", "Bd. ", "Heft ", "t. ", "tome ", "no. ", "Nr. ",
                             "pt. ", "fasc. ", "T. ", "nu\xCC\x81m. "};
  for (int n = 1; n <= 120; ++n) {
    for (const char* caption : kCaptions) {
      numberings.push_back({{n, 0, 0}, caption + std::to_string(n)});
    }
  }
  for (int n = 1; n <= 12; ++n) {
    for (int m = 1; m <= 12; ++m) {
      numberings.push_back({{n, m, 0}, "Bd. " + std::to_string(n) + ", Heft " + std::to_string(m)});
      numberings.push_back({{n, m, 0}, "v. " + std::to_string(n) + ", no. " + std::to_string(m)});
      // "no. 3a" files after "no. 3" and before "no. 4".
      numberings.push_back(
          {{n, m, 1}, "v. " + std::to_string(n) + ", no. " + std::to_string(m) + "a"});
    }
  }
  for (int year = 1990; year <= 2005; ++year) {
    numberings.push_back({{year, (year + 1) % 100, 0},
                          std::to_string(year) + "/" + std::to_string((year + 1) % 100)});
  }
  std::map<std::string, std::vector<int>> order_of_key;
  for (const Numbering& n : numberings) {
    SCOPED_TRACE(n.text);
    const std::string key = full_key(utf8.text, n.text);
    const auto [it, fresh] = order_of_key.emplace(key, n.numbers);
    // Equal keys only for equal numbers: the captions of plain numbers
    // vanish alike in every language.
    EXPECT_EQ(it->second, n.numbers) << key;
  }
  // The keys in text order give the numbers in numeric order.
  std::vector<int> previous;
  for (const auto& [key, numbers] : order_of_key) {
    SCOPED_TRACE(key);
    if (numbers[0] >= 1900) continue;  // the years, checked below
    EXPECT_LT(previous, numbers);
    previous = numbers;
  }
  std::vector<std::string> years;
  for (int year = 1990; year <= 2005; ++year) {
    years.push_back(
        full_key(utf8.text, std::to_string(year) + "/" + std::to_string((year + 1) % 100)));
  }
  EXPECT_TRUE(std::ranges::is_sorted(years));
  EXPECT_EQ(years.front(), "00001990 00000091");
  EXPECT_EQ(years.back(), "00002005 00000006");
}

TEST(NormalizeSeriesNumberFull, SectionsFileByPartThenLetter) {
  SeriesUtf8 utf8;
  // Written in the order a cataloguer shelves them.
  std::vector<std::string> shelved;
  for (int part = 1; part <= 12; ++part) {
    for (const char section : std::string("ABCDEF")) {
      shelved.push_back("pt. " + std::to_string(part) + ", sect. " + section);
    }
  }
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const std::string& numbering : shelved) {
    keyed.emplace_back(full_key(utf8.text, numbering), numbering);
  }
  std::ranges::sort(keyed);
  std::vector<std::string> by_key;
  for (const auto& [key, numbering] : keyed) by_key.push_back(numbering);
  EXPECT_EQ(by_key, shelved);
  EXPECT_EQ(full_key(utf8.text, "pt. 10, sect. C"), "00000010 SECT C");
}

TEST(NormalizeSeriesNumberFull, EqualNumberingsUnderEqualCaptions) {
  struct Case {
    const char* language;
    std::vector<const char*> numberings;
    const char* want;
  };
  const Case kCases[] = {
      {"English", {"v. 7", "vol. 7", "volume 7", "V. 7", "no. 7", "number 7", "pt. 7", "part 7"},
       "00000007"},
      {"German", {"Bd. 7", "Band 7", "Heft 7", "H. 7", "Teil 7", "T. 7", "Nr. 7", "Lfg. 7"},
       "00000007"},
      {"French", {"t. 7", "tome 7", "fasc. 7", "no 7", "N\xC2\xB0 7", "livr. 7", "partie 7"},
       "00000007"},
      {"Spanish and Italian",
       {"tomo 7", "vol. 7", "n\xCC\x81um. 7", "nu\xCC\x81m. 7", "parte 7", "fasc. 7"},
       "00000007"},
      {"Roman numerals, French", {"t. XIV", "tome XIV", "Tome XIV"}, "T XIV"},
      {"Roman numerals, German", {"Bd. XIV", "Band XIV"}, "BD XIV"},
      {"Roman numerals, English", {"v. XIV", "vol. XIV", "volume XIV"}, "V XIV"},
  };
  SeriesUtf8 utf8;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.language);
    for (const char* numbering : c.numberings) {
      SCOPED_TRACE(numbering);
      EXPECT_EQ(full_key(utf8.text, numbering), c.want);
    }
  }
}

// --- Through the record object ---

class SeriesNumberKeyRecord : public ::testing::Test {
 protected:
  marc::testing::TempSettingsFolder settings_;
};

TEST_F(SeriesNumberKeyRecord, ListsKeepTheOutputSetOfTheirFirstUse) {
  const std::string numbering = "Bd. 2\x1Bp2\x1Bs" "5";
  {
    // Filled while the output set is UTF-8: no MARC-8 superscript two is
    // known, and the three digits run together.
    Utf8MarcRecordClass record;
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "", "", "v. 1"), "00000001");
    record.SetCharacterSetOut("M");
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "", "", numbering), "00000225");
  }
  {
    // Modes 1 and 2 fill nothing.
    Utf8MarcRecordClass record;
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(2, "", "", "v. 1"), "V 00000001");
    record.SetCharacterSetOut("M");
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "", "", numbering),
              "00000002 00000002 00000005");
    record.SetCharacterSetOut("U");
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(3, "", "", "v. 1, no. 2"),
              "00000001 NO 00000002");
  }
}

TEST_F(SeriesNumberKeyRecord, ModesThroughTheRecordObject) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(1, "", "", "Bd. 12"), "BD 12");
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(2, "", "", "Bd. 12"), "BD 00000012");
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(3, "", "", "Bd. 12"), "00000012");
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "Bulletin", "BULLETIN", "Bull. 12"),
            "00000012");
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(7, "", "", "Bd. 12"), "");
  // Under the NACO scheme, which keeps delimiters in comparison forms, the
  // number marker still stays out of the key.
  record.SetNormalizationScheme("P");
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "", "", "N\xC2\xB0 A"), "A");
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "", "", "Bd. 3, v. 2"),
            "00000003 00000002");
  EXPECT_EQ(record.NormalizationScheme(), "P");
}

// The series statements of the LC samples: the keys put the issues on the
// shelf in the order of their numbers.
std::vector<std::string> series_numberings(const std::string& file_bytes) {
  std::vector<std::string> numberings;
  Utf8MarcRecordClass record;
  for (const std::string& raw : marc::testing::SplitRecords(file_bytes)) {
    record.SetMarcRecordIn(raw);
    if (!record.FldMoveTop()) continue;
    while (record.FldFindNext("440 490 800 810 811 830", "")) {
      if (record.SfdFindFirst("v", "")) numberings.emplace_back(record.SfdText());
    }
  }
  return numberings;
}

TEST_F(SeriesNumberKeyRecord, LcSamplesInShelfOrder) {
  std::vector<std::string> numberings = series_numberings(marc::testing::ReadFileBytes(
      marc::testing::RecordFixturesDir() / "zebra_marc8_sample.mrc"));
  const std::filesystem::path opera =
      "/usr/share/doc/idzebra-2.0/examples/marcxml/collection-opera-43.xml.gz";
  if (!std::filesystem::exists(opera) ||
      std::system("command -v yaz-marcdump > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "yaz-marcdump or the idzebra examples are not installed";
  }
  marc::testing::TempDir dir;
  const auto xml = dir.path() / "opera.xml";
  const auto converted = dir.path() / "opera.mrc";
  const std::string command = "zcat '" + opera.string() + "' > '" + xml.string() +
                              "' && yaz-marcdump -i marcxml -o marc -l 9=97 '" + xml.string() +
                              "' > '" + converted.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::string> more = series_numberings(marc::testing::ReadFileBytes(converted));
  numberings.insert(numberings.end(), more.begin(), more.end());

  Utf8MarcRecordClass record;
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const std::string& numbering : numberings) {
    keyed.emplace_back(record.NormalizeSeriesNumberForSorting(4, "", "", numbering), numbering);
  }
  std::ranges::sort(keyed);
  std::vector<std::string> shelf;
  for (const auto& [key, numbering] : keyed) shelf.push_back(key + " | " + numbering);
  const std::vector<std::string> want = {
      "00000003 | no. 3.",
      "00000006 | 6",
      "00000010 | 10",
      "00000011 | 11",
      "00000011 | 11.",
      "00000500 00000008 | 500-8.",
      "00000500 00000009 | 500-9.",
  };
  EXPECT_EQ(shelf, want);
}

}  // namespace
}  // namespace marc::rules
