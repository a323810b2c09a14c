#pragma once

// One field of a record held in an 8-bit set, as the change of the record's
// output set to UTF-8 writes it, for writers that want the record's text in
// UTF-8 without changing the record.

#include <string>
#include <string_view>

namespace marc {

class Utf8MarcRecordClass;

namespace recordstore {
struct FieldSlot;
class SubfieldStore;
}  // namespace recordstore

namespace convert {

struct TranslatedField;

// `slot`, the current field of `record`, held in the 8-bit set `from` ("M",
// "O", "V" or "L"), in UTF-8: `field` gets the tag, indicators and text the
// change of set would store. False, `field` then undefined, when the change
// leaves the field as it is. The record's character-set state must read as
// during that change: `from` as its input set, UTF-8 output, no LC pattern.
// No limit of a field's length applies. `scratch` is room for the field's
// text as held; `store` holds the codes and texts of its subfields.
bool HeldFieldToUtf8(Utf8MarcRecordClass& record, const recordstore::FieldSlot& slot,
                     const recordstore::SubfieldStore& store, char from, std::string_view format,
                     std::string& scratch, TranslatedField& field);

// The MARC-8 family's part of HeldFieldToUtf8; with `code_page` the UTF-8
// is written on in code page 1252, as the change to "L" stores it. With
// `unlinked`, it is set when the field is left as it is, is no control
// field, and holds no subfield coded 6 nor a code of other than one octet.
bool Marc8FieldToUtf8(Utf8MarcRecordClass& record, const recordstore::FieldSlot& slot,
                      const recordstore::SubfieldStore& store, std::string_view format,
                      bool code_page, std::string& scratch, TranslatedField& field,
                      bool* unlinked = nullptr);

// The code page 1252 part of HeldFieldToUtf8.
bool CodePage1252FieldToUtf8(Utf8MarcRecordClass& record, const recordstore::FieldSlot& slot,
                             std::string& scratch, TranslatedField& field);

}  // namespace convert
}  // namespace marc
