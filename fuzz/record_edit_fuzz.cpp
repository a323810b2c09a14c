// Edits a record through the public members and writes it. The input is a
// record (up to its first 1D; without one, a new record) followed by a tape
// of edits: an octet naming the edit, then its operands, each text a length
// octet and that many octets, or from F8 on one of the record's own values
// (what FldTag, SfdCode, SfdText, FldText, FldInd or Leader gives), handed
// back as it is. The same tape is run on a twin object handed copies of
// those values, and the two records must come out alike. The written record
// must read back with every field written, hold no tag a read drops and no
// second 008 nor an indicator that is not an ASCII graphic character or a
// blank, and from the first read on writing is a fixed point: the
// record read and written again is written as it was. Among the edits are
// changes to tags no read keeps, and the 008 deleted or given another tag
// and then added again. Each input is edited under one of the order set-ups
// of the comparison of observables, chosen by the tape's first octet.
// A third object takes the same tape under another field order (the
// built-in orders where the set-up keeps fields in the order they come or
// reads them from instruction files, that order where it sets the built-in
// ones), so that a field rebuilt in its slot in one is filed again
// elsewhere in the other: wherever a rebuild starts from the same field in
// both and stays in one and moves in the other, it must store the same
// field. Every edit taken that changes what Get008Value gives (a change by
// position, ChangeFixedField, a subfield added, a field text or field
// changed, an 008 added, deleted or given another tag) is kept through a
// write and a read: the record read back gives the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_record.h"
#include "fuzz_set_ups.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_observables.h"
#include "util/clock.h"
#include "util/marc_error.h"

namespace {

// A length octet from here on names one of the record's own values.
constexpr unsigned kOwnValue = 0xF8;

// The operands of the edits, read off the tape; an exhausted tape gives
// zeros and empty texts. A value of the record is given as the accessor
// gives it (`own`): the references and views of FldTag, SfdCode and SfdText
// lie in the record, the others are held here for the edit; or, for the
// twin, as a copy held here.
class Tape {
 public:
  Tape(std::string_view octets, marc::Utf8MarcRecordClass& record, bool own)
      : octets_(octets), record_(record), own_(own) {}
  bool empty() const { return octets_.empty(); }
  // How many octets are left: two tapes read alike while they have the same.
  std::size_t Left() const { return octets_.size(); }
  // The next octet, left on the tape; 0 at its end.
  unsigned PeekOctet() const { return octets_.empty() ? 0 : static_cast<unsigned char>(octets_.front()); }
  // The values held for the operands of an edit live until the next one.
  void NextEdit() { held_.clear(); }
  unsigned Octet() {
    if (octets_.empty()) return 0;
    const auto octet = static_cast<unsigned char>(octets_.front());
    octets_.remove_prefix(1);
    return octet;
  }
  std::string_view Text() {
    const unsigned length = Octet();
    if (length >= kOwnValue) return OwnValue(length - kOwnValue);
    const std::size_t taken = std::min<std::size_t>(length, octets_.size());
    const std::string_view text = octets_.substr(0, taken);
    octets_.remove_prefix(taken);
    return text;
  }
  // A tag of three digits mostly, now and then one no read keeps (or one
  // of letters, which a read keeps), or any three octets (or the record's
  // own tag).
  std::string_view Tag() {
    static const char* const kTags[] = {"001", "008", "010", "020", "035", "040", "100", "130",
                                        "245", "246", "260", "500", "600", "650", "700", "880"};
    static const char* const kUnusualTags[] = {"5-0", "5 0",          "C-T", "5\xC3\xA9",
                                               "5\xE9" "0", "\xC3\xA9" "5", "50",  "CAT"};
    const unsigned pick = Octet();
    if (pick < 208) return kTags[pick % 16];
    if (pick < 240) return kUnusualTags[pick % 8];
    return Text().substr(0, 3);
  }

 private:
  std::string_view OwnValue(unsigned which) {
    marc::Utf8MarcRecordClass& r = record_;
    switch (which) {
      case 0: case 5: return Given(r.FldTag());
      case 1: return Given(r.SfdCode());
      case 2: case 6: return Given(r.SfdText());
      case 3: return Hold(r.FldText());
      case 4: return Hold(r.FldInd());
      default: return Hold(r.Leader());
    }
  }
  // A view into the record: as it is, or a copy for the twin.
  std::string_view Given(std::string_view value) {
    return own_ ? value : Hold(std::string(value));
  }
  std::string_view Hold(std::string value) { return held_.emplace_back(std::move(value)); }

