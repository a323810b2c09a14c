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
// Every other blank at either edge is trimmed. In MARC-8 a blank is a
// character, not an octet (see convert::Marc8DataBeginnings): an octet 20
// that ends an East Asian character or belongs to an escape sequence is
// none, and the trim never takes part of a character or of an escape
// sequence. Escape sequences at the edges stand among the blanks: those in
// front of the first character stay, for the text behind them, and the
// blanks between them and the text go; where escape sequences stand in front
// of such blanks, what the trim keeps is written afresh. At the end the trim
// never changes what the next subfield reads in:
// - where the data as it came ends in an escape sequence, the reader reads
//   the next subfield in the sets in force behind it: unless it brings Basic
//   Latin back (and with it the default sets), the end stays as it came;
// - otherwise no escape sequence the trim leaves at the end may lead into
//   such sets: the escape sequences right behind the last character stay,
//   but for those that would, and every other one goes with the blanks. In
//   a field where G1 sets may cross subfields, where what the next subfield
//   reads in depends on more than this data, only the blanks behind the last
//   escape sequence go, and none where that sequence leads into other sets.
// The subfield behind data that ends in such an escape sequence is read
// otherwise than its own data tells: an octet 20 there may be part of a
// character. A field that holds such data keeps the blanks of every
// subfield, as it came (SubfieldEndsInEscapeIntoOtherSets).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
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

// Whether the data of some subfield of the field text `text`, held in MARC-8,
// ends in an escape sequence other than one that brings Basic Latin back
// ("s", "(B"): the reader reads the subfield behind it in the sets that
// sequence leaves in force, which its own data does not tell. An octet 20
// of that subfield may be part of a character there; no blank of such a
// field is trimmed, wherever its subfields stand (they may be put in
// another order).
inline bool SubfieldEndsInEscapeIntoOtherSets(std::string_view text) {
  if (text.find(kEscape) == std::string_view::npos) return false;
  // The data of each subfield, from behind its code to the next delimiter or
  // the end of the text; in front of the first delimiter, from the start.
  const char* const stop = text.data() + text.size();
  const char* start = text.data();
  for (const char* from = start;;) {
    const void* const delimiter = std::memchr(from, kSubfieldDelimiter, static_cast<std::size_t>(stop - from));
    const char* const end = delimiter != nullptr ? static_cast<const char*>(delimiter) : stop;
    const char* const data = start < end ? start : end;
    // An escape sequence is at most four octets long, and none holds an
    // escape but its first: the last escape among the last four octets is
    // the one that may end the data.
    for (const char* at = end; at != data && end - at < 4;) {
      if (*--at != kEscape) continue;
      const std::string_view designation(at + 1, static_cast<std::size_t>(end - at - 1));
      if (convert::Marc8DesignationLength(designation) != designation.size()) break;
      if (!convert::Marc8DesignationBringsBasicLatinBack(designation)) return true;
      break;
    }
    if (end == stop) return false;
    from = end + 1;
    start = end + 2 <= stop ? end + 2 : stop;
  }
}

// Whether a subfield of the field text `text`, held in MARC-8, is coded "&"
// and its data has blanks in front of "#x": its code is read with the text
// behind it, and without the blanks would begin a numeric reference. No
// blank of such a field is trimmed either.
inline bool CodeWouldBeginReference(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return false;
  for (std::size_t at = text.find("\x1F&"); at != std::string_view::npos; at = text.find("\x1F&", at + 2)) {
    const std::size_t data = at + 2;
    const std::size_t behind = text.find_first_not_of(' ', data);
    if (behind != data && behind != std::string_view::npos && behind + 1 < text.size() && text[behind] == '#' &&
        (text[behind + 1] == 'x' || text[behind + 1] == 'X')) {
      return true;
    }
  }
  return false;
}

