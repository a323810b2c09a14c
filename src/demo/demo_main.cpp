// Prints what the library can do so far.
#include <iostream>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "util/clock.h"
#include "util/text_utils.h"

namespace {

// Octets as space-separated hexadecimal pairs: "C3 A9".
std::string spaced_hex(std::string_view octets) {
  // Each octet gives two digits, so C3 A9 arrives here as "C3A9" and the loop cuts it at 0 and 2.
  // An empty text gives an empty result.
  const std::string digits = marc::TextToHex(octets);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    // The blank goes in front of each pair but the first, which leaves none at the end.
    if (i > 0) out += ' ';
    out += digits.substr(i, 2);
  }
  return out;
}

// Loads the character into the caller's object and then prints what its accessors give.
// SetUtf8Char has to come first, because every value printed after it is read from the object's
// current character.
void show_character(marc::Utf8CharClass& ch, std::string_view label, std::string_view utf8) {
  ch.SetUtf8Char(utf8);
  std::cout << "  " << label << ": UTF-8 " << spaced_hex(ch.Utf8Char()) << ", UCS " << spaced_hex(ch.UcsChar())
            << ", key " << ch.Utf8CharAsc() << ", " << ch.Utf8CharOctets("") << " octet(s)"
            << (ch.Utf8CharNonRoman() ? ", non-Roman" : "") << "\n";
}

// The last argument is for characters whose MARC-8 form is also shown under set V. Left empty, as
// for the umlaut, it drops that part of the line.
void show_named(std::string_view name, const std::string& utf8, const std::string& marc8,
                const std::string& marc8_v = {}) {
  std::cout << "  " << name << ": UTF-8 " << spaced_hex(utf8) << ", MARC-8 " << spaced_hex(marc8);
  if (!marc8_v.empty()) std::cout << ", MARC-8 under V " << spaced_hex(marc8_v);
  std::cout << "\n";
}

}  // namespace

int main() {
  using marc::Utf8CharClass;
  std::cout << "Tallyglass record library\n";
  std::cout << "Local time: " << marc::util::FormatTime(marc::util::Now(), "yyyymmdd hh:nn:ss") << "\n";

  // One object serves all four characters; each call of show_character replaces what the one
  // before it had set.
  Utf8CharClass ch;
  std::cout << "Characters:\n";
  show_character(ch, "A", "A");
  show_character(ch, "e acute", "\xC3\xA9");
  // Characters can also be given by their hexadecimal code point. 3A9 takes two octets in UTF-8
  // and 1D11E, being above FFFF, takes four, so the lines show different lengths.
  show_character(ch, "Greek capital omega", Utf8CharClass::UcsHex2Utf8("3A9"));
  show_character(ch, "musical G clef", Utf8CharClass::UcsHex2Utf8("1D11E"));

  std::cout << "Named characters:\n";
  show_named("Umlaut", Utf8CharClass::Utf8Umlaut(), Utf8CharClass::Marc8Umlaut());
  show_named("BritishPound", Utf8CharClass::Utf8BritishPound(), Utf8CharClass::Marc8BritishPound());
  show_named("Degree", Utf8CharClass::Utf8Degree(), Utf8CharClass::Marc8Degree("M"), Utf8CharClass::Marc8Degree("V"));
  show_named("Superscript2", Utf8CharClass::Utf8Superscript2(), Utf8CharClass::Marc8Superscript2("M"),
             Utf8CharClass::Marc8Superscript2("V"));
  show_named("NonSortBegin", Utf8CharClass::Utf8NonSortBegin(), Utf8CharClass::MarcNonSortBegin());
  return 0;
}
