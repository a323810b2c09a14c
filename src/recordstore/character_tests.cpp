/*
 * Tests characters and changes their case in two ways: UTF-8 text is judged character by character
 * through the path's judge, other text octet by octet against fixed tables. The case changes leave
 * a subfield delimiter and the code after it untouched. For first words, FirstWordFront finds
 * where the search begins and FirstWordStepAt then classifies one character at a time until a
 * letter or a stopping character turns up. No state is kept here between calls.
 */
#include "recordstore/character_tests.h"

#include "recordstore/character_tables.h"

namespace marc::recordstore {

namespace {

constexpr std::string_view kUpperAscii = kUpperAsciiLetters;
constexpr std::string_view kLowerAscii = kLowerAsciiLetters;
constexpr unsigned char kFirstSubscriptDigit = 0xD0;  // 0xD0-0xD9: subscript 0-9

bool in(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

unsigned char octet(char c) { return static_cast<unsigned char>(c); }

// The same position in the paired list, or `c` itself.
char paired(std::string_view from, std::string_view to, char c) {
  // The position found in one list indexes the other, so both must have the same length: 'c' is at
  // 2 in the lower-case list and gives 'C'.
  const std::size_t at = from.find(c);
  return at == std::string_view::npos ? c : to[at];
}

char upper_octet(char c) { return paired(kLowerAscii, kUpperAscii, c); }
// Used for first words only; SafeUCase calls the plain ASCII version. A result equal to `c` means
// no ASCII match, and the special letters are tried next, so 0xB1 becomes 0xA1.
char upper_octet_with_specials(char c) {
  const char ascii = upper_octet(c);
  return ascii != c ? ascii : paired(kMarc8LowerSpecials, kMarc8UpperSpecials, c);
}
char lower_octet(char c) {
  const char ascii = paired(kUpperAscii, kLowerAscii, c);
  return ascii != c ? ascii : paired(kMarc8UpperSpecials, kMarc8LowerSpecials, c);
}

bool is_upper_octet(char c) { return in(kUpperAscii, c) || in(kMarc8UpperSpecials, c); }
bool is_lower_octet(char c) { return in(kLowerAscii, c) || in(kMarc8LowerSpecials, c); }

// Numeric value of one octet of an 8-bit set, or -1.
int octet_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Compared unsigned, since 0xD0 and up would be negative in a signed char. 0xD3 gives 3.
  const unsigned char o = octet(c);
  if (o >= kFirstSubscriptDigit && o < kFirstSubscriptDigit + 10) return o - kFirstSubscriptDigit;
  return -1;
}

std::string category_of(const TextPath& path, std::string_view text) {
  return path.judge->Category(Utf8CharAt(text, 0));
}

// Changes the first letter of the first word of `rest`: upper-casing when
// `to_upper`, lower-casing otherwise.
std::string change_first_word(const TextPath& path, std::string_view rest, bool to_upper) {
  std::string out(rest);
  std::size_t p = 0;
  while (p < out.size()) {
    const FirstWordStep step = FirstWordStepAt(path, out, p);
    if (step.kind == FirstWordStep::Kind::kPass) {
      p += step.length;
      continue;
    }
    // This view points into `out`, so the replacement is built as a separate string first and the
    // view is not read after the replace.
    const std::string_view ch = std::string_view(out).substr(p, step.length);
    if (step.kind == FirstWordStep::Kind::kLower && to_upper) {
      out.replace(p, ch.size(), UpperOfLetter(path, ch));
    } else if (step.kind == FirstWordStep::Kind::kUpper && !to_upper) {
      out.replace(p, ch.size(), path.utf8 ? path.judge->LCase(ch) : std::string(1, lower_octet(ch[0])));
    }
    // The first letter or stopping character ends the search even when nothing was changed: "3rd"
    // stays as it is because the digit stops it.
    break;
  }
  return out;
}

std::string change_case(const TextPath& path, std::string_view text, bool to_upper) {
  std::string out;
  out.reserve(text.size());
  std::size_t p = 0;
  while (p < text.size()) {
    if (text[p] == kSubfieldDelimiter) {
      // The code must keep its case, or the subfield would become a different one. A delimiter in
      // last place is copied alone, and the step of 2 then ends the loop.
      out.append(text.substr(p, 2));
      p += 2;
      continue;
    }
    if (path.utf8) {
      const std::string_view ch = Utf8CharAt(text, p);
      // The result is appended rather than written in place because the other case may take a
      // different number of octets.
      out += to_upper ? path.judge->UCase(ch) : path.judge->LCase(ch);
      p += Utf8LeadLength(octet(text[p]));
    } else {
      out.push_back(to_upper ? upper_octet(text[p]) : lower_octet(text[p]));
      ++p;
    }
  }
  return out;
}

}  // namespace

std::string CharCategory(const TextPath& path, std::string_view ch) {
  if (ch.empty()) return "Cc";
  if (path.utf8) return category_of(path, ch);
  // Unsigned, so that the ranges above 0x7F compare correctly.
  const unsigned char c = octet(ch[0]);
  switch (c) {
    case 0x1B: case 0x1D: case 0x1E: case 0x1F: return "Cc";
    case 0x20: return "Zs";
    case 0x22: case 0x27: return "Pi";
    case 0x28: case 0x3C: case 0x5B: case 0x7B: return "Ps";
    case 0x29: case 0x3E: case 0x5D: case 0x7D: return "Pe";
    case 0x2D: return "Pd";
    default: break;
  }
  if ((c >= 0x30 && c <= 0x39) || (c >= 0xD0 && c <= 0xDF)) return "Nd";
  if ((c >= 0x41 && c <= 0x5A) || (c >= 0xA1 && c <= 0xA6) || c == 0xAC || c == 0xAD) return "Lu";
  if ((c >= 0x61 && c <= 0x7A) || c == 0x91 || c == 0xA0 || c == 0xAF || (c >= 0xB1 && c <= 0xB6) ||
      c == 0xBA || (c >= 0xBC && c <= 0xBF))
    return "Ll";
  // The superscript digits of the set "V" stand where MARC-8 has signs.
  if (c >= 0xC0 && c <= 0xC6) return path.input_letter == 'V' ? "Nd" : "Po";
  if (c >= 0xC7 && c <= 0xC9) return "Nd";
  if (c >= 0xE0) return "Mn";
  // Whatever no test above claimed ends here, including signs such as "+" and "$".
  return "Po";
}

// Only the first character decides, so "7x" is numeric with value 7. `digit_value` is written only
// on success, and only if it did not come in as kNoDigitValue.
bool CharIsNumeric(const TextPath& path, std::string_view ch, int& digit_value) {
  if (ch.empty()) return false;
  if (path.utf8) {
    const std::string_view first = Utf8CharAt(ch, 0);
    if (path.judge->Category(first) != "Nd") return false;
    if (digit_value != kNoDigitValue) digit_value = path.judge->DigitValue(first);
    return true;
  }
  int value = octet_digit(ch[0]);
  // A digit may follow a two-octet escape sequence (escape, "b", "2").
  if (value < 0 && ch[0] == kEscape && ch.size() > 2) value = octet_digit(ch[2]);
  if (value < 0) return false;
  if (digit_value != kNoDigitValue) digit_value = value;
  return true;
}

bool CharIsAlpha(const TextPath& path, std::string_view ch) {
  if (ch.empty()) return false;
  // Takes in letters with no case, so a character can be alphabetic yet neither upper nor lower.
  if (path.utf8) return category_of(path, ch).starts_with('L');
  return is_upper_octet(ch[0]) || is_lower_octet(ch[0]);
}

bool CharIsUpper(const TextPath& path, std::string_view ch) {
  if (ch.empty()) return false;
  if (path.utf8) {
    const std::string category = category_of(path, ch);
    // Title-case letters count as upper here, whereas FirstWordStepAt stops at them.
    return category == "Lu" || category == "Lt";
  }
  return is_upper_octet(ch[0]);
}

bool CharIsLower(const TextPath& path, std::string_view ch) {
  if (ch.empty()) return false;
  if (path.utf8) return category_of(path, ch) == "Ll";
  return is_lower_octet(ch[0]);
}

bool StringIsNumeric(const TextPath& path, std::string_view text, std::string_view allowed) {
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t n = path.utf8 ? Utf8LeadLength(octet(text[p])) : 1;
    const std::string_view ch = text.substr(p, n);
    int ignored = kNoDigitValue;
    // The whole character is searched for, so a multi-octet character matches only as a full
    // sequence.
    const bool allowed_here = !allowed.empty() && allowed.find(ch) != std::string_view::npos;
    if (!CharIsNumeric(path, ch, ignored) && !allowed_here) return false;
    p += n;
  }
  return true;
}

