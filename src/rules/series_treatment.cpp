// The treatment policies of a series authority record, decided on what the
// record object read of the fields: the first field with the policy's tag
// whose $5 names the party answers.

#include "rules/series_treatment.h"

#include "rules/rule_text.h"

namespace marc::rules {

namespace {

// How a $5 is tested: two tests look at the start of its text as it stands, the local one looks
// the code up in the institution's patterns.
enum class FiveTest : unsigned char { kDlc, kDpcc, kLocal };

bool passes(FiveTest test, std::string_view five, const SeriesPolicyRecord& record) {
  switch (test) {
    case FiveTest::kDlc: return five.starts_with("DLC");
    case FiveTest::kDpcc: return five.starts_with("DPCC");
    case FiveTest::kLocal: return SeriesFivePassesLocal(five, record.nuc_patterns);
  }
  return false;
}

// `prefix` followed by `text`, built by appending.
std::string joined(std::string_view prefix, std::string_view text) {
  std::string out(prefix);
  out.append(text);
  return out;
}

// The "5" and the $5 text cut before its first "-": what the patterns of
// the institution's codes hold.
std::string five_pattern(std::string_view five) {
  // A $5 without "-" is taken whole, since substr accepts npos as a length: "AbC-M" and "AbC" both
  // give "5AbC".
  return joined("5", five.substr(0, five.find('-')));
}

// The first character of a subfield text: a whole character in UTF-8.
std::string first_character(std::string_view text, bool utf8) {
  return std::string(CharAt(text, 0, utf8));
}

// Fixed field 008/12 in "abcz" (or no 008) and an 010 field.
bool record_conditions_hold(const SeriesPolicyRecord& record) {
  // An empty fixed_position_12 is found at 0, so a record without an 008 passes this half of the
  // test.
  return std::string_view("abcz").find(record.fixed_position_12) != std::string_view::npos &&
         record.has_010;
}

SeriesPolicyAnswer set(std::string answer, int index) {
  return {std::move(answer), SeriesPolicyAnswer::Pointer::kSet, index};
}

// Walks the fields in record order and each field's $5 texts in turn; the first that passes ends
// the search. A numbering pattern answers with the whole $a, the other policies with one
// character.
SeriesPolicyAnswer first_answering(const SeriesPolicyRecord& record, FiveTest test,
                                   bool numbering_pattern) {
  for (const SeriesPolicyField& field : record.fields) {
    if (numbering_pattern && !field.has_a) continue;  // no $a: nothing after it is read
    const auto& fives = numbering_pattern ? field.fives_after_a : field.fives_after_first;
    for (const std::string& five : fives) {
      if (passes(test, five, record)) {
        return set(
            numbering_pattern ? field.a_text : first_character(field.first_text, record.utf8),
            field.index);
      }
    }
  }
  // No field answered: the pointer is not kSet, which is how the DPCC functions know to go on to
  // their fallbacks.
  return {};
}

// Of the fields for the institution, the first for its first code; else
// the first for any of its codes.
SeriesPolicyAnswer tracing_local(const SeriesPolicyRecord& record) {
  // The first field that matched a code other than the first; it answers only after every field
  // has been tried.
  const SeriesPolicyField* remembered = nullptr;
  for (const SeriesPolicyField& field : record.fields) {
    for (const std::string& five : field.fives_after_first) {
      const std::size_t at = record.nuc_patterns.find(five_pattern(five));
      if (at == std::string::npos) continue;
      // Offset 1 is where the first code's pattern begins. With patterns " 5AbC 5AbD", a $5
      // "AbC-M" is found at 1 and answers at once, even after an earlier field with "AbD", found
      // at 6, was remembered.
      if (at == 1) return set(first_character(field.first_text, record.utf8), field.index);
      if (remembered == nullptr) remembered = &field;
    }
  }
  if (remembered != nullptr) {
    return set(first_character(remembered->first_text, record.utf8), remembered->index);
  }
  return {};
}

// A set pointer with index 0: an answer given without a field behind it, distinct from the default
// answer of a failed search.
SeriesPolicyAnswer zero_pointer(std::string answer = {}) { return set(std::move(answer), 0); }

// A DPCC field comes first, then the "n" for 008/12 "c", then another institution's field whose
// text begins with "t". That last answer is the whole first text, not its first character.
SeriesPolicyAnswer tracing_dpcc(const SeriesPolicyRecord& record) {
  SeriesPolicyAnswer answer = first_answering(record, FiveTest::kDpcc, false);
  if (answer.pointer == SeriesPolicyAnswer::Pointer::kSet) return answer;
  if (record.fixed_position_12 == "c") return zero_pointer("n");
  for (const SeriesPolicyField& field : record.fields) {
    if (!field.first_text.starts_with("t")) continue;
    for (const std::string& five : field.fives_after_first) {
      if (SeriesFiveNamesOtherInstitution(five, record.nuc)) {
        return set(field.first_text, field.index);
      }
    }
  }
  return zero_pointer();
}

// Without a DPCC answer, the first field with a $5 of another institution than DLC and the user's
// own serves. This second pass also reads fields that have no $a, and answers with their first
// text.
SeriesPolicyAnswer numbering_pattern_dpcc(const SeriesPolicyRecord& record) {
  SeriesPolicyAnswer answer = first_answering(record, FiveTest::kDpcc, true);
  if (answer.pointer == SeriesPolicyAnswer::Pointer::kSet) return answer;
  for (const SeriesPolicyField& field : record.fields) {
    for (const std::string& five : field.fives_after_first) {
      if (!Trim(five).starts_with("DLC") && SeriesFiveNamesOtherInstitution(five, record.nuc)) {
        return set(field.first_text, field.index);
      }
    }
  }
  return zero_pointer();
}

}  // namespace

std::string_view SeriesPolicyTag(SeriesPolicy policy) {
  switch (policy) {
    case SeriesPolicy::kAnalysisDlc:
    case SeriesPolicy::kAnalysisLocal:
      return "644";
    case SeriesPolicy::kClassificationDlc:
    case SeriesPolicy::kClassificationLocal:
      return "646";
    case SeriesPolicy::kTracingDlc:
    case SeriesPolicy::kTracingLocal:
    case SeriesPolicy::kTracingDpcc:
      return "645";
    case SeriesPolicy::kNumberingPatternDlc:
    case SeriesPolicy::kNumberingPatternDpcc:
    case SeriesPolicy::kNumberingPatternLocal:
      return "642";
    // No tag to read: AnswerSeriesPolicy gives these two the zero pointer without looking at the
    // fields.
    case SeriesPolicy::kAnalysisDpcc:
    case SeriesPolicy::kClassificationDpcc:
      return "";
  }
  return "";
}

bool SeriesFivePassesLocal(std::string_view five, std::string_view nuc_patterns) {
  return nuc_patterns.find(five_pattern(five)) != std::string_view::npos;
}

// Whether the code in `five` begins none of the blank-separated codes in `nuc`. A blank $5 names
// no other institution, as its lone blank is always found.
bool SeriesFiveNamesOtherInstitution(std::string_view five, std::string_view nuc) {
  std::string_view code = Trim(five);
  const std::size_t hyphen = code.find('-');
  // The "/" counts only when there is no "-": "AbC/D" gives "AbC", but "AbC/D-E" gives "AbC/D".
  code = code.substr(0, hyphen != std::string_view::npos ? hyphen : code.find('/'));
  // The blank put before both texts ties the match to the start of a code, the first one included:
  // "bC" is not found in " AbC".
  return joined(" ", nuc).find(joined(" ", code)) == std::string::npos;
}

// Local policies are answered before the record conditions are tested, so they hold for any
// record; the DLC policies and the two remaining DPCC ones need the conditions.
SeriesPolicyAnswer AnswerSeriesPolicy(SeriesPolicy policy, const SeriesPolicyRecord& record) {
  switch (policy) {
    case SeriesPolicy::kAnalysisDpcc:
    case SeriesPolicy::kClassificationDpcc:
      return zero_pointer();
    case SeriesPolicy::kAnalysisLocal:
    case SeriesPolicy::kClassificationLocal:
      return first_answering(record, FiveTest::kLocal, false);
    case SeriesPolicy::kTracingLocal:
      return tracing_local(record);
    case SeriesPolicy::kNumberingPatternLocal:
      return first_answering(record, FiveTest::kLocal, true);
    default:
      break;
  }
  // A record that fails gets the default answer, not the zero pointer, so the DPCC fallbacks are
  // not reached either.
  if (!record_conditions_hold(record)) return {};
  switch (policy) {
    case SeriesPolicy::kTracingDpcc: return tracing_dpcc(record);
    case SeriesPolicy::kNumberingPatternDpcc: return numbering_pattern_dpcc(record);
    case SeriesPolicy::kNumberingPatternDlc: return first_answering(record, FiveTest::kDlc, true);
    // Analysis, classification and tracing for DLC remain here.
    default: return first_answering(record, FiveTest::kDlc, false);
  }
}

}  // namespace marc::rules