// Where the trim of the blanks at the front of the data from `from` ends:
// past every blank in front of its first escape sequence or character but
// one that carries a mark (the blanks behind escape sequences are
// TrimmedBehindFront's). The data ends at `to` or at a subfield delimiter
// before it. `sets_cross_subfields`() tells whether SetsCrossSubfields holds
// for the field the data belongs to; it is asked only of a blank that
// carries a mark, and of the escape sequences at the edges that the trim
// would take or leave.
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

// Where the trim of the blanks at the end of data held in MARC-8, from
// `from` to `to`, ends, where no escape sequence stands in the data: behind
// the first blank at the end where that carries marks (and no G1 set crosses
// subfields), else in front of every blank there.
template <class SetsCross>
inline const char* Marc8BlanksTrimmedBehind(const char* from, const char* to, char held_set,
                                            SetsCross&& sets_cross_subfields) {
  const char* const e = BlanksBefore(from, to);
  if (e == to) return e;
  // A mark in front of a blank is an octet from 0x80 on.
  const char* const mark = ControlsBefore(from, e);
  if (mark == from || static_cast<unsigned char>(mark[-1]) < 0x80) return e;
  const std::string_view beginning(from, static_cast<std::size_t>(e + 1 - from));
  if (convert::Marc8ClosingBlankCarriesMarks(beginning, std::string_view(&held_set, 1)) && !sets_cross_subfields()) {
    return e + 1;
  }
  return e;
}

// EscapesAtEdges (below) of data that opens with an escape or has one
// among its last four octets (where `escape_near_end`).
bool EscapesAtEdgesWeighed(const char* from, const char* to, bool opens_with_escape, bool escape_near_end);

// Whether the trim of data held in MARC-8 from `from` to `to`, whose front
// FrontTrimmedBlanks has trimmed, has escape sequences to weigh: blanks end
// the data and an escape stands in it (the octets 20 may be part of East
// Asian characters, or of escape sequences, or stand behind them); it opens
// with escape sequences followed by an octet 20; or it ends in escape
// sequences with an octet 20 in front of them.
inline bool EscapesAtEdges(const char* from, const char* to) {
  if (from == to) return false;
  if (to[-1] == ' ') return std::memchr(from, kEscape, static_cast<std::size_t>(to - from)) != nullptr;
  // An escape sequence is at most four octets long: an escape among the
  // last four may begin one that ends the data, and so on backwards. Most
  // data has none among them: the four are looked at together first.
  bool escape_near_end = true;
  if (to - from >= 4) {
    std::uint32_t last_four = 0;
    std::memcpy(&last_four, to - 4, 4);
    const std::uint32_t apart = last_four ^ (0x01010101u * static_cast<unsigned char>(kEscape));  // 0 at an escape
    escape_near_end = ((apart - 0x01010101u) & ~apart & 0x80808080u) != 0;
  }
  const bool opens_with_escape = *from == kEscape;
  if (!opens_with_escape && !escape_near_end) return false;
  return EscapesAtEdgesWeighed(from, to, opens_with_escape, escape_near_end);
}

// What the trim of data held in MARC-8 keeps where escape sequences stand at
// its edges: the octets from `start` to `end`, behind the escape sequences
// in front of `start` where `opening_escapes`.
struct Marc8Kept {
  std::size_t start = 0;
  std::size_t end = 0;
  bool opening_escapes = false;
};

// The trim of such data, which it reads once (convert::Marc8DataBeginnings).
class Marc8EdgeTrim {
 public:
  using EscapeSequence = convert::Marc8DataBeginnings::EscapeSequence;

  Marc8EdgeTrim(std::string_view data, char held_set)
      : data_(data), beginnings_(data, std::string_view(&held_set, 1)) {}

  // What the trim keeps; `sets_cross_subfields`() tells whether
  // SetsCrossSubfields holds for the field the data belongs to.
  template <class SetsCross>
  Marc8Kept Kept(SetsCross&& sets_cross_subfields) const {
    Marc8Kept kept;
    kept.end = KeptEnd(sets_cross_subfields);
    kept.start = KeptStart(kept.end, sets_cross_subfields, kept.opening_escapes);
    return kept;
  }

