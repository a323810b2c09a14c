#pragma once

// Shared inside convert/: the MARC-8 code tables and their lookups, the one
// reader of MARC-8 escape sequences, and the work of each direction as free
// functions over plain text. The record object's and the character object's
// members in this folder are thin wrappers over these.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "convert/convert_state.h"

namespace marc::convert {

// ---------------------------------------------------------------------------
// Code tables (marc8_tables.cpp; data generated into marc8_tables.inc)

// Where a row's code point comes from.
enum class RowOrigin : std::uint8_t {
  kPublished,    // the code table's own code point
  kAlternative,  // the alternative code point the code table gives
  kAddition,     // a position the code table leaves empty
  kVariantV,     // the Latin table as the 8-bit variant V reads it
};

// One position of a single-octet graphic set. `combining_class` is the
// canonical combining class of a position the code table marks as a combining
// mark, 0 for every other position.
struct Marc8Row {
  std::uint8_t octet;
  char32_t ucs;
  RowOrigin origin;
  std::uint8_t combining_class;
};

// One East Asian character: its three octets read as a big-endian number.
struct EaccRow {
  std::uint32_t code;
  char32_t ucs;
};

enum class Marc8Table : std::uint8_t {
  kNone,
  kLatin,  // Basic Latin and Extended Latin in one table
  kGreekSymbols,
  kSubscripts,
  kSuperscripts,
  kBasicHebrew,
  kBasicCyrillic,
  kExtendedCyrillic,
  kBasicArabic,
  kExtendedArabic,
  kBasicGreek,
  kEacc,
};

// The rows of a single-octet table in its plain form, ascending by octet;
// empty for kNone and kEacc.
std::span<const Marc8Row> Marc8Rows(Marc8Table table);
// The positions that the 8-bit variant V reads otherwise in the Latin table.
std::span<const Marc8Row> LatinVariantVRows();
// Every EACC pair, ascending by code.
std::span<const EaccRow> EaccRows();
// The date of the code tables the rows come from.
std::string_view Marc8CodeTablesVersion();

// The UTF-8 octets of one table position; empty when the position is unused.
struct Utf8Octets {
  std::uint8_t size = 0;
  std::uint8_t combining_class = 0;  // of a combining mark, as its row gives it
  char octets[4] = {};
  constexpr std::string_view view() const { return {octets, size}; }
  constexpr bool empty() const { return size == 0; }
};

// The 256 positions of a single-octet table, indexed by octet; the Latin
// table in the reading of the variant V when `variant_v`. Every position of
// kNone and kEacc is empty.
const Utf8Octets* OctetTable(Marc8Table table, bool variant_v);
// One octet of such a table.
inline const Utf8Octets& LookupOctet(Marc8Table table, bool variant_v, unsigned char octet) {
  return OctetTable(table, variant_v)[octet];
}
// The character of an EACC code; empty when the table does not hold it.
Utf8Octets LookupEacc(std::uint32_t code);

// How a set code picks its table: the table, and what is added to the first
// octet of a character before the look-up (a set designated as G0 read by the
// octets of its G1 form, or the other way round).
struct Selector {
  Marc8Table table = Marc8Table::kNone;
  int shift = 0;
};
// The selector of a set code ("1", "s", "(B", ")N", "$1", ...); kNone for a
// code that names no table.
Selector SelectorFor(std::string_view set_code);

// ---------------------------------------------------------------------------
// MARC-8 escape sequences (marc8_escapes.cpp)

// The codes of the G0 and G1 sets in force.
struct Marc8Codes {
  std::string g0 = "s";
  std::string g1 = "s";
};

// "(B" and ")B" read as "s"; every other code as it is.
std::string NormalizedSetCode(std::string_view code);

// Reads the designation that follows an escape octet: `after` is the text
// behind the escape. Changes the codes the sequence designates and returns how
// many octets of `after` belong to the sequence (0 when `after` is empty).
std::size_t ReadDesignation(std::string_view after, Marc8Codes& codes);

// Cuts the next piece off the front of `work`: the text up to the next escape
// sequence, or up to a subfield delimiter where a set other than Basic Latin
// ends with its subfield. On return `piece` holds the piece, `escape` the
// escape sequence read behind it (empty when none), `work` the rest, and
// `next` the codes for the following piece. Every call takes at least one
// octet off a non-empty `work`.
void CutPiece(std::string_view& work, std::string_view& piece, std::string_view& escape,
              const Marc8Codes& current, Marc8Codes& next);

// True when the G1 code reads the octets from 0x80 as Extended Latin.
bool IsLatinG1(std::string_view g1);

// ---------------------------------------------------------------------------
// MARC-8 to UTF-8 (marc8_to_utf8.cpp)

// One MARC-8 character (one octet, three for EACC) in the set `set_code`, read
// in the 8-bit set `set_letter`. Returns false, `utf8` empty, when the
// character has no UTF-8 form; `changed` tells whether `utf8` differs from the
// character looked up (after a shift between G0 and G1 octets).
bool TranslateOneCharacter(std::string_view set_letter, std::string_view set_code,
                           std::string_view character, std::string& utf8, bool& changed);

// The placeholder of MARC-8 octets without a UTF-8 character.
std::string UntranslatableMarker(std::string_view octets);

// What the field and piece translators share: the 8-bit set letter the record
// is held in, the classes of the UTF-8 marks, and the pending marks.
struct Marc8Reading {
  std::string_view set_letter;
  const MarkClasses& classes;
  PendingMarks& pending;
};

// Translates one piece read with the codes `g0` and `g1` and appends it to
// `out`. Sets `changed` when a character differs from its octets and `error`
// when octets have no UTF-8 form (they go out as the placeholder).
void TranslatePieceTo(const Marc8Reading& reading, std::string_view g0, std::string_view g1,
                      std::string_view tag, std::string_view piece, std::string& out,
                      bool& changed, bool& error);

// Decodes the numeric character references "&#x" digits ";" (in any letter
// case) that a translated field still holds, scanning from its end.
void DecodeNumericReferences(std::string& text);

// 0 for none, 1 or 2: the indicator that counts the nonfiling characters of a
// field of `tag` in a record of format letter `format`.
int NonfilingIndicator(std::string_view format, std::string_view tag);

// Translates a whole field (indicators and text in the record's MARC form).
// `lc_pattern` applies the right-to-left pattern of 880 fields, with `rlm` as
// the right-to-left mark. `changed` and `error` are only ever set.
void TranslateFieldToUtf8(const Marc8Reading& reading, std::string_view format,
                          std::string_view tag, std::string& indicators, std::string& field,
                          bool lc_pattern, std::string_view rlm, bool& changed, bool& error);

// The right-to-left pattern of a Hebrew or Arabic 880 field; any other field
// comes back unchanged.
std::string LcPattern(std::string_view tag, std::string_view field, std::string_view rlm);

// Hexadecimal digit pairs to octets; an odd count of digits reads a "0" first.
std::string HexToOctets(std::string_view hex);

// A Latin MARC-8 text to UTF-8 in one pass, with its own tables: Basic Latin,
// Extended Latin, the superscript, subscript and Greek symbol escapes and the
// reading of the variant V (`set_letter` "V").
std::string LatinMarc8ToUtf8(std::string_view in, std::string_view set_letter);

// ---------------------------------------------------------------------------
// Between "M", "O" and "V" (marc8_variants.cpp)

// Fills `state` for direction 0 to 5 ("M2O", "M2V", "O2M", "O2V", "V2M",
// "V2O"); a number outside 0 to 5 changes nothing, and the direction already
// held is not built again.
void SetUpVariantTable(TranslationState& state, int direction);

// Translates the Latin octets of a MARC-8 text by the table in `state`; text
// in the runs of other scripts stays as it is. With `fold_runs` (the
// directions to "V" outside 880 fields) the Greek symbol, subscript and
// superscript runs become the single octets of "V". Returns true when the
// text changed in more than its escape sequences.
bool TranslateVariantText(const TranslationState& state, bool fold_runs, std::string& text);

// ---------------------------------------------------------------------------
// Repertoire classes (marc8_repertoire.cpp)

// The MARC-8 repertoire class of a code point: "1", "3", "5", "6", "7", "8"
// or "?".
char RepertoireClassOf(char32_t code_point);

}  // namespace marc::convert
