// ISO 2709 on plain text: the structure check, the directory walk, the 007
// rebuild and the writing of a record. The record object's members in
// iso2709_in.cpp and iso2709_out.cpp call these.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {

namespace {

std::size_t digits_value(std::string_view digits) {
  std::size_t value = 0;
  for (const char c : digits) value = value * 10 + static_cast<std::size_t>(c - '0');
  return value;
}

// The field length and starting position of the directory entry at
// `entry`, its nine digits read at once where the machine keeps the first
// octet lowest; false when any of them is not a digit.
bool read_entry_numbers(const char* entry, std::size_t& length, std::size_t& start) {
  if constexpr (std::endian::native != std::endian::little) {
    const auto lead = static_cast<unsigned>(entry[7] - '0');
    if (!ReadFourDigits(entry + 3, length) || lead > 9 || !ReadFourDigits(entry + 8, start)) {
      return false;
    }
    start += lead * 10000;
    return true;
  } else {
    // The four digits of the length and the first four of the start.
    std::uint64_t octets = 0;
    std::memcpy(&octets, entry + 3, 8);
    const unsigned last = static_cast<unsigned char>(entry[11]) - unsigned{'0'};
    // Each octet less '0' is below 10 when it is a digit. The lowest octet
    // that is not a digit takes no carry nor borrow from below, and sets its
    // high bit in the difference (below '0') or in the sum (above '9' up
    // to 0xB9; above that the difference).
    const std::uint64_t digits = octets - 0x3030303030303030U;
    if ((((octets + 0x4646464646464646U) | digits) & 0x8080808080808080U) != 0 || last > 9) {
      return false;
    }
    octets = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFU;  // four numbers of two digits
    octets = (octets * 100 + (octets >> 16)) & 0x0000FFFF0000FFFFU;  // two of four
    length = static_cast<std::size_t>(octets & 0xFFFFU);
    start = static_cast<std::size_t>((octets >> 32) & 0xFFFFU) * 10 + last;
    return true;
  }
}

std::string entry_problem(std::size_t number, std::string_view what) {
  return "Directory entry " + std::to_string(number) + ": " + std::string(what);
}

// An octet of a message that would not show as itself is written in hex:
// <0A>, <1E>, <C3>.
void append_readable(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet >= 0x20 && octet < 0x7F) {
      out.push_back(c);
    } else {
      out.push_back('<');
      out.push_back(kHex[octet >> 4]);
      out.push_back(kHex[octet & 0x0F]);
      out.push_back('>');
    }
  }
}

std::string readable(std::string_view text) {
  std::string out;
  append_readable(out, text);
  return out;
}

std::string quoted(std::string_view text) {
  std::string out(1, '\'');
  append_readable(out, text);
  out.push_back('\'');
  return out;
}

bool is_record_structure(char c) { return c == kFieldTerminator || c == kRecordTerminator; }

// A field's data without its terminator, nor the terminators right before
// it: a text that a writer ended with a terminator of its own and then
// terminated again ends there for every reader, and is written back with
// one.
std::string_view without_trailing_terminators(std::string_view field) {
  while (!field.empty() && field.back() == kFieldTerminator) field.remove_suffix(1);
  return field;
}

// HoldsRecordStructure of the leader of a record read, its 24 octets
// looked at in two windows of sixteen that overlap.
bool leader_holds_record_structure(std::string_view leader) {
#if defined(__SSE2__)
  static_assert(kLeaderLength == 24);
  if (leader.size() == kLeaderLength) {
    const auto holds = [](const char* from) {
      const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      return _mm_or_si128(_mm_cmpeq_epi8(octets, _mm_set1_epi8(kFieldTerminator)),
                          _mm_cmpeq_epi8(octets, _mm_set1_epi8(kRecordTerminator)));
    };
    return _mm_movemask_epi8(_mm_or_si128(holds(leader.data()), holds(leader.data() + 8))) != 0;
  }
#endif
  return HoldsRecordStructure(leader);
}

