#pragma once

// Shared inside convert/: the MARC-8 code tables and their lookups, the one
// reader of MARC-8 escape sequences, and the work of each direction as free
// functions over plain text. The record object's and the character object's
// members in this folder are thin wrappers over these.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "charobject/char_codec.h"
#include "convert/convert.h"
#include "convert/convert_state.h"

namespace marc::convert {

// The octets of the UTF-8 character that `lead` begins, as a length.
inline std::size_t Utf8Length(unsigned char lead) {
  return static_cast<std::size_t>(charobject::utf8_length_of_lead(lead));
}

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

// One set code as an escape sequence designates it ("s", "g", "(2", ")!E",
// "$1", ...): at most three octets, held in place, so that the codes in
// force are copied at every piece without an allocation or a call.
class Marc8SetCode {
 public:
  Marc8SetCode() = default;
  explicit Marc8SetCode(std::string_view code) { *this = code; }
  // The octets beyond room for four are dropped; no designation has so many.
  Marc8SetCode& operator=(std::string_view code) {
    size_ = 0;
    return append(code);
  }
  Marc8SetCode& assign(std::string_view code) { return *this = code; }
  Marc8SetCode& assign(std::size_t count, char octet) {
    size_ = 0;
    while (count-- > 0) push_back(octet);
    return *this;
  }
  Marc8SetCode& append(std::string_view code) {
    for (const char octet : code) push_back(octet);
    return *this;
  }
  void push_back(char octet) {
    if (size_ < kRoom) octets_[size_++] = octet;
  }
  std::string_view view() const { return {octets_, size_}; }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  // Compared octet by octet: a code is a few octets long, and every piece
  // of a text read compares its codes.
  friend bool operator==(const Marc8SetCode& a, const Marc8SetCode& b) { return a == b.view(); }
  friend bool operator==(const Marc8SetCode& a, std::string_view b) {
    if (a.size_ != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (a.octets_[i] != b[i]) return false;
    }
    return true;
  }

