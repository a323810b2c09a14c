#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../util/marc_export.h"

namespace marc {

// One character held at a time, in four forms kept in step: its UTF-8 octets
// (Utf8Char), its UCS octets (UcsChar: UTF-16 code units, high octet first,
// two octets or four for a surrogate pair), the hexadecimal text of the UCS
// octets (UcsHex) and the UTF-8 octets read as one big-endian number
// (Utf8CharAsc, the key of the per-character property tables). Setting any
// form sets the others and forgets the cached category.
//
// A caller walks a text by setting Utf8Char to the text from its current
// position (only the first character counts), reading what it needs, and
// stepping on by Utf8CharOctets("").
//
// The converters, structural characters and named characters read and change
// nothing of the held character.
class MARC_API Utf8CharClass {
  // Contents                                   Implemented in
  //   Held character and its forms             charobject/utf8_char_class.cpp
  //   Converters                               charobject/utf8_char_class.cpp (work: char_codec.cpp)
  //   Structural characters                    charobject/named_members.cpp
  //   Named characters                         charobject/named_members.cpp (data: named_characters.cpp)
  //   Character properties                     charprops/
  //   Decomposition and substitution           decompose/
  //     One character                          decompose/one_character.cpp
  //     Compatibility decomposition            decompose/compatibility.cpp
  //   Character-set conversion                 convert/
 public:
  Utf8CharClass() = default;

  // --- Held character and its forms ---

  // "" before any character was held, and after an empty text was set.
  std::string Utf8Char() const;
  // Holds the first character of `vNewValue`: as many octets as its lead octet
  // announces, or all of it when it is shorter. "" empties every form but
  // keeps the octet count.
  void SetUtf8Char(std::string_view vNewValue);

  // "", or two octets, or four for a surrogate pair.
  std::string UcsChar() const;
  // Two or four octets are held as given, more than four as their first two;
  // one or three octets keep the old UCS value. Utf8Char follows the result.
  void SetUcsChar(std::string_view vNewValue);

  // Upper-case hexadecimal of UcsChar: 4 digits, 8 for a pair, "" when empty.
  std::string UcsHex() const;
  // Holds UcsHex2Utf8(vNewValue).
  void SetUcsHex(std::string_view vNewValue);

  // 0 when nothing is held; at most 0xFFFFFFFF.
  std::int64_t Utf8CharAsc() const;
  // Holds the first character of the octets of `vNewValue`, high octet first
  // (0 holds the octet 00; 0x41C3 holds "A"). Throws error 380 for a value
  // below 0 or above 0xFFFFFFFF and then changes nothing.
  void SetUtf8CharAsc(std::int64_t vNewValue);

  // With an empty `sChar`: the octet count of the held character as its lead
  // octet announced it (0 before any character). Otherwise the length that the
  // first octet of `sChar` announces, 1 to 4 (1 for a lone continuation octet).
  int Utf8CharOctets(std::string_view sChar) const;

  // Upper-case hexadecimal of Utf8Char ("C3A9" for U+00E9); "" when empty.
  std::string Utf8CharHex() const;

  // True from U+0370 up, except U+2070 to U+209F and U+FE20 to U+FE23;
  // false when nothing is held.
  bool Utf8CharNonRoman() const;

  // --- Converters ---

  // UCS octets to UTF-8. Four octets are a surrogate pair; a length other
  // than two or four gives the first two octets unchanged.
  static std::string Ucs2Utf8(std::string_view sUcsCharacter);
  // UTF-8 octets (one character) to UCS octets; "" for "", the first octet
  // alone for five or more octets.
  static std::string Utf82Ucs(std::string_view sUtf8Character);
  // The last four octets (at most) read as one big-endian number; 0 for ""
  // and for a text longer than 32767 octets.
  static std::int64_t Utf8Asc(std::string_view sUtf8Character);
  // Hexadecimal code point (1 to 6 digits, any letter case) or surrogate pair
  // (8 digits) to UTF-8; "" for "". Other lengths, and values past U+10FFFF,
  // use the first four digits.
  static std::string UcsHex2Utf8(std::string_view sInput);
  // A code point up to U+10FFFF to UTF-8; any other value (negative in two's
  // complement) keeps its last four hexadecimal digits: -1 gives U+FFFF.
  static std::string UcsNumericToUtf8(int lInputValue);
  // The first octet as two upper-case hexadecimal digits; "" for "".
  static std::string Char2Hex(std::string_view sChar);
  // The last two characters as one octet ("7" reads as "07"); a character
  // that is not a hexadecimal digit reads as F. "" for "". Throws error 6 for
  // more than 32767 characters.
  static std::string Hex2Char(std::string_view sString);
  // The 1-based position of the lead octet of the character covering 1-based
  // `lPtr`: 0 for an empty `sIn`, 1 for 0 or 1, a negative `lPtr` unchanged;
  // a position past the end counts from the last octet.
  static int Utf8CharFindFirstOctet(std::string_view sIn, int lPtr);

