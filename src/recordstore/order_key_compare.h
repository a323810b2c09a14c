#pragma once

// The order of two field order keys, which the field table compares to place
// a field among the others.

#include <cstddef>
#include <cstdint>
#include <string>

namespace marc::recordstore {

// The order of two order keys by sign, as std::string's compare gives it.
// The keys of the rules that key by tag or indicators are of four to eight
// octets: as long as both are at least four and their common length is at
// most eight, that length is compared as two numbers of four octets each,
// one from the front and one from the back (which overlap below eight),
// without the library's call.
inline int CompareOrderKeys(const std::string& a, const std::string& b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  if (common - 4 <= 4) {
    const auto four = [](const char* at) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(at[0])) << 24 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(at[1])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(at[2])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(at[3]));
    };
    std::uint32_t x = four(a.data());
    std::uint32_t y = four(b.data());
    if (x == y) {
      x = four(a.data() + common - 4);
      y = four(b.data() + common - 4);
    }
    if (x != y) return x < y ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  return a.compare(b);
}

}  // namespace marc::recordstore
