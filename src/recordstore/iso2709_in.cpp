// Reading a record in ISO 2709: the structure check and the filing of every
// field in the field table.

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/character_tables.h"
#include "recordstore/field_order.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"

namespace marc {

using recordstore::kNone;

namespace {

// Whether the trim of data held in MARC-8 weighs escape sequences at its
// edges (recordstore::EscapesAtEdges): asked of the few subfields read
// whose field holds an escape, apart from the split's loop, which it
// leaves as it was (it changes nothing).
[[gnu::noinline, gnu::pure]] bool escapes_at_edges(const char* from, const char* to) {
  return recordstore::EscapesAtEdges(from, to);
}

// The base address of data the leader of `text` gives, read as digits
// even where it holds another octet.
[[gnu::always_inline]] inline std::size_t base_address_of(std::string_view text) {
  std::size_t base = 0;
  if (text.size() >= 17 && recordstore::ReadFiveDigits(text.data() + 12, base)) return base;
  base = 0;
  for (const char c : text.substr(12, 5)) base = base * 10 + static_cast<std::size_t>(c - '0');
  return base;
}

// Makes `text` the one octet `c`, in place where it holds one already.
void assign_one_octet(std::string& text, char c) {
  if (text.size() == 1) {
    text.front() = c;
  } else {
    text.assign(1, c);
  }
}

// How often a read judges the rule for duplicate OCLC numbers again at
// most: a judgement that changes which 035s stand is followed by one more,
// in the order the fields are then placed in, until the rule stands.
constexpr int kOclcJudgements = 8;

// Whether the text past the indicators of an 035, `rest`, repeats the text
// of a 001: what follows the first code is compared, as the field is
// written and read again.
bool repeats(std::string_view the_001, std::string_view rest) {
  return (rest.size() > 2 ? rest.substr(2) : std::string_view()) == the_001;
}

// The record's 001, which an 035 may repeat: the first without subfields,
// wherever its entry stands (an order that files the 001 first writes it
// before the 035s, and the record written must read back with the same
// fields), into `found`; false for none. A 001 is taken as it is kept and
// written, without its leading subfield starts (`utf8` for the set the
// record is held in): the text given is that.
bool find_the_001(const std::vector<recordstore::Iso2709Field>& fields, bool utf8,
                  recordstore::Iso2709Field& found) {
  for (const auto& field : fields) {
    if (!recordstore::TagIs(field.tag, "001")) continue;
    const std::string_view kept = recordstore::WithoutSubfieldStarts(field.text, utf8);
    if (kept.find(recordstore::kSubfieldDelimiter) == std::string_view::npos) {
      found = {field.entry, field.tag, kept};
      return true;
    }
  }
  return false;
}

// Whether the 035 `the_035`, whose text past the indicators is `rest`, only
// repeats the record's 001 `the_001` (find_the_001), and so adds nothing.
// Until a 001 is read the text it is compared with is "": an 035 of
// nothing past its code that comes before the 001, or in a record without
// one, repeats it. Without a 001 no other 035 repeats it.
bool repeats_the_001(const recordstore::Iso2709Field* the_001, std::string_view rest,
                     const recordstore::Iso2709Field& the_035) {
  const bool nothing_past_the_code = rest.size() <= 2;
  if (the_001 == nullptr) return nothing_past_the_code;
  // Entries are views into the directory, in its order.
  if (nothing_past_the_code && the_035.entry.data() < the_001->entry.data()) return true;
  return repeats(the_001->text, rest);
}

// False when the first subfield the filed 035 `slot` writes shows that it
// does not repeat the 001 `the_001` as written: a text of its own behind a
// code of one octet, which the 001 (holding no delimiter) is not, or there
// is no 001 to repeat. True when the whole text must be looked at.
bool may_repeat_the_001(const recordstore::FieldSlot& slot, const recordstore::SubfieldStore& store,
                        const recordstore::Iso2709Field* the_001) {
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != kNone; ++steps) {
    if (i < 0 || static_cast<std::size_t>(i) >= slot.subfields.size() || steps > slot.subfields.size()) {
      return true;
    }
    const recordstore::SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = recordstore::NextSubfield(slot, i);
    if (element.Deleted()) continue;
    // Written first whatever its text.
    const std::string_view text = store.Text(element);
    if (store.Code(element).size() != 1 || text.empty()) return true;
    return the_001 != nullptr && text == the_001->text;
  }
  return true;
}

// The most filing a field read can add to it: two indicators where it has
// fewer, "$a" before a text without a code, a 007 filled out to the length
// of its category (at most 23 octets), the 008 to 40; with room to spare.
constexpr std::size_t kFilingGrowth = 64;

// What a record of `length` octets whose directory gives `fields` can come
// to once its fields are filed and written again. Fields that lie end to end
// over its data are its own octets; fields pointed at by several entries, or
// with gaps between them, are counted one by one: the leader, each field's
// entry, text and terminator, the terminators of the directory and the
// record.
std::size_t filed_length_bound(const std::vector<recordstore::Iso2709Field>& fields, std::size_t length,
                               bool end_to_end) {
  if (!end_to_end) {
    length = recordstore::kLeaderLength + 2;
    for (const recordstore::Iso2709Field& field : fields) {
      length += recordstore::kDirectoryEntryLength + field.text.size() + 1;
    }
  }
  return length + fields.size() * kFilingGrowth;
}

}  // namespace