 private:
  static constexpr std::uint8_t kRoom = 4;
  char octets_[kRoom] = {'s'};
  std::uint8_t size_ = 1;
};

// The codes of the G0 and G1 sets in force.
struct Marc8Codes {
  Marc8SetCode g0;
  Marc8SetCode g1;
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

// Marc8ClosingEscapeStart of a text read from the codes `codes` on.
std::size_t ClosingEscapeStartFrom(std::string_view text, const Marc8Codes& codes, bool& other_sets);

// True when the G1 code reads the octets from 0x80 as Extended Latin.
bool IsLatinG1(std::string_view g1);

// Whether a piece read with the G0 code `g0` is read three octets at a time:
// the East Asian set.
inline bool ReadsThreeOctets(std::string_view g0) { return g0 == "$1" || g0 == "$,1"; }

// Calls `visit`(piece, codes, escape, next codes) for each piece of a text
// as CutPiece cuts it, from the codes `current` on (unless given, the
// default sets).
template <class Visit>
void ForEachPiece(std::string_view text, Visit&& visit, Marc8Codes current = Marc8Codes()) {
  Marc8Codes next;
  std::string_view piece;
  std::string_view escape;
  while (!text.empty()) {
    CutPiece(text, piece, escape, current, next);
    visit(piece, static_cast<const Marc8Codes&>(current), escape, static_cast<const Marc8Codes&>(next));
    current = next;
  }
}

// ---------------------------------------------------------------------------
// MARC-8 to UTF-8 (marc8_to_utf8.cpp)

// One MARC-8 character (one octet, three for EACC) in the set `set_code`, read
// in the 8-bit set `set_letter`. Returns false, `utf8` empty, when the
// character has no UTF-8 form; `changed` tells whether `utf8` differs from the
// character looked up (after a shift between G0 and G1 octets).
bool TranslateOneCharacter(std::string_view set_letter, std::string_view set_code,
                           std::string_view character, std::string& utf8, bool& changed);

// A numeric reference that the reader of a piece decodes: "&#x", the digits
// of a character a field may hold and ";" within eight digits.
struct PieceReference {
  char32_t code_point;
  std::size_t length;  // from the "&" to the ";"
};
// The reference that begins at `at` of `piece`; nothing where none does.
std::optional<PieceReference> ReadPieceReference(std::string_view piece, std::size_t at);

// What the reader of a piece read three octets at a time (ReadsThreeOctets)
// takes as one step at `at`: a reference, a subfield delimiter with its code,
// or three octets, fewer where the piece ends first. Its length.
std::size_t ThreeOctetStepLength(std::string_view piece, std::size_t at);

// What the field and piece translators share: the 8-bit set letter the record
// is held in, the classes of the UTF-8 marks, and the pending marks.
struct Marc8Reading {
  std::string_view set_letter;
  const MarkClasses& classes;
  PendingMarks& pending;
};

// Where the run of plain octets of `text` that begins at `from` ends: graphic
// ASCII other than "&", the octets that Basic Latin reads as themselves and
// that no reference begins with. `text.size()` when the run reaches its end.
std::size_t PlainRunEnd(std::string_view text, std::size_t from);
// The same run, of which subfield delimiters are part too.
std::size_t PlainOrDelimiterRunEnd(std::string_view text, std::size_t from);

// Whether eight octets held in a word hold one that is not plain. Exact for
// the word as a whole: a borrow or carry out of one octet can flag the next
// only when that one is not plain already.
inline bool HoldsOctetThatIsNotPlain(std::uint64_t octets) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  const std::uint64_t high = octets & kHighs;                            // 0x80 and up
  const std::uint64_t control = (octets - kOnes * 0x20) & ~octets & kHighs;  // below 0x20
  const std::uint64_t del = (octets + kOnes) & kHighs;  // 0x7F, where all are below 0x80
  const std::uint64_t others = octets ^ (kOnes * static_cast<unsigned char>('&'));
  const std::uint64_t ampersand = (others - kOnes) & ~others & kHighs;
  return (high | control | del | ampersand) != 0;
}

// Whether one octet is plain: graphic ASCII other than "&".
inline bool IsPlainOctet(char c) { return c >= 0x20 && c <= 0x7E && c != '&'; }

#if defined(__SSE2__)
// The sixteen octets from `at`, each all ones where it is not plain.
inline __m128i OctetsThatAreNotPlain(const char* at) {
  // Adding 0x60 takes 0x20 to 0x7E to -128 to -34 as signed octets, and
  // every other octet above -34.
  const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return _mm_or_si128(_mm_cmpgt_epi8(_mm_add_epi8(octets, _mm_set1_epi8(0x60)), _mm_set1_epi8(-34)),
                      _mm_cmpeq_epi8(octets, _mm_set1_epi8('&')));
}
#endif

// PlainRunEnd(text, 0) == text.size(): whether every octet of `text` is
// plain, at less cost for the short texts most subfields hold. No octet
// outside the text is read.
inline bool IsPlainText(std::string_view text) {
  const std::size_t n = text.size();
  const char* const p = text.data();
  if (n >= 16) {
#if defined(__SSE2__)
    // Sixteen octets at a time, the last sixteen overlapping those before;
    // one answer for all of them.
    __m128i others = OctetsThatAreNotPlain(p + n - 16);
    for (std::size_t at = 0; at + 16 < n; at += 16) others = _mm_or_si128(others, OctetsThatAreNotPlain(p + at));
    return _mm_movemask_epi8(others) == 0;
#else
    return PlainRunEnd(text, 0) == n;
#endif
  }
  std::uint64_t octets = 0;
  if (n >= 8) {
    // The first eight octets and the last eight, which cover the others.
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::memcpy(&first, p, sizeof first);
    std::memcpy(&last, p + n - sizeof last, sizeof last);
    return !HoldsOctetThatIsNotPlain(first) && !HoldsOctetThatIsNotPlain(last);
  }
  if (n >= 4) {
    // The first four and the last four, in one word.
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, p, sizeof first);
    std::memcpy(&last, p + n - sizeof last, sizeof last);
    octets = first | std::uint64_t{last} << 32;
  } else if (n > 0) {
    // The first, the middle and the last octet (of one to three) in a word
    // of blanks.
    const auto octet = [p](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(p[at])}; };
    octets = 0x2020202020000000 | octet(0) | octet(n / 2) << 8 | octet(n - 1) << 16;
  } else {
    return true;
  }
  return !HoldsOctetThatIsNotPlain(octets);
}

// What the codes `g0` and `g1` in force make of the octets of a piece, read
// in the 8-bit set `set_letter`: worked out once for every piece read with
// them.
struct PieceSets {
  Selector selector0;
  Selector selector1;
  const Utf8Octets* table0 = nullptr;  // OctetTable of each selector
  const Utf8Octets* table1 = nullptr;
  bool three_octets = false;        // G0 is East Asian
  bool variant_v = false;           // the set letter is "V"
  bool g0_keeps_delimiter = false;  // G0 is Basic Latin, unshifted
  bool delimiter_as_itself = false;  // ... and its table gives the delimiter itself
  // Plain octets and delimiters go out in runs (PlainOrDelimiterRunEnd);
  // where false, each delimiter is a step of its own. Either gives the same.
  bool runs_take_delimiters = false;
};
PieceSets PieceSetsFor(std::string_view g0, std::string_view g1, std::string_view set_letter);
// PieceSetsFor(codes.g0, codes.g1, set_letter), kept from one call to the
// next for the last few codes asked (in each thread): the reference stays
// good until four other codes have been asked.
const PieceSets& RememberedPieceSetsFor(const Marc8Codes& codes, std::string_view set_letter);

