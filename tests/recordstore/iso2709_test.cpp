#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::TestField;
using marc::testing::TempSettingsFolder;

constexpr const char* kUtf8Leader = "00000nam a2200000 a 4500";

// A small UTF-8 record: 001, 005, 008, 245 with two subfields, 650 with "é".
std::string SmallRecord() {
  return BuildRecord(kUtf8Leader,
                     {{"001", "ocm123"},
                      {"005", "20240101120000.0"},
                      {"008", "240101s2024    xx            000 0 eng d"},
                      {"245", "10\x1F" "aTitle :\x1F" "bsubtitle."},
                      {"650", " 0\x1F" "aCaf\xC3\xA9s\x1F" "vGuides."}});
}

std::string WithLeader2223Zero(std::string record) {
  record.replace(22, 2, "00");
  return record;
}

class Iso2709 : public ::testing::Test {
 protected:
  // Records come back octet for octet only while UTF-8 input is not
  // decomposed; tests/decompose covers reading with the decomposition.
  Iso2709() { record_.SetDisableUtf8Decomposition(true); }

  TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(Iso2709, OneControlFieldUnderTheDefaultLeader) {
  record_.SetMarcRecordIn(
      BuildRecord("00000n    2200000n  4500", {{"001", "abc"}, {"245", "00\x1F" "aX"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.FldDelete();
  // Read in an 8-bit set under the output set "U", the record goes out as
  // UTF-8, marked so at leader/09.
  EXPECT_EQ(record_.MarcRecordOut(),
            "00042n   a2200037n  4500"
            "001000400000\x1E"
            "abc\x1E\x1D");
}

TEST_F(Iso2709, RoundTripOfAHandMadeRecord) {
  const std::string raw = SmallRecord();
  record_.SetMarcRecordIn(raw);
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.MarcRecordIn(), raw);
  EXPECT_EQ(record_.MarcRecordOut(), raw);  // leader/22-23 are "00" already
  EXPECT_EQ(record_.Directory(),
            "001000700000005001700007008004100024245002300065650002000088");
}

TEST_F(Iso2709, LeaderPositions22And23BecomeZero) {
  std::string raw = SmallRecord();
  raw.replace(20, 4, "4512");
  record_.SetMarcRecordIn(raw);
  EXPECT_EQ(record_.MarcRecordOut(), WithLeader2223Zero(raw));
}

TEST_F(Iso2709, StructureMessages) {
  const std::string good = SmallRecord();
  const auto with_octet = [](std::string text, std::size_t at, char octet) {
    text[at] = octet;
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* want;
  };
  std::string letter_in_length = good;
  letter_in_length[2] = 'x';
  std::string longer_length = good;
  longer_length.replace(0, 5, "99999");
  std::string base_past_length = good;
  base_past_length.replace(12, 5, "00195");  // one past the record length of 194
  std::string base_zero = good;
  base_zero.replace(12, 5, "00000");
  std::string base_in_leader = good;
  base_in_leader.replace(12, 5, "00010");
  std::string base_blank = good;
  base_blank.replace(12, 5, "  085");
  std::string directory_end = good;
  directory_end.replace(12, 5, "00084");
  std::string no_record_end = good;
  no_record_end.back() = 'x';
  std::string no_field_end = good;
  no_field_end[no_field_end.size() - 2] = 'x';
  std::string length_letter = good;
  length_letter.replace(24 + 12 + 3, 4, "00x4");
  std::string start_letter = good;
  start_letter.replace(24 + 12 + 7, 5, "0000y");
  // Octets just past the digits, and a letter first.
  std::string length_colon = good;
  length_colon.replace(24 + 12 + 3, 4, "001:");
  std::string start_lead_letter = good;
  start_lead_letter.replace(24 + 12 + 7, 5, "y0000");
  std::string start_slash = good;
  start_slash.replace(24 + 12 + 7, 5, "00/00");
  // Both numbers of one entry faulty: the length is told of; a later entry
  // faulty as well is not.
  std::string both_letters = good;
  both_letters.replace(24 + 12 + 3, 9, "0x0400y00");
  both_letters.replace(24 + 24 + 3, 4, "00z4");
  std::string start_then_length = good;
  start_then_length.replace(24 + 12 + 7, 5, "0y000");
  start_then_length.replace(24 + 24 + 3, 4, "00z4");
  std::string outside = good;
  outside.replace(24 + 48 + 3, 4, "0099");
  std::string unterminated = good;
  unterminated.replace(24 + 3, 4, "0006");
  // Faults of the last entry, met only at the end of a directory whose
  // fields lie end to end until then.
  std::string last_start_letter = good;
  last_start_letter.replace(24 + 48 + 7, 5, "0008x");
  const std::size_t data_650 = 85 + 88;
  std::string field_end_in_last = good;
  field_end_in_last[data_650 + 5] = '\x1E';
  std::string record_end_in_last = good;
  record_end_in_last[data_650 + 5] = '\x1D';
  // A terminator inside the second field and a faulty last entry: the
  // first in directory order is told.
  std::string inside_then_last = last_start_letter;
  inside_then_last[85 + 7 + 3] = '\x1E';
  const Case kCases[] = {
      // The shortest record written is a leader and two terminators.
      {"short", std::string(25, '0'), "Too short to be a MARC record"},
      {"letter", letter_in_length, "First 5 characters not all numeric"},
      {"truncated", longer_length, "Record length in leader does not match actual record length"},
      {"base past length", base_past_length, "Base address of data longer than record length"},
      {"base zero", base_zero, "Base address of data unacceptable"},
      {"base in leader", base_in_leader, "Base address of data unacceptable"},
      {"base blank", base_blank, "Base address of data not numeric: '  085'"},
      {"directory end", directory_end,
       "Directory does not end with end-of-field character: position 84 holds '8'"},
      {"record end", no_record_end, "Record does not end with end-of-record character"},
      {"field end", no_field_end, "Last field does not end with end-of-field character"},
      {"length letter", length_letter, "Directory entry 2: length '00x4' is not a number"},
      {"start letter", start_letter, "Directory entry 2: start '0000y' is not a number"},
      {"length colon", length_colon, "Directory entry 2: length '001:' is not a number"},
      {"start letter first", start_lead_letter, "Directory entry 2: start 'y0000' is not a number"},
      {"start slash", start_slash, "Directory entry 2: start '00/00' is not a number"},
      {"length and start", both_letters, "Directory entry 2: length '0x04' is not a number"},
      {"start, then a length", start_then_length,
       "Directory entry 2: start '0y000' is not a number"},
      {"outside", outside, "Directory entry 5: field at 88 of length 99 lies outside the data"},
      {"unterminated", unterminated,
       "Directory entry 1: field does not end with end-of-field character"},
      {"last start letter", last_start_letter, "Directory entry 5: start '0008x' is not a number"},
      {"field end in the last field", field_end_in_last,
       "Directory entry 5: field 650 holds <1E> at position 6 of its data"},
      {"record end in the last field", record_end_in_last,
       "Directory entry 5: field 650 holds <1D> at position 6 of its data"},
      {"inside, then the last entry", inside_then_last,
       "Directory entry 2: field 005 holds <1E> at position 4 of its data"},
      {"leader 6", with_octet(good, 5, '\x1E'), "Leader holds <1E> at position 6"},
      {"leader 8", with_octet(good, 7, '\x1D'), "Leader holds <1D> at position 8"},
      {"leader 9", with_octet(good, 8, '\x1E'), "Leader holds <1E> at position 9"},
      {"leader 11", with_octet(good, 10, '\x1D'), "Leader holds <1D> at position 11"},
      {"leader 12", with_octet(good, 11, '\x1E'), "Leader holds <1E> at position 12"},
      {"leader 18", with_octet(good, 17, '\x1D'), "Leader holds <1D> at position 18"},
      {"leader 20", with_octet(good, 19, '\x1E'), "Leader holds <1E> at position 20"},
      {"leader 24", with_octet(good, 23, '\x1D'), "Leader holds <1D> at position 24"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(record_.IsMarc(c.text));
    EXPECT_EQ(record_.IsMarcErrorText(), c.want);
  }
  EXPECT_TRUE(record_.IsMarc(good));
  EXPECT_EQ(record_.IsMarcErrorText(), "");
}

// The record length and base address are read five digits at once, and the
// leader is looked through for terminators sixteen octets at a time: an
// octet just outside the digits, or a terminator, at every place of the
// leader is found, and told of as it is met.
TEST_F(Iso2709, LeaderOctetsAtEveryPlace) {
  const std::string good = SmallRecord();
  ASSERT_EQ(good.substr(12, 5), "00085");
  struct Case {
    std::size_t at;
    char octet;
    const char* want;
  };
  const Case kCases[] = {
      {0, ':', "First 5 characters not all numeric"},
      {1, '/', "First 5 characters not all numeric"},
      {2, ':', "First 5 characters not all numeric"},
      {3, '/', "First 5 characters not all numeric"},
      {4, ':', "First 5 characters not all numeric"},
      {4, '/', "First 5 characters not all numeric"},
      {12, '/', "Base address of data not numeric: '/0085'"},
      {13, ':', "Base address of data not numeric: '0:085'"},
      {14, '/', "Base address of data not numeric: '00/85'"},
      {15, ':', "Base address of data not numeric: '000:5'"},
      {16, '/', "Base address of data not numeric: '0008/'"},
      {16, ':', "Base address of data not numeric: '0008:'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.at) + c.octet);
    std::string text = good;
    text[c.at] = c.octet;
    EXPECT_FALSE(record_.IsMarc(text));
    EXPECT_EQ(record_.IsMarcErrorText(), c.want);
  }
  for (const char terminator : {'\x1E', '\x1D'}) {
    const std::string shown = terminator == '\x1E' ? "<1E>" : "<1D>";
    for (std::size_t at = 0; at < 24; ++at) {
      SCOPED_TRACE(at);
      std::string text = good;
      text[at] = terminator;
      std::string want = "Leader holds " + shown + " at position " + std::to_string(at + 1);
      if (at < 5) want = "First 5 characters not all numeric";
      if (at >= 12 && at < 17) {
        std::string digits = "00085";
        digits.replace(at - 12, 1, shown);
        want = "Base address of data not numeric: '" + digits + "'";
      }
      EXPECT_FALSE(record_.IsMarc(text));
      EXPECT_EQ(record_.IsMarcErrorText(), want);
    }
  }
}

TEST(Iso2709Problem, GivesTheFieldsIso2709FieldsGivesWhereTheCopiesLie) {
  // Fields end to end, an entry of a terminator alone, and the same record
  // with its entries in another order than their fields (walked entry by
  // entry): the fields are those of Iso2709Fields, in directory order,
  // given as views at the same offsets into the copies named.
  const std::string end_to_end = BuildRecord(
      kUtf8Leader, {{"001", "ocm1"}, {"500", ""}, {"245", "10\x1F" "aT"}, {"650", " 0\x1F" "aX"}});
  std::string swapped = end_to_end;
  const std::size_t third = 24 + 24;
  const std::string entry_3 = swapped.substr(third, 12);
  swapped.replace(third, 12, swapped.substr(third + 12, 12));
  swapped.replace(third + 12, 12, entry_3);
  for (const std::string& text : {end_to_end, swapped}) {
    SCOPED_TRACE(text.substr(24, 48));
    const std::size_t base = std::stoul(text.substr(12, 5));
    const std::string record_copy = text;
    const std::string directory_copy = text.substr(24, base - 25);
    const recordstore::Iso2709Copies copies{record_copy.data(), directory_copy.data()};
    std::vector<recordstore::Iso2709Field> fields;
    ASSERT_EQ(recordstore::Iso2709Problem(text, &fields, &copies), "");
    const std::vector<recordstore::Iso2709Field> want = recordstore::Iso2709Fields(
        directory_copy, std::string_view(record_copy).substr(base, text.size() - 1 - base));
    ASSERT_EQ(fields.size(), 3U);
    ASSERT_EQ(want.size(), 3U);
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(fields[i].entry.data(), want[i].entry.data());
      EXPECT_EQ(fields[i].entry.size(), 12U);
      EXPECT_EQ(fields[i].tag.data(), want[i].tag.data());
      EXPECT_EQ(fields[i].tag.size(), 3U);
      EXPECT_EQ(fields[i].text.data(), want[i].text.data());
      EXPECT_EQ(fields[i].text.size(), want[i].text.size());
    }
    EXPECT_EQ(fields[0].text, "ocm1");
    // Without copies, the views point into the text itself.
    ASSERT_EQ(recordstore::Iso2709Problem(text, &fields), "");
    ASSERT_EQ(fields.size(), 3U);
    EXPECT_EQ(fields[0].entry.data(), text.data() + 24);
    EXPECT_EQ(fields[0].text.data(), text.data() + base);
  }
  std::vector<recordstore::Iso2709Field> fields;
  ASSERT_EQ(recordstore::Iso2709Problem(swapped, &fields), "");
  EXPECT_EQ(fields[1].tag, "650");
  EXPECT_EQ(fields[1].text, " 0\x1F" "aX");
  EXPECT_EQ(fields[2].tag, "245");
}

// Iso2709Problem gives `text` the message, and the fields, that the walk
// entry by entry gives; without fields asked for, the same message.
void ExpectTheFastPassAgrees(const std::string& text) {
  std::vector<recordstore::Iso2709Field> fast;
  std::vector<recordstore::Iso2709Field> slow;
  const std::string message = recordstore::Iso2709Problem(text, &fast);
  ASSERT_EQ(message, recordstore::Iso2709ProblemEntryByEntry(text, &slow));
  if (!message.empty()) return;
  ASSERT_EQ(fast.size(), slow.size());
  for (std::size_t i = 0; i < fast.size(); ++i) {
    EXPECT_EQ(fast[i].entry.data(), slow[i].entry.data());
    EXPECT_EQ(fast[i].entry.size(), slow[i].entry.size());
    EXPECT_EQ(fast[i].tag.data(), slow[i].tag.data());
    EXPECT_EQ(fast[i].tag.size(), slow[i].tag.size());
    EXPECT_EQ(fast[i].text.data(), slow[i].text.data());
    EXPECT_EQ(fast[i].text.size(), slow[i].text.size());
  }
  EXPECT_EQ(recordstore::Iso2709Problem(text), message);
}

// `record` with the entries of its directory in the order `order` gives by
// their numbers from 0; its data stays as it is.
std::string WithEntriesInOrder(const std::string& record, const std::vector<std::size_t>& order) {
  std::string reordered = record;
  for (std::size_t i = 0; i < order.size(); ++i) {
    reordered.replace(24 + i * 12, 12, record.substr(24 + order[i] * 12, 12));
  }
  return reordered;
}

TEST(Iso2709Problem, FastPassAgreesWithTheWalkEntryByEntryForEveryOctetChanged) {
  // Records whose fields lie end to end, in the order of their entries or
  // in another, are taken in one pass over the directory and a count of
  // the terminators in the data. Every octet of
  // such records (entries of a terminator alone and of nothing among
  // them), set to a digit, an octet next to the digits, a terminator or a
  // high octet, gives the message and the fields the walk entry by entry
  // gives.
  const auto with_entry_of_nothing = [](std::string record, std::size_t index) {
    const std::size_t base = std::stoul(record.substr(12, 5));
    std::size_t start = 0;
    if (index * 12 + 24 < base - 1) {
      start = std::stoul(record.substr(24 + index * 12 + 7, 5));
    } else {
      start = record.size() - 1 - base;
    }
    std::string number = std::to_string(start);
    number.insert(0, 5 - number.size(), '0');
    record.insert(24 + index * 12, "599" "0000" + number);
    number = std::to_string(base + 12);
    record.replace(12, 5, std::string(5 - number.size(), '0') + number);
    number = std::to_string(record.size());
    record.replace(0, 5, std::string(5 - number.size(), '0') + number);
    return record;
  };
  const std::string small = SmallRecord();
  const std::string with_empty =
      BuildRecord(kUtf8Leader, {{"001", "a"}, {"500", ""}, {"245", "10\x1F" "aT"}, {"246", "1"}});
  std::vector<std::string> records = {
      small,
      with_empty,
      with_entry_of_nothing(with_empty, 0),
      with_entry_of_nothing(with_empty, 2),
      with_entry_of_nothing(with_empty, 4),
      // Entries in another order than their fields.
      WithEntriesInOrder(small, {3, 0, 4, 1, 2}),
      WithEntriesInOrder(with_empty, {2, 0, 3, 1}),
  };
  const std::string octets("09/:\x1E\x1D\x1F a\xB9\xBA\xFF", 12);
  const auto agree = ExpectTheFastPassAgrees;
  // Fields long enough for every digit of an entry to be other than 0.
  std::vector<TestField> long_fields = {{"001", "x"}};
  for (const int length : {1234, 2345, 3456, 4567, 5678, 6789, 7891, 8912, 9123}) {
    long_fields.push_back({"500", "  \x1F" "a" + std::string(static_cast<std::size_t>(length), 'y')});
  }
  records.push_back(BuildRecord(kUtf8Leader, long_fields));
  std::size_t accepted = 0;
  std::size_t refused = 0;
  for (const std::string& record : records) {
    SCOPED_TRACE(record.substr(0, 200));
    ASSERT_EQ(recordstore::Iso2709Problem(record), "");
    agree(record);
    for (std::size_t at = 0; at < record.size() && record.size() < 1000; ++at) {
      for (const char octet : octets) {
        if (record[at] == octet) continue;
        std::string text = record;
        text[at] = octet;
        SCOPED_TRACE(at);
        agree(text);
        (recordstore::Iso2709Problem(text).empty() ? accepted : refused) += 1;
      }
    }
    // A number of an entry written with an octet past '9' that makes up
    // for a lower digit before it ("0000:" for "00010", "000" "\x8B" for
    // "0091") is no number.
    const std::size_t base = std::stoul(record.substr(12, 5));
    for (std::size_t entry = 24; entry + 12 < base; entry += 12) {
      for (std::size_t at = entry + 4; at < entry + 12; ++at) {
        if (at == entry + 7) continue;  // the first digit of the start
        for (int taken = 1; taken <= record[at - 1] - '0'; ++taken) {
          std::string text = record;
          text[at - 1] = static_cast<char>(text[at - 1] - taken);
          text[at] = static_cast<char>(text[at] + 10 * taken);
          SCOPED_TRACE(text.substr(entry, 12));
          agree(text);
          EXPECT_NE(recordstore::Iso2709Problem(text), "");
        }
      }
    }
  }
  // Both kinds were met.
  EXPECT_GT(accepted, 100U);
  EXPECT_GT(refused, 100U);
}

TEST(Iso2709Problem, FieldsEndToEndInAnotherOrderThanTheirEntries) {
  // A record whose entries come in another order than their fields in the
  // data (as where a field was added at the end of the data and its entry
  // among the others) is read as every other, and a fault in it is the one
  // the walk entry by entry meets first.
  const std::string small = SmallRecord();  // 001 005 008 245 650
  // Entries: 001 of length 7 at 0, 005 17 at 7, 008 41 at 24, 245 23 at
  // 65, 650 20 at 88; the data is 108 octets long. Most cases below begin
  // with the 650's entry.
  const auto with_entry = [](std::string record, std::size_t number, const std::string& entry) {
    record.replace(24 + number * 12, 12, entry);
    return record;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* want;
    std::vector<std::string> tags;  // of the fields given, in directory order
  };
  std::vector<Case> cases = {
      {"LastFieldFirst", WithEntriesInOrder(small, {4, 0, 1, 2, 3}), "",
       {"650", "001", "005", "008", "245"}},
      {"SecondFieldLast", WithEntriesInOrder(small, {0, 2, 3, 4, 1}), "",
       {"001", "008", "245", "650", "005"}},
      {"Reversed", WithEntriesInOrder(small, {4, 3, 2, 1, 0}), "", {"650", "245", "008", "005", "001"}},
      // The 650's entry given twice, the 005's field given by none: a gap
      // in the data, which every reader passes by.
      {"OneFieldTwiceAnotherNever", with_entry(WithEntriesInOrder(small, {4, 0, 1, 2, 3}), 2, "650002000088"),
       "", {"650", "001", "650", "008", "245"}},
      // A field that ends where another does, and the part of the 650
      // before its second subfield in no field.
      {"OverlapEndingTogether", with_entry(WithEntriesInOrder(small, {4, 0, 1, 2, 3}), 0, "650001000098"),
       "", {"650", "001", "005", "008", "245"}},
      // The 245 taken to run on over the 650: the 245's terminator lies
      // inside it, met at its entry, the fifth.
      {"OverlapHidingATerminator", with_entry(WithEntriesInOrder(small, {4, 0, 1, 2, 3}), 4, "245004300065"),
       "Directory entry 5: field 245 holds <1E> at position 23 of its data", {}},
      // The 005 taken to run on over the 008, hiding the 005's terminator;
      // the 008's entry given the 005's field, and the 245 and the 650 begun
      // later by as many octets as the 005 gained: the lengths add up to
      // the data's, and every terminator ends an entry's field.
      {"OverlapAndGapsOfTheSameLength",
       with_entry(with_entry(with_entry(with_entry(small, 1, "005005800007"), 2, "008001700007"), 3,
                             "245001600072"),
                  4, "650001000098"),
       "Directory entry 2: field 005 holds <1E> at position 17 of its data", {}},
      // Out of order, and a start past the data at the third entry.
      {"FaultAtALaterEntry", with_entry(WithEntriesInOrder(small, {4, 0, 1, 2, 3}), 2, "005001700099"),
       "Directory entry 3: field at 99 of length 17 lies outside the data", {}},
      {"FaultAtTheFirstEntry", with_entry(WithEntriesInOrder(small, {4, 0, 1, 2, 3}), 0, "6500020000x8"),
       "Directory entry 1: start '000x8' is not a number", {}},
  };
  // An entry of a terminator alone that stands for one inside another
  // field: the 500's octet at the end of the data is cut off and its entry
  // points at the terminator the 245 holds. The other fields lie end to
  // end, and the data holds as many terminators as the entries end.
  std::string alone_inside = BuildRecord(
      kUtf8Leader, {{"001", "a"}, {"245", "10\x1E" "aT"}, {"246", "1"}, {"500", ""}});
  alone_inside.erase(alone_inside.size() - 2, 1);
  alone_inside.replace(0, 5, "00084");
  alone_inside.replace(24 + 3 * 12, 12, "500000100004");
  cases.push_back({"TerminatorAloneInsideAField", WithEntriesInOrder(alone_inside, {3, 0, 1, 2}),
                    "Directory entry 3: field 245 holds <1E> at position 3 of its data", {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectTheFastPassAgrees(c.text);
    std::vector<recordstore::Iso2709Field> fields;
    ASSERT_EQ(recordstore::Iso2709Problem(c.text, &fields), c.want);
    if (*c.want != '\0') continue;  // the fields of a refused record are unspecified
    std::vector<std::string> tags;
    for (const auto& field : fields) tags.emplace_back(field.tag);
    EXPECT_EQ(tags, c.tags);
  }
}

TEST_F(Iso2709, TheReadEndsOnItsFirstFieldWithNoFieldChanged) {
  // Read after a record with more fields whose cursor stood on its last
  // field, with that field changed: the cursor stands on the first field
  // read and its first subfield, and no field is marked changed. A record
  // whose first entry the read drops (an 035 that repeats the 001) ends on
  // the first field filed.
  struct Case {
    const char* name;
    std::string text;
    int pointer;
    const char* tag;
    int subfield;
    const char* code;
  };
  const Case kCases[] = {
      {"DataFieldFirst",
       BuildRecord(kUtf8Leader, {{"245", "10\x1F" "aT\x1F" "bU"}, {"650", " 0\x1F" "vX"}}), 0, "245", 0, "a"},
      // A control field's text is held as one subfield coded "9".
      {"ControlFieldFirst", BuildRecord(kUtf8Leader, {{"001", "ocm1"}, {"245", "10\x1F" "aT"}}), 0, "001", 0, "9"},
      {"RepeatOfThe001First",
       BuildRecord(kUtf8Leader, {{"035", "  \x1F" "aocm1"}, {"001", "ocm1"}, {"245", "10\x1F" "aT"}}), 0,
       "001", 0, "9"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(SmallRecord());
    ASSERT_TRUE(record_.FldFindFirst("650", ""));
    record_.SetSfdCode("x");
    ASSERT_TRUE(record_.FldChanged());
    record_.SetMarcRecordIn(c.text);
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    EXPECT_EQ(record_.FldPointer(), c.pointer);
    EXPECT_EQ(record_.FldTag(), c.tag);
    EXPECT_EQ(record_.SfdPointer(), c.subfield);
    EXPECT_EQ(record_.SfdCode(), c.code);
    for (bool more = record_.FldMoveFirst(true); more; more = record_.FldMoveNext(true)) {
      EXPECT_FALSE(record_.FldChanged()) << record_.FldTag();
    }
  }
}

TEST_F(Iso2709, IncompleteDirectoryEntryIsRefused) {
  std::string raw = BuildRecord(kUtf8Leader, {{"001", "abc"}, {"245", "00\x1F" "aX"}});
  // Cut the last entry to 7 octets and move the base address with it.
  raw.erase(24 + 12 + 7, 5);
  raw.replace(12, 5, "00044");
  raw.replace(0, 5, "00054");
  EXPECT_FALSE(record_.IsMarc(raw));
  EXPECT_EQ(record_.IsMarcErrorText(), "Directory entry 2: only 7 octets long");
}

TEST_F(Iso2709, RefusedRecordLeavesTheObjectEmpty) {
  record_.SetMarcRecordIn(SmallRecord());
  record_.SetCharacterSetIn("M");
  std::string bad = SmallRecord();
  bad.back() = 'x';
  record_.SetMarcRecordIn(bad);
  EXPECT_EQ(record_.IsMarcErrorText(), "Record does not end with end-of-record character");
  EXPECT_EQ(record_.MarcRecordIn(), "");
  EXPECT_EQ(record_.FldPointer(), -1);
  EXPECT_FALSE(record_.FldMoveFirst(false));
  EXPECT_EQ(record_.MarcRecordOut(), "");
  EXPECT_EQ(record_.CharacterSetIn(), "U");  // the input letter of the record read before
  EXPECT_EQ(record_.CharacterSetOut(), "U");
  EXPECT_EQ(record_.CharacterEncodingScheme(), " ");
}

// What every output gives after a refused read: each kind of refusal, after
// an authority record and after a bibliographic one. The object holds no
// fields and no record texts, and the refused text's leader, which alone
// says what kind of record the forms are chosen for: every form comes out
// as from an object that never held a record and was given the same text.
TEST(RefusedRead, EveryFormShowsOnlyTheRefusedLeader) {
  TempSettingsFolder settings;
  const std::string authority =
      BuildRecord("00000nz  a2200000n  4500",
                  {{"001", "n79021164"},
                   {"008", "860211n| azannaabn          |a aaa      "},
                   {"100", "1 \x1F" "aSandburg, Carl,\x1F" "d1878-1967"}});
  const std::string bibliographic =
      BuildRecord(kUtf8Leader, {{"001", "ocm00000001"},
                                {"008", "850101s1985    xx            000 0 eng d"},
                                {"245", "10\x1F" "aChicago poems /\x1F" "cCarl Sandburg."},
                                {"502", "  \x1F" "aThesis (Ph. D.)--University of X, 1990."}});
  std::string devanagari;
  for (int i = 0; i < 1300; ++i) devanagari += "\xE0\xA4\x95";
  std::string no_record_end = BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10\x1F" "aT"}});
  no_record_end.back() = 'x';
  std::string three_indicators = BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10\x1F" "aT"}});
  three_indicators[10] = '3';
  std::string long_codes = BuildRecord("00000nz  a2200000n  4500", {{"001", "x"}});
  long_codes[11] = '3';
  struct Case {
    const char* name;
    std::string text;
    const char* output_set;  // the set the record is to be held in
    const char* message;
  };
  const Case kCases[] = {
      {"structure", no_record_end, "U", "Record does not end with end-of-record character"},
      {"leader/10", three_indicators, "U",
       "Leader/10 gives 3 indicators per field; only records with 2 can be read"},
      {"leader/11", long_codes, "U",
       "Leader/11 gives a subfield code length of 3; only records with 2 (delimiter and one "
       "octet) can be read"},
      {"terminator inside data",
       BuildRecord("00000nz  a2200000n  4500", {{"001", "x"}, {"100", "1 \x1F" "aA\x1E" "B"}}),
       "U", "Directory entry 2: field 100 holds <1E> at position 6 of its data"},
      {"over-long translation", BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10\x1F" "a" + devanagari}}),
       "M",
       "Record could not be read: Field 245 would be 10405 octets long in character set M; a "
       "field holds at most 9999"},
  };
  // Everything a caller reads of the record; the cursors stay.
  const auto outputs = [](Utf8MarcRecordClass& r) {
    std::string out = "message " + r.IsMarcErrorText() + "\nleader " + r.Leader() + "\nformat " +
                      r.MarcRecordFormat() + " authority " + std::to_string(r.IsAuthority()) +
                      " scheme [" + r.CharacterEncodingScheme() + "] out " + r.CharacterSetOut() +
                      "\nin [" + r.MarcRecordIn() + "] directory [" + r.Directory() + "] field " +
                      std::to_string(r.FldPointer()) + "\nwritten [" + r.MarcRecordOut() + "]\n";
    for (int form = 0; form <= 14; ++form) {
      out += "text " + std::to_string(form) + " [" + r.TextFormatted(form, 1, "", false, 10) + "]\n";
    }
    out += "raw [" + r.TextRaw() + "]\n";
    for (int form = 0; form <= 5; ++form) {
      out += "xml " + std::to_string(form) + " [" + r.XMLRecordOut(form) + "]\n";
    }
    return out;
  };
  for (const auto& c : kCases) {
    Utf8MarcRecordClass fresh;
    fresh.SetCharacterSetOut(c.output_set);
    fresh.SetMarcRecordIn(c.text);
    const std::string want = outputs(fresh);
    EXPECT_EQ(fresh.IsMarcErrorText(), c.message) << c.name;
    EXPECT_EQ(fresh.Leader(), c.text.substr(0, 24)) << c.name;
    EXPECT_EQ(fresh.MarcRecordOut(), "") << c.name;
    for (const std::string* before : {&authority, &bibliographic}) {
      SCOPED_TRACE(std::string(c.name) + (before == &authority ? " after an authority record"
                                                               : " after a bibliographic record"));
      Utf8MarcRecordClass r;
      r.SetCharacterSetOut(c.output_set);
      r.SetMarcRecordIn(*before);
      ASSERT_EQ(r.IsMarcErrorText(), "");
      r.SetMarcRecordIn(c.text);
      EXPECT_EQ(outputs(r), want);
    }
  }
}

TEST_F(Iso2709, RefusedRecordShowsItsLeaderAlone) {
  // After a bibliographic record, a refused authority record: no field of
  // either, the refused leader, and forms chosen for an authority record.
  record_.SetMarcRecordIn(SmallRecord());
  std::string refused = BuildRecord("00000nz  a2200000n  4500", {{"001", "n1"}});
  refused.back() = 'x';
  record_.SetMarcRecordIn(refused);
  EXPECT_EQ(record_.Leader(), "00041nz  a2200037n  4500");
  EXPECT_EQ(record_.MarcRecordFormat(), "A");
  EXPECT_TRUE(record_.IsAuthority());
  EXPECT_EQ(record_.MarcRecordOut(), "");
  EXPECT_EQ(record_.TextFormatted(3, 1, "", false, 10), " 000     00041nz  a2200037n  4500");
  // No XML form writes a record that is not held, as MarcRecordOut writes
  // none.
  for (const int form : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(record_.XMLRecordOut(form), "") << form;
}

TEST_F(Iso2709, RecordRefusedInTranslationLeavesTheTranslationFlag) {
  // Held in MARC-8, an ASCII record is translated without a change; the
  // record refused next was translated in part before it was refused.
  record_.SetCharacterSetOut("M");
  record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10\x1F" "aT"}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_FALSE(record_.MarcRecordTranslated());
  std::string devanagari;
  for (int i = 0; i < 1300; ++i) devanagari += "\xE0\xA4\x95";
  record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10\x1F" "a" + devanagari}}));
  ASSERT_NE(record_.IsMarcErrorText(), "");
  EXPECT_FALSE(record_.MarcRecordTranslated());
}

TEST(RefusedRead, ARecordRefusedInTranslationLeavesTheCharacterSetsAsTheyWere) {
  // After every set in and set out, with no record read before or one of
  // either set, a read refused once its fields were filed puts back the
  // sets: the set of the record read last, the set held in with its LC
  // flag, and the scheme of no record. The records read next read as they
  // would without the refused one.
  TempSettingsFolder settings;
  std::string devanagari;
  for (int i = 0; i < 1300; ++i) devanagari += "\xE0\xA4\x95";
  const std::string utf8 = BuildRecord(kUtf8Leader, {{"001", "u"}, {"245", "10\x1F" "aCaf\xC3\xA9"}});
  const std::string marc8 =
      BuildRecord("00000nam  2200000 a 4500", {{"001", "m"}, {"245", "10\x1F" "aCaf\xE2" "e \xB0"}});
  const std::string too_long_in_marc8 =
      BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "10\x1F" "a" + devanagari}});
  const std::string too_long_in_utf8 = BuildRecord(
      "00000nam  2200000 a 4500", {{"001", "x"}, {"245", "10\x1F" "a" + std::string(1200, '\x80')}});
  const auto sets = [](Utf8MarcRecordClass& r) {
    return "in " + r.CharacterSetIn() + " out " + r.CharacterSetOut() + " scheme [" +
           r.CharacterEncodingScheme() + "] length " + std::to_string(r.SafeLen("\xC3\xA9"));
  };
  const auto read = [](Utf8MarcRecordClass& r, const std::string& text) {
    r.SetMarcRecordIn(text);
    return r.IsMarcErrorText() + "\n" + r.MarcRecordOut() + "\n" + r.CharacterSetIn() + " " +
           r.CharacterSetOut() + " " + r.CharacterEncodingScheme() + " " +
           std::to_string(r.MarcRecordTranslated());
  };
  for (const char* set_in : {"U", "M", "V"}) {
    for (const char* set_out : {"U", "ULC", "M"}) {
      const std::string& refused = *set_out == 'M' ? too_long_in_marc8 : too_long_in_utf8;
      for (const std::string* before : {static_cast<const std::string*>(nullptr), &utf8, &marc8}) {
        SCOPED_TRACE(std::string("in ") + set_in + " out " + set_out + " after " +
                     (before == nullptr ? "none" : before == &utf8 ? "UTF-8" : "MARC-8"));
        Utf8MarcRecordClass r;
        Utf8MarcRecordClass unrefused;
        for (Utf8MarcRecordClass* each : {&r, &unrefused}) {
          each->SetDisableUtf8Decomposition(true);
          each->SetCharacterSetIn(set_in);
          each->SetCharacterSetOut(set_out);
          if (before == nullptr) continue;
          each->SetMarcRecordIn(*before);
          ASSERT_EQ(each->IsMarcErrorText(), "");
        }
        std::string want = sets(r);
        want.replace(want.find('[') + 1, want.find(']') - want.find('[') - 1, " ");
        r.SetMarcRecordIn(refused);
        ASSERT_NE(r.IsMarcErrorText().find("Record could not be read"), std::string::npos);
        EXPECT_EQ(sets(r), want);
        for (const std::string* next : {&marc8, &utf8, &marc8}) {
          EXPECT_EQ(read(r, *next), read(unrefused, *next));
        }
      }
    }
  }
}

TEST_F(Iso2709, EmptyTextRunsNoTest) {
  record_.IsMarc("short");
  record_.SetMarcRecordIn("");
  EXPECT_EQ(record_.IsMarcErrorText(), "Too short to be a MARC record");
  EXPECT_EQ(record_.FldPointer(), -1);
}

TEST_F(Iso2709, ExtraOctetsAfterTheRecordAreAccepted) {
  std::string raw = SmallRecord();
  raw.append("zz\x1E\x1D");
  record_.SetMarcRecordIn(raw);
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  ASSERT_TRUE(record_.FldFindFirst("650", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aCaf\xC3\xA9s\x1F" "vGuides.");
}

TEST_F(Iso2709, ShiftedEntryMapIsMoved) {
  const std::string good = SmallRecord();
  std::string shifted = good;
  shifted.erase(18, 2);  // "4500" now stands at leader/18-21
  record_.SetMarcRecordIn(shifted);
  EXPECT_EQ(record_.IsMarcErrorText(), "");
  std::string repaired = good;
  repaired.replace(18, 2, "  ");
  EXPECT_EQ(record_.MarcRecordIn(), repaired);
  EXPECT_EQ(record_.MarcRecordOut(), repaired);
}

TEST_F(Iso2709, FirstFieldCursorAndFlagsAfterRead) {
  record_.SetMarcRecordIn(SmallRecord());
  EXPECT_EQ(record_.FldTag(), "001");
  EXPECT_EQ(record_.FldDirectory(), "001000700000");
  EXPECT_EQ(record_.CharacterSetIn(), "U");
  EXPECT_EQ(record_.CharacterEncodingScheme(), "a");
  EXPECT_EQ(record_.MarcRecordFormat(), "B");
  EXPECT_FALSE(record_.IsAuthority());
  for (bool more = record_.FldMoveFirst(true); more; more = record_.FldMoveNext(true)) {
    EXPECT_FALSE(record_.FldChanged()) << record_.FldTag();
  }
  record_.FldMoveLast(true);
  record_.FldAdd("500", "  ", "\x1F" "aNote.", false);
  EXPECT_EQ(record_.FldDirectory(), "");
  EXPECT_TRUE(record_.FldChanged());
}

TEST_F(Iso2709, ControlField007WrittenAsSubfieldsIsRebuilt) {
  record_.SetMarcRecordIn(BuildRecord(
      kUtf8Leader, {{"001", "x"}, {"007", "\x1F" "ac\x1F" "bj\x1F" "dc"}, {"245", "00\x1F" "aX"}}));
  ASSERT_TRUE(record_.FldFindFirst("007", ""));
  EXPECT_EQ(record_.FldText(), "cj|c||||||||||");
  record_.SetMarcRecordIn(BuildRecord(
      kUtf8Leader, {{"001", "x"}, {"007", "\x1F" "au\x1F" "bj"}, {"245", "00\x1F" "aX"}}));
  ASSERT_TRUE(record_.FldFindFirst("007", ""));
  EXPECT_EQ(record_.FldText(), "|au|bj");
}

TEST_F(Iso2709, An035RepeatingThe001IsSkipped) {
  const std::string raw = BuildRecord(kUtf8Leader, {{"001", "12345"},
                                                    {"035", "  \x1F" "a12345"},
                                                    {"035", "  \x1F" "a(OCoLC)12345"},
                                                    {"245", "00\x1F" "aX"}});
  record_.SetMarcRecordIn(raw);
  int count = 0;
  for (bool found = record_.FldFindFirst("035", ""); found; found = record_.FldFindNext("", "")) {
    EXPECT_EQ(record_.FldText(), "\x1F" "a(OCoLC)12345");
    ++count;
  }
  EXPECT_EQ(count, 1);
  record_.SetRemoveDuplicative035Fields(false);
  record_.SetMarcRecordIn(raw);
  EXPECT_EQ(record_.MarcRecordOut(), raw);
}

TEST_F(Iso2709, RightHalfRingReadsAsModifierApostrophe) {
  const std::string raw =
      BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "00\x1F" "aQur\xCA\xBE\xC4\x81n"}});
  record_.SetMarcRecordIn(raw);
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  EXPECT_EQ(record_.FldText(), "\x1F" "aQur\xCA\xBC\xC4\x81n");
  // Written back under UTF-8 output, a U+02BE put in later becomes U+02BC too.
  record_.SetFldText("\x1F" "a\xCA\xBE");
  EXPECT_NE(record_.MarcRecordOut().find("\x1F" "a\xCA\xBC\x1E"), std::string::npos);
}

TEST_F(Iso2709, OutputLeavesOutDeletedAndEmptyFields) {
  record_.SetMarcRecordIn(SmallRecord());
  ASSERT_TRUE(record_.FldFindFirst("005", ""));
  record_.FldDelete();
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SetFldText("");
  ASSERT_TRUE(record_.FldFindFirst("650", ""));
  record_.SetFldPointer(2);
  const std::string want =
      "00130nam a2200061 a 4500"
      "001000700000008004100007650002000048\x1E"
      "ocm123\x1E"
      "240101s2024    xx            000 0 eng d\x1E"
      " 0\x1F" "aCaf\xC3\xA9s\x1F" "vGuides.\x1E\x1D";
  EXPECT_EQ(record_.MarcRecordOut(), want);
  EXPECT_EQ(record_.FldPointer(), 2);  // the cursor is back where it was
}

TEST_F(Iso2709, FieldsAddedPastTheLengthOfTheRecordReadAreWrittenWhole) {
  // Notes added after reading, each of `length` octets of text, taking the
  // record past the length it was read with by a little and by a lot.
  struct Case { std::size_t length; int notes; };
  const Case kCases[] = {{1, 1}, {40, 1}, {63, 1}, {64, 1}, {65, 1}, {300, 1}, {4000, 1}, {4000, 3}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.length) + " x " + std::to_string(c.notes));
    record_.SetMarcRecordIn(SmallRecord());
    const std::string note = "\x1F" "a" + std::string(c.length, 'n');
    std::vector<marc::testing::TestField> fields = {
        {"001", "ocm123"},
        {"005", "20240101120000.0"},
        {"008", "240101s2024    xx            000 0 eng d"},
        {"245", "10\x1F" "aTitle :\x1F" "bsubtitle."},
        {"650", " 0\x1F" "aCaf\xC3\xA9s\x1F" "vGuides."}};
    // FldAdd files each note after the fields read.
    for (int i = 0; i < c.notes; ++i) {
      record_.FldAdd("500", "  ", note, false);
      fields.push_back({"500", "  " + note});
    }
    EXPECT_EQ(record_.MarcRecordOut(), BuildRecord(kUtf8Leader, fields));
  }
}

// Puts the cursors on the 245 and its first subfield coded `code`.
void At245(Utf8MarcRecordClass& r, const char* code) {
  ASSERT_TRUE(r.FldFindFirst("245", ""));
  ASSERT_TRUE(r.SfdFindFirst(code, ""));
}

TEST_F(Iso2709, FieldsReadAreWrittenAsTheyStandAfterEachChange) {
  // Each field read stands in the record read as it came; every change
  // after the read must show in the record written, and a field changed
  // nowhere must come out as it came.
  const std::string raw = BuildRecord(kUtf8Leader, {{"001", "ocm1"},
                                                    {"245", "10\x1F" "aTitle :\x1F" "bsub\x1F" "cby me."},
                                                    {"500", "  \x1F" "aNote."}});
  struct Case {
    const char* name;
    void (*edit)(Utf8MarcRecordClass&);
    std::vector<marc::testing::TestField> want;
  };
  const Case kCases[] = {
      {"no change", [](Utf8MarcRecordClass&) {},
       {{"001", "ocm1"}, {"245", "10\x1F" "aTitle :\x1F" "bsub\x1F" "cby me."}, {"500", "  \x1F" "aNote."}}},
      {"text of the middle subfield", [](Utf8MarcRecordClass& r) { At245(r, "b"); r.SetSfdText("SUB"); },
       {{"001", "ocm1"}, {"245", "10\x1F" "aTitle :\x1F" "bSUB\x1F" "cby me."}, {"500", "  \x1F" "aNote."}}},
      {"text of the last subfield made shorter",
       [](Utf8MarcRecordClass& r) { At245(r, "c"); r.SetSfdText("by"); },
       {{"001", "ocm1"}, {"245", "10\x1F" "aTitle :\x1F" "bsub\x1F" "cby"}, {"500", "  \x1F" "aNote."}}},
      {"code of the first subfield", [](Utf8MarcRecordClass& r) { At245(r, "a"); r.SetSfdCode("k"); },
       {{"001", "ocm1"}, {"245", "10\x1F" "kTitle :\x1F" "bsub\x1F" "cby me."}, {"500", "  \x1F" "aNote."}}},
      {"code of a field's only subfield",
       [](Utf8MarcRecordClass& r) {
         ASSERT_TRUE(r.FldFindFirst("500", ""));
         r.SfdMoveFirst();
         r.SetSfdCode("b");
       },
       {{"001", "ocm1"}, {"245", "10\x1F" "aTitle :\x1F" "bsub\x1F" "cby me."}, {"500", "  \x1F" "bNote."}}},
      {"middle subfield deleted", [](Utf8MarcRecordClass& r) { At245(r, "b"); r.SfdDelete(false); },
       {{"001", "ocm1"}, {"245", "10\x1F" "aTitle :\x1F" "cby me."}, {"500", "  \x1F" "aNote."}}},
      {"deleted and undeleted",
       [](Utf8MarcRecordClass& r) {
         At245(r, "b");
         r.SfdDelete(false);
         r.SfdUndelete();
       },
       {{"001", "ocm1"}, {"245", "10\x1F" "aTitle :\x1F" "bsub\x1F" "cby me."}, {"500", "  \x1F" "aNote."}}},
      {"second indicator", [](Utf8MarcRecordClass& r) { At245(r, "a"); r.SetFldInd("14"); },
       {{"001", "ocm1"}, {"245", "14\x1F" "aTitle :\x1F" "bsub\x1F" "cby me."}, {"500", "  \x1F" "aNote."}}},
      {"subfield shifted", [](Utf8MarcRecordClass& r) { At245(r, "c"); r.SfdShiftLeft(); },
       {{"001", "ocm1"}, {"245", "10\x1F" "aTitle :\x1F" "cby me.\x1F" "bsub"}, {"500", "  \x1F" "aNote."}}},
      {"subfield added behind the last",
       [](Utf8MarcRecordClass& r) {
         At245(r, "c");
         r.SfdInsertAfter("d", "more");
       },
       {{"001", "ocm1"},
        {"245", "10\x1F" "aTitle :\x1F" "bsub\x1F" "cby me.\x1F" "dmore"},
        {"500", "  \x1F" "aNote."}}},
      {"field text set to another field's",
       [](Utf8MarcRecordClass& r) {
         ASSERT_TRUE(r.FldFindFirst("500", ""));
         const std::string note = r.FldText();
         ASSERT_TRUE(r.FldFindFirst("245", ""));
         r.SetFldText(note);
       },
       {{"001", "ocm1"}, {"245", "10\x1F" "aNote."}, {"500", "  \x1F" "aNote."}}},
      {"field deleted", [](Utf8MarcRecordClass& r) { At245(r, "a"); r.FldDelete(); },
       {{"001", "ocm1"}, {"500", "  \x1F" "aNote."}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(raw);
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    c.edit(record_);
    const std::string want = BuildRecord(kUtf8Leader, c.want);
    EXPECT_EQ(record_.MarcRecordOut(), want);
    // Written a second time, the record is the same.
    EXPECT_EQ(record_.MarcRecordOut(), want);
  }
}

TEST_F(Iso2709, FieldsReadAreWrittenAsTheirTextStoredOnRead) {
  // Read, a field keeps its text trimmed, its subfields in order, a first
  // subfield without text, a text before its first delimiter as an $a;
  // none of those is the field's text as it came.
  struct Case {
    const char* name;
    std::string body;
    std::string written;
  };
  const Case kCases[] = {
      {"blanks around a text", "10\x1F" "a  Title  \x1F" "bsub", "10\x1F" "aTitle\x1F" "bsub"},
      {"first subfield without text", "10\x1F" "a\x1F" "bsub", "10\x1F" "a\x1F" "bsub"},
      {"later subfield without text", "10\x1F" "aTitle\x1F" "b\x1F" "cby", "10\x1F" "aTitle\x1F" "cby"},
      {"subfields out of order", "10\x1F" "bsub\x1F" "aTitle", "10\x1F" "aTitle\x1F" "bsub"},
      {"text before the first delimiter", "10xx\x1F" "aTitle", "10\x1F" "axx\x1F" "aTitle"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", c.body}}));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    EXPECT_EQ(record_.MarcRecordOut(), BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", c.written}}));
  }
}

TEST_F(Iso2709, EachRecordReadIsWrittenFromItsOwnOctets) {
  // The second record holds its fields where the first held others.
  const std::string first =
      BuildRecord(kUtf8Leader, {{"001", "one"}, {"245", "10\x1F" "aFirst\x1F" "bfirst"}});
  const std::string second =
      BuildRecord(kUtf8Leader, {{"001", "two"}, {"245", "00\x1F" "aSecond\x1F" "bsecond"}});
  record_.SetMarcRecordIn(first);
  EXPECT_EQ(record_.MarcRecordOut(), first);
  record_.SetMarcRecordIn(second);
  EXPECT_EQ(record_.MarcRecordOut(), second);
  record_.SetMarcRecordIn(first);
  EXPECT_EQ(record_.MarcRecordOut(), first);
}

TEST(WrittenAfterRead, DecomposedFieldsAreWrittenDecomposed) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // "é" as one character is written as "e" and a combining acute accent;
  // the fields around it, and its subfields without such a letter, as read.
  record.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"},
                                                   {"245", "10\x1F" "aTitle\x1F" "bCaf\xC3\xA9\x1F" "cby"},
                                                   {"500", "  \x1F" "aNote."}}));
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(record.MarcRecordOut(), BuildRecord(kUtf8Leader, {{"001", "x"},
                                                              {"245", "10\x1F" "aTitle\x1F" "bCafe\xCC\x81\x1F" "cby"},
                                                              {"500", "  \x1F" "aNote."}}));
}

