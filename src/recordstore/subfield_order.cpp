#include "recordstore/subfield_order.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>

#include "util/ini.h"
#include "util/overflow.h"

namespace marc::recordstore {
namespace {

constexpr const char* kErrorSource = "SubfieldOrder";

#include "recordstore/order_patterns.inc"

constexpr bool tags_ascending(std::span<const SfdOrderPattern> patterns) {
  for (std::size_t i = 1; i < patterns.size(); ++i)
    if (!(patterns[i - 1].tag < patterns[i].tag)) return false;
  return true;
}
static_assert(tags_ascending(kAuthoritySfdOrder));
static_assert(tags_ascending(kBibliographicSfdOrder));
static_assert(std::size(kAuthoritySfdOrder) == 67);
static_assert(std::size(kBibliographicSfdOrder) == 168);

// Generations are unique across every table of every record object, so that
// an object can tell its tables apart by generation alone. Record objects
// may live on different threads, hence the atomic counter.
void changed(SfdOrderTable& table) {
  static std::atomic<std::uint64_t> last_generation{0};
  table.generation = last_generation.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool holds(std::string_view codes, std::string_view code) {
  return codes.find(code) != std::string_view::npos;
}

// 1-based position of the first occurrence, 0 when absent.
std::size_t position_in(std::string_view codes, std::string_view code) {
  const std::size_t at = codes.find(code);
  return at == std::string_view::npos ? 0 : at + 1;
}

void add_element(SfdOrderEntry& entry, int& type, std::string& codes) {
  util::CheckInt16(entry.elements.size() + 1, kErrorSource);
  entry.elements.push_back({type, std::move(codes)});
  type = kOrderedGroup;
  codes.clear();
}

int marker_type(char c) {
  switch (c) {
    case '#': return kFreeGroup;
    case '!': return kLedGroup;
    case '^': return kCaretGroup;
    case '@': return kAtGroup;
    default: return -1;
  }
}

// The element a code belongs to when checking order: the first element but
// the last that holds the code (under the title rule only elements that also
// hold "t"), else the last element.
std::size_t element_of(const SfdOrderEntry& entry, std::string_view code, bool title_rule) {
  const std::size_t last = entry.elements.size() - 1;
  if (!title_rule && code.size() == 1 && entry.elements.size() < kNoSfdOrderElement) {
    const std::size_t first = entry.codes[static_cast<unsigned char>(code.front())].element;
    return first < last ? first : last;
  }
  for (std::size_t i = 0; i < last; ++i) {
    const std::string& codes = entry.elements[i].codes;
    if (title_rule && !holds(codes, "t")) continue;
    if (holds(codes, code)) return i;
  }
  return last;
}

// The first element holding a one-octet code, from the index; nothing when
// the index cannot answer (a longer code, or too many elements).
std::optional<std::size_t> indexed_element(const SfdOrderEntry& entry, std::string_view code) {
  if (code.size() != 1 || entry.elements.size() >= kNoSfdOrderElement) return std::nullopt;
  return entry.codes[static_cast<unsigned char>(code.front())].element;
}

}  // namespace

void IndexSfdOrderEntry(SfdOrderEntry& entry) {
  // Every table's entries are indexed when the tables are set and again
  // when they are completed: the empty index is copied in one piece.
  static constexpr std::array<SfdOrderCode, 256> kEmptyIndex{};
  entry.codes = kEmptyIndex;
  for (const char c : entry.repeated_codes) {
    entry.codes[static_cast<unsigned char>(c)].kind |= SfdOrderCode::kRepeatedSfdOrderCode;
  }
  if (entry.elements.size() >= kNoSfdOrderElement) return;
  constexpr std::uint8_t kept_marks =
      SfdOrderCode::kRepeatedSfdOrderCode | SfdOrderCode::kOutsideOctetSfdOrderCode;
  for (std::size_t i = entry.elements.size(); i-- > 0;) {
    // Backwards, so that the first element holding a code stays.
    for (const char c : entry.elements[i].codes) {
      SfdOrderCode& code = entry.codes[static_cast<unsigned char>(c)];
      code.element = static_cast<std::uint8_t>(i);
      code.kind = static_cast<std::uint8_t>((code.kind & kept_marks) |
                                            (entry.elements[i].type & SfdOrderCode::kTypeBits));
    }
  }
  // The keys, as WalkSfdOrderKey gives them: a code's element is the first
  // that holds it (never past the last), and its place in an ordered or led
  // group is that of its first occurrence there, both where a walk forward
  // first meets the code.
  std::array<bool, 256> met{};
  for (std::size_t i = 0; i < entry.elements.size(); ++i) {
    const SfdOrderElement& element = entry.elements[i];
    for (std::size_t at = 0; at < element.codes.size(); ++at) {
      const auto octet = static_cast<unsigned char>(element.codes[at]);
      if (met[octet]) continue;
      met[octet] = true;
      std::size_t within = 0;
      if (i >= 1 && element.type == kOrderedGroup) within = at + 1;
      if (i >= 1 && element.type == kLedGroup) within = at == 0 ? 0 : 1;
      if (within > 0xFF) continue;
      SfdOrderCode& code = entry.codes[octet];
      code.key = static_cast<std::uint16_t>((i << 8) | within);
      if (i < kNarrowSfdOrderElements) {
        code.kind = static_cast<std::uint8_t>(code.kind & ~SfdOrderCode::kOutsideOctetSfdOrderCode);
      }
    }
  }
}

void IndexAppendedAllCodesGroup(SfdOrderEntry& entry) {
  // The group appended last holds each code of its own once. A code an
  // earlier element holds keeps what it has: the walk meets it there first.
  // Any other takes the new element, a free group, at place 0; the index
  // of an entry grown too long for it is made afresh.
  const std::size_t last = entry.elements.size() - 1;
  if (entry.elements.size() >= kNoSfdOrderElement || entry.elements[last].type != kFreeGroup ||
      entry.elements[last].codes != kAllSubfieldCodes) {
    IndexSfdOrderEntry(entry);
    return;
  }
  constexpr std::uint8_t kept_marks =
      SfdOrderCode::kRepeatedSfdOrderCode | SfdOrderCode::kOutsideOctetSfdOrderCode;
  for (const char c : kAllSubfieldCodes) {
    SfdOrderCode& code = entry.codes[static_cast<unsigned char>(c)];
    if (code.element != kNoSfdOrderElement) continue;
    code.element = static_cast<std::uint8_t>(last);
    code.kind = static_cast<std::uint8_t>((code.kind & kept_marks) | kFreeGroup);
    code.key = static_cast<std::uint16_t>(last << 8);
    if (last < kNarrowSfdOrderElements) {
      code.kind = static_cast<std::uint8_t>(code.kind & ~SfdOrderCode::kOutsideOctetSfdOrderCode);
    }
  }
}

void ClearSfdOrderTable(SfdOrderTable& table) {
  table.entries.clear();
  changed(table);
}

SfdOrderEntry CompileSfdOrderEntry(std::string_view tag, std::string_view pattern) {
  SfdOrderEntry entry;
  entry.tag = tag;
  std::string group;
  std::string seen;
  int type = kOrderedGroup;
  bool in_group = false;
  if (pattern.empty()) {
    add_element(entry, type, group);  // one element without codes
    IndexSfdOrderEntry(entry);
    return entry;
  }
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{') {
      if (!group.empty()) add_element(entry, type, group);
      in_group = true;
      // A marker counts only right after "{". Without one the group takes the
      // type in force, which adding an element has reset to ordered.
      if (i + 1 < pattern.size() && marker_type(pattern[i + 1]) >= 0) type = marker_type(pattern[++i]);
    } else if (c == '}') {
      if (!group.empty()) add_element(entry, type, group);
      in_group = false;
    } else if (in_group) {
      group.push_back(c);
      if (seen.find(c) != std::string::npos)
        entry.repeated_codes.push_back(c);
      else
        seen.push_back(c);
    } else {
      std::string single(1, c);
      add_element(entry, type, single);
    }
  }
  if (!group.empty()) add_element(entry, type, group);
  IndexSfdOrderEntry(entry);
  return entry;
}

void CompileSfdOrderPattern(SfdOrderTable& table, std::string_view tag, std::string_view pattern) {
  auto it = std::ranges::find(table.entries, tag, &SfdOrderEntry::tag);
  SfdOrderEntry entry = CompileSfdOrderEntry(tag, pattern);
  changed(table);
  if (it != table.entries.end()) {
    *it = std::move(entry);
    return;
  }
  util::CheckInt16(table.entries.size() + 1, kErrorSource);
  table.entries.push_back(std::move(entry));
}

std::span<const SfdOrderPattern> BuiltInSfdOrderPatterns(FormatGroup group) {
  switch (group) {
    case FormatGroup::kAuthority: return kAuthoritySfdOrder;
    case FormatGroup::kBibliographic: return kBibliographicSfdOrder;
    case FormatGroup::kHoldings: return kHoldingsSfdOrder;
    case FormatGroup::kOther: break;
  }
  return kOtherSfdOrder;
}

void SetDefaultSfdOrder(SfdOrderTable& table, FormatGroup group) {
  ClearSfdOrderTable(table);
  for (const SfdOrderPattern& p : BuiltInSfdOrderPatterns(group))
    CompileSfdOrderPattern(table, p.tag, p.pattern);
}

bool IsSfdOrderTableComplete(const SfdOrderTable& table) {
  return !table.entries.empty() && table.entries.back().tag == kCatchAllSfdOrderTag;
}

void CompleteSfdOrderTable(SfdOrderTable& table) {
  if (IsSfdOrderTableComplete(table)) return;
  util::CheckInt16(table.entries.size() + 1, kErrorSource);
  changed(table);
  for (SfdOrderEntry& entry : table.entries) {
    if (!entry.elements.empty() && entry.elements.back().codes == kAllSubfieldCodes) continue;
    util::CheckInt16(entry.elements.size() + 1, kErrorSource);
    entry.elements.push_back({kFreeGroup, std::string(kAllSubfieldCodes)});
    IndexAppendedAllCodesGroup(entry);
  }
  table.entries.push_back(
      CompileSfdOrderEntry(kCatchAllSfdOrderTag, "{#abcdefghijklmnopqrstuvwxyz0123456789}"));
}

std::size_t SelectSfdOrderPosition(SfdOrderTable& table, std::string_view tag) {
  if (const SfdOrderEntry* noted = NotedSfdOrderEntry(table, tag))
    return static_cast<std::size_t>(noted - table.entries.data());
  const int slot = SfdOrderTagSlot(tag);
  CompleteSfdOrderTable(table);
  if (table.positions_generation != table.generation || table.generation == 0) {
    table.positions.fill(-1);
    table.positions_generation = table.generation;
  }
  const auto noted = static_cast<std::size_t>(slot);
  if (slot >= 0 && table.positions[noted] >= 0) return static_cast<std::size_t>(table.positions[noted]);
  const auto it = std::find_if(table.entries.begin(), table.entries.end() - 1,
                               [tag](const SfdOrderEntry& e) { return e.tag == tag; });
  const auto at = static_cast<std::size_t>(it - table.entries.begin());
  // A table never holds more than 32,767 entries, so the position fits.
  if (slot >= 0) table.positions[noted] = static_cast<std::int16_t>(at);
  return at;
}

const SfdOrderEntry& SelectSfdOrderEntry(SfdOrderTable& table, std::string_view tag) {
  return table.entries[SelectSfdOrderPosition(table, tag)];
}

void LoadSfdOrderFromFile(SfdOrderTable& table, std::string_view path) {
  ClearSfdOrderTable(table);
  for (const std::string& line : ReadInstructionSection(path, "SubfieldOrder")) {
    int equals = 0;
    if (!IsIniKeyLine(line, equals) || equals != 4) continue;
    CompileSfdOrderPattern(table, std::string_view(line).substr(0, 3),
                           std::string_view(line).substr(4));
  }
}

std::size_t WalkSfdOrderElementOf(const SfdOrderEntry& entry, std::string_view code) {
  return entry.elements.empty() ? 0 : element_of(entry, code, false);
}

SfdOrderPlace WalkSfdOrderLookup(const SfdOrderEntry& entry, std::string_view code,
                                 bool title_before) {
  SfdOrderPlace place;
  const bool repeated = IsRepeatedSfdOrderCode(entry, code);
  if (!(repeated && title_before)) {
    // Without the title rule the first element holding the code answers.
    if (const auto first = indexed_element(entry, code)) {
      if (*first != kNoSfdOrderElement) {
        const SfdOrderElement& element = entry.elements[*first];
        place.element = static_cast<int>(*first);
        place.type = element.type;
        place.codes = element.codes;
      }
      return place;
    }
  }
  int matches = 0;
  std::optional<std::size_t> fallback;
  for (std::size_t i = 0; i < entry.elements.size(); ++i) {
    const SfdOrderElement& element = entry.elements[i];
    if (!holds(element.codes, code)) continue;
    if (repeated && title_before && !holds(element.codes, "t")) {
      fallback = i;  // a later one replaces an earlier one
      continue;
    }
    if (++matches == 1) {
      place.element = static_cast<int>(i);
      place.type = element.type;
      place.codes = element.codes;
    }
  }
  // The first element never serves as the fallback.
  if (matches == 0 && fallback && *fallback >= 1) {
    const SfdOrderElement& element = entry.elements[*fallback];
    place.element = static_cast<int>(*fallback);
    place.type = element.type;
    place.codes = element.codes;
  }
  return place;
}

int SfdOrderCheck(const SfdOrderEntry& entry, std::string_view code,
                  std::optional<std::string_view> predecessor,
                  std::optional<std::string_view> successor, bool title_before) {
  if (entry.elements.empty() || (!predecessor && !successor)) return 0;
  const bool title = title_before && IsRepeatedSfdOrderCode(entry, code);
  auto element_for = [&](std::string_view c) {
    return element_of(entry, c, title && IsRepeatedSfdOrderCode(entry, c));
  };
  const std::size_t k = element_for(code);
  const SfdOrderElement& own = entry.elements[k];
  if (predecessor) {
    const std::size_t j = element_for(*predecessor);
    if (j > k) return -1;
    if (j == k && k >= 1) {
      if (own.type == kOrderedGroup &&
          position_in(own.codes, code) < position_in(own.codes, *predecessor))
        return -1;
      if (own.type == kLedGroup && position_in(own.codes, code) == 1 && *predecessor != code)
        return -1;
    }
  }
  if (successor) {
    const std::size_t i = element_for(*successor);
    if (i < k) return 1;
    if (i == k && k >= 1) {
      if (own.type == kOrderedGroup &&
          position_in(own.codes, code) > position_in(own.codes, *successor))
        return 1;
      if (own.type == kLedGroup && position_in(own.codes, *successor) == 1 && *successor != code)
        return 1;
    }
  }
  return 0;
}

std::uint64_t WalkSfdOrderKey(const SfdOrderEntry& entry, std::string_view code) {
  if (entry.elements.empty()) return 0;
  const std::size_t k = SfdOrderElementOf(entry, code);
  std::uint64_t within = 0;
  if (k >= 1) {
    const SfdOrderElement& own = entry.elements[k];
    if (own.type != kOrderedGroup && own.type != kLedGroup) return static_cast<std::uint64_t>(k) << 32;
    const std::size_t place = position_in(own.codes, code);
    within = own.type == kOrderedGroup ? place : (place == 1 ? 0 : 1);
  }
  return (static_cast<std::uint64_t>(k) << 32) | within;
}

}  // namespace marc::recordstore
