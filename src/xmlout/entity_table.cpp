// The named entities that XmlUnconditionText decodes: the HTML 4.01 names it
// knows, each with the decimal reference that stands for the same entity
// ("#193" for "Aacute"; 0 where only the name is decoded this way), and what
// a UTF-8 record holds for it. Letters with a diacritic give the letter and
// the combining mark; special characters of cataloguing give the named
// character; typographic quotes, dashes, fractions and spaces give ASCII
// substitutes; other symbols give their code point.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "xmlout/xmlout_internal.h"

namespace marc::xmlout {

namespace {

using charobject::NamedChar;

// Says how the text of a row is built, and so which fields of its Replacement count. The table is
// constant and holds only these recipes; ReplacementText turns one into UTF-8 when a lookup has
// found its row. EntityReplacement finds rows by name first and by decimal reference second, and
// DecodeEntities calls it for each name it could read. A new kind needs a factory beside the four
// below and a case in ReplacementText.
enum class EntityKind : std::uint8_t { kLetterWithMark, kNamedCharacter, kCodePoint, kAscii };

// A tagged record of constants: only the fields that belong to the kind have a meaning, the rest
// hold fillers. The kUmlaut in a code point or ASCII row is such a filler, so check the kind
// before reading `named`.
struct Replacement {
  EntityKind kind;
  char letter = '\0';
  NamedChar named = NamedChar::kUmlaut;
  std::uint32_t code_point = 0;
  // A view, not a copy: it has to point at text that outlives the table, which the string literals
  // in the rows do.
  std::string_view ascii;
};

// The letter is kept apart from its mark because the result is two characters, not one precomposed
// letter. "Aacute" becomes "A" followed by the character named kAcute.
constexpr Replacement Letter(char letter, NamedChar mark) {
  return {EntityKind::kLetterWithMark, letter, mark, 0, {}};
}
// Takes the UTF-8 form from the named character list instead of repeating it here. A mark can
// stand alone this way: "acute" gives by itself the same character that "Aacute" puts after its
// letter.
constexpr Replacement Named(NamedChar named) { return {EntityKind::kNamedCharacter, '\0', named, 0, {}}; }
// For symbols whose result is one character given by number: "Beta" holds 0x0392, which is written
// as the two octets CE 92.
constexpr Replacement CodePoint(std::uint32_t code_point) {
  return {EntityKind::kCodePoint, '\0', NamedChar::kUmlaut, code_point, {}};
}
// The text may be longer than one character, as "1/2" for "frac12", or empty, as for "shy", where
// the entity is decoded to nothing and so vanishes from the text.
constexpr Replacement Ascii(std::string_view text) {
  return {EntityKind::kAscii, '\0', NamedChar::kUmlaut, 0, text};
}

// One entity with its two search keys and its result. The number is only a key and is never used
// to build the result: "frasl" is found by 8260 yet gives "/", and "Aacute" is found by 193 yet
// gives a letter and a mark. A 0 keeps the row from being found by number, so "#38" does not lead
// to "amp" here.
struct EntityRow {
  std::string_view name;
  std::uint32_t numeric;  // the decimal reference of the same entity; 0 for none
  Replacement replacement;
};

// Sorted by name, octet by octet.
constexpr EntityRow kEntities[] = {
    {"AElig", 198, Named(NamedChar::kAEUpper)},
    {"Aacute", 193, Letter('A', NamedChar::kAcute)},
    {"Acirc", 194, Letter('A', NamedChar::kCircumflex)},
    {"Agrave", 192, Letter('A', NamedChar::kGrave)},
    {"Aring", 197, Letter('A', NamedChar::kAngstrom)},
    {"Atilde", 195, Letter('A', NamedChar::kTilde)},
    {"Auml", 196, Letter('A', NamedChar::kUmlaut)},
    {"Beta", 914, CodePoint(0x0392)},
    {"Ccedil", 199, Letter('C', NamedChar::kCedilla)},
    {"Chi", 935, CodePoint(0x03A7)},
    {"Dagger", 8225, CodePoint(0x2021)},
    {"Delta", 916, CodePoint(0x0394)},
    {"ETH", 208, Named(NamedChar::kDSlashUpper)},
    {"Eacute", 201, Letter('E', NamedChar::kAcute)},
    {"Ecirc", 202, Letter('E', NamedChar::kCircumflex)},
    {"Egrave", 200, Letter('E', NamedChar::kGrave)},
    {"Epsilon", 917, CodePoint(0x0395)},
    {"Eta", 919, CodePoint(0x0397)},
    {"Euml", 203, Letter('E', NamedChar::kUmlaut)},
    {"Gamma", 915, CodePoint(0x0393)},
    {"Iacute", 205, Letter('I', NamedChar::kAcute)},
    {"Icirc", 206, Letter('I', NamedChar::kCircumflex)},
    {"Igrave", 204, Letter('I', NamedChar::kGrave)},
    {"Iota", 921, CodePoint(0x0399)},
    {"Iuml", 207, Letter('I', NamedChar::kUmlaut)},
    {"Kappa", 922, CodePoint(0x039A)},
    {"Lambda", 923, CodePoint(0x039B)},
    {"Mu", 924, CodePoint(0x039C)},
    {"Ntilde", 209, Letter('N', NamedChar::kTilde)},
    {"Nu", 925, CodePoint(0x039D)},
    {"OElig", 338, CodePoint(0x0152)},
    {"Oacute", 211, Letter('O', NamedChar::kAcute)},
    {"Ocirc", 212, Letter('O', NamedChar::kCircumflex)},
    {"Ograve", 210, Letter('O', NamedChar::kGrave)},
    {"Omega", 937, CodePoint(0x03A9)},
    {"Omicron", 927, CodePoint(0x039F)},
    {"Oslash", 216, Named(NamedChar::kOSlashUpper)},
    {"Otilde", 213, Letter('O', NamedChar::kTilde)},
    {"Ouml", 214, Letter('O', NamedChar::kUmlaut)},
    {"Phi", 934, CodePoint(0x03A6)},
    {"Pi", 928, CodePoint(0x03A0)},
    {"Psi", 936, CodePoint(0x03A8)},
    {"Rho", 929, CodePoint(0x03A1)},
    {"Sigma", 931, CodePoint(0x03A3)},
    {"THORN", 0, Named(NamedChar::kThornUpper)},
    {"Tau", 932, CodePoint(0x03A4)},
    {"Theta", 920, CodePoint(0x0398)},
    {"Uacute", 218, Letter('U', NamedChar::kAcute)},
    {"Ucirc", 219, Letter('U', NamedChar::kCircumflex)},
    {"Ugrave", 217, Letter('U', NamedChar::kGrave)},
    {"Upsilon", 933, CodePoint(0x03A5)},
    {"Uuml", 0, Letter('U', NamedChar::kUmlaut)},
    {"Xi", 926, CodePoint(0x039E)},
    {"Yacute", 221, Letter('Y', NamedChar::kAcute)},
    {"Zeta", 918, CodePoint(0x0396)},
    {"aacute", 225, Letter('a', NamedChar::kAcute)},
    {"acirc", 226, Letter('a', NamedChar::kCircumflex)},
    {"acute", 180, Named(NamedChar::kAcute)},
    {"aelig", 230, Named(NamedChar::kAELower)},
    {"agrave", 224, Letter('a', NamedChar::kGrave)},
    {"alefsym", 8501, CodePoint(0x2135)},
    {"alpha", 945, CodePoint(0x03B1)},
    {"amp", 0, Ascii("&")},
    {"and", 8743, CodePoint(0x2227)},
    {"ang", 8736, CodePoint(0x2220)},
    {"apos", 0, Ascii("'")},
    {"aring", 229, Letter('a', NamedChar::kAngstrom)},
    {"asymp", 8776, CodePoint(0x2248)},
    {"atilde", 227, Letter('a', NamedChar::kTilde)},
    {"auml", 228, Letter('a', NamedChar::kUmlaut)},
    {"bdquo", 8222, Ascii("\"")},
    {"beta", 946, CodePoint(0x03B2)},
    {"brvbar", 0, CodePoint(0x00A6)},
    {"bull", 0, CodePoint(0x2022)},
    {"cap", 8745, CodePoint(0x2229)},
    {"ccedil", 231, Letter('c', NamedChar::kCedilla)},
    {"cedil", 184, Named(NamedChar::kCedilla)},
    {"cent", 0, CodePoint(0x00A2)},
    {"chi", 967, CodePoint(0x03C7)},
    {"clubs", 9827, CodePoint(0x2663)},
    {"cong", 8773, CodePoint(0x2245)},
    {"copy", 169, Named(NamedChar::kCopyright)},
    {"crarr", 8629, CodePoint(0x21B5)},
    {"cup", 8746, CodePoint(0x222A)},
    {"curren", 0, CodePoint(0x00A4)},
    {"dArr", 8659, CodePoint(0x21D3)},
    {"dagger", 8224, CodePoint(0x2020)},
    {"darr", 8595, CodePoint(0x2193)},
    {"deg", 0, Named(NamedChar::kDegree)},
    {"delta", 948, CodePoint(0x03B4)},
    {"diams", 9830, CodePoint(0x2666)},
    {"divide", 0, CodePoint(0x00F7)},
    {"eacute", 233, Letter('e', NamedChar::kAcute)},
    {"ecirc", 234, Letter('e', NamedChar::kCircumflex)},
    {"egrave", 232, Letter('e', NamedChar::kGrave)},
    {"empty", 8709, CodePoint(0x2205)},
    {"emsp", 8195, Ascii(" ")},
    {"ensp", 8194, Ascii(" ")},
    {"epsilon", 949, CodePoint(0x03B5)},
    {"equiv", 8801, CodePoint(0x2261)},
    {"eta", 951, CodePoint(0x03B7)},
    {"eth", 240, Named(NamedChar::kEth)},
    {"euml", 235, Letter('e', NamedChar::kUmlaut)},
    {"exist", 8707, CodePoint(0x2203)},
    {"fnof", 402, CodePoint(0x0192)},
    {"forall", 8704, CodePoint(0x2200)},
    {"frac12", 0, Ascii("1/2")},
    {"frac14", 0, Ascii("1/4")},
    {"frac34", 0, Ascii("3/4")},
    {"frasl", 8260, Ascii("/")},
    {"gamma", 947, CodePoint(0x03B3)},
    {"ge", 0, CodePoint(0x2265)},
    {"gt", 0, Ascii(">")},
    {"hArr", 8660, CodePoint(0x21D4)},
    {"harr", 8596, CodePoint(0x2194)},
    {"hearts", 9829, CodePoint(0x2665)},
    {"hellip", 0, CodePoint(0x2026)},
    {"iacute", 237, Letter('i', NamedChar::kAcute)},
    {"icirc", 238, Letter('i', NamedChar::kCircumflex)},
    {"iexcl", 0, Named(NamedChar::kExclamationInverted)},
    {"igrave", 236, Letter('i', NamedChar::kGrave)},
    {"image", 8465, CodePoint(0x2111)},
    {"infin", 8734, CodePoint(0x221E)},
    {"int", 8747, CodePoint(0x222B)},
    {"iota", 953, CodePoint(0x03B9)},
    {"iquest", 0, Named(NamedChar::kQuestionInverted)},
    {"isin", 8712, CodePoint(0x2208)},
    {"iuml", 239, Letter('i', NamedChar::kUmlaut)},
    {"kappa", 954, CodePoint(0x03BA)},
    {"lArr", 8656, CodePoint(0x21D0)},
    {"lambda", 955, CodePoint(0x03BB)},
    {"lang", 9001, CodePoint(0x2329)},
    {"laquo", 171, Ascii("\"")},
    {"larr", 8592, CodePoint(0x2190)},
    {"lceil", 8968, CodePoint(0x2308)},
    {"ldquo", 8220, Ascii("\"")},
    {"le", 8804, CodePoint(0x2264)},
    {"lfloor", 8970, CodePoint(0x230A)},
    {"lowast", 8727, CodePoint(0x2217)},
    {"loz", 9674, CodePoint(0x25CA)},
    {"lrm", 8206, CodePoint(0x200E)},
    {"lsaquo", 8249, Ascii("'")},
    {"lsquo", 8216, Ascii("\"")},
    {"lt", 0, Ascii("<")},
    {"macr", 0, Named(NamedChar::kMacron)},
    {"mdash", 0, Ascii("--")},
    {"micro", 0, CodePoint(0x00B5)},
    {"middot", 0, Named(NamedChar::kDotMiddle)},
    {"minus", 8722, Ascii("-")},
    {"mu", 956, CodePoint(0x03BC)},
    {"nabla", 8711, CodePoint(0x2207)},
    {"nbsp", 0, Ascii(" ")},
    {"ndash", 8211, Ascii("-")},
    {"ne", 8800, CodePoint(0x2260)},
    {"ni", 8715, CodePoint(0x220B)},
    {"not", 172, CodePoint(0x00AC)},
    {"notin", 8713, CodePoint(0x2209)},
    {"nsub", 8836, CodePoint(0x2284)},
    {"ntilde", 241, Letter('n', NamedChar::kTilde)},
    {"nu", 957, CodePoint(0x03BD)},
    {"oacute", 243, Letter('o', NamedChar::kAcute)},
    {"ocirc", 244, Letter('o', NamedChar::kCircumflex)},
    {"oelig", 339, CodePoint(0x0153)},
    {"ograve", 242, Letter('o', NamedChar::kGrave)},
    {"oline", 8254, CodePoint(0x203E)},
    {"omega", 969, CodePoint(0x03C9)},
    {"omicron", 959, CodePoint(0x03BF)},
    {"oplus", 8853, CodePoint(0x2295)},
    {"or", 8744, CodePoint(0x2228)},
    {"ordf", 170, CodePoint(0x00AA)},
    {"ordm", 186, CodePoint(0x00BA)},
    {"oslash", 248, Named(NamedChar::kOSlashLower)},
    {"otilde", 245, Letter('o', NamedChar::kTilde)},
    {"otimes", 8855, CodePoint(0x2297)},
    {"ouml", 246, Letter('o', NamedChar::kUmlaut)},
    {"para", 0, CodePoint(0x00B6)},
    {"part", 8706, CodePoint(0x2202)},
    {"permil", 0, CodePoint(0x2030)},
    {"perp", 8869, CodePoint(0x22A5)},
    {"phi", 966, CodePoint(0x03C6)},
    {"pi", 960, CodePoint(0x03C0)},
    {"piv", 982, CodePoint(0x03D6)},
    {"plusmn", 0, Named(NamedChar::kPlusMinus)},
    {"pound", 0, Named(NamedChar::kBritishPound)},
    {"prime", 0, CodePoint(0x2032)},
    {"prod", 8719, CodePoint(0x220F)},
    {"prop", 8733, CodePoint(0x221D)},
    {"psi", 968, CodePoint(0x03C8)},
    {"quot", 0, Ascii("\"")},
    {"rArr", 8658, CodePoint(0x21D2)},
    {"radic", 8730, CodePoint(0x221A)},
    {"rang", 9002, CodePoint(0x232A)},
    {"raquo", 187, Ascii("\"")},
    {"rarr", 8594, CodePoint(0x2192)},
    {"rceil", 8969, CodePoint(0x2309)},
    {"rdquo", 8221, Ascii("\"")},
    {"real", 8476, CodePoint(0x211C)},
    {"reg", 0, Named(NamedChar::kRegistered)},
    {"rfloor", 8971, CodePoint(0x230B)},
    {"rho", 961, CodePoint(0x03C1)},
    {"rlm", 8207, CodePoint(0x200F)},
    {"rsaquo", 8250, Ascii("'")},
    {"rsquo", 8217, Ascii("\"")},
    {"sbquo", 8218, Ascii("\"")},
    {"sdot", 8901, CodePoint(0x22C5)},
    {"sect", 0, CodePoint(0x00A7)},
    {"shy", 173, Ascii("")},
    {"sigma", 963, CodePoint(0x03C3)},
    {"sigmaf", 962, CodePoint(0x03C2)},
    {"sim", 0, CodePoint(0x223C)},
    {"spades", 9824, CodePoint(0x2660)},
    {"sub", 8834, CodePoint(0x2282)},
    {"sube", 8838, CodePoint(0x2286)},
    {"sum", 8721, CodePoint(0x2211)},
    {"sup", 8835, CodePoint(0x2283)},
    {"sup1", 0, Named(NamedChar::kSuperscript1)},
    {"sup2", 0, Named(NamedChar::kSuperscript2)},
    {"sup3", 0, Named(NamedChar::kSuperscript3)},
    {"supe", 8839, CodePoint(0x2287)},
    {"szlig", 0, CodePoint(0x00DF)},
    {"tau", 964, CodePoint(0x03C4)},
    {"there4", 8756, CodePoint(0x2234)},
    {"theta", 952, CodePoint(0x03B8)},
    {"thetasym", 977, CodePoint(0x03D1)},
    {"thinsp", 8201, Ascii(" ")},
    {"thorn", 254, Named(NamedChar::kThornLower)},
    {"times", 0, Ascii("x")},
    {"trade", 0, CodePoint(0x2122)},
    {"uArr", 8657, CodePoint(0x21D1)},
    {"uacute", 250, Letter('u', NamedChar::kAcute)},
    {"uarr", 8593, CodePoint(0x2191)},
    {"ucirc", 251, Letter('u', NamedChar::kCircumflex)},
    {"ugrave", 249, Letter('u', NamedChar::kGrave)},
    {"uml", 0, Named(NamedChar::kUmlaut)},
    {"upsih", 978, CodePoint(0x03D2)},
    {"upsilon", 965, CodePoint(0x03C5)},
    {"uuml", 252, Letter('u', NamedChar::kUmlaut)},
    {"xi", 958, CodePoint(0x03BE)},
    {"yacute", 253, Letter('y', NamedChar::kAcute)},
    {"yen", 0, CodePoint(0x00A5)},
    {"zeta", 950, CodePoint(0x03B6)},
    {"zwj", 8205, CodePoint(0x200D)},
    {"zwnj", 8204, CodePoint(0x200C)},
};

// Checks the order that the binary searches by name depend on; a row out of place could be missed
// although it is in the table. Comparison is by octet, so capitals come before small letters
// ("AElig" before "Aacute", "Zeta" before "aacute") and a name comes before its own extensions
// ("sup" before "sup1").
constexpr bool SortedAndDistinct(std::span<const EntityRow> rows) {
  // Starting at 1 keeps i - 1 in range; a table of no rows or one row counts as sorted.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Strictly less, so that two rows with the same name fail as well; a search would reach only
    // the first of them.
    if (!(rows[i - 1].name < rows[i].name)) return false;
  }
  return true;
}
// Evaluated while compiling, so a misplaced or repeated name stops the build and costs nothing at
// run time.
static_assert(SortedAndDistinct(kEntities));

// Counts the rows that can also be found by a decimal reference, for the check below.
constexpr std::size_t CountNumeric(std::span<const EntityRow> rows) {
  std::size_t n = 0;
  for (const EntityRow& row : rows) n += row.numeric != 0 ? 1 : 0;
  return n;
}
// Guards against rows lost or added by accident. Whoever changes the table on purpose has to
// change this number, and the next one too if the row has a decimal reference.
static_assert(std::size(kEntities) == 243);
// The other 41 of the 243 rows hold 0 and are found by name alone.
static_assert(CountNumeric(kEntities) == 202);

// Builds a new string for each call, so the result does not depend on the table or on the named
// character list afterwards.
std::string ReplacementText(const Replacement& r) {
  switch (r.kind) {
    case EntityKind::kLetterWithMark: {
      // The letter goes first because a combining mark in Unicode applies to the character before
      // it.
      std::string text(1, r.letter);
      text.append(charobject::named_character(r.named).utf8);
      return text;
    }
    case EntityKind::kNamedCharacter:
      return std::string(charobject::named_character(r.named).utf8);
    case EntityKind::kCodePoint:
      return charobject::code_point_to_utf8(r.code_point);
    // Leaves the switch for the return below it, so the function ends in a return whatever the
    // kind.
    case EntityKind::kAscii:
      break;
  }
  return std::string(r.ascii);
}

// The value of "#" followed by decimal digits without a leading zero, as a
// numeric alternative is written; 0 for any other name.
std::uint32_t NumericAlternativeOf(std::string_view name) {
  // At most seven digits are let through, so the value stays at or below 9999999 and cannot
  // overflow 32 bits. "#" alone is too short, and "#0193" is refused for its leading zero; with
  // unknown references allowed, DecodeEntities then passes it to DecodeNumeric, which gives the
  // single character U+00C1 instead of the "A" and mark that "#193" gives.
  if (name.size() < 2 || name.size() > 8 || name[0] != '#' || name[1] == '0') return 0;
  std::uint32_t value = 0;
  for (const char c : name.substr(1)) {
    // One wrong character refuses the whole name, so "#xC1" and "#19a" both give 0.
    if (c < '0' || c > '9') return 0;
    // For "#193" the value runs 1, 19, 193.
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return value;
}

}  // namespace

// Expects the bare name, without "&" and ";", and is case-sensitive: "Eta" and "eta" are different
// rows. Returns false and leaves `replacement` as it was when nothing matches, as for an empty
// name. Callers must go by the returned value and not by an empty `replacement`, since "shy"
// succeeds with empty text.
bool EntityReplacement(std::string_view name, std::string& replacement) {
  const auto it = std::ranges::lower_bound(kEntities, name, {}, &EntityRow::name);
  // The search gives the first row not less than the name, which may be another entity or the end.
  // "zz" sorts after the last row, so the end has to be ruled out before the row is read.
  if (it != std::end(kEntities) && it->name == name) {
    replacement = ReplacementText(it->replacement);
    return true;
  }
  // A name such as "#193" gets this far because "#" sorts before the letters: the search stops at
  // "AElig", which does not match.
  const std::uint32_t numeric = NumericAlternativeOf(name);
  // Without this return, a 0 would match the first row that has no decimal reference, and an
  // unknown name would be decoded as "THORN".
  if (numeric == 0) return false;
  // The rows are ordered by name, not by number, so this key needs a walk through the table; the
  // first row with the number wins.
  for (const EntityRow& row : kEntities) {
    if (row.numeric == numeric) {
      replacement = ReplacementText(row.replacement);
      return true;
    }
  }
  return false;
}

// Gives the names in table order, capitals first. The views point at string literals, so they stay
// valid after the vector is gone.
std::vector<std::string_view> EntityNames() {
  std::vector<std::string_view> names;
  for (const EntityRow& row : kEntities) names.push_back(row.name);
  return names;
}

// Gives the number without its "#": 193 for "Aacute". The result 0 has two meanings, a name that
// is not in the table and one that is listed without a decimal reference, such as "amp";
// EntityNames can tell them apart.
std::uint32_t EntityNumericAlternative(std::string_view name) {
  const auto it = std::ranges::lower_bound(kEntities, name, {}, &EntityRow::name);
  return it != std::end(kEntities) && it->name == name ? it->numeric : 0;
}

}  // namespace marc::xmlout
