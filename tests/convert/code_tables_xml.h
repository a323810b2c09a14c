/*
 * Finds tags by plain text search instead of parsing XML, so it relies on the layout of that one
 * file. ReadPublishedCodes loads the file whole, walks its character sets, cuts out each code
 * block and lets ElementText pick the fields, which stay hex text. OctetsOfHex turns hex text into
 * octets, and Utf8Of does the same for a code point given as a number.
 */
#pragma once

// The published MARC 21 code tables, read from the XML file the table
// generator reads (MARC8_CODE_TABLES_XML), for the tests of both directions.

#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace marc::testing {

// U+0301, for example, takes two octets: 0xC0 | 0x0C gives CC and 0x80 | 0x01 gives 81.
inline std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

inline std::string OctetsOfHex(const std::string& hex) {
  std::string octets;
  for (std::size_t p = 0; p + 1 < hex.size(); p += 2) {
    octets.push_back(static_cast<char>(std::stoi(hex.substr(p, 2), nullptr, 16)));
  }
  return octets;
}

// One <code> of the XML file: the set's ISO code, the MARC-8 octets (hex) and
// the UCS and alternative code points (hex, "" when absent).
struct PublishedCode {
  std::string iso;
  std::string marc;
  std::string ucs;
  std::string alt;
};

// The text runs to the next "<" of whichever tag; blanks at its end are cut, those at its start
// stay.
inline std::string ElementText(std::string_view block, std::string_view name) {
  const std::string open = "<" + std::string(name) + ">";
  const std::size_t start = block.find(open);
  if (start == std::string_view::npos) return {};
  const std::size_t end = block.find('<', start + open.size());
  std::string text(block.substr(start + open.size(), end - start - open.size()));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) {
    text.pop_back();
  }
  return text;
}

inline std::vector<PublishedCode> ReadPublishedCodes() {
  const std::string xml = ReadFileBytes(MARC8_CODE_TABLES_XML);
  std::vector<PublishedCode> codes;
  std::size_t set = xml.find("<characterSet ");
  while (set != std::string::npos) {
    // Bounds the inner loop to this set. For the last set it is npos, larger than any position, so
    // its codes run to the end of the file.
    const std::size_t next_set = xml.find("<characterSet ", set + 1);
    // 9 is the length of the searched text, so iso_at is the first character of the value.
    const std::size_t iso_at = xml.find("ISOcode=\"", set) + 9;
    const std::string iso = xml.substr(iso_at, xml.find('"', iso_at) - iso_at);
    for (std::size_t code = xml.find("<code>", set); code != std::string::npos && code < next_set;
         code = xml.find("<code>", code + 1)) {
      const std::string_view block = std::string_view(xml).substr(code, xml.find("</code>", code) - code);
      codes.push_back({iso, ElementText(block, "marc"), ElementText(block, "ucs"),
                       ElementText(block, "alt")});
    }
    set = next_set;
  }
  return codes;
}

}  // namespace marc::testing
