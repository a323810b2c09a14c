// Sort keys of series numberings: the simple keys that widen numbers to
// eight digits, and the full key, an ordered pipeline over one working text
// that ends in blank-separated tokens of numbers, abbreviated captions and
// series codes.

#include "rules/series_numbering_key.h"

#include <algorithm>
#include <string>
#include <vector>

#include "recordstore/octet_string.h"
#include "rules/rule_text.h"
#include "util/overflow.h"

namespace marc::rules {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr char kDelimiter = '\x1F';
constexpr char kEscape = '\x1B';

// Texts past 32,767 octets are beyond the positions the keys count in.
void check_length(std::string_view numbering) {
  util::CheckInt16(numbering.size(), "NormalizeSeriesNumberForSorting");
}

bool is_letter(char c) { return IsAsciiUpper(c) || IsAsciiLower(c); }

// The characters of a text in the order they are read: whole UTF-8
// characters as the comparison form reads them, or octets of an 8-bit set.
// In the MARC-8 sets an escape and the octet after it go together, as the
// comparison form takes them: the "p" of a superscript escape is no letter.
// One flag per octet, set where a character begins: a long text needs no
// more than a few octets of them.
std::vector<bool> character_starts(const recordstore::TextPath& path, std::string_view text) {
  const bool escapes = !path.utf8 && path.set_letter != 'L';
  std::vector<bool> starts(text.size());
  for (std::size_t p = 0; p < text.size();) {
    starts[p] = true;
    if (escapes && text[p] == kEscape && p + 1 < text.size()) {
      p += 2;
    } else {
      p += CharAt(text, p, path.utf8).size();
    }
  }
  return starts;
}

// Whether the character just before a digit is a superscript or subscript
// digit, after which the digit begins a number of its own. UTF-8 compares
// whole characters; an 8-bit set compares the two octets before the digit,
// which end an escaped superscript or subscript digit of MARC-8.
bool after_raised_or_lowered_digit(const SeriesKeyText& text, std::string_view work,
                                   std::size_t start_before, std::size_t digit) {
  const std::string& superscripts = text.lists.superscript_digits;
  const std::string& subscripts = text.lists.subscript_digits;
  std::string_view before;
  if (text.path.utf8) {
    before = work.substr(start_before, digit - start_before);
    if (before.size() < 2) return false;
  } else {
    if (digit < 2) return false;
    before = work.substr(digit - 2, 2);
  }
  return superscripts.find(before) != npos || subscripts.find(before) != npos;
}

// Where the character before the one at `at` begins; `at` > 0.
std::size_t start_before(const std::vector<bool>& starts, std::size_t at) {
  std::size_t p = at - 1;
  while (p > 0 && !starts[p]) --p;
  return p;
}

// The character pass of the full key, from the last character to the
// first, so that a change at a character leaves every one before it as it
// was. The treated end of the text is built backwards in `done`.
std::string character_pass(const SeriesKeyText& text, std::string_view work) {
  const SeriesFormReader reader(text.path, work);
  const std::size_t length = work.size();  // L, fixed for the pass
  const std::vector<bool> starts = character_starts(text.path, work);
  std::string done;  // the treated text after the current character, reversed
  const auto push = [&done](std::string_view piece) { done.append(piece.rbegin(), piece.rend()); };
  // The treated text after the current character: its first octet, and
  // whether it begins with a digit after any blanks.
  const auto after = [&done]() -> std::string_view {
    return done.empty() ? std::string_view() : std::string_view(&done.back(), 1);
  };
  const auto rest_begins_with_digit = [&done] {
    for (auto c = done.rbegin(); c != done.rend(); ++c) {
      if (*c != ' ') return IsDigit(*c);
    }
    return false;
  };
  const auto finished = [&done] { return std::string(done.rbegin(), done.rend()); };

  std::size_t limit = length;  // where the treated text begins
  for (std::size_t at = length; at-- > 0;) {
    if (!starts[at] || at >= limit) continue;  // inside a character, or replaced with a later one
    const std::size_t i = at + 1;  // the 1-based position the rules speak of
    const std::string_view ch = work.substr(at, limit - at);
    limit = at;
    const char c = ch.front();
    if (ch.size() > 1 || static_cast<unsigned char>(c) >= 0x80) {
      push(NormOfAnyLength(text.path, ch));  // a whole character in UTF-8
      continue;
    }
    switch (c) {
      case '[': case '(': case '<': case '{': case '=':
        // An opening bracket starts a new part of the numbering.
        if (i > 1) push("; ");
        continue;
      case ']': case ')': case '>': case '}': case ':': case '.': case '#': case '+': case '&':
        push(" ");
        continue;
      case '\\':
        push("/");
        continue;
      case '/': case ',': case ';': case ' ': case kDelimiter:
        push(ch);
        continue;
      default:
        break;
    }
    if (IsAsciiUpper(c)) {
      push(ch);
      continue;
    }
    if (IsAsciiLower(c)) {
      push(std::string(1, static_cast<char>(c - 'a' + 'A')));
      continue;
    }
    if (IsDigit(c)) {
      push(ch);
      if (i > 2 && after_raised_or_lowered_digit(text, work, start_before(starts, at), at)) {
        push(" ");
      }
      continue;
    }
    if (c != '-') {
      push(NormOfAnyLength(text.path, ch));
      continue;
    }
    // The hyphen.
    if (i == 1) continue;
    if (i == 3 && work.starts_with("al")) {
      // An initial Arabic article "al-" goes, and the pass ends.
      return Trimmed(finished());
    }
    if (i >= 4 && i == length) continue;
    if (i >= 4 && i < length && work.substr(at - 3, 4) == " al-") {
      // " al-" becomes one blank. The characters after it are treated
      // already, and treating them again changes nothing: the pass goes
      // on before the blank.
      push(" ");
      limit = at - 3;
      continue;
    }
    const char before = work[at - 1];
    const std::string_view next = after();
    // The empty text past the end passes the letter and the digit tests.
    const bool next_letter = next.empty() || is_letter(next.front());
    const bool next_digit = next.empty() || IsDigit(next.front());
    enum class Hyphen { kKeep, kBlank, kNumberTest } rule = Hyphen::kNumberTest;
    if (IsDigit(before)) {
      rule = next_letter ? Hyphen::kKeep : Hyphen::kNumberTest;
    } else if (is_letter(before)) {
      rule = next_digit ? Hyphen::kNumberTest : next_letter ? Hyphen::kKeep : Hyphen::kBlank;
    }
    if (rule == Hyphen::kNumberTest) {
      // "12-15" keeps its two numbers apart; "A-1" becomes "A1".
      const bool between_numbers = i < length && rest_begins_with_digit();
      if (between_numbers) {
        const std::string last = reader.LastWord(work, at).last;
        rule = !last.empty() && IsDigit(last.back()) ? Hyphen::kBlank : Hyphen::kNumberTest;
      }
      if (rule == Hyphen::kNumberTest) continue;  // removed
    }
    push(rule == Hyphen::kKeep ? "-" : " ");
  }
  return finished();
}

}  // namespace

