#pragma once

#include <optional>
#include <string>
#include <string_view>

// Decomposition and substitution of characters in UTF-8 text, as plain
// functions over octet strings. The record object and the character object
// give them as members; other folders may call them directly.
//
// All of them read only well-formed UTF-8: an ill-formed octet (a stray
// continuation octet, a lead octet without its continuation octets, an
// overlong form, a surrogate) is never looked up and passes through as it
// is, octet for octet, and so does every character beyond U+FFFF. None of
// them writes a MARC structural character (1D, 1E, 1F) that was not in the
// input, and valid UTF-8 in gives valid UTF-8 out.
namespace marc::decompose {

// The replacement of the first character of `text` under the one-character
// table: a precomposed Latin letter (and the Cyrillic short i) as its base
// letter followed by its combining marks, and a few typographic characters
// (dashes, quotation marks, the soft hyphen, ligatures of Latin letters) in
// plain form; the soft hyphen gives the empty text. Nothing for an empty
// text, an ASCII or ill-formed first character, and every character without
// a row; only the first character counts. The letters with horn stay whole.
std::optional<std::string_view> DecomposedCharacter(std::string_view text);

// `text` with every character that has a row in the one-character table
// replaced, but those that `keep`, when given, holds on to (it is handed the
// octets of one such character). True, with the result in `out`, when
// anything was replaced; false, with `out` left alone, when the text stays
// as it is.
bool DecomposeText(std::string_view text, std::string& out,
                   bool (*keep)(std::string_view character) = nullptr);

// `text` with every special Latin or IPA letter of the plain-letter table
// replaced by the one or two ASCII letters it is built on. Precomposed letters
// of U+00C0 to U+017F and U+1E00 to U+1EFF are not in the table.
// `per_character`, when given, is called once for every character (every
// octet that is not a continuation octet, and a continuation octet that
// begins the text) and once more at the end.
std::string SubstitutePlainLetters(std::string_view text, void (*per_character)() = nullptr);

// `text` without its nonspacing marks (general category "Mn"); spacing and
// enclosing marks, precomposed letters and characters without a category
// stay.
std::string RemoveNonspacingMarks(std::string_view text);

// The compatibility decomposition of one character, one level deep and
// without its tag (U+FB01 gives "fi", U+00BD gives "1", U+2044, "2"), or a
// plain-letter substitute for eighteen letters Unicode does not decompose
// (U+00C6 gives "AE"). A character without a row, and a character beyond
// U+FFFF, comes back unchanged; "" gives "". The text is looked up by its key
// (its last four octets at most, read as one big-endian number), so zero
// octets in front of a character do not stop the match.
std::string CompatibilityDecomposition(std::string_view text);

}  // namespace marc::decompose
