// The record object's dissertation-note members: the parser, and the recast
// of every 502 that MarcRecordOut runs before it writes a record.

#include <algorithm>
#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "rules/thesis_note.h"

namespace marc {

int Utf8MarcRecordClass::ParseThesisNote(std::string_view sIncomingWhole502Field,
                                         std::string_view sDateFrom008_07,
                                         std::string& sReturnedDegreeType,
                                         std::string& sReturnedInstitution,
                                         std::string& sReturnedDate,
                                         std::string& sReturnedMiscellaneous,
                                         bool bUppercaseDegreeType) {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  rules::ThesisNoteParts parts;
  const int status = rules::ParseThesisNote(OutputPath(judge), sIncomingWhole502Field,
                                            sDateFrom008_07, bUppercaseDegreeType, parts);
  sReturnedDegreeType = std::move(parts.degree);
  sReturnedInstitution = std::move(parts.institution);
  sReturnedDate = std::move(parts.date);
  sReturnedMiscellaneous = std::move(parts.miscellaneous);
  return status;
}

namespace {

bool is_thesis_note_tag(const std::string& tag) {
  return tag.size() == 3 && tag[0] == '5' && tag[1] == '0' && tag[2] == '2';
}

}  // namespace

// MarcRecordOut calls this only for a record whose fields to write include
// a 502. Called for a record without one, it leaves the cursors as they are.
void Utf8MarcRecordClass::RecastAllThesisNotes() {
  if (table_.field_count < 1 || table_.first_field < 0) return;
  const int kept = field_cursor_.fld_pointer;
  const std::size_t slot_count = table_.slots.size();
  int f = table_.first_field;
  bool met = false;
  // A recast field may be placed again further on; the walk then meets it
  // once more, recast, and passes it by. The count guards against a cycle.
  for (std::size_t steps = 0; f >= 0 && f < table_.field_count && steps <= 2 * slot_count;
       ++steps) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    if (!is_thesis_note_tag(slot.tag) || slot.deleted) {
      f = slot.next_field;
      continue;
    }
    met = true;
    SetFldPointer(f);
    RecastThesisNoteField();
    const int now = field_cursor_.fld_pointer;
    f = now >= 0 && now < table_.field_count ? table_.slots[static_cast<std::size_t>(now)].next_field
                                             : -1;
  }
  if (met) SetFldPointer(kept);
}

void Utf8MarcRecordClass::RecastThesisNoteField() {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  rules::ThesisNoteParts parts;
  const int status = rules::ParseThesisNote(OutputPath(judge), FldText(), Get008Value(7, 4), false,
                                            parts);
  if (status != rules::kThesisParsed) return;
  // A parsed note has a degree, so its text begins with a delimiter and
  // goes in as it is, without the copy SetFldText makes to check that.
  ReplaceCurrentField(FldTag(), FldInd(), rules::ThesisNoteFieldText(parts));
}

}  // namespace marc