std::string RemoveChapterCaption(std::string_view text) {
  if (StartsWithNoCase(text, "CH.")) return Trimmed(Tail(text, 3));
  if (StartsWithNoCase(text, "KAP.")) return Trimmed(Tail(text, 4));
  if (StartsWithNoCase(text, "CHAPTER")) return Trimmed(Tail(text, 7));
  if (StartsWithNoCase(text, "CHAP.")) return Trimmed(Tail(text, 5));
  if (StartsWithNoCase(text, "CHAPITRE")) return Trimmed(Tail(AsciiUpper(text), 8));
  if (StartsWithNoCase(text, "KAPITEL")) return Trimmed(Tail(AsciiUpper(text), 7));
  return std::string(text);
}

std::string PadSeriesNumberDigits(const recordstore::TextPath& path, std::string_view text) {
  check_length(text);
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t run_start = npos;
  const auto end_run = [&](std::size_t run_end, bool inside) {
    std::string_view run = text.substr(run_start, run_end - run_start);
    run.remove_prefix(std::min(run.find_first_not_of('0'), run.size()));
    out.push_back(' ');
    if (run.size() >= 8) {
      out.append(run);
    } else {
      out.append(8 - run.size(), '0');
      out.append(run);
      if (inside) out.push_back(' ');
    }
    run_start = npos;
  };
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (IsDigit(text[p])) {
      if (run_start == npos) run_start = p;
      continue;
    }
    if (run_start != npos) end_run(p, true);
    out.push_back(text[p]);
  }
  if (run_start != npos) end_run(text.size(), false);
  return NormOfAnyLength(path, out);
}

