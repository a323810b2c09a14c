// Form 0: MARCXML, a collection holding this one record with its leader,
// its control fields and then its data fields, each in record order. The
// one form that writes every live field and subfield, each in UTF-8
// whatever set the record is held in. An octet of a field's text that is not
// UTF-8 is written as "[MARC+", its hexadecimal digits and "]", as the
// schema takes any text there; in the leader, a tag, an indicator or a code,
// where the schema takes no such text, it is left out.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "charobject/char_codec.h"
#include "convert/held_field_to_utf8.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::SubfieldElement;
using namespace std::string_view_literals;

namespace {

// Markup up to an attribute's opening double quote, the escaped value, and
// the closing double quote.
void AppendAttribute(std::string& out, std::string_view opening, std::string_view value) {
  out.append(opening);
  // Tags, indicators and subfield codes are short and nearly always need
  // nothing: they are copied here without the walk that escapes texts.
  if (value.size() <= 3 && std::all_of(value.begin(), value.end(), xmlout::IsPlainXmlOctet)) {
    for (const char c : value) out.push_back(c);
  } else {
    xmlout::AppendXmlEscaped(out, value);
  }
  out.push_back('"');
}

// Room for the whole document at once: the texts and the markup around
// each field and subfield (escapes aside).
std::size_t EstimatedSize(const recordstore::FieldTable& table, const recordstore::SubfieldStore& store) {
  std::size_t size = 512;
  for (int f = 0; f < table.field_count; ++f) {
    const FieldSlot& slot = table.slots[static_cast<std::size_t>(f)];
    size += 72;
    for (const SubfieldElement& element : recordstore::SubfieldsInUse(slot)) size += store.Text(element).size() + 40;
  }
  return size;
}

}  // namespace