  std::string_view octets_;
  marc::Utf8MarcRecordClass& record_;
  bool own_;
  std::deque<std::string> held_;
};

// How many undeleted fields of `r` with text, which are written, have the
// tag `tag`; the cursor stays.
int written_fields_tagged(marc::Utf8MarcRecordClass& r, std::string_view tag) {
  const int pointer = r.FldPointer();
  int count = 0;
  for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
    count += r.FldTag() == tag && !r.FldText().empty() ? 1 : 0;
  }
  r.SetFldPointer(pointer);
  return count;
}

// The edits that rebuild the current field from a tag, indicators and text.
bool rebuilds_field(unsigned which) {
  return which == 11 || which == 12 || which == 13 || which == 21 || which == 22 || which == 23 ||
         which == 26 || which == 31;
}

constexpr unsigned kEdits = 34;

void edit(marc::Utf8MarcRecordClass& r, Tape& tape) {
  tape.NextEdit();
  const unsigned which = tape.Octet() % kEdits;
  switch (which) {
    case 0: r.FldMoveFirst(tape.Octet() & 1); break;
    case 1: r.FldMoveNext(tape.Octet() & 1); break;
    case 2: r.FldMovePrev(tape.Octet() & 1); break;
    case 3: r.FldMoveLast(tape.Octet() & 1); break;
    case 4: r.SetFldPointer(static_cast<int>(tape.Octet()) - 1); break;
    case 5: r.SfdMoveFirst(); break;
    case 6: r.SfdMoveNext(); break;
    case 7: r.SfdMoveLast(); break;
    case 8: case 9: case 10: case 11: {
      using SubfieldEdit = void (marc::Utf8MarcRecordClass::*)(std::string_view, std::string_view);
      static constexpr SubfieldEdit kEdits[] = {
          &marc::Utf8MarcRecordClass::SfdAdd, &marc::Utf8MarcRecordClass::SfdInsertAfter,
          &marc::Utf8MarcRecordClass::SfdInsertBefore, &marc::Utf8MarcRecordClass::SfdChange};
      const std::string_view code = tape.Text();
      (r.*kEdits[which - 8])(code, tape.Text());
      break;
    }
    case 12: r.SetSfdCode(tape.Text()); break;
    case 13: r.SetSfdText(tape.Text()); break;
    case 14: r.SfdDelete(tape.Octet() & 1); break;
    case 15: r.SfdUndelete(); break;
    case 16: r.SfdShiftLeft(); break;
    case 17: r.SfdShiftRight(); break;
    case 18: {
      const std::string_view tag = tape.Tag();
      const std::string_view indicators = tape.Text();
      r.FldAdd(tag, indicators, tape.Text(), tape.Octet() % 8 == 0);
      break;
    }
    case 19: case 20: {
      const std::string_view tag = tape.Tag();
      const std::string_view indicators = tape.Text();
      if (which == 19) {
        r.FldInsertAfter(tag, indicators, tape.Text());
      } else {
        r.FldInsertBefore(tag, indicators, tape.Text());
      }
      break;
    }
    case 21: r.SetFldTag(tape.Tag()); break;
    case 22: r.SetFldInd(tape.Text()); break;
    case 23: r.SetFldText(tape.Text()); break;
    case 24: r.FldDelete(); break;
    case 25: r.FldUndelete(); break;
    case 26: {
      const std::string_view tag = tape.Tag();
      const std::string_view indicators = tape.Text();
      r.FldChange(tag, indicators, tape.Text());
      break;
    }
    case 27: r.FldShiftUp(); break;
    case 28: r.FldShiftDown(); break;
    case 29: {
      const int at = static_cast<int>(tape.Octet() % 24);
      r.ChangeLeaderValue(at, tape.Text());
      break;
    }
    case 30: {
      // From 240 on, a change of the current fixed field (the 008 when it
      // is current), up to past the end of an 008; else of the 008.
      const unsigned at = tape.Octet();
      if (at >= 240) {
        const int position = static_cast<int>(tape.Octet() % 48);
        const int length = static_cast<int>(tape.Octet() % 8);
        r.ChangeFixedField(position, length, tape.Text());
      } else {
        r.Change008Value(static_cast<int>(at % 40), tape.Text());
      }
      break;
    }
    case 31: {
      const std::string_view tag = tape.Tag();
      const std::string_view indicators = tape.Text();
      r.FldReset(tag, indicators, tape.Text());
      break;
    }
    case 32: {
      // The 008 gone, deleted or given another tag (in its slot or moved),
      // and an 008 added after it.
      if (r.FldFindFirst("008", "")) {
        const unsigned how = tape.Octet() % 3;
        if (how == 0) {
          r.FldDelete();
        } else if (how == 1) {
          r.SetFldTag(tape.Tag());
        } else {
          const std::string_view tag = tape.Tag();
          const std::string_view indicators = tape.Text();
          r.FldChange(tag, indicators, tape.Text());
        }
      }
      const std::string_view text = tape.Text();
      // A text holding a structural octet is refused; one holding a link
      // may name the 008 itself, which files the field as an 880; an empty
      // one adds an 008 that is not written.
      const bool an_008_added = !text.empty() && text.find_first_of("\x1D\x1E") == std::string_view::npos &&
                                text.find("\x1F" "6") == std::string_view::npos;
      r.FldAdd("008", "", text, false);
      // The 008 added is the record's, and the only one written.
      const int live_008s = written_fields_tagged(r, "008");
      if (live_008s > 1 || (an_008_added && live_008s != 1)) {
        FailWithRecords("an 008 added after the 008 went is not the record's one 008", {r.MarcRecordOut()});
      }
      break;
    }
    default: r.SfdMovePrev(); break;
  }
}