  // Appends what the trim keeps to `out`.
  void AppendKept(const Marc8Kept& kept, std::string& out) const;

 private:
  static constexpr std::size_t kNone = std::string_view::npos;

  // Where what the trim keeps of the end of the data ends.
  template <class SetsCross>
  std::size_t KeptEnd(SetsCross& sets_cross_subfields) const;
  // Where what it keeps of the front begins, of the data up to `end`.
  template <class SetsCross>
  std::size_t KeptStart(std::size_t end, SetsCross& sets_cross_subfields, bool& opening_escapes) const;
  // The end in a field where G1 sets may cross subfields: in front of the
  // blanks behind the last escape sequence or character, unless that
  // sequence leads into other sets.
  std::size_t KeptEndWhereG1SetsCross() const;
  // Whether the blank at `at` carries a mark that follows it.
  bool OpeningBlankCarriesMarkAt(std::size_t at) const;

  std::string_view data_;
  convert::Marc8DataBeginnings beginnings_;
};

template <class SetsCross>
std::size_t Marc8EdgeTrim::KeptEnd(SetsCross& sets_cross_subfields) const {
  const std::size_t size = data_.size();
  const std::size_t first_blank = beginnings_.FirstClosingBlank();
  // Behind the last character, escape sequences alone: nothing to trim.
  if (first_blank == kNone) return size;
  const std::span<const EscapeSequence> escapes = beginnings_.EscapeSequences();
  std::size_t kept = beginnings_.LastCharacterEnd();
  if (!beginnings_.LastCharacterIsPlain() && beginnings_.ClosingBlankCarriesMarks(first_blank + 1) &&
      !sets_cross_subfields()) {
    kept = first_blank + 1;
  }
  // The escape sequences right behind what stays.
  auto behind = std::partition_point(escapes.begin(), escapes.end(),
                                     [kept](const EscapeSequence& sequence) { return sequence.start < kept; });
  std::size_t cut = kept;
  for (; behind != escapes.end() && behind->start == cut; ++behind) cut = behind->end;
  // Where the data as it came ends in an escape sequence, the next subfield
  // is read in the sets in force behind it: unless the sequence brings
  // Basic Latin back, what those are depends on the sets in force where the
  // data begins, and the data stays as it came.
  if (cut == size || (!escapes.empty() && escapes.back().end == size && !escapes.back().to_basic_latin)) {
    return size;
  }
  // An escape sequence left at the end into other sets goes, and so on.
  for (; cut > kept && (behind - 1)->other_sets; --behind) {
    if (sets_cross_subfields()) return KeptEndWhereG1SetsCross();
    cut = (behind - 1)->start;
  }
  // So do the escape sequences behind the cut: the sets in force at a
  // subfield's end reach the next one only where a G1 set crosses subfields.
  if (behind != escapes.end() && sets_cross_subfields()) return KeptEndWhereG1SetsCross();
  return cut;
}

template <class SetsCross>
std::size_t Marc8EdgeTrim::KeptStart(std::size_t end, SetsCross& sets_cross_subfields, bool& opening_escapes) const {
  // Nothing but escape sequences left in front of the end, or no blank
  // in front of the first character. Data that holds a subfield delimiter
  // in front of its first character keeps the blanks in front of it: they
  // end no subfield's text of its own.
  const std::size_t first_character = beginnings_.FirstCharacterStart();
  if (first_character >= end || data_[first_character] == kSubfieldDelimiter) return 0;
  std::size_t blank_end = 0;
  const std::size_t blank = beginnings_.LastOpeningBlank(blank_end);
  if (blank == kNone) return 0;
  const std::size_t kept = blank_end == blank + 1 && !beginnings_.FirstCharacterIsPlain() &&
                                   OpeningBlankCarriesMarkAt(blank) && !sets_cross_subfields()
                               ? blank
                               : blank_end;
  // The escape sequences in front of it stay; where they stand in a row
  // that ends there, with the blanks in front of them, what stays is one
  // piece of the data.
  const std::span<const EscapeSequence> escapes = beginnings_.EscapeSequences();
  const auto behind = std::partition_point(escapes.begin(), escapes.end(),
                                           [kept](const EscapeSequence& sequence) { return sequence.start < kept; });
  if (behind == escapes.begin()) return kept;
  std::size_t row = kept;
  auto in_row = behind;
  for (; in_row != escapes.begin() && (in_row - 1)->end == row; --in_row) row = (in_row - 1)->start;
  if (in_row == escapes.begin()) return row;
  opening_escapes = true;
  return kept;
}