void Utf8MarcRecordClass::XmlMarcXmlBody(std::string& document) {
  // A record held in an 8-bit set is written in UTF-8 field by field, each
  // field as the change of the record's set to UTF-8 would store it (its
  // 066 dropped, the leader saying UTF-8), and the record itself is left as
  // it is. A document has no limit of a field's length, so even a field
  // that would grow past what a record's field can hold is written whole in
  // UTF-8, and the other fields never depend on it.
  const recordstore::CharacterSetState held_charset = state_.charset;
  const bool eight_bit = !held_charset.utf8_output;
  const char held_set = held_charset.character_set_out.empty() ? '\0' : held_charset.character_set_out.front();
  const std::string format = eight_bit ? MarcRecordFormat() : std::string();
  if (eight_bit) {
    // The state the translation reads, as during the change of set.
    state_.charset.input_letter = held_charset.character_set_out;
    state_.charset.character_set_out.assign(1, 'U');
    state_.charset.utf8_output = true;
    state_.charset.lc_flag = false;
  }
  struct RestoreCharset {
    Utf8MarcRecordClass& record;
    const recordstore::CharacterSetState& held;
    ~RestoreCharset() { record.state_.charset = held; }
  } const restore_charset{*this, held_charset};
  convert::TranslatedField translated;
  std::string scratch;

  document.reserve(document.size() + EstimatedSize(table_, subfield_store_));
  document.append(xmlout::kCrLf).append("<marc:collection xmlns:marc=\"");
  document.append(xmlout::kMarcXmlNamespace).append("\"");
  document.append(xmlout::kNamespaceLine).append("xmlns:xsi=\"");
  document.append(xmlout::kXsiNamespace).append("\"");
  document.append(xmlout::kNamespaceLine).append("xsi:schemaLocation=\"");
  document.append(xmlout::kMarcXmlNamespace).append(" ").append(xmlout::kMarcXmlSchema);
  document.append("\">");
  document.append(xmlout::kCrLfTab).append("<marc:record>");

  // The leader always ends in the MARC 21 entry map.
  document.append(xmlout::kCrLfTabTab).append("<marc:leader>");
  std::string leader = state_.leader_text.substr(0, 20);
  if (eight_bit && leader.size() > 9) leader[9] = 'a';
  xmlout::AppendXmlEscaped(document, leader);
  document.append("4500</marc:leader>");

  // A code that is the first octet of a character whose rest begins the
  // text is written as that whole character, the text as the rest.
  const auto append_subfield = [&document](std::string_view code, std::string_view text) {
    const std::size_t tail = charobject::subfield_code_tail(code, text);
    if (tail == 0) {
      AppendAttribute(document, "\r\n\t\t\t<marc:subfield code=\""sv, code);
    } else {
      AppendAttribute(document, "\r\n\t\t\t<marc:subfield code=\""sv,
                      std::string(code).append(text.substr(0, tail)));
    }
    document.push_back('>');
    xmlout::AppendMarkedXmlEscaped(document, text.substr(tail));
    document.append("</marc:subfield>"sv);
  };

  // One live field: its control field line, or its data field block.
  const auto append_field = [&](int f, const FieldSlot& slot) {
    bool in_utf8 = false;
    if (eight_bit) {
      if (slot.tag == "066") return;
      SetFldPointer(f);
      in_utf8 = convert::HeldFieldToUtf8(*this, slot, subfield_store_, held_set, format, scratch, translated);
    }
    const auto in_array = [&slot](int s) {
      return s >= 0 && s <= slot.subfield_top && static_cast<std::size_t>(s) < slot.subfields.size();
    };
    if (recordstore::IsControlTag(slot.tag)) {
      AppendAttribute(document, "\r\n\t\t<marc:controlfield tag=\""sv, slot.tag);
      document.push_back('>');
      if (in_utf8) {
        xmlout::AppendMarkedXmlEscaped(document, translated.text);
      } else if (in_array(slot.first_subfield)) {
        xmlout::AppendMarkedXmlEscaped(
            document, subfield_store_.Text(slot.subfields[static_cast<std::size_t>(slot.first_subfield)]));
      }
      document.append("</marc:controlfield>"sv);
      return;
    }
    // A data field without a live subfield is left out entirely.
    const std::size_t field_start = document.size();
    const std::string_view indicators = in_utf8 ? std::string_view(translated.indicators) : slot.indicators;
    AppendAttribute(document, "\r\n\t\t<marc:datafield tag=\""sv, slot.tag);
    AppendAttribute(document, " ind1=\""sv, xmlout::CharAt(indicators, 0));
    AppendAttribute(document, " ind2=\""sv, xmlout::CharAt(indicators, 1));
    document.push_back('>');
    bool wrote_subfield = false;
    if (in_utf8) {
      // The translated text splits into subfields as the record would
      // store it, under the codes it would store them.
      recordstore::ForEachSplitSubfield(slot.tag, translated.text,
                                        [&](std::string_view code, std::string_view text) {
                                          append_subfield(recordstore::StoredSubfieldCode(code), text);
                                          wrote_subfield = true;
                                        });
    } else {
      std::size_t subfield_steps = 0;
      for (int s = slot.first_subfield; in_array(s) && subfield_steps <= slot.subfields.size();
           s = recordstore::NextSubfield(slot, s), ++subfield_steps) {
        const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(s)];
        if (element.Deleted()) continue;
        append_subfield(subfield_store_.Code(element), subfield_store_.Text(element));
        wrote_subfield = true;
      }
    }
    if (wrote_subfield) {
      document.append("</marc:datafield>"sv);
    } else {
      document.resize(field_start);
    }
  };

  // The fields as FldMoveTop and FldMoveNext walk them passing over deleted
  // ones, and each field's subfields as SfdMoveTop and SfdMoveNext walk
  // them; the links are followed directly. The schema takes every control
  // field before the first data field, but in the order of fields as read or
  // added a control field added to a record read, or read behind a data
  // field, stands after data fields. So the control fields are written
  // first and the data fields after them, each in record order; the record
  // and its ISO 2709 form keep their order.
  for (const bool control_fields : {true, false}) {
    int steps = 0;
    for (int f = table_.first_field; f >= 0 && f < table_.field_count && steps <= table_.field_count;
         f = table_.slots[static_cast<std::size_t>(f)].next_field, ++steps) {
      const FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
      if (!slot.deleted && recordstore::IsControlTag(slot.tag) == control_fields) append_field(f, slot);
    }
  }
  document.append(xmlout::kCrLfTab).append("</marc:record>");
  document.append(xmlout::kCrLf).append("</marc:collection>");
}

}  // namespace marc
