// Any octets as the text of a MARC-8 field (escape sequences likely), read in
// each of the sets "M", "O" and "V": the field translation to UTF-8, the
// Latin-only converter of the character object and the translations between
// the 8-bit sets. UTF-8 results must be well-formed, and no result may hold
// more subfield delimiters, field or record terminators than the input. The
// same octets as an 880 field in Hebrew take the right-to-left pattern, which
// adds marks of three octets and nothing else. As field 505 of a record held
// in one 8-bit set or code page 1252 (one input in sixteen as a dozen such
// fields), they go to every other set: the record ends wholly in the set its
// leader names, or the change is refused and nothing changed; after the read
// and the change the record can be written, or the object says why. Read
// into a record in each 8-bit set and held in UTF-8, the field has the
// subfields that the library's reading of the whole untrimmed field gives
// once split in UTF-8: a blank at a subfield's edge is kept for a mark as
// that reading has it, and no set a subfield designates runs on into the
// next. So has the field with its subfields given, at their front and end,
// blanks carrying marks of Latin and of other scripts (U+0670 among them)
// and escape sequences followed by blanks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/Utf8CharClass.h"
#include "convert/convert_internal.h"
#include "fuzz_checks.h"
#include "fuzz_record.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

// The shared record object, with the output "ULC", so that the right-to-left
// pattern of 880 fields takes part too.
marc::Utf8MarcRecordClass& Record() {
  static marc::Utf8MarcRecordClass& record = [] () -> marc::Utf8MarcRecordClass& {
    FuzzRecord().SetCharacterSetOut("ULC");
    return FuzzRecord();
  }();
  return record;
}

marc::Utf8MarcRecordClass& SetChangeRecord() {
  static marc::Utf8MarcRecordClass* const record = [] {
    FuzzRecord();  // the settings folder
    return new marc::Utf8MarcRecordClass();
  }();
  return *record;
}

marc::Utf8MarcRecordClass& AsCameRecord() {
  static marc::Utf8MarcRecordClass* const record = [] {
    FuzzRecord();  // the settings folder
    auto* made = new marc::Utf8MarcRecordClass();
    made->SetMakeNoChange(true);
    made->SetDisableUtf8Decomposition(true);
    return made;
  }();
  return *record;
}

// Whether the reader reads some subfield of the field text `text` otherwise
// than on its own, from the default sets: where a G1 set is designated (it
// can stay in force into the next subfield, and the record then keeps no
// blank for a mark); where a subfield's data as it came ends in an escape
// sequence into sets other than the default ones (they govern the next
// subfield); where a numeric reference has no ";" of its own (how it reads
// depends on the text behind it); where octets 20 stand in a set that reads
// them as no blank (the East Asian set, which reads octets three at a time,
// the Greek symbols, an unknown set), as the trim of a record takes every
// octet 20 at a subfield's edge for a blank; and where a subfield's code is
// no graphic ASCII, which the reader may read as a mark.
bool ReadOtherwiseThanSubfieldBySubfield(std::string_view text, const char* set) {
  if (marc::convert::Marc8DesignatesG1Set(text)) return true;
  for (std::size_t at = text.find('\x1F'); at != std::string_view::npos; at = text.find('\x1F', at + 1)) {
    if (at + 1 < text.size() && (text[at + 1] < 0x20 || text[at + 1] > 0x7E)) return true;
  }
  bool blanks_otherwise = false;
  marc::convert::ForEachPiece(text, [&](std::string_view piece, const marc::convert::Marc8Codes& codes,
                                        std::string_view, const marc::convert::Marc8Codes&) {
    if (piece.find(' ') == std::string_view::npos) return;
    std::string utf8;
    bool changed = false;
    if (codes.g0.view().front() == '$' ||
        !marc::convert::TranslateOneCharacter(set, codes.g0.view(), " ", utf8, changed) || utf8 != " ") {
      blanks_otherwise = true;
    }
  });
  if (blanks_otherwise) return true;
  for (std::size_t from = 0; from <= text.size();) {
    std::size_t end = text.find('\x1F', from);
    if (end == std::string_view::npos) end = text.size();
    bool other_sets = false;
    // The data behind the delimiter and its code; the text in front of the
    // first delimiter as a whole.
    const std::size_t data = from == 0 ? 0 : std::min(from + 1, end);
    if (end < text.size() && marc::convert::Marc8ClosingEscapeStart(text.substr(data, end - data), other_sets) !=
                                 std::string_view::npos &&
        other_sets) {
      return true;
    }
    from = end + 1;
  }
  for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
    const std::size_t semicolon = text.find(';', at + 3);
    if (semicolon == std::string_view::npos || semicolon < at + 4 || semicolon > at + 8) return true;
  }
  return false;
}

