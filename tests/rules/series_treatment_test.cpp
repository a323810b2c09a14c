/*
 * Checks the twelve properties of a MARC authority record that tell how a series is treated:
 * numbering pattern from field 642, analysis from 644, tracing from 645 and classification from
 * 646, for DLC, DPCC or the local institution. The fixture builds a record from a list of fields,
 * and Ask calls a property through a member pointer, returning its text with the field index it
 * writes. The $5 of a field decides whose statement it is, and SetNuc must supply the local codes
 * before a local answer can be expected. Further cases cover conditions on the record, fallbacks,
 * deleted subfields and the current position, which a property must leave alone.
 */
#include "rules/series_treatment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using testing::BuildRecord;
using testing::TestField;

// The "z" at position 6 is the MARC record type for authority data.
constexpr const char* kAuthLeader = "00000cz  a2200000n  4500";
// An authority 008 with `kind` at 008/12, the type of series: "a" a
// monographic series, "c" a series-like phrase, "d" none.
std::string fixed_field(char kind) {
  std::string fixed = "000327n| aaaaaaaan          |a ana      ";
  // One character is overwritten in place, so the positions after 12 do not shift.
  fixed[12] = kind;
  return fixed;
}
const std::string kSeries008 = fixed_field('a');
const std::string kSeries008c = fixed_field('c');
const std::string kSeries008d = fixed_field('d');

using Property = std::string (Utf8MarcRecordClass::*)(std::int32_t&);

// The name is more than a label for failure messages: some tests choose their expectation by
// comparing it, so renaming an entry changes what is checked.
struct Named {
  const char* name;
  Property property;
};

// EachPartyOfAFullRecord takes its trace names from here by index, so this order must match the
// order of its own table or failures will be reported under the wrong property.
const Named kAll[] = {
    {"AnalysisDlc", &Utf8MarcRecordClass::SeriesAnalysisPolicyDlc},
    {"ClassificationDlc", &Utf8MarcRecordClass::SeriesClassificationPolicyDlc},
    {"TracingDlc", &Utf8MarcRecordClass::SeriesTracingPolicyDlc},
    {"AnalysisLocal", &Utf8MarcRecordClass::SeriesAnalysisPolicyLocal},
    {"ClassificationLocal", &Utf8MarcRecordClass::SeriesClassificationPolicyLocal},
    {"TracingLocal", &Utf8MarcRecordClass::SeriesTracingPolicyLocal},
    {"AnalysisDpcc", &Utf8MarcRecordClass::SeriesAnalysisPolicyDpcc},
    {"ClassificationDpcc", &Utf8MarcRecordClass::SeriesClassificationPolicyDpcc},
    {"TracingDpcc", &Utf8MarcRecordClass::SeriesTracingPolicyDpcc},
    {"NumberingPatternDlc", &Utf8MarcRecordClass::SeriesNumberingPatternDlc},
    {"NumberingPatternDpcc", &Utf8MarcRecordClass::SeriesNumberingPatternDpcc},
    {"NumberingPatternLocal", &Utf8MarcRecordClass::SeriesNumberingPatternLocal},
};

