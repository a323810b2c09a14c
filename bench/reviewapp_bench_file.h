#pragma once

// The before-and-after file the review benchmarks work on: 20,000 pairs whose
// lines are a few kilobytes of record RTF each.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace marc::bench {

inline constexpr int kPairs = 20000;

// One display line of a record: a header and `fields` field lines.
inline std::string record_line(int number, bool after, int fields) {
  std::string line =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial Unicode MS;}{\\f1\\fmodern Courier New;}}"
      "\\pard\\plain\\f0\\fs20 \\f1\\fs20 LDR \\f0 00000cam a2200000 a 4500\\par Type:     a  ELvl: "
      "   Srce: c  Desc: ";
  line += after ? "i" : "a";
  line += "\\f0\\par  \\f1 001 \\f0 " + std::to_string(100000000 + number);
  line += "\\par  \\f1 010:  : \\f0 \\u8225?a   20" + std::to_string(10000000 + number) + " ";
  for (int f = 0; f < fields; ++f) {
    line += "\\par  \\f1 5" + std::to_string(10 + f % 80) + ":  : \\f0 \\u8225?a Dvo\\u345?\\u225?k, "
            "Anton\\u237?n, Symfonie \\u269?. 9 e moll, Z nov\\u233?ho sv\\u283?ta\\u8225?d 1893";
    if (after) line += "\\u8225?e composer.";
  }
  return line + "\\par }";
}

inline std::string make_file(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> fields(15, 35);
  for (int i = 0; i < kPairs; ++i) {
    const int n = fields(random);
    out << record_line(i, false, n) << "\r\n" << record_line(i, true, n) << "\r\n";
  }
  return path.string();
}

}  // namespace marc::bench