TEST(WrittenAfterRead, AMarc8RecordIsWrittenInEitherSet) {
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // MARC-8 puts the acute accent (E2) before its letter; UTF-8 after it.
  const std::string marc8 = BuildRecord("00000nam  2200000 a 4500",
                                        {{"001", "x"}, {"245", "10\x1F" "aCaf\xE2" "e\x1F" "bplain"}});
  record.SetMarcRecordIn(marc8);
  ASSERT_EQ(record.IsMarcErrorText(), "");
  const std::string utf8 = BuildRecord(kUtf8Leader,
                                       {{"001", "x"}, {"245", "10\x1F" "aCafe\xCC\x81\x1F" "bplain"}});
  EXPECT_EQ(record.MarcRecordOut(), utf8);
  record.SetCharacterSetOut("M");
  EXPECT_EQ(record.MarcRecordOut(), marc8);
  record.SetCharacterSetOut("U");
  EXPECT_EQ(record.MarcRecordOut(), utf8);
}

TEST_F(Iso2709, DirectoryNumbersOfEveryWidthAreWritten) {
  // Field lengths and starts across every change in the count of their
  // digits, up to the greatest each can hold.
  const std::size_t kLengths[] = {1,    8,    9,    10,   98,   99,   100,  998,  999, 1000,
                                  9998, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9000, 1};
  std::vector<marc::testing::TestField> fields = {{"001", "x"}};
  for (std::size_t length : kLengths) {
    // A data field of `length` octets with its terminator: indicators,
    // delimiter, code and text.
    fields.push_back({"500", "  \x1F" "a" + std::string(length > 5 ? length - 5 : 1, 'n')});
  }
  const std::string raw = BuildRecord(kUtf8Leader, fields);
  ASSERT_LE(raw.size(), 99999u);
  record_.SetMarcRecordIn(raw);
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.MarcRecordOut(), raw);
}

