#pragma once

// Fixed character tables of the record object, read by the case operations,
// the comparison forms, the character-set conversion and the display forms.
// Octets are MARC-8 unless a name says UTF-8.

#include <string_view>

namespace marc::recordstore {

inline constexpr std::string_view kLowerAsciiLetters = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view kUpperAsciiLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Upper- and lower-case special letters, paired by position.
inline constexpr std::string_view kMarc8UpperSpecials = "\xA1\xA2\xA3\xA4\xA5\xA6\xAC\xAD";
inline constexpr std::string_view kMarc8LowerSpecials = "\xB1\xB2\xB3\xB4\xB5\xB6\xBC\xBD";
inline constexpr std::string_view kCurrencySigns = "$\xB9";
inline constexpr std::string_view kMathSigns = "+-=\xAB";
inline constexpr std::string_view kUtf8RightHalfRing = "\xCA\xBE";      // U+02BE
inline constexpr std::string_view kUtf8ModifierApostrophe = "\xCA\xBC";  // U+02BC
inline constexpr std::string_view kDoubleQuote = "\x22";

// Screen-font forms, paired by position.
inline constexpr std::string_view kScreenFontChars =
    "\xC1\xC2\xC4\x91\x92\x93\x94\x95\x96\x97\x98\x99\x90\x9D\x9C\x9A\x9B"
    "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x80\x8C\x8D\x8A\x8B\xBE\xDF\xFC";
inline constexpr std::string_view kScreenFontSourceChars =
    "\xAF\xBE\xBF\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xD0\xDA\xDB\xDC\xDD"
    "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xC0\xCA\xCB\xCC\xCD\xA0\x1F|";
inline constexpr std::string_view kScreenFontLabels =
    "\xAF[alpha] \xBE[beta] \xBF[gamma] \x92(p) \x93(c) \x94# \x95? \x96! \x90\x80 ";
inline constexpr char kScreenFontDelimiter = '\xDF';

// Signs of the 8-bit variant, three one-octet texts a row.
struct VariantSignRow {
  char first;
  char second;
  char third;
};
inline constexpr VariantSignRow kVariantSignTable[] = {
    {'\xB9', '\xBA', '\xA9'}, {'\xC1', '\xBE', '\xA0'}, {'\xC0', '\x90', '\xC0'},
    {'\xC2', '\x92', '\xC2'}, {'\xC3', '\x93', '\xC3'}, {'\xC4', '\x94', '\xC4'},
    {'\xC5', '\x95', '\xC5'}, {'\xC6', '\x96', '\xC6'},
};

// Greek symbols, superscripts and subscripts of the 8-bit variant; the first
// ten superscripts and subscripts are the digits 0 to 9.
inline constexpr std::string_view kVariantGreek = "\xAF\xBE\xBF";
inline constexpr std::string_view kVariantSuperscripts =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD";
inline constexpr std::string_view kVariantSubscripts =
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD";

// Bounds of the date sorting forms.
inline constexpr std::string_view kDateSortLow = "0000";
inline constexpr std::string_view kDateSortHigh = "9999";
inline constexpr int kDateSortHighNumber = 9999;

}  // namespace marc::recordstore
