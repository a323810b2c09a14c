#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marc::util {

// The part of a text at and behind the position of a walk from the end of
// the text to its start, where each step reads the octets from its position
// on as the steps before it left them and may replace some at its front.
// The octets are held back to front, so that a step changes only the end of
// what is held: it costs what it reads and writes, never the length of the
// rest, as an insertion or removal in place would.
class BackwardText {
 public:
  BackwardText() = default;
  // Room for `octets` without growing.
  explicit BackwardText(std::size_t octets) { reversed_.reserve(octets); }

  std::size_t size() const { return reversed_.size(); }
  bool empty() const { return reversed_.empty(); }

  // The octet `i` places from the front (0 the first); `i` below size().
  char operator[](std::size_t i) const { return reversed_[reversed_.size() - 1 - i]; }

  // Whether the text begins with `octets`.
  bool StartsWith(std::string_view octets) const {
    if (octets.size() > reversed_.size()) return false;
    for (std::size_t i = 0; i < octets.size(); ++i) {
      if ((*this)[i] != octets[i]) return false;
    }
    return true;
  }

  // `count` octets from `from` on, in their order; fewer at the end.
  std::string Slice(std::size_t from, std::size_t count) const {
    if (from >= reversed_.size()) return {};
    const std::size_t end = reversed_.size() - from;
    const std::size_t begin = count < end ? end - count : 0;
    return std::string(reversed_.rbegin() + static_cast<std::ptrdiff_t>(reversed_.size() - end),
                       reversed_.rbegin() + static_cast<std::ptrdiff_t>(reversed_.size() - begin));
  }

  void Prepend(char octet) { reversed_ += octet; }
  void Prepend(std::string_view octets) { reversed_.append(octets.rbegin(), octets.rend()); }

  // Drops the first `count` octets (all of them when there are fewer).
  void DropFront(std::size_t count) { reversed_.erase(count < reversed_.size() ? reversed_.size() - count : 0); }

  // The whole text in its order; the object is left empty.
  std::string TakeText() {
    std::string text(reversed_.rbegin(), reversed_.rend());
    reversed_.clear();
    return text;
  }

 private:
  std::string reversed_;
};

}  // namespace marc::util