TEST_F(Iso2709, RecordOfOnlyDeletedFields) {
  record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, {"245", "00\x1F" "aX"}}));
  record_.FldDelete();
  record_.FldMoveNext(false);
  record_.FldDelete();
  EXPECT_EQ(record_.MarcRecordOut(), "00026nam a2200025 a 4500\x1E\x1D");
}

TEST_F(Iso2709, RecordsTooLongForTheFormatAreNotWritten) {
  record_.SetMarcRecordIn(SmallRecord());
  const std::string long_text(9990, 'x');
  for (int i = 0; i < 10; ++i) record_.FldAdd("500", "  ", "\x1F" "a" + long_text, false);
  EXPECT_EQ(record_.MarcRecordOut(), "");
  // A field that would not fit four digits of length is not added at all.
  record_.SetMarcRecordIn(SmallRecord());
  record_.FldAdd("500", "  ", "\x1F" "a" + std::string(9995, 'x'), false);
  EXPECT_EQ(record_.FldTag(), "001");
  EXPECT_EQ(record_.MarcRecordOut(), SmallRecord());
}

// A data field "500" of `length` octets with its terminator: indicators,
// delimiter, code "a" and a text of "n".
marc::testing::TestField NoteOfLength(std::size_t length) {
  return {"500", "  \x1F" "a" + std::string(length - 5, 'n')};
}

