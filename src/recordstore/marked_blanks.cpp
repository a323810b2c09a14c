#include "recordstore/marked_blanks.h"

#include "charobject/char_codec.h"
#include "charprops/char_properties.h"
#include "convert/convert.h"

namespace marc::recordstore {

namespace {

// Whether `utf8` is one combining mark or more and nothing else.
bool combining_marks_only(std::string_view utf8) {
  if (utf8.empty()) return false;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = charobject::read_utf8(utf8, at).length;
    if (length == 0 || !charprops::begins_with_combining_mark(utf8.substr(at))) return false;
    at += length;
  }
  return true;
}

}  // namespace

bool OpeningBlankCarriesMark(std::string_view data, char held_set) {
  if (data.size() < 2 || data.front() != ' ') return false;
  // Data held in MARC-8 is judged as the reader of MARC-8 gives it in UTF-8:
  // its blank carries a mark where it does there.
  if (HeldInMarc8(held_set)) {
    return OpeningBlankCarriesMark(convert::Marc8SubfieldDataToUtf8(data, std::string_view(&held_set, 1)), 'U');
  }
  return held_set == 'U' && charprops::begins_with_combining_mark(data.substr(1));
}

bool ClosingBlankCarriesMark(std::string_view data, char held_set) {
  if (!HeldInMarc8(held_set) || data.empty() || data.back() != ' ') return false;
  // A blank that an escape sequence takes as its own is no character.
  bool other_sets = false;
  if (convert::Marc8ClosingEscapeStart(data, other_sets) != std::string_view::npos) return false;
  // The reader writes that blank as the last in the data, with the marks it
  // carries behind it.
  const std::string utf8 = convert::Marc8SubfieldDataToUtf8(data, std::string_view(&held_set, 1));
  const std::size_t blank = utf8.rfind(' ');
  return blank != std::string::npos && combining_marks_only(std::string_view(utf8).substr(blank + 1));
}

std::size_t ClosingEscapeStart(std::string_view data, char held_set, bool& other_sets) {
  other_sets = false;
  return HeldInMarc8(held_set) ? convert::Marc8ClosingEscapeStart(data, other_sets) : std::string_view::npos;
}

bool SetsCrossSubfields(std::string_view text, char held_set) {
  return HeldInMarc8(held_set) && convert::Marc8DesignatesG1Set(text);
}

}  // namespace marc::recordstore
