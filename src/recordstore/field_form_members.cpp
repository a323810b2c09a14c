// Comparison forms of the current field and of any field text.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/field_forms.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;

std::string Utf8MarcRecordClass::NormalizeWholeField(
    std::string_view sNormalizationScheme, std::string_view sMarcFormat, std::string_view sTag,
    std::string_view sIndicators, std::string_view sInputText,
    std::string& sReturnedSubfieldsOfInterestButNotNormalized) {
  // The NACO forms keep subfield delimiters, which the per-character forms
  // drop unless the object's scheme is "P" while they are made.
  const std::string_view scheme = recordstore::WholeFieldObjectScheme(sNormalizationScheme);
  // WholeFieldObjectScheme returns "P" or "V" and never an empty view, so front() is valid even
  // when the caller's scheme is empty.
  recordstore::CharPropsJudge judge(scheme.front());
  return recordstore::NormalizeWholeField(OutputPath(judge), sNormalizationScheme, sMarcFormat,
                                          sTag, sIndicators, sInputText,
                                          sReturnedSubfieldsOfInterestButNotNormalized);
}

std::string Utf8MarcRecordClass::ListSubfieldsForNormalization(std::string_view sFormat,
                                                               std::string_view sTag) const {
  return recordstore::ListSubfieldsForNormalization(sFormat, sTag);
}

// Feeds the current field's tag, indicators and text to NormalizeWholeField and drops the list of
// used subfields. With no current field the form is empty.
std::string Utf8MarcRecordClass::FieldFormOfCurrent(std::string_view scheme) {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return {};
  std::string unused;
  return NormalizeWholeField(scheme, state_.record_format_letter, slot->tag, slot->indicators,
                             FldText(), unused);
}

std::string Utf8MarcRecordClass::FldNorm() { return FieldFormOfCurrent("V"); }
std::string Utf8MarcRecordClass::FldNormNaco() { return FieldFormOfCurrent("P"); }
std::string Utf8MarcRecordClass::FldNormNacoAlmost() { return FieldFormOfCurrent("Q"); }

// Rebuilds the field's delimited text from the undeleted subfields that take part in comparison,
// in chain order and without normalizing them.
std::string Utf8MarcRecordClass::FldTextNormalizable() const {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return {};
  // An index outside the subfields gives null, which is what ends the walk along the chain.
  const auto element_at = [slot](int i) -> const recordstore::SubfieldElement* {
    if (i < 0 || static_cast<std::size_t>(i) >= slot->subfields.size()) return nullptr;
    return &slot->subfields[static_cast<std::size_t>(i)];
  };
  // A control field has no subfield codes to choose by, so the text of its first element is
  // returned without delimiter or code.
  if (slot->is_control) {
    const auto* element = element_at(slot->first_subfield);
    return element == nullptr ? std::string() : std::string(subfield_store_.Text(*element));
  }
  const std::string codes =
      recordstore::ListSubfieldsForNormalization(state_.record_format_letter, slot->tag);
  std::string text;
  // Caps the walk should the links form a ring: with 3 subfields the body runs at most 4 times.
  std::size_t steps = 0;
  for (const auto* element = element_at(slot->first_subfield);
       element != nullptr && steps <= slot->subfields.size();
       element = element_at(recordstore::NextSubfield(*slot, static_cast<int>(element - slot->subfields.data()))),
       ++steps) {
    const std::string_view code = subfield_store_.Code(*element);
    // The length test matters because find looks for a substring: an empty code would always be
    // found, and "ab" would be found in "abcd".
    if (element->Deleted() || code.size() != 1 || codes.find(code) == std::string::npos) continue;
    text.append(1, recordstore::kSubfieldDelimiter).append(code).append(subfield_store_.Text(*element));
  }
  return text;
}

void Utf8MarcRecordClass::FldLoadInfoNormalizable(std::string& sTag, std::string& sIndicators,
                                                  std::string& sField) const {
  sTag = FldTag();
  sIndicators = FldInd();
  sField = FldTextNormalizable();
}

}  // namespace marc
