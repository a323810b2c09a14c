#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::TestField;
using marc::testing::TempSettingsFolder;

void ExpectError380(const std::function<void()>& call, const std::string& text) {
  try {
    call();
    ADD_FAILURE() << "no error for " << text;
  } catch (const MarcError& e) {
    EXPECT_EQ(e.number(), 380);
    EXPECT_EQ(e.source(), "VedaDired");
    EXPECT_STREQ(e.what(), text.c_str());
  }
}

TEST(CharacterSetIn, TakesTheFirstCharacterAsGiven) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetCharacterSetIn("Unicode");
  EXPECT_EQ(record.CharacterSetIn(), "U");
  record.SetCharacterSetIn("M");
  EXPECT_EQ(record.CharacterSetIn(), "M");
  for (const char* bad : {"u", " U", "Y", ""}) {
    ExpectError380([&] { record.SetCharacterSetIn(bad); },
                   "Invalid value for CharacterSetIn property");
    EXPECT_EQ(record.CharacterSetIn(), "M") << bad;
  }
}

TEST(CharacterSetOut, LettersAndTheLcFlag) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  struct Case {
    const char* value;
    const char* want;
    int utf8_length_of_e_acute;  // SafeLen of C3 A9: 1 in UTF-8 mode, 2 otherwise
  };
  const Case kCases[] = {{" ulc ", "U", 1}, {"ULC", "U", 1}, {"Y", "M", 2}, {"y", "M", 2},
                         {"v", "V", 2},     {"O", "O", 2},   {"L", "L", 2}, {"u", "U", 1}};
  for (const auto& c : kCases) {
    record.SetCharacterSetOut(c.value);
    EXPECT_EQ(record.CharacterSetOut(), c.want) << c.value;
    EXPECT_EQ(record.SafeLen("\xC3\xA9"), c.utf8_length_of_e_acute) << c.value;
  }
  ExpectError380([&] { record.SetCharacterSetOut("x"); },
                 "Invalid value for CharacterSetOut property: x");
  ExpectError380([&] { record.SetCharacterSetOut(""); },
                 "Invalid value for CharacterSetOut property: ");
  EXPECT_EQ(record.CharacterSetOut(), "U");
}

TEST(NormalizationScheme, PorV) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  record.SetNormalizationScheme(" p ");
  EXPECT_EQ(record.NormalizationScheme(), "P");
  ExpectError380([&] { record.SetNormalizationScheme("Q"); },
                 "Invalid value for NormalizationScheme property");
  EXPECT_EQ(record.NormalizationScheme(), "P");
  record.SetNormalizationScheme("v");
  EXPECT_EQ(record.NormalizationScheme(), "V");
}

TEST(CharacterizeCharacterSet, GuessesTheEightBitSet) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const std::string leader = "00000nam  2200000   4500";
  struct Case {
    std::string after_leader;
    const char* want;
  };
  const Case kCases[] = {
      {"abc\x1E\x1D", "M"},
      {"abc\x05\x1E\x1D", "M Illegal character(s): 5"},
      {"a\xBE\x1E\x1D", "X"},
      {"a\xBE\x1B\x1E\x1D", "O"},
      {"a\xC1\x1B\x1E\x1D", "O"},
      {"a\xC1\x1E\x1D", "Y"},
      {"a\xD2\x1E\x1D", "V"},
      {"a\xD2\x1B\x1E\x1D", "X"},
      {"a\xC1\xD2\x1E\x1D", "V"},
      {"a\xFF\x01\x1E\x1D", "M Illegal character(s): 1 255"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(record.CharacterizeCharacterSet(leader + c.after_leader), c.want) << c.want;
  }
  EXPECT_EQ(record.CharacterizeCharacterSet("00000nam a2200000   4500\xC1"), "U");
  EXPECT_EQ(record.CharacterizeCharacterSet("00000nam  2200000   4500"), "M");
}

// Each octet that bears on the guess, at every place of texts long and
// short enough for every way the scan takes them (sixty-four octets at a
// time, sixteen, and one by one), among octets that do not.
TEST(CharacterizeCharacterSet, FindsEachTellingOctetWhereverItStands) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const std::string leader = "00000nam  2200000   4500";
  struct Case {
    char octet;
    const char* want;
  };
  const Case kCases[] = {
      {'\x00', "M Illegal character(s): 0"},   {'\x1A', "M Illegal character(s): 26"},
      {'\x1B', "M"},                            {'\x1C', "M Illegal character(s): 28"},
      {'\x7F', "M Illegal character(s): 127"}, {'\x8F', "M Illegal character(s): 143"},
      {'\x90', "V"},                            {'\xA0', "V"},
      {'\xA1', "M"},                            {'\xBE', "X"},
      {'\xC0', "Y"},                            {'\xC6', "Y"},
      {'\xDD', "V"},                            {'\xFF', "M Illegal character(s): 255"},
  };
  // Graphic ASCII and the separators, none of which bears on the guess.
  const std::string kNeutral = std::string("a~ \x1D\x1E\x1F", 6) + "!}";
  for (std::size_t length = 1; length <= 150; ++length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += kNeutral[i % kNeutral.size()];
    ASSERT_EQ(record.CharacterizeCharacterSet(leader + text), "M") << length;
    for (const auto& c : kCases) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string with = text;
        with[at] = c.octet;
        ASSERT_EQ(record.CharacterizeCharacterSet(leader + with), c.want) << length << " " << at;
      }
    }
  }
  // Octets far apart are guessed on together.
  EXPECT_EQ(record.CharacterizeCharacterSet(leader + "\xC1" + std::string(37, 'a') + "\x1B"), "O");
}