class SeriesTreatment : public ::testing::Test {
 protected:
  // May be called again within one test to replace the record. A failed assertion here leaves only
  // this function; the calling test goes on.
  void Read(std::vector<TestField> fields) {
    record_.SetMarcRecordIn(BuildRecord(kAuthLeader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }
  // The property's answer and the pointer it gives back, from 77.
  std::pair<std::string, std::int32_t> Ask(Property property) {
    // No record here has a field with index 77, so getting 77 back shows that the property did not
    // write the pointer, while 0 shows that it did.
    std::int32_t pointer = 77;
    // The call has a statement of its own because the pair must copy the pointer after the
    // property has written it.
    std::string answer = (record_.*property)(pointer);
    return {answer, pointer};
  }
  // Members are built in this order and destroyed in reverse, so the settings folder exists for
  // the whole life of the record object.
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// A series authority record with one field of each statement: analysis,
// tracing, classification and numbering for DLC, DPCC and the institution
// "XYZA"; fields 001, 008, 010 stand at the indices 0 to 2.
std::vector<TestField> full_record(const std::string& fixed = kSeries008) {
  // The literals are split after \x1F because a hex escape takes in all the hex digits that
  // follow: "\x1Fa" would be read as the single escape \x1FA. The two characters before the first
  // \x1F are the indicators.
  return {
      {"001", "n  79000001"},
      {"008", fixed},
      {"010", "  \x1F" "an  79000001"},
      {"130", " 0\x1F" "aSeries title"},
      {"642", "  \x1F" "av. 1\x1F" "5DLC"},                  // 4
      {"642", "  \x1F" "ano. 1\x1F" "5DPCC"},                // 5
      {"642", "  \x1F" "aBd. 1\x1F" "5XYZA"},                // 6
      {"644", "  \x1F" "af\x1F" "5DLC"},                     // 7
      {"644", "  \x1F" "ap\x1F" "5XYZA"},                    // 8
      {"645", "  \x1F" "at\x1F" "5DPCC"},                    // 9
      {"645", "  \x1F" "an\x1F" "5DLC"},                     // 10
      {"645", "  \x1F" "at\x1F" "5XYZA"},                    // 11
      {"646", "  \x1F" "as\x1F" "5DLC"},                     // 12
      {"646", "  \x1F" "ac\x1F" "5XYZA"},                    // 13
  };
}

// Several fields share a tag, so the $5 must pick the right one: the first 645, at index 9,
// belongs to DPCC, and the DLC tracing answer therefore comes from index 10. No 644 or 646 names
// DPCC, hence the two empty answers with pointer 0.
TEST_F(SeriesTreatment, EachPartyOfAFullRecord) {
  struct Case {
    Property property;
    const char* answer;
    std::int32_t pointer;
  };
  const Case kCases[] = {
      {&Utf8MarcRecordClass::SeriesAnalysisPolicyDlc, "f", 7},
      {&Utf8MarcRecordClass::SeriesClassificationPolicyDlc, "s", 12},
      {&Utf8MarcRecordClass::SeriesTracingPolicyDlc, "n", 10},
      {&Utf8MarcRecordClass::SeriesAnalysisPolicyLocal, "p", 8},
      {&Utf8MarcRecordClass::SeriesClassificationPolicyLocal, "c", 13},
      {&Utf8MarcRecordClass::SeriesTracingPolicyLocal, "t", 11},
      {&Utf8MarcRecordClass::SeriesAnalysisPolicyDpcc, "", 0},
      {&Utf8MarcRecordClass::SeriesClassificationPolicyDpcc, "", 0},
      {&Utf8MarcRecordClass::SeriesTracingPolicyDpcc, "t", 9},
      {&Utf8MarcRecordClass::SeriesNumberingPatternDlc, "v. 1", 4},
      {&Utf8MarcRecordClass::SeriesNumberingPatternDpcc, "no. 1", 5},
      {&Utf8MarcRecordClass::SeriesNumberingPatternLocal, "Bd. 1", 6},
  };
  Read(full_record());
  record_.SetNuc("XYZA");
  // The current position is set in field 130, which none of the properties reads, so a search that
  // failed to return to it would show in the comparisons below.
  ASSERT_TRUE(record_.FldFindFirst("130", ""));
  ASSERT_TRUE(record_.SfdMoveFirst());
  const int field = record_.FldPointer();
  const int subfield = record_.SfdPointer();
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kAll[i].name);
    EXPECT_EQ(Ask(kCases[i].property),
              std::make_pair(std::string(kCases[i].answer), kCases[i].pointer));
    EXPECT_EQ(record_.FldPointer(), field);
    EXPECT_EQ(record_.SfdPointer(), subfield);
  }
}

// Six properties answer only if the record passes: 008/12 "d" or a missing 010 silences them, but
// a missing 008 does not. The local properties answer in all four records.
TEST_F(SeriesTreatment, RecordConditions) {
  struct Case {
    const char* name;
    std::vector<TestField> fields;
    bool series;  // the six properties with record conditions may answer
  };
  // The fields are taken by value, so erasing a tag changes only this copy.
  auto without = [](std::vector<TestField> fields, const char* tag) {
    std::erase_if(fields, [tag](const TestField& f) { return f.tag == tag; });
    return fields;
  };
  const Case kCases[] = {
      {"008/12 a and an 010", full_record(), true},
      {"no 008", without(full_record(), "008"), true},
      {"008/12 d", full_record(kSeries008d), false},
      {"no 010", without(full_record(), "010"), false},
  };
  // These must match the names in kAll letter for letter. A misspelt entry would not fail; its
  // property would just drop out of the conditioned checks.
  const char* kConditioned[] = {"AnalysisDlc", "ClassificationDlc", "TracingDlc", "TracingDpcc",
                                "NumberingPatternDlc", "NumberingPatternDpcc"};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read(c.fields);
    record_.SetNuc("XYZA");
    for (const Named& p : kAll) {
      SCOPED_TRACE(p.name);
      // The names are compared as string_view because comparing two const char* would compare
      // addresses, not text.
      const bool conditioned = std::ranges::find_if(kConditioned, [&](const char* n) {
                                 return std::string_view(n) == p.name;
                               }) != std::end(kConditioned);
      const auto [answer, pointer] = Ask(p.property);
      if (conditioned && !c.series) {
        EXPECT_EQ(answer, "");
        EXPECT_EQ(pointer, 77);  // left as passed
      } else if (conditioned || std::string_view(p.name).ends_with("Local")) {
        // Only the presence of an answer matters here; the exact values are checked in
        // EachPartyOfAFullRecord. AnalysisDpcc and ClassificationDpcc reach neither branch, since
        // this record gives them no answer.
        EXPECT_NE(answer, "");
      }
    }
  }
}