std::string Utf8MarcRecordClass::MarcRecordIn() const { return state_.raw_record; }

bool Utf8MarcRecordClass::IsMarc(std::string_view sSuspect) {
  state_.is_marc_message = recordstore::Iso2709Problem(sSuspect);
  return state_.is_marc_message.empty();
}

bool Utf8MarcRecordClass::IsMarcRead(std::string_view text) {
  // The fields are given as views into the copies of the record and of its
  // directory that the read keeps, at the places room is made for them now:
  // a copy made in that room once the record is taken lies there. The
  // directory needs no more than the base address the leader gives.
  const std::size_t base =
      text.size() >= recordstore::kLeaderLength ? base_address_of(text) : text.size();
  state_.raw_record.reserve(text.size());
  state_.directory_text.reserve(std::min(base, text.size()));
  read_record_at_ = state_.raw_record.data();
  read_directory_at_ = state_.directory_text.data();
  const recordstore::Iso2709Copies copies{read_record_at_, read_directory_at_};
  state_.is_marc_message = recordstore::Iso2709Problem(text, &read_fields_, &copies, &read_end_to_end_);
  return state_.is_marc_message.empty();
}

std::string Utf8MarcRecordClass::IsMarcErrorText() const { return state_.is_marc_message; }

std::string Utf8MarcRecordClass::MarcRecordInLosses() const { return state_.read_losses; }

void Utf8MarcRecordClass::NoteReadLoss(std::string_view line) {
  std::string& losses = state_.read_losses;
  if (!losses.empty()) losses += "\r\n";
  losses += line;
}

std::string Utf8MarcRecordClass::Directory() const { return state_.directory_text; }

std::string Utf8MarcRecordClass::FldDirectory() const {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr || slot->directory_entry_at == kNone) return {};
  return state_.directory_text.substr(static_cast<std::size_t>(slot->directory_entry_at),
                                      recordstore::kDirectoryEntryLength);
}

void Utf8MarcRecordClass::ResetForRead() {
  state_.raw_record.clear();
  state_.leader_text.clear();
  state_.directory_text.clear();
  state_.read_losses.clear();
  EmptyFieldTable();
  field_cursor_.fld_pointer = kNone;
  field_cursor_.fld_was_found = false;
  subfield_cursor_.sfd_pointer = kNone;
  subfield_cursor_.sfd_was_found = false;
  state_.is_authority = false;
  assign_one_octet(state_.charset.character_encoding_scheme, ' ');
  state_.flds_with_sfds_out_of_order.clear();
  state_.flds_out_of_order = false;
  state_.subfields_out_of_order = false;
  state_.marc_record_modified = false;
  state_.fld_order_changed = false;
  state_.sfd_order_changed = false;
  state_.characters_decomposed = false;
  state_.is_new_record = false;
  // What the translation of a read before noted of its fields.
  read_fields_left_unlinked_.clear();
}

