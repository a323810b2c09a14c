#include "recordstore/marked_blanks.h"

#include "charprops/char_properties.h"
#include "convert/convert.h"

namespace marc::recordstore {

bool OpeningBlankCarriesMark(std::string_view data, char held_set) {
  if (data.size() < 2 || data.front() != ' ') return false;
  // Data held in MARC-8 is judged as the reader of MARC-8 gives it in UTF-8:
  // its blank carries a mark where it does there.
  if (HeldInMarc8(held_set)) {
    return OpeningBlankCarriesMark(convert::Marc8SubfieldDataToUtf8(data, std::string_view(&held_set, 1)), 'U');
  }
  return held_set == 'U' && charprops::begins_with_combining_mark(data.substr(1));
}

const char* Marc8ClosingTrim::PastClosingEscapes(const char* e, std::size_t escape) const {
  for (bool other_sets = true; other_sets;) {
    // The sequence goes, and the blanks in front of it, but for one that
    // carries marks (no G1 set crosses subfields here).
    const char* const end = from_ + escape;
    e = BlanksBefore(from_, end);
    if (e != end && ControlsBefore(from_, e) != from_ && BlankCarriesMarks(e + 1)) return e + 1;
    escape = EscapeStart(e, other_sets);
  }
  return e;
}

bool SetsCrossSubfields(std::string_view text, char held_set) {
  return HeldInMarc8(held_set) && convert::Marc8DesignatesG1Set(text);
}

}  // namespace marc::recordstore
