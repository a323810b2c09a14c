// The record object's series treatment policies and series-numbering sort
// keys.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "rules/live_subfields.h"
#include "rules/series_numbering_key.h"
#include "rules/series_treatment.h"
#include "rules/series_vocabulary.h"

namespace marc {

namespace {

using rules::SeriesPolicy;

// The policies listed here make answer_policy look for an 010 field, among them all the DLC ones
// but only tracing and numbering pattern for DPCC. A policy added to the enum falls to the
// default, so its has_010 keeps its initial value without a compile error.
bool has_record_conditions(SeriesPolicy policy) {
  switch (policy) {
    case SeriesPolicy::kAnalysisDlc:
    case SeriesPolicy::kClassificationDlc:
    case SeriesPolicy::kTracingDlc:
    case SeriesPolicy::kTracingDpcc:
    case SeriesPolicy::kNumberingPatternDlc:
    case SeriesPolicy::kNumberingPatternDpcc:
      return true;
    default:
      return false;
  }
}

// Reads what the policy needs of the record through the cursors, answers,
// and sets both cursors back.
std::string answer_policy(Utf8MarcRecordClass& record, SeriesPolicy policy,
                          const std::string& nuc_patterns, bool utf8,
                          std::int32_t& lReturnFieldPointer) {
  // A policy without a tag reads nothing: the cursors stay untouched and AnswerSeriesPolicy
  // decides from an empty record.
  const std::string_view tag = rules::SeriesPolicyTag(policy);
  rules::SeriesPolicyRecord read;
  if (!tag.empty()) {
    // Both positions are taken before the first search, since the 010 lookup below already moves
    // the field cursor.
    const int saved_field = record.FldPointer();
    const int saved_subfield = record.SfdPointer();
    read.fixed_position_12 = record.Get008Value(12, 1);
    read.nuc = record.Nuc();
    read.nuc_patterns = nuc_patterns;
    read.utf8 = utf8;
    if (has_record_conditions(policy)) read.has_010 = record.FldFindFirst("010", "");
    const bool numbering = tag == "642";
    // Fields other than 642 are read by their first live subfield, 642 fields by their $a. The
    // DPCC numbering pattern is the one 642 policy that needs both readings.
    const bool first_subfield = !numbering || policy == SeriesPolicy::kNumberingPatternDpcc;
    // The 010 lookup may have left the cursor in mid-record, so the walk over the tag starts again
    // from the top.
    record.FldMoveTop();
    while (record.FldFindNext(tag, "")) {
      rules::SeriesPolicyField field;
      field.index = record.FldPointer();
      if (first_subfield && rules::SfdMoveFirstLive(record)) {
        // The text is taken before the loop moves the cursor on. Since that loop goes on from this
        // subfield, a $5 standing ahead of it is not gathered.
        field.first_text = record.SfdText();
        while (record.SfdFindNext("5", "")) field.fives_after_first.emplace_back(record.SfdText());
      }
      // This search starts afresh in the field, so the $5 walk above does not affect it. The fives
      // gathered next are those after the first $a, which can differ from the fives after the
      // first subfield.
      if (numbering && record.SfdFindFirst("a", "")) {
        field.has_a = true;
        field.a_text = record.SfdText();
        while (record.SfdFindNext("5", "")) field.fives_after_a.emplace_back(record.SfdText());
      }
      // A field is kept even when neither reading found anything, so the list holds each field
      // with the tag, in record order.
      read.fields.push_back(std::move(field));
    }
    // The field goes back first, because a subfield position has meaning only within its field.
    record.SetFldPointer(saved_field);
    record.SetSfdPointer(saved_subfield);
  }
  const rules::SeriesPolicyAnswer answer = rules::AnswerSeriesPolicy(policy, read);
  // The caller's variable is written only when the answer sets a pointer; otherwise it keeps the
  // value it came in with.
  if (answer.pointer == rules::SeriesPolicyAnswer::Pointer::kSet) {
    lReturnFieldPointer = answer.index;
  }
  return answer.answer;
}

}  // namespace

std::string Utf8MarcRecordClass::SeriesAnalysisPolicyDlc(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kAnalysisDlc, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesClassificationPolicyDlc(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kClassificationDlc, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesTracingPolicyDlc(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kTracingDlc, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

// Local policies are not in has_record_conditions, so no 010 lookup is made for them.
std::string Utf8MarcRecordClass::SeriesAnalysisPolicyLocal(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kAnalysisLocal, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesClassificationPolicyLocal(
    std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kClassificationLocal, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesTracingPolicyLocal(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kTracingLocal, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesAnalysisPolicyDpcc(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kAnalysisDpcc, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesClassificationPolicyDpcc(
    std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kClassificationDpcc, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesTracingPolicyDpcc(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kTracingDpcc, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesNumberingPatternDlc(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kNumberingPatternDlc, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesNumberingPatternDpcc(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kNumberingPatternDpcc, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesNumberingPatternLocal(std::int32_t& lReturnFieldPointer) {
  return answer_policy(*this, SeriesPolicy::kNumberingPatternLocal, state_.options.nuc_patterns,
                       state_.charset.utf8_output, lReturnFieldPointer);
}

// Modes 1 to 3 work from sSeriesSubfieldV alone; the two headings count only in mode 4, which
// removes series words from the front of the key. In mode 2, "v.12" is padded to "v. 00000012"
// before its comparison form is taken. Any mode outside 1 to 4 gives an empty key.
std::string Utf8MarcRecordClass::NormalizeSeriesNumberForSorting(
    std::int32_t NormalizationMode, std::string_view sOriginalHeading, std::string_view sHeading,
    std::string_view sSeriesSubfieldV) {
  const bool utf8 = state_.charset.utf8_output;
  const std::string& set_letter = state_.charset.character_set_out;
  // The lists are built on the first call that asks for mode 3 or 4 and then kept in the object.
  // The flag is set last, after all three are in place.
  if ((NormalizationMode == 3 || NormalizationMode == 4) && !series_lists_filled_) {
    rules::SeriesNumberingLists lists = rules::MakeSeriesNumberingLists(utf8, set_letter);
    series_number_marker_ = std::move(lists.number_marker);
    series_superscript_digits_ = std::move(lists.superscript_digits);
    series_subscript_digits_ = std::move(lists.subscript_digits);
    series_lists_filled_ = true;
  }
  // The members are matched by position and look alike to the compiler: marker, superscripts,
  // subscripts must stay in this order.
  const rules::SeriesNumberingLists lists{series_number_marker_, series_superscript_digits_,
                                          series_subscript_digits_};
  const rules::SeriesNumberSigns signs = rules::MakeSeriesNumberSigns(utf8, set_letter);
  // Comparison forms under the scheme "V" whatever the record's scheme: a
  // delimiter has none, so the number marker never reaches a key.
  recordstore::CharPropsJudge judge('V');
  const recordstore::TextPath path = OutputPath(judge);
  return rules::NormalizeSeriesNumberForSorting({path, lists, signs}, NormalizationMode,
                                                sOriginalHeading, sHeading, sSeriesSubfieldV);
}

}  // namespace marc