// Every octet alone gives the same guess whether the scan takes it sixteen
// at a time or one by one, and every pair of illegal octets is named in
// ascending order, in whichever order and part of the text they stand.
TEST(CharacterizeCharacterSet, EveryOctetAndEveryPairOfIllegalOnes) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const std::string leader = "00000nam  2200000   4500";
  const auto guess = [&](const std::string& text) {
    return record.CharacterizeCharacterSet(leader + text);
  };
  std::vector<int> illegal;
  for (int o = 0; o < 256; ++o) {
    const char octet = static_cast<char>(o);
    const std::string alone = guess(std::string(1, octet));
    EXPECT_EQ(guess("abc" + std::string(1, octet) + "defghijklmnopqrstuvwxyz0123"), alone) << o;
    EXPECT_EQ(guess(std::string(20, 'a') + std::string(1, octet)), alone) << o;
    if (o >= 0x1D && o <= 0x7E) {
      EXPECT_EQ(alone, "M") << o;
    }
    if (alone.starts_with("M Illegal")) {
      EXPECT_EQ(alone, "M Illegal character(s): " + std::to_string(o));
      illegal.push_back(o);
    }
  }
  ASSERT_EQ(illegal.size(), 62U);
  for (const int a : illegal) {
    for (const int b : illegal) {
      if (a >= b) continue;
      const std::string want =
          "M Illegal character(s): " + std::to_string(a) + " " + std::to_string(b);
      const std::string first(1, static_cast<char>(a));
      const std::string second(1, static_cast<char>(b));
      ASSERT_EQ(guess(second + std::string(30, 'a') + first), want) << a << " " << b;
      ASSERT_EQ(guess(first + "a" + second), want) << a << " " << b;
    }
  }
}

TEST(SetFormatCode, FromTheTypeOfRecord) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  struct Case {
    const char* leader;
    const char* want;
  };
  const Case kCases[] = {
      {"as", "S"}, {"a", "B"}, {"00000nai a2200000   4500", "S"}, {"00000nam a2200000   4500", "B"},
      {"t", "B"},  {"n", "?"}, {"c", "M"}, {"j", "M"}, {"e", "P"}, {"g", "F"}, {"r", "F"},
      {"m", "D"},  {"p", "U"}, {"x", "H"}, {"z", "A"}, {"q", "Q"}, {"w", "W"}, {"", "?"},
  };
  for (const auto& c : kCases) EXPECT_EQ(record.SetFormatCode(c.leader), c.want) << c.leader;
}

// A read judges the record's kind as SetFormatCode does from the leader, and
// files the fields by the order of that kind, whatever kind the record read
// before it was.
TEST(SetFormatCode, TheReadJudgesEveryKindOfRecordAlike) {
  TempSettingsFolder settings;
  const std::vector<TestField> fields = {{"650", " 0\x1F" "aTopic"}, {"245", "10\x1F" "aTitle"},
                                         {"100", "1 \x1F" "aName"},  {"020", "  \x1F" "a0"},
                                         {"001", "n 1"},             {"040", "  \x1F" "aDLC"}};
  std::vector<std::string> leaders;
  for (const char type : std::string_view("abcdefgijkmopqrstuvwxyz?0 ")) {
    for (const char level : std::string_view("smbi ")) {
      std::string leader = "00000na  a2200000   4500";
      leader[6] = type;
      leader[7] = level;
      leaders.push_back(leader);
    }
  }
  Utf8MarcRecordClass judge;
  Utf8MarcRecordClass in_turn;
  for (const auto& leader : leaders) {
    const std::string text = BuildRecord(leader, fields);
    Utf8MarcRecordClass alone;
    alone.SetMarcRecordIn(text);
    in_turn.SetMarcRecordIn(text);
    EXPECT_EQ(in_turn.MarcRecordFormat(), judge.SetFormatCode(leader)) << leader;
    EXPECT_EQ(alone.MarcRecordFormat(), judge.SetFormatCode(leader)) << leader;
    EXPECT_EQ(in_turn.MarcRecordOut(), alone.MarcRecordOut()) << leader;
    EXPECT_EQ(in_turn.IsAuthority(), leader[6] == 'z') << leader;
  }
}