// Translates one piece read with the codes `g0` and `g1` and appends it to
// `out`, every combining mark behind the character that follows it. Sets
// `changed` when a character differs from its octets and `error` when octets
// have no UTF-8 form (they go out as the placeholder).
void TranslatePieceTo(const Marc8Reading& reading, std::string_view g0, std::string_view g1,
                      std::string_view piece, std::string& out, bool& changed, bool& error);
// The same with the sets of those codes (PieceSetsFor) made already.
void TranslatePieceTo(const Marc8Reading& reading, const PieceSets& sets, std::string_view piece,
                      std::string& out, bool& changed, bool& error);

// Decodes the numeric character references "&#x" digits ";" (in any letter
// case) that a translated field still holds, scanning from its end.
void DecodeNumericReferences(std::string& text);

// 0 for none, 1 or 2: the indicator that counts the nonfiling characters of a
// field of `tag` in a record of format letter `format`.
int NonfilingIndicator(std::string_view format, std::string_view tag);

// The marks of Extended Latin with their classes: the reader of a subfield's
// data carries those over an escape sequence.
const MarkClasses& LatinMarkClasses();

// Appends the UTF-8 of the pieces of `work`, read from the codes `current`
// on, to `out`: the marks of Extended Latin that end a piece go behind the
// next piece's first character (behind the text, at its end). Sets `error`
// when a character has no UTF-8 form. When `first_piece_end` is not null it
// receives where the first piece's UTF-8 ends in `out`: what follows it is
// the same wherever in a text that piece stands with the codes `current` in
// force (marks carried into the piece change only the piece's own UTF-8).
void TranslatePiecesToUtf8(const Marc8Reading& reading, std::string_view work, Marc8Codes current,
                           std::string& out, bool& error, std::size_t* first_piece_end);

// Translates a whole field (indicators and text in the record's MARC form).
// `lc_pattern` applies the right-to-left pattern of 880 fields, with `rlm` as
// the right-to-left mark. `changed` and `error` are only ever set.
void TranslateFieldToUtf8(const Marc8Reading& reading, std::string_view format,
                          std::string_view tag, std::string& indicators, std::string& field,
                          bool lc_pattern, std::string_view rlm, bool& changed, bool& error);

// Hexadecimal digit pairs to octets; an odd count of digits reads a "0" first.
std::string HexToOctets(std::string_view hex);

// A Latin MARC-8 text to UTF-8 in one pass, with its own tables: Basic Latin,
// Extended Latin, the superscript, subscript and Greek symbol escapes and the
// reading of the variant V (`set_letter` "V").
std::string LatinMarc8ToUtf8(std::string_view in, std::string_view set_letter);

// ---------------------------------------------------------------------------
// The right-to-left pattern of 880 fields (right_to_left_pattern.cpp)

// The right-to-left pattern of a Hebrew or Arabic 880 field; any other field
// comes back unchanged.
std::string LcPattern(std::string_view tag, std::string_view field, std::string_view rlm);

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
// UTF-8 to MARC-8 (utf8_to_marc8.cpp)

// One pair of the UTF-8 to MARC-8 tables: a character, its octet, and the
// one-character code of the set the octet belongs to ("1" Latin, "3"
// subscripts, "4" superscripts, "5" Hebrew, "6" and ":" Cyrillic, "7" and
// ";" Arabic, "8" Greek). The octets of ":" and ";" are those of G1.
// `combining_class` is the row's class in the code table, 0 for a position
// that is no combining mark.
struct Utf8ToMarc8Row {
  char32_t ucs;
  std::uint8_t octet;
  char set_code;
  std::uint8_t combining_class = 0;
};

// The main table, made once from the code tables (the inverse of their
// positions over the characters MARC-8 output writes), ascending by
// character; and the rows the variants V and O look up first.
std::span<const Utf8ToMarc8Row> Utf8ToMarc8MainRows();
std::span<const Utf8ToMarc8Row> Utf8ToMarc8VariantVRows();
std::span<const Utf8ToMarc8Row> Utf8ToMarc8VariantORows();

// The MARC-8 form of one character: one octet, three for EACC, none for the
// direction marks.
struct Marc8Form {
  char set_code = '1';
  std::uint8_t size = 0;
  std::uint8_t combining_class = 0;
  char octets[3] = {};
  std::string_view view() const { return {octets, size}; }
};

// The form of a code point written in the 8-bit set `set_letter` ("V" and
// "O" have octets of their own for a few characters); false when MARC-8 has
// none. A precomposed letter has none: it is written decomposed.
bool CodePointToMarc8(char32_t code_point, std::string_view set_letter, Marc8Form& form);

