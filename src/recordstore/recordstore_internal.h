#pragma once

// Helpers shared by the files of the record store. Other folders use the
// record object's members instead.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/record_types.h"

namespace marc::recordstore {

// The text without blanks at either end (blanks only, not tabs).
std::string_view TrimBlanks(std::string_view text);

// A control field's tag begins "00".
bool IsControlTag(std::string_view tag);

// Exactly three characters, each a digit.
bool IsThreeDigitTag(std::string_view tag);

// The field text of a slot: a control field's text, or delimiter, code and
// text of every undeleted subfield in subfield order. "" when a link points
// outside the subfield array.
std::string SlotFieldText(const FieldSlot& slot);

// The subfields a field text splits into, in order, with the trimming the
// tag calls for: nothing before the first delimiter, a last subfield without
// text dropped, a first one kept even when empty.
struct SplitSubfield {
  std::string_view code;
  std::string_view text;
};
std::vector<SplitSubfield> SplitDataFieldText(std::string_view tag, std::string_view text);

// --- ISO 2709 ---

// "" when `text` is a record the reader can take; otherwise what is wrong
// with it, naming the first fault found.
std::string Iso2709Problem(std::string_view text);

// The text with the entry map moved back to leader/20-23 when the last "45"
// of the leader stands before leader/20; nullopt when no such shift is seen.
std::optional<std::string> RepairEntryMap(std::string_view text);

// One field as the directory gives it; the text without its terminator.
struct Iso2709Field {
  std::string_view entry;
  std::string_view tag;
  std::string_view text;
};
// The fields of a record that Iso2709Problem accepted: entries of length 0
// or 1 are left out. `data` is the text from the base address on, without
// the record terminator.
std::vector<Iso2709Field> Iso2709Fields(std::string_view directory, std::string_view data);

// A 007 written as subfields, rebuilt in its fixed positions; nullopt for a
// category without a 007 length.
std::optional<std::string> Rebuild007FromSubfields(std::string_view text);

// The record written from the leader and the fields (tag, and indicators and
// text ending with the field terminator); nullopt when the leader is not 24
// octets or a length does not fit ISO 2709.
struct OutputField {
  std::string tag;
  std::string body;
};
std::optional<std::string> BuildIso2709(std::string_view leader,
                                        const std::vector<OutputField>& fields);

}  // namespace marc::recordstore