void Utf8MarcRecordClass::SetMarcRecordIn(std::string_view sMarcRecord) {
  // A text that lies in the record held, as a subfield's text read does, is
  // read from a copy: the reset empties that record. Any other text of the
  // record (a tag, a code, a subfield's own text) holds no terminator and is
  // refused, and the reset changes none of them.
  if (recordstore::LiesWithin(sMarcRecord, state_.raw_record) || subfield_store_.HoldsText(sMarcRecord)) {
    const std::string copy(sMarcRecord);
    SetMarcRecordIn(copy);
    return;
  }
  ResetForRead();
  if (sMarcRecord.empty()) return;

  // A leader that lost octets before its entry map is mended only when the
  // record is refused as it stands and the mended one puts "4500" in place.
  std::optional<std::string> repaired;
  if (!IsMarcRead(sMarcRecord)) {
    const std::string message = state_.is_marc_message;
    repaired = recordstore::RepairEntryMap(sMarcRecord);
    if (!repaired || repaired->compare(20, 4, "4500") != 0 || !IsMarcRead(*repaired)) {
      read_fields_.clear();
      state_.is_marc_message = message;
      HoldRefusedLeader(sMarcRecord);
      ClearChangedFlags(false);
      return;
    }
  }
  const std::string_view text = repaired ? std::string_view(*repaired) : sMarcRecord;

  // What a read that fails puts back of the character sets: the set every
  // text is held in and the set of the record read last. A read changes
  // no other (the declared input set stays, and the scheme is the blank
  // of the reset, which the failure repeats). The set held in is asked
  // for again once the fields are filed.
  std::string letter_before = state_.charset.input_letter;
  std::string out_before = state_.charset.character_set_out;
  const bool utf8_output_before = state_.charset.utf8_output;
  const bool lc_before = state_.charset.lc_flag;
  const int fld008_length_before = state_.fld008_length;
  const bool translated_before = state_.marc_record_translated;
  try {
    field_cursor_.find_tag_list.clear();
    // The check refuses a text shorter than a leader (IsMarcRead).
    state_.leader_text.assign(text.data(), recordstore::kLeaderLength);
    state_.is_authority = state_.leader_text[6] == 'z';
    // A record of the kind of the one before keeps its letter, and so its
    // group: only the selection the letter's change would make first is.
    const char format = FormatCodeLetter(state_.leader_text);
    if (state_.record_format_letter.size() == 1 && state_.record_format_letter.front() == format) {
      SelectDueSfdOrder();
    } else {
      SetRecordFormatLetter(std::string(1, format));
    }
    if (state_.order_tables_changed) {
      state_.order_tables_changed = false;
      state_.order_groups_prepared = 0;
    }
    const unsigned group_bit = 1u << static_cast<unsigned>(record_format_group_);
    if ((state_.order_groups_prepared & group_bit) == 0) {
      state_.order_groups_prepared |= group_bit;
      PrepareOrderTables();
    }
    const char scheme = state_.leader_text[9];
    assign_one_octet(state_.charset.character_encoding_scheme, scheme);
    // The record's own set where it declares UTF-8; else the declared one,
    // or, where the caller declared "U", the set the octets show. Many
    // records in UTF-8 leave leader/09 blank: one whose octets are
    // well-formed UTF-8 is read as a record that says so, and its leader
    // held says so from now on (as it does once a record is translated to
    // UTF-8); the scheme read stays as the record gave it.
    if (scheme == 'a') {
      assign_one_octet(state_.charset.input_letter, 'U');
    } else {
      state_.charset.input_letter = state_.charset.character_set_in;
      if (state_.charset.input_letter == "U") {
        const char letter = recordstore::InputLetterFromOctets(text);
        assign_one_octet(state_.charset.input_letter, letter);
        if (letter == 'U') state_.leader_text[9] = 'a';
      }
    }
    const bool utf8_in = state_.charset.input_letter == "U";
    const std::size_t base = base_address_of(text);
    const std::string_view saved_out = lc_before ? std::string_view("ULC") : std::string_view(out_before);
    // While the fields are filed they are held in the set they came in. The
    // input letter is one of "VOMUL" (SetCharacterSetIn takes no other, and
    // the guess gives "U", "V", "O" or "M"), and the reset above left no
    // record to write or translate: the set is only noted, as
    // SetCharacterSetOut(CharacterSetIn()) would note it.
    NoteCharacterSetOut(state_.charset.input_letter.front(), false);
    state_.raw_record.assign(text);
    state_.directory_text.assign(
        text.substr(recordstore::kLeaderLength, base - 1 - recordstore::kLeaderLength));
    // The fields point into the kept copy, so that the subfield texts read
    // can stay views into it until they are changed, and their entries into
    // the directory kept, where a field's entry is found when asked for.
    // The check gave them there (IsMarcRead); copies that came to lie
    // elsewhere are walked again.
    const char* const to = state_.raw_record.data();
    if (to != read_record_at_ || state_.directory_text.data() != read_directory_at_) {
      read_fields_ = recordstore::Iso2709Fields(
          state_.directory_text, std::string_view(state_.raw_record).substr(base, text.size() - 1 - base));
    }
    // Every octet of the kept record may be read.
    read_data_end_ = to + text.size();
    // The fields are filed from the text as it came, but for a right half
    // ring in a UTF-8 record, which is filed as a modifier apostrophe (the
    // same length, so the directory still fits).
    std::string mended_data;
    const std::string_view data = text.substr(base, text.size() - 1 - base);
    if (utf8_in && data.find(recordstore::kUtf8RightHalfRing) != std::string_view::npos) {
      mended_data = recordstore::ReplaceCharacters(data, recordstore::kUtf8RightHalfRing,
                                                   recordstore::kUtf8ModifierApostrophe);
      read_fields_ = recordstore::Iso2709Fields(state_.directory_text, mended_data);
      read_data_end_ = mended_data.data() + mended_data.size();
    }
    later_008_read_ = false;
    delimiter_code_read_ = false;
    // The 035s the rule for duplicate OCLC numbers deletes are noted while
    // the fields are filed and while their texts are rewritten in place.
    const recordstore::FlagScope noting(noting_read_deletions_);
    oclc_duplicates_read_.clear();
    repeats_of_001_read_.clear();
    read_length_bound_ = filed_length_bound(read_fields_, text.size(), read_end_to_end_);
    ParseDirectory(read_fields_);
    read_fields_.clear();
    read_data_end_ = nullptr;
    if (state_.charset.input_letter == "U" && !state_.options.disable_utf8_decomposition) {
      const recordstore::FlagScope as_read(fields_as_read_);
      AutoDecomposeRecord();
    }
    const bool translated = state_.charset.character_set_out != saved_out;
    if (translated) {
      // A translation that a field could not hold writes nothing: the record
      // is refused.
      SetCharacterSetOut(saved_out);
      if (!untranslated_field_.empty()) throw std::length_error(untranslated_field_);
    }
    // Texts rewritten in place (translated, decomposed, or the 008's given
    // by a later 008) can change the keys that placed their fields, and
    // can come to hold a link to their own tag, and so can a text with a
    // delimiter taken as a code once written; the fields are placed as the
    // written record read again places them. Of the texts the decomposition
    // rewrote, only those of the fields it rebuilt or whose links it rewrote
    // can; the others kept their keys (see DecomposeCurrentField).
    const bool decomposed = state_.characters_decomposed && decomposition_rebuilt_field_;
    const bool rewritten = translated || decomposed || later_008_read_;
    if ((translated || decomposed) && state_.options.remove_duplicative_035_fields) {
      DeleteThe035sThatRepeatThe001AsWritten();
    }
    const bool retagged = (rewritten || delimiter_code_read_) && FileAgainAs880sOfTheirOwnTag();
    if (rewritten || retagged) FileFieldsAgain();
    // An 035 that stands once the rule is judged again in the written order
    // was deleted while the fields after it were placed, or the other way
    // round: they are placed again as the written record read again does.
    // Placed by the 035s that now stand, the 035s can come in another order
    // again, in which the rule is judged once more, until it stands.
    if (state_.options.remove_duplicate_oclc_numbers) {
      bool changed = true;
      const bool texts_rewritten = translated || state_.characters_decomposed;
      // An 035 the read deleted was passed by when the letters of the record
      // were decomposed: one that the judgement lets stand has its letters
      // decomposed then, as the read of the written record decomposes them.
      const bool decompose_standing = state_.charset.input_letter == "U" && !translated &&
                                      !state_.options.disable_utf8_decomposition;
      for (int round = 0; changed && round < kOclcJudgements &&
                          JudgeOclcDuplicatesAsWritten(round > 0 || texts_rewritten, changed);
           ++round) {
        if (decompose_standing && changed) {
          const bool decomposed_before = state_.characters_decomposed;
          const bool rebuilt_before = decomposition_rebuilt_field_;
          AutoDecomposeRecord();
          state_.characters_decomposed = state_.characters_decomposed || decomposed_before;
          decomposition_rebuilt_field_ = decomposition_rebuilt_field_ || rebuilt_before;
        }
        FileFieldsAgain();
      }
    }
    // A record taken is one that can be written. One that may not be, its
    // fields pointed at more than once or filled out near the most a record
    // holds, is measured, and refused where it cannot.
    if (read_length_bound_ > recordstore::kMaxRecordLength) {
      const std::string problem = recordstore::WrittenSizeProblem(HeldRecordWrittenSize(), CharacterSetOut());
      if (!problem.empty()) throw std::length_error(problem);
    }
    read_length_bound_ = recordstore::kUnknownLength;
    CheckSequenceNumbers();
    FldMoveFirst(true);
    ClearChangedFlags(false);
  } catch (const std::exception& error) {
    read_length_bound_ = recordstore::kUnknownLength;
    // Nothing of a record that could not be filed stays behind.
    read_fields_.clear();
    read_data_end_ = nullptr;
    ResetForRead();
    state_.charset.input_letter = std::move(letter_before);
    state_.charset.character_set_out = std::move(out_before);
    state_.charset.utf8_output = utf8_output_before;
    state_.charset.lc_flag = lc_before;
    state_.fld008_length = fld008_length_before;
    state_.marc_record_translated = translated_before;
    HoldRefusedLeader(sMarcRecord);
    state_.is_marc_message = std::string("Record could not be read: ") + error.what();
  }
}

