#include "recordstore/marked_blanks.h"

#include <cstring>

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

bool EscapesAtEdgesWeighed(const char* from, const char* to, bool opens_with_escape, bool escape_near_end) {
  // Data of escape sequences and characters without a blank among them
  // (most data of short subfields in other scripts) has none to weigh.
  if (std::memchr(from, ' ', static_cast<std::size_t>(to - from)) == nullptr) return false;
  if (opens_with_escape) {
    const std::size_t opened =
        convert::Marc8OpeningEscapesEnd(std::string_view(from, static_cast<std::size_t>(to - from)));
    if (from + opened < to && from[opened] == ' ') return true;
  }
  if (!escape_near_end) return false;
  for (const char* end = to;;) {
    const char* escape = end;
    for (const char* at = end; at != from && end - at < 4;) {
      if (*--at == kEscape) {
        escape = at;
        break;
      }
    }
    if (escape == end || escape == from) return false;
    if (escape[-1] == ' ') return true;
    end = escape;
  }
}

void Marc8EdgeTrim::AppendKept(const Marc8Kept& kept, std::string& out) const {
  for (const EscapeSequence& sequence : beginnings_.EscapeSequences()) {
    if (sequence.start >= kept.start) break;
    if (kept.opening_escapes) out.append(data_.substr(sequence.start, sequence.end - sequence.start));
  }
  out.append(data_.substr(kept.start, kept.end - kept.start));
}

std::size_t Marc8EdgeTrim::KeptEndWhereG1SetsCross() const {
  const std::span<const EscapeSequence> escapes = beginnings_.EscapeSequences();
  const std::size_t last_character_end = beginnings_.LastCharacterEnd();
  if (escapes.empty() || escapes.back().end <= last_character_end) return last_character_end;
  if (escapes.back().end == data_.size() || escapes.back().other_sets) return data_.size();
  return escapes.back().end;
}

bool Marc8EdgeTrim::OpeningBlankCarriesMarkAt(std::size_t at) const {
  // What follows the blank is read in the sets in force there.
  return OpeningBlankCarriesMark(beginnings_.Utf8From(at), 'U');
}

bool SetsCrossSubfields(std::string_view text, char held_set) {
  return HeldInMarc8(held_set) && convert::Marc8DesignatesG1Set(text);
}

}  // namespace marc::recordstore
