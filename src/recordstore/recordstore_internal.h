#pragma once

// Helpers shared by the files of the record store. Other folders use the
// record object's members instead.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recordstore/marked_blanks.h"
#include "recordstore/record_types.h"

namespace marc::recordstore {

// The text without blanks at either end (blanks only, not tabs). Called
// for every subfield read, so it is defined here to be inlined.
inline std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  if (first == end) return {};
  while (text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

// A control field's tag begins "00".
inline bool IsControlTag(std::string_view tag) {
  return tag.size() >= 2 && tag[0] == '0' && tag[1] == '0';
}

// The tag is exactly `wanted`, a three-character literal. Tags are compared
// on every field read, so this stays clear of the general string compare.
inline bool TagIs(std::string_view tag, const char (&wanted)[4]) {
  return tag.size() == 3 && tag[0] == wanted[0] && tag[1] == wanted[1] && tag[2] == wanted[2];
}

// A tag of three characters between `low` and `high` (both included) as
// text, compared octet by octet as unsigned values like std::string does.
inline bool TagInRange(std::string_view tag, const char (&low)[4], const char (&high)[4]) {
  if (tag.size() != 3) return false;
  const auto compare = [tag](const char (&bound)[4]) {
    for (std::size_t i = 0; i < 3; ++i) {
      const auto a = static_cast<unsigned char>(tag[i]);
      const auto b = static_cast<unsigned char>(bound[i]);
      if (a != b) return a < b ? -1 : 1;
    }
    return 0;
  };
  return compare(low) >= 0 && compare(high) <= 0;
}

// The three octets of a tag, the first lowest, as one number, read from
// the first four octets at `tag` (all of which may be read): every field
// read is told apart by its tag in one comparison a question.
inline std::uint32_t TagOctets(const char* tag) {
  std::uint32_t octets = 0;
  std::memcpy(&octets, tag, 4);
  if constexpr (std::endian::native != std::endian::little) {
    octets = static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16;
  }
  return octets & 0xFFFFFFU;
}
// TagOctets of a three-character literal.
constexpr std::uint32_t LiteralTagOctets(const char (&tag)[4]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16;
}
// IsControlTag and IsThreeDigitTag of a tag of three given by TagOctets. A
// digit less '0' is below 10: the lowest octet that is not a digit takes no
// borrow nor carry from below and sets its high bit in the difference or in
// the sum.
inline bool TagOctetsOfAControlField(std::uint32_t octets) { return (octets & 0xFFFFU) == 0x3030U; }
inline bool TagOctetsAreDigits(std::uint32_t octets) {
  return (((octets + 0x464646U) | (octets - 0x303030U)) & 0x808080U) == 0;
}

// Tags sorting below "011" as text: the control fields and the 010.
inline bool TagBelow011(std::string_view tag) {
  if (tag.empty()) return true;
  if (tag[0] != '0') return tag[0] < '0';
  if (tag.size() == 1) return true;
  if (tag[1] != '1') return tag[1] < '1';
  return tag.size() == 2 || tag[2] < '1';
}

// The end-of-field and end-of-record octets belong to the record's
// structure: a tag, indicators or text holding one would split the record
// written for every reader that looks for them.
// Two scans for one octet each: a search for either of a set of octets
// would look up every octet of the text in the set.
inline bool HoldsRecordStructure(std::string_view text) {
  return text.find(kFieldTerminator) != std::string_view::npos ||
         text.find(kRecordTerminator) != std::string_view::npos;
}

// The length a field is written with, which its directory entry gives:
// its indicators, its text and its terminator.
inline std::size_t EncodedFieldLength(std::string_view indicators, std::string_view text) {
  return indicators.size() + text.size() + 1;
}

// Why a field of `length` octets (indicators, text and terminator) tagged
// `tag`, or a whole record of `length` octets, held in the character set
// `set` cannot be written; "" where the length fits. Every refusal for a
// length past those limits says so in these words.
std::string FieldLengthProblem(std::string_view tag, std::size_t length, std::string_view set);
// Why a field cannot take `tag`, one that is not three ASCII letters or
// digits (IsFieldTag), which no read would keep; "" for a tag it can.
std::string FieldTagProblem(std::string_view tag);
// Whether the octet `c` can be an indicator: an ASCII graphic character or
// a blank. Any other (a control octet such as the delimiter, an octet from
// 80 on, alone or in a character of several) reads back as something else.
constexpr bool IsIndicatorOctet(char c) {
  const auto octet = static_cast<unsigned char>(c);
  return octet >= 0x20 && octet < 0x7F;
}
// Whether every octet of `indicators` can be an indicator.
inline bool AreIndicatorOctets(std::string_view indicators) {
  return std::all_of(indicators.begin(), indicators.end(), IsIndicatorOctet);
}
// Why a field cannot be stored with `indicators`, the octets it would hold
// as its indicators; "" where it can.
std::string IndicatorsProblem(std::string_view indicators);
// `text` between single quotes, an octet that would not show as itself in
// hex between angle brackets (<1F>), as every message of the record object
// writes a text it names.
std::string QuotedText(std::string_view text);
// Why a field cannot become the record's 008, or come back as it: the record
// has another, and would be written with two.
inline constexpr std::string_view kSecond008Problem = "the record has an 008 already";
// Why the record's 008 cannot be changed by position: it is deleted, and
// the record is written without it.
inline constexpr std::string_view kDeleted008Problem = "the record's 008 is deleted";
std::string RecordLengthProblem(std::size_t length, std::string_view set);
// The first of those problems `size` has; "" for a record that can be written.
std::string WrittenSizeProblem(const WrittenSize& size, std::string_view set);
// What IsMarcErrorText says, in front of the problem, when MarcRecordOut
// cannot write the record held.
inline constexpr std::string_view kUnwrittenRecord = "Record could not be written: ";
// What it says in front of the problem when an edit is refused with a
// reason (a field longer than a field can hold, a tag no read keeps): a
// change of a field or of a subfield, or the addition of a field.
inline constexpr std::string_view kUnchangedField = "Field could not be changed: ";
inline constexpr std::string_view kUnaddedField = "Field could not be added: ";

// Whether `message` is that of an edit refused, which the next edit taken,
// record written or read takes back.
inline bool IsRefusedEditMessage(std::string_view message) {
  return message.starts_with(kUnchangedField) || message.starts_with(kUnaddedField);
}

// A field text given with the terminator a writer ends it with, without it.
inline std::string_view WithoutFieldTerminator(std::string_view text) {
  if (!text.empty() && text.back() == kFieldTerminator) text.remove_suffix(1);
  return text;
}

// Sets a flag for the lifetime of the object, also when an error ends it
// early; clears it at the end, or gives it back the value it had when
// `restore` is set.
class FlagScope {
 public:
  explicit FlagScope(bool& flag, bool restore = false)
      : flag_(flag), after_(restore && flag) {
    flag_ = true;
  }
  ~FlagScope() { flag_ = after_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool after_;
};

// A control field written as a subfield is its text. Every such start is
// dropped, not only the first: the text kept must not begin with one, or the
// field would lose it when the written record is read again. In UTF-8 the
// code is a whole character: a code of several octets goes with all of
// them, so that no tail of a character is left behind as the text's start.
std::string_view WithoutSubfieldStarts(std::string_view text, bool utf8);

// The field text of a slot: a control field's text, or delimiter, code and
// text of every undeleted subfield in subfield order. "" when a link points
// outside the subfield array.
std::string SlotFieldText(const FieldSlot& slot, const SubfieldStore& store);
// Appends that text to `out`; false, with `out` as it was, for a bad link.
// `as_read_back` leaves out the subfields without text that reading the
// text would not store again (all but a first one and an 853 $a followed by
// other subfields), as the record written must read back as it was.
bool AppendSlotFieldText(const FieldSlot& slot, const SubfieldStore& store, std::string& out,
                         bool as_read_back = false);

// A subfield element as it was before an edit gave it another code and
// text.
struct SubfieldBefore {
  int element = kNone;
  std::string_view code;
  std::string_view text;
};

// What the record shows of a field's subfields, kept before a rebuild of
// the field to tell whether the rebuild changed it: the undeleted
// subfields in subfield order, each with its code and its text as held.
// The deleted ones, which a rebuild drops, are not shown. The elements are
// kept as they were, their texts where they lie: the store's room is not
// compacted while this is held (it is compacted first if that is due).
class ShownSubfields {
 public:
  // Those of `slot`; with `touched`, that element as it was before.
  ShownSubfields(const FieldSlot& slot, SubfieldStore& store, const SubfieldBefore* touched = nullptr);
  ~ShownSubfields();
  ShownSubfields(const ShownSubfields&) = delete;
  ShownSubfields& operator=(const ShownSubfields&) = delete;
  // Whether the shown subfields of `slot` are those kept. A bad link ends
  // a walk of the subfields, as it ends the text of the field.
  bool SameAs(const FieldSlot& slot) const;

 private:
  SubfieldStore& store_;
  // Whether the room was kept from compaction before.
  bool kept_offsets_;
  std::vector<SubfieldElement> kept_;
  SubfieldBefore touched_;
  // Where the touched element stands among those kept, if shown.
  std::size_t touched_at_ = static_cast<std::size_t>(-1);
};

// Copies `octets` to `at` and returns where the copy ends.
inline char* CopyOctets(char* at, std::string_view octets) {
  std::memcpy(at, octets.data(), octets.size());
  return at + octets.size();
}

// Whether `i` names one of the field's subfield elements in use.
inline bool ValidSubfieldElement(const FieldSlot& slot, int i) {
  return i >= 0 && i <= slot.subfield_top && static_cast<std::size_t>(i) < slot.subfields.size();
}

// Links element `c` into subfield order just before element `at`, which
// must be linked; `c` must not be.
inline void LinkSubfieldBefore(FieldSlot& slot, int c, int at) {
  const int before = PrevSubfield(slot, at);
  SetPrevSubfield(slot, c, before);
  SetNextSubfield(slot, c, at);
  if (ValidSubfieldElement(slot, before))
    SetNextSubfield(slot, before, c);
  else
    slot.first_subfield = c;
  SetPrevSubfield(slot, at, c);
}

// Links element `c` into subfield order just after element `at`, which
// must be linked; `c` must not be.
inline void LinkSubfieldAfter(FieldSlot& slot, int c, int at) {
  // Behind the last of a row the element next to it extends the row.
  if (!slot.subfield_links_kept && at == slot.subfield_row_last && c == at + 1 &&
      at == slot.last_subfield) {
    slot.subfield_row_last = c;
    slot.last_subfield = c;
    return;
  }
  const int after = NextSubfield(slot, at);
  SetNextSubfield(slot, c, after);
  SetPrevSubfield(slot, c, at);
  if (ValidSubfieldElement(slot, after))
    SetPrevSubfield(slot, after, c);
  else
    slot.last_subfield = c;
  SetNextSubfield(slot, at, c);
}

// Element `c` as the only subfield in order.
inline void LinkOnlySubfield(FieldSlot& slot, int c) {
  if (!slot.subfield_links_kept && c == 0) {
    SubfieldOrderInRow(slot, 0);
    return;
  }
  SetNextSubfield(slot, c, kNone);
  SetPrevSubfield(slot, c, kNone);
  slot.first_subfield = c;
  slot.last_subfield = c;
}

// Returned by SlotFieldTextRoom for a link outside the subfield array.
inline constexpr std::size_t kBadSubfieldLinks = std::string::npos;
// The octets the field text of a slot takes at most: all of them, but for
// the subfields `as_read_back` leaves out. kBadSubfieldLinks for a bad link.
// Called for every field written, as is the writer below, so both are
// defined here to be inlined.
inline std::size_t SlotFieldTextRoom(const FieldSlot& slot, const SubfieldStore& store) {
  const auto in_array = [&slot](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < slot.subfields.size();
  };
  if (IsControlTag(slot.tag)) {
    return in_array(slot.first_subfield)
               ? store.Text(slot.subfields[static_cast<std::size_t>(slot.first_subfield)]).size()
               : 0;
  }
  std::size_t room = 0;
  // A walk longer than the array means the links run in a circle.
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != kNone; ++steps) {
    if (!in_array(i) || steps > slot.subfields.size()) return kBadSubfieldLinks;
    const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = NextSubfield(slot, i);
    if (!element.Deleted()) room += 1 + store.Code(element).size() + store.Text(element).size();
  }
  return room;
}

// Writes that text at `at`, which has the room SlotFieldTextRoom gave, and
// returns where it ends. The links must have been found good by it since the
// slot last changed: they are not checked again.
inline char* WriteSlotFieldText(const FieldSlot& slot, const SubfieldStore& store, char* at,
                                bool as_read_back) {
  if (IsControlTag(slot.tag)) {
    if (slot.first_subfield >= 0 &&
        static_cast<std::size_t>(slot.first_subfield) < slot.subfields.size()) {
      at = CopyOctets(at, store.Text(slot.subfields[static_cast<std::size_t>(slot.first_subfield)]));
    }
    return at;
  }
  char* const start = at;
  const bool is_853 = TagIs(slot.tag, "853");
  // Where the subfields without text at the end begin, past the first.
  char* empty_end = nullptr;
  for (int i = slot.first_subfield; i != kNone;) {
    const SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = NextSubfield(slot, i);
    if (element.Deleted()) continue;
    const std::string_view code = store.Code(element);
    const std::string_view text = store.Text(element);
    if (as_read_back && text.empty() && at != start) {
      // Read again, a subfield without text is stored only as its field's
      // first, or as an 853 $a that other subfields follow.
      if (!is_853 || code != "a") continue;
      if (empty_end == nullptr) empty_end = at;
    } else if (!text.empty()) {
      empty_end = nullptr;
    }
    *at++ = kSubfieldDelimiter;
    if (code.size() == 1) {
      *at++ = code.front();
    } else {
      at = CopyOctets(at, code);
    }
    at = CopyOctets(at, text);
  }
  return as_read_back && empty_end != nullptr ? empty_end : at;
}

// A data field's subfield with a blank code, or a code that is not one octet
// (none, behind a delimiter at the end of a text), is stored under "9".
inline bool CodeStoredAsNine(std::string_view code) { return code == " " || code.size() != 1; }

// The code a data field's subfield is stored under.
inline std::string_view StoredSubfieldCode(std::string_view code) {
  return CodeStoredAsNine(code) ? std::string_view("9") : code;
}

// The subfields a field text splits into, in order, with the trimming the
// tag calls for: nothing before the first delimiter, a last subfield without
// text dropped, a first one kept even when empty. Control fields and the 010
// keep their blanks: the 010 holds a number whose blanks are part of it. A
// blank that carries a mark is kept (see marked_blanks.h): the text is held
// in the set of letter `held_set`.
// `store` is called with each code and text, views into `text`, or, for a
// text held in MARC-8 whose trim keeps octets on either side of blanks it
// takes, into `rewritten`, which is emptied first and takes that text
// behind its code: the views are good until `rewritten` changes. A code
// left empty stands behind its delimiter all the same. `find` gives the
// first delimiter from one octet of the text up to another, or nullptr.
// Returns whether any text went into `rewritten`.
template <class Store, class Find>
bool ForEachSplitSubfield(std::string_view tag, std::string_view text, char held_set, Store&& store,
                          Find&& find, std::string& rewritten) {
  // Every data field read is split here, so the walk goes by pointers: the
  // text of what is left is trimmed at its end once, at its front after each
  // code. Held in MARC-8, a field whose sets run on from one subfield into
  // the next keeps its blanks, and so does one whose blanks keep a code from
  // beginning a numeric reference (see marked_blanks.h).
  const bool escapes = HeldInMarc8(held_set) && text.find(kEscape) != std::string_view::npos;
  const bool trim = !TagBelow011(tag) && !(HeldInMarc8(held_set) && (SubfieldEndsInEscapeIntoOtherSets(text) ||
                                                                     CodeWouldBeginReference(text)));
  const char* const begin = text.data();
  rewritten.clear();
  const char* const delimiter = find(begin, begin + text.size());
  if (delimiter == nullptr) return false;
  const char* const untrimmed_end = begin + text.size();
  const char* end = untrimmed_end;
  std::string_view code(delimiter + 1, delimiter + 1 < end ? 1 : 0);
  const char* rest = delimiter + 2 < end ? delimiter + 2 : end;
  // Asked of a blank that carries a mark and of an escape sequence that
  // the blanks at a subfield's end follow, once for the field.
  SetsCrossAskedOnce sets_cross_subfields([text, held_set] { return SetsCrossSubfields(text, held_set); });
  if (trim) {
    rest = FrontTrimmedBlanks(rest, end, held_set, sets_cross_subfields);
    if (rest != end) {
      while (end[-1] == ' ') --end;
    }
  }
  // The text from `rest` to `text_end`, its front trimmed already, trimmed
  // at its end and among the escape sequences at its edges; the code moves
  // with a text written afresh.
  const auto trimmed = [&](const char* text_end) __attribute__((always_inline)) {
    const std::size_t written = rewritten.size();
    const std::string_view kept =
        TrimmedBehindFront(rest, text_end, held_set, sets_cross_subfields, code, rewritten, text.size(), escapes);
    if (rewritten.size() != written) code = std::string_view(kept.data() - code.size(), code.size());
    return kept;
  };
  while (true) {
    const char* const next = rest < end ? find(rest, end) : nullptr;
    std::string_view next_code =
        next == nullptr ? std::string_view() : std::string_view(next + 1, 0);
    std::string_view subfield_text;
    if (next == nullptr) {
      // The blanks at the end of the whole text were the last subfield's.
      subfield_text = trim && (end != untrimmed_end || HeldInMarc8(held_set))
                          ? trimmed(untrimmed_end)
                          : std::string_view(rest, static_cast<std::size_t>(end - rest));
      rest = end;
    } else {
      if (next + 1 < end && !(trim && next[1] == ' ')) next_code = std::string_view(next + 1, 1);
      // The front of `rest` is trimmed already.
      subfield_text = trim ? trimmed(next) : std::string_view(rest, static_cast<std::size_t>(next - rest));
      rest = next + 2 < end ? next + 2 : end;
      if (trim) rest = FrontTrimmedBlanks(rest, end, held_set, sets_cross_subfields);
    }
    store(code, subfield_text);
    if (rest == end) break;
    code = next_code;
  }
  return !rewritten.empty();
}

// The first delimiter from `from` up to `to`, searched for; nullptr for none.
inline const char* SearchDelimiter(const char* from, const char* to) {
  return static_cast<const char*>(
      std::memchr(from, kSubfieldDelimiter, static_cast<std::size_t>(to - from)));
}

// SearchDelimiter within a text whose octets up to `readable` may all be
// read: most subfields are shorter than sixteen octets, and sixteen are
// compared at once without a library call.
inline const char* SearchDelimiterBefore(const char* from, const char* to, const char* readable) {
#if defined(__SSE2__)
  if (readable - from >= 16) {
    const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(octets, _mm_set1_epi8(kSubfieldDelimiter))));
    const auto length = static_cast<std::size_t>(to - from);
    if (found != 0) {
      const auto at = static_cast<std::size_t>(std::countr_zero(found));
      return at < length ? from + at : nullptr;
    }
    return length > 16 ? SearchDelimiter(from + 16, to) : nullptr;
  }
#else
  (void)readable;
#endif
  return SearchDelimiter(from, to);
}

