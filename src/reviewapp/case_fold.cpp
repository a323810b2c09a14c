/*
 * Folds the case of UTF-8 text through a table with one entry for each code point up to U+FFFF.
 * The table is built from the character properties at the first call that needs it and then kept,
 * so that call bears the whole cost. The ASCII part is copied into a small table of its own, which
 * lets runs of ASCII text skip decoding.
 */
#include "reviewapp/case_fold.h"

#include <vector>

#include "charobject/char_codec.h"
#include "charprops/char_properties.h"

namespace marc::reviewapp {
namespace {

constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

// The code point of the well-formed 2- or 3-octet sequence at `pos`, with its
// length; kNoCodePoint for anything else (4-octet characters have no case
// forms, and malformed octets are kept as they are).
char32_t bmp_character_at(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const auto continuation = [&](std::size_t i) {
    return pos + i < text.size() && (static_cast<unsigned char>(text[pos + i]) & 0xC0) == 0x80;
  };
  if (lead >= 0xC2 && lead <= 0xDF && continuation(1)) {
    length = 2;
    // For example C5 BF gives (5 << 6) | 3F = U+017F.
    return (static_cast<char32_t>(lead & 0x1F) << 6) |
           (static_cast<unsigned char>(text[pos + 1]) & 0x3Fu);
  }
  if (lead >= 0xE0 && lead <= 0xEF && continuation(1) && continuation(2)) {
    const char32_t c = (static_cast<char32_t>(lead & 0x0F) << 12) |
                       (static_cast<char32_t>(static_cast<unsigned char>(text[pos + 1]) & 0x3F) << 6) |
                       (static_cast<unsigned char>(text[pos + 2]) & 0x3Fu);
    // Overlong forms and surrogates are no valid UTF-8. `length` is left untouched here, so
    // callers must test the result before they use it.
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return kNoCodePoint;
    length = 3;
    return c;
  }
  return kNoCodePoint;
}

void append_bmp_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The case-folded form of every character up to U+FFFF, by code point
// (characters beyond it have no case forms in our tables).
std::vector<char32_t> build_fold_table() {
  std::vector<char32_t> table(0x10000);
  for (char32_t c = 0; c < 0x10000; ++c) {
    table[c] = c;
    // Surrogates have no UTF-8 form to look up, so they stand for themselves.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf8 = charobject::code_point_to_utf8(c);
    // Going through the upper case joins lower-case variants: U+03C2 becomes U+03A3 and then
    // U+03C3, the same as U+03C3 itself. Only the first character of the result is kept, as an
    // entry holds one code point.
    const std::string upper = charprops::upper_case_form(charobject::utf8_key(utf8), utf8);
    const std::string lower = charprops::lower_case_form(charobject::utf8_key(upper), upper);
    if (lower.empty()) continue;
    std::size_t length = 1;
    const char32_t folded = static_cast<unsigned char>(lower[0]) < 0x80
                                ? static_cast<char32_t>(lower[0])
                                : bmp_character_at(lower, 0, length);
    if (folded != kNoCodePoint) table[c] = folded;
  }
  return table;
}

const std::vector<char32_t>& fold_table() {
  static const std::vector<char32_t> table = build_fold_table();
  return table;
}

const std::array<char, 128>& ascii_fold_table() {
  static const std::array<char, 128> table = [] {
    std::array<char, 128> t{};
    for (std::size_t c = 0; c < t.size(); ++c) t[c] = static_cast<char>(fold_table()[c]);
    return t;
  }();
  return table;
}

}  // namespace

// The bound keeps the index inside the table's 0x10000 entries.
char32_t FoldCase(char32_t c) { return c < 0x10000 ? fold_table()[c] : c; }

const std::array<char, 128>& AsciiFoldTable() { return ascii_fold_table(); }

// Alternates between runs of ASCII and single longer characters. `text` must not view `folded`,
// whose buffer may move as it grows. The result can differ in length from `text`: U+017F takes two
// octets and its folded form "s" one, so offsets in one do not fit the other.
void AppendCaseFolded(std::string_view text, std::string& folded) {
  const std::array<char, 128>& ascii = ascii_fold_table();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    if (pos > start) {
      const std::size_t old_size = folded.size();
      folded.resize(old_size + (pos - start));
      char* out = folded.data() + old_size;
      for (std::size_t i = start; i < pos; ++i) *out++ = ascii[static_cast<unsigned char>(text[i])];
    }
    if (pos >= text.size()) break;
    std::size_t length = 1;
    const char32_t c = bmp_character_at(text, pos, length);
    if (c == kNoCodePoint) {
      // Copying one octet at a time also carries a 4-octet character through whole, since its
      // continuation octets fail as lead octets too.
      folded += text[pos];
      ++pos;
      continue;
    }
    append_bmp_utf8(folded, FoldCase(c));
    pos += length;
  }
}

}  // namespace marc::reviewapp
