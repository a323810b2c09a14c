// The form of a field that an 8-bit screen font of the OCLC cataloguing
// service shows: the variant V with its own characters at other octets or as
// labels, 0xDF for the subfield delimiter, and combining marks behind their
// base letter.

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

using recordstore::kSubfieldDelimiter;

constexpr char kScreenDelimiter = '\xDF';

// V octets shown as a label (the degree sign as the screen's octet 0x80).
struct Label {
  char v_octet;
  std::string_view label;
};
constexpr Label kLabels[] = {
    {'\xAF', "[alpha]"}, {'\xBE', "[beta]"}, {'\xBF', "[gamma]"}, {'\x92', "(p)"}, {'\x93', "(c)"},
    {'\x94', "#"},       {'\x95', "?"},      {'\x96', "!"},       {'\x90', "\x80"},
};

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

}  // namespace

std::string VariantVToScreenFont(std::string_view v_text) {
  std::string text(v_text);
  // From the end: marks are taken out and put back behind the base letter
  // that follows them, those above first, each group last met first.
  std::string above;
  std::string below;
  const auto flush_behind = [&](std::size_t position) {
    if (above.empty() && below.empty()) return;
    const std::size_t at = std::min(text.size(), position + 2);
    text.insert(at, above + below);
    above.clear();
    below.clear();
  };
  for (std::size_t p = text.size(); p-- > 0;) {
    util::YieldToEvents();
    const auto octet = static_cast<unsigned char>(text[p]);
    if (is_mark(octet)) {
      (is_mark_above(octet) ? above : below).push_back(text[p]);
      text.erase(p, 1);
      continue;
    }
    if (octet >= 0x80) {
      flush_behind(p);
      bool labelled = false;
      for (const Label& label : kLabels) {
        if (label.v_octet == text[p]) {
          text.replace(p, 1, label.label);
          labelled = true;
          break;
        }
      }
      if (!labelled) {
        const std::size_t at = kVOctets.find(text[p]);
        if (at != std::string_view::npos) text[p] = kScreenOctets[at];
      }
      continue;
    }
    if (text[p] == kSubfieldDelimiter) text[p] = kScreenDelimiter;
    flush_behind(p);
  }
  // Marks that opened the text go behind its first octet.
  if (!above.empty() || !below.empty()) text.insert(std::min<std::size_t>(1, text.size()), above + below);
  return text;
}

std::string ScreenFontToVariantV(std::string_view screen_text) {
  std::string text(screen_text);
  // From the end: marks are taken out and put back in front of the base
  // letter they follow, each group in its text order.
  std::string above;
  std::string below;
  std::string in_order;
  const auto put_in_front = [&](std::size_t position, const std::string& first, const std::string& second) {
    if (in_order.empty()) return;
    text.insert(position, first + second);
    above.clear();
    below.clear();
    in_order.clear();
  };
  for (std::size_t p = text.size(); p-- > 0;) {
    const auto octet = static_cast<unsigned char>(text[p]);
    if (octet == 0x02) {
      text.replace(p, 1, charobject::named_character(charobject::NamedChar::kAlif).marc8);
      continue;
    }
    if (is_mark(octet)) {
      std::string& group = is_mark_above(octet) ? above : below;
      group.insert(group.begin(), text[p]);
      in_order.insert(in_order.begin(), text[p]);
      text.erase(p, 1);
      continue;
    }
    if (octet >= 0x80) {
      const std::size_t at = kScreenOctets.find(text[p]);
      if (at != std::string_view::npos) text[p] = kVOctets[at];
      put_in_front(p, above, below);
      continue;
    }
    // In front of an ASCII letter the marks below come first.
    put_in_front(p, below, above);
  }
  // Marks that opened the text stay at its start, as they came.
  text.insert(0, in_order);
  return text;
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
