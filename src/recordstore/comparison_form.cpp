// The comparison form of a string, and the record object's members that
// make and cache the comparison forms of its subfields.

#include "recordstore/comparison_form.h"

#include <cstdint>
#include <string>

#include "charprops/char_properties.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/comparison_8bit.h"
#include "recordstore/nonfiling.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {

namespace {

// The key of the character tables: the octets read as one big-endian number.
std::int64_t character_key(std::string_view character) {
  // The cast keeps octets above 0x7F from counting as negative where char is signed. For the
  // octets C3 A9 the key is 195 * 256 + 169 = 50089.
  std::int64_t key = 0;
  for (const char c : character) key = key * 256 + static_cast<unsigned char>(c);
  return key;
}

}  // namespace

std::string ComparisonFormUtf8(std::string_view text, bool trim, std::string_view scheme,
                               char char_scheme) {
  std::string form;
  form.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    // The length is cut to what is left, so a sequence broken off at the end of the text is taken
    // as a shorter character.
    const std::size_t n =
        std::min(static_cast<std::size_t>(Utf8SequenceLength(text[p])), text.size() - p);
    const std::string_view character = text.substr(p, n);
    const std::int64_t key = character_key(character);
    form.append(charprops::normalized_form(charprops::general_category(key), key, character,
                                           scheme, std::string_view(&char_scheme, 1)));
    p += n;
  }
  // Folding waits until every character is mapped, because a character whose form is a blank may
  // land next to another blank.
  form = RemoveRepeatedCharacters(form, " ");
  if (trim) return std::string(TrimBlanks(form));
  return form;
}

// The input is read as UTF-8 whatever set the record uses, since no record state reaches this
// function.
bool IsTrue(std::string_view input) {
  const std::string form = ComparisonFormUtf8(input, true, "V", 'V');
  return form == "TRUE" || form == "YES" || form == "Y" || form == "T" || form == "1" ||
         form == "-1";
}

}  // namespace marc::recordstore

namespace marc {

// Only the set 'U' takes the UTF-8 way. For the 8-bit sets both scheme arguments are ignored, so
// "V" and "P" give the same form there.
std::string Utf8MarcRecordClass::NormStringIn(std::string_view text, bool trim,
                                              std::string_view scheme, char set_letter,
                                              char char_scheme) const {
  if (set_letter != 'U') return recordstore::NormString8Bit(text, set_letter, trim);
  return recordstore::ComparisonFormUtf8(text, trim, scheme, char_scheme);
}

// Takes the set and the character scheme from the current settings, both of which must be
// non-empty for front(). MakeForms instead passes those noted for the element.
std::string Utf8MarcRecordClass::NormString(std::string_view sCharacterString, bool bTrim,
                                            std::string_view sScheme) {
  return NormStringIn(sCharacterString, bTrim, sScheme, state_.charset.character_set_out.front(),
                      state_.normalization_scheme.front());
}

bool Utf8MarcRecordClass::IsTrue(std::string_view sInput) { return recordstore::IsTrue(sInput); }

// Makes both forms on first use and returns the kept ones while the element's ready flag stands.
// The element must lie in slot.subfields itself, not be a copy, because its index comes from its
// address. The reference returned points into slot.subfield_forms, so a later resize there may
// leave it dangling.
const recordstore::SubfieldForms& Utf8MarcRecordClass::MakeForms(
    recordstore::FieldSlot& slot, recordstore::SubfieldElement& element) {
  using recordstore::FormRecipe;
  const auto index = static_cast<std::size_t>(&element - slot.subfields.data());
  if (slot.subfield_forms.size() <= index) slot.subfield_forms.resize(index + 1);
  recordstore::SubfieldForms& forms = slot.subfield_forms[index];
  if (element.FormsReady()) return forms;
  const recordstore::FormsNote note = subfield_store_.Note(element);
  const char set = note.moment.set;
  const std::string_view text = subfield_store_.Text(element);
  const std::string_view code = subfield_store_.Code(element);
  // This view points into the local note, which has to outlive each use of the lambda below. A
  // format of '\0' becomes an empty view.
  const std::string_view format(&note.moment.format, note.moment.format == '\0' ? 0 : 1);
  const auto naco = [&](std::string_view value, char char_scheme) {
    return NormStringNacoIn(value, true, "P", format, slot.tag, code, set, char_scheme);
  };
  // $a with a comma that is not its last character: the part before the
  // comma in the plain form, the part after it in the NACO form.
  const auto a_form = [&](std::string_view value, bool naco_without_comma) {
    // Only the first comma splits. "Smith, John" has k = 5, so "Smith" and " John" are normalized
    // and trimmed apart, then joined with ", ". In "Smith," k + 1 equals the size 6, and the text
    // stays whole.
    const auto k = value.find(',');
    if (k == std::string_view::npos || k + 1 == value.size()) {
      return naco_without_comma ? naco(value, 'P') : NormStringIn(value, true, "P", set, 'P');
    }
    return NormStringIn(value.substr(0, k), true, "V", set, 'P') + ", " +
           NormStringIn(value.substr(k + 1), true, "P", set, 'P');
  };
  switch (note.recipe) {
    case FormRecipe::kFirstSubfield: {
      // The nonfiling characters of a first $a take no part in its forms.
      std::string value(text);
      if (code == "a") {
        recordstore::CharPropsJudge judge('V');
        // The call gets a copy, so the slot's own indicators stay as they are.
        std::string indicators = slot.indicators;
        value = recordstore::RemoveNonfilingCharacters(PathFor(judge, set),
                                                       note.moment.authority ? "A" : "B",
                                                       slot.tag, indicators, text, true);
      }
      forms.norm = NormStringIn(value, true, "V", set, 'V');
      forms.naco = code == "a" ? a_form(value, false) : naco(text, 'P');
      break;
    }
    case FormRecipe::kControlText:
      forms.norm = NormStringIn(text, true, "V", set, note.scheme);
      forms.naco = naco(text, note.scheme);
      break;
    case FormRecipe::kInsertedAfter:
    case FormRecipe::kInsertedBefore:
      forms.norm = NormStringIn(text, true, "V", set, note.scheme);
      if (code == "a") {
        const auto k = text.find(',');
        if (k == std::string::npos || k + 1 == text.size()) {
          // Without a dividing comma the two insertions differ: one placed after takes the plain
          // "P" form, one placed before the NACO form.
          forms.naco = note.recipe == FormRecipe::kInsertedAfter
                                  ? NormStringIn(text, true, "P", set, note.scheme)
                                  : naco(text, note.scheme);
        } else {
          forms.naco =
              NormStringIn(std::string_view(text).substr(0, k), true, "V", set,
                           note.scheme) +
              ", " + NormStringIn(std::string_view(text).substr(k + 1), true, "P", set,
                                  note.scheme);
        }
      } else {
        forms.naco = naco(text, note.scheme);
      }
      break;
  }
  // The flag is set last: if a normalization throws, as NormString8Bit does for an overlong text,
  // the element stays unready and its forms are made afresh next time.
  element.SetFormsReady(true);
  return forms;
}

}  // namespace marc

