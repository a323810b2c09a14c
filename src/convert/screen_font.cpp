// The form of a field that an 8-bit screen font of the OCLC cataloguing
// service shows: the variant V with its own characters at other octets or as
// labels, 0xDF for the subfield delimiter, and combining marks behind their
// base letter.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "charobject/named_characters.h"
#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"
#include "util/yield.h"

namespace marc {

namespace convert {

namespace {

// V octets shown as a label (the degree sign as the screen's octet 0x80).
struct Label {
  char v_octet;
  std::string_view label;
};
constexpr Label kLabels[] = {
    {'\xAF', "[alpha]"}, {'\xBE', "[beta]"}, {'\xBF', "[gamma]"}, {'\x92', "(p)"}, {'\x93', "(c)"},
    {'\x94', "#"},       {'\x95', "?"},      {'\x96', "!"},       {'\x90', "\x80"},
};
constexpr bool labels_past_ascii() {
  for (const Label& label : kLabels) {
    if (static_cast<unsigned char>(label.v_octet) < 0x80) return false;
  }
  return true;
}
static_assert(labels_past_ascii());

// V octets and the screen octets at the same place. The first three and the
// delimiter serve the way back only: on the way there the labels and the
// delimiter come first.
constexpr std::string_view kVOctets =
    "\xAF\xBE\xBF"
    "\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xD0\xDA\xDB\xDC\xDD"
    "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xC0\xCA\xCB\xCC\xCD"
    "\xA0\x1F";
constexpr std::string_view kScreenOctets =
    "\xC1\xC2\xC4"
    "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x90\x9D\x9C\x9A\x9B"
    "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x80\x8C\x8D\x8A\x8B"
    "\xBE\xDF";
static_assert(kVOctets.size() == 33 && kScreenOctets.size() == 33);

// The MARC-8 marks that stand above the letter; the others stand below.
bool is_mark_above(unsigned char octet) {
  return (octet >= 0xE0 && octet <= 0xEF) || octet == 0xFA || octet == 0xFB || octet == 0xFE;
}

bool is_mark(unsigned char octet) { return octet >= 0xE0; }

// Each octet as the other list gives it at the same place (the first place
// it holds), or as itself.
constexpr std::array<char, 256> octet_map(std::string_view from, std::string_view to) {
  std::array<char, 256> map{};
  for (std::size_t octet = 0; octet < map.size(); ++octet) map[octet] = static_cast<char>(octet);
  for (std::size_t k = from.size(); k-- > 0;) map[static_cast<unsigned char>(from[k])] = to[k];
  return map;
}
constexpr std::array<char, 256> kToScreen = octet_map(kVOctets, kScreenOctets);
constexpr std::array<char, 256> kFromScreen = octet_map(kScreenOctets, kVOctets);

// What the screen shows for one V octet other than a mark: its label, or
// one octet.
std::string_view screen_form(char v_octet) {
  const auto octet = static_cast<unsigned char>(v_octet);
  // Every octet with a label lies past ASCII.
  if (octet >= 0x80) {
    for (const Label& label : kLabels) {
      if (label.v_octet == v_octet) return label.label;
    }
  }
  return {&kToScreen[octet], 1};
}

}  // namespace

// MARC-8 puts combining marks in front of their base letter, the screen
// behind it: each walk keeps the marks met until the octet they move to, so
// that none is inserted into the text built.

std::string VariantVToScreenFont(std::string_view v_text) {
  std::string screen;
  screen.reserve(v_text.size() + v_text.size() / 4 + 8);
  // The marks met since the last octet that is no mark, those above and
  // those below, each in its text order. They go behind the first octet
  // that the next such octet shows, into its label should it have one:
  // those above first, each group last first; at the end of the text where
  // none follows.
  std::string above;
  std::string below;
  const auto put_marks = [&] {
    screen.append(above.rbegin(), above.rend());
    screen.append(below.rbegin(), below.rend());
    above.clear();
    below.clear();
  };
  for (const char& v_octet : v_text) {
    util::YieldToEvents();
    const auto octet = static_cast<unsigned char>(v_octet);
    if (is_mark(octet)) {
      (is_mark_above(octet) ? above : below).push_back(v_octet);
      continue;
    }
    const std::string_view shown = screen_form(v_octet);
    screen.push_back(shown.front());
    if (!above.empty() || !below.empty()) put_marks();
    screen.append(shown.substr(1));
  }
  put_marks();
  return screen;
}

std::string ScreenFontToVariantV(std::string_view screen_text) {
  std::string v_text;
  v_text.reserve(screen_text.size() + 8);
  const std::string_view alif = charobject::named_character(charobject::NamedChar::kAlif).marc8;
  // The octet 0x02 stands for the alif; like the marks, it is no base octet.
  const auto is_base = [](char octet) { return octet != '\x02' && !is_mark(static_cast<unsigned char>(octet)); };
  std::size_t p = 0;
  // Marks in front of the first base octet stay at the start, as they came,
  // and the alifs among them follow.
  std::size_t alifs = 0;
  for (; p < screen_text.size() && !is_base(screen_text[p]); ++p) {
    if (screen_text[p] == '\x02') {
      ++alifs;
    } else {
      v_text.push_back(screen_text[p]);
    }
  }
  for (; alifs > 0; --alifs) v_text.append(alif);
  std::string above;
  std::string below;
  while (p < screen_text.size()) {
    // A run of ASCII octets goes out as it is, but for the last, which the
    // marks behind it may go in front of.
    std::size_t run_end = p;
    while (run_end < screen_text.size() && static_cast<unsigned char>(screen_text[run_end]) < 0x80 &&
           screen_text[run_end] != '\x02') {
      ++run_end;
    }
    if (run_end < screen_text.size() && run_end > p && !is_base(screen_text[run_end])) --run_end;
    v_text.append(screen_text.substr(p, run_end - p));
    p = run_end;
    if (p == screen_text.size()) break;
    const char base = screen_text[p++];
    const std::size_t run = p;
    while (p < screen_text.size() && !is_base(screen_text[p])) ++p;
    // The marks behind a base octet go in front of it, each group in its
    // text order: those above first, but those below first in front of an
    // ASCII octet. The alifs among them stay behind it.
    const std::string_view behind = screen_text.substr(run, p - run);
    if (!behind.empty()) {
      for (const char octet : behind) {
        if (octet != '\x02') (is_mark_above(static_cast<unsigned char>(octet)) ? above : below).push_back(octet);
      }
      const bool ascii = static_cast<unsigned char>(base) < 0x80;
      v_text += ascii ? below : above;
      v_text += ascii ? above : below;
      above.clear();
      below.clear();
    }
    v_text.push_back(kFromScreen[static_cast<unsigned char>(base)]);
    for (const char octet : behind) {
      if (octet == '\x02') v_text.append(alif);
    }
  }
  return v_text;
}

}  // namespace convert

std::string Utf8MarcRecordClass::Marc2OclcScreenFont(std::string_view sField) {
  const std::string& letter = state_.charset.character_set_out;
  std::string text(sField);
  if (letter == "O" || letter == "M") {
    SetUpTranslation(letter == "O" ? 3 : 1);
    bool changed = false;
    TranslateStringByMode(text, changed);
  } else if (letter != "V") {
    return text;
  }
  return convert::VariantVToScreenFont(text);
}

std::string Utf8MarcRecordClass::OclcScreenFont2Marc(std::string_view sField) {
  std::string text = convert::ScreenFontToVariantV(sField);
  const std::string& letter = state_.charset.character_set_out;
  if (letter == "O" || letter == "M") {
    SetUpTranslation(letter == "O" ? 5 : 4);
    bool changed = false;
    TranslateStringByMode(text, changed);
  }
  return text;
}

}  // namespace marc
