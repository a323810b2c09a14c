#include "recordstore/marked_blanks.h"

#include "charprops/char_properties.h"
#include "convert/convert.h"

namespace marc::recordstore {

bool OpeningBlankCarriesMark(std::string_view data, char held_set) {
  if (data.size() < 2 || data.front() != ' ') return false;
  if (held_set == 'U') return charprops::begins_with_combining_mark(data.substr(1));
  return HeldInMarc8(held_set) && convert::Marc8OpeningBlankCarriesMark(data, std::string_view(&held_set, 1));
}

bool ClosingBlankCarriesMark(std::string_view data, char held_set) {
  return HeldInMarc8(held_set) && convert::Marc8BlankCarriesMarks(data, std::string_view(&held_set, 1));
}

bool SetsCrossSubfields(std::string_view text, char held_set) {
  return HeldInMarc8(held_set) && convert::Marc8DesignatesG1Set(text);
}

}  // namespace marc::recordstore
