/*
 * Cuts, searches, replaces, pads and measures text handed in as views, keeping nothing between
 * calls. Positions are 1-based at the interface and turned into 0-based offsets inside, with 0
 * left free to mean "not found". Where characters matter, a walk either steps forward by the
 * length the lead octet announces, cut at the end of the text, or backs up over continuation
 * octets, so malformed UTF-8 cannot stall it or carry it past the end. Replacing can end in the
 * folding of repeated blanks, and padding a number goes through padding a text. Unusable arguments
 * leave as a thrown error.
 */
#include "recordstore/octet_string.h"

#include <algorithm>
#include <cstdint>

#include "util/backward_text.h"
#include "util/marc_error.h"
#include "util/overflow.h"
#include "util/yield.h"

namespace marc::recordstore {

// Joins the head before `start`, the replacement and the tail after the removed octets. With
// "abcdef", start 3, length 2 and "XY", head is 2 and tail is 4, giving "ab" + "XY" + "ef".
std::string SafeStuff(std::string_view original, std::int64_t start, int length_to_remove,
                      std::string_view replacement) {
  const auto size = static_cast<std::int64_t>(original.size());
  std::string result;
  result.reserve(original.size() + replacement.size());
  if (size == 0) return std::string(replacement);
  if (length_to_remove >= 1) {
    if (start < 1 || start > size) {
      // Nothing to remove: in front of the whole text, or after it.
      if (start < 1) return std::string(replacement).append(original);
      return std::string(original).append(replacement);
    }
  } else {
    // An insertion at 1 is the same as one in front, so 1 joins the starts before the text here,
    // while a removal at 1 has to go on to the general case.
    if (start < 2) return std::string(replacement).append(original);
    if (start > size) return std::string(original).append(replacement);
    // A negative length must become 0 before the cast to size_t below, which would turn it into a
    // huge tail offset.
    length_to_remove = 0;
  }
  const auto head = static_cast<std::size_t>(start - 1);
  const auto tail = head + static_cast<std::size_t>(length_to_remove);
  result.append(original.substr(0, head));
  result.append(replacement);
  // substr throws when its offset lies past the end. For "abc", start 3 and length 5 the tail is
  // 7, so nothing follows the replacement.
  if (tail < original.size()) result.append(original.substr(tail));
  return result;
}

int Rat(std::string_view source, std::string_view find) {
  // The size test also keeps the unsigned subtraction below from wrapping when `find` is the
  // longer text.
  if (find.empty() || source.empty() || source.size() < find.size()) return 0;
  // Starts at the last position where `find` still fits and walks down to 1. "an" in "banana" is
  // tried at 5, then found at 4.
  for (std::size_t p = source.size() - find.size() + 1; p >= 1; --p) {
    // Both arguments are views, so the text behind them must still be alive and in place after the
    // event queue has run.
    util::YieldToEvents();
    if (source.compare(p - 1, find.size(), find) == 0) return static_cast<int>(p);
  }
  return 0;
}

std::string RemoveRepeatedCharacters(std::string_view original, std::string_view single) {
  util::CheckInt16(single.size(), "RemoveRepeatedCharacters");
  std::string text(original);
  if (single.empty()) return text;
  if (single.size() == 1) {
    // The common case, one octet: fold each run in a single pass.
    std::string folded;
    folded.reserve(text.size());
    for (char c : text) {
      // Comparing with the last octet kept, not the last one read, is enough: within a run the two
      // are the same.
      if (c == single[0] && !folded.empty() && folded.back() == c) continue;
      folded.push_back(c);
    }
    return folded;
  }
  const std::string doubled = std::string(single).append(single);
  // Each pass removes one copy at the first doubled occurrence. Text before
  // the removal is unchanged, so a new first occurrence can only start within
  // one doubled length of it: searching from there is the same as searching
  // from the front, without going quadratic on long runs.
  std::size_t from = 0;
  for (std::size_t at = text.find(doubled, from); at != std::string::npos;
       at = text.find(doubled, from)) {
    text.erase(at, single.size());
    // The test keeps the unsigned subtraction from wrapping when the removal lies near the front.
    from = at >= doubled.size() ? at - doubled.size() + 1 : 0;
  }
  return text;
}

std::string ReplaceCharacters(std::string_view in, std::string_view remove,
                              std::string_view replacement, bool fold_blanks) {
  util::CheckInt16(remove.size(), "ReplaceCharacters");
  std::string text(in);
  // This return comes before any folding, so replacing " " by " " leaves runs of blanks as they
  // are, even with `fold_blanks`.
  if (remove.empty() || replacement == remove) return text;
  // Without a first match the scan below changes nothing.
  if (in.find(remove) == std::string_view::npos) {
    // Folding covers blanks that were there before, not just those a replacement made: with no
    // match, "a  b" still becomes "a b".
    if (fold_blanks && replacement == " ") text = RemoveRepeatedCharacters(text, " ");
    return text;
  }
  if (remove.size() == 1) {
    // A one-octet match never takes in octets of a replacement, so the scan
    // below comes to every occurrence replaced.
    text.clear();
    text.reserve(in.size() + (replacement.size() > 1 ? in.size() / 4 : 0));
    std::size_t from = 0;
    for (std::size_t at = in.find(remove[0]); at != std::string_view::npos; at = in.find(remove[0], from)) {
      text.append(in, from, at - from);
      text += replacement;
      from = at + 1;
    }
    text.append(in, from);
    if (fold_blanks && replacement == " ") text = RemoveRepeatedCharacters(text, " ");
    return text;
  }
  // Scan from the end; each comparison sees the text as it now stands, so a
  // match may take in octets of a replacement made further right. The text
  // in front of the scan is still `in`; what lies behind it is built back
  // to front, so a replacement moves nothing.
  util::BackwardText rest(in.size());
  const std::string_view after_first = remove.substr(1);
  for (std::size_t p = in.size(); p >= 1; --p) {
    // Matches the first octet in the untouched input and the others in the text already rebuilt.
    // Replacing "ab" by "b" in "aab" first makes "ab" out of the right-hand match, then matches
    // again and ends as "b"; a scan from the front would leave "ab".
    if (in[p - 1] == remove.front() && rest.StartsWith(after_first)) {
      rest.DropFront(after_first.size());
      rest.Prepend(replacement);
    } else {
      rest.Prepend(in[p - 1]);
    }
  }
  text = rest.TakeText();
  if (fold_blanks && replacement == " ") text = RemoveRepeatedCharacters(text, " ");
  return text;
}

namespace {

// The cast matters where char is signed: octets from 80 up would otherwise compare as negative
// numbers.
bool is_continuation(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 && u <= 0xBF;
}

// Octets of the character at `pos`, cut at the end of the text.
std::size_t char_octets_at(std::string_view text, std::size_t pos) {
  const auto n = static_cast<std::size_t>(Utf8SequenceLength(text[pos]));
  return std::min(n, text.size() - pos);
}

[[noreturn]] void invalid_argument(const char* operation) {
  throw MarcError(kErrInvalidProcedureCall, operation, "Invalid procedure call or argument");
}

int clamp_to_int(std::size_t value) {
  return value > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(value);
}

}  // namespace

int Utf8SequenceLength(char lead) {
  const auto u = static_cast<unsigned char>(lead);
  if (u < 0xC0) return 1;
  if (u < 0xE0) return 2;
  if (u < 0xF0) return 3;
  return 4;
}

std::string_view CutWhole(std::string_view text, std::size_t length, bool utf8) {
  if (text.size() <= length) return text;
  // Backs up while the first octet left out is a continuation octet. For "a" C3 A9 cut at 2, the
  // octet at 2 is A9, so the end moves to 1 and "a" remains.
  std::size_t end = length;
  while (utf8 && end > 0 && is_continuation(text[end])) --end;
  return text.substr(0, end);
}

void Overwrite(std::string& text, std::size_t start, std::string_view value, bool utf8) {
  const auto continues_at = [&text](std::size_t at) {
    return at < text.size() && is_continuation(text[at]);
  };
  // A character begun before the value and ending inside it.
  if (utf8 && continues_at(start)) {
    // Has to run before the replacement, which would put the value's first octet where the
    // continuation octet is looked for. Writing "Z" at 1 over C3 A9 "x" blanks the C3 and gives "
    // Zx".
    std::size_t at = start;
    while (at > 0 && is_continuation(text[at - 1])) text[--at] = ' ';
    // Blanks the octet in front only if it is a lead octet; a plain ASCII octet before stray
    // continuation octets is kept.
    if (at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0xC0) text[at - 1] = ' ';
  }
  // Takes out no more octets than there are after `start` but puts in the whole value, which is
  // how the text grows.
  text.replace(start, std::min(value.size(), text.size() - start), value);
  // A character begun inside the value and ending after it.
  for (std::size_t at = start + value.size(); utf8 && continues_at(at); ++at) text[at] = ' ';
}

int RatExtended(std::string_view source, std::string_view find, int comparison_type) {
  if (comparison_type != 1) return Rat(source, find);
  if (find.empty() || source.empty() || source.size() < find.size()) return 0;
  for (std::size_t p = source.size() - find.size() + 1; p >= 1; --p) {
    // Positions above the int range come back as INT32_MAX here, where Rat casts without a limit.
    if (source.compare(p - 1, find.size(), find) == 0) return clamp_to_int(p);
  }
  return 0;
}

std::string SafeMid(std::string_view source, int start, int length, bool start_in_characters,
                    bool utf8) {
  // The octet count is a sufficient limit for "the rest", since a text has no more characters than
  // octets. For an empty source it is 0, which the next line answers.
  std::int64_t wanted = length == -1 ? static_cast<std::int64_t>(source.size()) : length;
  if (wanted < 1) return {};
  std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  if (!utf8) {
    if (from >= source.size()) return {};
    return std::string(source.substr(from, static_cast<std::size_t>(wanted)));
  }
  if (start_in_characters && start > 1) {
    from = 0;
    // Steps over start - 1 characters. In C3 A9 "a", character 2 begins at offset 2, whereas octet
    // position 2 is offset 1, inside the first character.
    for (int i = 1; i < start && from < source.size(); ++i) from += char_octets_at(source, from);
    if (from >= source.size()) return {};
  }
  if (from >= source.size()) return {};
  std::size_t to = from;
  for (std::int64_t i = 0; i < wanted && to < source.size(); ++i) to += char_octets_at(source, to);
  return std::string(source.substr(from, to - from));
}

std::string SafeRight(std::string_view source, int length, bool utf8) {
  if (!utf8) {
    if (length < 0) invalid_argument("SafeRight");
    const auto n = static_cast<std::size_t>(length);
    return n >= source.size() ? std::string(source) : std::string(source.substr(source.size() - n));
  }
  const int wanted = std::max(length, 1);
  int count = 0;
  for (std::size_t i = source.size(); i-- > 0;) {
    // Going backwards, a character is complete once its first octet is reached. For the last 2 of
    // "a" C3 A9 "b", "b" counts 1, A9 is passed over and C3 counts 2, so the cut falls before C3.
    if (!is_continuation(source[i]) && ++count >= wanted) return std::string(source.substr(i));
  }
  return std::string(source);
}

int SafeLen(std::string_view text, bool utf8) {
  if (!utf8) return clamp_to_int(text.size());
  int count = 0;
  // A stray continuation octet counts as one character here, whereas SafeRight passes over it.
  for (std::size_t p = 0; p < text.size(); p += char_octets_at(text, p)) ++count;
  return count;
}

int CLCL(std::string_view first, std::string_view second, bool utf8) {
  const std::size_t m = std::min(first.size(), second.size());
  // An empty `first` is tested before an empty `second`, so two empty texts compare as equal.
  if (m == 0) return first.empty() ? 0 : 1;
  if (!utf8) {
    for (std::size_t p = 0; p < m; ++p) {
      if (first[p] != second[p]) return clamp_to_int(p + 1);
    }
    return 0;
  }
  for (std::size_t p = 0; p < m;) {
    const std::size_t n1 = char_octets_at(first, p);
    const std::size_t n2 = char_octets_at(second, p);
    // Differing lengths already decide, before any octets are compared. "a" C3 A9 against "a" C3
    // A8 gives 2, the start of the character, where octet mode gives 3.
    if (n1 != n2 || first.compare(p, n1, second.substr(p, n2)) != 0) return clamp_to_int(p + 1);
    p += n1;
  }
  return 0;
}

int LesserNonZero(int first, int second) {
  if (first == 0) return second;
  if (second == 0) return first;
  return first < second ? first : second;
}

std::string RemoveLeadingCharacter(std::string_view original, std::string_view remove) {
  if (remove.empty()) return std::string(original);
  std::size_t p = 0;
  while (p < original.size() && original.compare(p, remove.size(), remove) == 0) p += remove.size();
  return p >= original.size() ? std::string() : std::string(original.substr(p));
}

std::string RemoveTrailingCharacter(std::string_view original, std::string_view remove) {
  if (remove.empty()) return std::string(original);
  std::size_t end = original.size();
  // The size test stops the unsigned subtraction from wrapping once less than one copy of `remove`
  // is left.
  while (end >= remove.size() && original.compare(end - remove.size(), remove.size(), remove) == 0) {
    end -= remove.size();
  }
  return std::string(original.substr(0, end));
}

std::string LeftPad(std::string_view in, int length, std::string_view pad) {
  if (length < 0 || pad.empty()) invalid_argument("LeftPad");
  const auto n = static_cast<std::size_t>(length);
  if (in.size() >= n) return std::string(in.substr(in.size() - n));
  return std::string(n - in.size(), pad.front()).append(in);
}

// The sign is padded like a digit: -5 in 4 gives "00-5", and in 1 gives "5".
std::string LeftPadNumber(std::int64_t number, int length, std::string_view pad) {
  if (length < 0 || pad.empty()) invalid_argument("LeftPadNumber");
  return LeftPad(std::to_string(number), length, pad);
}

void KeepOnlyCharacters(std::string& text, std::string_view keep) {
  // Checked before anything is erased, so a text that is too long is left unchanged by the throw.
  util::CheckInt16(text.size(), "KeepOnlyCharacters");
  std::erase_if(text, [keep](char c) { return keep.find(c) == std::string_view::npos; });
}

std::string FindDateInString(std::string_view text) {
  if (text.size() > util::kMaxInt16 + 3) {
    throw MarcError(kErrOverflow, "FindDateInString", "Overflow");
  }
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t p = 0; p + 3 < text.size(); ++p) {
    // Tests four octets at each position, so digits before the match do not rule it out: "01998"
    // fails at its "0" and gives "1998". The result runs on to the end of the text, so "c1998,
    // 2001" gives "1998, 2001".
    if (text[p] >= '1' && text[p] <= '9' && is_digit(text[p + 1]) && is_digit(text[p + 2]) &&
        is_digit(text[p + 3])) {
      return std::string(text.substr(p));
    }
  }
  return std::string(text);
}

}  // namespace marc::recordstore