namespace marc {

// Grows the normalized form of the text's front one character at a time until it equals the
// normalized sTextToRemove, then cuts there. The text changes only when the result is true.
bool Utf8MarcRecordClass::RemoveTextFromFront(std::string_view sTextToRemove,
                                              std::string& sTextFromWhichToRemove,
                                              bool bRemoveAdditionalNulls) {
  const std::string target = NormString(sTextToRemove, true, "V");
  if (!state_.charset.utf8_output) return false;
  const std::string& text = sTextFromWhichToRemove;
  std::string prefix_form;
  std::string last_form;
  for (std::size_t p = 0; p < text.size();) {
    char_helper_.SetUtf8Char(std::string_view(text).substr(p));
    const auto n = std::min(static_cast<std::size_t>(char_helper_.Utf8CharOctets("")),
                            text.size() - p);
    const std::string form = char_helper_.Utf8CharNorm("V");
    // Blanks are folded as in the target: none at the start, and one for a run.
    if (form != " ") {
      prefix_form += form;
      last_form = form;
    } else if (!prefix_form.empty() && last_form != " ") {
      prefix_form += ' ';
      last_form.assign(1, ' ');
    }
    p += n;
    // For "The  cat " and a target of "THE", the match comes at p = 3, and the trimmed rest is
    // "cat".
    if (prefix_form != target) continue;
    // What stays is a view of the text, cut at the front character by
    // character: a run of characters of empty form costs what it holds.
    std::string_view rest = recordstore::TrimBlanks(std::string_view(text).substr(p));
    while (bRemoveAdditionalNulls && !rest.empty()) {
      char_helper_.SetUtf8Char(rest);
      if (!recordstore::TrimBlanks(char_helper_.Utf8CharNorm("V")).empty()) break;
      const auto first = std::min(static_cast<std::size_t>(char_helper_.Utf8CharOctets("")),
                                  rest.size());
      rest = recordstore::TrimBlanks(rest.substr(first));
    }
    // An empty rest is handled first, since its data() need not point into the text, which the
    // subtraction below relies on.
    if (rest.empty()) {
      sTextFromWhichToRemove.clear();
      return true;
    }
    const auto from = static_cast<std::size_t>(rest.data() - text.data());
    // The tail is cut before the front, while the offset still holds: with "The  cat ", from is 5,
    // the size becomes 8, and erasing 5 octets leaves "cat".
    sTextFromWhichToRemove.resize(from + rest.size());
    sTextFromWhichToRemove.erase(0, from);
    return true;
  }
  return false;
}

}  // namespace marc