// Leader/10 and leader/11 give the number of indicators and the length of a
// subfield code with its delimiter. Fields are held with two indicators and
// one-octet codes; a record that says otherwise would be misread field by
// field, so it is refused. A position that holds no digit says nothing and
// reads as MARC 21's 2.
std::string layout_problem(std::string_view leader) {
  const char indicators = leader[10];
  if (indicators >= '0' && indicators <= '9' && indicators != '2') {
    return std::string("Leader/10 gives ") + indicators +
           (indicators == '1' ? " indicator" : " indicators") +
           " per field; only records with 2 can be read";
  }
  const char code_length = leader[11];
  if (code_length >= '0' && code_length <= '9' && code_length != '2') {
    return std::string("Leader/11 gives a subfield code length of ") + code_length +
           "; only records with 2 (delimiter and one octet) can be read";
  }
  if (!leader_holds_record_structure(leader)) return {};
  for (std::size_t p = 0; p < leader.size(); ++p) {
    if (is_record_structure(leader[p])) {
      return "Leader holds " + readable(leader.substr(p, 1)) + " at position " +
             std::to_string(p + 1);
    }
  }
  return {};
}

// The 0-based 007 position of a subfield code within a category; -1 for none.
struct Position007 {
  char code;
  std::string_view categories;
  int position;
};
constexpr Position007 kPositions007[] = {
    {'b', "acdfghkmoqrstv", 1}, {'d', "acdfghkmrsv", 3}, {'e', "acdghkmrsv", 4},
    {'e', "f", 5},              {'f', "acdghkmrsv", 5},  {'f', "f", 6},
    {'g', "acgmrsv", 6},        {'g', "fh", 9},          {'h', "agmrsv", 7},
    {'h', "c", 9},              {'h', "h", 10},          {'i', "gmrsv", 8},
    {'i', "c", 10},             {'i', "h", 11},          {'j', "mrs", 9},
    {'j', "c", 11},             {'j', "h", 12},          {'k', "ms", 10},
    {'k', "c", 12},             {'l', "ms", 11},         {'l', "c", 13},
    {'m', "ms", 12},            {'n', "ms", 13},         {'o', "m", 14},
    {'p', "m", 15},             {'q', "m", 16},          {'4', "m", 17},
};

int position_007(char code, char category) {
  for (const auto& row : kPositions007) {
    if (row.code == code && row.categories.find(category) != std::string_view::npos) {
      return row.position;
    }
  }
  return -1;
}

// MARC 21 length of a 007 by its category; 0 for a category without one.
int length_007(char category) {
  constexpr std::array<std::pair<char, int>, 15> kLengths = {{
      {'a', 8}, {'c', 14}, {'d', 6}, {'f', 10}, {'g', 9}, {'h', 13}, {'k', 6}, {'m', 23},
      {'o', 2}, {'q', 2}, {'r', 11}, {'s', 14}, {'t', 2}, {'v', 9}, {'z', 2},
  }};
  for (const auto& [c, n] : kLengths) {
    if (c == category) return n;
  }
  return 0;
}

// Whether the fields given, of a record with no entry shorter than a
// terminator and its text, lie end to end over the whole of the data of
// `data_size` octets that starts at `kept_data` in some order of their own:
// sorted by where they start, each starts where the one before ends. A
// record that added a field to the end of its data and its entry among the
// others has its directory in another order than its data. Kept out of
// line, as few records need it; one with more entries than are sorted here
// is walked entry by entry.
[[gnu::noinline]] bool lie_end_to_end_in_some_order(const std::vector<Iso2709Field>& fields,
                                                    const char* kept_data, std::size_t data_size) {
  constexpr std::size_t kMostSorted = 256;
  if (fields.size() > kMostSorted) return false;
  // A start of at most five digits above a length of at most four with its
  // terminator: sorted as numbers, by the start. Each is put in place as it
  // is taken: the fields of such a record are mostly in order, with a few
  // that lie further on, and those move a place for each field put before.
  std::array<std::uint64_t, kMostSorted> spans;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto start = static_cast<std::uint64_t>(fields[i].text.data() - kept_data);
    const std::uint64_t span = (start << 32) | (fields[i].text.size() + 1);
    std::size_t at = i;
    for (; at > 0 && spans[at - 1] > span; --at) spans[at] = spans[at - 1];
    spans[at] = span;
  }
  const auto spans_end = spans.begin() + static_cast<std::ptrdiff_t>(fields.size());
  std::uint64_t next = 0;
  for (auto span = spans.begin(); span != spans_end; ++span) {
    if (*span >> 32 != next) return false;
    next += *span & 0xFFFFFFFFU;
  }
  return next == data_size;
}

