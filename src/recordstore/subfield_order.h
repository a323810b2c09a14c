#pragma once

// Subfield order: the pattern language in which the order of one tag's
// subfields is written, the tables of compiled patterns (one per format
// group), and the two questions the subfield operations ask of the entry
// selected for the current field.
//
// A pattern lists subfield codes. A code outside braces is an ordered group of
// one. "{...}" is an ordered group (its codes stand in the order written),
// "{#...}" a free group, "{!...}" a group led by its first code, "{^...}" and
// "{@...}" free groups of their own kinds. Groups stand in the order written.

#include <array>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "order_groups.h"

namespace marc::recordstore {

// Element types.
inline constexpr int kOrderedGroup = 0;
inline constexpr int kFreeGroup = 1;
inline constexpr int kLedGroup = 2;
inline constexpr int kCaretGroup = 3;
inline constexpr int kAtGroup = 4;

// The group that every completed entry ends with, and the tag of the entry
// that orders every tag without an entry of its own.
inline constexpr std::string_view kAllSubfieldCodes = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::string_view kCatchAllSfdOrderTag = "XXX";

struct SfdOrderElement {
  int type = kOrderedGroup;
  std::string codes;
  friend bool operator==(const SfdOrderElement&, const SfdOrderElement&) = default;
};

// No element holds the code, or the entry has too many elements for the
// index (the questions then walk the elements).
inline constexpr std::uint8_t kNoSfdOrderElement = 255;
// No key in the index: an element index of 255 is never one.
inline constexpr std::uint16_t kNoSfdOrderKey = 0xFFFF;

// The elements below this are those a subfield element holds in its own
// order octet.
inline constexpr std::uint8_t kNarrowSfdOrderElements = 63;

// What the index of an entry tells of a one-octet code, in four octets, so
// that a subfield filed asks once: its order key (SfdOrderKey) as element *
// 256 + place, kNoSfdOrderKey for a code no element holds and for a key that
// does not fit, which the walk over the elements answers; the first element
// that holds it (kNoSfdOrderElement when none) and that element's type;
// whether it is one of the repeated codes; whether the key or the element
// is missing or too great for a subfield element's order octet, which a
// field read asks of each code in one test with the repeated mark.
struct SfdOrderCode {
  std::uint16_t key = kNoSfdOrderKey;
  std::uint8_t element = kNoSfdOrderElement;
  // The type, with kRepeatedSfdOrderCode and kOutsideOctetSfdOrderCode.
  std::uint8_t kind = kLedGroup | kOutsideOctetSfdOrderCode;
  static constexpr std::uint8_t kRepeatedSfdOrderCode = 0x80;
  static constexpr std::uint8_t kOutsideOctetSfdOrderCode = 0x40;
  static constexpr std::uint8_t kTypeBits = 0x3F;
  int Type() const { return kind & kTypeBits; }
  bool Repeated() const { return (kind & kRepeatedSfdOrderCode) != 0; }
  friend bool operator==(const SfdOrderCode&, const SfdOrderCode&) = default;
};
static_assert(sizeof(SfdOrderCode) == 4);

struct SfdOrderEntry {
  std::string tag;
  std::vector<SfdOrderElement> elements;
  // Each code that occurs more than once inside braces, once per extra
  // occurrence.
  std::string repeated_codes;
  // For each one-octet code what the questions below ask of it, made by
  // IndexSfdOrderEntry.
  std::array<SfdOrderCode, 256> codes{};
  friend bool operator==(const SfdOrderEntry&, const SfdOrderEntry&) = default;
};

// Fills `entry.codes` from its elements and repeated codes.
void IndexSfdOrderEntry(SfdOrderEntry& entry);
// What IndexSfdOrderEntry gives an entry indexed so far that has just had
// the all-codes group appended as its last element, made from its index.
void IndexAppendedAllCodesGroup(SfdOrderEntry& entry);

// Entries in the order their tags were first set. Change them only through
// the functions below, which keep `generation` and `positions` right.
struct SfdOrderTable {
  std::vector<SfdOrderEntry> entries;
  // A number no other state of any table has had: a copy of an entry can
  // tell whether the table has changed since it was made.
  std::uint64_t generation = 0;
  // Where the entry of each three-digit tag stands, as found since the
  // table had the generation `positions_generation`; -1 not yet looked for.
  std::array<std::int16_t, 1000> positions{};
  std::uint64_t positions_generation = 0;
};

// One table per format group, indexed by FormatGroup.
using SfdOrderTables = std::array<SfdOrderTable, kFormatGroupCount>;

inline SfdOrderTable& TableOf(SfdOrderTables& tables, FormatGroup group) {
  return tables[static_cast<std::size_t>(group)];
}
inline const SfdOrderTable& TableOf(const SfdOrderTables& tables, FormatGroup group) {
  return tables[static_cast<std::size_t>(group)];
}

struct SfdOrderPattern {
  std::string_view tag;
  std::string_view pattern;
};

// The place a new subfield takes: element index, its type and its codes.
// Index 1, type 2 and no codes when the code is in no element.
struct SfdOrderPlace {
  int element = 1;
  int type = kLedGroup;
  std::string_view codes;  // into the entry asked
};

// Empties `table`.
void ClearSfdOrderTable(SfdOrderTable& table);

// The entry `pattern` compiles to for `tag`. Never refuses a pattern: a group
// left open ends with the pattern, a stray "}" does nothing, any other
// character is a code; an empty pattern gives one ordered element without
// codes. Throws error 6 beyond 32,767 elements.
SfdOrderEntry CompileSfdOrderEntry(std::string_view tag, std::string_view pattern);

// Compiles `pattern` into the entry of `tag`: replaces that entry in place,
// or appends a new entry. Throws error 6 beyond 32,767 entries.
void CompileSfdOrderPattern(SfdOrderTable& table, std::string_view tag, std::string_view pattern);

// The built-in patterns of a group, in the order they are set.
std::span<const SfdOrderPattern> BuiltInSfdOrderPatterns(FormatGroup group);

// Empties `table` and fills it with the group's built-in patterns.
void SetDefaultSfdOrder(SfdOrderTable& table, FormatGroup group);

// True when the last entry is the catch-all entry.
bool IsSfdOrderTableComplete(const SfdOrderTable& table);

// Ends every entry with the all-codes group and appends the catch-all entry.
// A complete table is left alone, so completing again changes nothing.
void CompleteSfdOrderTable(SfdOrderTable& table);

// Completes `table` when needed and gives the entry for `tag`: the first entry
// of exactly that tag, else the catch-all entry. Throws error 6 when
// completing would pass 32,767 entries.
const SfdOrderEntry& SelectSfdOrderEntry(SfdOrderTable& table, std::string_view tag);

// The position in `table.entries` of the entry SelectSfdOrderEntry gives.
std::size_t SelectSfdOrderPosition(SfdOrderTable& table, std::string_view tag);

// The slot of a three-digit tag in SfdOrderTable::positions; -1 for any
// other tag.
[[gnu::always_inline]] inline int SfdOrderTagSlot(std::string_view tag) {
  if (tag.size() != 3) return -1;
  // Asked for nearly every field read: no loop, one test of the three.
  const unsigned hundreds = static_cast<unsigned char>(tag[0]) - unsigned{'0'};
  const unsigned tens = static_cast<unsigned char>(tag[1]) - unsigned{'0'};
  const unsigned ones = static_cast<unsigned char>(tag[2]) - unsigned{'0'};
  if (hundreds > 9 || tens > 9 || ones > 9) return -1;
  return static_cast<int>(hundreds * 100 + tens * 10 + ones);
}

// SfdOrderTagSlot of a tag held in a string, whose terminator follows its
// three octets: they are read as one number and tested together, with one
// branch in place of one for each octet.
[[gnu::always_inline]] inline int SfdOrderTagSlotOfHeld(const std::string& tag) {
  if constexpr (std::endian::native != std::endian::little) return SfdOrderTagSlot(tag);
  if (tag.size() != 3) return -1;
  std::uint32_t octets = 0;
  std::memcpy(&octets, tag.c_str(), sizeof octets);
  // Each octet less '0': a digit leaves 0 to 9 and no borrow; any other
  // octet leaves its own high bit set, or sets it once 0x76 is added (a
  // borrow or a carry past it only reaches the octets above).
  const std::uint32_t digits = (octets & 0xFFFFFFu) - 0x303030u;
  if (((digits | (digits + 0x767676u)) & 0x808080u) != 0) return -1;
  // The hundreds and tens as one number below 100 in the low octet.
  const std::uint32_t leading = (digits * 10u + (digits >> 8)) & 0xFFu;
  return static_cast<int>(leading * 10u + (digits >> 16));
}

// The entry of a three-digit tag when its position was noted in the
// table's present generation (positions are noted only in a complete table,
// and every change gives the table a new generation); nullptr otherwise,
// and SelectSfdOrderEntry answers. Asked for every field read.
inline const SfdOrderEntry* NotedSfdOrderEntry(const SfdOrderTable& table, std::string_view tag) {
  if (table.generation == 0 || table.positions_generation != table.generation) return nullptr;
  const int slot = SfdOrderTagSlot(tag);
  if (slot < 0) return nullptr;
  const int position = table.positions[static_cast<std::size_t>(slot)];
  return position < 0 ? nullptr : &table.entries[static_cast<std::size_t>(position)];
}

// Empties `table` and reads the section "SubfieldOrder" of the instruction
// file `path`: each line "TTT=pattern" (the "=" fourth) sets tag TTT; other
// lines are passed over. A missing file or section leaves the table empty.
void LoadSfdOrderFromFile(SfdOrderTable& table, std::string_view path);

// The questions below are asked for every subfield stored, so the answers
// for one-octet codes come from the entry's index, inline; longer codes and
// the title rule take the walk over the elements.

// True when `code` is one of the entry's repeated codes: only then does a
// subfield "t" before it change the element it belongs to.
inline bool IsRepeatedSfdOrderCode(const SfdOrderEntry& entry, std::string_view code) {
  if (code.size() == 1) return entry.codes[static_cast<unsigned char>(code.front())].Repeated();
  return entry.repeated_codes.find(code) != std::string::npos;
}

// The element a new subfield with `code` falls in. `title_before` tells
// whether a subfield "t" stands before the place it goes to: a repeated code
// then belongs to an element that holds "t".
SfdOrderPlace WalkSfdOrderLookup(const SfdOrderEntry& entry, std::string_view code,
                                 bool title_before);
inline SfdOrderPlace SfdOrderLookup(const SfdOrderEntry& entry, std::string_view code,
                                    bool title_before) {
  // Without the title rule the first element holding the code answers.
  if (code.size() == 1 && entry.elements.size() < kNoSfdOrderElement &&
      !(title_before && IsRepeatedSfdOrderCode(entry, code))) {
    SfdOrderPlace place;
    const std::uint8_t first = entry.codes[static_cast<unsigned char>(code.front())].element;
    if (first != kNoSfdOrderElement) {
      const SfdOrderElement& element = entry.elements[first];
      place.element = first;
      place.type = element.type;
      place.codes = element.codes;
    }
    return place;
  }
  return WalkSfdOrderLookup(entry, code, title_before);
}

// The element a code belongs to when its order is checked, without the
// title rule: the first element but the last that holds it, else the last.
std::size_t WalkSfdOrderElementOf(const SfdOrderEntry& entry, std::string_view code);
inline std::size_t SfdOrderElementOf(const SfdOrderEntry& entry, std::string_view code) {
  if (entry.elements.empty()) return 0;
  if (code.size() == 1 && entry.elements.size() < kNoSfdOrderElement) {
    const std::size_t last = entry.elements.size() - 1;
    const std::size_t first = entry.codes[static_cast<unsigned char>(code.front())].element;
    return first < last ? first : last;
  }
  return WalkSfdOrderElementOf(entry, code);
}

// Whether a subfield with `code` stands in order between `predecessor` and
// `successor` (their codes, nothing when there is none): -1 it belongs before
// its predecessor, 1 after its successor, 0 it stands in order.
// `title_before` is whether a subfield "t" stands before it; it counts only
// for a repeated code.
int SfdOrderCheck(const SfdOrderEntry& entry, std::string_view code,
                  std::optional<std::string_view> predecessor,
                  std::optional<std::string_view> successor, bool title_before);

// The place of `code` in the order of the entry as one number, without the
// title rule: its element, then, inside an ordered group, its position in
// the group, and inside a led group whether it is the leader. SfdOrderCheck
// without the title rule answers -1 exactly when the predecessor's key is
// greater than the code's, and 1 exactly when the successor's is smaller;
// so subfields in order are those sorted by key.
std::uint64_t WalkSfdOrderKey(const SfdOrderEntry& entry, std::string_view code);
// The key of an index's SfdOrderCode::key (not kNoSfdOrderKey).
inline std::uint64_t SfdOrderKeyOf(std::uint16_t packed) {
  return (static_cast<std::uint64_t>(packed >> 8) << 32) | (packed & 0xFFu);
}
inline std::uint64_t SfdOrderKey(const SfdOrderEntry& entry, std::string_view code) {
  // Every subfield filed asks: a one-octet code is keyed from the index.
  if (code.size() == 1) {
    const std::uint16_t packed = entry.codes[static_cast<unsigned char>(code.front())].key;
    if (packed != kNoSfdOrderKey) return SfdOrderKeyOf(packed);
  }
  return WalkSfdOrderKey(entry, code);
}

}  // namespace marc::recordstore
