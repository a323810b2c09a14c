// The hexadecimal display of record text and its reverse.

#include <string>
#include <string_view>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

constexpr std::string_view kEscapeIntroducer = "\\&H";
constexpr char kShownDelimiter = '|';

void append_escape(std::string& out, unsigned char octet) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += kEscapeIntroducer;
  out += kDigits[octet >> 4];
  out += kDigits[octet & 0x0F];
}

}  // namespace

void AppendMarc2HexDisplay(std::string& shown, std::string_view field, bool utf8_output) {
  const std::size_t start = shown.size();
  // In UTF-8 only the octets of characters of two or more octets (a lead
  // octet from C0 up and what it announces) are escaped; a lone control
  // octet or continuation octet goes out as it is.
  const auto shown_as_is = [utf8_output](unsigned char octet) {
    return utf8_output ? octet < 0xC0 : octet >= 0x1F && octet < 0x80;
  };
  std::size_t pos = 0;
  while (pos < field.size()) {
    const std::size_t run = pos;
    while (pos < field.size() && shown_as_is(static_cast<unsigned char>(field[pos]))) ++pos;
    shown.append(field, run, pos - run);
    if (pos == field.size()) break;
    const auto lead = static_cast<unsigned char>(field[pos]);
    if (!utf8_output) {
      append_escape(shown, lead);
      ++pos;
      continue;
    }
    // A character cut short by the end of the text shows the octets it
    // has: a bare introducer for each missing one would read back, two in
    // a row, as a stray octet.
    const auto length = static_cast<std::size_t>(charobject::utf8_length_of_lead(lead));
    for (std::size_t i = 0; i < length && pos < field.size(); ++i, ++pos)
      append_escape(shown, static_cast<unsigned char>(field[pos]));
  }
  for (std::size_t i = start; i < shown.size(); ++i)
    if (shown[i] == charobject::kSubfieldDelimiter) shown[i] = kShownDelimiter;
}

std::string Marc2HexDisplay(std::string_view field, bool utf8_output) {
  std::string shown;
  shown.reserve(field.size() * 2);
  AppendMarc2HexDisplay(shown, field, utf8_output);
  return shown;
}

std::string HexDisplay2Marc(std::string_view shown) {
  std::string field;
  field.reserve(shown.size());
  std::size_t pos = 0;
  while (pos < shown.size()) {
    if (shown.substr(pos, kEscapeIntroducer.size()) == kEscapeIntroducer) {
      // The two characters after the introducer (fewer at the end of the
      // text) are one octet. An octet read from an escape is final: it is
      // neither read again as part of another escape nor taken for a bar.
      const std::size_t digits = pos + kEscapeIntroducer.size();
      const std::string_view pair = shown.substr(digits, 2);
      field += charobject::hex_to_octet(pair);
      pos = digits + pair.size();
      continue;
    }
    field += shown[pos] == kShownDelimiter ? charobject::kSubfieldDelimiter : shown[pos];
    ++pos;
  }
  return field;
}

}  // namespace marc::textforms
