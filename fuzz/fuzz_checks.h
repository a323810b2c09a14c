#pragma once

// Checks that the fuzz targets of the character-set conversion share.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Well-formed UTF-8: no stray or missing continuation octets, no overlong
// forms, no surrogates, nothing past U+10FFFF.
inline bool IsUtf8(std::string_view text) {
  for (std::size_t p = 0; p < text.size();) {
    const auto lead = static_cast<unsigned char>(text[p]);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
    } else {
      return false;
    }
    if (p + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[p + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

inline void ExpectNoNewStructure(std::string_view in, std::string_view out) {
  for (const char structural : {'\x1D', '\x1E', '\x1F'}) {
    if (std::count(out.begin(), out.end(), structural) > std::count(in.begin(), in.end(), structural)) {
      __builtin_trap();
    }
  }
}

