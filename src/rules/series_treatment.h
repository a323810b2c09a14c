#pragma once

// Treatment policies of a series authority record: how the series is
// analysed (644), traced (645) and classified (646), and how it is numbered
// (642), as one party decided: the Library of Congress ("DLC"), the
// decisions marked "DPCC", or the institution itself (its own codes). Each
// statement names in $5 whom it applies to.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marc::rules {

enum class SeriesPolicy : unsigned char {
  kAnalysisDlc,
  kClassificationDlc,
  kTracingDlc,
  kAnalysisLocal,
  kClassificationLocal,
  kTracingLocal,
  kAnalysisDpcc,
  kClassificationDpcc,
  kTracingDpcc,
  kNumberingPatternDlc,
  kNumberingPatternDpcc,
  kNumberingPatternLocal,
};

// The tag whose fields answer the policy; "" for the two DPCC policies that
// always answer "".
std::string_view SeriesPolicyTag(SeriesPolicy policy);

// What a policy reads of one field with its tag, in record order.
struct SeriesPolicyField {
  int index = -1;           // the field's index in the field table
  std::string first_text;   // text of the field's first subfield
  std::vector<std::string> fives_after_first;  // its $5 texts after that subfield
  bool has_a = false;       // the field has a live $a
  std::string a_text;       // text of its first $a
  std::vector<std::string> fives_after_a;      // its $5 texts after that $a
};

// What a policy reads of the record.
struct SeriesPolicyRecord {
  std::string fixed_position_12;  // 008/12, "" without an 008
  bool has_010 = false;
  std::string nuc;                 // the institution's codes, blank-separated
  std::string nuc_patterns;        // delimiter, "5" and each code, blank-separated
  bool utf8 = true;                // a first character is a whole UTF-8 character
  std::vector<SeriesPolicyField> fields;  // the fields with the policy's tag
};

struct SeriesPolicyAnswer {
  std::string answer;
  // The field pointer to give back: kept as the caller passed it, set to
  // `index`, or set to 0.
  enum class Pointer : unsigned char { kKeep, kSet } pointer = Pointer::kKeep;
  int index = 0;
};

SeriesPolicyAnswer AnswerSeriesPolicy(SeriesPolicy policy, const SeriesPolicyRecord& record);

// The $5 tests. DLC and DPCC compare the first octets exactly. The local
// test finds "5" and the code (cut before a "-") anywhere in the patterns,
// so a code matches every code it begins ("XYZ" is the institution's when
// it holds "XYZA"); the other-institution test is its converse on the codes
// themselves, the $5 trimmed and cut before a "-" (or else a "/").
bool SeriesFivePassesLocal(std::string_view five, std::string_view nuc_patterns);
bool SeriesFiveNamesOtherInstitution(std::string_view five, std::string_view nuc);

}  // namespace marc::rules