TEST_F(Iso2709, RecordsWrittenOneAfterAnotherEachGiveTheirOwnOctets) {
  // Each record is written in room kept from the record before, which was
  // greater or smaller, refused or written.
  const std::string small = BuildRecord(kUtf8Leader, {{"001", "s"}, {"245", "00\x1F" "aS"}});
  ASSERT_EQ(small, "00058nam a2200049 a 4500001000200000245000600002\x1Es\x1E" "00\x1F" "aS\x1E\x1D");
  // 99,999 octets, the greatest record there is: nine fields of 9,999
  // octets and one of 9,848.
  std::vector<marc::testing::TestField> fields = {{"001", "x"}};
  for (int i = 0; i < 9; ++i) fields.push_back(NoteOfLength(9999));
  fields.push_back(NoteOfLength(9848));
  const std::string greatest = BuildRecord(kUtf8Leader, fields);
  ASSERT_EQ(greatest.size(), 99999u);
  ASSERT_EQ(greatest.substr(0, 5), "99999");
  // 2,000 octets between the two.
  const std::string middle = BuildRecord(kUtf8Leader, {{"001", "m"}, NoteOfLength(1948)});
  ASSERT_EQ(middle.size(), 2000u);

  const auto read = [this](const std::string& raw) {
    record_.SetMarcRecordIn(raw);
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  };
  read(small);
  EXPECT_EQ(record_.MarcRecordOut(), small);
  read(greatest);
  EXPECT_EQ(record_.MarcRecordOut(), greatest);
  read(small);
  EXPECT_EQ(record_.MarcRecordOut(), small);
  read(middle);
  EXPECT_EQ(record_.MarcRecordOut(), middle);
  // One octet more than the greatest record is refused: a subfield of one
  // octet of text takes 12 octets of entry, 5 of field and 1 of text...
  read(greatest);
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SfdAdd("b", "c");
  EXPECT_EQ(record_.MarcRecordOut(), "");
  read(small);
  EXPECT_EQ(record_.MarcRecordOut(), small);
  // ... and so is a field of 10,000 octets, in a record short enough.
  read(BuildRecord(kUtf8Leader, {{"001", "f"}, NoteOfLength(9996)}));
  ASSERT_TRUE(record_.FldFindFirst("500", ""));
  record_.SfdAdd("b", "");
  EXPECT_EQ(record_.MarcRecordOut(), BuildRecord(kUtf8Leader, {{"001", "f"}, NoteOfLength(9996)}));
  record_.SfdAdd("c", "cc");
  EXPECT_EQ(record_.MarcRecordOut(), "");
  // A record of 250,000 octets grown by edits, far past what may be kept.
  read(small);
  for (int i = 0; i < 25; ++i) record_.FldAdd("500", "  ", "\x1F" "a" + std::string(9990, 'x'), false);
  EXPECT_EQ(record_.MarcRecordOut(), "");
  read(middle);
  EXPECT_EQ(record_.MarcRecordOut(), middle);
  read(small);
  EXPECT_EQ(record_.MarcRecordOut(), small);
}