void Utf8MarcRecordClass::RefuseFieldRead(std::string_view tag, std::size_t length) {
  throw std::length_error(recordstore::FieldLengthProblem(tag, length, CharacterSetOut()));
}

void Utf8MarcRecordClass::HoldRefusedLeader(std::string_view text) {
  // The leader of a refused text stays for the caller to see, and what the
  // object tells of a record's kind is told by it alone: a form written
  // now must not be chosen by the record held before and filled from this
  // leader.
  state_.leader_text.assign(text.substr(0, recordstore::kLeaderLength));
  state_.is_authority = state_.leader_text.size() > 6 && state_.leader_text[6] == 'z';
  SetRecordFormatLetter(SetFormatCode(""));
}

void Utf8MarcRecordClass::ParseDirectory(const std::vector<recordstore::Iso2709Field>& fields) {
  // The field table is empty: SetMarcRecordIn, the only caller, emptied it
  // (ResetForRead) and has filed nothing since.
  const bool drop_035 = state_.options.remove_duplicative_035_fields;
  // The order tables change only while the record holds no fields.
  const recordstore::FlagScope reading(reading_keys_as_added_);
  reading_keys_as_added_ = GroupKeysAsAdded();
  StartReadFiling();
  const bool utf8_input = state_.charset.input_letter == "U";
  // The set the fields are held in while they are filed: the one they came in.
  const char held_set = state_.charset.character_set_out.front();
  const bool held_in_marc8 = recordstore::HeldInMarc8(held_set);
  // Every entry is a view into the directory kept.
  const char* const directory = state_.directory_text.data();
  // Every field text lies in a text all of whose octets up to
  // read_data_end_ may be read; without that end known, none past `to` is.
  // Where the fields are decomposed once filed, the search notes the high
  // bits of the octets it passes, and the split those of the codes:
  // together every octet of a text split from its first delimiter on.
  const char* const readable = read_data_end_;
  const bool note_ascii = utf8_input && !state_.options.disable_utf8_decomposition;
  unsigned high_bits = 0;
  const auto find_noting = [readable, &high_bits](const char* from, const char* to) {
    return recordstore::SearchDelimiterNotingHighBits(
        from, to, readable != nullptr ? readable : to, high_bits);
  };
  const auto find = [readable](const char* from, const char* to) {
    return recordstore::SearchDelimiterBefore(from, to, readable != nullptr ? readable : to);
  };
  // The 001 an 035 may repeat, looked for at the first 035, with its text
  // as it is kept (find_the_001).
  bool the_001_found = false;
  recordstore::Iso2709Field the_001_kept;
  const recordstore::Iso2709Field* the_001 = nullptr;
  for (const auto& field : fields) {
    const int before = field_cursor_.fld_pointer;
    const std::string_view text = field.text;
    // Whether the text past the indicators is known to hold ASCII alone.
    bool ascii = false;
    // Every tag read is the first three octets of its entry of twelve.
    const std::uint32_t tag = recordstore::TagOctets(field.entry.data());
    if (!recordstore::TagOctetsOfAControlField(tag)) {
      const recordstore::DataFieldStart start =
          recordstore::SplitDataFieldStart(text, utf8_input);
      // The indicators end within the text.
      const std::string_view rest(text.data() + start.rest, text.size() - start.rest);
      const bool maybe_repeated = drop_035 && tag == recordstore::LiteralTagOctets("035");
      if (maybe_repeated) {
        if (!the_001_found) {
          if (find_the_001(fields, state_.charset.utf8_output, the_001_kept)) the_001 = &the_001_kept;
          the_001_found = true;
        }
        if (repeats_the_001(the_001, rest, field)) continue;
      }
      // The split made here serves the filing and the search for a linkage
      // too; the four digits of a field's length let every text read be
      // split. A delimiter taken as a code hides a delimiter from the
      // split: such a field goes the way every field goes, and so does one
      // with a subfield 6 whose text the trim writes afresh (held in
      // MARC-8): it lies outside the field's text, where the filing looks
      // for the link. Texts written afresh are filed as any field's split
      // files them, not as the plain ones that lie in the record.
      const std::vector<recordstore::SplitSubfield>* split = nullptr;
      if (!rest.empty() && rest.front() == recordstore::kSubfieldDelimiter &&
          recordstore::TagOctetsAreDigits(tag)) {
        split_scratch_.clear();
        high_bits = 0;
        bool delimiter_code = false;
        bool rewritten = false;
        bool code_6 = false;
        bool plain = true;
        std::size_t octets = 0;
        // Nearly every field read has plain subfields only: they are split
        // in one pass, and any other field is split again the general way.
        // So is a field whose subfields outgrow the room the scratch has:
        // the general split makes the same room at the same subfield, and
        // the one pass calls nothing that would hold its loop's values on
        // the stack.
        // Held in MARC-8, blanks may stand among escape sequences at a
        // subfield's edges, where the one pass would keep them: the
        // subfields of a field that holds an escape are weighed, and one
        // with such blanks sends the field the general way.
        const bool escapes =
            held_in_marc8 && std::memchr(rest.data(), recordstore::kEscape, rest.size()) != nullptr;
        const auto store_plain = [this, &code_6](const char* code, const char* from,
                                                 const char* to) __attribute__((always_inline)) {
          if (split_scratch_.size() == split_scratch_.capacity()) [[unlikely]] return false;
          code_6 = code_6 || *code == '6';
          split_scratch_.push_back(recordstore::SplitSubfield(
              std::string_view(code, 1), std::string_view(from, static_cast<std::size_t>(to - from))));
          return true;
        };
        // Of the tags of three digits that begin no control field, only the
        // 010 sorts below "011".
        const auto store_plain_weighed = [&store_plain](const char* code, const char* from,
                                                        const char* to) __attribute__((always_inline)) {
          return !escapes_at_edges(from, to) && store_plain(code, from, to);
        };
        const bool one_pass =
            readable != nullptr && tag != recordstore::LiteralTagOctets("010") &&
            (escapes ? (note_ascii ? recordstore::SplitPlainSubfields<true>(rest, readable, high_bits,
                                                                            store_plain_weighed)
                                   : recordstore::SplitPlainSubfields<false>(rest, readable, high_bits,
                                                                             store_plain_weighed))
                     : (note_ascii ? recordstore::SplitPlainSubfields<true>(rest, readable, high_bits, store_plain)
                                   : recordstore::SplitPlainSubfields<false>(rest, readable, high_bits, store_plain)));
        if (one_pass) {
          octets = rest.size();
        } else {
          split_scratch_.clear();
          high_bits = 0;
          code_6 = false;
          // Called for every subfield split the general way: inlined, with
          // the growth of the room kept out of the way. Made here, so that
          // the one pass has no closure to set up.
          const auto grow = [this, rest](std::string_view code) __attribute__((noinline)) {
            // Room for exactly the subfields left, at most one a delimiter:
            // growing by steps would hold up to twice that.
            const std::size_t from = recordstore::LiesWithin(code, rest)
                                         ? static_cast<std::size_t>(code.data() - rest.data())
                                         : 0;
            const auto left = static_cast<std::size_t>(
                std::count(rest.begin() + static_cast<std::ptrdiff_t>(from), rest.end(),
                           recordstore::kSubfieldDelimiter));
            split_scratch_.reserve(split_scratch_.size() + 1 + left);
          };
          const auto store = [this, &delimiter_code, &code_6, &plain, &octets, &high_bits, &grow](
                                 std::string_view code, std::string_view sub_text) __attribute__((always_inline)) {
            if (!code.empty()) {
              const char c = code.front();
              delimiter_code = delimiter_code || c == recordstore::kSubfieldDelimiter;
              code_6 = code_6 || c == '6';
              high_bits |= static_cast<unsigned char>(c) & 0x80u;
              plain = plain && c != ' ' && (!sub_text.empty() || split_scratch_.empty());
            } else {
              plain = false;
            }
            octets += 1 + code.size() + sub_text.size();
            if (split_scratch_.size() == split_scratch_.capacity()) grow(code);
            split_scratch_.emplace_back(code, sub_text);
          };
          rewritten =
              note_ascii
                  ? recordstore::ForEachSplitSubfield(field.tag, rest, held_set, store, find_noting, split_rewritten_)
                  : recordstore::ForEachSplitSubfield(field.tag, rest, held_set, store, find, split_rewritten_);
        }
        split_whole_ = octets == rest.size();
        split_codes_6_ = code_6;
        split_plain_ = plain && !rewritten;
        ascii = note_ascii && high_bits == 0;
        if (!delimiter_code && !(rewritten && code_6)) split = &split_scratch_;
        delimiter_code_read_ = delimiter_code_read_ || delimiter_code;
      } else if (rest.find(std::string_view("\x1F\x1F", 2)) != std::string_view::npos) {
        delimiter_code_read_ = true;
      }
      if (!maybe_repeated) {
        // AddField, without its frame for the fields it files the quick way.
        if (split == nullptr || !FileReadDataField(field.tag, start.indicators(), rest, *split)) {
          AddFieldAsked(field.tag, start.indicators(), rest, false, true, split);
        }
      } else {
        FileUnlessItRepeatsThe001(field, start.indicators(), rest, split, the_001);
      }
    } else {
      bool fixed_length = true;
      const char* const end = text.data() + text.size();
      if (find(text.data(), end) == nullptr) {
        if (!FileReadControlField(field.tag, text)) {
          AddField(field.tag, "", text, false, true, nullptr);
        }
      } else if (tag != recordstore::LiteralTagOctets("007")) {
        AddField(field.tag, "", text, false, true, nullptr);
      } else if (const auto rebuilt = recordstore::Rebuild007FromSubfields(text)) {
        AddField(field.tag, "", *rebuilt, false, true, nullptr);
      } else {
        fixed_length = false;
        AddField(field.tag, "",
                 recordstore::ReplaceCharacters(text, std::string_view("\x1F", 1), "|"), false,
                 true, nullptr);
      }
      if (fixed_length && tag == recordstore::LiteralTagOctets("008")) state_.fld008_length = static_cast<int>(text.size());
    }
    // The field filed is the current one (CurrentSlotOrNull), looked up once.
    const auto now = static_cast<unsigned>(field_cursor_.fld_pointer);
    if (now != static_cast<unsigned>(before) && now < static_cast<unsigned>(table_.field_count)) {
      recordstore::FieldSlot& filed = table_.slots[now];
      filed.directory_entry_at = static_cast<int>(field.entry.data() - directory);
      // Every code and text of a data field filed lies in its text past the
      // indicators, or is one the filing adds in ASCII.
      // A bitwise and: whether a field is ASCII can't be foretold.
      filed.ascii_as_read = ascii & !filed.is_control;
    }
  }
}