  // --- Structural characters (same octet in MARC-8 and UTF-8 records) ---

  static std::string MarcDelimiter();    // 1F
  static std::string MarcEndOfRecord();  // 1D
  static std::string MarcEndOfField();   // 1E
  static std::string MarcFill();         // 7C
  static std::string MarcEscape();       // 1B
  static std::string Utf8NonSortBegin(); // C2 98
  static std::string Utf8NonSortEnd();   // C2 9C
  static std::string Utf8Delimiter();    // 1F
  static std::string Utf8EndOfField();   // 1E
  static std::string Utf8EndOfRecord();  // 1D
  static std::string Utf8Escape();       // 1B
  static std::string Utf8Fill();         // 7C
  static std::string MarcNonSortEnd();   // 89

  // --- Named characters ---
  // Each returns its own copy of the octets. Marc8<Name> with `sCharacterSet`
  // gives the one-octet form of the 8-bit variant when the argument is exactly
  // "V" (and, for LScript, "O"); any other text gives the standard MARC-8 form,
  // for the Greek symbols, superscripts and subscripts an escape sequence that
  // ends by returning to ASCII.

  static std::string Marc8Umlaut();  // E8
  static std::string Utf8Umlaut();  // U+0308
  static std::string Marc8Circumflex();  // E3
  static std::string Utf8Circumflex();  // U+0302
  static std::string Marc8Hacek();  // E9
  static std::string Utf8Hacek();  // U+030C
  static std::string Marc8OEUpper();  // A6
  static std::string Utf8OEUpper();  // U+0152
  static std::string Marc8AEUpper();  // A5
  static std::string Utf8AEUpper();  // U+00C6
  static std::string Marc8Grave();  // E1
  static std::string Utf8Grave();  // U+0300
  static std::string Marc8MiagkiiZnak();  // A7
  static std::string Utf8MiagkiiZnak();  // U+02B9
  static std::string Marc8Tilde();  // E4
  static std::string Utf8Tilde();  // U+0303
  static std::string Marc8OELower();  // B6
  static std::string Utf8OELower();  // U+0153
  static std::string Marc8AELower();  // B5
  static std::string Utf8AELower();  // U+00E6
  static std::string Marc8ExclamationInverted(std::string_view sCharacterSet);  // C6 (V: 96)
  static std::string Utf8ExclamationInverted();  // U+00A1
  static std::string Marc8QuestionInverted(std::string_view sCharacterSet);  // C5 (V: 95)
  static std::string Utf8QuestionInverted();  // U+00BF
  static std::string Marc8Macron();  // E5
  static std::string Utf8Macron();  // U+0304
  static std::string Marc8Breve();  // E6
  static std::string Utf8Breve();  // U+0306
  static std::string Marc8DotAbove();  // E7
  static std::string Utf8DotAbove();  // U+0307
  static std::string Marc8LigatureLeft();  // EB
  static std::string Utf8LigatureLeft();  // U+FE20
  static std::string Marc8LigatureRight();  // EC
  static std::string Utf8LigatureRight();  // U+FE21
  static std::string Marc8CommaHighOffCenter();  // ED
  static std::string Utf8CommaHighOffCenter();  // U+0315
  static std::string Marc8AcuteDouble();  // EE
  static std::string Utf8AcuteDouble();  // U+030B
  static std::string Marc8Candrabindu();  // EF
  static std::string Utf8Candrabindu();  // U+0310
  static std::string Marc8HookRight();  // F1
  static std::string Utf8HookRight();  // U+0328
  static std::string Marc8BritishPound();  // B9
  static std::string Utf8BritishPound();  // U+00A3
  static std::string Marc8DSlashUpper();  // A3
  static std::string Utf8DSlashUpper();  // U+0110
  static std::string Marc8ThornUpper();  // A4
  static std::string Utf8ThornUpper();  // U+00DE
  static std::string Marc8Copyright(std::string_view sCharacterSet);  // C3 (V: 93)
  static std::string Utf8Copyright();  // U+00A9
  static std::string Marc8Registered();  // AA
  static std::string Utf8Registered();  // U+00AE
  static std::string Marc8OSlashUpper();  // A2
  static std::string Utf8OSlashUpper();  // U+00D8
  static std::string Marc8OSlashLower();  // B2
  static std::string Utf8OSlashLower();  // U+00F8
  static std::string Marc8Eth();  // BA
  static std::string Utf8Eth();  // U+00F0
  static std::string Marc8ThornLower();  // B4
  static std::string Utf8ThornLower();  // U+00FE
  static std::string Marc8Degree(std::string_view sCharacterSet);  // C0 (V: 90)
  static std::string Utf8Degree();  // U+00B0
  static std::string Marc8PlusMinus();  // AB
  static std::string Utf8PlusMinus();  // U+00B1
  static std::string Marc8Acute();  // E2
  static std::string Utf8Acute();  // U+0301
  static std::string Marc8Angstrom();  // EA
  static std::string Utf8Angstrom();  // U+030A
  static std::string Marc8Cedilla();  // F0
  static std::string Utf8Cedilla();  // U+0327
  static std::string Marc8LSlashUpper();  // A1
  static std::string Utf8LSlashUpper();  // U+0141
  static std::string Marc8LSlashLower();  // B1
  static std::string Utf8LSlashLower();  // U+0142
  static std::string Marc8Flat();  // A9
  static std::string Utf8Flat();  // U+266D
  static std::string Marc8DotMiddle();  // A8
  static std::string Utf8DotMiddle();  // U+00B7
  static std::string Marc8OHookUpper();  // AC
  static std::string Utf8OHookUpper();  // U+01A0
  static std::string Marc8OHookLower();  // BC
  static std::string Utf8OHookLower();  // U+01A1
  static std::string Marc8UHookLower();  // BD
  static std::string Utf8UHookLower();  // U+01B0
  static std::string Marc8UHookUpper();  // AD
  static std::string Utf8UHookUpper();  // U+01AF
  static std::string Marc8Alif();  // AE
  static std::string Utf8Alif();  // U+02BC
  static std::string Marc8Ayn();  // B0
  static std::string Utf8Ayn();  // U+02BB
  static std::string Marc8IDotless();  // B8
  static std::string Utf8IDotless();  // U+0131
  static std::string Marc8LScript(std::string_view sCharacterSet);  // C1 (V: A0, O: BE)
  static std::string Utf8LScript();  // U+2113
  static std::string Marc8Pressing(std::string_view sCharacterSet);  // C2 (V: 92)
  static std::string Utf8Pressing();  // U+2117
  static std::string Marc8Sharp(std::string_view sCharacterSet);  // C4 (V: 94)
  static std::string Utf8Sharp();  // U+266F
  static std::string Marc8QuestionPseudo();  // E0
  static std::string Utf8QuestionPseudo();  // U+0309
  static std::string Marc8DotBelow();  // F2
  static std::string Utf8DotBelow();  // U+0323
  static std::string Marc8DotBelowDouble();  // F3
  static std::string Utf8DotBelowDouble();  // U+0324
  static std::string Marc8CircleBelow();  // F4
  static std::string Utf8CircleBelow();  // U+0325
  static std::string Marc8UnderscoreDouble();  // F5
  static std::string Utf8UnderscoreDouble();  // U+0333
  static std::string Marc8Underscore();  // F6
  static std::string Utf8Underscore();  // U+0332
  static std::string Marc8HookLeft();  // F7
  static std::string Utf8HookLeft();  // U+0326
  static std::string Marc8CedillaRight();  // F8
  static std::string Utf8CedillaRight();  // U+031C
  static std::string Marc8Upadhmaniya();  // F9
  static std::string Utf8Upadhmaniya();  // U+032E
  static std::string Marc8TildeDoubleLeft();  // FA
  static std::string Utf8TildeDoubleLeft();  // U+FE22
  static std::string Marc8TildeDoubleRight();  // FB
  static std::string Utf8TildeDoubleRight();  // U+FE23
  static std::string Marc8CommaHighCentered();  // FE
  static std::string Utf8CommaHighCentered();  // U+0313
  static std::string MarcNonSortBegin();  // 88
  static std::string Marc8JoinerZeroWidth();  // 8D
  static std::string Utf8JoinerZeroWidth();  // U+200D
  static std::string Marc8NonJoinerZeroWidth();  // 8E
  static std::string Utf8NonJoinerZeroWidth();  // U+200C
  static std::string Marc8DSlashLower();  // B3
  static std::string Utf8DSlashLower();  // U+0111
  static std::string Marc8Alpha(std::string_view sCharacterSet);  // 1B 67 61 1B 73 (V: AF)
  static std::string Utf8Alpha();  // U+03B1
  static std::string Marc8Beta(std::string_view sCharacterSet);  // 1B 67 62 1B 73 (V: BE)
  static std::string Utf8Beta();  // U+03B2
  static std::string Marc8Gamma(std::string_view sCharacterSet);  // 1B 67 63 1B 73 (V: BF)
  static std::string Utf8Gamma();  // U+03B3
  static std::string Marc8Superscript0(std::string_view sCharacterSet);  // 1B 70 30 1B 73 (V: C0)
  static std::string Utf8Superscript0();  // U+2070
  static std::string Marc8Superscript1(std::string_view sCharacterSet);  // 1B 70 31 1B 73 (V: C1)
  static std::string Utf8Superscript1();  // U+00B9
  static std::string Marc8Superscript2(std::string_view sCharacterSet);  // 1B 70 32 1B 73 (V: C2)
  static std::string Utf8Superscript2();  // U+00B2
  static std::string Marc8Superscript3(std::string_view sCharacterSet);  // 1B 70 33 1B 73 (V: C3)
  static std::string Utf8Superscript3();  // U+00B3
  static std::string Marc8Superscript4(std::string_view sCharacterSet);  // 1B 70 34 1B 73 (V: C4)
  static std::string Utf8Superscript4();  // U+2074
  static std::string Marc8Superscript5(std::string_view sCharacterSet);  // 1B 70 35 1B 73 (V: C5)
  static std::string Utf8Superscript5();  // U+2075
  static std::string Marc8Superscript6(std::string_view sCharacterSet);  // 1B 70 36 1B 73 (V: C6)
  static std::string Utf8Superscript6();  // U+2076
  static std::string Marc8Superscript7(std::string_view sCharacterSet);  // 1B 70 37 1B 73 (V: C7)
  static std::string Utf8Superscript7();  // U+2077
  static std::string Marc8Superscript8(std::string_view sCharacterSet);  // 1B 70 38 1B 73 (V: C8)
  static std::string Utf8Superscript8();  // U+2078
  static std::string Marc8Superscript9(std::string_view sCharacterSet);  // 1B 70 39 1B 73 (V: C9)
  static std::string Utf8Superscript9();  // U+2079
  static std::string Marc8SuperscriptPlus(std::string_view sCharacterSet);  // 1B 70 2B 1B 73 (V: CA)
  static std::string Utf8SuperscriptPlus();  // U+207A
  static std::string Marc8SuperscriptMinus(std::string_view sCharacterSet);  // 1B 70 2D 1B 73 (V: CB)
  static std::string Utf8SuperscriptMinus();  // U+207B
  static std::string Marc8SuperscriptParensLeft(std::string_view sCharacterSet);  // 1B 70 28 1B 73 (V: CC)
  static std::string Utf8SuperscriptParensLeft();  // U+207D
  static std::string Marc8SuperscriptParensRight(std::string_view sCharacterSet);  // 1B 70 29 1B 73 (V: CD)
  static std::string Utf8SuperscriptParensRight();  // U+207E
  static std::string Marc8Subscript0(std::string_view sCharacterSet);  // 1B 62 30 1B 73 (V: D0)
  static std::string Utf8Subscript0();  // U+2080
  static std::string Marc8Subscript1(std::string_view sCharacterSet);  // 1B 62 31 1B 73 (V: D1)
  static std::string Utf8Subscript1();  // U+2081
  static std::string Marc8Subscript2(std::string_view sCharacterSet);  // 1B 62 32 1B 73 (V: D2)
  static std::string Utf8Subscript2();  // U+2082
  static std::string Marc8Subscript3(std::string_view sCharacterSet);  // 1B 62 33 1B 73 (V: D3)
  static std::string Utf8Subscript3();  // U+2083
  static std::string Marc8Subscript4(std::string_view sCharacterSet);  // 1B 62 34 1B 73 (V: D4)
  static std::string Utf8Subscript4();  // U+2084
  static std::string Marc8Subscript5(std::string_view sCharacterSet);  // 1B 62 35 1B 73 (V: D5)
  static std::string Utf8Subscript5();  // U+2085
  static std::string Marc8Subscript6(std::string_view sCharacterSet);  // 1B 62 36 1B 73 (V: D6)
  static std::string Utf8Subscript6();  // U+2086
  static std::string Marc8Subscript7(std::string_view sCharacterSet);  // 1B 62 37 1B 73 (V: D7)
  static std::string Utf8Subscript7();  // U+2087
  static std::string Marc8Subscript8(std::string_view sCharacterSet);  // 1B 62 38 1B 73 (V: D8)
  static std::string Utf8Subscript8();  // U+2088
  static std::string Marc8Subscript9(std::string_view sCharacterSet);  // 1B 62 39 1B 73 (V: D9)
  static std::string Utf8Subscript9();  // U+2089
  static std::string Marc8SubscriptPlus(std::string_view sCharacterSet);  // 1B 62 2B 1B 73 (V: DA)
  static std::string Utf8SubscriptPlus();  // U+208A
  static std::string Marc8SubscriptMinus(std::string_view sCharacterSet);  // 1B 62 2D 1B 73 (V: DB)
  static std::string Utf8SubscriptMinus();  // U+208B
  static std::string Marc8SubscriptParensLeft(std::string_view sCharacterSet);  // 1B 62 28 1B 73 (V: DC)
  static std::string Utf8SubscriptParensLeft();  // U+208D
  static std::string Marc8SubscriptParensRight(std::string_view sCharacterSet);  // 1B 62 29 1B 73 (V: DD)
  static std::string Utf8SubscriptParensRight();  // U+208E
  static std::string Marc8TvyerdiZnak();  // B7
  static std::string Utf8TvyerdiZnak();  // U+02BA
  static std::string Utf8RightToLeftMarker();  // U+200F
  static std::string Utf8LeftToRightMarker();  // U+200E
  static std::string Utf8LeftToRightEmbedding();  // U+202A
  static std::string Utf8PopDirectionalFormatting();  // U+202C
  static std::string Utf8ZeroWidthJoiner();  // U+200D
  static std::string Utf8ZeroWidthNonJoiner();  // U+200C
  static std::string Utf8RightToLeftEmbedding();  // U+202B
  static std::string Utf8LeftToRightOverride();  // U+202D
  static std::string Utf8RightToLeftOverride();  // U+202E
  static std::string Utf8SpacingUnderscore();  // U+005F
  static std::string Marc8SpacingUnderscore();  // 5F
  static std::string Utf8CircumflexBelow();  // U+032D
  static std::string Utf8TildeBelow();  // U+0330
  static std::string Utf8SLong();  // U+017F