// SearchDelimiterBefore, noting into `high` the high bit of every octet looked at before
// `to`: every octet up to the delimiter found, or up to `to` when there is
// none. Sixteen octets are looked at a time, without a library call: most
// subfields are shorter.
inline const char* SearchDelimiterNotingHighBits(const char* from, const char* to,
                                                 const char* readable, unsigned& high) {
  const char* p = from;
#if defined(__SSE2__)
  const __m128i delimiter = _mm_set1_epi8(kSubfieldDelimiter);
  // The octets of whole windows passed, their high bits taken at the end.
  __m128i passed = _mm_setzero_si128();
  for (; to - p >= 16; p += 16) {
    const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(octets, delimiter)));
    if (found != 0) {
      // The delimiter and the octets before it.
      const unsigned looked = found ^ (found - 1);
      high |= static_cast<unsigned>(_mm_movemask_epi8(passed)) |
              (static_cast<unsigned>(_mm_movemask_epi8(octets)) & looked);
      return p + std::countr_zero(found);
    }
    passed = _mm_or_si128(passed, octets);
  }
  high |= static_cast<unsigned>(_mm_movemask_epi8(passed));
  if (p < to && readable - p >= 16) {
    const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned in_text = (1u << static_cast<unsigned>(to - p)) - 1;
    const unsigned found =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(octets, delimiter))) & in_text;
    const unsigned looked = found != 0 ? found ^ (found - 1) : in_text;
    high |= static_cast<unsigned>(_mm_movemask_epi8(octets)) & looked;
    return found != 0 ? p + std::countr_zero(found) : nullptr;
  }