// Read as a record in `set` and held in UTF-8, a data field of the text
// `text` has the subfields the library's reading of the whole untrimmed
// field gives once the UTF-8 is split.
void ExpectRecordReadAsTheFieldRead(std::string_view text, const char* set) {
  // A record read keeps text in front of the first delimiter as a subfield
  // of its own.
  if (text.empty() || text.front() != '\x1F' || text.find_first_of("\x1D\x1E") != std::string_view::npos) return;
  if (ReadOtherwiseThanSubfieldBySubfield(text, set)) return;
  static const std::string k008 = "008000101s2000    xx            000 0 eng d";
  const std::string raw = BuildFuzzRecord(k008 + "\x1E" "5050 " + std::string(text), 'a', 'm', true);
  if (raw.empty()) return;
  marc::Utf8MarcRecordClass& record = AsCameRecord();
  record.SetMarcRecordIn("");
  record.SetCharacterSetIn(set);
  record.SetCharacterSetOut("U");
  record.SetMarcRecordIn(raw);
  // Refused where a field would be too long in UTF-8.
  if (!record.IsMarcErrorText().empty() || record.CharacterSetOut() != "U") return;
  const std::vector<std::string> held = FuzzSubfieldData(record, true);

  std::string indicators = "0 ";
  std::string field(text);
  bool changed = false;
  bool error = false;
  record.SetCharacterSetIn(set);
  record.TranslateMarc2Utf8OneField("B", "505", indicators, field, changed, error);
  record.SetMarcRecordIn("");
  record.SetCharacterSetIn("U");
  record.SetMarcRecordIn(BuildFuzzRecord(k008, 'a', 'm', false));
  if (!record.IsMarcErrorText().empty()) __builtin_trap();
  record.FldAdd("505", indicators, field, false);
  if (!record.IsMarcErrorText().empty()) return;
  const std::vector<std::string> read = FuzzSubfieldData(record, true);
  if (held != read) {
    std::string held_all;
    std::string read_all;
    for (const std::string& d : held) held_all += "[" + d + "]";
    for (const std::string& d : read) read_all += "[" + d + "]";
    FailWithRecords("a record read in an 8-bit set and the reading of its field part",
                    {text, set, held_all, read_all});
  }
}