TEST_F(Iso2709, ADissertationNoteMetAfterOtherFieldsIsWrittenRecast) {
  // The write meets the note behind two fields: the record written holds
  // the note recast and every field once.
  record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "t"},
                                                    {"245", "10\x1F" "aA study."},
                                                    {"502", " 0\x1F" "aThesis (Ph. D.)--University of X, 1990."},
                                                    {"650", " 0\x1F" "aTheses."}}));
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.MarcRecordOut(),
            "00135nam a2200073 a 4500"
            "001000200000245001300002502003400015650001200049\x1E"
            "t\x1E"
            "10\x1F" "aA study.\x1E"
            " 0\x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "d1990\x1E"
            " 0\x1F" "aTheses.\x1E\x1D");
}

// A read that cannot keep a field takes the record and says which field
// went, with its text; the next read starts with nothing said.
TEST_F(Iso2709, AReadSaysWhatItDidNotKeep) {
  const std::string first_008 = "830415s1983    xx            000 0 eng d";
  const std::string later_008 = "240101s2024    xx            000 0 fre d";
  struct Case {
    const char* name;
    std::vector<TestField> fields;
    std::string losses;
  };
  const Case cases[] = {
      {"a tag with a hyphen", {{"001", "x"}, {"30-", "  \x1F" "a1 v."}, {"245", "10\x1F" "aT."}},
       "Field not kept: tag '30-' is not three ASCII letters or digits"},
      {"a tag with a blank and a control field's", {{"001", "x"}, {"0 2", "  \x1F" "ax"}, {"00-", "y"}},
       "Field not kept: tag '0 2' is not three ASCII letters or digits\r\n"
       "Field not kept: tag '00-' is not three ASCII letters or digits"},
      {"two 008s", {{"001", "x"}, {"008", first_008}, {"008", later_008}},
       "Field not kept: the 008 '" + first_008 + "', which a later 008 of the record replaced"},
      {"two 008s alike", {{"001", "x"}, {"008", later_008}, {"008", later_008}}, ""},
      {"nothing lost", {{"001", "x"}, {"CAT", "  \x1F" "aLOAD"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, c.fields));
    EXPECT_EQ(record_.IsMarcErrorText(), "");
    EXPECT_EQ(record_.MarcRecordInLosses(), c.losses);
    if (!c.losses.empty()) {
      // A refused read, and an empty one, say nothing of the read before.
      record_.SetMarcRecordIn("00010nam");
      EXPECT_NE(record_.IsMarcErrorText(), "");
      EXPECT_EQ(record_.MarcRecordInLosses(), "");
    }
  }
  record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, {"30-", "  \x1F" "ay"}}));
  record_.SetMarcRecordIn("");
  EXPECT_EQ(record_.MarcRecordInLosses(), "");
  // The later 008 is the one kept.
  record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, {"008", first_008}, {"008", later_008}}));
  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  EXPECT_EQ(record_.FldText(), later_008);
}