// What the writer of MARC-8 text shares with its caller: the 8-bit set
// written, the classes of the UTF-8 combining marks (the record's list, which
// the reader of MARC-8 orders by too) and the pending marks.
struct Marc8Writing {
  std::string_view set_letter;
  const MarkClasses& classes;
  PendingMarks& pending;
};

// Appends the MARC-8 form of one UTF-8 text (a subfield with its delimiter and
// code), every run of another set behind its escape sequence and the text
// closed by an escape back to the default sets. Sets `changed` when a
// character takes another form and `error` when one has none (written as its
// numeric reference). For an 880 field `distinct` gathers each set code met
// once, as " X ", in the order met from the end, and `sequence` receives the
// code of every base character in text order; both may be null otherwise.
void TranslateTextToMarc8(const Marc8Writing& writing, bool is_880, std::string_view utf8,
                          std::string& out, bool& changed, bool& error, std::string* distinct,
                          std::string* sequence);

// Blanks, digits and punctuation between two runs of Hebrew, Cyrillic or
// Arabic in an 880 text join the run, where the script's set holds them.
void AdjustEscapesOf880(std::string& marc8);

// Which kinds of octets a text holds: 0x20 to 0x2F, 0x30 to 0x3F, any other.
struct EscapeByteClasses {
  bool punctuation = false;
  bool digits_and_signs = false;
  bool other = false;
};
EscapeByteClasses ClassifyEscapeBytes(std::string_view text);

// The escape designation of a one-character set code; any other code as it
// is.
std::string ShortCodeToDesignation(std::string_view code);

// The designations of the scripts among the blank-separated set codes, each
// behind `prefix`: "(2", "(N", "(3", "(S", "$1" for the codes "5" to "9", a
// two-character token as it is, nothing for any other token.
std::string ScriptCodesToDesignations(std::string_view codes, std::string_view prefix);

// One field of a UTF-8 record in MARC-8, subfield by subfield; in an 880
// field the escapes are rearranged, the script code of subfield 6 written and
// the sets met added to `distinct`. `changed` and `error` are only ever set.
void TranslateFieldToMarc8(const Marc8Writing& writing, std::string_view tag, std::string& text,
                           bool& changed, bool& error, std::string& distinct);

// Whether a data field can change in MARC-8: false when its codes and texts
// hold only graphic ASCII.
bool NeedsMarc8Writing(std::string_view text);

// ---------------------------------------------------------------------------
// Windows code page 1252 (code_page_1252.cpp)

// A code page 1252 text in the output form of a record: UTF-8 when
// `utf8_output`, otherwise MARC-8 in the 8-bit set `set_letter`. ASCII stays;
// letters become base letter and mark, special characters the named
// characters of the output set, the rest ASCII substitutes or nothing.
std::string CodePage1252ToOutput(std::string_view in, bool utf8_output, std::string_view set_letter);

// A UTF-8 text in code page 1252: a letter followed by a mark becomes the
// precomposed letter where the code page has one; a character it lacks
// becomes its numeric reference. `error` is set when one was written.
std::string Utf8ToCodePage1252(std::string_view utf8, bool& error);

// ---------------------------------------------------------------------------
// A text in an 8-bit set to UTF-8 in place (eight_bit_text_to_utf8.cpp)

// A text held in an 8-bit set (`reading.set_letter`) to UTF-8 octet by octet:
// Basic Latin as it is, the special characters, signs and marks of that set,
// the Greek symbol, subscript and superscript runs, and the runs of the other
// scripts through their code tables. Octets without a character and escape
// sequences give nothing. `changed` is set when a character was written or a
// mark moved.
void SpecialScriptToUtf8(const Marc8Reading& reading, std::string& text, bool& changed);

// ---------------------------------------------------------------------------
// Screen-font forms (screen_font.cpp)

// A text in the variant V in the form of the 8-bit screen font: labels and
// screen octets for the variant's own characters, 0xDF for the delimiter, and
// combining marks behind their base letter (marks above first).
std::string VariantVToScreenFont(std::string_view v_text);
// The way back, to the variant V; labels stay text.
std::string ScreenFontToVariantV(std::string_view screen_text);

// ---------------------------------------------------------------------------
// Script detection (script_detection.cpp)

// True when the UTF-8 text holds a character of a script other than Latin;
// appends to `letters` the letter of each script met that it does not hold
// yet (in any letter case): "G", "R", "H", "A", "K", "J", "C" or "Z".
bool CharacterizeVernacular(std::string_view text, std::string& letters);

// True when the UTF-8 text holds Hebrew or Arabic, or a direction control
// other than U+202C.
bool HasRightToLeftCharacters(std::string_view text);

// ---------------------------------------------------------------------------
// Repertoire classes (marc8_repertoire.cpp)

// The MARC-8 repertoire class of a code point: "1", "3", "5", "6", "7", "8"
// or "?".
char RepertoireClassOf(char32_t code_point);

}  // namespace marc::convert