// TrimmedBehindFront (below) of data held in MARC-8 with escape sequences
// at its edges: read apart from the trim of other data, which is done
// without a call.
template <class SetsCross>
[[gnu::noinline]] std::string_view Marc8TrimmedAmongEscapes(std::string_view data, char held_set,
                                                           SetsCross& sets_cross_subfields, std::string_view lead,
                                                           std::string& rewritten, std::size_t room) {
  // Most such data has no blank beside its escape sequences, which their
  // octets tell without reading its characters.
  if (convert::Marc8EdgesHoldNoBlank(data)) return data;
  const Marc8EdgeTrim trim(data, held_set);
  const Marc8Kept kept = trim.Kept(sets_cross_subfields);
  if (!kept.opening_escapes) return data.substr(kept.start, kept.end - kept.start);
  if (rewritten.empty()) rewritten.reserve(room);
  rewritten.append(lead);
  const std::size_t at = rewritten.size();
  trim.AppendKept(kept, rewritten);
  return std::string_view(rewritten).substr(at);
}

// The data from `from` to `to`, whose front FrontTrimmedBlanks has trimmed,
// without the blanks at its end and, held in MARC-8, those among the escape
// sequences at its edges (see above): a view of the data, or, where the
// trim keeps octets on either side of blanks it takes, a view of what it
// keeps, appended to `rewritten` behind `lead`. `rewritten` holds what
// earlier calls appended for one text, or nothing: the first append makes
// room for `room` octets, so that no later one moves the views given out
// while all they append together fits. `escapes` is false where the data
// is known to hold no escape.
template <class SetsCross>
inline std::string_view TrimmedBehindFront(const char* from, const char* to, char held_set,
                                           SetsCross&& sets_cross_subfields, std::string_view lead,
                                           std::string& rewritten, std::size_t room, bool escapes = true) {
  if (!HeldInMarc8(held_set)) return {from, static_cast<std::size_t>(BlanksBefore(from, to) - from)};
  if (!escapes || !EscapesAtEdges(from, to)) {
    return {from, static_cast<std::size_t>(Marc8BlanksTrimmedBehind(from, to, held_set, sets_cross_subfields) - from)};
  }
  return Marc8TrimmedAmongEscapes(std::string_view(from, static_cast<std::size_t>(to - from)), held_set,
                                  sets_cross_subfields, lead, rewritten, room);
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

// The data without the blanks at its edges that carry no mark: a view of
// the data, or of what the trim keeps appended to `rewritten` (see
// TrimmedBehindFront).
template <class SetsCross>
inline std::string_view TrimSubfieldBlanks(std::string_view data, char held_set, SetsCross&& sets_cross_subfields,
                                           std::string& rewritten) {
  const char* const to = data.data() + data.size();
  const char* const from = FrontTrimmedBlanks(data.data(), to, held_set, sets_cross_subfields);
  return TrimmedBehindFront(from, to, held_set, sets_cross_subfields, {}, rewritten, rewritten.size() + data.size());
}

// The same for data whose field is the text `field` (or any text that holds
// every subfield's data of the field).
inline std::string_view TrimSubfieldBlanks(std::string_view data, char held_set, std::string_view field,
                                           std::string& rewritten) {
  return TrimSubfieldBlanks(
      data, held_set, [field, held_set] { return SetsCrossSubfields(field, held_set); }, rewritten);
}

}  // namespace marc::recordstore