// The same single 644 is put to the DLC and the local property, so each row shows how one $5 is
// read by both. DLC is matched by its beginning and by letter case; local codes come from a list
// separated by blanks.
TEST_F(SeriesTreatment, FiveTests) {
  struct Case {
    const char* name;
    const char* five;
    const char* nuc;
    bool dlc;
    bool local;
  };
  const Case kCases[] = {
      {"DLC-R is DLC", "DLC-R", "", true, false},
      {"dlc is not", "dlc", "", false, false},
      {"DLCX begins DLC", "DLCX", "", true, false},
      {"code and a suffix", "XYZ-B", "XYZ", false, true},
      {"a code that begins one of ours", "XYZ", "XYZA", false, true},
      {"second of two codes", "ABC", "XYZ ABC", false, true},
      {"no codes set", "XYZ", "", false, false},
      {"another code", "QRS", "XYZ", false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read({{"001", "x"}, {"008", kSeries008}, {"010", "  \x1F" "ax"},
          {"644", std::string("  \x1F" "af\x1F" "5") + c.five}});
    record_.SetNuc(c.nuc);
    EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesAnalysisPolicyDlc).first, c.dlc ? "f" : "");
    EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesAnalysisPolicyLocal).first, c.local ? "f" : "");
  }
  // The other-institution test cuts at "-", or else at "/", and matches
  // codes by their beginning.
  EXPECT_TRUE(rules::SeriesFiveNamesOtherInstitution("QRS", "XYZ"));
  // Blanks around the $5 are ignored and the text is cut at the hyphen, so " XYZ-B " is compared
  // as "XYZ".
  EXPECT_FALSE(rules::SeriesFiveNamesOtherInstitution(" XYZ-B ", "XYZ"));
  EXPECT_FALSE(rules::SeriesFiveNamesOtherInstitution("XYZ/2", "ABC XYZ"));
  // The match runs in one direction: the local code may be longer than the one in $5, as XYZA is
  // here, but not shorter, as the next line shows.
  EXPECT_FALSE(rules::SeriesFiveNamesOtherInstitution("XYZ", "XYZA"));
  EXPECT_TRUE(rules::SeriesFiveNamesOtherInstitution("XYZA", "XYZ"));
}