// `text` with its subfields given blanks that carry marks at their front
// and end, and escape sequences followed by blanks at their end, picked by
// `seed`; the text in front of the first delimiter as it came.
std::string WithEdgeForms(std::string_view text, std::size_t seed) {
  static const char* const kFronts[] = {
      "",
      "  \xE2\x1B(3n\x1B(B ",  // fatha on a blank, an acute on the fatha
      " \x1B(3t\x1B(B",        // Arabic superscript alef, a mark to Unicode
      "  \x1B(3t\x1B(B ",
      " \xE6",                 // breve with no base after it
      "\xE6 ",                  // breve on a blank
      " \x1B(2@\x1B(B",        // Hebrew point
      " \xE2\x1B(2@\x1B(B",    // Hebrew point with an acute
      "  &#x0334;",             // a mark MARC-8 lacks
      " \xE2\x1B(S$\x1B(B",    // Greek perispomeni with an acute
      " \x1B(3n\x1B(B\xE6 ",
  };
  static const char* const kEnds[] = {
      "",
      "\xE6 ",                // breve on a blank
      " \xE2\x1B(3n\x1B(B",  // fatha on a blank, an acute on the fatha
      " \x1B(3t\x1B(B",      // Arabic superscript alef
      "\xE6\x1B(3t ",        // breve carried over the escape
      " \x1B(S  ",            // escape sequences followed by blanks
      "\x1B(3  ",
      "\xE6 \x1B(N ",
      "\x1B(B  ",
      "\xE2\x1Bs ",
      "\x1Bg \x1B(S ",
      "\x1B( ",               // a blank the escape takes as its designation
  };
  constexpr std::size_t kFrontCount = sizeof kFronts / sizeof kFronts[0];
  constexpr std::size_t kEndCount = sizeof kEnds / sizeof kEnds[0];
  std::string out;
  std::size_t from = text.find('\x1F');
  out.append(text.substr(0, from));
  for (std::size_t n = 0; from != std::string_view::npos; ++n) {
    const std::size_t end = std::min(text.find('\x1F', from + 1), text.size());
    const std::string_view subfield = text.substr(from, end - from);
    const std::size_t pick = seed * 31 + n * 7;
    out.append(subfield.substr(0, 2));
    if (subfield.size() >= 2) {
      out += kFronts[pick % kFrontCount];
      out.append(subfield.substr(2));
      out += kEnds[(pick / kFrontCount) % kEndCount];
    }
    from = end < text.size() ? end : std::string_view::npos;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fields of ISO 2709 hold at most 9,999 octets.
  if (size > 9999) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  marc::Utf8MarcRecordClass& record = Record();
  static const char* const kTags[] = {"245", "880", "500", "130"};
  const char* tag = kTags[size % 4];
  for (const char* set : {"M", "O", "V"}) {
    record.SetCharacterSetIn(set);
    std::string indicators = size > 1 ? std::string(text.substr(0, 2)) : std::string("19");
    std::string field(text);
    bool changed = false;
    bool error = false;
    record.TranslateMarc2Utf8OneField("B", tag, indicators, field, changed, error);
    if (!IsUtf8(field)) __builtin_trap();
    ExpectNoNewStructure(text, field);

    const std::string latin = marc::Utf8CharClass::Marc82Utf8(text, set);
    if (!IsUtf8(latin)) __builtin_trap();
    ExpectNoNewStructure(text, latin);
  }
  // Alone, and behind a link to a 260 and a Hebrew letter, so that the
  // pattern applies to every input.
  for (const std::string& field : {std::string(text), "\x1F" "6260-01/(2/r\x1F" "a\xD7\x90" + std::string(text)}) {
    const std::string patterned = record.TranslateMarc2Utf8OneFieldLcPattern("880", field);
    if (patterned.size() < field.size() || (patterned.size() - field.size()) % 3 != 0) __builtin_trap();
    ExpectNoNewStructure(field, patterned);
  }
  for (int direction = 0; direction < 6; ++direction) {
    record.SetUpTranslation(direction);
    std::string piece(text);
    bool changed = false;
    record.Translate880FieldTranslateThePiece(piece, changed);
    ExpectNoNewStructure(text, piece);
  }

  // One input in sixteen, chosen by its last octet, is the field a dozen
  // times over, so that the record comes near the most a record holds.
  const int copies = !text.empty() && static_cast<unsigned char>(text.back()) % 16 == 15 ? 12 : 1;
  std::string fields;
  for (int i = 0; i < copies; ++i) fields += "5050 " + std::string(text) + "\x1E";
  fields.erase(std::remove(fields.begin(), fields.end(), '\x1D'), fields.end());
  const std::string raw = BuildFuzzRecord(fields, 'a', 'm', true);
  // One pair of sets for each input, chosen by its length.
  static const char* const kHeld[] = {"M", "O", "V", "L"};
  static const char* const kOthers[][4] = {
      {"U", "O", "V", "L"}, {"U", "M", "V", "L"}, {"U", "M", "O", "L"}, {"U", "M", "O", "V"}};
  const std::size_t held = (size / 4) % 4;
  ExpectChangeOfSetWholeOrRefused(SetChangeRecord(), raw, kHeld[held], kOthers[held][(size / 16) % 4]);

  // One 8-bit set for each input, chosen by its length; the input as the
  // data of a field's first subfield, and with forms at its subfields' edges.
  const char* const set = kHeld[size % 3];
  const std::string subfields = "\x1F" "a" + std::string(text);
  ExpectRecordReadAsTheFieldRead(subfields, set);
  ExpectRecordReadAsTheFieldRead(WithEdgeForms(subfields, size), set);
  return 0;
}
