// Windows code page 1252: its text in a record's output form (MARC-8, the
// variants, or UTF-8), UTF-8 in code page 1252, and the record translations
// to and from the letter "L".

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "convert/convert_internal.h"
#include "convert/held_field_to_utf8.h"
#include "convert/held_fields.h"
#include "decompose/decompose.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"

namespace marc {

namespace convert {

namespace {

using charobject::NamedChar;

// The characters of the octets 0x80 to 0x9F; 0 for the five the code page
// leaves undefined. From 0xA0 up an octet is the code point of its value.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

char32_t code_point_of(unsigned char octet) {
  if (octet < 0x80 || octet >= 0xA0) return octet;
  return kHighControls[octet - 0x80];
}

// What an octet from 0x80 becomes in a record's output form.
enum class Kind : std::uint8_t {
  kLetter,    // its canonical decomposition: an ASCII letter and one mark
  kNamed,     // a named character of the output set
  kAscii,     // an ASCII substitute, the same in every form
  kRemoved,   // nothing
};

struct Substitute {
  Kind kind;
  NamedChar named;
  std::string_view ascii;
};

constexpr Substitute letter() { return {Kind::kLetter, NamedChar{}, {}}; }
constexpr Substitute named(NamedChar id) { return {Kind::kNamed, id, {}}; }
constexpr Substitute ascii(std::string_view text) { return {Kind::kAscii, NamedChar{}, text}; }
constexpr Substitute removed() { return {Kind::kRemoved, NamedChar{}, {}}; }

// Octets 0x80 to 0xFF. The spacing accents stand for the MARC-8 marks they
// look like, written in front of the letter they belong to as MARC-8 writes
// them; so do the single and double right quotation marks for the soft and
// hard signs of romanized Cyrillic. The no-break space is a blank, so the
// words it stands between stay apart; the spacing cedilla is the cedilla.
constexpr Substitute kSubstitutes[128] = {
    /* 80 */ ascii("euro"), removed(), removed(), removed(),
    /* 84 */ removed(), ascii("..."), removed(), removed(),
    /* 88 */ named(NamedChar::kCircumflex), ascii("0/00"), letter(), ascii("<"),
    /* 8C */ named(NamedChar::kOEUpper), removed(), letter(), removed(),
    /* 90 */ removed(), named(NamedChar::kGrave), named(NamedChar::kMiagkiiZnak), ascii("\""),
    /* 94 */ named(NamedChar::kTvyerdiZnak), removed(), ascii("-"), ascii("--"),
    /* 98 */ named(NamedChar::kTilde), ascii("(TM)"), letter(), ascii(">"),
    /* 9C */ named(NamedChar::kOELower), removed(), letter(), letter(),
    /* A0 */ ascii(" "), named(NamedChar::kExclamationInverted), ascii("cent"),
    /* A3 */ named(NamedChar::kBritishPound),
    /* A4 */ removed(), ascii("yen"), removed(), removed(),
    /* A8 */ named(NamedChar::kUmlaut), named(NamedChar::kCopyright), ascii("a"), ascii("\""),
    /* AC */ removed(), ascii("-"), named(NamedChar::kRegistered), removed(),
    /* B0 */ named(NamedChar::kDegree), named(NamedChar::kPlusMinus),
    /* B2 */ named(NamedChar::kSuperscript2), named(NamedChar::kSuperscript3),
    /* B4 */ named(NamedChar::kAcute), ascii("mu"), removed(), ascii("*"),
    /* B8 */ named(NamedChar::kCedilla), named(NamedChar::kSuperscript1),
    /* BA */ named(NamedChar::kSuperscript0), ascii("\""),
    /* BC */ ascii("1/4"), ascii("1/2"), ascii("3/4"), named(NamedChar::kQuestionInverted),
    /* C0 */ letter(), letter(), letter(), letter(), letter(), letter(), named(NamedChar::kAEUpper), letter(),
    /* C8 */ letter(), letter(), letter(), letter(), letter(), letter(), letter(), letter(),
    /* D0 */ named(NamedChar::kDSlashUpper), letter(), letter(), letter(), letter(), letter(), letter(), ascii("x"),
    /* D8 */ named(NamedChar::kOSlashUpper), letter(), letter(), letter(), letter(), letter(),
    /* DE */ named(NamedChar::kThornUpper), ascii("ss"),
    /* E0 */ letter(), letter(), letter(), letter(), letter(), letter(), named(NamedChar::kAELower), letter(),
    /* E8 */ letter(), letter(), letter(), letter(), letter(), letter(), letter(), letter(),
    /* F0 */ named(NamedChar::kEth), letter(), letter(), letter(), letter(), letter(), letter(), removed(),
    /* F8 */ named(NamedChar::kOSlashLower), letter(), letter(), letter(), letter(), letter(),
    /* FE */ named(NamedChar::kThornLower), letter(),
};

constexpr std::size_t count_of(Kind kind) {
  std::size_t count = 0;
  for (const Substitute& s : kSubstitutes) count += s.kind == kind ? 1 : 0;
  return count;
}
static_assert(count_of(Kind::kLetter) == 58 && count_of(Kind::kNamed) == 29);
static_assert(count_of(Kind::kAscii) == 23 && count_of(Kind::kRemoved) == 18);

// A letter of the code page as its ASCII base letter and its one mark, both
// in UTF-8.
std::pair<std::string_view, std::string_view> letter_and_mark(unsigned char octet) {
  const std::string utf8 = charobject::code_point_to_utf8(code_point_of(octet));
  const std::string_view decomposed = decompose::DecomposedCharacter(utf8).value_or("");
  return {decomposed.substr(0, 1), decomposed.substr(std::min<std::size_t>(1, decomposed.size()))};
}

// The precomposed letters of the code page by base letter and mark, for the
// way from UTF-8.
const std::map<std::pair<char, char32_t>, unsigned char>& Compositions() {
  static const auto* const compositions = [] {
    auto* map = new std::map<std::pair<char, char32_t>, unsigned char>();
    for (unsigned octet = 0x80; octet <= 0xFF; ++octet) {
      if (kSubstitutes[octet - 0x80].kind != Kind::kLetter) continue;
      const auto [base, mark] = letter_and_mark(static_cast<unsigned char>(octet));
      const charobject::Utf8Character m = charobject::read_utf8(mark, 0);
      if (base.size() == 1 && m.length == mark.size()) {
        map->emplace(std::pair<char, char32_t>{base.front(), m.code_point}, static_cast<unsigned char>(octet));
      }
    }
    return map;
  }();
  return *compositions;
}

// The octet of a code point in the code page; 0 when it has none.
unsigned char octet_of(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (unsigned i = 0; i < 32; ++i) {
    if (kHighControls[i] == cp && cp != 0) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

}  // namespace

std::string CodePage1252ToOutput(std::string_view in, bool utf8_output, std::string_view set_letter) {
  std::string out;
  out.reserve(in.size() + 8);
  for (const char c : in) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet < 0x80) {
      out.push_back(c);
      continue;
    }
    const Substitute& substitute = kSubstitutes[octet - 0x80];
    switch (substitute.kind) {
      case Kind::kLetter: {
        const auto [base, mark] = letter_and_mark(octet);
        if (utf8_output) {
          out.append(base).append(mark);
        } else {
          // MARC-8 writes the mark in front of its letter.
          Marc8Form form;
          const charobject::Utf8Character m = charobject::read_utf8(mark, 0);
          if (m.length != 0 && CodePointToMarc8(m.code_point, set_letter, form)) out.append(form.view());
          out.append(base);
        }
        break;
      }
      case Kind::kNamed:
        out.append(charobject::record_output_form(substitute.named, utf8_output, set_letter));
        break;
      case Kind::kAscii:
        out.append(substitute.ascii);
        break;
      case Kind::kRemoved:
        break;
    }
  }
  return out;
}

std::string CodePage1252ToUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  for (const char c : in) {
    const auto octet = static_cast<unsigned char>(c);
    const char32_t cp = code_point_of(octet);
    if (cp == 0 && octet != 0) {
      out += NumericReference(octet);
    } else {
      out += charobject::code_point_to_utf8(cp);
    }
  }
  return out;
}

std::string Utf8ToCodePage1252(std::string_view utf8, bool& error) {
  std::string out;
  out.reserve(utf8.size());
  const auto& compositions = Compositions();
  std::size_t p = 0;
  while (p < utf8.size()) {
    const charobject::Utf8Character c = charobject::read_utf8(utf8, p);
    if (c.length == 0) {
      // Octets that are no UTF-8 are named, as MARC-8 output names them.
      error = true;
      out += NumericReference(static_cast<unsigned char>(utf8[p]));
      ++p;
      continue;
    }
    // A subfield's code is no letter a mark could belong to.
    const bool is_code = p > 0 && utf8[p - 1] == recordstore::kSubfieldDelimiter;
    p += c.length;
    if (c.code_point < 0x80 && p < utf8.size() && !is_code) {
      // A letter and its mark become the precomposed letter, where there is one.
      const charobject::Utf8Character mark = charobject::read_utf8(utf8, p);
      const auto it = compositions.find({static_cast<char>(c.code_point), mark.code_point});
      if (mark.length != 0 && it != compositions.end()) {
        out.push_back(static_cast<char>(it->second));
        p += mark.length;
        continue;
      }
    }
    const unsigned char octet = octet_of(c.code_point);
    if (octet != 0 || c.code_point == 0) {
      out.push_back(static_cast<char>(octet));
    } else {
      error = true;
      out += NumericReference(c.code_point);
    }
  }
  return out;
}

bool CodePage1252FieldToUtf8(Utf8MarcRecordClass& record, const recordstore::FieldSlot& slot,
                             std::string& scratch, TranslatedField& field) {
  if (slot.tag == "005" || slot.tag == "006" || slot.tag == "007" || slot.tag == "008") return false;
  record.FldLoadInfo(field.tag, field.indicators, scratch);
  field.text = record.MsoftAscii2Marc(scratch);
  return field.text != scratch;
}

}  // namespace convert