// The order of the local codes outranks the order of the fields: with "XYZ ABC" the field at index
// 3 wins over the earlier one at index 2. When DEF finds no field, the search moves on to ABC. The
// record has no 008 or 010, which this property does not need.
TEST_F(SeriesTreatment, TracingLocalPrefersTheFirstCode) {
  Read({{"001", "x"},
        {"645", "  \x1F" "an\x1F" "5QRS"},   // 1: another institution
        {"645", "  \x1F" "aa\x1F" "5ABC"},   // 2: the second listed code
        {"645", "  \x1F" "at\x1F" "5XYZ"}});  // 3: the first listed code
  record_.SetNuc("XYZ ABC");
  EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesTracingPolicyLocal),
            std::make_pair(std::string("t"), 3));
  record_.SetNuc("DEF ABC");
  EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesTracingPolicyLocal),
            std::make_pair(std::string("a"), 2));
  record_.SetNuc("");
  EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesTracingPolicyLocal),
            std::make_pair(std::string(""), 77));
}

TEST_F(SeriesTreatment, TracingDpccFallbacks) {
  // The 645 for DLC is always at index 3 and the varied one at index 4, so an answer with pointer
  // 4 can only come from the second.
  const auto fields = [](const std::string& fixed, const char* tracing, const char* five) {
    return std::vector<TestField>{{"001", "x"},
                                  {"008", fixed},
                                  {"010", "  \x1F" "ax"},
                                  {"645", "  \x1F" "an\x1F" "5DLC"},
                                  {"645", std::string("  \x1F" "a") + tracing + "\x1F" "5" + five}};
  };
  struct Case {
    const char* name;
    std::vector<TestField> fields;
    const char* answer;
    std::int32_t pointer;
  };
  // With 008/12 "c" the answer is "n" with pointer 0, although the same field for QRS gives "t" in
  // the next row. Otherwise a first subfield beginning with "t" is wanted from an institution that
  // is neither DLC nor local, and it is returned whole. Failing that, the pointer is set to 0
  // instead of being left at 77.
  const Case kCases[] = {
      {"008/12 c", fields(kSeries008c, "t", "QRS"), "n", 0},
      {"t for another institution", fields(kSeries008, "t", "QRS"), "t", 4},
      {"the whole first subfield", fields(kSeries008, "traced", "QRS"), "traced", 4},
      {"t for this institution", fields(kSeries008, "t", "XYZ-B"), "", 0},
      {"not t", fields(kSeries008, "n", "QRS"), "", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Read(c.fields);
    record_.SetNuc("XYZ");
    EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesTracingPolicyDpcc),
              std::make_pair(std::string(c.answer), c.pointer));
  }
}

TEST_F(SeriesTreatment, NumberingPatternDpccFallback) {
  struct Case {
    const char* name;
    const char* field;
    const char* answer;
    std::int32_t pointer;
  };
  // The fallback returns the first subfield whatever its code, so $z "v. 1" wins over $a "v. 2". A
  // field marked DPCC is read by its $a instead, which is why the last row skips $z. The blank
  // before "DLC-R" does not hide that it is DLC.
  const Case kCases[] = {
      {"another institution", "  \x1F" "aHeft 1\x1F" "5QRS", "Heft 1", 3},
      {"first subfield, not $a", "  \x1F" "zv. 1\x1F" "av. 2\x1F" "5QRS", "v. 1", 3},
      {"DLC does not count", "  \x1F" "av. 1\x1F" "5 DLC-R", "", 0},
      {"this institution does not count", "  \x1F" "av. 1\x1F" "5XYZ", "", 0},
      {"DPCC after $a", "  \x1F" "zx\x1F" "ano. 1\x1F" "5DPCC", "no. 1", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // With 001, 010 and 040 in front, the 642 under test stands at index 3.
    Read({{"001", "x"}, {"010", "  \x1F" "ax"}, {"040", "  \x1F" "aDLC"}, {"642", c.field}});
    record_.SetNuc("XYZ");
    EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesNumberingPatternDpcc),
              std::make_pair(std::string(c.answer), c.pointer));
  }
}

