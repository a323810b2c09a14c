// The members of the record object and of the character object that read
// MARC-8: records, fields, pieces and single characters to UTF-8.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "convert/convert_internal.h"
#include "convert/held_field_to_utf8.h"
#include "convert/held_fields.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc {

namespace {

// Whether the translation can change a field: fields 005 to 008 are never
// translated; a field whose codes and texts are all graphic ASCII other than
// "&" comes out as it went in (no octet to translate, no mark to move, no
// reference to decode), unless its nonfiling count runs past its end.
// `unlinked` is set when the answer is no, the field is no control field,
// and every code (of the elements in use, the subfields among them) is one
// octet other than "6".
bool may_change(const recordstore::FieldSlot& slot, const recordstore::SubfieldStore& store,
                std::string_view format, bool& unlinked) {
  unlinked = false;
  const std::string_view tag = slot.tag;
  // "005" to "008", read octet by octet.
  if (tag.size() == 3 && tag[0] == '0' && tag[1] == '0' && tag[2] >= '5' && tag[2] <= '8') return false;
  // The tag is looked up only when an indicator could be a count.
  const auto count_at = [&slot](std::size_t at) {
    return at < slot.indicators.size() && slot.indicators[at] >= '1' && slot.indicators[at] <= '9';
  };
  if (count_at(0) || count_at(1)) {
    if (const int which = convert::NonfilingIndicator(format, tag);
        which != 0 && count_at(static_cast<std::size_t>(which - 1))) {
      return true;
    }
  }
  const auto in_use = recordstore::SubfieldsInUse(slot);
  bool linkable = slot.is_control;
  const bool plain = std::all_of(in_use.begin(), in_use.end(), [&](const recordstore::SubfieldElement& e) {
    char one = 0;
    std::string_view text;
    // Most elements have a code of one octet and a text read at once.
    if (!store.PlainSubfield(e, one, text)) {
      const std::string_view code = store.Code(e);
      text = store.Text(e);
      if (code.size() != 1) {
        linkable = true;
        return convert::IsPlainText(code) && convert::IsPlainText(text);
      }
      one = code.front();
    }
    if (!convert::IsPlainOctet(one)) return false;
    if (one == '6') linkable = true;
    return convert::IsPlainText(text);
  });
  unlinked = plain && !linkable;
  return !plain;
}

}  // namespace

bool convert::Marc8FieldToUtf8(Utf8MarcRecordClass& record, const recordstore::FieldSlot& slot,
                               const recordstore::SubfieldStore& store, std::string_view format,
                               bool code_page, std::string& scratch, TranslatedField& field,
                               bool* unlinked) {
  bool left_unlinked = false;
  if (!may_change(slot, store, format, left_unlinked)) {
    if (unlinked != nullptr) *unlinked = left_unlinked;
    return false;
  }
  if (unlinked != nullptr) *unlinked = false;
  bool changed = false;
  bool error = false;
  if (!code_page) {
    // The translation says whether the text or an indicator changed.
    record.FldLoadInfo(field.tag, field.indicators, field.text);
    record.TranslateMarc2Utf8OneField(format, field.tag, field.indicators, field.text, changed, error);
    return changed;
  }
  record.FldLoadInfo(field.tag, field.indicators, scratch);
  field.text = scratch;
  record.TranslateMarc2Utf8OneField(format, field.tag, field.indicators, field.text, changed, error);
  field.text = Utf8ToCodePage1252(field.text, error);
  return changed || field.text != scratch;
}

// --- Record object ---

const convert::MarkClasses& Utf8MarcRecordClass::Utf8MarkClasses() {
  if (utf8_mark_classes_.empty()) {
    utf8_mark_classes_ = convert::MarkClasses(state_.marks.utf8_mark_classes);
  }
  return utf8_mark_classes_;
}

void Utf8MarcRecordClass::TranslateRecordToUtf8() { TranslateMarc8Record(false); }

void Utf8MarcRecordClass::TranslateMarc8Record(bool code_page) {
  const bool utf8_output = state_.charset.utf8_output;
  state_.charset.utf8_output = true;
  const int pointer = FldPointer();
  const std::string format = MarcRecordFormat();
  std::string text;
  // While a record is read, the fields left as they were that can hold no
  // link are noted for the filing again as 880s that follows.
  std::vector<std::uint8_t>& unlinked = read_fields_left_unlinked_;
  unlinked.clear();
  if (noting_read_deletions_ && noting_unlinked_read_fields_) {
    unlinked.resize(static_cast<std::size_t>(table_.field_count), 0);
  }
  const bool written = RewriteHeldFields([&](const recordstore::FieldSlot& slot, convert::TranslatedField& field) {
    bool left_unlinked = false;
    const bool changes = convert::Marc8FieldToUtf8(*this, slot, subfield_store_, format, code_page, text,
                                                   field, &left_unlinked);
    const auto at = static_cast<std::size_t>(field.slot);
    if (left_unlinked && at < unlinked.size()) unlinked[at] = 1;
    return changes;
  }, "066");
  if (!written) unlinked.clear();
  if (written) {
    // The sets an 066 names are MARC-8's; the text holds none of them now.
    while (FldFindFirstOfTag("066")) FldDelete();
    if (!code_page && state_.leader_text.size() > 9) state_.leader_text[9] = 'a';
  }
  SetFldPointer(pointer);
  state_.charset.utf8_output = utf8_output;
}

