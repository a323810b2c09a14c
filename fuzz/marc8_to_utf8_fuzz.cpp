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
// next. Read into a record held in the 8-bit set, the field as held reads as
// the field as it came but for blanks at its subfields' edges: the trim
// takes blanks alone, never a character or a part of one, in any graphic
// set. So do the field with its subfields given, at their front and end,
// blanks carrying marks of Latin and of other scripts (U+0670 among them),
// escape sequences among blanks, East Asian characters that end in an octet
// 20, escape sequences that take blanks as their own, and escape sequences
// into the East Asian set that end a subfield, the next read in it.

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

// The 008 of the records read.
constexpr std::string_view k008 = "008000101s2000    xx            000 0 eng d";

// Whether a numeric reference in `text` has no ";" of its own: how the
// reader decodes it depends on what follows it, which the trim changes.
bool HoldsReferenceWithoutItsSemicolon(std::string_view text) {
  for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
    const std::size_t semicolon = text.find(';', at + 3);
    if (semicolon == std::string_view::npos || semicolon < at + 4 || semicolon > at + 8) return true;
  }
  return false;
}

// The field text `text` as the 505 of a record read in `set` and held in
// `held`, by the object that makes no change; null where the read is
// refused or the record is not held in `held` (a field would be too long
// there).
marc::Utf8MarcRecordClass* FieldReadAsRecord(std::string_view text, const char* set, const char* held) {
  const std::string raw = BuildFuzzRecord(std::string(k008) + "\x1E" "5050 " + std::string(text), 'a', 'm', true);
  if (raw.empty()) return nullptr;
  marc::Utf8MarcRecordClass& record = AsCameRecord();
  record.SetMarcRecordIn("");
  record.SetCharacterSetIn(set);
  record.SetCharacterSetOut(held);
  record.SetMarcRecordIn(raw);
  if (!record.IsMarcErrorText().empty() || record.CharacterSetOut() != held) return nullptr;
  return &record;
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
// octet 20 at a subfield's edge for a blank; where a subfield's code is
// no graphic ASCII, which the reader may read as a mark; and where the code
// is "&" and its data begins, past blanks, with "#": the reader of the
// field takes the code and the data for one numeric reference, and a
// record read keeps the blanks of such a field, which keep the two apart.
bool ReadOtherwiseThanSubfieldBySubfield(std::string_view text, const char* set) {
  if (marc::convert::Marc8DesignatesG1Set(text)) return true;
  for (std::size_t at = text.find('\x1F'); at != std::string_view::npos; at = text.find('\x1F', at + 1)) {
    if (at + 1 < text.size() && (text[at + 1] < 0x20 || text[at + 1] > 0x7E)) return true;
    if (at + 1 < text.size() && text[at + 1] == '&') {
      const std::size_t data = text.find_first_not_of(' ', at + 2);
      if (data != std::string_view::npos && text[data] == '#') return true;
    }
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
  return HoldsReferenceWithoutItsSemicolon(text);
}

// Read as a record in `set` and held in UTF-8, a data field of the text
// `text` has the subfields the library's reading of the whole untrimmed
// field gives once the UTF-8 is split.
void ExpectRecordReadAsTheFieldRead(std::string_view text, const char* set) {
  // A record read keeps text in front of the first delimiter as a subfield
  // of its own.
  if (text.empty() || text.front() != '\x1F' || text.find_first_of("\x1D\x1E") != std::string_view::npos) return;
  if (ReadOtherwiseThanSubfieldBySubfield(text, set)) return;
  marc::Utf8MarcRecordClass* const held_in_utf8 = FieldReadAsRecord(text, set, "U");
  if (held_in_utf8 == nullptr) return;
  marc::Utf8MarcRecordClass& record = *held_in_utf8;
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

// `utf8` with each run of combining marks in one order: the reader puts
// the marks waiting for a base in the order of their classes where a base
// takes them, and in the order they came where the text ends first.
std::string WithMarkRunsSorted(std::string_view utf8) {
  static marc::Utf8CharClass ch;
  std::string out;
  std::vector<std::string> marks;
  const auto flush = [&] {
    std::sort(marks.begin(), marks.end());
    for (const std::string& mark : marks) out += mark;
    marks.clear();
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view c = utf8.substr(at, length);
    at += length;
    ch.SetUtf8Char(c);
    if (ch.Utf8CharCategory() == "Mn") {
      marks.emplace_back(c);
      continue;
    }
    flush();
    out += c;
  }
  flush();
  return out;
}

// The subfields of a field's UTF-8 as the characters that count: each as
// its code, "|" and its text without the blanks at its edges. A blank is
// U+0020, or the marker of octets 20 that the reader reads as no character
// (in a set without a blank, or left over behind an East Asian character);
// such markers are left out wherever they stand, as the combining marks
// waiting in front of them may come out on either side of them.
std::vector<std::string> SubfieldCharacters(std::string_view utf8) {
  std::vector<std::string> subfields;
  std::size_t from = utf8.find('\x1F');
  while (from != std::string_view::npos) {
    const std::size_t end = std::min(utf8.find('\x1F', from + 1), utf8.size());
    std::string subfield(utf8.substr(from + 1, end - from - 1));
    // Marks carried into a piece that opens with a marker go behind its
    // "[": they stay where the marker goes.
    for (std::size_t marker = subfield.find('['); marker != std::string::npos; marker = subfield.find('[', marker)) {
      std::size_t name = marker + 1;
      while (name < subfield.size() && static_cast<unsigned char>(subfield[name]) >= 0x80) ++name;
      std::size_t close = name + 5;
      while (subfield.compare(name, 5, "MARC+") == 0 && subfield.compare(close, 2, "20") == 0) close += 2;
      if (close > name + 5 && close < subfield.size() && subfield[close] == ']') {
        subfield.erase(name, close + 1 - name);
        subfield.erase(marker, 1);
      } else {
        ++marker;
      }
    }
    const std::size_t first = subfield.find_first_not_of(' ', std::min<std::size_t>(1, subfield.size()));
    const std::size_t last = subfield.find_last_not_of(' ');
    const std::string text =
        first == std::string::npos || last < first ? std::string() : subfield.substr(first, last + 1 - first);
    subfields.push_back(subfield.substr(0, 1) + "|" + text);
    from = end < utf8.size() ? end : std::string_view::npos;
  }
  return subfields;
}

// Read into a record held in `set`, a data field of the text `text` reads,
// as the library reads a whole field, as the text as it came does but for
// the blanks at its subfields' edges: the trim takes no character that is
// no blank, nor a part of one, and changes none, in its subfield or the
// next, whatever the graphic sets in force.
void ExpectTrimTakesBlanksAlone(std::string_view text, const char* set) {
  if (text.empty() || text.front() != '\x1F' || text.find_first_of("\x1D\x1E") != std::string_view::npos) return;
  if (HoldsReferenceWithoutItsSemicolon(text)) return;
  // A code that is no graphic ASCII may read as a mark, which goes onto the
  // first character behind it; a blank code is held otherwise.
  for (std::size_t at = text.find('\x1F'); at != std::string_view::npos; at = text.find('\x1F', at + 1)) {
    if (at + 1 < text.size() && (text[at + 1] <= 0x20 || text[at + 1] > 0x7E)) return;
  }
  marc::Utf8MarcRecordClass* const held_in_set = FieldReadAsRecord(text, set, set);
  if (held_in_set == nullptr || !held_in_set->FldFindFirst("505", "")) return;
  marc::Utf8MarcRecordClass& record = *held_in_set;
  const std::string held = record.FldText();
  const auto read = [&record, set](std::string field) {
    std::string indicators = "0 ";
    bool changed = false;
    bool error = false;
    record.SetCharacterSetIn(set);
    record.TranslateMarc2Utf8OneField("B", "505", indicators, field, changed, error);
    return SubfieldCharacters(field);
  };
  std::vector<std::string> as_came = read(std::string(text));
  std::vector<std::string> as_held = read(held);
  // A last subfield left without text is left out: only fields whose
  // subfields all stay, under their codes, are compared.
  if (as_came.size() != as_held.size()) return;
  for (std::size_t i = 0; i < as_came.size(); ++i) {
    if (as_came[i].front() != as_held[i].front()) return;
  }
  // The trim weighs a blank for a mark as a subfield's data reads on its
  // own, from the default sets. Where a G1 set may cross subfields, it
  // keeps none, and a subfield behind one whose data as it came ends in an
  // escape sequence into other sets reads in them: there a mark may come
  // out on another blank, and blanks are left out wherever they stand.
  // Marks that wait for a base come out in another order where the text
  // ends before one: each run of marks is taken in one order.
  const bool g1_crosses = marc::convert::Marc8DesignatesG1Set(text);
  bool read_in_other_sets = false;
  std::size_t from = 0;
  for (std::size_t i = 0; i < as_came.size(); ++i) {
    for (std::string* subfield : {&as_came[i], &as_held[i]}) {
      if (g1_crosses || read_in_other_sets) {
        subfield->erase(std::remove(subfield->begin() + 2, subfield->end(), ' '), subfield->end());
      }
      *subfield = subfield->substr(0, 2) + WithMarkRunsSorted(std::string_view(*subfield).substr(2));
    }
    const std::size_t start = text.find('\x1F', from);
    const std::size_t end = std::min(text.find('\x1F', start + 1), text.size());
    const std::string_view data = text.substr(std::min(start + 2, end), end - std::min(start + 2, end));
    bool other_sets = false;
    read_in_other_sets = marc::convert::Marc8ClosingEscapeStart(data, other_sets) != std::string_view::npos && other_sets;
    from = end;
  }
  if (as_came != as_held) {
    std::string came_all;
    std::string held_all;
    for (const std::string& d : as_came) came_all += "[" + d + "]";
    for (const std::string& d : as_held) held_all += "[" + d + "]";
    FailWithRecords("a trim took or changed a character that is no blank", {text, set, held, came_all, held_all});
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
      "\x1B(S  ",              // blanks behind an escape into Greek
      "\x1B$1   ",             // three octets 20 in the East Asian set
      "  \x1B(2 @\x1B(B",      // a Hebrew point on a blank behind an escape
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
      "\x1B$1!04!# ",          // an ideographic space, which ends in an octet 20
      "\x1B$1!# \x1B(S  ",     // the same, an escape and blanks behind it
      "\x1B$1!04  ",           // octets 20 left over behind an East Asian character
      "\x1B  ",                // an escape that takes two blanks
      "  \x1B(B  ",            // blanks on both sides of an escape
      " \x1B(S",               // a blank in front of an escape that ends the data
      "\x1B$1",                // the East Asian set, in force into the next subfield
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

  // Where the escape sequences of the input as one subfield's data tell
  // that neither edge holds a blank, the data read in each set finds none.
  if (marc::convert::Marc8EdgesHoldNoBlank(text)) {
    for (const char* set : {"M", "O", "V"}) {
      const marc::convert::Marc8DataBeginnings beginnings(text, set);
      std::size_t end = 0;
      if (beginnings.LastOpeningBlank(end) != std::string_view::npos ||
          beginnings.FirstClosingBlank() != std::string_view::npos) {
        FailWithRecords("escape sequences told no blank at an edge where the data read has one", {text, set});
      }
    }
  }

  // One 8-bit set for each input, chosen by its length; the input as the
  // data of a field's first subfield, and with forms at its subfields' edges.
  const char* const set = kHeld[size % 3];
  const std::string subfields = "\x1F" "a" + std::string(text);
  const std::string with_edge_forms = WithEdgeForms(subfields, size);
  ExpectRecordReadAsTheFieldRead(subfields, set);
  ExpectRecordReadAsTheFieldRead(with_edge_forms, set);
  ExpectTrimTakesBlanksAlone(subfields, set);
  ExpectTrimTakesBlanksAlone(with_edge_forms, set);
  return 0;
}