// The fields of a record whose directory entries are all well formed and
// give fields that lie end to end over the whole of `data`, in directory
// order or (with `kGive`) in another (lie_end_to_end_in_some_order), each
// ending with its terminator, into `fields` (with `kGive`) as
// Iso2709Problem gives them, and into `with_terminator` the number of
// fields of any length; false, with `fields` unspecified, at the first
// entry that is not so. One step an entry, with nothing a message would
// need; kept out of line, so that its loop has the registers to itself.
template <bool kGive>
[[gnu::noinline]] bool walk_end_to_end(std::string_view directory, std::string_view data,
                                       const Iso2709Copies& at, std::vector<Iso2709Field>* fields,
                                       std::size_t& with_terminator) {
  if (directory.size() % kDirectoryEntryLength != 0) return false;
  const std::size_t entries = directory.size() / kDirectoryEntryLength;
  // Where the copies of the data and of the next entry lie, at the offsets
  // of the text.
  const char* const kept_data = at.record + (data.data() - (directory.data() - kLeaderLength));
  const char* kept_entry = at.directory;
  // Room for every entry is made at once, but none is filled before it is
  // given.
  if constexpr (kGive) fields->reserve(fields->size() + entries);
  const char* const field_data = data.data();
  const std::size_t data_size = data.size();
  // Where the field before ends; any octet of `unordered` set once a field
  // starts elsewhere.
  std::size_t next = 0;
  std::size_t unordered = 0;
  std::size_t without_terminator = 0;
  std::size_t shorter_than_two = 0;
  const char* entry = directory.data();
  const char* const entries_end = entry + directory.size();
  for (; entry != entries_end; entry += kDirectoryEntryLength, kept_entry += kDirectoryEntryLength) {
    std::size_t length = 0;
    std::size_t start = 0;
    if (!read_entry_numbers(entry, length, start)) return false;
    if constexpr (kGive) {
      unordered |= start ^ next;
    } else if (start != next) {
      return false;
    }
    next = start + length;
    if (next > data_size) return false;
    if (length < 2) [[unlikely]] {
      // A terminator alone adds nothing; an entry of nothing ends nothing.
      ++shorter_than_two;
      if (length == 0) {
        ++without_terminator;
      } else if (field_data[start] != kFieldTerminator) {
        return false;
      }
      continue;
    }
    if (field_data[next - 1] != kFieldTerminator) return false;
    // The terminator is not kept.
    if constexpr (kGive) {
      // The room made above holds every entry: the loop calls nothing.
      if (fields->size() == fields->capacity()) __builtin_unreachable();
      fields->push_back({std::string_view(kept_entry, kDirectoryEntryLength), std::string_view(kept_entry, 3),
                         std::string_view(kept_data + start, length - 1)});
    }
  }
  // The fields given leave out the entries shorter than two, whose places
  // the sort would not see: a record out of order with any is walked entry
  // by entry.
  if (unordered == 0) {
    if (next != data_size) return false;
  } else if (shorter_than_two != 0 || !lie_end_to_end_in_some_order(*fields, kept_data, data_size)) {
    return false;
  }
  with_terminator = entries - without_terminator;
  return true;
}

