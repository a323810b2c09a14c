#include "recordstore/octet_string.h"

#include "util/overflow.h"
#include "util/yield.h"

namespace marc::recordstore {

std::string SafeStuff(std::string_view original, std::int64_t start, int length_to_remove,
                      std::string_view replacement) {
  const auto size = static_cast<std::int64_t>(original.size());
  std::string result;
  result.reserve(original.size() + replacement.size());
  if (size == 0) return std::string(replacement);
  if (length_to_remove >= 1) {
    if (start < 1 || start > size) {
      // Nothing to remove: in front of the whole text, or after it.
      if (start < 1) return std::string(replacement).append(original);
      return std::string(original).append(replacement);
    }
  } else {
    if (start < 2) return std::string(replacement).append(original);
    if (start > size) return std::string(original).append(replacement);
    length_to_remove = 0;
  }
  const auto head = static_cast<std::size_t>(start - 1);
  const auto tail = head + static_cast<std::size_t>(length_to_remove);
  result.append(original.substr(0, head));
  result.append(replacement);
  if (tail < original.size()) result.append(original.substr(tail));
  return result;
}

int Rat(std::string_view source, std::string_view find) {
  if (find.empty() || source.empty() || source.size() < find.size()) return 0;
  for (std::size_t p = source.size() - find.size() + 1; p >= 1; --p) {
    util::YieldToEvents();
    if (source.compare(p - 1, find.size(), find) == 0) return static_cast<int>(p);
  }
  return 0;
}

std::string RemoveRepeatedCharacters(std::string_view original, std::string_view single) {
  util::CheckInt16(single.size(), "RemoveRepeatedCharacters");
  std::string text(original);
  if (single.empty()) return text;
  if (single.size() == 1) {
    // The common case, one octet: fold each run in a single pass.
    std::string folded;
    folded.reserve(text.size());
    for (char c : text) {
      if (c == single[0] && !folded.empty() && folded.back() == c) continue;
      folded.push_back(c);
    }
    return folded;
  }
  const std::string doubled = std::string(single).append(single);
  // Each pass removes one copy at the first doubled occurrence. Text before
  // the removal is unchanged, so a new first occurrence can only start within
  // one doubled length of it: searching from there is the same as searching
  // from the front, without going quadratic on long runs.
  std::size_t from = 0;
  for (std::size_t at = text.find(doubled, from); at != std::string::npos;
       at = text.find(doubled, from)) {
    text.erase(at, single.size());
    from = at >= doubled.size() ? at - doubled.size() + 1 : 0;
  }
  return text;
}

std::string ReplaceCharacters(std::string_view in, std::string_view remove,
                              std::string_view replacement, bool fold_blanks) {
  util::CheckInt16(remove.size(), "ReplaceCharacters");
  std::string text(in);
  if (remove.empty() || replacement == remove) return text;
  // Scan from the end; each comparison sees the text as it now stands, so a
  // match may take in octets of a replacement made further right.
  for (std::size_t p = in.size(); p >= 1; --p) {
    if (p - 1 + remove.size() <= text.size() && text.compare(p - 1, remove.size(), remove) == 0) {
      text.replace(p - 1, remove.size(), replacement);
    }
  }
  if (fold_blanks && replacement == " ") text = RemoveRepeatedCharacters(text, " ");
  return text;
}

}  // namespace marc::recordstore
