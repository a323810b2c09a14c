// Inserting a bracketed medium designation ($h) into the current field.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "recordstore/subfield_h.h"

namespace marc {

void Utf8MarcRecordClass::FldInsertSubfieldH(std::string_view sSubfieldHText) {
  MakeEdit(recordstore::kUnchangedField, [&] { return InsertSubfieldH(sSubfieldHText); });
}

bool Utf8MarcRecordClass::InsertSubfieldH(std::string_view text) {
  if (CurrentSlotOrNull() == nullptr || SfdFindFirst("h", "")) return false;
  const bool title = FldTag() == "245";
  bool neither_b_nor_c = false;
  bool placed = false;
  if (title && (SfdFindFirst("b", "") || SfdFindFirst("c", ""))) {
    // A $b or $c that opens the field leaves no subfield to follow.
    placed = SfdMovePrev();
  } else {
    neither_b_nor_c = title;
    placed = SfdMoveLast();
  }
  // The moves visit deleted subfields; the $h follows the nearest live one,
  // so that a deleted $h's text is neither stripped nor given the designation.
  while (placed && SfdDeleted()) placed = SfdMovePrev();
  if (!placed) return false;

  // The designation may be the record's own text, which the change of the
  // subfield before the $h rewrites: it is bracketed first.
  const std::string bracketed = recordstore::BracketDesignation(text);
  recordstore::EndingPunctuation ending = recordstore::SplitEndingPunctuation(SfdText());
  if (ending.punctuation.empty() && neither_b_nor_c) ending.punctuation.push_back('.');
  // The punctuation moves to the $h only if the subfield before it gives it
  // up: one in a field already past 9,999 octets cannot be changed.
  const Rebuilt moved = StoreSfdText(ending.text, true);
  const std::string subfield_h = recordstore::SubfieldHText(
      bracketed, moved != Rebuilt::kRefused ? std::string_view(ending.punctuation) : "");
  return SfdInsert("h", subfield_h, true) || moved == Rebuilt::kChanged;
}

}  // namespace marc
