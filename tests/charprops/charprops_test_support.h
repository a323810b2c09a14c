#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Turning test inputs into the key the property functions take.
namespace marc::charprops::testing {

// The octets read as one big-endian number: "\xC3\xA0" gives 0xC3A0.
inline std::int64_t key_of(std::string_view octets) {
  std::int64_t key = 0;
  for (char c : octets) key = key * 256 + static_cast<unsigned char>(c);
  return key;
}

// The UTF-8 octets of a code point up to U+10FFFF; surrogates are encoded like
// any other code point (U+D800 gives ED A0 80).
inline std::string utf8_of(char32_t cp) {
  std::string out;
  auto put = [&out](std::uint32_t octet) { out.push_back(static_cast<char>(octet)); };
  const auto c = static_cast<std::uint32_t>(cp);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

// Octets as spaced hexadecimal, for readable failure messages.
inline std::string hex_of(std::string_view octets) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : octets) {
    const auto octet = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += kDigits[octet >> 4];
    out += kDigits[octet & 0x0F];
  }
  return out;
}

// "U+00E9" for U+00E9, for failure messages.
inline std::string name_of(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// "key C3A9" for 0xC3A9, for failure messages.
inline std::string hex_of_key(std::int64_t key) {
  char text[32];
  std::snprintf(text, sizeof text, "key %llX", static_cast<unsigned long long>(key));
  return text;
}

}  // namespace marc::charprops::testing
