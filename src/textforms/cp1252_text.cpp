// Record text as Windows code page 1252 display text.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "textforms/textforms_internal.h"
#include "util/false_warnings.h"

namespace marc::textforms {
namespace {

using charobject::NamedChar;

constexpr std::string_view kBullet1252 = "\x95";
constexpr std::string_view kBulletUtf8 = "\xE2\x80\xA2";  // U+2022

// --- Diacritics and the letters they compose with ---

struct Composition {
  char base;
  unsigned char code;  // code page 1252
};

struct Diacritic {
  unsigned char marc8;
  NamedChar mark;  // its combining mark in UTF-8
  std::array<Composition, 12> letters;
  std::size_t count;
};

// Only the letters code page 1252 holds as one character.
constexpr Diacritic kDiacritics[] = {
    {0xE1, NamedChar::kGrave,
     {{{'A', 192}, {'E', 200}, {'I', 204}, {'O', 210}, {'U', 217}, {'a', 224}, {'e', 232}, {'i', 236},
       {'o', 242}, {'u', 249}}},
     10},
    {0xE2, NamedChar::kAcute,
     {{{'A', 193}, {'E', 201}, {'I', 205}, {'O', 211}, {'U', 218}, {'Y', 221}, {'a', 225}, {'e', 233},
       {'i', 237}, {'o', 243}, {'u', 250}, {'y', 253}}},
     12},
    {0xE3, NamedChar::kCircumflex,
     {{{'A', 194}, {'E', 202}, {'I', 206}, {'O', 212}, {'U', 219}, {'a', 226}, {'e', 234}, {'i', 238},
       {'o', 244}, {'u', 251}}},
     10},
    {0xE4, NamedChar::kTilde, {{{'A', 195}, {'N', 209}, {'O', 213}, {'a', 227}, {'n', 241}, {'o', 245}}}, 6},
    {0xE8, NamedChar::kUmlaut,
     {{{'A', 196}, {'E', 203}, {'I', 207}, {'O', 214}, {'U', 220}, {'Y', 159}, {'a', 228}, {'e', 235},
       {'i', 239}, {'o', 246}, {'u', 252}, {'y', 255}}},
     12},
    {0xE9, NamedChar::kHacek, {{{'S', 138}, {'Z', 142}, {'s', 154}, {'z', 158}}}, 4},
    {0xEA, NamedChar::kAngstrom, {{{'A', 197}, {'a', 229}}}, 2},
    {0xF0, NamedChar::kCedilla, {{{'C', 199}, {'c', 231}}}, 2},
};

const Diacritic* diacritic_of_marc8(unsigned char octet) {
  for (const Diacritic& d : kDiacritics)
    if (d.marc8 == octet) return &d;
  return nullptr;
}

const Diacritic* diacritic_of_utf8(std::string_view character) {
  for (const Diacritic& d : kDiacritics)
    if (charobject::named_character(d.mark).utf8 == character) return &d;
  return nullptr;
}

// The code page 1252 letter of `base` under `d`; none when it has no such letter.
std::optional<unsigned char> composed(const Diacritic& d, char base) {
  for (std::size_t i = 0; i < d.count; ++i)
    if (d.letters[i].base == base) return d.letters[i].code;
  return std::nullopt;
}

// A composed letter written in UTF-8: the code point of the same number,
// except the letters whose code lies below 160, which keep their base letter.
std::string composed_utf8(unsigned char code, char base) {
  if (code < 160) return std::string(1, base);
  return charobject::code_point_to_utf8(code);
}

// --- Octets of the MARC-8 reading ---

// The spacing octets; "" where the octet is no spacing character here.
struct SpacingOctet {
  unsigned char octet;
  std::string_view text;
};

// The positions of the 8-bit variant "V" and of the extended Latin set.
constexpr SpacingOctet kSpacingOctets[] = {
    {0x90, "\xB0"},   {0x91, "l"},    {0x92, "(p)"},    {0x93, "\xA9"},  {0x94, "#"},    {0x95, "\xBF"},
    {0x96, "\xA1"},   {0xA0, "l"},    {0xA1, "L"},      {0xA2, "\xD8"},  {0xA3, "\xD0"}, {0xA4, "\xDE"},
    {0xA5, "\xC6"},   {0xA6, "\x8C"}, {0xA7, "\x92"},   {0xA9, "flat"},  {0xAA, "\xAE"}, {0xAB, "\xB1"},
    {0xAC, "O"},      {0xAD, "U"},    {0xAE, "'"},      {0xAF, " alpha"}, {0xB0, "'"},   {0xB1, "l"},
    {0xB2, "\xF8"},   {0xB3, "d"},    {0xB4, "\xFE"},   {0xB5, "\xE6"},  {0xB6, "\x9C"}, {0xB7, "\x94"},
    {0xB8, "i"},      {0xB9, "\xA3"}, {0xBA, "\xF0"},   {0xBC, "o"},     {0xBD, "u"},    {0xBE, "\xDF"},
    {0xBF, " gamma "}, {0xC0, "0"},   {0xC1, "1"},      {0xC2, "2"},     {0xC3, "3"},    {0xC4, "4"},
    {0xC5, "5"},      {0xC6, "6"},    {0xC7, "7"},      {0xC8, "8"},     {0xC9, "9"},    {0xCA, "+"},
    {0xCB, "-"},      {0xCC, "("},    {0xCD, ")"},      {0xD0, "0"},     {0xD1, "1"},    {0xD2, "2"},
    {0xD3, "3"},      {0xD4, "4"},    {0xD5, "5"},      {0xD6, "6"},     {0xD7, "7"},    {0xD8, "8"},
    {0xD9, "9"},      {0xDA, "+"},    {0xDB, "-"},      {0xDC, "("},     {0xDD, ")"},    {0xF6, "_"},
};

// Outside the variant "V" the octets C0 to C8 are the signs and letters of
// MARC-8 (degree sign, script small l, sound recording copyright, copyright,
// sharp, inverted question and exclamation marks, eszett, euro sign), not
// the variant's superscripts; under "O" the script small l stands at BE.
constexpr SpacingOctet kMarc8SignOctets[] = {
    {0xC0, "\xB0"}, {0xC1, "l"},    {0xC2, "(p)"},  {0xC3, "\xA9"}, {0xC4, "#"},
    {0xC5, "\xBF"}, {0xC6, "\xA1"}, {0xC7, "\xDF"}, {0xC8, "\x80"},
};

std::optional<std::string_view> spacing_octet(unsigned char octet, char set_letter) {
  if (set_letter != 'V') {
    if (set_letter == 'O' && octet == 0xBE) return "l";
    for (const SpacingOctet& s : kMarc8SignOctets)
      if (s.octet == octet) return s.text;
  }
  for (const SpacingOctet& s : kSpacingOctets)
    if (s.octet == octet) return s.text;
  return std::nullopt;
}

// --- Named characters of the UTF-8 reading ---

// What a named character of the UTF-8 reading becomes.
struct StandInRow {
  std::optional<NamedChar> id;
  std::string_view utf8;  // when there is no named character
  std::string_view cp1252;
  std::string_view other;
};

constexpr StandInRow kStandIns[] = {
    {NamedChar::kAELower, "", "\xE6", "\xC3\xA6"},
    {NamedChar::kAEUpper, "", "\xC6", "\xC3\x86"},
    {NamedChar::kAlif, "", "'", "'"},
    {NamedChar::kAyn, "", "'", "'"},
    {NamedChar::kAlpha, "", "alpha", "alpha"},
    {NamedChar::kBeta, "", "\xDF", "beta"},
    {NamedChar::kBritishPound, "", "\xA3", "\xC2\xA3"},
    {NamedChar::kCopyright, "", "\xA9", "\xC2\xA9"},
    {NamedChar::kDSlashUpper, "", "\xD0", "\xC3\x90"},
    {NamedChar::kDSlashLower, "", "\xF0", "\xC3\xB0"},
    {NamedChar::kDegree, "", "\xB0", "\xC2\xB0"},
    {NamedChar::kExclamationInverted, "", "\xA1", "\xC2\xA1"},
    {NamedChar::kFlat, "", "flat", "flat"},
    {NamedChar::kGamma, "", "gamma", "gamma"},
    {NamedChar::kIDotless, "", "i", "i"},
    {NamedChar::kLScript, "", "l", "l"},
    {NamedChar::kLSlashLower, "", "l", "l"},
    {NamedChar::kLSlashUpper, "", "L", "L"},
    {NamedChar::kMiagkiiZnak, "", "\x92", "'"},
    {NamedChar::kOEUpper, "", "\x8C", "OE"},
    {NamedChar::kOELower, "", "\x9C", "oe"},
    {NamedChar::kOHookLower, "", "o", "o"},
    {NamedChar::kOHookUpper, "", "O", "O"},
    {NamedChar::kPlusMinus, "", "\xB1", "\xC2\xB1"},
    {NamedChar::kPressing, "", "(p)", "(p)"},
    {NamedChar::kQuestionInverted, "", "\xBF", "\xC2\xBF"},
    {NamedChar::kRegistered, "", "\xAE", "\xC2\xAE"},
    {NamedChar::kSharp, "", "#", "#"},
    {NamedChar::kOSlashLower, "", "\xF8", "\xC3\xB8"},
    {NamedChar::kOSlashUpper, "", "\xD8", "\xC3\x98"},
    {NamedChar::kSubscript0, "", "0", "0"},
    {NamedChar::kSubscript1, "", "1", "1"},
    {NamedChar::kSubscript2, "", "2", "2"},
    {NamedChar::kSubscript3, "", "3", "3"},
    {NamedChar::kSubscript4, "", "4", "4"},
    {NamedChar::kSubscript5, "", "5", "5"},
    {NamedChar::kSubscript6, "", "6", "6"},
    {NamedChar::kSubscript7, "", "7", "7"},
    {NamedChar::kSubscript8, "", "8", "8"},
    {NamedChar::kSubscript9, "", "9", "9"},
    {NamedChar::kSubscriptPlus, "", "+", "+"},
    {NamedChar::kSubscriptMinus, "", "-", "-"},
    {NamedChar::kSubscriptParensLeft, "", "(", "("},
    {NamedChar::kSubscriptParensRight, "", ")", ")"},
    {NamedChar::kSuperscript0, "", "\xBA", "0"},
    {NamedChar::kSuperscript1, "", "\xB9", "\xC2\xB9"},
    {NamedChar::kSuperscript2, "", "\xB2", "\xC2\xB2"},
    {NamedChar::kSuperscript3, "", "\xB3", "\xC2\xB3"},
    {NamedChar::kSuperscript4, "", "4", "4"},
    {NamedChar::kSuperscript5, "", "5", "5"},
    {NamedChar::kSuperscript6, "", "6", "6"},
    {NamedChar::kSuperscript7, "", "7", "7"},
    {NamedChar::kSuperscript8, "", "8", "8"},
    {NamedChar::kSuperscript9, "", "9", "9"},
    {NamedChar::kSuperscriptPlus, "", "+", "+"},
    {NamedChar::kSuperscriptMinus, "", "-", "-"},
    {NamedChar::kSuperscriptParensLeft, "", "(", "("},
    {NamedChar::kSuperscriptParensRight, "", ")", ")"},
    {NamedChar::kThornLower, "", "\xFE", "\xC3\xBE"},
    {NamedChar::kThornUpper, "", "\xDE", "\xC3\x9E"},
    {NamedChar::kTvyerdiZnak, "", "\x94", "\""},
    {NamedChar::kUHookLower, "", "u", "u"},
    {NamedChar::kUHookUpper, "", "U", "U"},
    // Letters of cataloguing that code page 1252 holds and the MARC-8
    // reading writes as such: eth (its BA), eszett and the euro sign (its
    // C7 and C8).
    {NamedChar::kEth, "", "\xF0", "\xC3\xB0"},
    {std::nullopt, "\xC3\x9F", "\xDF", "\xC3\x9F"},
    {std::nullopt, "\xE2\x82\xAC", "\x80", "\xE2\x82\xAC"},
};

const StandInRow* stand_in_of(std::string_view character) {
  for (const StandInRow& row : kStandIns) {
    const std::string_view utf8 = row.id ? charobject::named_character(*row.id).utf8 : row.utf8;
    if (utf8 == character) return &row;
  }
  return nullptr;
}

// --- The delimiter ---

// At the delimiter at 0-based `at`: the bar, a blank after the code unless
// one stands there, and a blank before the bar unless one stands there. The
// code is what stands after the delimiter by then: in a UTF-8 output a
// character of `code_length` octets, which the blank never splits.
void show_delimiter(GapText& text, std::size_t at, std::size_t code_length = 1) {
  text.replace(at, 1, "|");
  const std::size_t after_code = at + 1 + code_length;
  if (after_code >= text.size()) {
    text.insert(text.size(), " ");
  } else if (text[after_code] != ' ') {
    text.insert(after_code, " ");
  }
  if (at > 0 && text[at - 1] != ' ') text.insert(at, " ");
}

// --- The two readings ---

// Walks the octets from the last to the first; each change lies at or
// after the octet in hand, so the octets still to be read stay where they are.
void read_marc8(GapText& text, std::string_view placeholder, char set_letter) {
  for (std::size_t p = text.size(); p-- > 0;) {
    const auto octet = static_cast<unsigned char>(text[p]);
    if (octet == static_cast<unsigned char>(charobject::kSubfieldDelimiter)) {
      show_delimiter(text, p);
      continue;
    }
    if (octet < 0x80) continue;
    if (const auto spacing = spacing_octet(octet, set_letter)) {
      text.replace(p, 1, *spacing);
      continue;
    }
    if (const Diacritic* d = diacritic_of_marc8(octet)) {
      // The diacritic stands before its letter; only the one next to the
      // letter composes with it, those before it meet a composed letter.
      if (p + 1 < text.size()) {
        if (const auto code = composed(*d, text[p + 1])) {
          text.replace(p, 2, std::string(1, static_cast<char>(*code)));
          continue;
        }
      }
    }
    // GCC 12 warns falsely of the string copy it inlines here (see util/false_warnings.h).
    MARC_FALSE_WARNING_OFF("-Wrestrict")
    text.replace(p, 1, placeholder);
    MARC_FALSE_WARNING_ON
  }
}

void read_utf8(GapText& text, std::string_view placeholder, int flavor) {
  const bool code_page_output = flavor == 1 || flavor == 9;
  // The walk begins with the character that holds the next-to-last octet,
  // so a one-octet character at the end of a longer text stays as it is.
  int p = text.size() > 1 ? static_cast<int>(text.size()) - 1 : 0;
  while (true) {
    // The lead octet is looked for among the octets not yet read, which
    // lie before the gap.
    p = charobject::utf8_first_octet_position(text.prefix(static_cast<std::size_t>(std::max(p, 1))), p);
    const std::size_t at = static_cast<std::size_t>(p) - 1;
    const auto lead = static_cast<unsigned char>(text[at]);
    // The character as its lead octet announces it, cut at the end of the
    // text; a lead octet that announces more than follow it takes in octets
    // already written.
    const std::string held =
        text.substr(at, static_cast<std::size_t>(charobject::utf8_length_of_lead(lead)));
    int next = p - 1;
    if (lead == static_cast<unsigned char>(charobject::kSubfieldDelimiter)) {
      const std::size_t code_length =
          code_page_output || at + 1 >= text.size()
              ? 1
              : std::min(
                    static_cast<std::size_t>(charobject::utf8_length_of_lead(static_cast<unsigned char>(text[at + 1]))),
                    text.size() - at - 1);
      show_delimiter(text, at, code_length);
    } else if (lead >= 0x80) {
      const Diacritic* mark = flavor == 9 ? nullptr : diacritic_of_utf8(held);
      std::optional<unsigned char> code;
      if (mark != nullptr && at > 0) code = composed(*mark, text[at - 1]);
      if (code) {
        // The mark follows its letter; only the one next to the letter
        // composes with it, those after it follow a mark.
        const char base = text[at - 1];
        text.replace(at - 1, held.size() + 1,
                     code_page_output ? std::string(1, static_cast<char>(*code)) : composed_utf8(*code, base));
        next = p - 2;
      } else if (const StandInRow* stand_in = mark == nullptr ? stand_in_of(held) : nullptr) {
        text.replace(at, held.size(), code_page_output ? stand_in->cp1252 : stand_in->other);
      } else {
        text.replace(at, held.size(), placeholder);
      }
    }
    if (next < 1) break;
    p = next;
  }
}

}  // namespace

bool HasCodePage1252Row(std::string_view character) { return stand_in_of(character) != nullptr; }

std::string Marc2MsoftAscii(std::string_view in, int flavor, bool utf8_output, char set_letter) {
  if (in.empty()) return {};
  GapText text(in);
  std::string_view placeholder;
  if (flavor == 2 || flavor == 9) placeholder = utf8_output && flavor == 2 ? kBulletUtf8 : kBullet1252;
  if (utf8_output) {
    read_utf8(text, placeholder, flavor);
  } else {
    read_marc8(text, placeholder, set_letter);
  }
  return std::move(text).str();
}

}  // namespace marc::textforms