// Reads the record (or makes a new one) into `r` and runs the tape's edits
// on it; false when the record is refused.
// A tag a read keeps: three ASCII letters or digits.
bool is_kept_tag(std::string_view tag) {
  const auto letter_or_digit = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  return tag.size() == 3 && std::all_of(tag.begin(), tag.end(), letter_or_digit);
}

// The tags of the entries of a record IsWellFormedIso2709 takes, in the
// order of its directory.
std::vector<std::string_view> entry_tags(std::string_view record) {
  std::vector<std::string_view> tags;
  std::size_t base = 0;
  if (!ReadDigits(record, 12, 5, base)) return tags;
  for (std::size_t at = 24; at + 12 < base; at += 12) tags.push_back(record.substr(at, 3));
  return tags;
}

// Whether every data field of a record IsWellFormedIso2709 takes begins
// with two indicators that are ASCII graphic characters or blanks: any
// other octet (the delimiter, a control octet, an octet from 80 on) reads
// back as something else.
bool indicators_are_characters(std::string_view record) {
  std::size_t base = 0;
  if (!ReadDigits(record, 12, 5, base)) return true;
  for (std::size_t at = 24; at + 12 < base; at += 12) {
    std::size_t length = 0;
    std::size_t start = 0;
    if (record.substr(at, 2) == "00" || !ReadDigits(record, at + 3, 4, length) ||
        !ReadDigits(record, at + 7, 5, start)) {
      continue;
    }
    const std::string_view field = record.substr(base + start, length);
    for (std::size_t i = 0; i < 2 && i + 1 < field.size(); ++i) {
      const auto octet = static_cast<unsigned char>(field[i]);
      if (octet < 0x20 || octet > 0x7E) return false;
    }
  }
  return true;
}

// Whether a read may drop the field of `tag` by rule: the 035s, under the
// rules for OCLC numbers, and the 066, which a change of set writes anew.
bool dropped_by_rule(std::string_view tag) { return tag == "035" || tag == "066"; }

// How many fields `reader` holds after reading `record`; none for a record
// refused.
std::size_t fields_read(marc::Utf8MarcRecordClass& reader, std::string_view record) {
  reader.SetMarcRecordIn(record);
  std::size_t count = 0;
  for (bool more = reader.FldMoveTop() && reader.FldMoveNext(true); more; more = reader.FldMoveNext(true)) ++count;
  return count;
}

