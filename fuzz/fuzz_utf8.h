#pragma once

// Checks the fuzz targets share on the texts they give and get back.

#include <cstddef>
#include <string_view>

namespace marc::fuzzing {

// Well-formed UTF-8: no stray continuation octet, no overlong two-octet
// form, no lead octet past F4, no character cut short.
inline bool ValidUtf8(std::string_view text) {
  for (std::size_t p = 0; p < text.size();) {
    const auto lead = static_cast<unsigned char>(text[p]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                    : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (n == 0 || p + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[p + k]) & 0xC0) != 0x80) return false;
    }
    p += n;
  }
  return true;
}

// Valid UTF-8 whose subfield codes are single ASCII characters, as MARC
// codes are.
inline bool ValidFieldText(std::string_view text) {
  for (std::size_t p = text.find('\x1F'); p != std::string_view::npos; p = text.find('\x1F', p + 1)) {
    if (p + 1 < text.size() && static_cast<unsigned char>(text[p + 1]) >= 0x80) return false;
  }
  return ValidUtf8(text);
}

}  // namespace marc::fuzzing