void Utf8MarcRecordClass::FileUnlessItRepeatsThe001(
    const recordstore::Iso2709Field& field, std::string_view indicators, std::string_view rest,
    const std::vector<recordstore::SplitSubfield>* split, const recordstore::Iso2709Field* the_001) {
  // An 035 can come to repeat the 001 only as it is stored (its text
  // trimmed, its OCLC number normalized): written so, it would be dropped
  // when read again. Such a field is taken back as if never filed, with
  // what filing it noted of the order.
  const auto notes = [this] {
    return std::tie(state_.marc_record_modified, state_.flds_out_of_order,
                    state_.subfields_out_of_order, state_.fld_order_changed,
                    state_.sfd_order_changed);
  };
  const std::tuple<bool, bool, bool, bool, bool> noted = notes();
  const std::size_t out_of_order_tags = state_.flds_with_sfds_out_of_order.size();
  const int pointer = field_cursor_.fld_pointer;
  const int count = table_.field_count;
  AddField(field.tag, indicators, rest, false, true, split);
  if (table_.field_count != count + 1) return;
  const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(count)];
  if (!may_repeat_the_001(slot, subfield_store_, the_001)) return;
  std::string& stored = written_field_text_;
  stored.clear();
  if (!recordstore::AppendSlotFieldText(slot, subfield_store_, stored, true) ||
      !repeats_the_001(the_001, stored, field)) {
    return;
  }
  TakeBackLastField();
  std::erase(oclc_duplicates_read_, count);
  notes() = noted;
  state_.flds_with_sfds_out_of_order.resize(out_of_order_tags);
  SetFldPointer(pointer);
}

