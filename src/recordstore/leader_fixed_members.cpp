// New records, the leader and 008 values, and the fixed-field positions of
// the current 006, 007 or 008.

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/fixed_fields.h"
#include "recordstore/leader_008.h"
#include "recordstore/recordstore_internal.h"
#include "util/clock.h"
#include "util/false_warnings.h"
#include "util/marc_error.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::kNone;
using recordstore::SubfieldElement;

namespace {

[[noreturn]] void subscript_out_of_range() {
  throw MarcError(kErrSubscriptOutOfRange, "Utf8MarcRecordClass", "Subscript out of range");
}

// The text element of a control field; error 9 when the field has none
// (a control field added with an empty text).
SubfieldElement& control_element(FieldSlot& slot) {
  const int first = slot.first_subfield;
  if (first < 0 || static_cast<std::size_t>(first) >= slot.subfields.size()) subscript_out_of_range();
  return slot.subfields[static_cast<std::size_t>(first)];
}

}  // namespace

// --- New records and default 008 ---

void Utf8MarcRecordClass::NewRecord(std::string_view sRecordType,
                                    std::string_view sBibliographicLevel) {
  // The arguments may lie in the record this one replaces.
  const std::string type(sRecordType);
  const std::string level = recordstore::NewRecordBibliographicLevel(type, sBibliographicLevel);
  state_.raw_record.clear();
  state_.is_new_record = true;
  state_.fld_order_changed = false;
  state_.sfd_order_changed = false;
  const std::string coding = state_.charset.utf8_output ? "a" : " ";

  EmptyFieldTable();
  state_.leader_text = state_.default_leader;
  ChangeLeaderValue(6, type);
  ChangeLeaderValue(7, level);
  ChangeLeaderValue(9, coding);
  SetRecordFormatLetter(SetFormatCode(""));
  PrepareFldOrderForNewRecord();

  // One instant gives both the 005 and the date entered on file of the 008.
  const util::LocalTime now = util::Now();
  FldAdd("005", "", recordstore::TransactionStamp(now), false);
  const std::string stamp = FldText();
  const std::string date = stamp.size() >= 8 ? stamp.substr(2, 6) : util::FormatTime(now, "yymmdd");
  FldAdd("008", "",
         recordstore::Default008(state_.record_format_letter, date, util::FormatTime(now, "yymmdd")),
         false);
  if (state_.record_format_letter == "H") Change008Value(26, date);
}

std::string Utf8MarcRecordClass::Default008(std::string_view sSingleCharacterMarcFormatCode,
                                            std::string_view sSuppliedDateOfCreation) const {
  return recordstore::Default008(sSingleCharacterMarcFormatCode, sSuppliedDateOfCreation,
                                 util::FormatTime(util::Now(), "yymmdd"));
}

// --- Leader and 008 values ---

std::string Utf8MarcRecordClass::Leader() const { return state_.leader_text; }

void Utf8MarcRecordClass::SetLeader(std::string_view vNewValue) {
  if (vNewValue.size() < recordstore::kLeaderLength || recordstore::HoldsRecordStructure(vNewValue)) {
    return;
  }
  // A change of leader/09 translates the record, which may rewrite a text
  // the value is read from.
  const std::string value(vNewValue);
  MakeEdit(recordstore::kUnchangedField, [&] {
    const std::string before = state_.leader_text;
    StoreLeader(value);
    return state_.leader_text != before;
  });
}

void Utf8MarcRecordClass::StoreLeader(const std::string& value) {
  // Each position with effects goes through the guards and effects of a
  // change; the value is then stored whole, as given, but for a leader/09
  // whose change of set the record could not take: the old one still names
  // the set the record is held in.
  for (const int position : {5, 6, 7, 8, 9, 17, 18, 19}) {
    ChangeLeaderValue(position, std::string_view(value).substr(static_cast<std::size_t>(position), 1));
  }
  const bool set_refused = state_.leader_text.size() >= recordstore::kLeaderLength &&
                           (value[9] == 'a') != state_.charset.utf8_output;
  const char coding = set_refused ? state_.leader_text[9] : value[9];
  state_.leader_text = value;
  state_.leader_text[9] = coding;
}

std::string Utf8MarcRecordClass::GetLeaderValue(int MarcLeaderPosition, int MarcLeaderLength) const {
  return recordstore::LeaderValue(state_.leader_text, MarcLeaderPosition, MarcLeaderLength);
}

void Utf8MarcRecordClass::ChangeLeaderValue(int iStartingPosition,
                                            std::string_view sNewLeaderValue) {
  if (!recordstore::LeaderChangeAccepted(state_.leader_text, iStartingPosition, sNewLeaderValue) ||
      recordstore::HoldsRecordStructure(sNewLeaderValue))
    return;
  MakeEdit(recordstore::kUnchangedField, [&] {
    const std::string before = state_.leader_text;
    StoreLeaderValue(iStartingPosition, sNewLeaderValue);
    return state_.leader_text != before;
  });
}

