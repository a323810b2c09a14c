// Plain-letter substitutes of special Latin and IPA letters, and the removal
// of nonspacing marks.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "charobject/char_codec.h"
#include "charprops/char_properties.h"
#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "util/yield.h"

namespace marc::decompose {
namespace {

// The ASCII letters a special letter is built on, in the letter case given
// here, not always the letter's own (U+018F, a capital, gives "e"; the small
// capitals give capitals). The ezh letters give "J" or "j", the click letters
// "c", "x" and "q"; U+01C2 has no row.
constexpr CodePointRow kPlainLetterTable[] = {
    {0x014A, "N"},  {0x014B, "n"},
    {0x0180, "b"},  {0x0181, "B"},  {0x0182, "B"},  {0x0183, "b"},  {0x0186, "O"},
    {0x0187, "C"},  {0x0188, "c"},  {0x0189, "D"},  {0x018A, "D"},  {0x018B, "D"},
    {0x018C, "d"},  {0x018E, "E"},  {0x018F, "e"},
    {0x0190, "E"},  {0x0191, "F"},  {0x0192, "f"},  {0x0193, "G"},  {0x0195, "hv"},
    {0x0197, "I"},  {0x0198, "K"},  {0x0199, "k"},  {0x019A, "l"},  {0x019C, "m"},
    {0x019D, "N"},  {0x019E, "n"},  {0x019F, "O"},
    {0x01A0, "O"},  {0x01A1, "o"},  {0x01A2, "OI"}, {0x01A3, "oi"}, {0x01A4, "P"},
    {0x01A5, "p"},  {0x01A6, "Yr"}, {0x01AB, "t"},  {0x01AC, "T"},  {0x01AD, "t"},
    {0x01AE, "T"},  {0x01AF, "U"},
    {0x01B0, "u"},  {0x01B2, "V"},  {0x01B3, "Y"},  {0x01B4, "y"},  {0x01B5, "Z"},
    {0x01B6, "z"},  {0x01B7, "J"},  {0x01B8, "J"},  {0x01B9, "j"},  {0x01BA, "j"},
    {0x01BB, "2"},  {0x01BF, "w"},
    {0x01C0, "c"},  {0x01C1, "x"},  {0x01C3, "q"},  {0x01C4, "Dz"}, {0x01C5, "Dz"},
    {0x01C6, "dz"}, {0x01C7, "Lj"}, {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "Nj"},
    {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01CD, "A"},  {0x01CE, "a"},  {0x01CF, "I"},
    {0x01D0, "i"},  {0x01D1, "O"},  {0x01D2, "o"},  {0x01D3, "U"},  {0x01D4, "u"},
    {0x01D5, "u"},  {0x01D6, "u"},  {0x01D7, "U"},  {0x01D8, "u"},  {0x01D9, "U"},
    {0x01DA, "u"},  {0x01DB, "U"},  {0x01DC, "u"},  {0x01DD, "e"},  {0x01DE, "A"},
    {0x01DF, "a"},
    {0x01E0, "A"},  {0x01E1, "a"},  {0x01E2, "Ae"}, {0x01E3, "ae"}, {0x01E4, "G"},
    {0x01E5, "g"},  {0x01E6, "G"},  {0x01E7, "g"},  {0x01E8, "K"},  {0x01E9, "k"},
    {0x01EA, "O"},  {0x01EB, "o"},  {0x01EC, "O"},  {0x01ED, "o"},  {0x01EE, "J"},
    {0x01EF, "j"},
    {0x01F0, "j"},  {0x01F1, "Dz"}, {0x01F2, "Dz"}, {0x01F3, "dz"}, {0x01F4, "G"},
    {0x01F5, "g"},  {0x01F8, "N"},  {0x01F9, "n"},  {0x01FA, "A"},  {0x01FB, "a"},
    {0x01FC, "Ae"}, {0x01FD, "ae"}, {0x01FE, "O"},  {0x01FF, "o"},
    {0x0200, "A"},  {0x0201, "a"},  {0x0202, "A"},  {0x0203, "a"},  {0x0204, "E"},
    {0x0205, "e"},  {0x0206, "E"},  {0x0207, "e"},  {0x0208, "I"},  {0x0209, "i"},
    {0x020A, "I"},  {0x020B, "i"},  {0x020C, "O"},  {0x020D, "o"},  {0x020E, "O"},
    {0x020F, "o"},
    {0x0210, "R"},  {0x0211, "r"},  {0x0212, "R"},  {0x0213, "r"},  {0x0214, "U"},
    {0x0215, "u"},  {0x0216, "U"},  {0x0217, "u"},  {0x0218, "S"},  {0x0219, "s"},
    {0x021A, "T"},  {0x021B, "t"},  {0x021E, "H"},  {0x021F, "h"},
    {0x0220, "N"},  {0x0221, "d"},  {0x0222, "Ou"}, {0x0223, "ou"}, {0x0224, "Z"},
    {0x0225, "z"},  {0x0226, "A"},  {0x0227, "a"},  {0x0228, "E"},  {0x0229, "e"},
    {0x022A, "O"},  {0x022B, "o"},  {0x022C, "O"},  {0x022D, "o"},  {0x022E, "O"},
    {0x022F, "o"},
    {0x0230, "O"},  {0x0231, "o"},  {0x0232, "Y"},  {0x0233, "y"},  {0x0234, "l"},
    {0x0235, "n"},  {0x0236, "t"},
    {0x0250, "a"},  {0x0253, "b"},  {0x0254, "o"},  {0x0255, "c"},  {0x0256, "d"},
    {0x0257, "d"},  {0x0258, "e"},  {0x0259, "e"},  {0x025A, "e"},  {0x025B, "e"},
    {0x025C, "e"},  {0x025D, "e"},  {0x025F, "j"},
    {0x0260, "g"},  {0x0261, "g"},  {0x0262, "G"},  {0x0265, "H"},  {0x0266, "h"},
    {0x0268, "i"},  {0x026A, "I"},  {0x026B, "l"},  {0x026C, "l"},  {0x026D, "l"},
    {0x026F, "m"},
    {0x0270, "m"},  {0x0271, "m"},  {0x0272, "n"},  {0x0273, "n"},  {0x0274, "N"},
    {0x0275, "o"},  {0x0276, "Oe"}, {0x0279, "r"},  {0x027A, "r"},  {0x027B, "r"},
    {0x027C, "r"},  {0x027D, "r"},  {0x027E, "r"},  {0x027F, "r"},
    {0x0280, "R"},  {0x0281, "R"},  {0x0282, "s"},  {0x0284, "j"},  {0x0287, "t"},
    {0x0288, "t"},  {0x0289, "u"},  {0x028B, "v"},  {0x028C, "v"},  {0x028D, "w"},
    {0x028E, "y"},  {0x028F, "Y"},
    {0x0290, "z"},  {0x0291, "z"},  {0x0297, "c"},  {0x0299, "B"},  {0x029A, "E"},
    {0x029B, "G"},  {0x029C, "H"},  {0x029D, "j"},  {0x029E, "k"},  {0x029F, "L"},
    {0x02A0, "Q"},  {0x02A3, "dz"}, {0x02A5, "dz"}, {0x02A6, "ts"}, {0x02A8, "tc"},
    {0x02AA, "ls"}, {0x02AB, "lz"}, {0x02AE, "h"},  {0x02AF, "h"},
};

// The count is pinned so that a row lost or doubled in an edit stops the build. Adding or removing
// a row on purpose means changing this number with it.
static_assert(std::size(kPlainLetterTable) == 235);
// Strict order also rules out two rows for one code point, so no letter can have two competing
// substitutes.
static_assert(strictly_ascending(kPlainLetterTable));
static_assert(free_of_structural_characters(kPlainLetterTable));
// The first and last rows are the very bounds plain_letter tests before it searches. A row added
// below U+014A or above U+02AF would be in the table yet out of reach, so this stops the build
// until the bounds are moved as well.
static_assert(kPlainLetterTable[0].code_point == 0x014A &&
              kPlainLetterTable[2].code_point == 0x0180 &&
              std::end(kPlainLetterTable)[-1].code_point == 0x02AF);

}  // namespace

// Looks up the substitute of one code point: U+0195 gives "hv" and U+0259 gives "e". An empty
// result means that the character has no substitute, and SubstitutePlainLetters then keeps it as
// it stands. U+01C2 is such a case inside the range.
std::optional<std::string_view> plain_letter(char32_t code_point) {
  // ASCII and everything else outside the table's range is turned away by two comparisons, without
  // a search. Most of a Latin text takes this way out.
  if (code_point < 0x014A || code_point > 0x02AF) return std::nullopt;
  return find_text(kPlainLetterTable, code_point);
}

// Builds a new text in one forward pass and leaves `text` untouched. For the octets 61 C5 8B 62
// ("a", U+014B, "b") the result is "anb", and `per_character` runs at offsets 0, 1 and 3 and once
// more at the end, four times in all. A null `per_character` switches the calls off.
std::string SubstitutePlainLetters(std::string_view text, void (*per_character)()) {
  std::string out;
  // One reservation is enough: the letters in the table take two octets in UTF-8 and their
  // substitutes one or two, so the result is no longer than the text. A substitute of three
  // letters would end that.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // A well-formed character is one step; so is every ill-formed octet
    // but a continuation octet after the first.
    if (per_character != nullptr &&
        (at == 0 || !is_continuation(static_cast<unsigned char>(text[at])))) {
      per_character();
    }
    const Utf8Character c = read_utf8(text, at);
    // Length 0 means that no well-formed character begins here. The octet is copied unchanged and
    // passed by alone, which keeps ill-formed input as it was and makes sure that the loop moves
    // on.
    if (c.length == 0) {
      out.push_back(text[at++]);
      continue;
    }
    if (const auto substitute = plain_letter(c.code_point)) {
      out.append(*substitute);
    } else {
      out.append(text.substr(at, c.length));
    }
    // The step is the length of the character read, not that of its substitute: U+014A is two
    // octets in and one octet out.
    at += c.length;
  }
  // This closing call comes on top of those for the characters, so even an empty text gives one.
  if (per_character != nullptr) per_character();
  return out;
}

// Drops the marks that stand as characters of their own and copies the rest. Nothing is decomposed
// here, so an accent that is part of a precomposed letter is not split off; to lose it too, the
// text must be decomposed beforehand.
std::string RemoveNonspacingMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = read_utf8(text, at);
    if (c.length == 0) {
      out.push_back(text[at++]);
      continue;
    }
    const std::string_view octets = text.substr(at, c.length);
    // A character of one octet is ASCII and cannot be a nonspacing mark, so the property lookup is
    // spared for it.
    if (c.length == 1 || !charprops::is_nonspacing_mark(octets)) {
      out.append(octets);
    }
    at += c.length;
  }
  return out;
}

}  // namespace marc::decompose

namespace marc {

// YieldToEvents runs between characters while `sIn` is still being read. As `sIn` is only a view,
// whatever runs there must leave the caller's text alone until this returns.
std::string Utf8MarcRecordClass::SubstituteRegularCharacters(std::string_view sIn) const {
  return decompose::SubstitutePlainLetters(sIn, &util::YieldToEvents);
}

std::string Utf8MarcRecordClass::RemoveDiacritics(std::string_view sIn) const {
  return decompose::RemoveNonspacingMarks(sIn);
}

}  // namespace marc
