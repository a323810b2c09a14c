#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The named special characters of cataloguing text, each in its UTF-8 form and
// its MARC-8 form, with the single-octet forms of the two 8-bit variants of
// MARC-8 ("V" and "O") where those differ. The character object and the record
// object both give their named characters from this one table.
namespace marc::charobject {

// MARC structural octets, the same in MARC-8 and UTF-8 records.
inline constexpr char kSubfieldDelimiter = '\x1F';
inline constexpr char kFieldTerminator = '\x1E';
inline constexpr char kRecordTerminator = '\x1D';
inline constexpr char kFillCharacter = '|';
inline constexpr char kEscapeCharacter = '\x1B';

// One value per named character. The record object's "TverdiiZnak" is
// kTvyerdiZnak; JoinerZeroWidth and ZeroWidthJoiner (and the two non-joiners)
// are the same character under two names.
enum class NamedChar : std::uint8_t {
  kUmlaut,
  kCircumflex,
  kHacek,
  kOEUpper,
  kAEUpper,
  kGrave,
  kMiagkiiZnak,
  kTilde,
  kOELower,
  kAELower,
  kExclamationInverted,
  kQuestionInverted,
  kMacron,
  kBreve,
  kDotAbove,
  kLigatureLeft,
  kLigatureRight,
  kCommaHighOffCenter,
  kAcuteDouble,
  kCandrabindu,
  kHookRight,
  kBritishPound,
  kDSlashUpper,
  kThornUpper,
  kCopyright,
  kRegistered,
  kOSlashUpper,
  kOSlashLower,
  kEth,
  kThornLower,
  kDegree,
  kPlusMinus,
  kAcute,
  kAngstrom,
  kCedilla,
  kLSlashUpper,
  kLSlashLower,
  kFlat,
  kDotMiddle,
  kOHookUpper,
  kOHookLower,
  kUHookLower,
  kUHookUpper,
  kAlif,
  kAyn,
  kIDotless,
  kLScript,
  kPressing,
  kSharp,
  kQuestionPseudo,
  kDotBelow,
  kDotBelowDouble,
  kCircleBelow,
  kUnderscoreDouble,
  kUnderscore,
  kHookLeft,
  kCedillaRight,
  kUpadhmaniya,
  kTildeDoubleLeft,
  kTildeDoubleRight,
  kCommaHighCentered,
  kNonSortBegin,
  kJoinerZeroWidth,
  kNonJoinerZeroWidth,
  kDSlashLower,
  kAlpha,
  kBeta,
  kGamma,
  kSuperscript0,
  kSuperscript1,
  kSuperscript2,
  kSuperscript3,
  kSuperscript4,
  kSuperscript5,
  kSuperscript6,
  kSuperscript7,
  kSuperscript8,
  kSuperscript9,
  kSuperscriptPlus,
  kSuperscriptMinus,
  kSuperscriptParensLeft,
  kSuperscriptParensRight,
  kSubscript0,
  kSubscript1,
  kSubscript2,
  kSubscript3,
  kSubscript4,
  kSubscript5,
  kSubscript6,
  kSubscript7,
  kSubscript8,
  kSubscript9,
  kSubscriptPlus,
  kSubscriptMinus,
  kSubscriptParensLeft,
  kSubscriptParensRight,
  kTvyerdiZnak,
  kRightToLeftMarker,
  kLeftToRightMarker,
  kLeftToRightEmbedding,
  kPopDirectionalFormatting,
  kZeroWidthJoiner,
  kZeroWidthNonJoiner,
  kRightToLeftEmbedding,
  kLeftToRightOverride,
  kRightToLeftOverride,
  kSpacingUnderscore,
  kCircumflexBelow,
  kTildeBelow,
  kSLong,
  kNonSortEnd,
  kDelimiter,
  kEndOfField,
  kEndOfRecord,
  kFill,
  kEscape,
};

struct NamedCharacter {
  NamedChar id;
  std::string_view name;      // the member names without "Marc8", "Utf8" or "Marc"
  std::uint32_t code_point;   // the character of the UTF-8 form
  std::string_view utf8;      // UTF-8 octets of code_point
  std::string_view marc8;     // standard MARC-8 octets; "" where MARC-8 has no form
  std::string_view marc8_v;   // the one octet under "V" where it differs, else ""
  std::string_view marc8_o;   // the one octet under "O" where it differs, else ""
  bool structural;            // the record object gives the MARC-8 octets in every output set
};

// Every named character, in the order of NamedChar.
std::span<const NamedCharacter> named_character_table();

// The row of `id`.
const NamedCharacter& named_character(NamedChar id);

// The MARC-8 form of `id` for the character set letter `character_set`: the
// "V" octet when the letter is exactly "V" and the character has one, the "O"
// octet likewise for "O", otherwise the standard form. Any other text, "v" or
// " V" or "" among them, selects the standard form. "" where MARC-8 has no form.
std::string_view marc8_form(NamedChar id, std::string_view character_set);

// The form of `id` for a record written in `output_letter`: the UTF-8 octets
// when `utf8_output`, otherwise marc8_form(id, output_letter), so a character
// that exists only in UTF-8 gives "" then. Structural characters and the
// non-sort marks give their MARC-8 octets whatever the output set.
std::string_view record_output_form(NamedChar id, bool utf8_output, std::string_view output_letter);

}  // namespace marc::charobject
