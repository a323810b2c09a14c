#include <iterator>

#include "charprops/char_properties.h"
#include "charprops/charprops_internal.h"

namespace marc::charprops {
namespace {

#include "charprops/letter_norm_tables.inc"

static_assert(strictly_ascending(kNormCategoryLuTable));
static_assert(strictly_ascending(kNormCategoryLlTable));

constexpr std::uint32_t kSubfieldDelimiterKey = 0x1F;
constexpr std::uint32_t kCommercialAtKey = 0x40;

// Punctuation that separates words becomes a blank; the apostrophe and the
// middle dot join what stands around them.
inline constexpr MappingRow kNormCategoryPoTable[] = {
    {0x21, " "},    // !
    {0x22, " "},    // quotation mark
    {0x25, " "},    // %
    {0x27, ""},     // apostrophe
    {0x2A, " "},    // *
    {0x2C, " "},    // ,
    {0x2E, " "},    // .
    {0x2F, " "},    // /
    {0x3A, " "},    // :
    {0x3B, " "},    // ;
    {0x3F, " "},    // ?
    {0x5C, " "},    // reverse solidus
    {0xC2A1, " "},  // U+00A1 inverted exclamation mark
    {0xC2B7, ""},   // U+00B7 middle dot
    {0xC2BF, " "},  // U+00BF inverted question mark
};

inline constexpr MappingRow kNormCategoryPsTable[] = {
    {0x28, " "},      // (
    {0x5B, ""},       // [
    {0x7B, " "},      // {
    {0xE38088, " "},  // U+3008 left angle bracket
};

inline constexpr MappingRow kNormCategoryPeTable[] = {
    {0x29, " "},      // )
    {0x5D, ""},       // ]
    {0x7D, " "},      // }
    {0xE38089, " "},  // U+3009 right angle bracket
};

inline constexpr MappingRow kNormCategorySkTable[] = {
    {0x5E, " "},    // ^
    {0x60, " "},    // grave accent
    {0xCAB9, ""},   // U+02B9 modifier letter prime
    {0xCABA, ""},   // U+02BA modifier letter double prime
};

// Mathematical symbols not listed here become a blank.
inline constexpr MappingRow kNormCategorySmTable[] = {
    {0x2B, "+"},            // + stays
    {0x7C, ""},             // vertical line
    {0xE288A8, ""},         // U+2228 logical or
    {0xE299AF, "\xE2\x99\xAF"},  // U+266F music sharp sign stays
};

inline constexpr MappingRow kNormCategorySoTable[] = {
    {0xC2A9, " "},      // U+00A9 copyright sign
    {0xC2AE, " "},      // U+00AE registered sign
    {0xC2B0, "0"},      // U+00B0 degree sign
    {0xE28497, " "},    // U+2117 sound recording copyright
};

// Characters with a compatibility decomposition not listed here are dropped.
inline constexpr MappingRow kNormCategoryZZTable[] = {
    {0xC2B2, "2"},    // U+00B2 superscript two
    {0xC2B3, "3"},    // U+00B3 superscript three
    {0xC2B9, "1"},    // U+00B9 superscript one
    {0xE281B0, "0"},  // U+2070 superscript zero
    {0xE281B4, "4"},  // U+2074 superscript four
    {0xE281B5, "5"},
    {0xE281B6, "6"},
    {0xE281B7, "7"},
    {0xE281B8, "8"},
    {0xE281B9, "9"},  // U+2079 superscript nine
    {0xE281BA, " "},  // U+207A superscript plus sign
    {0xE281BB, " "},  // U+207B superscript minus
    {0xE281BD, " "},  // U+207D superscript left parenthesis
    {0xE281BE, " "},  // U+207E superscript right parenthesis
    {0xE28280, "0"},  // U+2080 subscript zero
    {0xE28281, "1"},
    {0xE28282, "2"},
    {0xE28283, "3"},
    {0xE28284, "4"},
    {0xE28285, "5"},
    {0xE28286, "6"},
    {0xE28287, "7"},
    {0xE28288, "8"},
    {0xE28289, "9"},  // U+2089 subscript nine
    {0xE2828A, " "},  // U+208A subscript plus sign
    {0xE2828B, " "},  // U+208B subscript minus
    {0xE2828D, " "},  // U+208D subscript left parenthesis
    {0xE2828E, " "},  // U+208E subscript right parenthesis
    {0xE28493, "L"},  // U+2113 script small l
};

static_assert(strictly_ascending(kNormCategoryPoTable));
static_assert(strictly_ascending(kNormCategoryPsTable));
static_assert(strictly_ascending(kNormCategoryPeTable));
static_assert(strictly_ascending(kNormCategorySkTable));
static_assert(strictly_ascending(kNormCategorySmTable));
static_assert(strictly_ascending(kNormCategorySoTable));
static_assert(strictly_ascending(kNormCategoryZZTable));

// What a character normalizes to when its table has no row for it.
enum class Otherwise { kDropped, kBlank, kUnchanged };

std::string from_table(std::span<const MappingRow> table, std::uint32_t key, std::string_view utf8,
                       Otherwise otherwise) {
  if (const auto text = find_text(table, key)) return std::string(*text);
  switch (otherwise) {
    case Otherwise::kDropped:
      return {};
    case Otherwise::kBlank:
      return " ";
    case Otherwise::kUnchanged:
      break;
  }
  return std::string(utf8);
}

}  // namespace

std::string normalized_form(std::string_view category, std::int64_t key, std::string_view utf8,
                            std::string_view scheme, std::string_view object_scheme) {
  const auto table_key_or_none = table_key(key);
  if (category.size() != 2 || !table_key_or_none) return {};
  const std::uint32_t k = *table_key_or_none;
  const std::string unchanged(utf8);
  const char kind = category[0];
  const char sub = category[1];
  switch (kind) {
    case 'C':
      if (sub == 'c')
        return k == kSubfieldDelimiterKey && object_scheme == "P" ? unchanged : std::string();
      // Format characters, private use and surrogates carry nothing to compare.
      if (sub == 'f' || sub == 'o' || sub == 's') return {};
      break;
    case 'L':
      if (sub == 'l') return from_table(kNormCategoryLlTable, k, utf8, Otherwise::kDropped);
      if (sub == 'u') return from_table(kNormCategoryLuTable, k, utf8, Otherwise::kUnchanged);
      if (sub == 'm') return {};
      if (sub == 'o' || sub == 't') return unchanged;
      break;
    case 'M':
      if (sub == 'n') return {};
      if (sub == 'e' || sub == 'c') return unchanged;
      break;
    case 'N':
      if (sub == 'd' || sub == 'l' || sub == 'o') return unchanged;
      break;
    case 'P':
      switch (sub) {
        case 'c':
          return k == '_' ? " " : unchanged;
        case 'd':
          return k == '-' ? " " : unchanged;
        case 'e':
          return from_table(kNormCategoryPeTable, k, utf8, Otherwise::kUnchanged);
        case 'f':
        case 'i':
          return unchanged;
        case 'o':
          if (k == kCommercialAtKey) return scheme == "P" ? unchanged : " ";
          return from_table(kNormCategoryPoTable, k, utf8, Otherwise::kUnchanged);
        case 's':
          return from_table(kNormCategoryPsTable, k, utf8, Otherwise::kUnchanged);
        default:
          break;
      }
      break;
    case 'Z':
      if (sub == 'l' || sub == 'p') return unchanged;
      if (sub == 's') return " ";
      if (sub == 'Z') return from_table(kNormCategoryZZTable, k, utf8, Otherwise::kDropped);
      break;
    case 'S':
      if (sub == 'c') return " ";
      if (sub == 'k') return from_table(kNormCategorySkTable, k, utf8, Otherwise::kUnchanged);
      if (sub == 'm') return from_table(kNormCategorySmTable, k, utf8, Otherwise::kBlank);
      if (sub == 'o') return from_table(kNormCategorySoTable, k, utf8, Otherwise::kUnchanged);
      break;
    default:
      break;
  }
  return {};
}

std::string normalization_scheme_letter(std::string_view value) {
  const auto first = value.find_first_not_of(' ');
  if (first == std::string_view::npos) return "V";
  // Trailing blanks never reach the first character, so trimming the front is enough.
  const char letter = value[first];
  if (letter == 'P' || letter == 'p') return "P";
  return "V";
}

}  // namespace marc::charprops
