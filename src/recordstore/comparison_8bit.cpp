#include "recordstore/comparison_8bit.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"
#include "util/overflow.h"

namespace marc::recordstore {

namespace {

enum class MapKind : std::uint8_t {
  kItself,   // the octet unchanged
  kNothing,  // dropped
  kText,     // the row's text
  kShift,    // the octet plus the row's delta
};

struct MapRow {
  unsigned char first;
  unsigned char last;
  MapKind kind;
  const char* text;  // kText only
  int delta;         // kShift only
};

constexpr MapRow Itself(int first, int last) {
  return {static_cast<unsigned char>(first), static_cast<unsigned char>(last), MapKind::kItself,
          "", 0};
}
constexpr MapRow Nothing(int first, int last) {
  return {static_cast<unsigned char>(first), static_cast<unsigned char>(last), MapKind::kNothing,
          "", 0};
}
constexpr MapRow Text(int first, int last, const char* text) {
  return {static_cast<unsigned char>(first), static_cast<unsigned char>(last), MapKind::kText,
          text, 0};
}
constexpr MapRow Shift(int first, int last, int delta) {
  return {static_cast<unsigned char>(first), static_cast<unsigned char>(last), MapKind::kShift,
          "", delta};
}

// Every map covers all 256 octets with ascending, disjoint rows.
constexpr bool covers_every_octet(std::span<const MapRow> rows) {
  int next = 0;
  for (const MapRow& row : rows) {
    if (row.first != next || row.last < row.first) return false;
    next = row.last + 1;
  }
  return next == 256;
}

// Set "V". Below 0x5B everything stays: controls, blank, the punctuation of
// 0x21-0x2F and 0x3A-0x40, digits and capitals.
constexpr MapRow kVariantV[] = {
    Itself(0x00, 0x5D),   Nothing(0x5E, 0x60),  Shift(0x61, 0x7A, -0x20), Itself(0x7B, 0x7D),
    Nothing(0x7E, 0x86),  Text(0x87, 0x87, "{"), Nothing(0x88, 0x8F),     Text(0x90, 0x90, "\xC0"),
    Nothing(0x91, 0x91),  Shift(0x92, 0x96, 0x30), Nothing(0x97, 0x9F),   Text(0xA0, 0xA0, "\xC1"),
    Itself(0xA1, 0xA6),   Nothing(0xA7, 0xA8),  Itself(0xA9, 0xB0),       Shift(0xB1, 0xB6, -0x10),
    Nothing(0xB7, 0xB7),  Text(0xB8, 0xB8, "I"), Itself(0xB9, 0xBA),      Nothing(0xBB, 0xBB),
    Shift(0xBC, 0xBD, -0x10), Itself(0xBE, 0xBF), Shift(0xC0, 0xC9, -0x90), Itself(0xCA, 0xCD),
    Nothing(0xCE, 0xCF),  Shift(0xD0, 0xD9, -0xA0), Shift(0xDA, 0xDD, -0x10), Nothing(0xDE, 0xFF),
};
static_assert(covers_every_octet(kVariantV));

// Sets "M" and "O". Control octets go; 0xBE and 0xC1 are turned into 0xC1
// before the map is consulted, but the map answers for them all the same.
constexpr MapRow kMarc8[] = {
    Nothing(0x00, 0x1F),  Itself(0x20, 0x5D),   Nothing(0x5E, 0x60),      Shift(0x61, 0x7A, -0x20),
    Itself(0x7B, 0x7D),   Nothing(0x7E, 0xA0),  Itself(0xA1, 0xA3),       Text(0xA4, 0xA4, "TH"),
    Text(0xA5, 0xA5, "AE"), Text(0xA6, 0xA6, "OE"), Nothing(0xA7, 0xA8),  Itself(0xA9, 0xAA),
    Nothing(0xAB, 0xAB),  Itself(0xAC, 0xAE),   Nothing(0xAF, 0xAF),      Itself(0xB0, 0xB0),
    Shift(0xB1, 0xB3, -0x10), Text(0xB4, 0xB4, "TH"), Text(0xB5, 0xB5, "AE"), Text(0xB6, 0xB6, "OE"),
    Nothing(0xB7, 0xB7),  Text(0xB8, 0xB8, "I"), Itself(0xB9, 0xBA),      Nothing(0xBB, 0xBB),
    Shift(0xBC, 0xBD, -0x10), Text(0xBE, 0xBE, "\xC1"), Nothing(0xBF, 0xBF), Text(0xC0, 0xC1, "\xC1"),
    Itself(0xC2, 0xC6),   Nothing(0xC7, 0xFF),
};
static_assert(covers_every_octet(kMarc8));

// Set "L": code page 1252. Its ASCII half reads as in MARC-8; its letters
// from 0x80 on lose their accents, as the UTF-8 comparison form does.
constexpr MapRow kCp1252[] = {
    Nothing(0x00, 0x1F),  Itself(0x20, 0x5D),   Nothing(0x5E, 0x60),      Shift(0x61, 0x7A, -0x20),
    Itself(0x7B, 0x7D),   Nothing(0x7E, 0x7F),  Text(0x80, 0x82, " "),    Text(0x83, 0x83, "F"),
    Text(0x84, 0x89, " "), Text(0x8A, 0x8A, "S"), Text(0x8B, 0x8B, " "),  Text(0x8C, 0x8C, "OE"),
    Text(0x8D, 0x8D, " "), Text(0x8E, 0x8E, "Z"), Text(0x8F, 0x99, " "),  Text(0x9A, 0x9A, "S"),
    Text(0x9B, 0x9B, " "), Text(0x9C, 0x9C, "OE"), Text(0x9D, 0x9D, " "), Text(0x9E, 0x9E, "Z"),
    Text(0x9F, 0x9F, "Y"), Text(0xA0, 0xA9, " "), Text(0xAA, 0xAA, "A"),  Text(0xAB, 0xB1, " "),
    Text(0xB2, 0xB2, "2"), Text(0xB3, 0xB3, "3"), Text(0xB4, 0xB8, " "),  Text(0xB9, 0xB9, "1"),
    Text(0xBA, 0xBA, "O"), Text(0xBB, 0xBF, " "), Text(0xC0, 0xC5, "A"),  Text(0xC6, 0xC6, "AE"),
    Text(0xC7, 0xC7, "C"), Text(0xC8, 0xCB, "E"), Text(0xCC, 0xCF, "I"),  Text(0xD0, 0xD0, "D"),
    Text(0xD1, 0xD1, "N"), Text(0xD2, 0xD6, "O"), Text(0xD7, 0xD7, " "),  Text(0xD8, 0xD8, "O"),
    Text(0xD9, 0xDC, "U"), Text(0xDD, 0xDD, "Y"), Text(0xDE, 0xDE, "TH"), Text(0xDF, 0xDF, "SS"),
    Text(0xE0, 0xE5, "A"), Text(0xE6, 0xE6, "AE"), Text(0xE7, 0xE7, "C"), Text(0xE8, 0xEB, "E"),
    Text(0xEC, 0xEF, "I"), Text(0xF0, 0xF0, "D"), Text(0xF1, 0xF1, "N"),  Text(0xF2, 0xF6, "O"),
    Text(0xF7, 0xF7, " "), Text(0xF8, 0xF8, "O"), Text(0xF9, 0xFC, "U"),  Text(0xFD, 0xFD, "Y"),
    Text(0xFE, 0xFE, "TH"), Text(0xFF, 0xFF, "Y"),
};
static_assert(covers_every_octet(kCp1252));

// Second stage. The special letters of MARC-8 become their plain spelling,
// the Greek alpha, beta and gamma of the set "V" become A, B and G, the
// musical flat 0xA9 stays, combining marks and modifier letters go, and
// whatever is left that is not a capital, digit or blank becomes a blank.
constexpr MapRow kFinal[] = {
    Text(0x00, 0x1F, " "), Itself(0x20, 0x20),  Text(0x21, 0x22, " "),    Itself(0x23, 0x23),
    Text(0x24, 0x25, " "), Itself(0x26, 0x26),  Nothing(0x27, 0x27),      Text(0x28, 0x2A, " "),
    Itself(0x2B, 0x2B),   Text(0x2C, 0x2F, " "), Itself(0x30, 0x39),      Text(0x3A, 0x40, " "),
    Itself(0x41, 0x5A),   Nothing(0x5B, 0x5B),  Text(0x5C, 0x5C, " "),    Nothing(0x5D, 0x60),
    Text(0x61, 0x7B, " "), Nothing(0x7C, 0x7C), Text(0x7D, 0x7D, " "),    Nothing(0x7E, 0x7E),
    Text(0x7F, 0xA0, " "), Text(0xA1, 0xA1, "L"), Text(0xA2, 0xA2, "O"),  Text(0xA3, 0xA3, "D"),
    Text(0xA4, 0xA4, "TH"), Text(0xA5, 0xA5, "AE"), Text(0xA6, 0xA6, "OE"), Nothing(0xA7, 0xA8),
    Itself(0xA9, 0xA9),   Text(0xAA, 0xAB, " "), Text(0xAC, 0xAC, "O"),   Text(0xAD, 0xAD, "U"),
    Nothing(0xAE, 0xAE),  Text(0xAF, 0xAF, "A"), Nothing(0xB0, 0xB0),     Text(0xB1, 0xB6, " "),
    Nothing(0xB7, 0xB7),  Text(0xB8, 0xB9, " "), Text(0xBA, 0xBA, "D"),   Nothing(0xBB, 0xBB),
    Text(0xBC, 0xBD, " "), Text(0xBE, 0xBE, "B"), Text(0xBF, 0xBF, "G"),  Nothing(0xC0, 0xC0),
    Text(0xC1, 0xC1, "L"), Nothing(0xC2, 0xC6), Text(0xC7, 0xDF, " "),    Nothing(0xE0, 0xFF),
};
static_assert(covers_every_octet(kFinal));

std::string apply(std::span<const MapRow> rows, unsigned char octet) {
  // First row ending at or after the octet; the rows cover every octet.
  const auto it = std::ranges::lower_bound(rows, octet, {}, &MapRow::last);
  switch (it->kind) {
    case MapKind::kItself:
      return std::string(1, static_cast<char>(octet));
    case MapKind::kNothing:
      return {};
    case MapKind::kText:
      return it->text;
    case MapKind::kShift:
      return std::string(1, static_cast<char>(octet + it->delta));
  }
  return {};
}

constexpr unsigned char octet_at(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

}  // namespace

std::string NormMapVariantV(unsigned char octet) { return apply(kVariantV, octet); }
std::string NormMapMarc8(unsigned char octet) { return apply(kMarc8, octet); }
std::string NormMapCp1252(unsigned char octet) { return apply(kCp1252, octet); }
std::string NormMapFinal(unsigned char octet) { return apply(kFinal, octet); }

std::string NormFirstStage8Bit(std::string_view text, char set_letter) {
  const bool marc8 = set_letter == 'M' || set_letter == 'O';
  const bool variant = set_letter == 'V';
  std::string stage;
  stage.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = octet_at(text, i);
    if (c == static_cast<unsigned char>(kSubfieldDelimiter)) {
      stage.push_back(' ');  // the code after the delimiter is not text
      i += 2;
      continue;
    }
    if (c == static_cast<unsigned char>(kEscape) && (marc8 || variant)) {
      if (i + 1 >= text.size() || text[i + 1] != 'g') {
        // Escape and the octet after it go; a three-octet sequence leaves its
        // final octet to be read as text.
        i += 2;
        continue;
      }
      // Greek symbols: only alpha, beta and gamma, until the next escape
      // (skipped with its following octet) or delimiter (read as usual).
      i += 2;
      while (i < text.size()) {
        const char g = text[i];
        if (g == kEscape) {
          i += 2;
          break;
        }
        if (g == kSubfieldDelimiter) break;
        if (g == 'a') stage.push_back('\xAF');
        else if (g == 'b') stage.push_back('\xBE');
        else if (g == 'c') stage.push_back('\xBF');
        ++i;
      }
      continue;
    }
    if (variant) {
      stage += NormMapVariantV(c);
    } else if (marc8) {
      if (c == 0xBE || c == 0xC1) stage.push_back('\xC1');
      else stage += NormMapMarc8(c);
    } else if (set_letter == 'L') {
      stage += NormMapCp1252(c);
    }
    ++i;
  }
  return stage;
}

std::string FoldBlanks(std::string_view text, bool trim) {
  std::string folded = RemoveRepeatedCharacters(text, " ");
  return trim ? std::string(TrimBlanks(folded)) : folded;
}

std::string NormString8Bit(std::string_view text, char set_letter, bool trim) {
  util::CheckInt16(text.size(), "NormString");
  const std::string stage = NormFirstStage8Bit(text, set_letter);
  std::string form;
  form.reserve(stage.size());
  for (const char c : stage) form += NormMapFinal(static_cast<unsigned char>(c));
  return FoldBlanks(form, trim);
}

std::string NormStringOnPath(const TextPath& path, std::string_view text, bool trim,
                             std::string_view scheme) {
  if (!path.utf8) return NormString8Bit(text, path.set_letter, trim);
  std::string form;
  form.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    const std::string_view ch = Utf8CharAt(text, p);
    form += path.judge->Norm(ch, scheme);
    p += Utf8LeadLength(octet_at(text, p));
  }
  return FoldBlanks(form, trim);
}

}  // namespace marc::recordstore
