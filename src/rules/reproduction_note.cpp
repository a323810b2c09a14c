#include "rules/reproduction_note.h"

#include <array>

#include "charobject/char_codec.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/octet_string.h"
#include "recordstore/record_types.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

struct Element {
  char code;
  std::size_t start;  // 0-based, as MARC counts
  std::size_t width;
};

// 533 $7/0 type of date, /1-4 date 1, /5-8 date 2, /9-11 place, /12
// frequency, /13 regularity, /14 form of item.
constexpr std::array<Element, 7> kElements = {{{'a', 0, 1},
                                               {'b', 1, 4},
                                               {'c', 5, 4},
                                               {'d', 9, 3},
                                               {'e', 12, 1},
                                               {'f', 13, 1},
                                               {'g', 14, 1}}};

constexpr std::size_t kCodeLength = 15;

// The octets of `text` from `start` for `width`, or fewer: in `utf8` text a
// character the range cuts at either end is left out whole.
std::string_view whole_characters(std::string_view text, std::size_t start, std::size_t width,
                                  bool utf8) {
  std::string_view part = recordstore::CutWhole(text.substr(start), width, utf8);
  while (utf8 && !part.empty() && charobject::is_continuation(static_cast<unsigned char>(part.front()))) {
    part.remove_prefix(1);
  }
  return part;
}

}  // namespace

std::string Convert533Sfd7To539(std::string_view subfield7, bool utf8) {
  std::string_view text = subfield7;
  if (!text.empty() && text.front() == recordstore::kSubfieldDelimiter) {
    // The delimiter and the code after it, a whole character in UTF-8.
    const std::size_t code = text.size() < 2 ? 0 : CharAt(text, 1, utf8).size();
    text = TrimRight(text.substr(std::min<std::size_t>(1 + code, text.size())));
  }
  std::string field;
  for (const Element& element : kElements) {
    if (text.size() < element.start + element.width) break;
    const std::string_view part =
        Trim(whole_characters(text, element.start, element.width, utf8));
    if (part.size() != element.width) continue;
    field += recordstore::kSubfieldDelimiter;
    field += element.code;
    field += part;
  }
  return field;
}

std::string Convert539To533Sfd7(std::string_view field539, bool utf8) {
  std::string code7(kCodeLength, ' ');
  const auto place = [&](char code, std::string_view text) {
    for (const Element& element : kElements) {
      if (element.code != code) continue;
      // Cut to the width first, so that the fill also takes the place of a
      // character that would not fit whole.
      std::string value(recordstore::CutWhole(TrimRight(text), element.width, utf8));
      value.append(element.width - value.size(), recordstore::kFillCharacter);
      code7.replace(element.start, element.width, value);
    }
  };
  char code = 'a';
  std::size_t text_start = 0;
  if (!field539.empty() && field539.front() == recordstore::kSubfieldDelimiter) {
    if (field539.size() < 3) return code7;
    code = field539[1];
    text_start = 2;
  }
  for (;;) {
    const std::size_t end = field539.find(recordstore::kSubfieldDelimiter, text_start);
    place(code, field539.substr(text_start, end == std::string_view::npos ? std::string_view::npos
                                                                          : end - text_start));
    // A final delimiter, with or without its code, has no text to place.
    if (end == std::string_view::npos || end + 2 >= field539.size()) break;
    code = field539[end + 1];
    text_start = end + 2;
  }
  return code7;
}

}  // namespace marc::rules

namespace marc {

std::string Utf8MarcRecordClass::Convert533Sfd7To539(std::string_view s533Subfield7) const {
  return rules::Convert533Sfd7To539(s533Subfield7, state_.charset.utf8_output);
}

std::string Utf8MarcRecordClass::Convert539To533Sfd7(std::string_view sWhole539Field) const {
  return rules::Convert539To533Sfd7(sWhole539Field, state_.charset.utf8_output);
}

}  // namespace marc
