#include "recordstore/nonfiling.h"

#include <span>

#include "recordstore/character_tests.h"

namespace marc::recordstore {

namespace {

struct NonfilingEntry {
  std::string_view tag;
  int indicator;
};

constexpr NonfilingEntry kAuthority[] = {{"130", 2}, {"430", 2}, {"530", 2}};
constexpr NonfilingEntry kBibliographic[] = {
    {"130", 1}, {"240", 2}, {"242", 2}, {"243", 2}, {"245", 2},
    {"440", 2}, {"630", 1}, {"730", 1}, {"740", 1}, {"830", 2},
};
constexpr NonfilingEntry kCommunity[] = {
    {"245", 2}, {"440", 2}, {"630", 1}, {"730", 1}, {"740", 1},
};

std::span<const NonfilingEntry> entries_for(std::string_view format_letter) {
  if (format_letter == "A") return kAuthority;
  if (format_letter.size() == 1 && std::string_view("BDFMPSU").find(format_letter) != std::string_view::npos)
    return kBibliographic;
  if (format_letter == "Q") return kCommunity;
  return {};
}

struct Marks {
  std::string_view begin;
  std::string_view end;
};

Marks marks_for(const TextPath& path) {
  if (path.utf8) return {"\xC2\x98", "\xC2\x9C"};
  return {"\x88", "\x89"};
}

bool mark_at(std::string_view text, std::size_t pos, std::string_view mark) {
  return pos + mark.size() <= text.size() && text.compare(pos, mark.size(), mark) == 0;
}

}  // namespace

int NonfilingIndicator(std::string_view format_letter, std::string_view tag) {
  for (const NonfilingEntry& entry : entries_for(format_letter)) {
    if (entry.tag == tag) return entry.indicator;
  }
  return 0;
}

bool RemoveNonfilingZone(const TextPath& path, std::string& text) {
  const Marks marks = marks_for(path);
  bool removed = false;
  // Positions are 0-based here; `p` walks from the last octet to the first.
  std::size_t p = text.size();
  while (p > 0) {
    --p;
    if (text.empty()) break;
    if (p >= text.size()) p = text.size() - 1;
    if (mark_at(text, p, marks.begin)) {
      removed = true;
      const std::size_t from = p + marks.begin.size();
      const std::size_t delimiter = text.find(kSubfieldDelimiter, from);
      const std::size_t end_mark = text.find(marks.end, from);
      if (delimiter != std::string::npos && (end_mark == std::string::npos || delimiter < end_mark)) {
        text.erase(p, delimiter - p);
      } else if (end_mark != std::string::npos) {
        text.erase(p, end_mark + marks.end.size() - p);
        // The zone opened the text, or its first subfield.
        if (p == 0 || p == 2) text = UCaseFirstWord(path, text, false);
      } else {
        text.erase(p);
      }
      continue;
    }
    if (!mark_at(text, p, marks.end)) continue;
    // An end mark: look back for its begin mark or the start of its subfield.
    std::size_t r = p;
    bool begin_found = false;
    bool delimiter_found = false;
    while (r > 0) {
      --r;
      if (text[r] == kSubfieldDelimiter) {
        delimiter_found = true;
        break;
      }
      if (mark_at(text, r, marks.begin)) {
        begin_found = true;
        break;
      }
    }
    if (begin_found) continue;  // removed when the walk reaches the begin mark
    removed = true;
    const std::size_t through = p + marks.end.size();
    if (delimiter_found) {
      const std::size_t from = std::min(r + 2, p);
      text.erase(from, through - from);
      text = UCaseFirstWord(path, text, false);
      p = r + 1;  // what follows was walked already
    } else {
      text.erase(0, through);
      text = UCaseFirstWord(path, text, false);
      p = 0;
    }
  }
  return removed;
}

std::string RemoveNonfilingCharacters(const TextPath& path, std::string_view format_letter,
                                      std::string_view tag, std::string& indicators,
                                      std::string_view field, bool uppercase_first_word) {
  const int indicator = NonfilingIndicator(format_letter, tag);
  const auto index = static_cast<std::size_t>(indicator - 1);
  if (indicator > 0 && indicators.size() < 2) indicators.resize(2, ' ');

  std::string zoned(field);
  if (RemoveNonfilingZone(path, zoned)) {
    if (indicator > 0 && indicators[index] >= '1' && indicators[index] <= '9') indicators[index] = '0';
    return zoned;
  }
  if (indicator == 0) return std::string(field);

  const char count_char = indicators[index];
  const int count = count_char >= '0' && count_char <= '9' ? count_char - '0' : 0;
  indicators[index] = '0';
  if (count == 0) return std::string(field);

  std::size_t front = field.find("\x1F" "a");
  front = front == std::string_view::npos ? 0 : front + 2;
  std::string_view rest = field.substr(front);
  for (int i = 0; i < count && !rest.empty(); ++i) {
    const std::size_t n = path.utf8 ? Utf8LeadLength(static_cast<unsigned char>(rest[0])) : 1;
    rest.remove_prefix(std::min(n, rest.size()));
  }
  std::string result(field.substr(0, front));
  result += uppercase_first_word ? UCaseFirstWord(path, rest, false) : std::string(rest);
  return result;
}

}  // namespace marc::recordstore