void Utf8MarcRecordClass::TranslateMarc2Utf8OneField(std::string_view sMarcRecordFormat,
                                                     std::string_view sTag,
                                                     std::string& sIndicators,
                                                     std::string& sField, bool& bChanged,
                                                     bool& bError) {
  const std::string set_letter = CharacterSetIn();
  const convert::Marc8Reading reading{set_letter, Utf8MarkClasses(), pending_marks_};
  // The right-to-left mark is asked for only by the pattern of 880 fields.
  const bool lc_pattern = state_.charset.lc_flag;
  convert::TranslateFieldToUtf8(reading, sMarcRecordFormat, sTag, sIndicators, sField, lc_pattern,
                                lc_pattern ? MarcRightToLeftMarker() : std::string(), bChanged,
                                bError);
}

void Utf8MarcRecordClass::TranslateMarc2Utf8OneFieldFindBreakAdjustCode(
    std::string& sNextCharacterSet, int iEscape, std::string& sWork) const {
  // Positions are 1-based: the escape at iEscape, its two-character code
  // behind it, and for the forms "$," "$-" and "$)" the final one further.
  const auto from = [&](int position) {
    const std::size_t at = static_cast<std::size_t>(std::max(position, 1) - 1);
    return at < sWork.size() ? sWork.substr(at) : std::string();
  };
  const auto octet_at = [&](int position) {
    return from(position).substr(0, 1);
  };
  if (sNextCharacterSet == "$," || sNextCharacterSet == "$-" || sNextCharacterSet == "$)") {
    const bool into_g0 = sNextCharacterSet == "$,";
    sNextCharacterSet.assign(1, '$');
    if (!into_g0) sNextCharacterSet.push_back(')');
    sNextCharacterSet += octet_at(iEscape + 3);
    sWork = from(iEscape + 4);
  } else {
    sNextCharacterSet = convert::NormalizedSetCode(sNextCharacterSet);
    sWork = from(iEscape + 3);
  }
}

// Marks go behind their base character in every field, so the tag plays no
// part.
void Utf8MarcRecordClass::TranslateMarc2Utf8Text(std::string& sMarc8CharacterSetCode0,
                                                 std::string& sMarc8CharacterSetCode1,
                                                 std::string_view /*sTag*/, std::string& sText,
                                                 bool& bChanged, bool& bError) {
  const std::string set_letter = CharacterSetIn();
  const convert::Marc8Reading reading{set_letter, Utf8MarkClasses(), pending_marks_};
  std::string out;
  convert::TranslatePieceTo(reading, sMarc8CharacterSetCode0, sMarc8CharacterSetCode1, sText, out,
                            bChanged, bError);
  sText = std::move(out);
}

std::string Utf8MarcRecordClass::Hex2CharString(std::string_view sIn) const {
  return convert::HexToOctets(sIn);
}

void Utf8MarcRecordClass::TranslateMarc2Utf8OneField_Save(std::string_view, std::string_view,
                                                          std::string&, std::string&, bool&,
                                                          bool&) const {}

void Utf8MarcRecordClass::TranslateMarc2Utf8OneFieldFindBreak_Save(std::string&, std::string&,
                                                                   std::string&,
                                                                   std::string&) const {}

std::string Utf8MarcRecordClass::TranslateMarc2Utf8OneFieldLcPattern(std::string_view sTag,
                                                                     std::string_view sOut) const {
  return convert::LcPattern(sTag, sOut, MarcRightToLeftMarker());
}

// --- Character object ---

void Utf8CharClass::TranslateMarc2Utf8OneCharacter(std::string_view sCharacterSetIn,
                                                   std::string_view sTableDesignation,
                                                   std::string_view sMarc8Character,
                                                   std::string& sUtf8Character, bool& bChanged,
                                                   bool& bCharacterError) {
  bCharacterError = !convert::TranslateOneCharacter(sCharacterSetIn, sTableDesignation,
                                                    sMarc8Character, sUtf8Character, bChanged);
}

void Utf8CharClass::SetMarc8Char(std::string_view vNewValue) {
  // One octet is read in the Latin table as the variant V reads it; anything
  // else as the set letter, a one-character set code and the octet.
  const auto part = [&](std::size_t at) {
    return at < vNewValue.size() ? vNewValue.substr(at, 1) : std::string_view();
  };
  std::string utf8;
  bool changed = false;
  const bool found = vNewValue.size() == 1
                         ? convert::TranslateOneCharacter("V", "1", vNewValue, utf8, changed)
                         : convert::TranslateOneCharacter(part(0), part(1), part(2), utf8, changed);
  if (found) SetUtf8Char(utf8);
}

std::string Utf8CharClass::Marc82Utf8(std::string_view sIn, std::string_view sInputCharacterSet) {
  return convert::LatinMarc8ToUtf8(sIn, sInputCharacterSet);
}

}  // namespace marc
