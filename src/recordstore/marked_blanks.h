#pragma once

// The blanks at the edges of a subfield's data that carry a combining mark,
// which the trimming of the data keeps. MARC-8 writes a spacing mark as the
// mark in front of a blank, Unicode as a blank followed by the mark: the
// blank is the mark's base, and without it the mark would move onto the
// letter next to it. Which blanks carry a mark depends on the set the data
// is held in, named by the letter of that set ('U' UTF-8; 'M', 'O' and 'V'
// MARC-8 and its 8-bit variants; 'L' code page 1252, which has no marks):
// - in UTF-8, the last blank at the front when a combining mark follows it;
// - in MARC-8, the blank that does so in the data as the reader of MARC-8
//   gives it in UTF-8: the last blank at the front, and the first blank at
//   the end (the marks in front of it go behind it). The reader's sets at
//   the start of a subfield are the default ones, but in a field where a G1
//   set that one subfield designates may stay in force into the next: there
//   a subfield's data does not tell alone how its octets read, and no blank
//   of the field is kept for a mark.
// Every other blank at either edge is trimmed. In MARC-8 the trim never
// leaves an escape sequence at the end of the data that the blanks behind
// it kept from the subfield delimiter: the reader would read the next
// subfield in the sets it designates. Where such a sequence leaves sets
// other than the default ones in force, it goes with the blanks; in a field
// where G1 sets may cross subfields, where what the next subfield reads in
// depends on more than this data, it keeps the blanks behind it instead.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "convert/convert.h"
#include "recordstore/record_types.h"

namespace marc::recordstore {

// Whether the blank that opens `data` carries a combining mark, the data read
// on its own (from the default sets in MARC-8).
bool OpeningBlankCarriesMark(std::string_view data, char held_set);

// Whether a G1 set that one subfield of the field text `text`, held in
// `held_set`, designates may stay in force into the next; false outside
// MARC-8.
bool SetsCrossSubfields(std::string_view text, char held_set);

inline bool HeldInMarc8(char held_set) { return held_set == 'M' || held_set == 'O' || held_set == 'V'; }

// Where the trim of the blanks at the front of the data from `from` ends:
// past every blank but one that carries a mark. The data ends at `to` or at
// a subfield delimiter before it. `sets_cross_subfields`() tells whether
// SetsCrossSubfields holds for the field the data belongs to; it is asked
// only of a blank that carries a mark, and (at the end) of an escape
// sequence the trim would leave.
template <class SetsCross>
inline const char* FrontTrimmedBlanks(const char* from, const char* to, char held_set,
                                      SetsCross&& sets_cross_subfields) {
  const char* p = from;
  while (p < to && *p == ' ') ++p;
  // A mark behind a blank begins with an octet from 0xCC on in UTF-8 (U+0300
  // and up), with a reference or an escape sequence in MARC-8.
  if (p != from && p < to && (static_cast<unsigned char>(*p) >= 0xCC || *p == '&' || *p == kEscape)) {
    const void* const delimiter = std::memchr(p, kSubfieldDelimiter, static_cast<std::size_t>(to - p));
    const char* const end = delimiter != nullptr ? static_cast<const char*>(delimiter) : to;
    if (OpeningBlankCarriesMark(std::string_view(p - 1, static_cast<std::size_t>(end - p + 1)), held_set) &&
        !sets_cross_subfields()) {
      --p;
    }
  }
  return p;
}

// Where the blanks in front of `end` begin, in data from `from`.
inline const char* BlanksBefore(const char* from, const char* end) {
  while (end > from && end[-1] == ' ') --end;
  return end;
}

// Where the octets in front of `end` that are no character (controls among
// them) begin, in data from `from`: the marks in front of a blank wait over
// those for it.
inline const char* ControlsBefore(const char* from, const char* end) {
  while (end != from && (static_cast<unsigned char>(end[-1]) < 0x20 || end[-1] == 0x7F)) --end;
  return end;
}

// What the trim of the blanks at the end of data held in MARC-8, from
// `from` to `to`, asks of the beginnings of the data, which it reads once
// for all of them: each answers as the data up to the given end does, read
// on its own (from the default sets).
class Marc8ClosingTrim {
 public:
  Marc8ClosingTrim(const char* from, const char* to, char held_set)
      : from_(from), beginnings_(std::string_view(from, static_cast<std::size_t>(to - from)),
                                 std::string_view(&held_set, 1)) {}