void Utf8MarcRecordClass::StoreLeaderValue(int iStartingPosition, std::string_view sNewLeaderValue) {
  std::string& leader = state_.leader_text;
  const char coding = leader[9];
  // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
  MARC_FALSE_WARNING_OFF("-Wrestrict")
  leader.replace(static_cast<std::size_t>(iStartingPosition), sNewLeaderValue.size(),
                 sNewLeaderValue);
  MARC_FALSE_WARNING_ON
  if (iStartingPosition == 9 && leader[9] != coding) {
    // Leader/09 names the character set: "a" is UTF-8, anything else one of
    // the 8-bit sets, recorded as a blank. A change of set the record cannot
    // take leaves leader/09 as it was.
    const std::string wanted = leader[9] == 'a' ? std::string("U") : state_.eight_bit_set_letter;
    if (leader[9] != 'a') leader[9] = ' ';
    SetCharacterSetOut(wanted);
    if (state_.charset.character_set_out != wanted) leader[9] = coding;
  }
  if (iStartingPosition == 6 || iStartingPosition == 7) {
    SetRecordFormatLetter(SetFormatCode(""));
  }
}

std::string Utf8MarcRecordClass::Get008Value(int Marc008Position, int Marc008Length) const {
  const int n = Held008Index();
  if (n == kNone || Marc008Position < 0 || Marc008Length < 1 || Marc008Position + Marc008Length > 40) {
    return {};
  }
  const FieldSlot& slot = table_.slots[static_cast<std::size_t>(n)];
  const int first = slot.first_subfield;
  if (first < 0 || static_cast<std::size_t>(first) >= slot.subfields.size()) {
    return std::string(static_cast<std::size_t>(Marc008Length), ' ');
  }
  return recordstore::Fixed008Value(subfield_store_.Text(slot.subfields[static_cast<std::size_t>(first)]),
                                    Marc008Position, Marc008Length);
}

void Utf8MarcRecordClass::Change008Value(int iStartingPosition, std::string_view sNew008Value) {
  MakeEdit(recordstore::kUnchangedField, [&] { return Change008Text(iStartingPosition, sNew008Value); });
}

int Utf8MarcRecordClass::Fld008Length() const { return state_.fld008_length; }

// --- Fixed-field positions 006, 007, 008 ---

std::string Utf8MarcRecordClass::GetFixedField(int iMarcStartingPosition, int iLength) const {
  const FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr || !recordstore::IsFixedFieldTag(slot->tag)) return {};
  const int first = slot->first_subfield;
  if (first < 0 || static_cast<std::size_t>(first) >= slot->subfields.size()) subscript_out_of_range();
  return recordstore::FixedFieldValue(subfield_store_.Text(slot->subfields[static_cast<std::size_t>(first)]),
                                      iMarcStartingPosition, iLength);
}

void Utf8MarcRecordClass::ChangeFixedField(int iMarcStartingPosition, int iLength,
                                           std::string_view sNewValue) {
  if (CurrentSlotOrNull() == nullptr || iMarcStartingPosition < 0 || iLength < 1 ||
      recordstore::HoldsRecordStructure(sNewValue)) {
    return;
  }
  MakeEdit(recordstore::kUnchangedField, [&] {
    FieldSlot& slot = CurrentSlot();
    if (!recordstore::IsFixedFieldTag(slot.tag)) return false;
    SubfieldElement& element = control_element(slot);
    // An undeleted 008 is the record's: one without text, which is not
    // written, given its default content is written, unless another 008 is.
    const bool records_008 = recordstore::TagIs(slot.tag, "008") && !slot.deleted;
    if (records_008 && !Make008TheRecords(field_cursor_.fld_pointer)) return false;
    const std::string before(subfield_store_.Text(element));
    // The forms keep describing the text as it was stored.
    MakeForms(slot, element);
    if (subfield_store_.Text(element).empty()) {
      subfield_store_.SetText(element, recordstore::FixedFieldDefault(slot.tag, sNewValue, state_.record_format_letter,
                                                                      util::FormatTime(util::Now(), "yymmdd")));
    }
    if (records_008 && !Fixed008RangeFits(iMarcStartingPosition, static_cast<std::size_t>(iLength))) {
      return subfield_store_.Text(element) != before;
    }
    if (auto changed = recordstore::ChangedFixedFieldText(subfield_store_.Text(element), iMarcStartingPosition,
                                                          iLength, sNewValue,
                                                          state_.charset.utf8_output)) {
      subfield_store_.SetText(element, *changed);
    }
    return subfield_store_.Text(element) != before;
  });
}

}  // namespace marc
