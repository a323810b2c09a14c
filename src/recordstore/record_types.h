#pragma once

// Plain data of the record object: the field table with its slots and
// subfield elements, the two cursors, and the record's own state. The record
// object's members read and write these directly; the free functions of the
// record store take them as arguments.

#include <cstdint>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marc::recordstore {

// MARC structural characters, the same octet in MARC-8 and UTF-8 records.
inline constexpr char kSubfieldDelimiter = '\x1F';
inline constexpr char kFieldTerminator = '\x1E';
inline constexpr char kRecordTerminator = '\x1D';
inline constexpr char kFillCharacter = '|';
inline constexpr char kEscape = '\x1B';

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Exactly three characters, each a digit.
inline bool IsThreeDigitTag(std::string_view tag) {
  return tag.size() == 3 && IsAsciiDigit(tag[0]) && IsAsciiDigit(tag[1]) && IsAsciiDigit(tag[2]);
}

// A tag a field of the record may have: exactly three ASCII letters or
// digits, as the record's structure and the MARCXML schema allow (the
// local fields CAT, LOW, SID that union catalogues export). A field of any
// other tag is not held: a read drops its entry, an add adds nothing.
inline bool IsFieldTag(std::string_view tag) {
  const auto letter_or_digit = [](char c) { return IsAsciiDigit(c) || IsAsciiLetter(c); };
  return tag.size() == 3 && letter_or_digit(tag[0]) && letter_or_digit(tag[1]) && letter_or_digit(tag[2]);
}

// A field tag that holds a letter. The field-order rules place such a field
// after every field of a tag of three digits unless a rule names it.
inline bool IsLetterTag(std::string_view tag) { return IsFieldTag(tag) && !IsThreeDigitTag(tag); }

// Splits a field's order key into the key proper and its linkage part.
inline constexpr std::string_view kLinkageMarker = "\x1F" "6";

// The empty text the accessors that give a reference give when there is
// nothing to give. Never changed.
inline const std::string kNoText;

// Index meaning "no field" or "no subfield".
inline constexpr int kNone = -1;

// Limits of ISO 2709 as MARC 21 uses it: four digits of field length, five
// of starting position, base address and record length.
inline constexpr std::size_t kMaxFieldLength = 9999;
inline constexpr std::size_t kMaxRecordLength = 99999;
inline constexpr std::size_t kLeaderLength = 24;
inline constexpr std::size_t kDirectoryEntryLength = 12;

// What writing a record in ISO 2709 comes to: its length in octets, and the
// first field longer than its directory entry can say (its tag and length;
// a length of 0 where every field fits).
struct WrittenSize {
  std::size_t record = 0;
  std::size_t long_field = 0;
  std::array<char, 3> long_field_tag{};  // every field written has a tag of three octets
};

// A length not known.
inline constexpr std::size_t kUnknownLength = static_cast<std::size_t>(-1);

// How the comparison forms of a subfield are to be made. The forms are made
// when first asked for, from the state that held when the subfield was
// stored, so that they read the same as if they had been made at once.
enum class FormRecipe : unsigned char {
  kFirstSubfield,   // the first subfield of a field, stored by SfdAdd
  kControlText,     // the text of a control field, replaced by SfdAdd
  kInsertedAfter,   // stored behind the current subfield
  kInsertedBefore,  // stored in front of the current subfield
};

// The state a subfield's comparison forms are made under besides its
// recipe and scheme, as noted when it is stored.
struct FormsMoment {
  char set = 'U';           // output set letter
  char format = 'B';        // record format letter; 0 for none
  bool authority = false;   // leader/06 is "z"
};

// The two comparison forms of a subfield.
struct SubfieldForms {
  std::string norm;
  std::string naco;
};

// Whether the octets of `text` lie within those of `owner`; an empty text
// lies nowhere.
inline bool LiesWithin(std::string_view text, std::string_view owner) {
  const std::less<const char*> before;
  return !text.empty() && !before(text.data(), owner.data()) &&
         !before(owner.data() + owner.size(), text.data() + text.size());
}

// One subfield of a field, in 10 octets. Its code and text are read through
// the record's SubfieldStore, its links through NextSubfield and
// PrevSubfield, its place in the subfield order through SubfieldOrderOf.
class SubfieldElement {
 public:
  bool Deleted() const { return Has(kDeleted); }
  void SetDeleted(bool value) { Set(kDeleted, value); }
  bool Boolean1() const { return Has(kBoolean1); }
  void SetBoolean1(bool value) { Set(kBoolean1, value); }
  bool Boolean2() const { return Has(kBoolean2); }
  void SetBoolean2(bool value) { Set(kBoolean2, value); }
  // The comparison forms made since the subfield was last stored.
  bool FormsReady() const { return Has(kFormsReady); }
  void SetFormsReady(bool value) { Set(kFormsReady, value); }