TEST_F(SeriesTreatment, FiveBeforeTheCandidateIsNotExamined) {
  Read({{"001", "x"},
        {"010", "  \x1F" "ax"},
        {"642", "  \x1F" "5DLC\x1F" "av. 1"},
        {"644", "  \x1F" "5DLC\x1F" "af"},
        {"646", "  \x1F" "af\x1F" "5DLC"}});
  EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesNumberingPatternDlc).first, "");
  // The first subfield is the $5 itself; no $5 follows it.
  EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesAnalysisPolicyDlc).first, "");
  // This field has the usual order and does answer, so the record conditions are met and the two
  // empty answers above come from the position of $5 alone.
  EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesClassificationPolicyDlc).first, "f");
}

// A deleted subfield has left its field: the first subfield is the first
// live one, and a deleted $a or $5 is neither a candidate nor a test.
TEST_F(SeriesTreatment, DeletedSubfieldsAreNotRead) {
  // Deletions are applied in the order given, and they reach only the first field with the tag. In
  // the row with two 644 fields the second therefore keeps its $5 and answers "p" from index 4.
  struct Deletion {
    const char* tag;
    const char* code;  // the first live subfield with this code is deleted
  };
  struct Case {
    const char* name;
    Property property;
    std::vector<TestField> fields;  // after 001, 008, 010 at indices 0 to 2
    std::vector<Deletion> deleted;
    const char* answer;
    std::int32_t pointer;
  };
  // Deleting a subfield does not renumber the fields, so the first added field stays at index 3.
  // Without its $a "f", a 644 then begins with $b, and the answer is "x". With no candidate left,
  // the DLC property leaves 77 while the DPCC fallback writes 0.
  const Case kCases[] = {
      {"analysis: first subfield deleted", &Utf8MarcRecordClass::SeriesAnalysisPolicyDlc,
       {{"644", "  \x1F" "af\x1F" "bx\x1F" "5DLC"}}, {{"644", "a"}}, "x", 3},
      {"classification: first subfield deleted",
       &Utf8MarcRecordClass::SeriesClassificationPolicyDlc,
       {{"646", "  \x1F" "as\x1F" "bc\x1F" "5DLC"}}, {{"646", "a"}}, "c", 3},
      {"tracing: first subfield deleted", &Utf8MarcRecordClass::SeriesTracingPolicyDlc,
       {{"645", "  \x1F" "at\x1F" "bn\x1F" "5DLC"}}, {{"645", "a"}}, "n", 3},
      {"local: first subfield deleted", &Utf8MarcRecordClass::SeriesAnalysisPolicyLocal,
       {{"644", "  \x1F" "af\x1F" "bp\x1F" "5XYZ"}}, {{"644", "a"}}, "p", 3},
      {"tracing local: first subfield deleted", &Utf8MarcRecordClass::SeriesTracingPolicyLocal,
       {{"645", "  \x1F" "an\x1F" "bt\x1F" "5XYZ"}}, {{"645", "a"}}, "t", 3},
      {"first live subfield is the only $5", &Utf8MarcRecordClass::SeriesAnalysisPolicyDlc,
       {{"644", "  \x1F" "af\x1F" "5DLC"}}, {{"644", "a"}}, "", 77},
      {"every subfield deleted", &Utf8MarcRecordClass::SeriesAnalysisPolicyDlc,
       {{"644", "  \x1F" "af\x1F" "5DLC"}}, {{"644", "a"}, {"644", "5"}}, "", 77},
      {"deleted $5 passes no test", &Utf8MarcRecordClass::SeriesAnalysisPolicyDlc,
       {{"644", "  \x1F" "af\x1F" "5DLC"}, {"644", "  \x1F" "ap\x1F" "5DLC"}}, {{"644", "5"}},
       "p", 4},
      {"tracing DPCC fallback: first subfield deleted",
       &Utf8MarcRecordClass::SeriesTracingPolicyDpcc,
       {{"645", "  \x1F" "an\x1F" "bt\x1F" "5QRS"}}, {{"645", "a"}}, "t", 3},
      {"tracing DPCC fallback: deleted t is no candidate",
       &Utf8MarcRecordClass::SeriesTracingPolicyDpcc,
       {{"645", "  \x1F" "at\x1F" "bn\x1F" "5QRS"}}, {{"645", "a"}}, "", 0},
      {"numbering: deleted $a", &Utf8MarcRecordClass::SeriesNumberingPatternDlc,
       {{"642", "  \x1F" "av. 1\x1F" "av. 2\x1F" "5DLC"}}, {{"642", "a"}}, "v. 2", 3},
      {"numbering DPCC fallback: first subfield deleted",
       &Utf8MarcRecordClass::SeriesNumberingPatternDpcc,
       {{"642", "  \x1F" "zv. 1\x1F" "av. 2\x1F" "5QRS"}}, {{"642", "z"}}, "v. 2", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // An 008 with "a" and an 010 meet the record conditions, so an empty answer can only be due to
    // the deletions.
    std::vector<TestField> fields = {{"001", "x"}, {"008", kSeries008}, {"010", "  \x1F" "ax"}};
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    Read(fields);
    record_.SetNuc("XYZ");
    for (const Deletion& d : c.deleted) {
      // Both searches must succeed, because the deletion acts on the subfield they make current.
      ASSERT_TRUE(record_.FldFindFirst(d.tag, ""));
      ASSERT_TRUE(record_.SfdFindFirst(d.code, ""));
      record_.SfdDelete(false);
    }
    // The searches above moved the current position into the field under test, so it is set to 010
    // before the property is asked.
    ASSERT_TRUE(record_.FldFindFirst("010", ""));
    const int field = record_.FldPointer();
    const int subfield = record_.SfdPointer();
    EXPECT_EQ(Ask(c.property), std::make_pair(std::string(c.answer), c.pointer));
    EXPECT_EQ(record_.FldPointer(), field);
    EXPECT_EQ(record_.SfdPointer(), subfield);
  }
}

// Analysis and classification answer with one character of the first subfield, which may take
// several octets: from "Łt" the answer is the two octets of "Ł".
TEST_F(SeriesTreatment, FirstCharacterIsWhole) {
  // A UTF-8 answer is never cut inside a character: "Ł" has no decomposed
  // form; "é" is decomposed when the record is read, and its base letter
  // comes first.
  Read({{"001", "x"},
        {"010", "  \x1F" "ax"},
        {"644", "  \x1F" "a\xC5\x81t\x1F" "5DLC"},
        {"646", "  \x1F" "a\xC3\xA9t\x1F" "5DLC"}});
  EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesAnalysisPolicyDlc).first, "\xC5\x81");
  EXPECT_EQ(Ask(&Utf8MarcRecordClass::SeriesClassificationPolicyDlc).first, "e");
}

// Nothing is read first, so the properties meet the record object as constructed. The two DPCC
// properties picked out below write 0 even then; the rest leave the pointer alone.
TEST_F(SeriesTreatment, EmptyRecordAnswersNothing) {
  for (const Named& p : kAll) {
    SCOPED_TRACE(p.name);
    const auto [answer, pointer] = Ask(p.property);
    EXPECT_EQ(answer, "");
    const bool zero = std::string_view(p.name) == "AnalysisDpcc" ||
                      std::string_view(p.name) == "ClassificationDpcc";
    EXPECT_EQ(pointer, zero ? 0 : 77);
  }
}

}  // namespace
}  // namespace marc
