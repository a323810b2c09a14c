// Questions about an authority reference's control subfield $w, and whether
// a record was described under RDA.

#include "recordstore/Utf8MarcRecordClass.h"
#include "rules/live_subfields.h"
#include "rules/rule_text.h"

namespace marc {

namespace {

// $w is coded by position; a position past its end reads "n".
bool w_position_set(std::string w, std::size_t position) {
  w += "nnnn";
  return w[position] != 'n';
}

}  // namespace

bool Utf8MarcRecordClass::FldFormerHeading() const {
  if (MarcRecordFormat() != "A") return false;
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return false;
  const std::size_t count = slot->subfields.size();
  // Along the links, bounded by the element count in case they ever loop.
  std::size_t steps = 0;
  for (int i = slot->first_subfield; i >= 0 && static_cast<std::size_t>(i) < count && steps < count;
       i = recordstore::NextSubfield(*slot, i), ++steps) {
    const recordstore::SubfieldElement& element = slot->subfields[static_cast<std::size_t>(i)];
    if (element.Deleted() || subfield_store_.Code(element) != "w") continue;
    return w_position_set(std::string(rules::Trim(subfield_store_.Text(element))), 2);
  }
  return false;
}

bool Utf8MarcRecordClass::FldIsFormerHeading() { return ReferenceWPositionSet(2); }

bool Utf8MarcRecordClass::FldIsSuppressedReference() { return ReferenceWPositionSet(3); }

bool Utf8MarcRecordClass::ReferenceWPositionSet(int position) {
  if (MarcRecordFormat() != "A" || FldPointer() < 0) return false;
  const std::string tag = FldTag();
  if (tag.empty() || (tag[0] != '4' && tag[0] != '5')) return false;
  const int saved = SfdPointer();
  const bool answer =
      SfdFindFirst("w", "") && w_position_set(std::string(SfdText()), static_cast<std::size_t>(position));
  SetSfdPointer(saved);
  return answer;
}

bool Utf8MarcRecordClass::RdaRecord() {
  if (IsAuthority() && Get008Value(10, 1) != "z") return false;
  const int saved_field = FldPointer();
  const int saved_subfield = SfdPointer();
  bool answer = false;
  FldMoveTop();
  if (FldFindFirst("040", "") && rules::SfdMoveFirstLive(*this)) {
    // The search starts after the first live subfield.
    while (SfdFindNext("e", "")) {
      if (SfdNorm() == "RDA") {
        answer = true;
        break;
      }
    }
  }
  SetFldPointer(saved_field);
  SetSfdPointer(saved_subfield);
  return answer;
}

}  // namespace marc
