// The record object's heading sort keys and date keys.

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "rules/date_sort_keys.h"
#include "rules/heading_sort_keys.h"
#include "rules/live_subfields.h"

namespace marc {

// Gathers the code, text and two normalized forms of the current subfield and leaves the key
// itself to the rule. Without a current subfield the key is empty.
std::string Utf8MarcRecordClass::SfdSortingForm(bool bSubfieldComesFromPersonalNameHeading) {
  const recordstore::SubfieldElement* element = CurrentElementOrNull();
  if (element == nullptr) return {};
  const std::string text(SfdText());
  const std::string norm = SfdNorm();
  const std::string naco = SfdNormNaco();
  // The first character of the normalization scheme selects the judge, so the scheme must not be
  // empty here or in the members below.
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::SubfieldSortingForm(OutputPath(judge), {SfdCode(), text, norm, naco},
                                    bSubfieldComesFromPersonalNameHeading);
}

// Reads the whole field by walking the record's own subfield pointer, then hands the collected
// values to the rule in one call.
std::string Utf8MarcRecordClass::FldSortingForm(bool bIncludeRedundantSubfieldC) {
  // The walk below moves the subfield pointer, so its position is kept here and put back before
  // the key is made; callers see no movement.
  const int kept = SfdPointer();
  const std::string tag = FldTag();
  const std::string code_list = ListSubfieldsForNormalization(MarcRecordFormat(), tag);
  // The texts and forms of the undeleted subfields, in subfield order.
  struct Held {
    std::string code, text, norm, naco;
  };
  // Owns the strings, because the values of one subfield must outlast the move to the next.
  std::vector<Held> held;
  for (bool live = rules::SfdMoveFirstLive(*this); live; live = rules::SfdMoveNextLive(*this)) {
    held.push_back({SfdCode(), std::string(SfdText()), SfdNorm(), SfdNormNaco()});
  }
  std::vector<rules::HeadingSubfield> subfields;
  subfields.reserve(held.size());
  // Filled in a second pass, when the first vector no longer grows and its strings no longer move.
  for (const Held& h : held) subfields.push_back({h.code, h.text, h.norm, h.naco});
  SetSfdPointer(kept);
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::FieldSortingForm(OutputPath(judge), subfields, code_list,
                                 rules::IsPersonalNameTag(tag), bIncludeRedundantSubfieldC);
}

// Works on the text passed in, not on the current subfield, so it neither needs nor moves the
// pointer.
std::string Utf8MarcRecordClass::SfdSortingFormD(std::string_view sSfdText) const {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::SfdSortingFormD(OutputPath(judge), sSfdText);
}

std::string Utf8MarcRecordClass::SfdSortingFormDExtension(std::string_view sMonthAndDay) const {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::SfdSortingFormDExtension(OutputPath(judge), sMonthAndDay);
}

std::string Utf8MarcRecordClass::SfdSortingFormY(std::string_view sSfdText) const {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::SfdSortingFormY(OutputPath(judge), sSfdText);
}

}  // namespace marc
