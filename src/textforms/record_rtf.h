#pragma once

// Record text written in the record RTF vocabulary, and read back from it.
// The vocabulary: the subfield delimiter as "\u8225?" followed by its code,
// "\", "{" and "}" as "\u92?", "\u123?" and "\u125?", every character from
// U+0080 up as "\u", its UTF-16 unit in decimal and "?" (two such escapes,
// high surrogate first, beyond U+FFFF), every other octet as itself. Readers
// accept "\u123 " and "\u125 ", closed by a blank, as well: older files hold
// them.

#include <string>
#include <string_view>

namespace marc::textforms {

// What TranslateRTF2Marc's `lfCharSet` names: the character set of the font
// the text was typed in, by its Windows number.
inline constexpr int kHebrewCharSet = 177;
inline constexpr int kArabicCharSet = 178;

// The RTF body of UTF-8 record text. Each character is taken as its lead
// octet announces it (a text ending inside a character gives the octets that
// are there). A delimiter's code is written as itself when it is a printable
// ASCII octet other than "\", "{" and "}"; any other code is written as the
// character it is. The body is 7-bit unless the text holds control or stray
// octets, which go out as they are.
std::string Utf8TextToRecordRtf(std::string_view utf8_text);

// "\u", `unit` in decimal and "?": one UTF-16 unit, for a character up to U+FFFF.
void AppendRtfUnicodeEscape(std::string& rtf, char32_t unit);

// `text` with "\\", "{" and "}" written as the vocabulary writes them and
// every other octet as it is: for text that is already display text (the
// hexadecimal display, tags, indicators, fixed-field values) inside RTF.
std::string EscapeRtfSpecials(std::string_view text);

// The one-field RTF document with the body at `points` points ("\fs" with
// twice the size). Error 6 when twice the size does not fit a signed 16-bit
// number.
std::string OneFieldRtfDocument(std::string_view body, int points);

// The whole-record RTF document around `body`, with a style sheet, fonts 0
// (Arial Unicode MS) and 1 (Courier New), a colour table and a hanging
// indent of `points` points. Error 6 when 100 times the size does not fit a
// signed 16-bit number, checked before anything is written.
std::string WholeRecordRtfDocument(std::string_view body, int points);

// Throws error 6 with `source` when twice `points` (or, with
// `whole_record`, 100 times `points`) does not fit a signed 16-bit number.
void CheckRtfFontSize(int points, bool whole_record, const char* source);

// Record text from the RTF of one display line: what stands between the
// first "\fs" control word (with the control words and the blank that end
// its group of markup) and the first "\par", without blanks at its ends.
// With `utf8_output` false the text comes back as it stands; otherwise its
// escapes become UTF-8: "\u8225?" the delimiter, other "\uN" the character of
// the UTF-16 unit N (a negative N counts from 65536; two units of a surrogate
// pair one character), "\'hh" the character of the octet in the code page of
// `char_set` (1255 for 177, 1256 for 178, 1252 otherwise; Latin-1 where the
// code page has none), and "\\", "\{", "\}" their characters. Any other
// markup stays as it is. Escaped text is never read again. An escape never
// gives NUL or a structural octet of MARC: those, and a lone surrogate, give
// U+FFFD. An N below -32768 or above 65535 is error 5 when a "?" or a blank
// stands within 20 octets from the backslash of its "\u"; without one, that
// backslash comes back as "?" and the rest as text. N may carry a plus sign.
std::string RecordRtfToText(std::string_view rtf, int char_set, bool utf8_output);

}  // namespace marc::textforms