std::string LastNondiacriticCharacter(const TextPath& path, std::string_view text) {
  if (text.empty()) return {};
  // MARC-8 puts diacritics before their letter, so the last octet is taken as it stands. In UTF-8
  // they follow it: for "e" plus CC 81, the loop below skips the mark and returns "e".
  if (!path.utf8) return std::string(text.substr(text.size() - 1));
  std::size_t end = text.size();
  while (end > 0) {
    // Back over continuation octets to the start of the character.
    std::size_t start = end - 1;
    while (start > 0 && octet(text[start]) >= 0x80 && octet(text[start]) <= 0xBF) --start;
    const std::string_view ch = text.substr(start, end - start);
    if (path.judge->Category(ch) != "Mn") return std::string(ch);
    end = start;
  }
  // Reached when the text holds nothing but marks.
  return {};
}

std::string SafeUCase(const TextPath& path, std::string_view text) {
  if (!path.utf8) {
    // Only ASCII letters: the special small letters of MARC-8 stay.
    std::string out(text);
    for (std::size_t p = 0; p < out.size(); ++p) {
      if (out[p] == kSubfieldDelimiter) {
        // Together with the loop's own step, this passes both the delimiter and its code.
        ++p;
        continue;
      }
      out[p] = upper_octet(out[p]);
    }
    return out;
  }
  return change_case(path, text, true);
}