// A record is read in the set it came in and then put in the set out: as a
// record read in its own set and then given the set out.
TEST(CharacterSetOut, TheReadPutsTheRecordInTheSetOut) {
  TempSettingsFolder settings;
  struct Input {
    const char* name;
    const char* leader;
    const char* title;
  };
  const Input kInputs[] = {
      {"UTF-8", "00000nam a2200000   4500", "10\x1F" "aCaf\xC3\xA9 d\xE2\x80\x99\xCA\xBE"},
      {"MARC-8", "00000nam  2200000   4500", "10\x1F" "aCaf\xE2" "e \xB0"},
      {"ASCII", "00000nam  2200000   4500", "10\x1F" "aCafe"},
  };
  for (const auto& input : kInputs) {
    const std::string text = BuildRecord(input.leader, {{"245", input.title}});
    for (const char* set_in : {"U", "M", "V", "O", "L"}) {
      for (const char* set_out : {"U", "ULC", "M", "V", "O", "L"}) {
        const std::string where = std::string(input.name) + " in " + set_in + " out " + set_out;
        Utf8MarcRecordClass read;
        read.SetCharacterSetIn(set_in);
        read.SetCharacterSetOut(set_out);
        read.SetMarcRecordIn(text);
        // The set it came in: the leader's UTF-8, the set in, or the guess.
        Utf8MarcRecordClass guess;
        std::string came_in = input.leader[9] == 'a' ? "U" : set_in;
        if (came_in == "U") {
          const char letter = guess.CharacterizeCharacterSet(text).front();
          came_in = letter == 'X' ? "V" : letter == 'Y' ? "M" : std::string(1, letter);
        }
        Utf8MarcRecordClass put;
        put.SetCharacterSetIn(set_in);
        put.SetCharacterSetOut(came_in);
        put.SetMarcRecordIn(text);
        EXPECT_EQ(put.CharacterSetOut(), came_in) << where;
        put.SetCharacterSetOut(set_out);
        EXPECT_EQ(read.IsMarcErrorText(), put.IsMarcErrorText()) << where;
        EXPECT_EQ(read.MarcRecordOut(), put.MarcRecordOut()) << where;
        EXPECT_EQ(read.CharacterSetOut(), put.CharacterSetOut()) << where;
        EXPECT_EQ(read.CharacterSetIn(), put.CharacterSetIn()) << where;
        EXPECT_EQ(read.CharacterEncodingScheme(), std::string(1, input.leader[9])) << where;
        EXPECT_EQ(read.SafeLen("\xC3\xA9"), put.SafeLen("\xC3\xA9")) << where;
        EXPECT_EQ(read.MarcRecordTranslated(), put.MarcRecordTranslated()) << where;
      }
    }
  }
}

TEST(SerialBibliographicRecord, LeaderSixAndSeven) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_FALSE(record.SerialBibliographicRecord(""));
  EXPECT_TRUE(record.SerialBibliographicRecord("as"));
  EXPECT_FALSE(record.SerialBibliographicRecord("am"));
  EXPECT_FALSE(record.SerialBibliographicRecord("abc"));
  EXPECT_TRUE(record.SerialBibliographicRecord("012345a"));
  EXPECT_TRUE(record.SerialBibliographicRecord("00000nab a2200000   4500"));
}

TEST(NationalAuthorityRecord, FindsTheNumberThatShowsIt) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const std::string leader = "00000nz  a2200000n  4500";
  std::string number = "x";
  record.SetMarcRecordIn(BuildRecord(leader, {{"001", "n1"}, {"010", "  \x1F" "an  79021164 "}}));
  EXPECT_TRUE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "010: \x1F" "an  79021164 ");

  record.SetMarcRecordIn(BuildRecord(leader, {{"001", "n1"}, {"035", "  \x1F" "an 123"}}));
  EXPECT_TRUE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "035: n 123");

  record.SetMarcRecordIn(
      BuildRecord(leader, {{"001", "n1"}, {"035", "  \x1F" "a(DLC)123"}}));
  EXPECT_TRUE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "035: (DLC)123");

  record.SetMarcRecordIn(BuildRecord(leader, {{"001", "n1"}, {"040", "  \x1F" "aDNLM"}}));
  EXPECT_TRUE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "");

  record.SetMarcRecordIn(BuildRecord(leader, {{"001", "n1"}, {"040", "  \x1F" "aUK"}}));
  EXPECT_FALSE(record.NationalAuthorityRecord(number));

  record.SetMarcRecordIn(
      BuildRecord("00000nam a2200000 a 4500", {{"001", "n1"}, {"010", "  \x1F" "a1"}}));
  EXPECT_FALSE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "");
}

}  // namespace
}  // namespace marc
