// The institution settings and the rule for duplicate OCLC numbers in 035.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/institution_codes.h"

namespace marc {

std::string Utf8MarcRecordClass::Nuc() const { return state_.options.nuc; }

void Utf8MarcRecordClass::SetNuc(std::string_view vNewValue) {
  state_.options.nuc = recordstore::NucValue(vNewValue);
  // No codes, no patterns: an emptied value must not leave the old codes to
  // be found by those who search the patterns alone.
  state_.options.nuc_patterns = recordstore::NucPatternsFor(vNewValue);
}

bool Utf8MarcRecordClass::OclcNumberRecognize(std::string_view text,
                                              std::string& normalized) const {
  return recordstore::OclcNumberRecognize(text, state_.options.oclc_numbers_have_leading_zeroes,
                                          state_.options.remove_oclc_alphabetic_prefix, normalized);
}

void Utf8MarcRecordClass::TakeOclcNumberOf035(std::string& text) {
  std::string number;
  if (!OclcNumberRecognize(text, number)) return;
  text = number;
  // Another 035 with the same number makes the receiving one a duplicate.
  const int receiving = field_cursor_.fld_pointer;
  FldMoveTop();
  while (FldFindNext("035", "")) {
    if (field_cursor_.fld_pointer == receiving || !SfdFindFirst("a", "")) continue;
    std::string other;
    if (OclcNumberRecognize(SfdText(), other) && other == number) {
      SetFldPointer(receiving);
      FldDelete();
      break;
    }
  }
  SetFldPointer(receiving);
}

}  // namespace marc
