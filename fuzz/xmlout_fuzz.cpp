// Two readers of untrusted text in the XML output.
//
// Records: the input builds a record of arbitrary fields and subfields
// (held in UTF-8 or in MARC-8), which is written in every XML form; libxml2
// must find every document well-formed and valid against the schema it
// names (MODS, MADS, OAI Dublin Core always; MARCXML when the record's
// leader, tags, indicators and codes are of the kinds MARC 21 allows, since
// it writes them as stored, whatever the order of its control and data
// fields), writing MARCXML must leave the stored fields as they were, form 3
// must be form 1, and the MODS document is written both without the profile
// (forms 1 and 3) and with it (form 5). Then an 005 and a control field
// tagged with a letter are added, which file behind the data fields, and
// the MARCXML must be valid again where it was, the record unchanged by it.
//
// Entities: the input is decoded by XmlUnconditionText; the result must
// hold no more NUL or structural characters than the input, and be
// well-formed UTF-8 whenever the input is.
//
// Input: byte 0 chooses: even a record, odd a text (bit 1 the flag for
// unknown references). A record: byte 1 bit 0 holds it in MARC-8, bit 1
// gives the record object an institution code ("DLC", which a linking
// entry's $w may hold); bytes 2 and 3 are leader/06 and /07; the rest are
// fields separated by 1E, each a three-octet tag and its body (indicators
// and subfields, or a control field's text).

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_record.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "util/marc_error.h"
#include "xmlout/xml_schemas.h"

namespace {

void IgnoreXmlMessage(void*, const char*, ...) {}

marc::Utf8MarcRecordClass& Record() {
  static marc::Utf8MarcRecordClass* record = [] {
    UseOwnSettingsFolder();
    xmlInitParser();
    // libxml2 reports to stderr otherwise.
    xmlSetGenericErrorFunc(nullptr, IgnoreXmlMessage);
    return new marc::Utf8MarcRecordClass();
  }();
  return *record;
}

// A second object that reads an 8-bit record straight into UTF-8: MARCXML
// writes the fields of such a record as they read in UTF-8, so whether the
// document can be valid is judged on that reading.
marc::Utf8MarcRecordClass& Utf8Reading() {
  static auto* record = new marc::Utf8MarcRecordClass();
  return *record;
}

// Holds the record object in `set` with nothing held: a change of set that
// a record held before refuses (a field too long in the new set) would leave
// the object in the old set.
void HoldIn(marc::Utf8MarcRecordClass& record, const char* set) {
  record.NewRecord("a", "m");
  record.SetCharacterSetOut(set);
}

bool WellFormedXml(const std::string& document) {
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "fuzz.xml",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return false;
  xmlFreeDoc(doc);
  return true;
}

// The length of the well-formed UTF-8 character at `pos`, 0 when none.
std::size_t Utf8Length(std::string_view text, std::size_t pos) {
  const auto at = [&](std::size_t i) -> unsigned {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0U;
  };
  const auto cont = [](unsigned o) { return o >= 0x80 && o <= 0xBF; };
  const unsigned lead = at(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return cont(at(1)) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return at(1) >= low && at(1) <= high && cont(at(2)) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return at(1) >= low && at(1) <= high && cont(at(2)) && cont(at(3)) ? 4 : 0;
  }
  return 0;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8Length(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::size_t Forbidden(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (c == '\0' || c == '\x1D' || c == '\x1E' || c == '\x1F') ? 1 : 0;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marc::Utf8MarcRecordClass& record = Record();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;

  if ((input[0] & 1) != 0) {
    HoldIn(record, "U");
    const std::string_view text = input.substr(1);
    std::string decoded;
    try {
      decoded = record.XmlUnconditionText(text, (input[0] & 2) != 0);
    } catch (const marc::MarcError&) {
      return 0;  // an overflow the operation reports
    }
    if (Forbidden(decoded) > Forbidden(text)) __builtin_trap();
    if (IsWellFormedUtf8(text) && !IsWellFormedUtf8(decoded)) __builtin_trap();
    return 0;
  }

  if (input.size() < 4) return 0;
  const bool marc8 = (input[1] & 1) != 0;
  HoldIn(record, marc8 ? "M" : "U");
  record.SetNuc((input[1] & 2) != 0 ? "DLC" : "");
  const std::string raw = BuildFuzzRecord(input.substr(4), input[2], input[3], marc8);
  if (raw.empty()) return 0;
  record.SetMarcRecordIn(raw);
  if (!record.IsMarcErrorText().empty()) return 0;

  const std::string before = FuzzRecordSnapshot(record);
  bool marcxml_valid = false;
  if (marc8) {
    marc::Utf8MarcRecordClass& utf8 = Utf8Reading();
    HoldIn(utf8, "U");
    utf8.SetMarcRecordIn(raw);
    marcxml_valid = utf8.IsMarcErrorText().empty() && marc::testing::MarcXmlStructureConforms(utf8);
  } else {
    marcxml_valid = marc::testing::MarcXmlStructureConforms(record);
  }
  std::string form1;
  for (int form = 0; form <= 5; ++form) {
    const std::string document = record.XMLRecordOut(form);
    if (!document.empty() && !WellFormedXml(document)) __builtin_trap();
    std::string error;
    if (!document.empty() && form != 2 && (form != 0 || marcxml_valid) &&
        !marc::testing::ValidatesAgainstNamedSchema(document, error)) {
      FailWithRecords("a document its schema refuses", {error, document});
    }
    if (form == 0 && FuzzRecordSnapshot(record) != before) __builtin_trap();
    if (form == 1) form1 = document;
    if (form == 3 && document != form1) __builtin_trap();
  }

  // An addition the record cannot hold is refused with its reason.
  record.FldAdd("005", "", "20240101120000.0", false);
  if (!record.IsMarcErrorText().empty()) return 0;
  record.FldAdd("00A", "", "added", false);
  if (!record.IsMarcErrorText().empty()) return 0;
  // Writing the record may recast a note once; the snapshot follows it.
  const std::string written = record.MarcRecordOut();
  const std::string edited = FuzzRecordSnapshot(record);
  const std::string document = record.XMLRecordOut(0);
  if (!WellFormedXml(document)) __builtin_trap();
  std::string error;
  if (marcxml_valid && !marc::testing::ValidatesAgainstNamedSchema(document, error)) {
    FailWithRecords("MARCXML its schema refuses after control fields were added", {error, document});
  }
  if (FuzzRecordSnapshot(record) != edited || record.MarcRecordOut() != written) __builtin_trap();
  return 0;
}