// A read fits the 008 to the length of its record's format. Where the cut
// drops more than blanks, the record is taken and MarcRecordInLosses says
// what went, whichever way the 008 is filed: the first or a later one, with
// a subfield start in front or without, keyed as added or by its text.
TEST_F(Iso2709, AReadSaysWhatTheFitOfThe008Cut) {
  const std::string fixed40 = "850101s1985    xx            000 0 eng d";
  const std::string later40 = "991231s2000    fr            000 0 fre d";
  struct Case {
    const char* name;
    const char* leader;
    std::vector<TestField> fields;
    std::string held;
    std::string losses;
  };
  const Case kCases[] = {
      {"classification", "00000nw  a2200000 a 4500", {{"001", "x"}, {"008", fixed40}}, fixed40.substr(0, 14),
       "Field 008 cut to 14 octets: ' xx            000 0 eng d' not kept"},
      {"community information", "00000nq  a2200000 a 4500", {{"001", "x"}, {"008", fixed40}}, fixed40.substr(0, 15),
       "Field 008 cut to 15 octets: 'xx            000 0 eng d' not kept"},
      {"holdings", "00000nx  a2200000 a 4500", {{"001", "x"}, {"008", fixed40}}, fixed40.substr(0, 32),
       "Field 008 cut to 32 octets: ' 0 eng d' not kept"},
      {"bibliographic, past 40", kUtf8Leader, {{"001", "x"}, {"008", fixed40 + "  extra "}}, fixed40,
       "Field 008 cut to 40 octets: '  extra' not kept"},
      {"blanks alone past 40", kUtf8Leader, {{"001", "x"}, {"008", fixed40 + "     "}}, fixed40, ""},
      {"holdings, blanks alone past 32", "00000nx  a2200000 a 4500",
       {{"001", "x"}, {"008", fixed40.substr(0, 32) + "        "}}, fixed40.substr(0, 32), ""},
      {"a subfield start in front", "00000nw  a2200000 a 4500", {{"001", "x"}, {"008", "\x1F" "a" + fixed40}},
       fixed40.substr(0, 14), "Field 008 cut to 14 octets: ' xx            000 0 eng d' not kept"},
      {"a later 008", kUtf8Leader, {{"001", "x"}, {"008", fixed40}, {"008", later40 + "extra"}}, later40,
       "Field 008 cut to 40 octets: 'extra' not kept\r\n"
       "Field not kept: the 008 '" + fixed40 + "', which a later 008 of the record replaced"},
      {"a later 008 of a classification record", "00000nw  a2200000 a 4500",
       {{"001", "x"}, {"008", fixed40.substr(0, 14)}, {"008", later40.substr(0, 14) + "z"}}, later40.substr(0, 14),
       "Field 008 cut to 14 octets: 'z' not kept\r\n"
       "Field not kept: the 008 '" + fixed40.substr(0, 14) + "', which a later 008 of the record replaced"},
  };
  for (const bool built_in_order : {false, true}) {
    Utf8MarcRecordClass record;
    if (built_in_order) {
      record.SetDefaultFldOrderBib();
      record.SetDefaultFldOrderHold();
    }
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (built_in_order ? ", built-in order" : ""));
      const std::string raw = BuildRecord(c.leader, c.fields);
      record.SetMarcRecordIn(raw);
      ASSERT_EQ(record.IsMarcErrorText(), "");
      EXPECT_EQ(record.Get008Value(0, 40), c.held);
      EXPECT_EQ(record.MarcRecordInLosses(), c.losses);
      // Read again, the record written loses nothing more.
      Utf8MarcRecordClass again;
      again.SetMarcRecordIn(record.MarcRecordOut());
      EXPECT_EQ(again.Get008Value(0, 40), c.held);
      EXPECT_EQ(again.MarcRecordInLosses(), "");
    }
  }
}

TEST_F(Iso2709, Field008LengthAsRead) {
  record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "x"}, {"008", "240101s2024"}}));
  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  EXPECT_EQ(record_.FldText(), "240101s2024" + std::string(29, ' '));
}

TEST(CountTerminators, CountsAsOctetByOctetAtEveryLengthAndPlace) {
  // The count goes many octets at a time, sixteen or (where the processor
  // has the instructions) thirty-two: lengths around its steps (16 and 32
  // octets, 255 steps of 64, 63 steps of 128) and a terminator at each place
  // of a text that crosses them, next to the octets that are nearly
  // terminators. Both ways are tested, whichever the read takes.
  const auto by_octet = [](std::string_view data) {
    std::size_t n = 0;
    for (const char c : data) n += c == '\x1E' || c == '\x1D' ? 1 : 0;
    return n;
  };
  const auto agree = [&](const std::string& data) {
    const std::size_t want = by_octet(data);
    EXPECT_EQ(recordstore::CountTerminators(data), want) << data.size();
    EXPECT_EQ(recordstore::CountTerminatorsNarrow(data), want) << data.size();
    if (recordstore::CanCountTerminatorsWide()) {
      EXPECT_EQ(recordstore::CountTerminatorsWide(data), want) << data.size();
    }
  };
  for (std::size_t length = 0; length <= 300; ++length) {
    std::string data(length, 'x');
    for (std::size_t i = 0; i < length; i += 3) data[i] = '\x1E';
    agree(data);
    // A terminator alone, at each place.
    for (std::size_t at = 0; at < length; ++at) {
      std::string one(length, 'x');
      one[at] = '\x1D';
      agree(one);
    }
  }
  // Every octet value, from each place of a window on.
  std::string every_octet(256 + 128, 'x');
  for (std::size_t i = 0; i < 256; ++i) every_octet[i] = static_cast<char>(i);
  for (std::size_t from = 0; from < 128; ++from) agree(every_octet.substr(from));
  // Every octet a field terminator: the byte counters see 255 in a row.
  agree(std::string(16 * 255 * 2 + 7, '\x1E'));
  agree(std::string(64 * 255 * 2 + 40, '\x1E'));
  agree(std::string(128 * 63 * 2 + 100, '\x1E'));
  agree(std::string(128 * 255 + 31, '\x1D'));
  std::string long_text(128 * 255 + 40, 'a');
  for (const std::size_t at :
       {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{31}, std::size_t{32}, std::size_t{47},
        std::size_t{48}, std::size_t{63}, std::size_t{64}, std::size_t{95}, std::size_t{127}, std::size_t{128},
        std::size_t{16 * 255 - 1}, std::size_t{16 * 255}, std::size_t{128 * 63 - 1}, std::size_t{128 * 63},
        std::size_t{64 * 255 - 1}, std::size_t{64 * 255}, std::size_t{64 * 255 + 20}, std::size_t{128 * 255 - 1},
        std::size_t{128 * 255}, long_text.size() - 1}) {
    for (const char octet : {'\x1E', '\x1D', '\x1C', '\x1F', '\x9D', '\x9E', '\x7E', '\x7F', '\xFE'}) {
      std::string data = long_text;
      data[at] = octet;
      agree(data);
    }
  }
}

TEST(TagOctets, TellTagsApartAsTheTestsOfTheirText) {
  // A tag read is told apart by the number its three octets make: every
  // octet at each place among digits, octets next to them and high
  // octets, with the octet after the tag (read with it) set or not.
  const std::string others("0135789/:\x80\xB9\xBA\xC6\xFF\x00 a", 17);
  std::vector<std::string> tags;
  for (int octet = 0; octet < 256; ++octet) {
    for (const char a : others) {
      for (const char b : others) {
        const char c = static_cast<char>(octet);
        tags.push_back({c, a, b});
        tags.push_back({a, c, b});
        tags.push_back({a, b, c});
      }
    }
  }
  for (const char* literal : {"001", "007", "008", "010", "035", "245", "880"}) tags.emplace_back(literal);
  for (const std::string& tag : tags) {
    for (const char after : {'0', '\xFF'}) {
      const std::string entry = tag + after;
      const std::uint32_t octets = recordstore::TagOctets(entry.data());
      ASSERT_EQ(recordstore::TagOctetsOfAControlField(octets), recordstore::IsControlTag(tag)) << tag;
      ASSERT_EQ(recordstore::TagOctetsAreDigits(octets), recordstore::IsThreeDigitTag(tag)) << tag;
      ASSERT_EQ(octets == recordstore::LiteralTagOctets("035"), recordstore::TagIs(tag, "035")) << tag;
      ASSERT_EQ(octets == recordstore::LiteralTagOctets("007"), recordstore::TagIs(tag, "007")) << tag;
      ASSERT_EQ(octets == recordstore::LiteralTagOctets("008"), recordstore::TagIs(tag, "008")) << tag;
      // Of the tags of three digits that begin no control field, the 010
      // alone sorts below "011".
      if (recordstore::IsThreeDigitTag(tag) && !recordstore::IsControlTag(tag)) {
        ASSERT_EQ(octets == recordstore::LiteralTagOctets("010"), recordstore::TagBelow011(tag)) << tag;
      }
    }
  }
}

TEST(SearchDelimiterBefore, FindsWhatMemchrFindsAtEveryLengthAndPlace) {
  // Sixteen octets are compared at once when that many may be read: texts
  // around that length, a delimiter at each place, and one just past the
  // text's end that lies in the window read.
  const std::string octets(80, 'x');
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t place = 0; place <= length + 1; ++place) {
      for (const std::size_t readable : {length, length + 1, std::size_t{16}, std::size_t{80}}) {
        if (readable < length || place >= octets.size()) continue;
        std::string text = octets;
        text[place] = '\x1F';
        const char* from = text.data();
        const char* want = static_cast<const char*>(std::memchr(from, '\x1F', length));
        EXPECT_EQ(recordstore::SearchDelimiterBefore(from, from + length, from + readable), want)
            << length << " " << place << " " << readable;
      }
    }
  }
}

TEST(SearchDelimiterNotingHighBits, FindsWhatMemchrFindsAndNotesTheOctetsBefore) {
  // Sixteen octets are looked at a time when that many may be read: texts
  // around that length, a delimiter at each place (or none), one just past
  // the text's end in the window read, and an octet outside ASCII before,
  // at, or after the delimiter, or past the text's end.
  const std::string octets(80, 'x');
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t place = 0; place <= length + 1; ++place) {
      for (std::size_t high_at = 0; high_at <= length + 1; high_at += 3) {
        for (const std::size_t readable : {length, length + 1, std::size_t{16}, std::size_t{80}}) {
          if (readable < length || high_at == place) continue;
          std::string text = octets;
          text[place] = '\x1F';
          text[high_at] = '\xC3';
          const char* from = text.data();
          const char* want = static_cast<const char*>(std::memchr(from, '\x1F', length));
          const std::size_t looked = want == nullptr ? length : static_cast<std::size_t>(want - from);
          unsigned high = 0;
          EXPECT_EQ(recordstore::SearchDelimiterNotingHighBits(from, from + length, from + readable,
                                                               high),
                    want)
              << length << " " << place << " " << readable;
          // Octets past the delimiter may be noted too, but none past the text.
          if (high_at < looked) {
            EXPECT_NE(high, 0u) << length << " " << place << " " << high_at;
          }
          if (high_at >= length) {
            EXPECT_EQ(high, 0u) << length << " " << place << " " << high_at;
          }
        }
      }
    }
  }
}

// The subfields SplitPlainSubfields gives, as "code:text" one after the
// other, or "-" when it finds one that is not plain; with "!" when it noted
// an octet outside ASCII.
std::string PlainSplit(std::string_view text, std::size_t readable) {
  std::string got;
  unsigned high = 0;
  const bool plain = recordstore::SplitPlainSubfields<true>(
      text, text.data() + readable, high,
      [&got](const char* code, const char* from, const char* to) {
        got += std::string(code, 1) + ":" + std::string(from, to) + " ";
      });
  if (!plain) return "-";
  return got + (high != 0 ? "!" : "");
}

