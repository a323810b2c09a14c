#pragma once

// A stand-in for the character object: ASCII and a handful of other
// characters with the categories, cases and comparison forms the Unicode
// tables give them, enough to drive the UTF-8 paths of the record store.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::recordstore::testing {

class FakeJudge : public CharacterJudge {
 public:
  // The judge's own normalization scheme: a delimiter survives under "P".
  std::string object_scheme = "V";

  std::string Category(std::string_view ch) override {
    if (ch.empty()) return "Cc";
    if (ch == "\xC3\xA9") return "Ll";          // e acute
    if (ch == "\xC3\x89") return "Lu";          // E acute
    if (ch == "\xCC\x81") return "Mn";          // combining acute
    if (ch == "\xCC\x88") return "Mn";          // combining diaeresis
    if (ch == "\xD7\x90") return "Lo";          // Hebrew alef
    if (ch == "\xC7\x85") return "Lt";          // D with small z with caron
    if (ch == "\xD9\xA3") return "Nd";          // Arabic-Indic three
    if (ch == "\xC2\x98" || ch == "\xC2\x9C") return "Cc";
    const auto c = static_cast<unsigned char>(ch[0]);
    if (ch.size() > 1 || c >= 0x80) return "";
    if (c < 0x20 || c == 0x7F) return "Cc";
    if (c == ' ') return "Zs";
    if (c >= '0' && c <= '9') return "Nd";
    if (c >= 'A' && c <= 'Z') return "Lu";
    if (c >= 'a' && c <= 'z') return "Ll";
    switch (c) {
      case '$': return "Sc";
      case '+': case '<': case '=': case '>': case '|': case '~': return "Sm";
      case '(': case '[': case '{': return "Ps";
      case ')': case ']': case '}': return "Pe";
      case '-': return "Pd";
      case '_': return "Pc";
      case '^': case '`': return "Sk";
      default: return "Po";
    }
  }

  std::string UCase(std::string_view ch) override {
    if (ch == "\xC3\xA9") return "\xC3\x89";
    if (ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z') return std::string(1, static_cast<char>(ch[0] - 32));
    return std::string(ch);
  }

  std::string LCase(std::string_view ch) override {
    if (ch == "\xC3\x89") return "\xC3\xA9";
    if (ch.size() == 1 && ch[0] >= 'A' && ch[0] <= 'Z') return std::string(1, static_cast<char>(ch[0] + 32));
    return std::string(ch);
  }

  int DigitValue(std::string_view ch) override {
    if (ch == "\xD9\xA3") return 3;
    if (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9') return ch[0] - '0';
    return 0;
  }

  std::string Norm(std::string_view ch, std::string_view scheme) override {
    const std::string category = Category(ch);
    if (ch == "\xC3\xA9" || ch == "\xC3\x89") return "E";
    if (category == "Cc") return ch == "\x1F" && object_scheme == "P" ? std::string(ch) : "";
    if (category == "Lu" || category == "Lo" || category == "Lt" || category == "Nd") return std::string(ch);
    if (category == "Ll") return UCase(ch);
    if (category == "Mn" || category.empty()) return "";
    if (category == "Zs" || category == "Sc" || category == "Pd" || category == "Pc") return " ";
    if (ch == "[" || ch == "]" || ch == "|") return "";
    if (category == "Ps" || category == "Pe" || category == "Sk") return " ";
    if (ch == "+") return "+";
    if (category == "Sm") return " ";
    if (ch == "'") return "";
    if (ch == "#" || ch == "&") return std::string(ch);
    if (ch == "@") return scheme == "P" ? "@" : " ";
    return " ";
  }
};

// Paths of the output sets the tests use.
inline TextPath Utf8Path(CharacterJudge& judge) { return {true, 'U', 'U', &judge}; }
inline TextPath EightBitPath(char letter, char input_letter = 'M') {
  return {false, letter, input_letter, nullptr};
}

}  // namespace marc::recordstore::testing