  // Whether the blank in front of `end` carries combining marks.
  bool BlankCarriesMarks(const char* end) const { return beginnings_.ClosingBlankCarriesMarks(length(end)); }
  // Where the escape sequence that ends the data there begins, npos when
  // none does; `other_sets` tells whether the sets it leaves in force are
  // other than the default ones.
  std::size_t EscapeStart(const char* end, bool& other_sets) const {
    return beginnings_.ClosingEscapeStart(length(end), other_sets);
  }
  // The end of the trim, the blanks trimmed to `e`, where the escape
  // sequence that ends the data there, from `escape` on, leaves sets other
  // than the default ones in force in a field where no G1 set crosses
  // subfields: the sequence goes, and the blanks in front of it, but for
  // one that carries marks, and so on while another such sequence ends the
  // data.
  const char* PastClosingEscapes(const char* e, std::size_t escape) const;

 private:
  std::size_t length(const char* end) const { return static_cast<std::size_t>(end - from_); }

  const char* from_;
  convert::Marc8DataBeginnings beginnings_;
};

// Where the trim of the blanks at the end of that data ends, likewise; an
// escape sequence the trim would leave at the end goes too (see above).
template <class SetsCross>
inline const char* BackTrimmedBlanks(const char* from, const char* to, char held_set,
                                     SetsCross&& sets_cross_subfields) {
  const char* e = BlanksBefore(from, to);
  if (e == to || !HeldInMarc8(held_set)) return e;
  const bool escapes = std::memchr(from, kEscape, static_cast<std::size_t>(e - from)) != nullptr;
  // Whether the blank at `e`, the first of those trimmed, may carry marks.
  // A mark in front of a blank in MARC-8 is an octet from 0x80 on, or one
  // of a set an escape sequence leads into.
  const char* const mark = ControlsBefore(from, e);
  const bool may_carry = mark != from && (static_cast<unsigned char>(mark[-1]) >= 0x80 || escapes);
  if (!may_carry && !escapes) return e;
  const Marc8ClosingTrim trim(from, to, held_set);
  if (may_carry && trim.BlankCarriesMarks(e + 1) && !sets_cross_subfields()) return e + 1;
  if (!escapes) return e;
  bool other_sets = false;
  // Blanks that an escape sequence took as its own left it in front of the
  // delimiter as the data came.
  if (trim.EscapeStart(to, other_sets) != std::string_view::npos) return e;
  const std::size_t escape = trim.EscapeStart(e, other_sets);
  if (!other_sets) return e;
  if (sets_cross_subfields()) return to;
  return trim.PastClosingEscapes(e, escape);
}

// A `sets_cross_subfields` for the trim of subfield after subfield of one
// field: asks the field once at most, and keeps the answer.
template <class SetsCross>
class SetsCrossAskedOnce {
 public:
  explicit SetsCrossAskedOnce(SetsCross sets_cross_subfields) : ask_(std::move(sets_cross_subfields)) {}
  bool operator()() {
    if (answer_ < 0) answer_ = ask_() ? 1 : 0;
    return answer_ == 1;
  }

 private:
  SetsCross ask_;
  int answer_ = -1;  // not asked yet
};

// The data without the blanks at its edges that carry no mark.
template <class SetsCross>
inline std::string_view TrimSubfieldBlanks(std::string_view data, char held_set, SetsCross&& sets_cross_subfields) {
  const char* const to = data.data() + data.size();
  const char* const from = FrontTrimmedBlanks(data.data(), to, held_set, sets_cross_subfields);
  const char* const end = BackTrimmedBlanks(from, to, held_set, sets_cross_subfields);
  return {from, static_cast<std::size_t>(end - from)};
}

// The same for data whose field is the text `field` (or any text that holds
// every subfield's data of the field).
inline std::string_view TrimSubfieldBlanks(std::string_view data, char held_set, std::string_view field) {
  return TrimSubfieldBlanks(data, held_set, [field, held_set] { return SetsCrossSubfields(field, held_set); });
}

}  // namespace marc::recordstore