TEST(SplitPlainSubfields, GivesPlainSubfieldsOnlyAndTheirHighBits) {
  struct Case {
    const char* name;
    std::string text;
    const char* want;
  };
  const std::string fourteen(14, 'x');
  const Case kCases[] = {
      {"one", "\x1F" "aA", "a:A "},
      {"two", "\x1F" "aA\x1F" "bBB", "a:A b:BB "},
      {"nothing", "", "-"},
      {"no delimiter first", "aA\x1F" "bB", "-"},
      {"a delimiter alone", "\x1F", "-"},
      {"a code without text at the end", "\x1F" "aA\x1F" "b", "-"},
      {"a first code without text", "\x1F" "a\x1F" "bB", "-"},
      {"a code without text between", "\x1F" "aA\x1F" "b\x1F" "cC", "-"},
      {"a blank code", "\x1F" "aA\x1F" " B", "-"},
      {"a blank before a text", "\x1F" "aA\x1F" "b B", "-"},
      {"a blank after a text", "\x1F" "aA \x1F" "bB", "-"},
      {"a blank at the end", "\x1F" "aA\x1F" "bB ", "-"},
      {"a blank inside", "\x1F" "aA A\x1F" "bB", "a:A A b:B "},
      {"a delimiter as a code", "\x1F" "aA\x1F\x1F" "B", "-"},
      {"two delimiters at the end", "\x1F" "aA\x1F\x1F", "-"},
      {"an octet outside ASCII in a text", "\x1F" "aA\x1F" "bCaf\xC3\xA9", "a:A b:Caf\xC3\xA9 !"},
      {"an octet outside ASCII as a code", "\x1F\xC3" "A", "\xC3:A !"},
      {"a delimiter at the end of the first window", "\x1F" "a" + fourteen + "\x1F" "bB",
       "a:xxxxxxxxxxxxxx b:B "},
      {"a delimiter at the start of the second window", "\x1F" "a" + fourteen + "x\x1F" "bB",
       "a:xxxxxxxxxxxxxxx b:B "},
      {"an octet outside ASCII last in the first window", "\x1F" "a" + fourteen + "\xC3\x1F" "bB",
       "a:xxxxxxxxxxxxxx\xC3 b:B !"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // All that may be read is the text, and then the text with more behind.
    EXPECT_EQ(PlainSplit(c.text, c.text.size()), c.want);
    const std::string padded = c.text + std::string(40, '\x80');
    EXPECT_EQ(PlainSplit(std::string_view(padded).substr(0, c.text.size()), padded.size()), c.want);
  }
}

TEST(SplitDataFieldStart, IndicatorsAndWhereTheSubfieldsBegin) {
  struct Case {
    const char* name;
    std::string text;
    bool utf8;
    std::string indicators;
    std::size_t rest;
  };
  const Case kCases[] = {
      {"two indicators", "10\x1F" "aX", true, "10", 2},
      {"two indicators, 8-bit", "10\x1F" "aX", false, "10", 2},
      {"two octets outside ASCII, 8-bit", "\xC3\xA9\x1F" "aX", false, "\xC3\xA9", 2},
      {"a character of two octets", "\xC3\xA9\x1F" "aX", true, "  ", 2},
      {"a character of two octets second", "1\xC3\xA9\x1F" "aX", true, "1 ", 3},
      {"a character of three octets", "\xE2\x80\x99\x1F" "aX", true, "  ", 3},
      {"a character of three octets second", "1\xE2\x80\x99\x1F" "aX", true, "1 ", 4},
      {"one octet", "1", true, "1", 1},
      {"one octet, 8-bit", "1", false, "1", 1},
      {"one octet outside ASCII, 8-bit", "\xC3", false, "\xC3", 1},
      {"the start of a character alone", "\xC3", true, " ", 1},
      {"a delimiter first", "\x1F" "aX", true, "\x1F" "a", 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const recordstore::DataFieldStart start = recordstore::SplitDataFieldStart(c.text, c.utf8);
    EXPECT_EQ(start.indicators(), c.indicators);
    EXPECT_EQ(start.rest, c.rest);
  }
}

TEST(SplitPlainSubfields, SplitsAsTheGeneralSplitWithADelimiterOrAHighOctetAtEveryPlace) {
  // Texts around the width of a window: a second delimiter at each place,
  // an octet outside ASCII at each place, and octets past the end that may
  // be read, some of them delimiters and octets outside ASCII.
  for (std::size_t length = 3; length <= 40; ++length) {
    for (std::size_t place = 3; place <= length; ++place) {
      for (std::size_t high_at = 1; high_at <= length + 1; ++high_at) {
        std::string text = "\x1F" "a" + std::string(length - 2, 'x');
        if (place + 1 < length) text.replace(place, 2, "\x1F" "b");
        if (high_at < length && text[high_at] != '\x1F') text[high_at] = '\xE9';
        const std::string around = text + "\x1F\xE9" + std::string(30, 'y');
        for (const std::size_t readable : {length, around.size()}) {
          const std::string_view view = std::string_view(around).substr(0, length);
          std::string want;
          recordstore::ForEachSplitSubfield("245", view,
                                            [&want](std::string_view code, std::string_view t) {
                                              want += std::string(code) + ":" + std::string(t) + " ";
                                            });
          if (text.find('\xE9') != std::string::npos) want += "!";
          // A code at the very end has no text: not plain.
          if (place + 2 == length) want = "-";
          EXPECT_EQ(PlainSplit(view, readable), want) << length << " " << place << " " << high_at;
        }
      }
    }
  }
}

TEST(SplitPlainSubfields, SplitsAsTheGeneralSplitAcrossWindowsOfEveryWidth) {
  // Texts that end in the first, second or third window of thirty-two, or
  // in a window of sixteen after one of thirty-two: a second delimiter at
  // each place, and apart from it an octet outside ASCII at each place,
  // with delimiters and octets outside ASCII past the end that may be read.
  const auto general = [](std::string_view text) {
    std::string want;
    recordstore::ForEachSplitSubfield("245", text, [&want](std::string_view code, std::string_view t) {
      want += std::string(code) + ":" + std::string(t) + " ";
    });
    return want;
  };
  for (std::size_t length = 28; length <= 100; ++length) {
    const std::string plain = "\x1F" "a" + std::string(length - 2, 'x');
    for (std::size_t place = 1; place <= length; ++place) {
      // A delimiter right behind the first one, or behind its code, makes a
      // subfield that is not plain; a code at the very end has no text.
      std::string delimited = plain;
      if (place + 1 < length) delimited.replace(place, 2, "\x1F" "b");
      const std::string want = place < 3 || place + 2 == length ? "-" : general(delimited);
      std::string high = plain;
      if (place < length) high[place] = '\xE9';
      const std::string high_want = general(high) + (place < length ? "!" : "");
      for (const std::size_t more : {std::size_t{0}, std::size_t{16}, std::size_t{31}, std::size_t{32}, std::size_t{48}}) {
        for (const auto& [text, wanted] : {std::pair{delimited, want}, std::pair{high, high_want}}) {
          const std::string around = text + "\x1F\xE9\x1F" + std::string(more, '\xE9');
          const std::string_view view = std::string_view(around).substr(0, length);
          EXPECT_EQ(PlainSplit(view, length + more), wanted) << length << " " << place << " " << more;
        }
      }
    }
  }
}

TEST(SplitPlainSubfields, AStoreThatRefusesASubfieldEndsTheSplit) {
  // Texts of one to eight plain subfields, short ones and ones whose
  // subfields cross windows of sixteen and thirty-two: a store that refuses
  // the subfield at each place ends the split there, false, having been
  // given the subfields before it as the general split gives them; a store
  // that refuses none is given all.
  for (const std::size_t width : {std::size_t{1}, std::size_t{7}, std::size_t{19}}) {
    for (std::size_t count = 1; count <= 8; ++count) {
      std::string text;
      std::vector<std::string> want;
      for (std::size_t n = 0; n < count; ++n) {
        const std::string code(1, static_cast<char>('a' + n));
        const std::string sub_text(width + n, static_cast<char>('A' + n));
        text += "\x1F" + code + sub_text;
      }
      recordstore::ForEachSplitSubfield("245", text, [&want](std::string_view code, std::string_view t) {
        want.push_back(std::string(code) + ":" + std::string(t));
      });
      ASSERT_EQ(want.size(), count);
      for (std::size_t refused = 0; refused <= count; ++refused) {
        std::vector<std::string> got;
        std::size_t asked = 0;
        unsigned high = 0;
        const bool whole = recordstore::SplitPlainSubfields<true>(
            text, text.data() + text.size(), high,
            [&](const char* code, const char* from, const char* to) {
              if (asked++ == refused) return false;
              got.push_back(std::string(code, 1) + ":" + std::string(from, to));
              return true;
            });
        SCOPED_TRACE(std::to_string(width) + " " + std::to_string(count) + " " + std::to_string(refused));
        EXPECT_EQ(whole, refused == count);
        EXPECT_EQ(asked, refused == count ? count : refused + 1);
        EXPECT_EQ(got, std::vector<std::string>(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(
                                                                 std::min(refused, count))));
      }
    }
  }
}

TEST(Iso2709Read, FieldsWithMoreSubfieldsThanAnyBeforeThemAreFiledWhole) {
  // One record object reads records whose field has more subfields than
  // any it read before, so that the room for a split runs out at each place
  // within it; every subfield is filed, as a new object files it.
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  const auto subfields = [](std::size_t count, std::size_t width) {
    std::string body = "10";
    for (std::size_t n = 0; n < count; ++n) {
      body += "\x1F" + std::string(1, static_cast<char>('a' + n % 26)) +
              std::string(width, static_cast<char>('A' + n % 26));
    }
    return body;
  };
  const auto filed = [](Utf8MarcRecordClass& r) {
    std::vector<std::string> got;
    for (bool f = r.FldMoveFirst(false); f; f = r.FldMoveNext(false)) {
      for (bool s = r.SfdMoveFirst(); s; s = r.SfdMoveNext()) {
        got.push_back(std::string(r.FldTag()) + std::string(r.SfdCode()) + std::string(r.SfdText()));
      }
    }
    return got;
  };
  for (const std::size_t width : {std::size_t{2}, std::size_t{20}}) {
    for (std::size_t count = 1; count <= 40; count += 1 + count / 8) {
      const std::string text = BuildRecord(
          kUtf8Leader, {{"001", "abc"}, {"245", subfields(count, width)}, {"500", subfields(count + 3, width)}});
      record.SetMarcRecordIn(text);
      ASSERT_EQ(record.IsMarcErrorText(), "");
      Utf8MarcRecordClass fresh;
      fresh.SetMarcRecordIn(text);
      const std::vector<std::string> got = filed(record);
      EXPECT_EQ(got.size(), 1 + count + count + 3) << width << " " << count;
      EXPECT_EQ(got, filed(fresh)) << width << " " << count;
    }
  }
}

TEST(Iso2709Read, FieldsWithACharacterToDecomposeAtEveryPlaceAreDecomposed) {
  // A field is passed by the decomposition only when every octet of its
  // subfields is ASCII: one "é" at any place in its texts or past a window
  // of sixteen octets is decomposed.
  TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  for (std::size_t before = 0; before <= 34; ++before) {
    const std::string text = std::string(before, 'x') + "\xC3\xA9" + std::string(34 - before, 'y');
    record.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "abc"}, {"245", "10\x1F" "aT\x1F" "b" + text + "\x1F" "cC"}}));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    ASSERT_TRUE(record.FldFindFirst("245", ""));
    ASSERT_TRUE(record.SfdMoveFirst() && record.SfdMoveNext());
    ASSERT_EQ(record.SfdCode(), "b");
    EXPECT_EQ(record.SfdText(), std::string(before, 'x') + "e\xCC\x81" + std::string(34 - before, 'y')) << before;
  }
}

