// Form 0: MARCXML, a collection holding this one record with its leader,
// control fields and data fields in record order. The one form that writes
// every live field and subfield, and the one written from fields held in
// UTF-8.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "charobject/char_codec.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

using recordstore::FieldSlot;
using recordstore::SubfieldElement;
using namespace std::string_view_literals;

namespace {

bool IsControlTag(std::string_view tag) { return tag.size() >= 2 && tag[0] == '0' && tag[1] == '0'; }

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
std::size_t EstimatedSize(const recordstore::FieldTable& table) {
  std::size_t size = 512;
  for (int f = 0; f < table.field_count; ++f) {
    const FieldSlot& slot = table.slots[static_cast<std::size_t>(f)];
    size += 72;
    for (const SubfieldElement& element : recordstore::SubfieldsInUse(slot)) size += element.Text().size() + 40;
  }
  return size;
}

}  // namespace

void Utf8MarcRecordClass::XmlMarcXmlBody(std::string& document) {
  // Fields held in an 8-bit set are written from their UTF-8 translation,
  // after which the record gets back exactly the fields it held: a second
  // translation back would lose what has no UTF-8 form, and would leave the
  // record changed.
  struct SavedRecord {
    recordstore::FieldTable table;
    recordstore::RecordState state;
  };
  std::unique_ptr<SavedRecord> saved;
  if (!state_.charset.utf8_output) {
    saved = std::make_unique<SavedRecord>(SavedRecord{table_, state_});
  }
  const auto restore = [this, &saved] {
    if (saved == nullptr) return;
    // The subfield texts read are views into the kept copy of the record,
    // which the translation leaves as it is: the record gets it back, not
    // the saved copy of it.
    std::string kept = std::move(state_.raw_record);
    table_ = std::move(saved->table);
    state_ = std::move(saved->state);
    state_.raw_record = std::move(kept);
    saved.reset();
  };
  try {
    if (saved != nullptr) SetCharacterSetOut("U");

    document.reserve(document.size() + EstimatedSize(table_));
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
    xmlout::AppendXmlEscaped(document, std::string_view(state_.leader_text).substr(0, 20));
    document.append("4500</marc:leader>");

    // The fields in record order, as FldMoveTop and FldMoveNext walk them
    // passing over deleted ones, and each field's subfields as SfdMoveTop and
    // SfdMoveNext walk them; the links are followed directly.
    int steps = 0;
    for (int f = table_.first_field; f >= 0 && f < table_.field_count && steps <= table_.field_count;
         f = table_.slots[static_cast<std::size_t>(f)].next_field, ++steps) {
      const FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
      if (slot.deleted) continue;
      const auto in_array = [&slot](int s) {
        return s >= 0 && s <= slot.subfield_top && static_cast<std::size_t>(s) < slot.subfields.size();
      };
      if (IsControlTag(slot.tag)) {
        AppendAttribute(document, "\r\n\t\t<marc:controlfield tag=\""sv, slot.tag);
        document.push_back('>');
        if (in_array(slot.first_subfield)) {
          xmlout::AppendXmlEscaped(document,
                                   slot.subfields[static_cast<std::size_t>(slot.first_subfield)].Text());
        }
        document.append("</marc:controlfield>"sv);
        continue;
      }
      // A data field without a live subfield is left out entirely.
      const std::size_t field_start = document.size();
      AppendAttribute(document, "\r\n\t\t<marc:datafield tag=\""sv, slot.tag);
      AppendAttribute(document, " ind1=\""sv, xmlout::CharAt(slot.indicators, 0));
      AppendAttribute(document, " ind2=\""sv, xmlout::CharAt(slot.indicators, 1));
      document.push_back('>');
      bool wrote_subfield = false;
      std::size_t subfield_steps = 0;
      for (int s = slot.first_subfield; in_array(s) && subfield_steps <= slot.subfields.size();
           s = slot.subfields[static_cast<std::size_t>(s)].next_subfield, ++subfield_steps) {
        const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(s)];
        if (element.deleted) continue;
        // A code that is the first octet of a character whose rest begins
        // the text is written as that whole character, the text as the rest.
        const std::string_view text = element.Text();
        const std::size_t tail = charobject::subfield_code_tail(element.code, text);
        if (tail == 0) {
          AppendAttribute(document, "\r\n\t\t\t<marc:subfield code=\""sv, element.code);
        } else {
          AppendAttribute(document, "\r\n\t\t\t<marc:subfield code=\""sv,
                          element.code + std::string(text.substr(0, tail)));
        }
        document.push_back('>');
        xmlout::AppendXmlEscaped(document, text.substr(tail));
        document.append("</marc:subfield>"sv);
        wrote_subfield = true;
      }
      if (wrote_subfield) {
        document.append("</marc:datafield>"sv);
      } else {
        document.resize(field_start);
      }
    }
    document.append(xmlout::kCrLfTab).append("</marc:record>");
    document.append(xmlout::kCrLf).append("</marc:collection>");
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

}  // namespace marc