// Iso2709Problem, entry by entry when `fast` is false: the fast pass of a
// record whose fields lie end to end is left out.
std::string iso2709_problem(std::string_view text, std::vector<Iso2709Field>* fields,
                            const Iso2709Copies* copies, bool fast, bool* end_to_end) {
  if (fields != nullptr) fields->clear();
  if (end_to_end != nullptr) *end_to_end = false;
  // The shortest record is a leader, the directory's terminator and the
  // record's: what the writer makes of a record without fields.
  if (text.size() < kLeaderLength + 2) return "Too short to be a MARC record";
  std::size_t declared = 0;
  if (!ReadFiveDigits(text.data(), declared)) return "First 5 characters not all numeric";
  if (text.size() < declared) return "Record length in leader does not match actual record length";
  // The check below looks at the end of the record and of every field before
  // it reads the data in order: when the record is not yet in the cache, ask
  // for all of it at once rather than wait for each of those octets in turn.
  // Four lines a step, then those left, one a step.
  constexpr std::size_t kLine = 64;
  std::size_t p = 0;
  for (; p + 4 * kLine <= declared; p += 4 * kLine) {
    __builtin_prefetch(text.data() + p);
    __builtin_prefetch(text.data() + p + kLine);
    __builtin_prefetch(text.data() + p + 2 * kLine);
    __builtin_prefetch(text.data() + p + 3 * kLine);
  }
  for (; p < declared; p += kLine) __builtin_prefetch(text.data() + p);
  const std::string_view base_digits = text.substr(12, 5);
  std::size_t base = 0;
  if (!ReadFiveDigits(base_digits.data(), base)) {
    return "Base address of data not numeric: " + quoted(base_digits);
  }
  if (base > declared) return "Base address of data longer than record length";
  // The directory needs at least its terminator after the leader.
  if (base < kLeaderLength + 1) return "Base address of data unacceptable";
  if (text[base - 1] != kFieldTerminator) {
    return "Directory does not end with end-of-field character: position " +
           std::to_string(base) + " holds " + quoted(text.substr(base - 1, 1));
  }
  if (text.back() != kRecordTerminator) return "Record does not end with end-of-record character";
  if (text[text.size() - 2] != kFieldTerminator) {
    return "Last field does not end with end-of-field character";
  }

  // Nearly every leader gives two indicators and codes of one octet, and
  // holds no terminator: only another is looked at for a message (and
  // every one, entry by entry).
  const bool usual_layout = fast && text[10] == '2' && text[11] == '2' &&
                            !leader_holds_record_structure(text.substr(0, kLeaderLength));
  if (!usual_layout) {
    if (std::string problem = layout_problem(text.substr(0, kLeaderLength)); !problem.empty()) {
      return problem;
    }
  }

  const std::string_view directory = text.substr(kLeaderLength, base - 1 - kLeaderLength);
  const std::string_view data = text.substr(base, text.size() - 1 - base);
  // Nearly every record has its fields end to end over the data, in the
  // order of their entries or in another, and the data then holds no more
  // terminators of either kind than fields: every terminator is the one
  // that ends its field, and no field needs a search of its own. Any other
  // record, and one with a faulty entry, is walked again entry by entry,
  // with that search, so that the first fault in directory order is the
  // one reported.
  std::size_t fields_with_terminator = 0;
  // Where the fields given lie: in the text, or in the copies.
  const Iso2709Copies at = copies != nullptr ? *copies : Iso2709Copies{text.data(), directory.data()};
  if (fast &&
      (fields != nullptr ? walk_end_to_end<true>(directory, data, at, fields, fields_with_terminator)
                         : walk_end_to_end<false>(directory, data, at, fields, fields_with_terminator)) &&
      CountTerminators(data) == fields_with_terminator) {
    if (end_to_end != nullptr) *end_to_end = true;
    return {};
  }
  if (fields != nullptr) fields->clear();
  std::size_t number = 0;
  for (std::size_t d = 0; d < directory.size(); d += kDirectoryEntryLength) {
    ++number;
    const std::string_view entry = directory.substr(d, kDirectoryEntryLength);
    if (entry.size() < kDirectoryEntryLength) {
      return entry_problem(number, "only " + std::to_string(entry.size()) + " octets long");
    }
    const std::string_view length_digits = entry.substr(3, 4);
    const std::string_view start_digits = entry.substr(7, 5);
    std::size_t length = 0;
    std::size_t start = 0;
    if (!read_entry_numbers(entry.data(), length, start)) {
      if (!ReadFourDigits(length_digits.data(), length)) {
        return entry_problem(number, "length " + quoted(length_digits) + " is not a number");
      }
      return entry_problem(number, "start " + quoted(start_digits) + " is not a number");
    }
    if (start + length > data.size()) {
      return entry_problem(number, "field at " + std::to_string(start) + " of length " +
                                       std::to_string(length) + " lies outside the data");
    }
    if (length > 0 && data[start + length - 1] != kFieldTerminator) {
      return entry_problem(number, "field does not end with end-of-field character");
    }
    // A terminator inside a field would end the field, or the record, early
    // for every reader that looks for it; written back, it would split the
    // record. Terminators that end the data of a field are its end.
    std::string_view field =
        without_trailing_terminators(data.substr(start, length > 0 ? length - 1 : 0));
    // Looked for octet by octet only in a field that holds one.
    const std::size_t inside = CountTerminators(field) == 0
                                   ? std::string_view::npos
                                   : std::min(field.find(kFieldTerminator), field.find(kRecordTerminator));
    if (inside != std::string_view::npos) {
      return entry_problem(number, "field " + readable(entry.substr(0, 3)) + " holds " +
                                       readable(field.substr(inside, 1)) + " at position " +
                                       std::to_string(inside + 1) + " of its data");
    }
    // The terminators are not kept; an entry without text before them adds
    // nothing.
    if (fields != nullptr && !field.empty()) {
      const std::string_view kept_entry(at.directory + d, kDirectoryEntryLength);
      fields->push_back({kept_entry, kept_entry.substr(0, 3),
                         std::string_view(at.record + (field.data() - text.data()), field.size())});
    }
  }
  return {};
}

}  // namespace

