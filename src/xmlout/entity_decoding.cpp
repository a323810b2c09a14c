// XML and HTML character entities back into characters, for text taken from
// XML or HTML into a UTF-8 record.
//
// The text is read from its end towards its start. Everything after the
// current position is already decoded and is never read as input again, so
// "&amp;lt;" gives "&lt;"; an entity at the current position takes its name
// from that decoded rest, up to the first ";", blank or line end. Line ends
// are removed as they are met, yet still end a name before them, whatever
// their form (LF, CR LF or CR).

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/char_codec.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "util/marc_error.h"
#include "util/overflow.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace xmlout {

namespace {

constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A code point a reference may give: never NUL, a MARC structural
// character, a surrogate or anything past U+10FFFF.
bool MayDecodeTo(std::uint64_t code_point) {
  return code_point != 0 && code_point != 0x1D && code_point != 0x1E && code_point != 0x1F &&
         !(code_point >= 0xD800 && code_point <= 0xDFFF) && code_point <= kMaxCodePoint;
}

// A numeric reference the table does not list: "#x" or "#X" and hexadecimal
// digits, "#" alone, "x" or "X" and hexadecimal digits, or "#" and decimal
// digits. No digits at all give the empty text (the reference is removed).
// False when the name is none of these or its value is no character a
// reference may give; error 6 for a decimal value beyond a signed 32-bit
// number.
bool DecodeNumeric(std::string_view name, std::string& replacement) {
  std::string_view digits;
  bool hex = true;
  if (name == "#" || name.starts_with("#x") || name.starts_with("#X")) {
    digits = name.substr(std::min<std::size_t>(2, name.size()));
  } else if (name.starts_with('#')) {
    digits = name.substr(1);
    hex = false;
  } else if (name.starts_with('x') || name.starts_with('X')) {
    digits = name.substr(1);
  } else {
    return false;
  }
  for (const char c : digits) {
    if ((hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1)) < 0) return false;
  }
  std::uint64_t value = 0;
  for (const char c : digits) {
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(HexDigitValue(c));
    if (!hex && value > 0x7FFFFFFF) throw MarcError(kErrOverflow, "XmlUnconditionText", "Overflow");
    // Past the last code point further hexadecimal digits only grow the value.
    if (hex && value > kMaxCodePoint) value = kMaxCodePoint + 1;
  }
  if (digits.empty()) {
    replacement.clear();
    return true;
  }
  if (!MayDecodeTo(value)) return false;
  replacement = charobject::code_point_to_utf8(static_cast<std::uint32_t>(value));
  return true;
}

}  // namespace

std::string DecodeEntities(std::string_view text, bool decode_unknown_references) {
  // The decoded rest of the text, last octet first, so that what is put in
  // front of it is pushed at the back.
  std::string rest;
  rest.reserve(text.size());
  // Where line ends were removed: an entry b lies between rest[b] and
  // rest[b - 1] in text order. Ascending, at most one per place.
  std::vector<std::size_t> line_ends;
  const auto drop_line_ends_from = [&line_ends](std::size_t size) {
    while (!line_ends.empty() && line_ends.back() > size) line_ends.pop_back();
  };

  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (line_ends.empty() || line_ends.back() != rest.size()) line_ends.push_back(rest.size());
      continue;
    }
    if (c == '\xC2' && !rest.empty() && rest.back() == '\xA0') {
      rest.pop_back();
      drop_line_ends_from(rest.size());
      rest.push_back(' ');
      continue;
    }
    if (c != '&') {
      rest.push_back(c);
      continue;
    }
    // The name runs from the start of the rest to the first ";", blank or
    // line end, or to the end of the text; only names of letters, digits
    // and "#" can be decoded.
    std::size_t name_length = 0;
    bool decodable = true;
    bool semicolon = false;
    std::size_t next_line_end = line_ends.size();
    while (name_length < rest.size()) {
      const std::size_t at = rest.size() - 1 - name_length;
      if (next_line_end > 0 && line_ends[next_line_end - 1] == at + 1) break;
      const char n = rest[at];
      if (n == ';') {
        semicolon = true;
        break;
      }
      if (n == ' ') break;
      if (!IsNameCharacter(n)) {
        decodable = false;
        break;
      }
      ++name_length;
      while (next_line_end > 0 && line_ends[next_line_end - 1] > at) --next_line_end;
    }
    std::string name;
    std::string replacement;
    bool decoded = false;
    if (decodable) {
      name.assign(rest.rbegin(), rest.rbegin() + static_cast<std::ptrdiff_t>(name_length));
      decoded = EntityReplacement(name, replacement) ||
                (decode_unknown_references && DecodeNumeric(name, replacement));
    }
    if (!decoded) {
      rest.push_back('&');
      continue;
    }
    const std::size_t span = 1 + name_length + (semicolon ? 1 : 0);
    util::CheckInt16(span, "XmlUnconditionText");
    rest.resize(rest.size() - (span - 1));
    drop_line_ends_from(rest.size());
    rest.append(replacement.rbegin(), replacement.rend());
  }
  return std::string(rest.rbegin(), rest.rend());
}

}  // namespace xmlout

std::string Utf8MarcRecordClass::XmlUnconditionText(std::string_view sTextIn,
                                                    bool bTranslateUnknownAmpsersandNotations) {
  if (!state_.charset.utf8_output) return std::string(sTextIn);
  return xmlout::DecodeEntities(sTextIn, bTranslateUnknownAmpsersandNotations);
}

}  // namespace marc
