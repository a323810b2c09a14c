#pragma once

// Python's unicodedata.ucd_3_2_0 as the outside check of the tables: the
// tests hand it a small script and read back what it prints.

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace marc::testing {

// Runs `script` with the Python interpreter the build found and reads lines
// of a hexadecimal code point, a blank and the hexadecimal octets of a text.
// An empty map when Python gives nothing.
inline std::map<unsigned, std::string> RunPythonOracle(const std::string& script) {
  std::map<unsigned, std::string> texts;
#ifdef MARC_PYTHON3
  const std::optional<std::string> printed = RunPythonScript(script, {}, MARC_PYTHON3);
  if (!printed) return texts;
  std::istringstream lines(*printed);
  std::string code_point;
  std::string octets_hex;
  while (lines >> code_point >> octets_hex) {
    std::string octets;
    for (std::size_t i = 0; i + 1 < octets_hex.size(); i += 2) {
      octets += static_cast<char>(std::stoi(octets_hex.substr(i, 2), nullptr, 16));
    }
    texts[static_cast<unsigned>(std::stoul(code_point, nullptr, 16))] = octets;
  }
#else
  (void)script;
#endif
  return texts;
}

// The UTF-8 octets of a code point below U+10000.
inline std::string Utf8Of(unsigned cp) {
  if (cp < 0x80) return std::string(1, static_cast<char>(cp));
  if (cp < 0x800) {
    return {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

}  // namespace marc::testing