std::string Iso2709Problem(std::string_view text, std::vector<Iso2709Field>* fields,
                           const Iso2709Copies* copies, bool* end_to_end) {
  return iso2709_problem(text, fields, copies, true, end_to_end);
}

std::string Iso2709ProblemEntryByEntry(std::string_view text, std::vector<Iso2709Field>* fields,
                                       const Iso2709Copies* copies) {
  return iso2709_problem(text, fields, copies, false, nullptr);
}

namespace {

// Field and record terminators (0x1E, 0x1D) are the two octets that the sum
// with 0x61 makes greater than 0x7D as signed octets (0x7F, 0x7E): one
// comparison finds both.
constexpr char kToTop = 0x61;
constexpr char kBelowTop = 0x7D;
static_assert(kFieldTerminator + kToTop == 0x7F && kRecordTerminator + kToTop == 0x7E);

#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define MARC_WIDE_COUNT 1
// Whether this processor has the instructions of CountTerminatorsWide,
// asked once. Read before it is set (by another file's start-up) it is
// false, and the count goes sixteen octets at a time.
const bool kWideCount = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// All ones in the lanes of a terminator, of the thirty-two octets at `at`.
[[gnu::target("avx2")]] inline __m256i wide_terminators(const char* at) {
  const __m256i octets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return _mm256_cmpgt_epi8(_mm256_add_epi8(octets, _mm256_set1_epi8(kToTop)), _mm256_set1_epi8(kBelowTop));
}

// The sum of the thirty-two octets of `lanes`.
[[gnu::target("avx2")]] inline std::size_t wide_lane_sum(__m256i lanes) {
  const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
  const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return static_cast<std::size_t>(_mm_cvtsi128_si64(halves)) +
         static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}
#endif

}  // namespace