TEST_F(Iso2709, EachFieldReadGivesItsOwnDirectoryEntry) {
  // An entry of no text files nothing; a right half ring makes the fields
  // filed from a mended text; a field whose link names its own tag is filed
  // as an 880 with the entry it came with. Each entry as the record holds it.
  struct Case {
    const char* name;
    std::vector<marc::testing::TestField> fields;
    std::vector<std::string> want;  // tag and entry of each field in order
  };
  const Case kCases[] = {
      {"plain", {{"001", "abc"}, {"245", "10\x1F" "aTitle"}},
       {"001 001000400000", "245 245001000004"}},
      {"empty field between", {{"001", "abc"}, {"500", ""}, {"245", "10\x1F" "aTitle"}},
       {"001 001000400000", "245 245001000005"}},
      {"mended text", {{"001", "abc"}, {"245", "10\x1F" "aQur\xCA\xBE"}},
       {"001 001000400000", "245 245001000004"}},
      {"880 of its own tag", {{"001", "abc"}, {"245", "10\x1F" "6245-01\x1F" "aT"}},
       {"001 001000400000", "880 245001400004"}},
      // Filed, then taken back once stored: it repeats the 001 without its
      // blank. The field filed before it keeps its own entry.
      {"035 taken back", {{"001", "12345"}, {"245", "10\x1F" "aTitle"}, {"035", "  \x1F" "a12345 "}},
       {"001 001000600000", "245 245001000006"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, c.fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    std::vector<std::string> got;
    for (bool more = record_.FldMoveFirst(true); more; more = record_.FldMoveNext(true)) {
      got.push_back(record_.FldTag() + " " + record_.FldDirectory());
    }
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(Iso2709, DataFieldsAreFiledAsTheSplitOfTheirText) {
  // The field read after the 001: its tag and its text as stored.
  struct Case {
    const char* name;
    const char* tag;
    const char* body;
    const char* want_tag;
    const char* want_text;
  };
  const Case kCases[] = {
      {"linkage to another tag", "245", "10\x1F" "6880-01\x1F" "aTitle", "245",
       "\x1F" "6880-01\x1F" "aTitle"},
      {"linkage naming its own tag", "245", "10\x1F" "6245-01\x1F" "aTitle", "880",
       "\x1F" "6245-01\x1F" "aTitle"},
      // A delimiter taken as a code hides the delimiter behind it from the
      // split, not from the search for the linkage.
      {"linkage behind a delimiter as code", "100", "1 \x1F\x1F" "6100-01\x1F" "aName", "880",
       "\x1F\x1F" "6100-01\x1F" "aName"},
      // Only the first linkage counts; linkages go first.
      {"second linkage names the tag", "650", " 0\x1F" "aA\x1F" "6880-02 \x1F" "6650-01", "650",
       "\x1F" "6880-02\x1F" "6650-01\x1F" "aA"},
      {"linkage of blanks at the end", "245", "10\x1F" "aTitle\x1F" "6   ", "245",
       "\x1F" "aTitle"},
      // The link is read past its leading blanks, and a linkage of blanks
      // is passed over for the next one.
      {"linkage naming its own tag behind blanks", "245", "10\x1F" "6  245-01\x1F" "aTitle",
       "880", "\x1F" "6245-01\x1F" "aTitle"},
      {"linkage of blanks, then one naming the tag", "650", " 0\x1F" "6  \x1F" "aA\x1F" "6650-01",
       "880", "\x1F" "6\x1F" "aA\x1F" "6650-01"},
      {"linkage of blanks, then one naming another", "650", " 0\x1F" "6  \x1F" "aA\x1F" "6880-03",
       "650", "\x1F" "6\x1F" "6880-03\x1F" "aA"},
      {"linkage too short for a tag", "245", "10\x1F" "624\x1F" "aTitle", "245",
       "\x1F" "624\x1F" "aTitle"},
      // As an 880 the field loses the blanks an 010 keeps.
      {"010 naming its own tag", "010", "  \x1F" "a  85000001 \x1F" "6010-01", "880",
       "\x1F" "a85000001\x1F" "6010-01"},
      {"010 keeps its blanks", "010", "  \x1F" "a  85000001 ", "010", "\x1F" "a  85000001 "},
      {"blanks around codes and texts", "100", "1 \x1F" "a  Name  \x1F" "d 1900- \x1F" "  e x",
       "100", "\x1F" "aName\x1F" "d1900-\x1F" "9e x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(BuildRecord(kUtf8Leader, {{"001", "abc"}, {c.tag, c.body}}));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    ASSERT_TRUE(record_.FldMoveFirst(false));
    ASSERT_TRUE(record_.FldMoveNext(false));
    EXPECT_EQ(record_.FldTag(), c.want_tag);
    EXPECT_EQ(record_.FldText(), c.want_text);
  }
}

TEST_F(Iso2709, ControlFieldsAreFiledAsTheyCame) {
  // Each control field read: its tag and text, in the order filed. A
  // control field of no text is left out with its directory entry, one
  // whose tag holds a letter is filed as the others, one whose tag is not
  // three letters or digits is not filed, and a second 008 takes the place
  // of the first, fitted to the format's length.
  struct Case {
    const char* name;
    const char* leader;
    std::vector<testing::TestField> fields;
    std::vector<std::pair<std::string, std::string>> want;
  };
  const std::string forty(40, 'f');
  const std::string holdings_leader = "00000nx  a2200000 a 4500";
  const Case kCases[] = {
      {"plain, empty and lettered tags",
       kUtf8Leader,
       {{"001", "x"}, {"003", ""}, {"005", "2024"}, {"00A", "y"}, {"00-", "w"}, {"008", "short"},
        {"008", forty}, {"009", "z"}},
       {{"001", "x"}, {"005", "2024"}, {"00A", "y"}, {"008", forty}, {"009", "z"}}},
      {"008 too long, then a second one", kUtf8Leader,
       {{"001", "x"}, {"008", forty + "tail"}, {"006", "abc"}, {"008", "second"}},
       {{"001", "x"}, {"008", "second" + std::string(34, 'f')}, {"006", "abc"}}},
      {"holdings 008 fitted to 32", holdings_leader.c_str(),
       {{"008", forty}, {"001", "x"}, {"007", "ta"}, {"001", "again"}},
       {{"008", std::string(32, 'f')}, {"001", "x"}, {"007", "ta"}, {"001", "again"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(BuildRecord(c.leader, c.fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    std::vector<std::pair<std::string, std::string>> got;
    for (bool f = record_.FldMoveFirst(false); f; f = record_.FldMoveNext(false)) {
      got.emplace_back(record_.FldTag(), record_.FldText());
      ASSERT_TRUE(record_.SfdMoveFirst());
      EXPECT_EQ(record_.SfdCode(), "9");
      EXPECT_EQ(record_.SfdText(), record_.FldText());
      EXPECT_FALSE(record_.SfdMoveNext());
    }
    EXPECT_EQ(got, c.want);
  }
}

// Builds in `r` a record of `fields` field by field, under kUtf8Leader and
// without the fields a new record is given: its texts are held apart from
// any record read.
void BuildFieldByField(Utf8MarcRecordClass& r, const std::vector<TestField>& fields) {
  r.NewRecord("a", "m");
  r.SetLeader(kUtf8Leader);
  for (const char* added : {"005", "008"}) {
    if (r.FldFindFirst(added, "")) r.FldDelete();
  }
  for (const TestField& field : fields) {
    const bool control = field.tag == "001";
    r.FldAdd(field.tag, control ? "" : field.body.substr(0, 2), control ? field.body : field.body.substr(2),
             false);
  }
}

// A field read is written by copying the octets its subfields stand in
// while they stand there as they are written, and subfield by subfield from
// the first that does not. Whatever subfield an edit changes, and however,
// the record read writes what the same record built field by field (its
// texts held apart from any record read) writes, and so does one whose
// subfields a read filed under another code or in another order.
TEST_F(Iso2709, FieldReadAndEditedWrittenAsTheSameFieldBuilt) {
  struct Edit {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> apply;
  };
  const std::vector<Edit> edits = {
      {"none", [](Utf8MarcRecordClass&) {}},
      {"new text", [](Utf8MarcRecordClass& r) { r.SetSfdText("changed"); }},
      {"own text", [](Utf8MarcRecordClass& r) { r.SetSfdText(r.SfdText()); }},
      // A view into the record, but not where this subfield stands.
      {"text of the next",
       [](Utf8MarcRecordClass& r) {
         const int at = r.SfdPointer();
         if (!r.SfdMoveNext()) r.SfdMoveFirst();
         const std::string_view next = r.SfdText();
         r.SetSfdPointer(at);
         r.SetSfdText(next);
       }},
      {"text less its last octet",
       [](Utf8MarcRecordClass& r) { r.SetSfdText(r.SfdText().substr(0, std::max<std::size_t>(r.SfdText().size(), 1) - 1)); }},
      {"text less its first octet",
       [](Utf8MarcRecordClass& r) { r.SetSfdText(r.SfdText().substr(r.SfdText().empty() ? 0 : 1)); }},
      {"code", [](Utf8MarcRecordClass& r) { r.SetSfdCode("z"); }},
      {"code of two octets", [](Utf8MarcRecordClass& r) { r.SetSfdCode("zz"); }},
      {"deleted", [](Utf8MarcRecordClass& r) { r.SfdDelete(false); }},
      {"deleted and back", [](Utf8MarcRecordClass& r) {
         r.SfdDelete(false);
         r.SfdUndelete();
       }},
      {"no text", [](Utf8MarcRecordClass& r) { r.SetSfdText(""); }},
      {"one inserted after", [](Utf8MarcRecordClass& r) { r.SfdInsertAfter("q", "new"); }},
      {"one inserted before", [](Utf8MarcRecordClass& r) { r.SfdInsertBefore("q", "new"); }},
      {"one added", [](Utf8MarcRecordClass& r) { r.SfdAdd("q", "new"); }},
  };
  const std::vector<TestField> fields = {{"001", "ocm1"},
                                         {"245", "10\x1F" "aA\x1F" "bbc\x1F" "cdef\x1F" "dx"},
                                         {"500", "  \x1F" "aOne note."},
                                         {"853", "20\x1F" "8\x1F" "av.\x1F" "bno."},
                                         // Read, a subfield of a blank code is filed under "9".
                                         {"590", "  \x1F" "aNote\x1F" " blank\x1F" "bend"},
                                         // Read, these subfields are put in order: the
                                         // order of their octets is not theirs.
                                         {"650", " 0\x1F" "xHistory\x1F" "aCats\x1F" "vFiction."},
                                         {"040", "  \x1F" "eRDA\x1F" "cDLC\x1F" "aDLC"}};
  const std::string raw = BuildRecord(kUtf8Leader, fields);
  for (const Edit& edit : edits) {
    for (const char* tag : {"245", "500", "853", "590", "650", "040"}) {
      for (int place = 0; place < 4; ++place) {
        SCOPED_TRACE(std::string(edit.name) + " at " + tag + " subfield " + std::to_string(place));
        std::string written[2];
        for (const bool read : {false, true}) {
          Utf8MarcRecordClass r;
          r.SetDisableUtf8Decomposition(true);
          if (read) {
            r.SetMarcRecordIn(raw);
            ASSERT_EQ(r.IsMarcErrorText(), "");
          } else {
            BuildFieldByField(r, fields);
          }
          ASSERT_TRUE(r.FldFindFirst(tag, ""));
          if (!r.SfdMoveFirst()) continue;
          for (int i = 0; i < place; ++i) r.SfdMoveNext();
          try {
            edit.apply(r);
          } catch (const MarcError& error) {
            written[read] = "error " + std::to_string(error.number()) + "\n";
          }
          written[read] += r.MarcRecordOut();
        }
        EXPECT_EQ(written[true], written[false]);
      }
    }
  }
}

// Texts of every length up to well past those copied without a call are
// written octet for octet, by a field built and by one read and edited.
TEST_F(Iso2709, TextsOfEveryLengthWrittenOctetForOctet) {
  std::string first;
  std::string second;
  for (int length = 1; length <= 40; ++length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>('A' + (i + length) % 26);
    (length <= 20 ? first : second) += "\x1F" "a" + text;
  }
  const std::vector<TestField> fields = {{"001", "ocm1"}, {"245", "10" + first}, {"500", "  " + second}};
  const std::string raw = BuildRecord(kUtf8Leader, fields);
  Utf8MarcRecordClass built;
  built.SetDisableUtf8Decomposition(true);
  BuildFieldByField(built, fields);
  EXPECT_EQ(built.MarcRecordOut(), raw);
  // Read, and its last subfield changed: the rest of the field is copied as
  // read, the last subfield written by itself.
  record_.SetMarcRecordIn(raw);
  ASSERT_EQ(record_.IsMarcErrorText(), "");
  EXPECT_EQ(record_.MarcRecordOut(), raw);
  for (const char* tag : {"245", "500"}) {
    ASSERT_TRUE(record_.FldFindFirst(tag, ""));
    ASSERT_TRUE(record_.SfdMoveLast());
    record_.SetSfdText(std::string(record_.SfdText()));
  }
  EXPECT_EQ(record_.MarcRecordOut(), raw);
}

// A text stored after the read lies in the store's own room, at an offset
// there that may be the very offset where the record read holds the text it
// replaced, behind the same delimiter and code: it is written as stored, not
// as read. The room is filled first by a text of every length, so that one
// of them puts the new text at that offset.
TEST_F(Iso2709, TextStoredAtTheOffsetOfTheTextReadIsWrittenAsStored) {
  const std::vector<TestField> fields = {{"001", "ocm1"},
                                         {"245", "10\x1F" "aTitle\x1F" "bsub\x1F" "cby"},
                                         {"500", "  \x1F" "aNote."}};
  const std::string raw = BuildRecord(kUtf8Leader, fields);
  const std::size_t read_at = raw.find("\x1F" "bsub") + 2;
  for (std::size_t length = 1; length <= read_at + 8; ++length) {
    SCOPED_TRACE("room filled with " + std::to_string(length) + " octets");
    const std::string filler(length, 'n');
    record_.SetMarcRecordIn(raw);
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    ASSERT_TRUE(record_.FldFindFirst("500", ""));
    ASSERT_TRUE(record_.SfdMoveFirst());
    record_.SetSfdText(filler);
    At245(record_, "b");
    record_.SetSfdText("SUB");
    EXPECT_EQ(record_.MarcRecordOut(),
              BuildRecord(kUtf8Leader, {{"001", "ocm1"},
                                        {"245", "10\x1F" "aTitle\x1F" "bSUB\x1F" "cby"},
                                        {"500", "  \x1F" "a" + filler}}));
  }
}

}  // namespace
}  // namespace marc
