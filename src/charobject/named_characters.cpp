#include "charobject/named_characters.h"

#include <array>
#include <cstddef>

namespace marc::charobject {
namespace {

// Columns: id, name, code point, UTF-8, MARC-8, MARC-8 under "V", MARC-8 under "O".
// The escape sequences designate the Greek symbol ("g"), superscript ("p") or
// subscript ("b") set for one character and always return to ASCII ("s").
constexpr NamedCharacter kNamedCharacters[] = {
    {NamedChar::kUmlaut, "Umlaut", 0x0308, "\xCC\x88", "\xE8", "", "", false},  // combining diaeresis
    {NamedChar::kCircumflex, "Circumflex", 0x0302, "\xCC\x82", "\xE3", "", "", false},  // combining circumflex accent
    {NamedChar::kHacek, "Hacek", 0x030C, "\xCC\x8C", "\xE9", "", "", false},  // combining caron
    {NamedChar::kOEUpper, "OEUpper", 0x0152, "\xC5\x92", "\xA6", "", "", false},  // latin capital ligature oe
    {NamedChar::kAEUpper, "AEUpper", 0x00C6, "\xC3\x86", "\xA5", "", "", false},  // latin capital letter ae
    {NamedChar::kGrave, "Grave", 0x0300, "\xCC\x80", "\xE1", "", "", false},  // combining grave accent
    {NamedChar::kMiagkiiZnak, "MiagkiiZnak", 0x02B9, "\xCA\xB9", "\xA7", "", "", false},  // modifier letter prime
    {NamedChar::kTilde, "Tilde", 0x0303, "\xCC\x83", "\xE4", "", "", false},  // combining tilde
    {NamedChar::kOELower, "OELower", 0x0153, "\xC5\x93", "\xB6", "", "", false},  // latin small ligature oe
    {NamedChar::kAELower, "AELower", 0x00E6, "\xC3\xA6", "\xB5", "", "", false},  // latin small letter ae
    {NamedChar::kExclamationInverted, "ExclamationInverted", 0x00A1, "\xC2\xA1", "\xC6", "\x96", "", false},  // inverted exclamation mark
    {NamedChar::kQuestionInverted, "QuestionInverted", 0x00BF, "\xC2\xBF", "\xC5", "\x95", "", false},  // inverted question mark
    {NamedChar::kMacron, "Macron", 0x0304, "\xCC\x84", "\xE5", "", "", false},  // combining macron
    {NamedChar::kBreve, "Breve", 0x0306, "\xCC\x86", "\xE6", "", "", false},  // combining breve
    {NamedChar::kDotAbove, "DotAbove", 0x0307, "\xCC\x87", "\xE7", "", "", false},  // combining dot above
    {NamedChar::kLigatureLeft, "LigatureLeft", 0xFE20, "\xEF\xB8\xA0", "\xEB", "", "", false},  // combining ligature left half
    {NamedChar::kLigatureRight, "LigatureRight", 0xFE21, "\xEF\xB8\xA1", "\xEC", "", "", false},  // combining ligature right half
    {NamedChar::kCommaHighOffCenter, "CommaHighOffCenter", 0x0315, "\xCC\x95", "\xED", "", "", false},  // combining comma above right
    {NamedChar::kAcuteDouble, "AcuteDouble", 0x030B, "\xCC\x8B", "\xEE", "", "", false},  // combining double acute accent
    {NamedChar::kCandrabindu, "Candrabindu", 0x0310, "\xCC\x90", "\xEF", "", "", false},  // combining candrabindu
    {NamedChar::kHookRight, "HookRight", 0x0328, "\xCC\xA8", "\xF1", "", "", false},  // combining ogonek
    {NamedChar::kBritishPound, "BritishPound", 0x00A3, "\xC2\xA3", "\xB9", "", "", false},  // pound sign
    {NamedChar::kDSlashUpper, "DSlashUpper", 0x0110, "\xC4\x90", "\xA3", "", "", false},  // latin capital letter d with stroke
    {NamedChar::kThornUpper, "ThornUpper", 0x00DE, "\xC3\x9E", "\xA4", "", "", false},  // latin capital letter thorn
    {NamedChar::kCopyright, "Copyright", 0x00A9, "\xC2\xA9", "\xC3", "\x93", "", false},  // copyright sign
    {NamedChar::kRegistered, "Registered", 0x00AE, "\xC2\xAE", "\xAA", "", "", false},  // registered sign
    {NamedChar::kOSlashUpper, "OSlashUpper", 0x00D8, "\xC3\x98", "\xA2", "", "", false},  // latin capital letter o with stroke
    {NamedChar::kOSlashLower, "OSlashLower", 0x00F8, "\xC3\xB8", "\xB2", "", "", false},  // latin small letter o with stroke
    {NamedChar::kEth, "Eth", 0x00F0, "\xC3\xB0", "\xBA", "", "", false},  // latin small letter eth
    {NamedChar::kThornLower, "ThornLower", 0x00FE, "\xC3\xBE", "\xB4", "", "", false},  // latin small letter thorn
    {NamedChar::kDegree, "Degree", 0x00B0, "\xC2\xB0", "\xC0", "\x90", "", false},  // degree sign
    {NamedChar::kPlusMinus, "PlusMinus", 0x00B1, "\xC2\xB1", "\xAB", "", "", false},  // plus-minus sign
    {NamedChar::kAcute, "Acute", 0x0301, "\xCC\x81", "\xE2", "", "", false},  // combining acute accent
    {NamedChar::kAngstrom, "Angstrom", 0x030A, "\xCC\x8A", "\xEA", "", "", false},  // combining ring above
    {NamedChar::kCedilla, "Cedilla", 0x0327, "\xCC\xA7", "\xF0", "", "", false},  // combining cedilla
    {NamedChar::kLSlashUpper, "LSlashUpper", 0x0141, "\xC5\x81", "\xA1", "", "", false},  // latin capital letter l with stroke
    {NamedChar::kLSlashLower, "LSlashLower", 0x0142, "\xC5\x82", "\xB1", "", "", false},  // latin small letter l with stroke
    {NamedChar::kFlat, "Flat", 0x266D, "\xE2\x99\xAD", "\xA9", "", "", false},  // music flat sign
    {NamedChar::kDotMiddle, "DotMiddle", 0x00B7, "\xC2\xB7", "\xA8", "", "", false},  // middle dot
    {NamedChar::kOHookUpper, "OHookUpper", 0x01A0, "\xC6\xA0", "\xAC", "", "", false},  // latin capital letter o with horn
    {NamedChar::kOHookLower, "OHookLower", 0x01A1, "\xC6\xA1", "\xBC", "", "", false},  // latin small letter o with horn
    {NamedChar::kUHookLower, "UHookLower", 0x01B0, "\xC6\xB0", "\xBD", "", "", false},  // latin small letter u with horn
    {NamedChar::kUHookUpper, "UHookUpper", 0x01AF, "\xC6\xAF", "\xAD", "", "", false},  // latin capital letter u with horn
    {NamedChar::kAlif, "Alif", 0x02BC, "\xCA\xBC", "\xAE", "", "", false},  // modifier letter apostrophe
    {NamedChar::kAyn, "Ayn", 0x02BB, "\xCA\xBB", "\xB0", "", "", false},  // modifier letter turned comma
    {NamedChar::kIDotless, "IDotless", 0x0131, "\xC4\xB1", "\xB8", "", "", false},  // latin small letter dotless i
    {NamedChar::kLScript, "LScript", 0x2113, "\xE2\x84\x93", "\xC1", "\xA0", "\xBE", false},  // script small l
    {NamedChar::kPressing, "Pressing", 0x2117, "\xE2\x84\x97", "\xC2", "\x92", "", false},  // sound recording copyright
    {NamedChar::kSharp, "Sharp", 0x266F, "\xE2\x99\xAF", "\xC4", "\x94", "", false},  // music sharp sign
    {NamedChar::kQuestionPseudo, "QuestionPseudo", 0x0309, "\xCC\x89", "\xE0", "", "", false},  // combining hook above
    {NamedChar::kDotBelow, "DotBelow", 0x0323, "\xCC\xA3", "\xF2", "", "", false},  // combining dot below
    {NamedChar::kDotBelowDouble, "DotBelowDouble", 0x0324, "\xCC\xA4", "\xF3", "", "", false},  // combining diaeresis below
    {NamedChar::kCircleBelow, "CircleBelow", 0x0325, "\xCC\xA5", "\xF4", "", "", false},  // combining ring below
    {NamedChar::kUnderscoreDouble, "UnderscoreDouble", 0x0333, "\xCC\xB3", "\xF5", "", "", false},  // combining double low line
    {NamedChar::kUnderscore, "Underscore", 0x0332, "\xCC\xB2", "\xF6", "", "", false},  // combining low line
    {NamedChar::kHookLeft, "HookLeft", 0x0326, "\xCC\xA6", "\xF7", "", "", false},  // combining comma below
    {NamedChar::kCedillaRight, "CedillaRight", 0x031C, "\xCC\x9C", "\xF8", "", "", false},  // combining left half ring below
    {NamedChar::kUpadhmaniya, "Upadhmaniya", 0x032E, "\xCC\xAE", "\xF9", "", "", false},  // combining breve below
    {NamedChar::kTildeDoubleLeft, "TildeDoubleLeft", 0xFE22, "\xEF\xB8\xA2", "\xFA", "", "", false},  // combining double tilde left half
    {NamedChar::kTildeDoubleRight, "TildeDoubleRight", 0xFE23, "\xEF\xB8\xA3", "\xFB", "", "", false},  // combining double tilde right half
    {NamedChar::kCommaHighCentered, "CommaHighCentered", 0x0313, "\xCC\x93", "\xFE", "", "", false},  // combining comma above
    {NamedChar::kNonSortBegin, "NonSortBegin", 0x0098, "\xC2\x98", "\x88", "", "", true},  // non-sort begin
    {NamedChar::kJoinerZeroWidth, "JoinerZeroWidth", 0x200D, "\xE2\x80\x8D", "\x8D", "", "", false},  // zero width joiner
    {NamedChar::kNonJoinerZeroWidth, "NonJoinerZeroWidth", 0x200C, "\xE2\x80\x8C", "\x8E", "", "", false},  // zero width non-joiner
    {NamedChar::kDSlashLower, "DSlashLower", 0x0111, "\xC4\x91", "\xB3", "", "", false},  // latin small letter d with stroke
    {NamedChar::kAlpha, "Alpha", 0x03B1, "\xCE\xB1", "\x1B" "ga" "\x1B" "s", "\xAF", "", false},  // greek small letter alpha
    {NamedChar::kBeta, "Beta", 0x03B2, "\xCE\xB2", "\x1B" "gb" "\x1B" "s", "\xBE", "", false},  // greek small letter beta
    {NamedChar::kGamma, "Gamma", 0x03B3, "\xCE\xB3", "\x1B" "gc" "\x1B" "s", "\xBF", "", false},  // greek small letter gamma
    {NamedChar::kSuperscript0, "Superscript0", 0x2070, "\xE2\x81\xB0", "\x1B" "p0" "\x1B" "s", "\xC0", "", false},  // superscript zero
    {NamedChar::kSuperscript1, "Superscript1", 0x00B9, "\xC2\xB9", "\x1B" "p1" "\x1B" "s", "\xC1", "", false},  // superscript one
    {NamedChar::kSuperscript2, "Superscript2", 0x00B2, "\xC2\xB2", "\x1B" "p2" "\x1B" "s", "\xC2", "", false},  // superscript two
    {NamedChar::kSuperscript3, "Superscript3", 0x00B3, "\xC2\xB3", "\x1B" "p3" "\x1B" "s", "\xC3", "", false},  // superscript three
    {NamedChar::kSuperscript4, "Superscript4", 0x2074, "\xE2\x81\xB4", "\x1B" "p4" "\x1B" "s", "\xC4", "", false},  // superscript four
    {NamedChar::kSuperscript5, "Superscript5", 0x2075, "\xE2\x81\xB5", "\x1B" "p5" "\x1B" "s", "\xC5", "", false},  // superscript five
    {NamedChar::kSuperscript6, "Superscript6", 0x2076, "\xE2\x81\xB6", "\x1B" "p6" "\x1B" "s", "\xC6", "", false},  // superscript six
    {NamedChar::kSuperscript7, "Superscript7", 0x2077, "\xE2\x81\xB7", "\x1B" "p7" "\x1B" "s", "\xC7", "", false},  // superscript seven
    {NamedChar::kSuperscript8, "Superscript8", 0x2078, "\xE2\x81\xB8", "\x1B" "p8" "\x1B" "s", "\xC8", "", false},  // superscript eight
    {NamedChar::kSuperscript9, "Superscript9", 0x2079, "\xE2\x81\xB9", "\x1B" "p9" "\x1B" "s", "\xC9", "", false},  // superscript nine
    {NamedChar::kSuperscriptPlus, "SuperscriptPlus", 0x207A, "\xE2\x81\xBA", "\x1B" "p+" "\x1B" "s", "\xCA", "", false},  // superscript plus sign
    {NamedChar::kSuperscriptMinus, "SuperscriptMinus", 0x207B, "\xE2\x81\xBB", "\x1B" "p-" "\x1B" "s", "\xCB", "", false},  // superscript minus
    {NamedChar::kSuperscriptParensLeft, "SuperscriptParensLeft", 0x207D, "\xE2\x81\xBD", "\x1B" "p(" "\x1B" "s", "\xCC", "", false},  // superscript left parenthesis
    {NamedChar::kSuperscriptParensRight, "SuperscriptParensRight", 0x207E, "\xE2\x81\xBE", "\x1B" "p)" "\x1B" "s", "\xCD", "", false},  // superscript right parenthesis
    {NamedChar::kSubscript0, "Subscript0", 0x2080, "\xE2\x82\x80", "\x1B" "b0" "\x1B" "s", "\xD0", "", false},  // subscript zero
    {NamedChar::kSubscript1, "Subscript1", 0x2081, "\xE2\x82\x81", "\x1B" "b1" "\x1B" "s", "\xD1", "", false},  // subscript one
    {NamedChar::kSubscript2, "Subscript2", 0x2082, "\xE2\x82\x82", "\x1B" "b2" "\x1B" "s", "\xD2", "", false},  // subscript two
    {NamedChar::kSubscript3, "Subscript3", 0x2083, "\xE2\x82\x83", "\x1B" "b3" "\x1B" "s", "\xD3", "", false},  // subscript three
    {NamedChar::kSubscript4, "Subscript4", 0x2084, "\xE2\x82\x84", "\x1B" "b4" "\x1B" "s", "\xD4", "", false},  // subscript four
    {NamedChar::kSubscript5, "Subscript5", 0x2085, "\xE2\x82\x85", "\x1B" "b5" "\x1B" "s", "\xD5", "", false},  // subscript five
    {NamedChar::kSubscript6, "Subscript6", 0x2086, "\xE2\x82\x86", "\x1B" "b6" "\x1B" "s", "\xD6", "", false},  // subscript six
    {NamedChar::kSubscript7, "Subscript7", 0x2087, "\xE2\x82\x87", "\x1B" "b7" "\x1B" "s", "\xD7", "", false},  // subscript seven
    {NamedChar::kSubscript8, "Subscript8", 0x2088, "\xE2\x82\x88", "\x1B" "b8" "\x1B" "s", "\xD8", "", false},  // subscript eight
    {NamedChar::kSubscript9, "Subscript9", 0x2089, "\xE2\x82\x89", "\x1B" "b9" "\x1B" "s", "\xD9", "", false},  // subscript nine
    {NamedChar::kSubscriptPlus, "SubscriptPlus", 0x208A, "\xE2\x82\x8A", "\x1B" "b+" "\x1B" "s", "\xDA", "", false},  // subscript plus sign
    {NamedChar::kSubscriptMinus, "SubscriptMinus", 0x208B, "\xE2\x82\x8B", "\x1B" "b-" "\x1B" "s", "\xDB", "", false},  // subscript minus
    {NamedChar::kSubscriptParensLeft, "SubscriptParensLeft", 0x208D, "\xE2\x82\x8D", "\x1B" "b(" "\x1B" "s", "\xDC", "", false},  // subscript left parenthesis
    {NamedChar::kSubscriptParensRight, "SubscriptParensRight", 0x208E, "\xE2\x82\x8E", "\x1B" "b)" "\x1B" "s", "\xDD", "", false},  // subscript right parenthesis
    {NamedChar::kTvyerdiZnak, "TvyerdiZnak", 0x02BA, "\xCA\xBA", "\xB7", "", "", false},  // modifier letter double prime
    {NamedChar::kRightToLeftMarker, "RightToLeftMarker", 0x200F, "\xE2\x80\x8F", "", "", "", false},  // right-to-left mark
    {NamedChar::kLeftToRightMarker, "LeftToRightMarker", 0x200E, "\xE2\x80\x8E", "", "", "", false},  // left-to-right mark
    {NamedChar::kLeftToRightEmbedding, "LeftToRightEmbedding", 0x202A, "\xE2\x80\xAA", "", "", "", false},  // left-to-right embedding
    {NamedChar::kPopDirectionalFormatting, "PopDirectionalFormatting", 0x202C, "\xE2\x80\xAC", "", "", "", false},  // pop directional formatting
    {NamedChar::kZeroWidthJoiner, "ZeroWidthJoiner", 0x200D, "\xE2\x80\x8D", "", "", "", false},  // zero width joiner
    {NamedChar::kZeroWidthNonJoiner, "ZeroWidthNonJoiner", 0x200C, "\xE2\x80\x8C", "", "", "", false},  // zero width non-joiner
    {NamedChar::kRightToLeftEmbedding, "RightToLeftEmbedding", 0x202B, "\xE2\x80\xAB", "", "", "", false},  // right-to-left embedding
    {NamedChar::kLeftToRightOverride, "LeftToRightOverride", 0x202D, "\xE2\x80\xAD", "", "", "", false},  // left-to-right override
    {NamedChar::kRightToLeftOverride, "RightToLeftOverride", 0x202E, "\xE2\x80\xAE", "", "", "", false},  // right-to-left override
    {NamedChar::kSpacingUnderscore, "SpacingUnderscore", 0x005F, "\x5F", "\x5F", "", "", false},  // low line
    {NamedChar::kCircumflexBelow, "CircumflexBelow", 0x032D, "\xCC\xAD", "", "", "", false},  // combining circumflex accent below
    {NamedChar::kTildeBelow, "TildeBelow", 0x0330, "\xCC\xB0", "", "", "", false},  // combining tilde below
    {NamedChar::kSLong, "SLong", 0x017F, "\xC5\xBF", "", "", "", false},  // latin small letter long s
    {NamedChar::kNonSortEnd, "NonSortEnd", 0x009C, "\xC2\x9C", "\x89", "", "", true},  // non-sort end
    {NamedChar::kDelimiter, "Delimiter", 0x001F, "\x1F", "\x1F", "", "", true},  // subfield delimiter
    {NamedChar::kEndOfField, "EndOfField", 0x001E, "\x1E", "\x1E", "", "", true},  // field terminator
    {NamedChar::kEndOfRecord, "EndOfRecord", 0x001D, "\x1D", "\x1D", "", "", true},  // record terminator
    {NamedChar::kFill, "Fill", 0x007C, "\x7C", "\x7C", "", "", true},  // fill character
    {NamedChar::kEscape, "Escape", 0x001B, "\x1B", "\x1B", "", "", true},  // escape
};

constexpr unsigned octet(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// The rows stand in enum order, so an id indexes its own row.
constexpr bool in_enum_order(std::span<const NamedCharacter> table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (static_cast<std::size_t>(table[i].id) != i) return false;
  return true;
}

// Each UTF-8 column spells its code point, which guards against a slip in
// either column.
constexpr bool utf8_spells(std::uint32_t cp, std::string_view u) {
  if (cp < 0x80) return u.size() == 1 && octet(u, 0) == cp;
  if (cp < 0x800) return u.size() == 2 && octet(u, 0) == 0xC0 + (cp >> 6) && octet(u, 1) == 0x80 + (cp & 0x3F);
  return cp < 0x10000 && u.size() == 3 && octet(u, 0) == 0xE0 + (cp >> 12) &&
         octet(u, 1) == 0x80 + ((cp >> 6) & 0x3F) && octet(u, 2) == 0x80 + (cp & 0x3F);
}

constexpr bool utf8_columns_agree(std::span<const NamedCharacter> table) {
  for (const auto& row : table)
    if (!utf8_spells(row.code_point, row.utf8)) return false;
  return true;
}

// Variant forms are single octets, and only characters with a MARC-8 form have them.
constexpr bool variants_well_formed(std::span<const NamedCharacter> table) {
  for (const auto& row : table) {
    if (row.marc8_v.size() > 1 || row.marc8_o.size() > 1) return false;
    if (row.marc8.empty() && (!row.marc8_v.empty() || !row.marc8_o.empty())) return false;
  }
  return true;
}

static_assert(std::size(kNamedCharacters) == static_cast<std::size_t>(NamedChar::kEscape) + 1);
static_assert(in_enum_order(kNamedCharacters));
static_assert(utf8_columns_agree(kNamedCharacters));
static_assert(variants_well_formed(kNamedCharacters));

constexpr bool holds_octet(NamedChar id, char value) {
  const std::string_view form = kNamedCharacters[static_cast<std::size_t>(id)].marc8;
  return form.size() == 1 && form[0] == value;
}
static_assert(holds_octet(NamedChar::kDelimiter, kSubfieldDelimiter));
static_assert(holds_octet(NamedChar::kEndOfField, kFieldTerminator));
static_assert(holds_octet(NamedChar::kEndOfRecord, kRecordTerminator));
static_assert(holds_octet(NamedChar::kFill, kFillCharacter));
static_assert(holds_octet(NamedChar::kEscape, kEscapeCharacter));

}  // namespace

std::span<const NamedCharacter> named_character_table() { return kNamedCharacters; }

const NamedCharacter& named_character(NamedChar id) { return kNamedCharacters[static_cast<std::size_t>(id)]; }

std::string_view marc8_form(NamedChar id, std::string_view character_set) {
  const NamedCharacter& row = named_character(id);
  if (character_set == "V" && !row.marc8_v.empty()) return row.marc8_v;
  if (character_set == "O" && !row.marc8_o.empty()) return row.marc8_o;
  return row.marc8;
}

std::string_view record_output_form(NamedChar id, bool utf8_output, std::string_view output_letter) {
  const NamedCharacter& row = named_character(id);
  if (row.structural) return row.marc8;
  return utf8_output ? row.utf8 : marc8_form(id, output_letter);
}

}  // namespace marc::charobject