 private:
  friend class SubfieldStore;
  friend struct SubfieldOrders;
  enum Flag : std::uint8_t {
    kHasCode = 1,     // `code_` is the code; without it the code is ""
    kInRoom = 2,      // the text lies in the store's room, not the record
    kWide = 4,        // code and text lie in the room behind a WideHead
    kDeleted = 8,
    kBoolean1 = 16,
    kBoolean2 = 32,
    kFormsReady = 64,
  };
  // The low six bits of `order_` give the order element, the top two its
  // type.
  static constexpr std::uint8_t kOrderElementBits = 0x3F;
  static constexpr int kOrderTypeShift = 6;
  bool Has(Flag flag) const { return (flags_ & flag) != 0; }
  void Set(Flag flag, bool value) {
    flags_ = static_cast<std::uint8_t>(value ? flags_ | flag : flags_ & ~flag);
  }
  std::uint32_t Offset() const {
    std::uint32_t offset;
    std::memcpy(&offset, offset_, sizeof offset);
    return offset;
  }
  void SetOffset(std::uint32_t offset) { std::memcpy(offset_, &offset, sizeof offset); }
  // Where the text (or the WideHead) begins, in two halves: the element
  // needs an alignment of two octets only.
  std::uint16_t offset_[2] = {0, 0};
  std::uint16_t size_ = 0;  // the text's length, unless wide
  // Bit-fields of a wider type than char: storing them does not make the
  // compiler assume any other memory may have changed.
  std::uint16_t order_ : 8 = 1 | (2u << kOrderTypeShift);
  std::uint16_t note_ : 8 = 0;  // the store's note of how to make the forms
  char code_ = 0;
  std::uint8_t flags_ = 0;
};
static_assert(sizeof(SubfieldElement) == 10 && alignof(SubfieldElement) == 2);

// How the comparison forms of a subfield are to be made, as noted when it
// was stored.
struct FormsNote {
  FormRecipe recipe = FormRecipe::kFirstSubfield;
  char scheme = 'V';  // normalization scheme in force when stored
  FormsMoment moment;
  bool operator==(const FormsNote& other) const {
    return recipe == other.recipe && scheme == other.scheme && moment.set == other.moment.set &&
           moment.format == other.moment.format && moment.authority == other.moment.authority;
  }
};

struct FieldTable;

// Every text of one octet, by octet: the codes a record's subfields give by
// reference. Never changed once made.
inline const std::array<std::string, 256> kOneOctetTexts = [] {
  std::array<std::string, 256> texts;
  for (std::size_t c = 0; c < texts.size(); ++c) texts[c].assign(1, static_cast<char>(c));
  return texts;
}();

// The codes and texts of a record's subfield elements, and the notes their
// comparison forms are made by. A text read stays where it lies in the
// record's kept octets; any other is copied into a room of the store's,
// which grows with the texts stored since the record was read and is
// compacted when most of it is no longer used. A code of several octets or
// a text too long for an element's length lies in the room too, behind a
// head that gives both lengths.
class SubfieldStore {
 public:
  // `record` is the record's kept octets, `table` the fields whose elements
  // the room's compaction moves.
  SubfieldStore(const std::string& record, FieldTable& table) : record_(&record), table_(&table) {}
  SubfieldStore(const SubfieldStore&) = delete;
  SubfieldStore& operator=(const SubfieldStore&) = delete;

