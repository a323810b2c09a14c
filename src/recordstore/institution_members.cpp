// The institution settings and the rule for duplicate OCLC numbers in 035.

#include <algorithm>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/institution_codes.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

namespace {

bool contains(const std::vector<int>& slots, int f) {
  return std::find(slots.begin(), slots.end(), f) != slots.end();
}

}  // namespace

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
      if (noting_read_deletions_) oclc_duplicates_read_.push_back(receiving);
      break;
    }
  }
  SetFldPointer(receiving);
}

bool Utf8MarcRecordClass::JudgeOclcDuplicatesAsWritten(bool even_in_order, bool& changed) {
  changed = false;
  // The rule deletes an 035 whose $a repeats the number of the first $a of
  // an 035 filed before it that stands. A read files the fields in the order
  // they came; the written record, read again, in the order they are
  // written. Where a read placed the 035s in another order (by their links,
  // say), the rule is judged again in that order, so that the written record
  // read again keeps the same 035s.
  std::vector<int>& order = refile_order_;
  order.clear();
  bool reordered = false;
  for (int f = table_.first_field; f != recordstore::kNone;
       f = table_.slots[static_cast<std::size_t>(f)].next_field) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    if (!recordstore::TagIs(slot.tag, "035") || contains(repeats_of_001_read_, f)) continue;
    // An 035 deleted for repeating the 001 is never filed by the read of the
    // written record; one deleted otherwise (a slot left for an 880) leaves
    // the rule as it was judged.
    if (slot.deleted && !contains(oclc_duplicates_read_, f)) return false;
    reordered = reordered || (!order.empty() && order.back() > f);
    order.push_back(f);
  }
  // In the order they came, the read's own judgement stands, unless a
  // judgement since made other 035s stand (placed again by those, the 035s
  // can come back in that order, where the rule then gives another answer),
  // or texts were rewritten in place: a translation applies the rule again
  // to each 035 it rewrites, in its own order, beside 035s not rewritten
  // yet.
  if (!reordered && !even_in_order) return false;
  const int pointer = field_cursor_.fld_pointer;
  std::vector<std::string> standing;  // the numbers of the first $a of the 035s kept
  for (const int f : order) {
    const bool was_deleted = table_.slots[static_cast<std::size_t>(f)].deleted;
    table_.slots[static_cast<std::size_t>(f)].deleted = false;
    SetFldPointer(f);
    bool repeats = false;
    std::string number;
    for (bool found = SfdMoveFirst(); found && !repeats; found = SfdMoveNext()) {
      repeats = SfdCode() == "a" && OclcNumberRecognize(SfdText(), number) &&
                std::find(standing.begin(), standing.end(), number) != standing.end();
    }
    if (repeats) {
      FldDelete();
      // Noted with the read's, so that a judgement after it takes it in.
      if (!contains(oclc_duplicates_read_, f)) oclc_duplicates_read_.push_back(f);
    } else if (SfdFindFirst("a", "") && OclcNumberRecognize(SfdText(), number)) {
      standing.push_back(number);
    }
    changed = changed || was_deleted != repeats;
  }
  ++table_.order_changes;
  SetFldPointer(pointer);
  return reordered || changed;
}

}  // namespace marc