std::string Utf8MarcRecordClass::MsoftAscii2Marc(std::string_view sIn) const {
  return convert::CodePage1252ToOutput(sIn, state_.charset.utf8_output, state_.charset.character_set_out);
}

void Utf8MarcRecordClass::TranslateRecordMsoftAscii2Marc() {
  if (translation_.mode != "L2M") {
    translation_.mode = "L2M";
    translation_.count = 255;
    translation_.entries = {};
  }
  TranslateRecordFields();
}

void Utf8MarcRecordClass::TranslateRecordMsoftAscii2Utf8() {
  const bool utf8_output = state_.charset.utf8_output;
  state_.charset.utf8_output = true;
  const int pointer = FldPointer();
  std::string text;
  const bool written = RewriteHeldFields([&](const recordstore::FieldSlot& slot, convert::TranslatedField& field) {
    return convert::CodePage1252FieldToUtf8(*this, slot, text, field);
  }, "066");
  if (written) {
    while (FldFindFirst("066", "")) FldDelete();
    if (state_.leader_text.size() > 9) state_.leader_text[9] = 'a';
  }
  SetFldPointer(pointer);
  state_.charset.utf8_output = utf8_output;
}

// Through UTF-8: every character the code page holds comes out as its octet,
// the others as their numeric references, so no MARC-8 octet stays behind in
// a record whose set reads "L".
void Utf8MarcRecordClass::TranslateRecordMarc8ToMsoftAscii() { TranslateMarc8Record(true); }

}  // namespace marc