// The current field as a rebuild starts from it and as one leaves it, read
// through members that change nothing (a walk of the subfields would move
// the subfield cursor): its tag, indicators, text and deletion, the current
// subfield, and the leader and set that decide how a field is stored.
struct FieldState {
  bool on_field = false;
  std::string tag;
  std::string indicators;
  std::string text;
  bool deleted = false;
  int subfield = -1;
  std::string leader;
  std::string set;
  bool operator==(const FieldState&) const = default;
};

FieldState field_state(const marc::Utf8MarcRecordClass& r) {
  FieldState state;
  state.leader = r.Leader();
  state.set = r.CharacterSetOut();
  state.on_field = r.FldPointer() >= 0;
  if (!state.on_field) return state;
  state.tag = r.FldTag();
  state.indicators = r.FldInd();
  state.text = r.FldText();
  state.deleted = r.FldDeleted();
  state.subfield = r.SfdPointer();
  return state;
}

// Starts `r` on the input's record (or a new record); false when the record
// is refused.
bool start_record(marc::Utf8MarcRecordClass& r, std::string_view record, Tape& tape) {
  if (record.empty()) {
    r.SetMarcRecordIn("");
    const std::string_view type_and_level = tape.Text();
    r.NewRecord(type_and_level.substr(0, 1),
                type_and_level.substr(std::min<std::size_t>(1, type_and_level.size()), 1));
    return true;
  }
  r.SetMarcRecordIn(record);
  return r.IsMarcErrorText().empty();
}

// Whether an edit that starts from the same field in `r` and in `other`
// may store it otherwise for a reason outside the field: one refused as a
// second 008, where the other record had none live, or an 035 deleted for
// an OCLC number another 035 of its record holds.
bool stored_otherwise_by_record(const marc::Utf8MarcRecordClass& r, const marc::Utf8MarcRecordClass& other) {
  const auto second_008 = [](const marc::Utf8MarcRecordClass& o) {
    return o.IsMarcErrorText().ends_with("the record has an 008 already");
  };
  return second_008(r) || second_008(other);
}

// A field rebuilt from the same field by the same edit in `r` and in
// `other`, one of which may have filed it again elsewhere, is stored alike.
void expect_stored_alike(const marc::Utf8MarcRecordClass& r, const marc::Utf8MarcRecordClass& other) {
  if (stored_otherwise_by_record(r, other)) return;
  FieldState in_r = field_state(r);
  FieldState in_other = field_state(other);
  // The subfield cursor goes back to its index, whatever field that is.
  in_r.subfield = in_other.subfield = -1;
  if (in_r.tag == "035") in_r.deleted = in_other.deleted = false;
  if (in_r == in_other) return;
  const auto shown = [](const FieldState& f) {
    return f.tag + " [" + f.indicators + "] " + (f.deleted ? "deleted " : "") + f.text;
  };
  FailWithRecords("a field rebuilt in its slot and filed again elsewhere is stored otherwise",
                  {shown(in_r), shown(in_other)});
}

// Whether an 008 text is one this check holds to being read back as it is
// held: one of ASCII, which a read under another set or with its letters
// decomposed leaves as it is, and without a subfield delimiter, which a
// read takes for a subfield start in front or, before "6" and the 008's
// own tag, for a link that files the field as an 880.
bool plain_008(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\x1F'; });
}

// An edit that changed the record's 008 as Get008Value gives it: the record
// written and read by `reader` gives the same, unless an edit of the leader
// (`leader_edited`) changed the record's format or set, which decide what a
// read makes of its 008, or the 008 holds what a read under another set
// would translate. An 008 without text is not written, and read back is
// none (Get008Value gives blanks for one that holds no text at all). The
// write recasts notes and moves the cursors: `other`, which took the same
// edit, is written too, so that the two go on alike.
void expect_008_kept(marc::Utf8MarcRecordClass& r, marc::Utf8MarcRecordClass& reader, bool leader_edited,
                     marc::Utf8MarcRecordClass* other) {
  const std::string held = r.Get008Value(0, 40);
  const std::string written = r.MarcRecordOut();
  if (other != nullptr) other->MarcRecordOut();
  if (leader_edited || !plain_008(held) || written.empty()) return;
  const std::vector<std::string_view> tags = entry_tags(written);
  if (std::find(tags.begin(), tags.end(), "008") == tags.end() &&
      held.find_first_not_of(' ') == std::string::npos) {
    return;
  }
  reader.SetMarcRecordIn(written);
  if (!reader.IsMarcErrorText().empty()) return;
  const std::string read = reader.Get008Value(0, 40);
  if (read != held) {
    FailWithRecords("an edit of the 008 taken is not kept through a write and a read", {held, read, written});
  }
}