  std::string_view Code(const SubfieldElement& e) const {
    if (e.Has(SubfieldElement::kWide)) {
      const WideHead head = HeadOf(e);
      return std::string_view(room_.data() + e.Offset() + sizeof(WideHead), head.code_size);
    }
    return std::string_view(&e.code_, e.Has(SubfieldElement::kHasCode) ? 1 : 0);
  }
  // The code as a string, held until the next call for a code of several
  // octets; one of a single octet or none is held for ever.
  const std::string& CodeString(const SubfieldElement& e) const {
    if ((e.flags_ & (SubfieldElement::kHasCode | SubfieldElement::kWide)) == SubfieldElement::kHasCode) {
      return kOneOctetTexts[static_cast<unsigned char>(e.code_)];
    }
    return e.Has(SubfieldElement::kWide) ? LongCode(e) : kNoText;
  }
  std::string_view Text(const SubfieldElement& e) const {
    if (e.Has(SubfieldElement::kWide)) {
      const WideHead head = HeadOf(e);
      return std::string_view(room_.data() + e.Offset() + sizeof(WideHead) + head.code_size,
                              head.text_size);
    }
    const std::string& from = e.Has(SubfieldElement::kInRoom) ? room_ : *record_;
    return std::string_view(from.data() + e.Offset(), e.size_);
  }
  // The code of one octet and the text of an element neither deleted nor
  // wide, as Code and Text give them, read at once; false, `code` and `text`
  // untouched, for any other element.
  bool PlainSubfield(const SubfieldElement& e, char& code, std::string_view& text) const {
    constexpr auto kMask = SubfieldElement::kHasCode | SubfieldElement::kWide | SubfieldElement::kDeleted;
    if ((e.flags_ & kMask) != SubfieldElement::kHasCode) return false;
    code = e.code_;
    const std::string& from = e.Has(SubfieldElement::kInRoom) ? room_ : *record_;
    text = std::string_view(from.data() + e.Offset(), e.size_);
    return true;
  }
  // The code of one octet of an element neither deleted nor wide whose text
  // lies in the record's kept octets (or is empty), and where that text
  // begins there and its length, read at once; false, the others untouched,
  // for any other element.
  bool SubfieldInRecord(const SubfieldElement& e, char& code, std::size_t& offset, std::size_t& size) const {
    constexpr auto kMask = SubfieldElement::kHasCode | SubfieldElement::kWide | SubfieldElement::kDeleted |
                           SubfieldElement::kInRoom;
    if ((e.flags_ & kMask) != SubfieldElement::kHasCode) return false;
    code = e.code_;
    offset = e.Offset();
    size = e.size_;
    return true;
  }
  // Stores `code` and `text` as the element's. Either may be the store's own.
  void Set(SubfieldElement& e, std::string_view code, std::string_view text) {
    if (code.size() > 1 || text.size() > kMaxNarrowSize || WideNoted(e)) {
      SetWide(e, code, text);
      return;
    }
    e.flags_ = static_cast<std::uint8_t>(e.flags_ & ~(SubfieldElement::kHasCode | SubfieldElement::kWide));
    e.code_ = code.empty() ? '\0' : code.front();
    if (!code.empty()) e.flags_ |= SubfieldElement::kHasCode;
    PlaceText(e, text);
  }
  // Files a subfield read: `element` taken afresh, its code of one octet,
  // its text in the record, its forms noted under `note`, its place in the
  // subfield order already set. False, the element as it was, for a text
  // elsewhere or too long, or a note the element cannot hold.
  bool FileRead(SubfieldElement& e, char code, std::string_view text, std::uint16_t note) {
    if (text.size() > kMaxNarrowSize || record_->size() > kMaxOffset || note >= kWideNote ||
        (!text.empty() && !LiesWithin(text, *record_))) {
      return false;
    }
    e.SetOffset(text.empty() ? 0 : static_cast<std::uint32_t>(text.data() - record_->data()));
    e.size_ = static_cast<std::uint16_t>(text.size());
    e.note_ = static_cast<std::uint8_t>(note);
    e.code_ = code;
    e.flags_ = SubfieldElement::kHasCode;
    return true;
  }
  // Whether FileReadWithin may file every text that lies within `texts`
  // under either of two notes: the texts lie in the record, each within
  // reach of an element, and an element holds either note. Asked once for
  // all the subfields of a field read.
  bool CanFileReadWithin(std::string_view texts, std::uint16_t note, std::uint16_t other_note) const {
    return texts.size() <= kMaxNarrowSize && record_->size() <= kMaxOffset && note < kWideNote &&
           other_note < kWideNote && LiesWithin(texts, *record_);
  }
  // CanFileReadWithin but for the texts: what holds for every text of a
  // record held unchanged.
  bool CanFileReadUnder(std::uint16_t note, std::uint16_t other_note) const {
    return record_->size() <= kMaxOffset && note < kWideNote && other_note < kWideNote;
  }
  // CanFileReadWithin of the texts from `from` to `to` where
  // CanFileReadUnder holds.
  bool LiesInRecord(const char* from, const char* to) const {
    const std::less<const char*> before;
    const char* const data = record_->data();
    return before(from, to) && !before(from, data) && !before(data + record_->size(), to) &&
           static_cast<std::size_t>(to - from) <= kMaxNarrowSize;
  }
  // FileRead of a text (empty, or lying within texts that CanFileReadWithin
  // accepted) under a note it accepted, without asking again.
  void FileReadWithin(SubfieldElement& e, char code, std::string_view text, std::uint16_t note) {
    e.SetOffset(text.empty() ? 0 : static_cast<std::uint32_t>(text.data() - record_->data()));
    e.size_ = static_cast<std::uint16_t>(text.size());
    e.note_ = static_cast<std::uint8_t>(note);
    e.code_ = code;
    e.flags_ = SubfieldElement::kHasCode;
  }
  // The element FileReadWithin makes of a text of `size` octets at `offset`
  // in the record (0 for an empty text), its order octet `order` given:
  // made in one piece, for the many subfields of a field read.
  static SubfieldElement ReadElement(std::uint32_t offset, std::size_t size, char code,
                                     std::uint8_t order, std::uint16_t note) {
    SubfieldElement e;
    e.SetOffset(offset);
    e.size_ = static_cast<std::uint16_t>(size);
    e.order_ = order;
    e.note_ = static_cast<std::uint8_t>(note);
    e.code_ = code;
    e.flags_ = SubfieldElement::kHasCode;
    return e;
  }
  // Where the record's kept octets begin: a text read lies at its offset
  // from here.
  const char* RecordData() const { return record_->data(); }
  // SetText of a text that lies neither in the record nor in the room.
  void SetOwnText(SubfieldElement& e, std::string_view text) {
    if (text.empty() || text.size() > kMaxNarrowSize || e.Has(SubfieldElement::kWide)) {
      SetText(e, text);
      return;
    }
    const std::size_t at = RoomFor(text.size(), {});
    room_.append(text.data(), text.size());
    e.Set(SubfieldElement::kInRoom, true);
    e.SetOffset(static_cast<std::uint32_t>(at));
    e.size_ = static_cast<std::uint16_t>(text.size());
  }
  // Appends `texts`, several texts one after the other, to the room, for
  // elements to take with TakeRoomText; where they begin. The room must not
  // be compacted before every one is taken (see keep_offsets).
  std::size_t AppendRoomTexts(std::string_view texts) {
    const std::size_t at = RoomFor(texts.size(), {});
    room_.append(texts.data(), texts.size());
    return at;
  }
  // Gives `e` the `size` octets at `at` in the room as its text, its code
  // kept. False, the element as it was, for a text to store with
  // SetOwnText instead: empty, too long, or of a wide element.
  bool TakeRoomText(SubfieldElement& e, std::size_t at, std::size_t size) {
    if (size == 0 || size > kMaxNarrowSize || e.Has(SubfieldElement::kWide)) return false;
    e.Set(SubfieldElement::kInRoom, true);
    e.SetOffset(static_cast<std::uint32_t>(at));
    e.size_ = static_cast<std::uint16_t>(size);
    return true;
  }
  // Stores `text` as the element's, its code kept.
  void SetText(SubfieldElement& e, std::string_view text) {
    if (e.Has(SubfieldElement::kWide) || text.size() > kMaxNarrowSize) {
      const std::string code(Code(e));
      SetWide(e, code, text);
      return;
    }
    PlaceText(e, text);
  }
  // The note the element's comparison forms are made by.
  FormsNote Note(const SubfieldElement& e) const {
    const std::size_t number = NoteNumberOf(e);
    return number < notes_.size() ? notes_[number] : FormsNote();
  }
  void SetNote(SubfieldElement& e, FormRecipe recipe, char scheme, const FormsMoment& moment) {
    SetNote(e, NoteNumber(recipe, scheme, moment));
  }
  // The number of a note, for storing it in many subfields with SetNote.
  std::uint16_t NoteNumber(FormRecipe recipe, char scheme, const FormsMoment& moment) {
    FormsNote note;
    note.recipe = recipe;
    note.scheme = scheme;
    note.moment = moment;
    // The subfields of a record are stored under few notes, mostly the one
    // of the subfield stored before.
    if (last_note_ < notes_.size() && notes_[last_note_] == note) {
      return static_cast<std::uint16_t>(last_note_);
    }
    if (other_note_ < notes_.size() && notes_[other_note_] == note) {
      std::swap(last_note_, other_note_);
      return static_cast<std::uint16_t>(last_note_);
    }
    other_note_ = last_note_;
    return static_cast<std::uint16_t>(NoteIndex(note));
  }
  // NoteNumber of the note of a field's first subfield stored by a split
  // (FormRecipe::kFirstSubfield, scheme 'V') into `first`, and of the note
  // of the subfields behind it (FormRecipe::kInsertedAfter, `scheme`) into
  // `later`. A note keeps its number until the notes are forgotten: the two
  // are looked up once for the fields filed under the same moment.
  void SplitNoteNumbers(char scheme, const FormsMoment& moment, std::uint16_t& first,
                        std::uint16_t& later) {
    const std::uint32_t asked = static_cast<std::uint32_t>(static_cast<unsigned char>(scheme)) |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(moment.set)) << 8 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(moment.format)) << 16 |
                                static_cast<std::uint32_t>(moment.authority ? 1 : 0) << 24 | 1u << 25;
    if (asked != split_notes_asked_) {
      split_first_note_ = NoteNumber(FormRecipe::kFirstSubfield, 'V', moment);
      split_later_note_ = NoteNumber(FormRecipe::kInsertedAfter, scheme, moment);
      split_notes_asked_ = asked;
    }
    first = split_first_note_;
    later = split_later_note_;
  }
  std::uint16_t NoteNumberOf(const SubfieldElement& e) const {
    if (e.note_ != kWideNote) return e.note_;
    return WideNoted(e) ? static_cast<std::uint16_t>(HeadOf(e).note) : kNoNote;
  }
  void SetNote(SubfieldElement& e, std::uint16_t number) {
    e.Set(SubfieldElement::kFormsReady, false);
    if (number < kWideNote) {
      e.note_ = static_cast<std::uint8_t>(number);
      return;
    }
    SetWideNote(e, number);
  }
  // Forgets every text stored: the record's fields are emptied. The notes
  // keep their numbers while they are few, as the records read one after
  // another are mostly filed under the same few; past kKeptNotes they are
  // forgotten too, and NotesRenumbered tells so.
  void Empty() {
    room_.clear();
    compacted_size_ = 0;
    ForgetRoomLookedAt();
    if (notes_.size() <= kKeptNotes) return;
    notes_.assign(1, FormsNote());
    last_note_ = 0;
    other_note_ = 0;
    split_notes_asked_ = 0;
    ++notes_renumbered_;
  }
  // How many times the notes were forgotten: a note number asked for stays
  // that note's while this stays.
  std::uint32_t NotesRenumbered() const { return notes_renumbered_; }
  // Whether `text` lies in the room, where storing a text can move it.
  bool HoldsText(std::string_view text) const { return LiesWithin(text, room_); }
  // False only when no element's text can designate a G1 set of MARC-8:
  // neither the record's kept octets nor the room, where every text lies,
  // holds an escape sequence that could (see convert::Marc8MayDesignateG1Set).
  // The room is looked through once, as it grows.
  bool MayDesignateG1Set() const;
  // While set, the room is not compacted: a copy of a slot taken to be put
  // back keeps the offsets of its elements.
  bool keep_offsets = false;
  // Compacts the room now if storing a text would: called before the room
  // is kept from compaction for a while, so that holds one after another
  // do not keep it from compaction for ever.
  void CompactIfDue() {
    if (CompactionDue(room_.size())) Compact();
  }

 private:
  // A wide element's code and text lie behind this in the room; so does
  // the number of its note when that is too great for the element.
  struct WideHead {
    std::uint32_t code_size;
    std::uint32_t text_size;
    std::uint32_t note;
  };
  static constexpr std::size_t kMaxNarrowSize = 0xFFFF;
  // The note of an element whose note number is in its WideHead; the
  // numbers below it are held in the element. A record's subfields are
  // stored under a few notes, unless the settings the forms depend on keep
  // changing between edits.
  static constexpr std::uint8_t kWideNote = 0xFF;
  // The note of an element that has none: that of a subfield never stored.
  static constexpr std::uint16_t kNoNote = 0;
  // Below this the room is never compacted.
  static constexpr std::size_t kCompactionFloor = 1 << 16;
  // The most notes Empty keeps: well below kWideNote, so that every note
  // kept stays one an element holds.
  static constexpr std::size_t kKeptNotes = 64;
  WideHead HeadOf(const SubfieldElement& e) const {
    WideHead head;
    std::memcpy(&head, room_.data() + e.Offset(), sizeof head);
    return head;
  }
  static bool WideNoted(const SubfieldElement& e) {
    return e.note_ == kWideNote && e.Has(SubfieldElement::kWide);
  }
  void PlaceText(SubfieldElement& e, std::string_view text) {
    if (text.empty()) {
      e.Set(SubfieldElement::kInRoom, false);
      e.SetOffset(0);
      e.size_ = 0;
      return;
    }
    if (LiesWithin(text, *record_) && record_->size() <= kMaxOffset) {
      e.Set(SubfieldElement::kInRoom, false);
      e.SetOffset(static_cast<std::uint32_t>(text.data() - record_->data()));
      e.size_ = static_cast<std::uint16_t>(text.size());
      return;
    }
    const std::size_t at = RoomFor(text.size(), text);
    room_.append(text.data(), text.size());
    e.Set(SubfieldElement::kInRoom, true);
    e.SetOffset(static_cast<std::uint32_t>(at));
    e.size_ = static_cast<std::uint16_t>(text.size());
  }
  // Stores the element wide, its note kept.
  void SetWide(SubfieldElement& e, std::string_view code, std::string_view text) {
    SetWide(e, code, text, NoteNumberOf(e));
  }
  // Stores the element wide under note `note`.
  void SetWide(SubfieldElement& e, std::string_view code, std::string_view text, std::uint16_t note);
  void SetWideNote(SubfieldElement& e, std::uint16_t note);
  const std::string& LongCode(const SubfieldElement& e) const;
  // Where `size` more octets go in the room: its end, after a compaction
  // when the room has grown well past what was live at the last one. A
  // `text` of the room's own is never moved by it.
  std::size_t RoomFor(std::size_t size, std::string_view text);
  // Whether a room grown to `end` octets is compacted.
  bool CompactionDue(std::size_t end) const {
    return !keep_offsets && end > kCompactionFloor && end > 2 * compacted_size_ + kCompactionFloor;
  }
  void Compact();
  std::size_t NoteIndex(const FormsNote& note);
  static constexpr std::size_t kMaxOffset = 0xFFFFFFFF;

  const std::string* record_;
  FieldTable* table_;
  void ForgetRoomLookedAt() const {
    room_looked_at_ = 0;
    room_may_designate_g1_ = false;
  }

  std::string room_;
  std::size_t compacted_size_ = 0;
  // How much of the room MayDesignateG1Set looked through, and what it found.
  mutable std::size_t room_looked_at_ = 0;
  mutable bool room_may_designate_g1_ = false;
  std::vector<FormsNote> notes_{FormsNote()};
  std::size_t last_note_ = 0;
  std::size_t other_note_ = 0;
  // What SplitNoteNumbers was asked last (0 for nothing since the notes
  // were last forgotten) and its answers.
  std::uint32_t split_notes_asked_ = 0;
  std::uint32_t notes_renumbered_ = 0;
  std::uint16_t split_first_note_ = 0;
  std::uint16_t split_later_note_ = 0;
  mutable std::string long_code_;
};