std::string NormalizeSeriesNumberSimple(const recordstore::TextPath& path, std::string_view text) {
  if (!HasDigit(text)) return PadSeriesNumberDigits(path, RemoveChapterCaption(text));
  const std::string work = PadSeriesNumberDigits(path, text);
  // The words before the first word that begins with a digit go.
  std::size_t from = 0;
  while (from < work.size() && !IsDigit(work[from])) {
    const std::size_t blank = work.find(' ', from);
    if (blank == std::string::npos) break;
    from = blank + 1;
  }
  return work.substr(from);
}

std::string NormalizeSeriesNumberFull(const SeriesKeyText& text, std::string_view original_heading,
                                      std::string_view heading, std::string_view numbering) {
  check_length(numbering);
  const recordstore::TextPath& path = text.path;
  const std::string& marker = text.lists.number_marker;
  const bool has_digits = HasDigit(numbering);
  std::string work(numbering);

  if (!has_digits) {
    // Brackets and punctuation at the front go. The set's octets from 0x80
    // up are MARC-8 signs, which UTF-8 text never holds as characters.
    std::size_t from = 0;
    while (from < work.size() && IsSeriesLeadingOctet(work[from]) &&
           (!path.utf8 || static_cast<unsigned char>(work[from]) < 0x80)) {
      from = work.find_first_not_of(' ', from + 1);
      if (from == std::string::npos) from = work.size();
    }
    work = RemoveChapterCaption(from == 0 ? std::string_view(work) : Trim(Tail(work, from)));
  }

  for (const std::string* sign : {&text.signs.superscript_zero, &text.signs.soft_sign,
                                  &text.signs.ring_above, &text.signs.degree}) {
    work = NormalizeNumberSign(text, work, *sign);
  }

  // Number captions spelled "N:o", "N.o", "N:r" or "N;o".
  std::string upper = AsciiUpper(work);
  if (upper.find("N:O") != npos || upper.find("N.O") != npos || upper.find("N:R") != npos ||
      upper.find("N;O") != npos) {
    for (const std::string_view pattern : {"N.O", "N:O", "N:R", "N;O"}) {
      std::string next_work;
      std::string next_upper;
      std::size_t p = 0;
      for (std::size_t hit = upper.find(pattern); hit != npos; hit = upper.find(pattern, p)) {
        next_work.append(work, p, hit - p);
        next_upper.append(upper, p, hit - p);
        next_work += marker;
        next_upper += marker;
        p = hit + pattern.size();
      }
      next_work.append(work, p);
      next_upper.append(upper, p);
      work = std::move(next_work);
      upper = std::move(next_upper);
    }
  }

  if (has_digits) {
    work = RemoveSeriesCaptionWords(text, work, true);
    work = ResolveCaptionLetters(text, "dfhjnprst", work, true);
  }

  work = Trimmed(recordstore::RemoveRepeatedCharacters(character_pass(text, work), " "));
  if (work.empty()) return {};
  if (!has_digits) return AbbreviateSeriesCaptions(path, work, false);

  // Parts between the separators "," ";" "/", each added to the key.
  std::string key;
  char previous_separator = ' ';
  const std::size_t last_digit = work.find_last_of("0123456789");
  std::size_t from = 0;
  for (;;) {
    const std::size_t cut = work.find_first_of(",;/", from);
    char separator = ' ';
    std::string part;
    if (cut == npos) {
      part = work.substr(from);
      from = work.size();
    } else {
      separator = work[cut];
      part = work.substr(from, cut - from);
      from = std::min(work.find_first_not_of(' ', cut + 1), work.size());
      if (last_digit == npos || last_digit < from) {
        // A remainder without a number belongs to this part: "2, suppl."
        part.push_back(' ');
        part.append(work, from);
        from = work.size();
      }
    }
    if (from >= work.size()) {
      TokenizeSeriesNumber(text, key, part, ' ', ' ', true);
      key = recordstore::RemoveRepeatedCharacters(key, " ");
      RemoveSeriesInitialsFromNumber(path, original_heading, heading, key);
      return key;
    }
    TokenizeSeriesNumber(text, key, part, separator, previous_separator, false);
    previous_separator = separator;
  }
}

std::string NormalizeSeriesNumberForSorting(const SeriesKeyText& text, std::int32_t mode,
                                            std::string_view original_heading,
                                            std::string_view heading,
                                            std::string_view numbering) {
  switch (mode) {
    case 1: return Norm(text.path, numbering);
    case 2: return PadSeriesNumberDigits(text.path, numbering);
    case 3: check_length(numbering); return NormalizeSeriesNumberSimple(text.path, numbering);
    case 4: return NormalizeSeriesNumberFull(text, original_heading, heading, numbering);
    default: return {};
  }
}

}  // namespace marc::rules
