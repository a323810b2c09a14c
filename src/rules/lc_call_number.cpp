// The sorting key of Library of Congress and National Library of Medicine
// call numbers: a class part of fixed width (class letters, then the class
// number with its integer part right-aligned in four positions), then the
// cutters, dates and volume or copy data with blanks as separators.

#include <cstdint>
#include <optional>

#include "recordstore/character_tests.h"
#include "recordstore/comparison_8bit.h"
#include "recordstore/octet_string.h"
#include "rules/call_numbers.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

using recordstore::CharacterJudge;
using recordstore::TextPath;

// The arithmetic of the key ran past its limits: the key is "".
struct KeyLimit {};

// Decimal digits of any script count, since the category decides; the empty view that stands for
// the end of the text is no digit.
bool is_digit_char(CharacterJudge& judge, std::string_view ch) {
  return !ch.empty() && judge.Category(ch) == "Nd";
}

// The key's trims take blanks off its end only: its front is the class
// part, whose number stands right-aligned even without class letters.
void trim_key(std::string& key) { key.resize(TrimRight(key).size()); }

// In the key trimmed at its end, the text after the last of `separators`:
// when it begins with a digit, or with "." and a digit, and is 1 to 3
// characters long, blanks in front of it make it four wide.
void widen_last_number(std::string& key, std::string_view separators) {
  // Trimmed first, because a blank at the end would itself be the last separator and leave an
  // empty word.
  trim_key(key);
  const std::size_t cut = key.find_last_of(separators);
  const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
  const std::string_view word = std::string_view(key).substr(start);
  const bool numeric = (!word.empty() && IsDigit(word[0])) ||
                       (word.size() > 1 && word[0] == '.' && IsDigit(word[1]));
  // A word such as "12" gets 4 - 2 = 2 blanks in front of it, besides the separator already there.
  // The limit of 3 also keeps the unsigned subtraction from wrapping.
  if (numeric && word.size() <= 3) key.insert(start, 4 - word.size(), ' ');
}

struct ClassPart {
  std::string key;
  std::string rest;
};

// Takes the class letters and then the number off the cleaned text. "QA76.9" gives "QA", a blank,
// two more blanks that right-align 76, and "769" (the point itself is not written), filled up to 2
// + 17 = 19 characters. The alignment makes class 76 sort before class 123.
ClassPart class_part(const TextPath& path, const CallNumberReaders& readers,
                     std::string_view call_number) {
  CharacterJudge& judge = *readers.current;
  std::string work = recordstore::FoldBlanks(call_number, true);
  work = recordstore::RemoveRepeatedCharacters(work, "-");
  // Upper-cased before any letter is read, because only the category Lu counts as a class letter.
  work = recordstore::SafeUCase(path, work);
  // The trim after each removal exposes a full stop that stood behind a blank, so "QA76. ." loses
  // both.
  while (!work.empty() && work.back() == '.') {
    work.pop_back();
    TrimInPlace(work);
  }

  std::size_t p = 0;
  std::size_t letters = 0;
  std::string key;
  while (letters < 5 && p < work.size()) {
    const std::string_view ch = CharAt(work, p, true);
    if (judge.Category(ch) != "Lu") break;
    key += ch;
    p += ch.size();
    ++letters;
  }
  // The letters, one blank and 16 positions for the number; without letters no blank is written
  // and the number has 20.
  const std::size_t width = letters > 0 ? letters + 17 : 20;
  if (letters > 0) key += ' ';

  const std::string_view rest = Trim(std::string_view(work).substr(p));
  std::string number;
  std::size_t digits = 0;
  // Unset means no point was met, so all digits are integer digits; a point before the first digit
  // sets it to 0, which gives four blanks of alignment.
  std::optional<std::size_t> integer_digits;
  std::size_t q = 0;
  for (int taken = 0; taken < 10 && q < rest.size(); ++taken) {
    const std::string_view ch = CharAt(rest, q, true);
    if (judge.Category(ch) == "Nd") {
      number += ch;
      ++digits;
    } else if (ch == "." && is_digit_char(*readers.next, CharAt(rest, q + 1, true))) {
      integer_digits = digits;
    } else {
      break;
    }
    q += ch.size();
  }
  const std::size_t integer = integer_digits.value_or(digits);
  if (integer < 4) key.append(4 - integer, ' ');
  key += number;
  // Counted in characters, not octets, as a class letter may take several octets in UTF-8.
  const std::size_t have = CharCount(key, true);
  if (have < width) key.append(width - have, ' ');
  else key.resize(OctetsOfChars(key, width, true));

  std::string extra;
  std::size_t extra_count = 0;
  // Digits left over when the loop above stopped at its ten characters, points included.
  while (q < rest.size() && is_digit_char(judge, CharAt(rest, q, true))) {
    const std::string_view ch = CharAt(rest, q, true);
    extra += ch;
    ++extra_count;
    q += ch.size();
  }
  std::string tail(Trim(rest.substr(q)));
  tail.erase(0, tail.find_first_not_of('-') == std::string::npos ? tail.size()
                                                                   : tail.find_first_not_of('-'));
  if (extra_count > 0) {
    // A digit can start the tail here only if a blank or hyphen parted it from the extra digits;
    // they then go back in front of it as a word of their own.
    if (is_digit_char(*readers.next, CharAt(tail, 0, true))) {
      tail = extra + ' ' + tail;
    } else {
      const std::size_t have_now = CharCount(key, true);
      // The cut below is an unsigned subtraction, so a run longer than the class part must be
      // stopped here.
      if (extra_count + 1 > have_now) throw KeyLimit{};
      // The extra digits and a blank replace the end of the class part, so its width stays: 19
      // characters with two extra digits are cut to 16, then 2 + 1 are added.
      key.resize(OctetsOfChars(key, have_now - extra_count - 1, true));
      key += extra;
      key += ' ';
    }
  }
  // Drops the full stop that introduces the first cutter: ".C66" goes on as "C66".
  if (!tail.empty() && tail.front() == '.') tail = std::string(Trim(std::string_view(tail).substr(1)));
  return {key, tail};
}