std::size_t CountTerminatorsNarrow(std::string_view data) {
  std::size_t count = 0;
  std::size_t p = 0;
#if defined(__SSE2__)
  // Sixty-four octets a step in four counts while there are as many, then
  // sixteen; each lane counts in a byte of its own that is added up before
  // it can overflow.
  const __m128i to_top = _mm_set1_epi8(kToTop);
  const __m128i below_top = _mm_set1_epi8(kBelowTop);
  // All ones in the lanes of a terminator.
  const auto terminators = [&data, to_top, below_top](std::size_t from) {
    const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data.data() + from));
    return _mm_cmpgt_epi8(_mm_add_epi8(octets, to_top), below_top);
  };
  const auto lane_sum = [](__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  };
  while (data.size() - p >= 64) {
    __m128i lanes_0 = _mm_setzero_si128();
    __m128i lanes_1 = _mm_setzero_si128();
    __m128i lanes_2 = _mm_setzero_si128();
    __m128i lanes_3 = _mm_setzero_si128();
    const std::size_t steps = std::min<std::size_t>((data.size() - p) / 64, 255);
    for (std::size_t b = 0; b < steps; ++b, p += 64) {
      lanes_0 = _mm_sub_epi8(lanes_0, terminators(p));
      lanes_1 = _mm_sub_epi8(lanes_1, terminators(p + 16));
      lanes_2 = _mm_sub_epi8(lanes_2, terminators(p + 32));
      lanes_3 = _mm_sub_epi8(lanes_3, terminators(p + 48));
    }
    // Each count is at most 255 a lane: summed apart.
    count += lane_sum(lanes_0) + lane_sum(lanes_1) + lane_sum(lanes_2) + lane_sum(lanes_3);
  }
  if (data.size() >= 16) {
    __m128i lanes = _mm_setzero_si128();
    for (; data.size() - p >= 16; p += 16) lanes = _mm_sub_epi8(lanes, terminators(p));
    // The octets left are the last of the window of sixteen that ends the
    // data: its lanes before them, counted already, are masked out.
    if (p != data.size()) {
      alignas(16) static constexpr std::array<unsigned char, 32> kLastLanes = {
          0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
      const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLastLanes.data() + (data.size() - p)));
      lanes = _mm_sub_epi8(lanes, _mm_and_si128(terminators(data.size() - 16), left));
      p = data.size();
    }
    count += lane_sum(lanes);
  }
#endif
  for (; p < data.size(); ++p) {
    if (data[p] == kFieldTerminator || data[p] == kRecordTerminator) ++count;
  }
  return count;
}

#if defined(MARC_WIDE_COUNT)
bool CanCountTerminatorsWide() { return kWideCount; }

[[gnu::target("avx2")]] std::size_t CountTerminatorsWide(std::string_view data) {
  if (data.size() < 32) return CountTerminatorsNarrow(data);
  std::size_t count = 0;
  std::size_t p = 0;
  // A hundred and twenty-eight octets a step in four counts while there are
  // as many; each lane counts in a byte of its own, and the four are added
  // lane by lane before one of them could pass 255.
  while (data.size() - p >= 128) {
    __m256i lanes_0 = _mm256_setzero_si256();
    __m256i lanes_1 = _mm256_setzero_si256();
    __m256i lanes_2 = _mm256_setzero_si256();
    __m256i lanes_3 = _mm256_setzero_si256();
    const std::size_t steps = std::min<std::size_t>((data.size() - p) / 128, 63);
    for (std::size_t b = 0; b < steps; ++b, p += 128) {
      lanes_0 = _mm256_sub_epi8(lanes_0, wide_terminators(data.data() + p));
      lanes_1 = _mm256_sub_epi8(lanes_1, wide_terminators(data.data() + p + 32));
      lanes_2 = _mm256_sub_epi8(lanes_2, wide_terminators(data.data() + p + 64));
      lanes_3 = _mm256_sub_epi8(lanes_3, wide_terminators(data.data() + p + 96));
    }
    count += wide_lane_sum(
        _mm256_add_epi8(_mm256_add_epi8(lanes_0, lanes_1), _mm256_add_epi8(lanes_2, lanes_3)));
  }
  // At most three windows of thirty-two, and the last one's octets not yet
  // counted: the last of the window that ends the data, whose lanes before
  // them are masked out.
  __m256i lanes = _mm256_setzero_si256();
  for (; data.size() - p >= 32; p += 32) lanes = _mm256_sub_epi8(lanes, wide_terminators(data.data() + p));
  if (p != data.size()) {
    alignas(32) static constexpr std::array<unsigned char, 64> kLastLanes = {
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const __m256i left =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLastLanes.data() + (data.size() - p)));
    lanes = _mm256_sub_epi8(lanes, _mm256_and_si256(wide_terminators(data.data() + data.size() - 32), left));
  }
  return count + wide_lane_sum(lanes);
}

std::size_t CountTerminators(std::string_view data) {
  return kWideCount ? CountTerminatorsWide(data) : CountTerminatorsNarrow(data);
}
#else
bool CanCountTerminatorsWide() { return false; }

std::size_t CountTerminatorsWide(std::string_view data) { return CountTerminatorsNarrow(data); }