#else
  (void)readable;
#endif
  for (; p < to; ++p) {
    high |= static_cast<unsigned char>(*p) & 0x80u;
    if (*p == kSubfieldDelimiter) return p;
  }
  return nullptr;
}

// The split of a text in UTF-8, whose trim writes nothing afresh.
template <class Store>
void ForEachSplitSubfield(std::string_view tag, std::string_view text, Store&& store) {
  std::string none;
  ForEachSplitSubfield(tag, text, 'U', std::forward<Store>(store), SearchDelimiter, none);
}

// The split of a text that begins with a delimiter and whose subfields are
// all plain: every code one octet other than a blank or a delimiter, every
// text at least one octet long, beginning and ending with no blank. Such a
// text splits the same for every tag that trims (ForEachSplitSubfield):
// nothing is trimmed or dropped, and the subfields cover the whole text.
// `store` is called with each code and text, in order, as they are found;
// at the first subfield that is not plain, or that a `store` giving a bool
// refuses, false (what was stored is then to be forgotten and the text
// split the general way). Every octet up to
// `readable` may be read. With `kNoteHigh`, the high bits of the text's
// octets are OR-ed into `high`.
template <bool kNoteHigh, class Store>
inline bool SplitPlainSubfields(std::string_view text, const char* readable, unsigned& high,
                                Store&& store) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  if (begin == end || *begin != kSubfieldDelimiter) return false;
  // The delimiter that begins the subfield being looked at.
  const char* at = begin;
  // Stores the subfield from `at` up to the delimiter at `next`, or says it
  // is not plain. A delimiter taken as a code, or an empty text, puts the
  // next delimiter within two octets.
  const auto subfield = [&at, &store](const char* next) __attribute__((always_inline)) {
    if (next - at < 3 || at[1] == ' ' || at[2] == ' ' || next[-1] == ' ') return false;
    if constexpr (std::is_same_v<decltype(store(at + 1, at + 2, next)), bool>) {
      if (!store(at + 1, at + 2, next)) return false;
    } else {
      store(at + 1, at + 2, next);
    }
    at = next;
    return true;
  };
  unsigned seen = 0;
  const char* p = begin + 1;