// What the last step wrote, as the next step needs to know it to decide on a blank.
enum class Previous { kBlank, kComma, kLetter, kDigit, kFullStop };

void append_blank_unless_there(std::string& key) {
  if (!EndsWithBlank(key)) key += ' ';
}

// Walks the text after the class part once, appending to the key and parting letters from digits:
// "C66 2005" becomes "C 66   2005".
std::string lc_key(const TextPath& path, const CallNumberReaders& readers,
                   std::string_view call_number) {
  CharacterJudge& judge = *readers.current;
  ClassPart part = class_part(path, readers, call_number);
  std::string& key = part.key;
  const std::string& rest = part.rest;

  // The class part ends in a blank whichever way it was built, so the first character needs none
  // in front.
  Previous previous = Previous::kBlank;
  // Set by a hyphen and cleared by the next comma, blank or full stop; letters and digits leave it
  // set.
  bool dash = false;
  std::int16_t dash_count = 0;
  // Set when a comma or blank follows the first hyphen; from then on a hyphen only separates.
  bool range_closed = false;
  for (std::size_t p = 0; p < rest.size();) {
    const std::string_view ch = CharAt(rest, p, true);
    p += ch.size();
    const std::string_view next = CharAt(rest, p, true);
    const bool more = !next.empty();
    // The normalized form can be empty, in which case the character is passed over, or longer than
    // one octet.
    const std::string c = ch.size() == 1 && static_cast<unsigned char>(ch[0]) <= 127
                              ? judge.UCase(ch)
                              : judge.Norm(ch, "V");
    if (c.empty()) continue;
    if (c == ",") {
      dash = false;
      // The first comma after a hyphen closes the range and follows its number directly: "2,3" is
      // written "2, 3" here, but "2 , 3" outside a range.
      if (dash_count > 0 && !range_closed) {
        range_closed = true;
        if (more) {
          if (next == " ") {
            key += ',';
            previous = Previous::kComma;
          } else {
            key += ", ";
            previous = Previous::kBlank;
          }
        }
      } else {
        key += EndsWithBlank(key) ? "," : " ,";
        previous = Previous::kComma;
        if (more && next != " ") {
          key += ' ';
          previous = Previous::kBlank;
        }
      }
    } else if (c == ")" || c == "]") {
      if (dash_count == 0 && previous != Previous::kBlank) key += ' ';
      key += c;
      key += ' ';
      previous = Previous::kBlank;
    } else if (c == "/") {
      if (!dash) {
        append_blank_unless_there(key);
        previous = Previous::kBlank;
      }
    } else if (c == " ") {
      dash = false;
      // A blank in the text becomes three in the key, or five when three are there already, so it
      // outranks the single blanks put between letters and digits.
      if (key.size() >= 3 && key.compare(key.size() - 3, 3, "   ") == 0) {
        key += "  ";
      } else {
        trim_key(key);
        key += "   ";
      }
      if (dash_count > 0) {
        if (previous != Previous::kComma && !range_closed) {
          // Inside an open range the gap shrinks to two blanks; the one added here keeps it at
          // three between a letter and a capital.
          if (previous == Previous::kLetter && judge.Category(next) == "Lu") key += ' ';
          key.pop_back();
        }
        range_closed = true;
      }
      previous = Previous::kBlank;
    } else if (static_cast<unsigned char>(ch[0]) == 0xFF) {
      key += ' ';
      previous = Previous::kBlank;
    } else if (c == ".") {
      dash = false;
      const bool next_digit = is_digit_char(*readers.next, next);
      // A point between digits stays joined, as in "1.5"; before any other digit it starts a new
      // word, and elsewhere it is only a separator.
      if (previous == Previous::kDigit && next_digit) {
        key += '.';
      } else if (next_digit) {
        key += EndsWithBlank(key) ? "." : " .";
        previous = Previous::kFullStop;
      } else {
        append_blank_unless_there(key);
        previous = Previous::kBlank;
      }
    } else if (c == "-") {
      dash = true;
      if (!more || next == " ") {
        // An open-ended number is widened with its point: "V.1-" ends as "V", three blanks and
        // ".1".
        widen_last_number(key, " ");
        append_blank_unless_there(key);
        previous = Previous::kBlank;
      } else if (range_closed) {
        append_blank_unless_there(key);
        previous = Previous::kBlank;
      } else {
        if (dash_count == INT16_MAX) throw KeyLimit{};
        ++dash_count;
        if (dash_count == 1) {
          // Both ends of a range are right-aligned in four positions: "1-12" becomes "   1", a
          // blank and "  12".
          widen_last_number(key, " .");
          key += ' ';
          const std::size_t following = std::string_view(rest).substr(p).find_first_not_of(
              "0123456789");
          const std::size_t digits =
              following == std::string_view::npos ? rest.size() - p : following;
          // Room for at most four digits: a longer run makes the count of
          // blanks in front of it negative.
          if (digits > 4) throw KeyLimit{};
          if (digits > 0) key.append(4 - digits, ' ');
          previous = Previous::kBlank;
        } else if (dash_count == 2) {
          if (previous == Previous::kLetter) {
            key += ' ';
            previous = Previous::kBlank;
          }
        } else {
          append_blank_unless_there(key);
          previous = Previous::kBlank;
        }
      }
    } else if (c.size() == 1 && IsDigit(c[0])) {
      if (previous == Previous::kLetter) key += ' ';
      key += c;
      previous = Previous::kDigit;
    } else if ((c.size() == 1 && IsAsciiUpper(c[0])) || judge.Category(ch) == "Lu") {
      if (previous == Previous::kDigit && !dash) key += ' ';
      key += judge.Norm(ch, "V");
      previous = Previous::kLetter;
    } else {
      // Any other character stands as a word of its own between blanks.
      if (previous != Previous::kBlank) key += ' ';
      key += c;
      key += ' ';
      previous = Previous::kBlank;
    }
  }
  trim_key(key);
  return key;
}

}  // namespace

// No partial key is returned: past a limit the result is "", the same as for a call number that
// leaves only blanks.
std::string LcCallNumberKey(const TextPath& path, const CallNumberReaders& readers,
                            std::string_view call_number) {
  try {
    return lc_key(path, readers, call_number);
  } catch (const KeyLimit&) {
    return {};
  }
}

}  // namespace marc::rules
