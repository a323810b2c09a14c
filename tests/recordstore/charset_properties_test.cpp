/*
 * Tests of how a Utf8MarcRecordClass object settles which character set a record came in, which
 * set it is written in and what kind of record it is. The set in, leader/09 and a guess from the
 * octets decide how the text is read, and the read then puts it in the set out. Several tests
 * bring two or more objects to the same state by different routes and compare them, so they fix
 * that the routes agree. Every test makes its TempSettingsFolder first, so the folder object
 * outlives the records.
 */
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

// Passes only when the call throws a MarcError with number 380, this source and exactly this text.
// ADD_FAILURE covers a call that returns normally; an exception of another type is not caught here
// and goes on to the test framework.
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

// Unlike the set out, the set in is neither trimmed nor folded to capitals: "Unicode" is taken for
// its U, but a small u, or a U after a space, is refused. A refused value leaves the earlier set,
// M, in place.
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
  // Spaces around the value and its case do not matter, and Y reads back as M. SafeLen shows that
  // the mode follows the letter. The rows share one record and go from U to the eight-bit letters
  // and back, so a mode that failed to switch would show.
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

// Like the set out, the scheme is trimmed and folded to a capital, so " p " gives P. Q is refused
// and P stays.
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
  // The octets are weighed together: C1 alone gives Y, C1 with the escape 1B gives O, and C1 with
  // D2 gives V. Illegal octets are listed in decimal and in ascending order, so FF followed by 01
  // is reported as 1 255.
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
  // An a in leader/09 settles the answer as U: the octet C1, which gave Y above, does not change
  // it.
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
  // 150 is 64 + 64 + 16 + 6, so the longest texts have room for each of the three step sizes.
  for (std::size_t length = 1; length <= 150; ++length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += kNeutral[i % kNeutral.size()];
    // The neutral text must give M before an octet is put in, or the guesses below would prove
    // nothing. ASSERT stops at the first wrong guess; the loops make 11,325 placements for each of
    // the fourteen octets, and a broken scan could otherwise fail at a great many of them.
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
    // The octet is the fourth of 31 here, within the first sixteen. In the next text it follows
    // twenty letters, so it falls among the five octets left over after a step of sixteen. Both
    // guesses must match the one for the octet alone.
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
  // The pairs below are drawn from this list, so a list cut short would let them pass with little
  // tested. 62 octets make 1,891 pairs.
  ASSERT_EQ(illegal.size(), 62U);
  for (const int a : illegal) {
    for (const int b : illegal) {
      // The list was filled in ascending order, so this skip leaves each pair once, with the
      // smaller octet in a, which is the order the message needs.
      if (a >= b) continue;
      const std::string want =
          "M Illegal character(s): " + std::to_string(a) + " " + std::to_string(b);
      const std::string first(1, static_cast<char>(a));
      const std::string second(1, static_cast<char>(b));
      // The larger octet stands first and the smaller one 31 places later, so a scan that named
      // them as it found them would give the wrong order.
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
  // A short leader is read as the type of record and then the level, while a full one has them at
  // offsets 6 and 7: "as" and the full leader with "nai" both give S. A type with no level is
  // still judged, so "a" gives B, and an empty leader gives a question mark.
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
  // The tags are out of order, so the order in which a kind of record files them shows in the text
  // written.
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
  // This object never reads a record, in_turn reads all 130 one after another, and alone is new
  // for each leader. If in_turn kept the kind or the filing order of the record before, its
  // answers would part from those of the other two.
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
        // An a in leader/09 outranks the set in, and a set in other than U is taken at its word. U
        // leaves the choice to the octets: X then becomes V, Y becomes M, and front() drops the
        // list of illegal characters that can follow the letter M. For the ASCII record with U as
        // the set in, the guess and so came_in is M.
        std::string came_in = input.leader[9] == 'a' ? "U" : set_in;
        if (came_in == "U") {
          const char letter = guess.CharacterizeCharacterSet(text).front();
          came_in = letter == 'X' ? "V" : letter == 'Y' ? "M" : std::string(1, letter);
        }
        Utf8MarcRecordClass put;
        put.SetCharacterSetIn(set_in);
        // With the set out equal to the set the record came in, this read has no change of set to
        // make. The change is then a step of its own below, where the other object did both in one
        // read.
        put.SetCharacterSetOut(came_in);
        put.SetMarcRecordIn(text);
        EXPECT_EQ(put.CharacterSetOut(), came_in) << where;
        put.SetCharacterSetOut(set_out);
        EXPECT_EQ(read.IsMarcErrorText(), put.IsMarcErrorText()) << where;
        EXPECT_EQ(read.MarcRecordOut(), put.MarcRecordOut()) << where;
        EXPECT_EQ(read.CharacterSetOut(), put.CharacterSetOut()) << where;
        EXPECT_EQ(read.CharacterSetIn(), put.CharacterSetIn()) << where;
        // The encoding scheme keeps leader/09 as it was read, whichever set out was chosen.
        EXPECT_EQ(read.CharacterEncodingScheme(), std::string(1, input.leader[9])) << where;
        EXPECT_EQ(read.SafeLen("\xC3\xA9"), put.SafeLen("\xC3\xA9")) << where;
        EXPECT_EQ(read.MarcRecordTranslated(), put.MarcRecordTranslated()) << where;
      }
    }
  }
}

