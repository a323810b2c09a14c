#pragma once

// The character labels: "<-", a name, "->" for a special character of
// cataloguing, a bidirectional control, or a Hebrew or Arabic character. One
// table of 378 names serves both directions; nothing configures it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "charobject/named_characters.h"

namespace marc::labels {

inline constexpr std::string_view kLabelOpen = "<-";
inline constexpr std::string_view kLabelClose = "->";
// The longest label, "<-" and "->" included.
inline constexpr std::size_t kLongestLabel = 65;

enum class LabelKind : std::uint8_t {
  kLiteral,    // one ASCII character, the same in every output set
  kNamed,      // a named character: UTF-8, or its one MARC-8 octet
  kBidi,       // a bidirectional control: UTF-8, or nothing in an 8-bit set
  kCodePoint,  // a Hebrew or Arabic character: UTF-8 in every output set
};

struct LabelEntry {
  std::string_view name;  // without "<-" and "->"
  LabelKind kind;
  char literal;                // kLiteral
  charobject::NamedChar named;  // kNamed and kBidi
  char32_t code_point;         // the character, whatever the kind
};

// Every entry in table order: spacing marks, special characters and
// diacritics, bidirectional controls, Hebrew, Arabic.
std::span<const LabelEntry> LabelTable();

// The entry of a label name, compared exactly (letter case and every blank
// count); nullptr for a name the table lacks.
const LabelEntry* FindLabelByName(std::string_view name);

// The entry of a Hebrew (U+0590 to U+05FF) or Arabic (U+0600 to U+06FF)
// character; nullptr outside the blocks and for the code points without a name.
const LabelEntry* FindHebrewArabicLabel(char32_t code_point);

// The entry of a named character or bidirectional control by its code point;
// nullptr for any other character.
const LabelEntry* FindNamedLabel(char32_t code_point);

}  // namespace marc::labels