std::string SafeLCase(const TextPath& path, std::string_view text) {
  return change_case(path, text, false);
}

std::string UCaseFirstWord(const TextPath& path, std::string_view text, bool at_hyphens) {
  const std::size_t front = FirstWordFront(text, true);
  std::string rest = change_first_word(path, text.substr(front), true);
  if (at_hyphens && path.utf8) {
    // Hyphens are handled only up to the next delimiter; later subfields are joined back
    // unchanged.
    const std::size_t cut = std::min(rest.find(kSubfieldDelimiter), rest.size());
    std::string head;
    bool after_hyphen = false;
    for (std::size_t p = 0; p < cut;) {
      const std::size_t n = std::min(Utf8LeadLength(octet(rest[p])), cut - p);
      const std::string ch = rest.substr(p, n);
      // Only the character directly after a hyphen is raised: "Jean-paul" becomes "Jean-Paul",
      // while "a- b" keeps its "b".
      head += after_hyphen && path.judge->Category(ch) == "Ll" ? path.judge->UCase(ch) : ch;
      after_hyphen = ch == "-";
      p += n;
    }
    rest = head + rest.substr(cut);
  }
  return std::string(text.substr(0, front)) + rest;
}

std::string LCaseFirstWord(const TextPath& path, std::string_view text) {
  // Unlike UCaseFirstWord, this does not pass over a leading subfield 6.
  const std::size_t front = FirstWordFront(text, false);
  return std::string(text.substr(0, front)) + change_first_word(path, text.substr(front), false);
}

// Returns the offset where the first-word search begins. With linkage passed, a delimiter,
// "6880-01", a delimiter and "aTitle" give 10, the "T". If no delimiter follows subfield 6, the
// offset stays 2.
std::size_t FirstWordFront(std::string_view text, bool pass_linkage) {
  if (text.empty() || text[0] != kSubfieldDelimiter) return 0;
  std::size_t front = std::min<std::size_t>(2, text.size());
  if (pass_linkage && front == 2 && text[1] == '6') {
    const std::size_t next = text.find(kSubfieldDelimiter, 2);
    if (next != std::string_view::npos) front = std::min(next + 2, text.size());
  }
  return front;
}

// `at` must lie inside the text. A passing step may reach beyond the end, so callers compare the
// position with the size before the next step.
FirstWordStep FirstWordStepAt(const TextPath& path, std::string_view text, std::size_t at) {
  using Kind = FirstWordStep::Kind;
  // A later delimiter and its code are never changed.
  if (text[at] == kSubfieldDelimiter) return {Kind::kPass, 2};
  if (!path.utf8) {
    const char c = text[at];
    if (is_lower_octet(c)) return {Kind::kLower, 1};
    if (is_upper_octet(c)) return {Kind::kUpper, 1};
    if ((c >= '0' && c <= '9') || in(kCurrencySigns, c) || in(kMathSigns, c)) return {Kind::kStop, 1};
    return {Kind::kPass, 1};
  }
  const std::string_view ch = Utf8CharAt(text, at);
  const std::string category = path.judge->Category(ch);
  if (category == "Ll") return {Kind::kLower, ch.size()};
  if (category == "Lu") return {Kind::kUpper, ch.size()};
  // Digits, currency and mathematical signs count as the start of the word, so no later letter is
  // changed.
  if (category == "Lt" || category == "Nd" || category == "Nl" || category == "No" || category == "Sc" ||
      category == "Sm")
    return {Kind::kStop, ch.size()};
  // Passed over by its lead octet's count, which may reach past the end.
  return {Kind::kPass, Utf8LeadLength(octet(text[at]))};
}

// `letter` must not be empty, as its first octet is read directly outside UTF-8.
std::string UpperOfLetter(const TextPath& path, std::string_view letter) {
  return path.utf8 ? path.judge->UCase(letter) : std::string(1, upper_octet_with_specials(letter[0]));
}

}  // namespace marc::recordstore