#if defined(__SSE2__)
  // Thirty-two octets at a time while they may be read, then sixteen; each
  // delimiter found ends the subfield before it, and so does the end of the
  // text in the window it falls in: the last subfield is stored where every
  // other one is. Most texts end within the first window of thirty-two.
  const __m128i delimiter = _mm_set1_epi8(kSubfieldDelimiter);
  // The high bits of the octets of the windows of thirty-two.
  std::uint64_t seen_wide = 0;
  for (; readable - p >= 32; p += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high_half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    std::uint64_t found =
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, delimiter)))) |
        static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high_half, delimiter))))
            << 16;
    const bool last = end - p <= 32;
    std::uint64_t in_text = ~std::uint64_t{0};
    if (last) {
      const std::uint64_t end_bit = std::uint64_t{1} << static_cast<unsigned>(end - p);
      in_text = end_bit - 1;
      found = (found & in_text) | end_bit;
    }
    if constexpr (kNoteHigh) {
      const auto high_octets =
          static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(low))) |
          static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(high_half))) << 16;
      seen_wide |= high_octets & in_text;
    }
    for (; found != 0; found &= found - 1) {
      if (!subfield(p + std::countr_zero(found))) return false;
    }
    if (last) {
      if constexpr (kNoteHigh) high |= seen_wide != 0 ? 0x80u : 0u;
      return true;
    }
  }
  seen = seen_wide != 0 ? 0x80u : 0u;
  for (; readable - p >= 16; p += 16) {
    const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(octets, delimiter)));
    [[maybe_unused]] auto high_octets = static_cast<unsigned>(_mm_movemask_epi8(octets));
    const bool last = end - p <= 16;
    if (last) {
      const unsigned end_bit = 1u << static_cast<unsigned>(end - p);
      found = (found & (end_bit - 1)) | end_bit;
      high_octets &= end_bit - 1;
    }
    if constexpr (kNoteHigh) seen |= high_octets;
    for (; found != 0; found &= found - 1) {
      if (!subfield(p + std::countr_zero(found))) return false;
    }
    if (last) {
      if constexpr (kNoteHigh) high |= seen != 0 ? 0x80u : 0u;
      return true;
    }
  }
