#include "rules/rule_text.h"

#include <algorithm>
#include <array>

#include "charprops/char_properties.h"
#include "recordstore/comparison_8bit.h"
#include "util/overflow.h"

namespace marc::rules {

namespace {

char ascii_upper(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_no_case_at(std::string_view haystack, std::size_t at, std::string_view needle) {
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (ascii_upper(haystack[at + i]) != ascii_upper(needle[i])) return false;
  }
  return true;
}

// The comparison form under the scheme "V" of each ASCII character, from
// the character tables the record's judge answers from. The rules take the
// comparison form of short texts many times over (every dissertation note
// written out), and ASCII is most of what they see.
const std::array<std::string, 128>& ascii_forms() {
  static const std::array<std::string, 128> forms = [] {
    std::array<std::string, 128> table;
    for (int c = 0; c < 128; ++c) {
      const char ch = static_cast<char>(c);
      const std::string_view one(&ch, 1);
      table[static_cast<std::size_t>(c)] =
          charprops::normalized_form(charprops::general_category(c), c, one, "V", "V");
    }
    return table;
  }();
  return forms;
}

// The same forms as single octets for the comparison form of a whole text:
// the octet of a one-octet form, kDropped for an empty one, and kLonger for a
// longer one, which is then taken from the table above.
constexpr char kDropped = '\0';
constexpr char kLonger = '\x7F';
const std::array<char, 128>& ascii_octet_forms() {
  static const std::array<char, 128> octets = [] {
    std::array<char, 128> table{};
    const std::array<std::string, 128>& forms = ascii_forms();
    for (std::size_t c = 0; c < 128; ++c) {
      const std::string& form = forms[c];
      const bool one_plain_octet = form.size() == 1 && form[0] != kDropped && form[0] != kLonger;
      table[c] = form.empty() ? kDropped : one_plain_octet ? form[0] : kLonger;
    }
    return table;
  }();
  return octets;
}

// The same for each octet of an 8-bit set, one table per set letter.
using OctetForms = std::array<std::string, 256>;
const OctetForms& octet_forms(char set_letter) {
  static const auto make = [](char letter) {
    OctetForms table;
    for (int c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      table[static_cast<std::size_t>(c)] =
          recordstore::NormString8Bit(std::string_view(&ch, 1), letter, false);
    }
    return table;
  };
  static const OctetForms marc8 = make('M');
  static const OctetForms variant_o = make('O');
  static const OctetForms variant_v = make('V');
  static const OctetForms cp1252 = make('L');
  switch (set_letter) {
    case 'O': return variant_o;
    case 'V': return variant_v;
    case 'L': return cp1252;
    default: return marc8;
  }
}

}  // namespace

std::string CharacterForm(const recordstore::TextPath& path, std::string_view ch) {
  if (ch.empty()) return {};
  const auto lead = static_cast<unsigned char>(ch.front());
  if (!path.utf8) return octet_forms(path.set_letter)[lead];
  // The delimiter's form depends on the judge's scheme: ask it.
  if (lead < 0x80 && lead != 0x1F && ch.size() == 1) return ascii_forms()[lead];
  return path.judge->Norm(ch, "V");
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void TrimInPlace(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

bool HasDigit(std::string_view text) {
  for (const char c : text) {
    if (IsDigit(c)) return true;
  }
  return false;
}

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

std::int64_t LeadingValue(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  std::int64_t value = 0;
  for (; p < text.size(); ++p) {
    if (text[p] == ' ') continue;
    if (!IsDigit(text[p])) break;
    value = value * 10 + (text[p] - '0');
    if (value > kLargestValue) value = kLargestValue;
  }
  return value;
}

std::string NumberText(std::int64_t number) { return std::to_string(number); }

std::string LastOfZeroFilled(std::string_view text, std::size_t count) {
  std::string padded(count, '0');
  padded.append(text);
  return padded.substr(padded.size() - count);
}

std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (needle.size() > haystack.size()) return std::string_view::npos;
  if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
  const char first_upper = ascii_upper(needle.front());
  const char first_lower = IsAsciiUpper(first_upper) ? static_cast<char>(first_upper - 'A' + 'a')
                                                      : first_upper;
  for (std::size_t p = from; p + needle.size() <= haystack.size(); ++p) {
    const char c = haystack[p];
    if (c != first_upper && c != first_lower) continue;
    if (equal_no_case_at(haystack, p, needle)) return p;
  }
  return std::string_view::npos;
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ascii_upper(c);
  return upper;
}

std::size_t RFindNoCase(std::string_view haystack, std::string_view needle) {
  if (needle.size() > haystack.size()) return std::string_view::npos;
  for (std::size_t p = haystack.size() - needle.size() + 1; p-- > 0;) {
    if (equal_no_case_at(haystack, p, needle)) return p;
  }
  return std::string_view::npos;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_no_case_at(text, 0, prefix);
}

namespace {

// The UTF-8 comparison form, made until it holds more than `most` octets
// before its last blank is trimmed: the form of each character is its own
// and the blanks fold as it grows, so what is made of the front of a text
// is the front of the whole form.
std::string utf8_norm(const recordstore::TextPath& path, std::string_view text, std::size_t most) {
  std::string form;
  form.reserve(std::min(text.size(), most));
  // Blanks fold as the form grows: none at the front, one between words.
  const auto append = [&form](std::string_view piece) {
    for (const char c : piece) {
      if (c == ' ' && (form.empty() || form.back() == ' ')) continue;
      form.push_back(c);
    }
  };
  const std::array<char, 128>& ascii = ascii_octet_forms();
  for (std::size_t p = 0; p < text.size() && form.size() <= most;) {
    // ASCII other than the delimiter straight from the table, without a
    // copy of its form per character.
    const auto lead = static_cast<unsigned char>(text[p]);
    if (lead < 0x80 && lead != 0x1F) {
      const char octet = ascii[lead];
      ++p;
      if (octet == kDropped) continue;
      if (octet == kLonger) {
        append(ascii_forms()[lead]);
      } else if (octet != ' ' || (!form.empty() && form.back() != ' ')) {
        form.push_back(octet);
      }
      continue;
    }
    const std::string_view ch = recordstore::Utf8CharAt(text, p);
    append(CharacterForm(path, ch));
    p += ch.size();
  }
  if (!form.empty() && form.back() == ' ') form.pop_back();
  return form;
}

}  // namespace

std::string Norm(const recordstore::TextPath& path, std::string_view text) {
  if (!path.utf8) return recordstore::NormStringOnPath(path, text, true, "V");
  return utf8_norm(path, text, std::string::npos);
}

std::string NormFront(const recordstore::TextPath& path, std::string_view text, std::size_t count) {
  // One octet more than asked for, and one for a last blank trimmed.
  if (path.utf8) return utf8_norm(path, text, count + 1);
  // The 8-bit form too is made from the front octet by octet (an escape
  // looks one octet ahead and gives nothing), its blanks folded and
  // trimmed: the form of a front of the text, once it holds more than
  // `count` octets, is the front of the whole form. Fronts twice as long
  // each time cost at most twice what the last one does. A text the form
  // refuses is refused whole, at once.
  if (text.size() > util::kMaxInt16) return Norm(path, text);
  for (std::size_t length = 2 * count + 16;; length *= 2) {
    if (length >= text.size()) return Norm(path, text);
    std::string form = Norm(path, text.substr(0, length));
    if (form.size() > count) return form;
  }
}

std::string NormOfAnyLength(const recordstore::TextPath& path, std::string_view text) {
  if (path.utf8) return Norm(path, text);
  const std::string stage = recordstore::NormFirstStage8Bit(text, path.set_letter);
  std::string form;
  form.reserve(stage.size());
  for (const char c : stage) form += recordstore::NormMapFinal(static_cast<unsigned char>(c));
  return recordstore::FoldBlanks(form, true);
}

std::string RemoveIn(std::string_view text, std::string_view set) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (set.find(c) == std::string_view::npos) out.push_back(c);
  }
  return out;
}

std::string KeepIn(std::string_view text, std::string_view set) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (set.find(c) != std::string_view::npos) out.push_back(c);
  }
  return out;
}

}  // namespace marc::rules