  // --- Character properties — implemented in charprops/ ---

  // Unicode general category of the held character, two letters; "" when no
  // table lists it. Cached until the held character changes.
  std::string Utf8CharCategory();
  // Lower-case and upper-case forms of the held character.
  std::string Utf8CharLCase() const;
  std::string Utf8CharUCase() const;
  // Normalized comparison form of the held character under scheme `sScheme`.
  std::string Utf8CharNorm(std::string_view sScheme);
  // "V" or "P"; the setter turns any other value into "V".
  std::string NormalizationScheme() const;
  void SetNormalizationScheme(std::string_view vNewValue);
  // Holds `sChar` and gives its digit value.
  int Utf8CharVal(std::string_view sChar);


  // --- Decomposition and substitution (decompose/) ---
  // Holds the first character of `sInputChar` (when it has two octets or
  // more) and gives its replacement in `sReturnChar`: a precomposed Latin
  // letter as base letter and combining marks, a few typographic characters
  // in plain form, "" for the soft hyphen. Without a replacement (ASCII,
  // ill-formed octets, beyond U+FFFF, no row) `sReturnChar` is `sInputChar`
  // and the result false. Only the first character counts; the replacement
  // stands alone.
  bool SubstituteUtf8Char(std::string_view sInputChar, std::string& sReturnChar);

