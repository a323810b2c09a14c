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

bool ClosingBlankCarriesMark(std::string_view data, char held_set) {
  // The reader writes that blank as the last in the data, with the marks it
  // carries behind it.
  return HeldInMarc8(held_set) && convert::Marc8ClosingBlankCarriesMarks(data, std::string_view(&held_set, 1));
}

std::size_t ClosingEscapeStart(std::string_view data, char held_set, bool& other_sets) {
  other_sets = false;
  return HeldInMarc8(held_set) ? convert::Marc8ClosingEscapeStart(data, other_sets) : std::string_view::npos;
}

const char* TrimmedPastClosingEscapes(const char* from, const char* e, std::size_t escape, char held_set) {
  // The trim asks of one beginning of the data after another, each shorter:
  // the data is read once for all of them.
  const convert::Marc8DataBeginnings beginnings(std::string_view(from, static_cast<std::size_t>(e - from)),
                                                std::string_view(&held_set, 1));
  for (bool other_sets = true; other_sets;) {
    // The sequence goes, and the blanks in front of it, but for one that
    // carries marks (no G1 set crosses subfields here).
    const char* const end = from + escape;
    e = BlanksBefore(from, end);
    if (e != end && ControlsBefore(from, e) != from &&
        beginnings.ClosingBlankCarriesMarks(static_cast<std::size_t>(e + 1 - from))) {
      return e + 1;
    }
    escape = beginnings.ClosingEscapeStart(static_cast<std::size_t>(e - from), other_sets);
  }
  return e;
}

bool SetsCrossSubfields(std::string_view text, char held_set) {
  return HeldInMarc8(held_set) && convert::Marc8DesignatesG1Set(text);
}

}  // namespace marc::recordstore
