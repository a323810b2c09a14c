// Which scripts other than Latin a UTF-8 text holds, whether it holds
// right-to-left text, and the tag an 880 field stands for.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "charobject/char_codec.h"
#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "util/yield.h"

namespace marc {

namespace convert {

namespace {

struct ScriptRange {
  char32_t first;
  char32_t last;
  char letter;
};

// No two ranges overlap; a counted character in none of them is "Z".
constexpr ScriptRange kScripts[] = {
    {0x0370, 0x03FF, 'G'},   {0x0400, 0x052F, 'R'},   {0x0590, 0x05FF, 'H'},
    {0x0600, 0x06FF, 'A'},   {0x1100, 0x11FF, 'K'},   {0x1F00, 0x1FFF, 'G'},
    {0x2E80, 0x2FD5, 'C'},   {0x2FF0, 0x2FFB, 'C'},   {0x3040, 0x30FF, 'J'},
    {0x3130, 0x318F, 'K'},   {0x3190, 0x319F, 'C'},   {0x31F0, 0x31FF, 'J'},
    {0x3400, 0x4DFF, 'C'},   {0x4E00, 0x9FFF, 'C'},   {0xAC00, 0xD7AE, 'K'},
    {0xF900, 0xFAFF, 'C'},   {0xFF60, 0xFFCD, 'J'},   {0x20000, 0x2A6D6, 'C'},
    {0x2F800, 0x2FA1D, 'C'},
};

constexpr bool ascending_and_disjoint(std::span<const ScriptRange> ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last) return false;
    if (i > 0 && ranges[i - 1].last >= ranges[i].first) return false;
  }
  return true;
}
static_assert(ascending_and_disjoint(kScripts));

// Characters from U+0370 count as another script, except general
// punctuation, the superscripts and subscripts and the currency signs, four
// signs of Latin cataloguing (script small l, the sound recording copyright,
// flat and sharp) and the combining half marks.
bool counts(char32_t cp) {
  if (cp < 0x0370) return false;
  if (cp >= 0x2000 && cp <= 0x20CF) return false;
  if (cp == 0x2113 || cp == 0x2117 || cp == 0x266D || cp == 0x266F) return false;
  return cp < 0xFE20 || cp > 0xFE23;
}

char script_letter(char32_t cp) {
  for (const ScriptRange& range : kScripts) {
    if (cp >= range.first && cp <= range.last) return range.letter;
  }
  return 'Z';
}

bool holds_letter(std::string_view letters, char letter) {
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  for (const char c : letters) {
    if (lower(c) == lower(letter)) return true;
  }
  return false;
}

bool is_right_to_left(char32_t cp) {
  return (cp >= 0x0590 && cp <= 0x06FF) || cp == 0x200E || cp == 0x200F || cp == 0x202A ||
         cp == 0x202B || cp == 0x202D || cp == 0x202E;
}

// Walks the characters of a UTF-8 text, yielding to the event queue at each,
// until `stop` is true for one; octets that are no UTF-8 are passed one at a
// time. True when the walk stopped.
template <class Stop>
bool any_character(std::string_view text, Stop&& stop) {
  for (std::size_t p = 0; p < text.size();) {
    util::YieldToEvents();
    const charobject::Utf8Character c = charobject::read_utf8(text, p);
    if (c.length == 0) {
      ++p;
      continue;
    }
    if (stop(c.code_point)) return true;
    p += c.length;
  }
  return false;
}

}  // namespace

bool CharacterizeVernacular(std::string_view text, std::string& letters) {
  bool found = false;
  any_character(text, [&](char32_t cp) {
    if (!counts(cp)) return false;
    found = true;
    const char letter = script_letter(cp);
    if (!holds_letter(letters, letter)) letters.push_back(letter);
    return false;
  });
  return found;
}

bool HasRightToLeftCharacters(std::string_view text) { return any_character(text, is_right_to_left); }

}  // namespace convert

bool Utf8MarcRecordClass::VernacularDataCharacterize(std::string_view sIn,
                                                     std::string& sCharacterSetsContained) const {
  return convert::CharacterizeVernacular(sIn, sCharacterSetsContained);
}

bool Utf8MarcRecordClass::VernacularDataPresent(std::string_view sIn) const {
  std::string letters;
  return convert::CharacterizeVernacular(sIn, letters);
}

bool Utf8MarcRecordClass::FldContainsVernacularData() const {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return false;
  for (int s = slot->first_subfield; s >= 0 && static_cast<std::size_t>(s) < slot->subfields.size();) {
    const recordstore::SubfieldElement& element = slot->subfields[static_cast<std::size_t>(s)];
    if (!element.Deleted() && VernacularDataPresent(subfield_store_.Text(element))) return true;
    s = recordstore::NextSubfield(*slot, s);
  }
  return false;
}

bool Utf8MarcRecordClass::SfdContainsVernacularData() const {
  if (subfield_cursor_.before_first_subfield) return false;
  const recordstore::SubfieldElement* element = CurrentElementOrNull();
  return element != nullptr && VernacularDataPresent(subfield_store_.Text(*element));
}

bool Utf8MarcRecordClass::FldCharacterizeVernacularData(std::string& sCharacterSetsPresent) const {
  sCharacterSetsPresent.clear();
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return false;
  bool found = false;
  std::string running;
  for (int s = slot->first_subfield; s >= 0 && static_cast<std::size_t>(s) < slot->subfields.size();) {
    const recordstore::SubfieldElement& element = slot->subfields[static_cast<std::size_t>(s)];
    if (!element.Deleted() && VernacularDataCharacterize(subfield_store_.Text(element), running)) {
      found = true;
      for (const char letter : running) {
        if (sCharacterSetsPresent.find(letter) == std::string::npos) sCharacterSetsPresent.push_back(letter);
      }
    }
    s = recordstore::NextSubfield(*slot, s);
  }
  return found;
}

bool Utf8MarcRecordClass::ContainsRightToLeftCharacters(std::string_view sIn) const {
  return convert::HasRightToLeftCharacters(sIn);
}

std::string Utf8MarcRecordClass::FldTagTrue() const {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return {};
  if (slot->tag != "880") return slot->tag;
  // The linked tag, deleted subfield 6 or not.
  for (int s = slot->first_subfield; s >= 0 && static_cast<std::size_t>(s) < slot->subfields.size();) {
    const recordstore::SubfieldElement& element = slot->subfields[static_cast<std::size_t>(s)];
    if (subfield_store_.Code(element) == "6") return std::string(subfield_store_.Text(element).substr(0, 3));
    s = recordstore::NextSubfield(*slot, s);
  }
  return "880";
}

}  // namespace marc