struct FieldSlot {
  std::string tag;
  std::string indicators;
  bool is_control = false;
  // The deleted copy a field filed again left in its slot. While the table
  // has room a move leaves one; where it is full the field is filed again
  // in its own slot and leaves none. So that the same edits give the same
  // record either way, such a copy stands outside record order: no field
  // links to it, and no walk, placement, in-place test or shift meets it.
  // It keeps the links it had, so that a step from it goes on where the
  // field stood. (Beside is_control: a slot taken again clears both in one
  // store.)
  bool moved_away = false;
  std::string order_key;
  std::string linkage_key;
  bool changed = true;
  bool deleted = false;
  bool boolean1 = false;
  bool boolean2 = false;
  // Where the field's entry stands in the directory of the record read
  // (RecordState::directory_text), for a field filed from it; kNone for any
  // other. The entry's text is taken from there when asked for.
  int directory_entry_at = kNone;
  // The field was filed by a read from a text of ASCII octets alone, so that
  // its codes and texts as read hold no other. A fact of the field as read,
  // asked for only while that read decomposes its fields (see
  // Utf8MarcRecordClass::fields_as_read_), before any of them is rebuilt.
  bool ascii_as_read = false;
  int next_field = kNone;
  int prev_field = kNone;
  int first_subfield = kNone;
  int last_subfield = kNone;
  int subfield_bound = 0;
  int subfield_top = kNone;
  std::vector<SubfieldElement> subfields;
  // Subfield order. A field read has its elements 0 to subfield_row_last
  // in order one after the other, and no links are kept for it; the first
  // change that breaks that row keeps a link pair for every element here
  // (subfield_links_kept), until the field's subfields are filed afresh.
  // A field holds at most 32,768 elements, so a link fits in 16 bits.
  struct SubfieldLink {
    std::int16_t next = kNone;
    std::int16_t prev = kNone;
  };
  std::vector<SubfieldLink> subfield_links;
  int subfield_row_last = kNone;
  bool subfield_links_kept = false;
  // A field whose subfields a read put in order keeps that order as a list
  // of its elements (subfield_order_listed, with subfield_links_kept),
  // each as its step from the one before: mostly one octet an element
  // instead of a link pair (see SubfieldLinks::KeepList). The first change
  // of a link turns the list into link pairs. A step looks for its element
  // where the step before ended (the hint: an element and the place of its
  // step), so a walk finds each at once.
  bool subfield_order_listed = false;
  mutable std::uint16_t subfield_order_hint_element = 0;
  std::vector<std::int8_t> subfield_order_list;
  // The order elements too great for an element to hold, by element: the
  // place of each element whose own says it is wide.
  std::vector<int> wide_order_elements;
  // The comparison forms of the elements, by element, made when first
  // asked for: most subfields read are never compared.
  std::vector<SubfieldForms> subfield_forms;
  // Elements 0 to subfield_top coded "t": lets an insertion behind the last
  // subfield know whether a title subfield precedes it without a walk.
  int title_codes = 0;
  // The place of the hint's step in subfield_order_list (here, where the
  // slot has room for it).
  mutable std::uint32_t subfield_order_hint_at = 0;
};

