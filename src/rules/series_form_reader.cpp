// Words of the comparison form near a position of a series numbering. The
// caption tests ask for the word before or after many positions of one
// text; forming the comparison form of the whole text each time would make
// a long numbering cost the square of its length.
//
// The comparison form reads a text in units, each giving its form alone:
// in UTF-8 a character by the length its first octet announces; in an
// 8-bit set an octet, a delimiter with its code, an escape with the octet
// after it (MARC-8 sets), or a Greek-symbol zone from "ESC g" to the next
// escape with its octet or up to the next delimiter. The reader walks
// these units from the position asked about.

#include <algorithm>
#include <string>

#include "recordstore/comparison_8bit.h"
#include "rules/rule_text.h"
#include "rules/series_numbering_key.h"

namespace marc::rules {

namespace {

constexpr char kDelimiter = '\x1F';
constexpr char kEscape = '\x1B';

// Escapes are read as such in the MARC-8 sets.
bool has_escapes(const recordstore::TextPath& path) {
  return path.set_letter == 'M' || path.set_letter == 'O' || path.set_letter == 'V';
}

bool opens_unit_of_two(const recordstore::TextPath& path, char octet) {
  return octet == kDelimiter || (octet == kEscape && has_escapes(path));
}

// The end of the unit that begins at `p`, read from `p` on.
std::size_t unit_end(const recordstore::TextPath& path, std::string_view text, std::size_t p) {
  if (path.utf8) return p + recordstore::Utf8CharAt(text, p).size();
  const std::size_t n = text.size();
  if (has_escapes(path) && text[p] == kEscape && p + 1 < n && text[p + 1] == 'g') {
    const std::size_t end = text.find_first_of("\x1B\x1F", p + 2);
    if (end == std::string_view::npos) return n;
    return text[end] == kEscape ? std::min(end + 2, n) : end;
  }
  return opens_unit_of_two(path, text[p]) ? std::min(p + 2, n) : p + 1;
}

// Whether a UTF-8 character of `text`, read from its start, certainly
// begins at `pos`: no octet in the three before it announces a character
// that would take it in.
bool utf8_certainly_begins(std::string_view text, std::size_t pos) {
  for (std::size_t t = pos >= 3 ? pos - 3 : 0; t < pos; ++t) {
    const auto octet = static_cast<unsigned char>(text[t]);
    if (octet >= 0xC0 && t + recordstore::Utf8LeadLength(octet) > pos) return false;
  }
  return true;
}

// The start of the unit of `text` that ends at `end`, a unit boundary of
// `text` read from its start. A position certainly begins a unit when the
// octet before it opens no unit of two and, in a text with Greek-symbol
// zones, no zone may be open there; from there the units are read forward.
std::size_t unit_before(const recordstore::TextPath& path, std::string_view text, std::size_t end,
                        bool greek) {
  std::size_t start = end - 1;
  if (path.utf8) {
    while (start > 0 && !utf8_certainly_begins(text, start)) --start;
  } else {
    while (start > 0) {
      if (opens_unit_of_two(path, text[start - 1])) {
        --start;
        continue;
      }
      if (greek) {
        const std::size_t last = text.find_last_of("\x1B\x1F", start - 1);
        if (last != std::string_view::npos && text[last] == kEscape && last + 1 < text.size() &&
            text[last + 1] == 'g') {
          start = last;  // a zone may be open: read from its escape
          continue;
        }
      }
      break;
    }
  }
  for (;;) {
    const std::size_t next = std::min(unit_end(path, text, start), text.size());
    if (next >= end) return start;
    start = next;
  }
}

// The form of one unit before blanks are folded.
std::string unit_form(const recordstore::TextPath& path, std::string_view unit) {
  if (path.utf8 || unit.size() == 1) return CharacterForm(path, unit);
  if (unit.front() == kDelimiter) return " ";
  return NormOfAnyLength(path, unit);  // an escape, or Greek symbols: no blanks
}

}  // namespace

SeriesFormReader::SeriesFormReader(const recordstore::TextPath& path, std::string_view text)
    : path_(path),
      greek_(!path.utf8 && has_escapes(path) && text.find("\x1Bg") != std::string_view::npos) {}

void SeriesFormReader::ForEachWord(std::string_view text, std::size_t from,
                                   const std::function<bool(std::string_view)>& visit) const {
  const std::string_view rest = Tail(text, from);
  std::string word;
  for (std::size_t p = 0; p < rest.size();) {
    const std::size_t end = std::min(unit_end(path_, rest, p), rest.size());
    for (const char c : unit_form(path_, rest.substr(p, end - p))) {
      if (c != ' ') {
        word.push_back(c);
      } else if (!word.empty()) {
        if (!visit(word)) return;
        word.clear();
      }
    }
    p = end;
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
  // The form is gathered backwards, a unit at a time, until the last word
  // is whole and either something stands before it or the text ends.
  WordBefore tail;
  std::string reversed;
  bool last_whole = false;
  for (std::size_t p = head.size(); p > 0 && !tail.more;) {
    const std::size_t start = unit_before(path_, head, p, greek_);
    const std::string form = unit_form(path_, head.substr(start, p - start));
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
  }
  tail.last.assign(reversed.rbegin(), reversed.rend());
  return tail;
}

}  // namespace marc::rules