#endif
  for (; p < end; ++p) {
    if constexpr (kNoteHigh) seen |= static_cast<unsigned char>(*p) & 0x80u;
    if (*p == kSubfieldDelimiter && !subfield(p)) return false;
  }
  if (!subfield(end)) return false;
  if constexpr (kNoteHigh) high |= seen != 0 ? 0x80u : 0u;
  return true;
}

// --- ISO 2709 ---

// The value of a text of digits; false when it is empty or holds another
// character. Only a machine that keeps the first octet highest calls it.
inline bool ReadDigits(std::string_view digits, std::size_t& value) {
  value = 0;
  for (const char c : digits) {
    const auto digit = static_cast<unsigned>(c - '0');
    if (digit > 9) return false;
    value = value * 10 + digit;
  }
  return !digits.empty();
}

// ReadDigits of the four digits at `p`, all four at once where the
// machine keeps the first octet lowest.
inline bool ReadFourDigits(const char* p, std::size_t& value) {
  if constexpr (std::endian::native != std::endian::little) {
    return ReadDigits(std::string_view(p, 4), value);
  } else {
    std::uint32_t octets = 0;
    std::memcpy(&octets, p, 4);
    // A digit is 0x30 to 0x39: its high half is 3, and stays 3 when 6 is added.
    if ((octets & 0xF0F0F0F0U) != 0x30303030U ||
        ((octets + 0x06060606U) & 0xF0F0F0F0U) != 0x30303030U) {
      return false;
    }
    octets -= 0x30303030U;
    octets = (octets * 10 + (octets >> 8)) & 0x00FF00FFU;  // two numbers of two digits
    value = (octets * 100 + (octets >> 16)) & 0xFFFFU;
    return true;
  }
}

