// Words of the comparison form near a position of a series numbering. The
// caption tests ask for the word before or after many positions of one
// text; forming the comparison form of the whole text each time would make
// a long numbering cost the square of its length.

#include <algorithm>
#include <string>

#include "recordstore/comparison_8bit.h"
#include "rules/rule_text.h"
#include "rules/series_numbering_key.h"

namespace marc::rules {

namespace {

constexpr char kDelimiter = '\x1F';
constexpr char kEscape = '\x1B';

// In an 8-bit set the comparison form reads a delimiter with its code and
// an escape with what follows it. Taken one octet at a time it comes out
// the same when there is no escape and every delimiter is followed by
// nothing or by an octet whose form is a blank or nothing.
bool octets_stand_alone(const recordstore::TextPath& path, std::string_view text) {
  const bool escapes = path.set_letter != 'L';
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (escapes && text[p] == kEscape) return false;
    if (text[p] == kDelimiter && p + 1 < text.size()) {
      const std::string next = CharacterForm(path, text.substr(p + 1, 1));
      if (!next.empty() && next != " ") return false;
    }
  }
  return true;
}

// Whether a UTF-8 character, read from the start of `text` by the length
// its first octet announces, certainly begins at `pos`: no octet in the
// three before it announces a character that would take it in.
bool certainly_begins(std::string_view text, std::size_t pos) {
  for (std::size_t t = pos >= 3 ? pos - 3 : 0; t < pos; ++t) {
    const auto octet = static_cast<unsigned char>(text[t]);
    if (octet >= 0xC0 && t + recordstore::Utf8LeadLength(octet) > pos) return false;
  }
  return true;
}

// The start of the character of `text` that ends at `end`, a character
// boundary of `text` read from its start.
std::size_t character_before(std::string_view text, std::size_t end, bool utf8) {
  if (!utf8) return end - 1;
  std::size_t start = end - 1;
  while (start > 0 && !certainly_begins(text, start)) --start;
  for (;;) {
    const std::size_t length = recordstore::Utf8CharAt(text, start).size();
    if (start + length >= end) return start;
    start += length;
  }
}

}  // namespace

SeriesFormReader::SeriesFormReader(const recordstore::TextPath& path, std::string_view text)
    : path_(path), per_character_(path.utf8 || octets_stand_alone(path, text)) {}

void SeriesFormReader::ForEachWord(std::string_view text, std::size_t from,
                                   const std::function<bool(std::string_view)>& visit) const {
  const std::string_view rest = Tail(text, from);
  if (!per_character_) {
    const std::string form = NormOfAnyLength(path_, rest);
    for (std::size_t p = 0; p < form.size();) {
      const std::size_t blank = std::min(form.find(' ', p), form.size());
      if (!visit(std::string_view(form).substr(p, blank - p))) return;
      p = blank + 1;
    }
    return;
  }
  std::string word;
  for (std::size_t p = 0; p < rest.size();) {
    const std::string_view ch = CharAt(rest, p, path_.utf8);
    p += ch.size();
    for (const char c : CharacterForm(path_, ch)) {
      if (c != ' ') {
        word.push_back(c);
      } else if (!word.empty()) {
        if (!visit(word)) return;
        word.clear();
      }
    }
  }
  if (!word.empty()) visit(word);
}

std::string SeriesFormReader::FirstWord(std::string_view text, std::size_t from) const {
  std::string first;
  ForEachWord(text, from, [&first](std::string_view word) {
    first = word;
    return false;
  });
  return first;
}

SeriesFormReader::WordBefore SeriesFormReader::LastWord(std::string_view text,
                                                        std::size_t end) const {
  const std::string_view head = text.substr(0, std::min(end, text.size()));
  WordBefore tail;
  if (!per_character_) {
    const std::string form = NormOfAnyLength(path_, head);
    const std::size_t blank = form.rfind(' ');
    tail.last = blank == std::string::npos ? form : form.substr(blank + 1);
    tail.more = blank != std::string::npos;
    return tail;
  }
  // The form is gathered backwards, a character at a time, until the last
  // word is whole and either something stands before it or the text ends.
  std::string reversed;
  bool last_whole = false;
  for (std::size_t p = head.size(); p > 0;) {
    const std::size_t start = character_before(head, p, path_.utf8);
    const std::string form = CharacterForm(path_, head.substr(start, p - start));
    p = start;
    for (auto c = form.rbegin(); c != form.rend(); ++c) {
      if (*c == ' ') {
        if (!reversed.empty()) last_whole = true;
      } else if (last_whole) {
        tail.more = true;
        break;
      } else {
        reversed.push_back(*c);
      }
    }
    if (tail.more) break;
  }
  tail.last.assign(reversed.rbegin(), reversed.rend());
  return tail;
}

}  // namespace marc::rules