// The subfield order of a field's elements: every read of a link goes
// through NextSubfield and PrevSubfield, every change through
// SetSubfieldLinks and the linking helpers built on it.
struct SubfieldLinks {
  // The links the row gives element `i`.
  static int RowNext(const FieldSlot& slot, int i) {
    return i >= 0 && i < slot.subfield_row_last ? i + 1 : kNone;
  }
  static int RowPrev(const FieldSlot& slot, int i) {
    return i > 0 && i <= slot.subfield_row_last ? i - 1 : kNone;
  }
  static int Next(const FieldSlot& slot, int i) {
    if (!slot.subfield_links_kept) return RowNext(slot, i);
    if (slot.subfield_order_listed) return ListStep(slot, i, true);
    const auto at = static_cast<std::size_t>(i);
    return at < slot.subfield_links.size() ? slot.subfield_links[at].next : kNone;
  }
  static int Prev(const FieldSlot& slot, int i) {
    if (!slot.subfield_links_kept) return RowPrev(slot, i);
    if (slot.subfield_order_listed) return ListStep(slot, i, false);
    const auto at = static_cast<std::size_t>(i);
    return at < slot.subfield_links.size() ? slot.subfield_links[at].prev : kNone;
  }
  // The order list holds, for each element in order, its step from the
  // element before (from 0 for the first): one octet from -127 to 127, or
  // kLongStep, the step in two octets (low first) and kLongStep again, so
  // that the list reads both ways.
  static constexpr std::int8_t kLongStep = -128;
  static constexpr std::size_t kLongStepSize = 4;
  // A field of no more elements than this has no long step.
  static constexpr int kShortStepElements = 128;
  // The step held at `at`, the first octet of one.
  static int StepAt(const std::vector<std::int8_t>& list, std::size_t at) {
    if (list[at] != kLongStep) return list[at];
    const auto low = static_cast<std::uint8_t>(list[at + 1]);
    const auto high = static_cast<std::uint8_t>(list[at + 2]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
  }
  static std::size_t StepSize(const std::vector<std::int8_t>& list, std::size_t at) {
    return list[at] == kLongStep ? kLongStepSize : 1;
  }
  // The element after (before) element `i` in the field's order list; kNone
  // for none, and for an element not in the list.
  static int ListStep(const FieldSlot& slot, int i, bool forward) {
    const std::vector<std::int8_t>& list = slot.subfield_order_list;
    const std::size_t size = list.size();
    std::size_t at = slot.subfield_order_hint_at;
    if (at >= size || slot.subfield_order_hint_element != i) {
      // The element is looked for from the first.
      int element = 0;
      for (at = 0; at < size; at += StepSize(list, at)) {
        element += StepAt(list, at);
        if (element == i) break;
      }
      if (at >= size) return kNone;
    }
    int element = i;
    if (forward) {
      const std::size_t next = at + StepSize(list, at);
      if (next >= size) {
        Hint(slot, i, at);
        return kNone;
      }
      element += StepAt(list, next);
      at = next;
    } else {
      if (at == 0) {
        Hint(slot, i, at);
        return kNone;
      }
      element -= StepAt(list, at);
      at -= list[at - 1] == kLongStep ? kLongStepSize : 1;
    }
    Hint(slot, element, at);
    return element;
  }
  static void Hint(const FieldSlot& slot, int element, std::size_t at) {
    slot.subfield_order_hint_element = static_cast<std::uint16_t>(element);
    slot.subfield_order_hint_at = static_cast<std::uint32_t>(at);
  }
  // The field's elements in the order `order` gives them, every one an
  // element of the field, kept as its order list.
  static void KeepList(FieldSlot& slot, std::span<const std::uint16_t> order);
  // No order kept beyond the row.
  static void ForgetKept(FieldSlot& slot) {
    if (!slot.subfield_links_kept) return;
    slot.subfield_links_kept = false;
    slot.subfield_links.clear();
    slot.subfield_order_listed = false;
    slot.subfield_order_list.clear();
  }
  // The kept link pair of element `i`, the row's (or the list's) links
  // kept first when none are kept yet.
  static FieldSlot::SubfieldLink& Kept(FieldSlot& slot, int i) {
    if (slot.subfield_order_listed) {
      const std::vector<std::int8_t>& list = slot.subfield_order_list;
      slot.subfield_links.assign(slot.subfields.size(), FieldSlot::SubfieldLink());
      int before = kNone;
      int element = 0;
      for (std::size_t at = 0; at < list.size(); at += StepSize(list, at)) {
        element += StepAt(list, at);
        slot.subfield_links[static_cast<std::size_t>(element)].prev = static_cast<std::int16_t>(before);
        if (before != kNone) {
          slot.subfield_links[static_cast<std::size_t>(before)].next = static_cast<std::int16_t>(element);
        }
        before = element;
      }
      slot.subfield_order_listed = false;
      slot.subfield_order_list.clear();
    }
    if (!slot.subfield_links_kept) {
      slot.subfield_links.assign(slot.subfields.size(), FieldSlot::SubfieldLink());
      for (int k = 0; k <= slot.subfield_row_last; ++k) {
        slot.subfield_links[static_cast<std::size_t>(k)] = {static_cast<std::int16_t>(RowNext(slot, k)),
                                                            static_cast<std::int16_t>(RowPrev(slot, k))};
      }
      slot.subfield_links_kept = true;
    }
    const auto at = static_cast<std::size_t>(i);
    if (at >= slot.subfield_links.size()) {
      slot.subfield_links.resize(std::max(at + 1, slot.subfields.size()));
    }
    return slot.subfield_links[at];
  }
  static void SetNext(FieldSlot& slot, int i, int next) {
    if (!slot.subfield_links_kept && next == RowNext(slot, i)) return;
    Kept(slot, i).next = static_cast<std::int16_t>(next);
  }
  static void SetPrev(FieldSlot& slot, int i, int prev) {
    if (!slot.subfield_links_kept && prev == RowPrev(slot, i)) return;
    Kept(slot, i).prev = static_cast<std::int16_t>(prev);
  }
};

// The element after (before) element `i` of `slot` in subfield order;
// kNone for none. `i` must name an element of the slot.
inline int NextSubfield(const FieldSlot& slot, int i) { return SubfieldLinks::Next(slot, i); }
inline int PrevSubfield(const FieldSlot& slot, int i) { return SubfieldLinks::Prev(slot, i); }
inline void SetNextSubfield(FieldSlot& slot, int i, int next) { SubfieldLinks::SetNext(slot, i, next); }
inline void SetPrevSubfield(FieldSlot& slot, int i, int prev) { SubfieldLinks::SetPrev(slot, i, prev); }

// No subfield in order: the field's subfields are about to be filed afresh.
inline void EmptySubfieldOrder(FieldSlot& slot) {
  slot.first_subfield = kNone;
  slot.last_subfield = kNone;
  SubfieldLinks::ForgetKept(slot);
  slot.subfield_row_last = kNone;
}

// Reuses a slot and the storage of its texts and subfields: the room for
// subfields made for an earlier field stays room for this one. Its texts
// are left to the caller.
inline FieldSlot& StartSlotAfresh(FieldSlot& slot) {
  slot.is_control = false;
  slot.moved_away = false;
  slot.changed = true;
  slot.deleted = false;
  slot.boolean1 = false;
  slot.boolean2 = false;
  slot.directory_entry_at = kNone;
  slot.ascii_as_read = false;
  slot.next_field = kNone;
  slot.prev_field = kNone;
  EmptySubfieldOrder(slot);
  slot.subfield_top = kNone;
  slot.title_codes = 0;
  return slot;
}

// Elements 0 to `last` in order one after the other, as a field read files
// them; the field holds no other element in order.
inline void SubfieldOrderInRow(FieldSlot& slot, int last) {
  SubfieldLinks::ForgetKept(slot);
  slot.subfield_row_last = last;
  slot.first_subfield = last >= 0 ? 0 : kNone;
  slot.last_subfield = last;
}

// The place of element `i` of `slot` in its tag's subfield order.
struct SubfieldOrders {
  // An element holds an order element below this; the slot holds the others.
  static constexpr int kWideElement = SubfieldElement::kOrderElementBits;
  // The order octet of an element below kWideElement.
  static std::uint8_t Octet(int element, int type) {
    return static_cast<std::uint8_t>(element | ((type & 3) << SubfieldElement::kOrderTypeShift));
  }
  [[gnu::always_inline]] static void Set(FieldSlot& slot, int i, int element, int type) {
    SubfieldElement& e = slot.subfields[static_cast<std::size_t>(i)];
    const bool wide = element < 0 || element >= kWideElement;
    e.order_ = Octet(wide ? kWideElement : element, type);
    if (!wide) return;
    std::vector<int>& elements = slot.wide_order_elements;
    const auto at = static_cast<std::size_t>(i);
    if (elements.size() <= at) elements.resize(at + 1);
    elements[at] = element;
  }
  static int Element(const FieldSlot& slot, int i) {
    const int element = slot.subfields[static_cast<std::size_t>(i)].order_ & kWideElement;
    const auto at = static_cast<std::size_t>(i);
    return element != kWideElement || at >= slot.wide_order_elements.size() ? element
                                                                            : slot.wide_order_elements[at];
  }
  static int Type(const FieldSlot& slot, int i) {
    return slot.subfields[static_cast<std::size_t>(i)].order_ >> SubfieldElement::kOrderTypeShift;
  }
};
// Called for every subfield filed: without a call.
[[gnu::always_inline]] inline void SetSubfieldOrder(FieldSlot& slot, int i, int element, int type) {
  SubfieldOrders::Set(slot, i, element, type);
}
inline int SubfieldOrderElement(const FieldSlot& slot, int i) { return SubfieldOrders::Element(slot, i); }
inline int SubfieldOrderType(const FieldSlot& slot, int i) { return SubfieldOrders::Type(slot, i); }

// The elements of `slot` in use, 0 to subfield_top: those past it are left
// from an earlier field for reuse, their views into a record no longer held.
inline std::span<const SubfieldElement> SubfieldsInUse(const FieldSlot& slot) {
  const auto count = static_cast<std::size_t>(slot.subfield_top + 1);
  return std::span<const SubfieldElement>(slot.subfields.data(), std::min(count, slot.subfields.size()));
}

// What one walk of the placement of a field by its key learned, for the
// walks after it: the field placed, and the field from which on a later
// walk must look (every field before it was passed by that walk).
struct PlacementHint {
  int placed = kNone;
  int resume = kNone;
  // FieldTable::order_changes after the placement; the hint holds only
  // while no other change has come since.
  std::uint64_t changes = 0;
  // The walk passed deleted fields by, as the placement of a field being
  // read does: a walk that counts them cannot go on from where it stopped.
  bool deleted_passed = false;
};

struct FieldTable {
  std::vector<FieldSlot> slots;
  int field_count = 0;
  int first_field = kNone;
  int last_field = kNone;
  int fld008_index = kNone;
  // No field added since the table was emptied has a greater order key than
  // this (keys of later deleted or rebuilt fields may be below it): a new
  // field whose key is not below it goes to the end without a walk.
  std::string highest_order_key;
  // Counts the changes to the links, order keys, linkage keys and deletion
  // flags of the fields in record order; a field appended at the end does
  // not count, as it leaves the fields before it as they were.
  std::uint64_t order_changes = 0;
  // The last walks of the placement by key and by linkage, so that fields
  // coming in key order, or in runs of equal keys, are placed without a
  // walk from the first field each time.
  PlacementHint key_hint;
  PlacementHint linkage_hint;
  // How many fields were added, each in a slot of its own: while the table
  // has room a new one, where it is full that of a copy a move left
  // (FieldSlot::moved_away).
  std::uint64_t slots_taken = 0;
  // Where the table is full, no slot below this one holds such a copy.
  int reusable_from = 0;
};

// One field of a record being read as its directory gives it: views into
// the record, the text without its terminator.
struct Iso2709Field {
  std::string_view entry;
  std::string_view tag;
  std::string_view text;
};

// One subfield of a field text as the split gives it: its code (one octet
// or none) and its text, views into the field text. A field being split
// keeps one for each of its subfields while they are filed, so they are
// held in 16 octets: where the code stands, and the text as an offset from
// there and a length. Only a text that SplitSubfield::Fits can be split.
class SplitSubfield {
 public:
  static bool Fits(std::string_view field_text) { return field_text.size() <= 0x7FFFFFFF; }
  // `code` and `text` lie in that order in a field text that fits.
  SplitSubfield(std::string_view code, std::string_view text)
      : code_at_(code.data()),
        text_offset_(static_cast<std::uint32_t>(text.data() - code.data())),
        text_size_(static_cast<std::uint32_t>(text.size()) & 0x7FFFFFFFu),
        code_size_(code.empty() ? 0u : 1u) {}
  std::string_view code() const { return {code_at_, code_size_}; }
  std::string_view text() const { return {code_at_ + text_offset_, text_size_}; }