// Runs the tape's edits on `r`; with `other_order`, the same edits on that
// object too, step by step, checking each rebuild that starts from the same
// field in both. With `reader`, each edit that changes the 008 is checked
// (expect_008_kept).
bool run_edits(marc::Utf8MarcRecordClass& r, std::string_view record, std::string_view edits,
               bool own, marc::Utf8MarcRecordClass* other_order, marc::Utf8MarcRecordClass* reader) {
  Tape tape(edits, r, own);
  if (!start_record(r, record, tape)) return false;
  std::optional<Tape> other_tape;
  if (other_order != nullptr) {
    other_tape.emplace(edits, *other_order, true);
    if (!start_record(*other_order, record, *other_tape)) other_tape.reset();
  }
  bool leader_edited = false;
  for (int steps = 0; steps < 64 && !tape.empty(); ++steps) {
    const unsigned which = tape.PeekOctet() % kEdits;
    leader_edited = leader_edited || which == 29;
    const std::string held_008 = reader != nullptr ? r.Get008Value(0, 40) : std::string();
    // Deleted subfields, which the members read here do not show, would
    // tell two fields of the same text apart: from the first, no more.
    const bool compared = other_tape && rebuilds_field(which);
    const bool alike_before = compared && field_state(r) == field_state(*other_order) && field_state(r).on_field;
    const int slot = r.FldPointer();
    const int other_slot = other_order != nullptr ? other_order->FldPointer() : -1;
    bool threw = false;
    try {
      edit(r, tape);
    } catch (const marc::MarcError&) {
      // An edit the record cannot take is refused with the library's error.
      threw = true;
    }
    const bool changed_008 = reader != nullptr && r.Get008Value(0, 40) != held_008;
    if (!other_tape) {
      if (changed_008) expect_008_kept(r, *reader, leader_edited, nullptr);
      continue;
    }
    bool other_threw = false;
    try {
      edit(*other_order, *other_tape);
    } catch (const marc::MarcError&) {
      other_threw = true;
    }
    // Compared where the field stayed in its slot in one and was filed
    // again in a slot of its own in the other.
    const bool moved = r.FldPointer() != slot;
    const bool other_moved = other_order->FldPointer() != other_slot;
    if (alike_before && !threw && !other_threw && other_tape->Left() == tape.Left() && moved != other_moved) {
      expect_stored_alike(r, *other_order);
    }
    if (changed_008) expect_008_kept(r, *reader, leader_edited, other_order);
    if (other_tape->Left() != tape.Left() || which == 14 || which == 23) other_tape.reset();
  }
  return true;
}