// The value of the five digits at `p` (a record length or base address);
// false when any of them is not a digit.
inline bool ReadFiveDigits(const char* p, std::size_t& value) {
  const auto last = static_cast<unsigned>(p[4] - '0');
  if (!ReadFourDigits(p, value) || last > 9) return false;
  value = value * 10 + last;
  return true;
}

// The number of octets of `data` that are a field or a record terminator.
// Thirty-two octets are looked at a time where the processor can
// (CountTerminatorsWide), sixteen elsewhere (CountTerminatorsNarrow).
std::size_t CountTerminators(std::string_view data);
std::size_t CountTerminatorsNarrow(std::string_view data);
// Only where CanCountTerminatorsWide() holds; elsewhere it counts narrow.
std::size_t CountTerminatorsWide(std::string_view data);
bool CanCountTerminatorsWide();

// The letter of the set a record whose leader/09 does not say UTF-8 is read
// in when the caller leaves the set to the record ("U"), judged from its
// octets past the leader: "U" where they are well-formed UTF-8 holding a
// character of several octets; otherwise the 8-bit set they tell of
// (CharacterizeCharacterSet), "X" taken as "V" and "Y" as "M".
char InputLetterFromOctets(std::string_view record);

// The text with the entry map moved back to leader/20-23 when the last "45"
// of the leader stands before leader/20; nullopt when no such shift is seen.
std::optional<std::string> RepairEntryMap(std::string_view text);