std::size_t CountTerminators(std::string_view data) { return CountTerminatorsNarrow(data); }
#endif

std::optional<std::string> RepairEntryMap(std::string_view text) {
  const int p = Rat(text.substr(0, std::min(text.size(), kLeaderLength)), "45");
  if (p < 1 || p > 20) return std::nullopt;
  std::string repaired(text);
  repaired.insert(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(21 - p), ' ');
  return repaired;
}

std::vector<Iso2709Field> Iso2709Fields(std::string_view directory, std::string_view data) {
  std::vector<Iso2709Field> fields;
  fields.reserve(directory.size() / kDirectoryEntryLength);
  for (std::size_t d = 0; d + kDirectoryEntryLength <= directory.size();
       d += kDirectoryEntryLength) {
    const std::string_view entry = directory.substr(d, kDirectoryEntryLength);
    const std::size_t length = digits_value(entry.substr(3, 4));
    const std::size_t start = digits_value(entry.substr(7, 5));
    // The terminators are not kept; an entry without text before them adds
    // nothing.
    if (length < 2 || start >= data.size()) continue;
    const std::string_view field = without_trailing_terminators(data.substr(start, length - 1));
    if (!field.empty()) fields.push_back({entry, entry.substr(0, 3), field});
  }
  return fields;
}

DataFieldStart SplitMultiOctetFieldStart(std::string_view text) {
  DataFieldStart start;
  start.count = start.rest = std::min<std::size_t>(2, text.size());
  std::copy_n(text.begin(), start.count, start.octets.begin());
  for (std::size_t p = 0; p < start.count;) {
    if (static_cast<unsigned char>(text[p]) < 0x80) {
      ++p;
      continue;
    }
    const auto length = static_cast<std::size_t>(Utf8SequenceLength(text[p]));
    for (std::size_t q = p; q < p + length && q < start.count; ++q) {
      start.octets[q] = ' ';
    }
    while (start.rest < p + length && start.rest < text.size() &&
           (static_cast<unsigned char>(text[start.rest]) & 0xC0) == 0x80) {
      ++start.rest;
    }
    p += length;
  }
  return start;
}

std::optional<std::string> Rebuild007FromSubfields(std::string_view text) {
  if (!text.empty() && text.front() == kSubfieldDelimiter) text.remove_prefix(std::min<std::size_t>(2, text.size()));
  const char category = text.empty() ? '\0' : text.front();
  const int length = length_007(category);
  if (length == 0) return std::nullopt;
  std::string rebuilt(1, category);
  rebuilt.append(static_cast<std::size_t>(length - 1), kFillCharacter);
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (text[p] != kSubfieldDelimiter || p + 1 >= text.size()) continue;
    const char code = text[p + 1];
    const std::size_t value_start = p + 2;
    std::size_t value_end = text.find(kSubfieldDelimiter, value_start);
    if (value_end == std::string_view::npos) value_end = text.size();
    const std::string_view value =
        value_start <= value_end ? text.substr(value_start, value_end - value_start)
                                 : std::string_view();
    const int position = position_007(code, category);
    if (position >= 0 && !value.empty()) {
      rebuilt = SafeStuff(rebuilt, position + 1, static_cast<int>(value.size()), value);
    }
  }
  return rebuilt;
}

bool FinishIso2709(std::string& record, std::string_view leader, std::size_t base) {
  if (leader.size() != kLeaderLength || record.size() > kMaxRecordLength) return false;
  record.replace(0, kLeaderLength, leader);
  WritePadded(record.data() + 12, base, 5);
  WritePadded(record.data(), record.size(), 5);
  return true;
}

std::string QuotedText(std::string_view text) { return quoted(text); }

std::string FieldTagProblem(std::string_view tag) {
  if (IsFieldTag(tag)) return {};
  return "tag " + quoted(tag) + " is not three ASCII letters or digits";
}

std::string IndicatorsProblem(std::string_view indicators) {
  if (AreIndicatorOctets(indicators)) return {};
  return "indicators " + quoted(indicators) + " hold an octet that is not an ASCII graphic character or a blank";
}

}  // namespace marc::recordstore