void Utf8MarcRecordClass::DeleteThe035sThatRepeatThe001AsWritten() {
  // Texts rewritten in place can come to repeat each other: an 035 that
  // repeats the 001 only once both are translated or decomposed is not
  // filed when the written record is read again, and so is not written.
  // Both are compared as written, with the 001 the written record's read
  // would take: the first written without subfields.
  const auto as_written = [this](const recordstore::FieldSlot& slot, std::string& text) {
    text.clear();
    if (!recordstore::AppendSlotFieldText(slot, subfield_store_, text, true)) return false;
    if (state_.charset.utf8_output && text.find(recordstore::kUtf8RightHalfRing) != std::string::npos) {
      text = recordstore::ReplaceCharacters(text, recordstore::kUtf8RightHalfRing,
                                            recordstore::kUtf8ModifierApostrophe);
    }
    return true;
  };
  // Until the 001 is read the text compared with is "" (see
  // repeats_the_001): an 035 left with nothing past its code that the record
  // writes before its 001, or in a record that writes none, repeats it.
  std::string& text = written_field_text_;
  std::vector<int> empty_before_001;
  std::string the_001;
  bool found = false;
  std::size_t steps = 0;
  for (int f = table_.first_field; f != kNone && !found && steps < table_.slots.size(); ++steps) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    const int n = f;
    f = slot.next_field;
    if (slot.deleted) continue;
    if (recordstore::TagIs(slot.tag, "035")) {
      if (as_written(slot, text) && text.size() <= 2) empty_before_001.push_back(n);
      continue;
    }
    if (!recordstore::TagIs(slot.tag, "001") || !as_written(slot, the_001)) continue;
    found = !the_001.empty() && the_001.find(recordstore::kSubfieldDelimiter) == std::string::npos;
  }
  const auto take = [this](int n) {
    table_.slots[static_cast<std::size_t>(n)].deleted = true;
    ++table_.order_changes;
    repeats_of_001_read_.push_back(n);
  };
  for (const int n : empty_before_001) take(n);
  if (!found) return;
  for (int n = 0; n < table_.field_count; ++n) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(n)];
    if (slot.deleted || !recordstore::TagIs(slot.tag, "035") || !as_written(slot, text) ||
        !repeats(the_001, text)) {
      continue;
    }
    take(n);
  }
}

void Utf8MarcRecordClass::CheckSequenceNumbers() {
  // Called once a record read: a field whose subfields are in a row and
  // that the next slot follows costs a step of two tests.
  const int count = table_.field_count;
  const recordstore::FieldSlot* const slots = table_.slots.data();
  for (int i = 0; i < count; ++i) {
    const recordstore::FieldSlot& slot = slots[i];
    // Subfields kept in a row, as a read files them, follow each other
    // up to the row's last: only kept links can step elsewhere.
    if (slot.subfield_links_kept) [[unlikely]] {
      for (int j = 0; j < slot.subfield_top && static_cast<std::size_t>(j) < slot.subfields.size(); ++j) {
        const int next = recordstore::NextSubfield(slot, j);
        if (next == kNone) break;
        if (next != j + 1) {
          state_.marc_record_modified = true;
          return;
        }
      }
    }
    const int next_field = slot.next_field;
    if (next_field != i + 1) {
      // The last field in order ends the walk.
      if (next_field != kNone) state_.marc_record_modified = true;
      return;
    }
  }
}

}  // namespace marc