// The fields of a record that Iso2709Problem accepted, each without the
// terminators its data ends with; entries of nothing else are left out.
// `data` is the text from the base address on, without the record
// terminator.
std::vector<Iso2709Field> Iso2709Fields(std::string_view directory, std::string_view data);

// Where the views of the fields a record gives point: into `record` at the
// offsets of the text, and into `directory` at those within the directory.
struct Iso2709Copies {
  const char* record;
  const char* directory;
};

// "" when `text` is a record the reader can take; otherwise what is wrong
// with it, naming the first fault found. With `fields`, a record taken also
// gives its fields there as Iso2709Fields would, from the same walk of the
// directory (a record refused leaves them unspecified). With `copies`, the
// views point into copies of the record and of its directory that the
// caller makes once the record is taken: only their addresses are used.
// With `end_to_end`, a record taken also says whether its fields were found
// to lie end to end over its data, each octet of it in one field (false
// says nothing: they may lie so all the same).
std::string Iso2709Problem(std::string_view text, std::vector<Iso2709Field>* fields = nullptr,
                           const Iso2709Copies* copies = nullptr, bool* end_to_end = nullptr);
// Iso2709Problem looking at every entry one by one, as it does for a record
// whose fields do not lie end to end: the same message, and the same fields.
std::string Iso2709ProblemEntryByEntry(std::string_view text, std::vector<Iso2709Field>* fields = nullptr,
                                       const Iso2709Copies* copies = nullptr);