 private:
  // The compatibility decomposition of the character `sChar`, one level deep,
  // or `sChar` itself without a row (beyond U+FFFF too). Reads and changes
  // nothing of the held character.
  static std::string CompatibilityDecomposition(std::string_view sChar);

 public:

  // --- Character-set conversion (convert/) ---
  // One MARC-8 character (one octet; three in the East Asian set) of the set
  // `sTableDesignation` in the 8-bit set `sCharacterSetIn` ("V" reads the
  // variant's own octets). Without a UTF-8 form: `sUtf8Character` "",
  // `bCharacterError` true. The held character is not touched.
  static void TranslateMarc2Utf8OneCharacter(std::string_view sCharacterSetIn,
                                             std::string_view sTableDesignation,
                                             std::string_view sMarc8Character,
                                             std::string& sUtf8Character, bool& bChanged,
                                             bool& bCharacterError);
  // Holds a MARC-8 character: one octet of the Latin table as "V" reads it,
  // or the set letter, a one-character set code and the octet. A value
  // without a UTF-8 form leaves the held character as it was.
  void SetMarc8Char(std::string_view vNewValue);
  // The MARC-8 repertoire of the held character: "1" Latin, "3" IPA letters
  // counted with Latin, "5" Hebrew, "6" Cyrillic, "7" Arabic, "8" Greek, "?"
  // none; "1" when nothing is held.
  std::string Utf8CharCategoryMarc8() const;
  // A Latin MARC-8 text (with superscript, subscript and Greek symbol escapes)
  // to UTF-8, combining marks after their base; "V" reads the variant's
  // superscripts. Octets it has no character for give nothing.
  static std::string Marc82Utf8(std::string_view sIn, std::string_view sInputCharacterSet);
  // One UTF-8 character in MARC-8 written in `sCharacterSetOut` (exactly "V"
  // or "O" select the variant's own octets): its octets and the one-character
  // code of its set in `sTableName` ("1" whenever nothing else applies).
  // Without a MARC-8 form (a precomposed letter among them): `sMarc8Character`
  // "", `bCharacterError` true, `bChanged` as it was. The held character is
  // not touched.
  static void TranslateUtf82MarcOneCharacter(std::string_view sCharacterSetOut,
                                             std::string& sTableName,
                                             std::string_view sUtf8Character,
                                             std::string& sMarc8Character, bool& bChanged,
                                             bool& bCharacterError);

 private:
  // Holds the first character of `octets` in Utf8Char with its key and octet
  // count and forgets the cached category, leaving UcsChar as it is. The
  // public setters keep the two in step around it; a setter that works out
  // the UCS form otherwise (from MARC-8) calls it directly.
  void hold_utf8(std::string_view octets);

  std::string utf8_char_;
  std::string ucs_char_;
  std::string normalization_scheme_ = "V";
  std::string cached_category_;
  std::uint32_t utf8_char_asc_ = 0;  // key of utf8_char_
  int octet_count_ = 0;              // announced by the last non-empty lead octet
  bool category_cached_ = false;     // cached_category_ belongs to the held character
};

}  // namespace marc