// The two leaders differ at offset 9 alone, blank against a, so records built on them with the
// same fields differ only in what they claim about their set.
constexpr const char* kBlankLeader = "00000nam  2200000 a 4500";
constexpr const char* kUtf8Leader = "00000nam a2200000 a 4500";

// A record whose leader/09 does not say UTF-8 but whose octets are
// well-formed UTF-8, with characters of several octets, is read in UTF-8
// when the caller leaves the set to the record: its U+02BE becomes U+02BC,
// its letters are decomposed, and it is written with leader/09 "a". A set
// the caller declares still holds.
TEST(CharacterSetIn, AUtf8RecordWithABlankLeader09IsReadAsUtf8) {
  TempSettingsFolder settings;
  struct Case {
    const char* name;
    const char* set_in;
    std::string title;  // the 245 past its indicators, as read
    const char* want_in;
    std::string want_title;  // as written
  };
  const Case kCases[] = {
      {"Latin letters with a diaeresis, decomposed", "U", "\x1F" "aM\xC3\xA4kel\xC3\xA4", "U",
       "\x1F" "aMa\xCC\x88kela\xCC\x88"},
      {"letters already decomposed", "U", "\x1F" "aMa\xCC\x88kela\xCC\x88", "U",
       "\x1F" "aMa\xCC\x88kela\xCC\x88"},
      {"three octets", "U", "\x1F" "a\xE4\xB8\xAD\xE6\x96\x87", "U", "\x1F" "a\xE4\xB8\xAD\xE6\x96\x87"},
      {"four octets", "U", "\x1F" "a\xF0\x9D\x84\x9E clef", "U", "\x1F" "a\xF0\x9D\x84\x9E clef"},
      {"right half ring and a macron", "U", "\x1F" "aQur\xCA\xBE\xC4\x81n", "U",
       "\x1F" "aQur\xCA\xBC" "a\xCC\x84n"},
      {"a character at the end of the field", "U", "\x1F" "aCaf\xC3\xA9", "U",
       "\x1F" "aCafe\xCC\x81"},
      {"an escape among them", "U", "\x1F" "aM\xC3\xA4kel\xC3\xA4\x1B", "U",
       "\x1F" "aMa\xCC\x88kela\xCC\x88\x1B"},
      // Read as MARC-8: C3 is the copyright sign, A4 the capital thorn.
      {"MARC-8 declared", "M", "\x1F" "aM\xC3\xA4kel\xC3\xA4", "M",
       "\x1F" "aM\xC2\xA9\xC3\x9Ekel\xC2\xA9\xC3\x9E"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.SetCharacterSetIn(c.set_in);
    record.SetMarcRecordIn(BuildRecord(kBlankLeader, {{"001", "x"}, {"245", "10" + c.title}}));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    EXPECT_EQ(record.CharacterSetIn(), c.want_in);
    // Scheme and leader part here: the scheme reports the blank that was read, while the leader
    // now holds a. No set out was chosen, so the expected text also rests on UTF-8 being the set
    // out of a new object.
    EXPECT_EQ(record.CharacterEncodingScheme(), " ");
    EXPECT_EQ(record.GetLeaderValue(9, 1), "a");
    EXPECT_EQ(record.MarcRecordOut(), BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10" + c.want_title}}));
    // And in MARC-8, with the marks before their letters.
    if (std::string_view(c.want_in) == "U") {
      // A new set out acts on the record already read, and leader/09 goes back to a blank with it.
      record.SetCharacterSetOut("M");
      EXPECT_EQ(record.CharacterSetOut(), "M");
      EXPECT_EQ(record.GetLeaderValue(9, 1), " ");
    }
  }
  // MARC-8 puts the diaeresis (E8) before its letter.
  Utf8MarcRecordClass record;
  // The set out is given before the read, so a single read takes UTF-8 in and gives MARC-8 out: C3
  // A4 becomes E8 followed by a.
  record.SetCharacterSetOut("M");
  record.SetMarcRecordIn(BuildRecord(kBlankLeader, {{"001", "x"}, {"245", "10\x1F" "aM\xC3\xA4kel\xC3\xA4"}}));
  EXPECT_EQ(record.CharacterSetIn(), "U");
  EXPECT_EQ(record.MarcRecordOut(),
            BuildRecord(kBlankLeader, {{"001", "x"}, {"245", "10\x1F" "aM\xE8" "akel\xE8" "a"}}));
}

// Such a record is read as the same record whose leader/09 says UTF-8: in
// every set out, with and without the decomposition; only the scheme read
// tells them apart.
TEST(CharacterSetIn, AUtf8RecordWithABlankLeader09ReadsAsItDoesWithLeader09A) {
  TempSettingsFolder settings;
  const std::vector<TestField> fields = {
      {"001", "x"},
      {"066", "  \x1F" "c(3"},
      {"245", "10\x1F" "aM\xC3\xA4kel\xC3\xA4 \xE4\xB8\xAD \xF0\x9D\x84\x9E\x1F" "bQur\xCA\xBE\xC4\x81n"},
      {"880", "10\x1F" "6245-01/(3/r\x1F" "a\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF"}};
  const std::string blank = BuildRecord(kBlankLeader, fields);
  const std::string declared = BuildRecord(kUtf8Leader, fields);
  for (const bool decompose : {true, false}) {
    for (const char* set_out : {"U", "ULC", "M", "V", "O", "L"}) {
      const std::string where = std::string(set_out) + (decompose ? " decomposed" : " as read");
      Utf8MarcRecordClass read;
      // The switch is set before the read, since the read is what decomposes the letters. Two
      // settings and six sets out make twelve comparisons.
      read.SetDisableUtf8Decomposition(!decompose);
      read.SetCharacterSetOut(set_out);
      read.SetMarcRecordIn(blank);
      Utf8MarcRecordClass as_utf8;
      as_utf8.SetDisableUtf8Decomposition(!decompose);
      as_utf8.SetCharacterSetOut(set_out);
      as_utf8.SetMarcRecordIn(declared);
      EXPECT_EQ(read.IsMarcErrorText(), as_utf8.IsMarcErrorText()) << where;
      EXPECT_EQ(read.CharacterSetIn(), "U") << where;
      EXPECT_EQ(read.CharacterEncodingScheme(), " ") << where;
      EXPECT_EQ(as_utf8.CharacterEncodingScheme(), "a") << where;
      EXPECT_EQ(read.Leader(), as_utf8.Leader()) << where;
      EXPECT_EQ(read.MarcRecordOut(), as_utf8.MarcRecordOut()) << where;
      EXPECT_EQ(read.CharactersDecomposed(), decompose) << where;
      EXPECT_EQ(read.MarcRecordTranslated(), as_utf8.MarcRecordTranslated()) << where;
      EXPECT_EQ(read.CharacterSetOut(), as_utf8.CharacterSetOut()) << where;
    }
  }
}

// A record whose octets are not well-formed UTF-8, or hold ASCII alone, is
// read in the set its octets are guessed to be in, as a record read in that
// set declared.
TEST(CharacterSetIn, ARecordNotInWellFormedUtf8KeepsTheGuessedSet) {
  TempSettingsFolder settings;
  struct Case {
    const char* name;
    std::string title;  // the 245 past its indicators
    const char* want_in;
  };
  // The expected set is the guess after X has become V and Y has become M: BE alone is guessed X
  // and read as V, C1 alone is guessed Y and read as M. One broken sequence turns the whole record
  // away from UTF-8: C3 A4 is well-formed, but E8 followed by a is not. ASCII alone is valid UTF-8
  // too, yet it has no character of several octets and is read as M.
  const Case kCases[] = {
      {"MARC-8 diaeresis before its letter", "\x1F" "aM\xE8" "akel\xE8" "a", "M"},
      {"MARC-8 script small l alone", "\x1F" "a\xC1", "M"},
      {"MARC-8 small eth, alone, a continuation octet", "\x1F" "a\xBA", "M"},
      {"BE alone", "\x1F" "a\xBE", "V"},
      {"overlong slash", "\x1F" "ax\xC0\xAFy", "V"},
      {"overlong of three octets", "\x1F" "a\xE0\x80\xAF", "V"},
      {"surrogate", "\x1F" "a\xED\xA0\x80", "V"},
      {"past U+10FFFF", "\x1F" "a\xF4\x90\x80\x80", "V"},
      {"lead of five octets", "\x1F" "a\xF8\x88\x80\x80\x80", "M"},
      {"two octets cut short at the end of the field", "\x1F" "aCaf\xC3", "M"},
      {"three octets cut short at the end of the field", "\x1F" "a\xE2\x80", "M"},
      {"four octets cut short before a delimiter", "\x1F" "a\xF0\x9D\x84\x1F" "bx", "M"},
      {"well-formed but for one MARC-8 mark", "\x1F" "aM\xC3\xA4kel\xE8" "a", "M"},
      {"ASCII alone", "\x1F" "aMakela", "M"},
      {"ASCII with an escape", "\x1F" "a\x1B(BMakela", "M"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string text = BuildRecord(kBlankLeader, {{"001", "x"}, {"245", "10" + c.title}});
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(text);
    ASSERT_EQ(record.IsMarcErrorText(), "");
    EXPECT_EQ(record.CharacterSetIn(), c.want_in);
    // This object is told the expected set, so equal leaders and texts show that guessing a set
    // and declaring it lead to the same read.
    Utf8MarcRecordClass declared;
    declared.SetCharacterSetIn(c.want_in);
    declared.SetMarcRecordIn(text);
    EXPECT_EQ(record.Leader(), declared.Leader());
    EXPECT_EQ(record.MarcRecordOut(), declared.MarcRecordOut());
  }
  // The MARC-8 record comes out in UTF-8 with the diaeresis after its letter.
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(BuildRecord(kBlankLeader, {{"001", "x"}, {"245", "10\x1F" "aM\xE8" "akel\xE8" "a"}}));
  EXPECT_EQ(record.MarcRecordOut(),
            BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10\x1F" "aMa\xCC\x88kela\xCC\x88"}}));
}

// Type and level decide together: "as" is a serial and "am" is not. In a full leader they stand at
// offsets 6 and 7, so "nab" there makes a serial too. An empty string answers no.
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
  // The a after 1F in these literals is the subfield code, so the data starts at n. For 010 the
  // text keeps the delimiter and the code, while for 035 below it holds the data alone.
  EXPECT_EQ(number, "010: \x1F" "an  79021164 ");

  record.SetMarcRecordIn(BuildRecord(leader, {{"001", "n1"}, {"035", "  \x1F" "an 123"}}));
  EXPECT_TRUE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "035: n 123");

  record.SetMarcRecordIn(
      BuildRecord(leader, {{"001", "n1"}, {"035", "  \x1F" "a(DLC)123"}}));
  EXPECT_TRUE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "035: (DLC)123");

  // With neither 010 nor 035 present, the agency in 040 can decide. DNLM gives true with number
  // empty, so an empty number does not mean the answer was no; UK gives false.
  record.SetMarcRecordIn(BuildRecord(leader, {{"001", "n1"}, {"040", "  \x1F" "aDNLM"}}));
  EXPECT_TRUE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "");

  record.SetMarcRecordIn(BuildRecord(leader, {{"001", "n1"}, {"040", "  \x1F" "aUK"}}));
  EXPECT_FALSE(record.NationalAuthorityRecord(number));

  // A bibliographic record answers no even though it has a 010, and number ends up empty.
  record.SetMarcRecordIn(
      BuildRecord("00000nam a2200000 a 4500", {{"001", "n1"}, {"010", "  \x1F" "a1"}}));
  EXPECT_FALSE(record.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "");
}

}  // namespace
}  // namespace marc