 private:
  const char* code_at_;
  std::uint32_t text_offset_;
  std::uint32_t text_size_ : 31;
  std::uint32_t code_size_ : 1;
};
static_assert(sizeof(SplitSubfield) == 16);

struct FieldCursor {
  int fld_pointer = kNone;
  bool fld_was_found = false;
  bool before_first_field = false;
  bool after_last_field = false;
  std::string find_tag_list;
  std::string find_field_text;
};

struct SubfieldCursor {
  int sfd_pointer = kNone;
  bool sfd_was_found = false;
  bool before_first_subfield = false;
  bool after_last_subfield = false;
  std::string find_code_list;
  std::string find_subfield_text;
};

struct CharacterSetState {
  std::string character_set_in = "U";  // the declared input set
  std::string input_letter;             // the set of the record read last
  std::string character_set_out = "U";  // also the set of every text in memory
  bool utf8_output = true;
  bool lc_flag = false;
  std::string character_encoding_scheme;
};

struct RecordOptions {
  bool remove_duplicate_oclc_numbers = false;
  bool remove_duplicative_035_fields = true;
  bool remove_oclc_alphabetic_prefix = false;
  bool oclc_numbers_have_leading_zeroes = false;
  bool rda_recast_502_fields = false;
  bool force_invalid_indicator_values = true;
  bool disable_utf8_decomposition = false;
  bool preserve_leading_numeric_subfields = false;
  bool australian_subdivision_practice = false;
  bool ignore_sfd_order = false;
  std::string sorting_indicator_for_653_field = "9";
  std::string national_authority_institutions = "DLC DNLM CMalG-V";
  // The codes as given, each compared in its own comparison form.
  std::string national_authority_codes = "DLC DNLM CMalG-V";
  std::string nuc;
  std::string nuc_patterns;
};

// Combining marks by their place and combining class, read by the
// character-set conversion and the display forms. A class is a three-digit
// text right behind its mark.
struct MarkLists {
  std::string marc8_marks_above;
  std::string marc8_marks_below;
  std::string utf8_marks_above;
  std::string utf8_marks_below;
  std::string marc8_mark_classes;
  std::string marc8_mark_list;
  std::string utf8_mark_classes;
};

// Everything of the record object besides the field table, the cursors and
// the order tables.
struct RecordState {
  // Record texts.
  std::string raw_record;
  std::string leader_text;
  std::string directory_text;
  std::string is_marc_message;
  // What the last read did not keep (MarcRecordInLosses).
  std::string read_losses;
  std::string default_leader = "00000n    2200000n  4500";

  // Format and character sets.
  std::string record_format_letter = "B";
  CharacterSetState charset;
  std::string normalization_scheme = "V";
  std::string eight_bit_set_letter = "V";
  bool is_authority = false;
  bool marc_record_translated = false;
  bool is_new_record = false;

  // Results and switches of the order checks and of reading.
  bool marc_record_modified = false;
  bool flds_out_of_order = false;
  bool subfields_out_of_order = false;
  bool fld_order_changed = false;
  bool sfd_order_changed = false;
  std::string flds_with_sfds_out_of_order;
  bool test_field_order = true;
  bool test_subfield_order = true;
  bool make_no_change = false;
  bool characters_decomposed = false;
  bool splitting = false;
  bool sfd_shift_in_progress = false;
  bool order_tables_changed = false;
  // Format groups (bit per group) whose order tables a record read has
  // prepared since the tables last changed: each group is prepared once, so
  // a record is filed alike whatever the object read before it.
  unsigned order_groups_prepared = 0;

  RecordOptions options;
  MarkLists marks;
  int fld008_length = 0;
  int count_with_stack = 0;
};

}  // namespace marc::recordstore
