#pragma once

// The two independent converters the tests compare with, one text at a time:
// yaz-iconv (of yaz) and Perl's MARC::Charset, through the scripts beside
// this file. Each is asked only when installed.

#include <cstdlib>
#include <string>
#include <vector>

#include "code_tables_xml.h"
#include "support/test_support.h"

namespace marc::testing {

inline bool HaveMarcCharset() { return std::system("perl -MMARC::Charset -e 1 > /dev/null 2>&1") == 0; }

inline std::string Hex(const std::string& octets) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : octets) {
    hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return hex;
}

// What one of the MARC::Charset scripts (MARC8_TO_UTF8_PERL,
// UTF8_TO_MARC8_PERL) makes of each text; fewer texts when it stops early.
inline std::vector<std::string> MarcCharsetTexts(const std::vector<std::string>& texts,
                                                 const std::string& script) {
  TempDir dir;
  std::string lines;
  for (const std::string& text : texts) lines += Hex(text) + "\n";
  const auto input = dir.path() / "texts.hex";
  WriteFileBytes(input, lines);
  const std::string output = RunCommand("perl '" + script + "' < '" + input.string() + "' 2>/dev/null");
  std::vector<std::string> out;
  for (std::size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1) {
    out.push_back(OctetsOfHex(output.substr(at, end - at)));
  }
  return out;
}

// What yaz-iconv makes of each text, from the encoding `from` to `to`
// ("utf8", "marc8"). The texts go one after the other, each ended by a field
// terminator, which yaz-iconv keeps as it is (it drops line feeds); they must
// not hold one.
inline std::vector<std::string> YazIconvTexts(const std::vector<std::string>& texts, const std::string& from,
                                              const std::string& to) {
  TempDir dir;
  std::string all;
  for (const std::string& text : texts) all += text + "\x1E";
  const auto input = dir.path() / "texts.txt";
  WriteFileBytes(input, all);
  const std::string output =
      RunCommand("yaz-iconv -f " + from + " -t " + to + " < '" + input.string() + "' 2>/dev/null");
  std::vector<std::string> out;
  for (std::size_t at = 0, end; (end = output.find('\x1E', at)) != std::string::npos; at = end + 1) {
    out.push_back(output.substr(at, end - at));
  }
  return out;
}

}  // namespace marc::testing
