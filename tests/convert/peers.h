#pragma once

// The two independent converters the tests compare with, one text at a time:
// yaz-iconv (of yaz) and Perl's MARC::Charset, through the scripts beside
// this file. Each is asked only when installed.

#include <cstdlib>
#include <string>
#include <vector>

#include "code_tables_xml.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc::testing {

// What the record object makes of one text as subfield a of a field 245:
// MARC-8 to UTF-8, and UTF-8 to MARC-8.
inline std::string OursInUtf8(Utf8MarcRecordClass& record, const std::string& marc8) {
  record.SetCharacterSetIn("M");
  std::string indicators = "00";
  std::string field = "\x1F" "a" + marc8;
  bool changed = false;
  bool error = false;
  record.TranslateMarc2Utf8OneField("B", "245", indicators, field, changed, error);
  return field.substr(2);
}

inline std::string OursInMarc8(Utf8MarcRecordClass& record, const std::string& utf8) {
  record.SetCharacterSetOut("M");
  std::string codes;
  std::string field = "\x1F" "a" + utf8;
  bool changed = false;
  bool error = false;
  record.TranslateUtf82MarcOneField(codes, "245", field, changed, error);
  return field.substr(2);
}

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