// Per set-up, an object that takes the same edits under the other kind of
// field order. Made before the set-ups' objects apply theirs, which may
// store options in the settings that an object made later would read.
std::vector<marc::Utf8MarcRecordClass>& OtherOrderObjects() {
  static std::vector<marc::Utf8MarcRecordClass>* const objects = [] {
    FuzzRecord();  // the settings folder
    const auto set_ups = marc::testing::ObservableSetUps(MARC_FUZZ_ORDER_FOLDER);
    auto* made = new std::vector<marc::Utf8MarcRecordClass>(set_ups.size());
    FuzzSetUpReaders();
    for (std::size_t i = 0; i < set_ups.size(); ++i) {
      marc::Utf8MarcRecordClass& o = (*made)[i];
      // The subfield orders stay those of the set-up.
      const std::string_view name = set_ups[i].name;
      if (name == "built-in-orders") continue;  // fields as they come
      if (name == "marc8-out") {
        o.SetCharacterSetOut("M");
        continue;
      }
      // The instruction files' subfield orders under the built-in field
      // orders; any other set-up under the built-in orders.
      set_ups[i].apply(o);
      o.SetDefaultFldOrderBib();
      o.SetDefaultFldOrderAuth();
      o.SetDefaultFldOrderHold();
    }
    return made;
  }();
  return *objects;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\x1D');
  const std::string_view record =
      end == std::string_view::npos ? std::string_view() : input.substr(0, end + 1);
  std::string_view edits = input.substr(record.size());
  // A new record's 005 takes the time: both objects make theirs at one
  // instant.
  static const bool clock_fixed = [] {
    marc::util::SetClockSource([] { return marc::util::LocalTime{2024, 3, 5, 14, 7, 9}; });
    return true;
  }();
  (void)clock_fixed;
  std::vector<marc::Utf8MarcRecordClass>& other_orders = OtherOrderObjects();
  std::vector<SetUpReaders>& all = FuzzSetUpReaders();
  const unsigned pick = edits.empty() ? 0 : static_cast<unsigned char>(edits.front());
  if (!edits.empty()) edits.remove_prefix(1);
  SetUpReaders& e = all[pick % all.size()];
  marc::Utf8MarcRecordClass& r = e.first;
  // Both objects go through every input alike, so that what an input leaves
  // in one (the output set a leader/09 edit chose) it leaves in the other.
  const bool read = run_edits(r, record, edits, true, &other_orders[pick % all.size()], &e.again);
  // The twin is written where the first is, and so goes on alike.
  run_edits(e.twin, record, edits, false, nullptr, &e.again);
  if (!read) return 0;
  const std::string own = FuzzRecordSnapshot(r) + r.MarcRecordOut();
  const std::string copied = FuzzRecordSnapshot(e.twin) + e.twin.MarcRecordOut();
  if (own != copied) {
    // From the line where they part.
    const auto parted = std::mismatch(own.begin(), own.end(), copied.begin(), copied.end());
    const std::size_t at = own.rfind('\n', static_cast<std::size_t>(parted.first - own.begin()));
    const std::size_t from = at == std::string::npos ? 0 : at + 1;
    FailWithRecords("the record's own values edit otherwise than copies of them",
                    {std::string_view(own).substr(from, 600), std::string_view(copied).substr(from, 600)});
  }
  const std::string written = r.MarcRecordOut();
  if (written.empty()) return 0;
  if (!r.IsMarc(written)) {
    FailWithRecords(("written record refused: " + r.IsMarcErrorText()).c_str(), {written});
  }
  if (!IsWellFormedIso2709(written)) FailWithRecords("written record is not ISO 2709", {written});
  const std::vector<std::string_view> tags = entry_tags(written);
  if (!std::all_of(tags.begin(), tags.end(), is_kept_tag)) {
    FailWithRecords("a field written with a tag no read keeps", {written});
  }
  if (std::count(tags.begin(), tags.end(), "008") > 1) FailWithRecords("two 008 fields written", {written});
  if (!indicators_are_characters(written)) {
    FailWithRecords("an indicator written that is not an ASCII graphic character or a blank", {written});
  }
  // Read once, the record is written as it is read from then on.
  const marc::testing::WrittenAgain read_again =
      marc::testing::ReadWrittenAgain(e.again, e.again, written);
  if (!read_again.read) {
    // An edit of leader/09 can make the record say another set than the one
    // it is held in; read back, it is translated from that set, and a field
    // the translation would make longer than a field can be is refused.
    const std::string message = e.again.IsMarcErrorText();
    if (message.find(" octets long in character set ") != std::string::npos) return 0;
    FailWithRecords(("written record not read: " + message).c_str(), {written});
  }
  if (!read_again.problem.empty()) {
    FailWithRecords(read_again.problem.c_str(), {written, read_again.written, read_again.again});
  }
  // Every field written comes back from the read, but for those a read
  // drops by rule. They are counted as the read holds them: a field read
  // empty (a control field of MARC-8 escapes alone) is held and not written
  // again, and a field may come back under another tag (an 880).
  const auto droppable = static_cast<std::size_t>(std::count_if(tags.begin(), tags.end(), dropped_by_rule));
  if (fields_read(e.again, written) + droppable < tags.size()) {
    FailWithRecords("a field written is not read back", {written, read_again.written});
  }
  return 0;
}