// The indicators of a data field as its text in the data begins, and the
// offset at which what follows them begins. In a UTF-8 record a character of
// several octets cannot be an indicator: each indicator position it covers
// reads as a blank, and its octets past the indicators go with it, so that
// none of them is left to begin the subfields.
struct DataFieldStart {
  // The indicators, held here: at most two octets, copied without a string.
  std::array<char, 2> octets{};
  std::size_t count = 0;
  std::size_t rest = 0;
  std::string_view indicators() const { return {octets.data(), count}; }
};
// SplitDataFieldStart of a UTF-8 field text that may begin with a character
// of several octets.
DataFieldStart SplitMultiOctetFieldStart(std::string_view text);
// Called for every data field read: two indicators of one octet each, as
// nearly every field begins, are told apart inline.
inline DataFieldStart SplitDataFieldStart(std::string_view text, bool utf8) {
  if (text.size() >= 2 &&
      (!utf8 || ((static_cast<unsigned char>(text[0]) | static_cast<unsigned char>(text[1])) & 0x80) == 0)) {
    return {{text[0], text[1]}, 2, 2};
  }
  if (!utf8) {
    DataFieldStart start;
    start.count = start.rest = text.size();
    std::copy(text.begin(), text.end(), start.octets.begin());
    return start;
  }
  return SplitMultiOctetFieldStart(text);
}

// A 007 written as subfields, rebuilt in its fixed positions; nullopt for a
// category without a 007 length.
std::optional<std::string> Rebuild007FromSubfields(std::string_view text);

// Writes `value` as `width` decimal digits, zero-filled, at `at`; the caller
// has checked that it fits. Through a pointer of its own, as a store through
// the string would have the string's own pointer loaded again each digit.
// Two digits at a time: a directory entry holds nine.
template <class Number>
inline void WriteDigitPairs(char* at, Number value, std::size_t width) {
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
      "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
  std::size_t i = width;
  for (; i >= 2; i -= 2, value /= 100) {
    const char* pair = kPairs + 2 * (value % 100);
    at[i - 2] = pair[0];
    at[i - 1] = pair[1];
  }
  if (i == 1) at[0] = static_cast<char>('0' + value % 10);
}
inline void WritePadded(char* at, std::size_t value, std::size_t width) {
  // Every number a record holds fits in 32 bits, whose division by 100 is
  // a shorter sequence than a 64-bit one's.
  if (value <= std::numeric_limits<std::uint32_t>::max()) {
    WriteDigitPairs(at, static_cast<std::uint32_t>(value), width);
  } else {
    WriteDigitPairs(at, value, width);
  }
}

// The numbers 0 to 9,999 as four decimal digits each, one after the other.
inline constexpr std::array<char, 40000> kFourDigitNumbers = [] {
  std::array<char, 40000> digits{};
  for (std::size_t n = 0; n < 10000; ++n) {
    digits[4 * n] = static_cast<char>('0' + n / 1000);
    digits[4 * n + 1] = static_cast<char>('0' + n / 100 % 10);
    digits[4 * n + 2] = static_cast<char>('0' + n / 10 % 10);
    digits[4 * n + 3] = static_cast<char>('0' + n % 10);
  }
  return digits;
}();

// Writes the four digits of `value`, below 10,000, at `at`: one look-up.
inline void WriteFourDigits(char* at, std::uint32_t value) {
  std::memcpy(at, kFourDigitNumbers.data() + 4 * static_cast<std::size_t>(value), 4);
}

// Writes the directory entry of a field (its tag of three octets, length,
// start within the data) at `entry`; a number too great for its digits
// gives a record that is not written. Called for every field written, so it
// is defined here to be inlined.
inline void WriteDirectoryEntry(char* entry, std::string_view tag, std::size_t length, std::size_t start) {
  entry[0] = tag[0];
  entry[1] = tag[1];
  entry[2] = tag[2];
  if (length <= kMaxFieldLength && start <= kMaxRecordLength) {
    const auto place = static_cast<std::uint32_t>(start);
    const std::uint32_t ten_thousands = place / 10000;
    WriteFourDigits(entry + 3, static_cast<std::uint32_t>(length));
    entry[7] = static_cast<char>('0' + ten_thousands);
    WriteFourDigits(entry + 8, place - ten_thousands * 10000);
    return;
  }
  WritePadded(entry + 3, length, 4);
  WritePadded(entry + 7, start, 5);
}

// Puts the leader, with record length and base address, in front of a
// record written in place (room for the leader, directory, data, record
// terminator); false when the leader is not 24 octets or the record is too
// long for ISO 2709.
bool FinishIso2709(std::string& record, std::string_view leader, std::size_t base);

}  // namespace marc::recordstore
