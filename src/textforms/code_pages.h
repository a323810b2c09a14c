#pragma once

// The Windows code pages that octets of RTF text are read in: code page 1252
// for Western European fonts, 1255 for Hebrew and 1256 for Arabic ones. Each
// agrees with ASCII below 0x80.

#include <cstdint>

namespace marc::textforms {

#include "textforms/code_page_tables.inc"

enum class CodePage : std::uint8_t { k1252, k1255, k1256 };

// The character `octet` stands for in `page`; 0 for an octet from 0x80 up
// that the code page leaves without one.
constexpr char32_t CodePageCharacter(CodePage page, unsigned char octet) {
  if (octet < 0x80) return octet;
  const char16_t* upper = page == CodePage::k1252   ? kCp1252Upper
                          : page == CodePage::k1255 ? kCp1255Upper
                                                    : kCp1256Upper;
  return upper[octet - 0x80];
}

static_assert(CodePageCharacter(CodePage::k1252, 0x80) == 0x20AC &&
              CodePageCharacter(CodePage::k1255, 0xE0) == 0x05D0 &&
              CodePageCharacter(CodePage::k1256, 0xC7) == 0x0627 &&
              CodePageCharacter(CodePage::k1252, 0x81) == 0);

}  // namespace marc::textforms
