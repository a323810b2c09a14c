// The current field's slot that the cursor keeps for a walk over the fields
// (walk_slot_), held against the field looked up again from the pointer:
// after any change of the record, the table or the cursor, a step answers
// as a step from the field looked up again, and a slot kept is always the
// one the pointer gives. And the text of a field joined from its slot
// (AppendSlotFieldText), held against the text joined by following the
// links.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "support/test_support.h"

namespace marc {

class WalkSlotTestAccess {
 public:
  // "" when the slot kept is none, or the slot of the field the pointer
  // gives; what is wrong otherwise.
  static std::string SlotKeptProblem(const Utf8MarcRecordClass& r) {
    const recordstore::FieldSlot* kept = r.walk_slot_;
    if (kept == nullptr) {
      return r.walk_element_ == nullptr ? "" : "an element kept without its slot";
    }
    const int p = r.field_cursor_.fld_pointer;
    if (p < 0 || p >= r.table_.field_count) return "a slot kept for pointer " + std::to_string(p);
    if (kept != &r.table_.slots[static_cast<std::size_t>(p)]) {
      return "the slot kept is not that of field " + std::to_string(p);
    }
    return "";
  }
  // Whether a subfield step has kept the element it found (walk_element_).
  static bool ElementKept(const Utf8MarcRecordClass& r) { return r.walk_element_ != nullptr; }
  // The fields the table holds, the slot of field `n` (below that count)
  // and the record's store.
  static int FieldCount(const Utf8MarcRecordClass& r) { return r.table_.field_count; }
  static const recordstore::FieldSlot& Slot(const Utf8MarcRecordClass& r, int n) {
    return r.table_.slots[static_cast<std::size_t>(n)];
  }
  static const recordstore::SubfieldStore& Store(const Utf8MarcRecordClass& r) { return r.subfield_store_; }
};

namespace {

using marc::testing::BuildRecord;
using marc::testing::TestField;

constexpr const char* kLeader = "00000nam a2200000 a 4500";
constexpr const char* kId = "ocm0000000000000000001";

// A change a program makes to the current subfield, and what of it must
// show wherever the subfield is read afterwards: a code ("" for none to
// look for) and a text.
struct SubfieldChange {
  const char* name;
  std::function<void(Utf8MarcRecordClass&)> make;
  std::string code_shown;
  std::string text_shown;
};

// Subfield elements of every kind a program makes: texts in the record's
// octets and in the store's room, empty, or too long for an element's
// length (`wide_text`, which must outlive the changes); codes changed;
// deleted.
std::vector<SubfieldChange> SubfieldChanges(const std::string& wide_text) {
  return {
      {"as read", [](Utf8MarcRecordClass&) {}, "", ""},
      {"text in the room", [](Utf8MarcRecordClass& r) { r.SetSfdText("Room text"); }, "", "Room text"},
      {"own text again", [](Utf8MarcRecordClass& r) { r.SetSfdText(std::string(r.SfdText())); }, "", ""},
      {"empty text", [](Utf8MarcRecordClass& r) { r.SetSfdText(""); }, "", ""},
      {"code of two octets asked for", [](Utf8MarcRecordClass& r) { r.SetSfdCode("zz"); }, "", ""},
      {"code of two octets, then one", [](Utf8MarcRecordClass& r) {
         r.SetSfdCode("zz");
         r.SetSfdCode("q");
       }, "q", ""},
      {"code emptied", [](Utf8MarcRecordClass& r) { r.SetSfdCode(""); }, "", ""},
      {"blank code asked for", [](Utf8MarcRecordClass& r) { r.SetSfdCode(" "); }, "", ""},
      // A change that would take the field past 9,999 octets is refused; a
      // subfield inserted is not.
      {"text longer than an element holds", [&wide_text](Utf8MarcRecordClass& r) {
         r.SfdInsertAfter("w", wide_text);
       }, "w", wide_text},
      {"long text, then a short one", [&wide_text](Utf8MarcRecordClass& r) {
         r.SfdInsertAfter("w", wide_text);
         r.SetSfdText("Short");
       }, "", "Short"},
      {"deleted", [](Utf8MarcRecordClass& r) { r.SfdDelete(false); }, "", ""},
      {"deleted and undeleted", [](Utf8MarcRecordClass& r) {
         r.SfdDelete(false);
         r.SfdUndelete();
       }, "", ""},
  };
}

class WalkSlot : public ::testing::Test {
 protected:
  void Read(const std::vector<TestField>& fields) {
    record_.SetMarcRecordIn(BuildRecord(kLeader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }

  marc::testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

// A change made while the cursor stands on a field, then a walk on to the
// end with FldMoveNext. The walk that sets the field pointer to where it
// stands before each step (the slot looked up again) must see the same.
TEST_F(WalkSlot, FieldStepsAfterAnyChangeAnswerAsStepsFromTheFieldLookedUpAgain) {
  struct Edit {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> edit;
  };
  const std::string shorter = BuildRecord(kLeader, {{"001", "ocm0000000000000000009"}, {"245", "00\x1F" "aS"}});
  const std::string longer = BuildRecord(
      kLeader, {{"001", "ocm0000000000000000008"}, {"100", "1 \x1F" "aP"}, {"245", "00\x1F" "aL"},
                {"500", "  \x1F" "aN1"}, {"500", "  \x1F" "aN2"}, {"650", " 0\x1F" "aS"},
                {"700", "1 \x1F" "aQ"}, {"710", "2 \x1F" "aC"}});
  // The 035 repeats the 001, so the read takes back the field it filed.
  const std::string repeating = BuildRecord(
      kLeader, {{"001", "ocm0000000000000000007"}, {"035", "  \x1F" "a(OCoLC)ocm0000000000000000007"},
                {"245", "00\x1F" "aR"}});
  const std::vector<Edit> edits = {
      {"none", [](Utf8MarcRecordClass&) {}},
      // Enough fields that the table makes new slots and moves the old.
      {"many fields added",
       [](Utf8MarcRecordClass& r) {
         for (int i = 0; i < 70; ++i) r.FldAdd("590", "  ", "\x1F" "aNote " + std::to_string(i), false);
       }},
      {"many fields added, pointer set back",
       [](Utf8MarcRecordClass& r) {
         const int pointer = r.FldPointer();
         for (int i = 0; i < 70; ++i) r.FldAdd("590", "  ", "\x1F" "aNote " + std::to_string(i), false);
         r.SetFldPointer(pointer);
       }},
      {"field added first", [](Utf8MarcRecordClass& r) { r.FldAdd("020", "  ", "\x1F" "a123", true); }},
      {"inserted after", [](Utf8MarcRecordClass& r) { r.FldInsertAfter("500", "  ", "\x1F" "aAfter"); }},
      {"inserted before", [](Utf8MarcRecordClass& r) { r.FldInsertBefore("500", "  ", "\x1F" "aBefore"); }},
      {"deleted", [](Utf8MarcRecordClass& r) { r.FldDelete(); }},
      {"deleted and undeleted",
       [](Utf8MarcRecordClass& r) {
         r.FldDelete();
         r.FldUndelete();
       }},
      {"text set", [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aNew\x1F" "bMore"); }},
      {"tag set", [](Utf8MarcRecordClass& r) { r.SetFldTag("690"); }},
      {"changed", [](Utf8MarcRecordClass& r) { r.FldChange("520", "  ", "\x1F" "aSummary"); }},
      {"shifted up", [](Utf8MarcRecordClass& r) { r.FldShiftUp(); }},
      {"shifted down", [](Utf8MarcRecordClass& r) { r.FldShiftDown(); }},
      {"many subfields added",
       [](Utf8MarcRecordClass& r) {
         for (int i = 0; i < 40; ++i) r.SfdAdd("z", "Z");
       }},
      {"subfield walk to the end",
       [](Utf8MarcRecordClass& r) {
         for (bool on = r.SfdMoveTop() && r.SfdMoveNext(); on; on = r.SfdMoveNext()) {
         }
       }},
      {"subfield pointer set out of range", [](Utf8MarcRecordClass& r) { r.SetSfdPointer(9); }},
      {"pointer set out of range", [](Utf8MarcRecordClass& r) { r.SetFldPointer(99); }},
      {"pointer set to the first", [](Utf8MarcRecordClass& r) { r.SetFldPointer(0); }},
      {"moved to the top", [](Utf8MarcRecordClass& r) { r.FldMoveTop(); }},
      {"moved to the bottom", [](Utf8MarcRecordClass& r) { r.FldMoveBottom(); }},
      {"moved back", [](Utf8MarcRecordClass& r) { r.FldMovePrev(true); }},
      {"found", [](Utf8MarcRecordClass& r) { r.FldFindFirst("650", ""); }},
      {"tested", [](Utf8MarcRecordClass& r) { r.FldTestNext("700"); }},
      {"changed flags cleared", [](Utf8MarcRecordClass& r) { r.FldChangedClearAll(); }},
      {"written", [](Utf8MarcRecordClass& r) { r.MarcRecordOut(); }},
      {"written as XML", [](Utf8MarcRecordClass& r) { r.XMLRecordOut(1); }},
      {"output set changed", [](Utf8MarcRecordClass& r) { r.SetCharacterSetOut("M"); }},
      {"shorter record read", [&shorter](Utf8MarcRecordClass& r) { r.SetMarcRecordIn(shorter); }},
      {"longer record read", [&longer](Utf8MarcRecordClass& r) { r.SetMarcRecordIn(longer); }},
      {"record taking a field back read", [&repeating](Utf8MarcRecordClass& r) { r.SetMarcRecordIn(repeating); }},
      {"record refused", [](Utf8MarcRecordClass& r) { r.SetMarcRecordIn("not a record"); }},
  };
  const std::vector<TestField> fields = {
      {"001", kId},
      {"005", "20240101000000.0"},
      {"245", "10\x1F" "aT\x1F" "bB"},
      {"500", "  \x1F" "aOnly"},
      {"650", " 0\x1F" "xX\x1F" "aA"},
      {"700", "1 \x1F" "aName"},
  };
  const auto problem = [this] { return WalkSlotTestAccess::SlotKeptProblem(record_); };
  // Every step on to the end: where it lands and what the field shows.
  const auto walk_on = [this, &problem](bool skip_deleted, bool look_up_again) {
    std::string trace;
    for (int step = 0; step < 100; ++step) {
      if (look_up_again) record_.SetFldPointer(record_.FldPointer());
      const bool on = record_.FldMoveNext(skip_deleted);
      EXPECT_EQ(problem(), "") << "after step " << step;
      trace += std::string(on ? "+" : "-") + std::to_string(record_.FldPointer()) +
               (record_.FldWasFound() ? "f" : "n") + record_.FldTag() + "|" + record_.FldInd() + "|" +
               record_.FldText() + "|" + (record_.FldIsControl() ? "c" : "d");
      // A step that finds no field leaves the subfield cursor as it was,
      // and the walk that looks the field up again has set it.
      if (!on) break;
      trace += std::to_string(record_.SfdPointer()) + (record_.SfdWasFound() ? "f" : "n");
      if (record_.SfdMoveTop() && record_.SfdMoveNext()) trace += "$" + record_.SfdCode();
      trace += ' ';
    }
    return trace;
  };
  for (const Edit& e : edits) {
    for (int at = 0; at < static_cast<int>(fields.size()); ++at) {
      for (const bool skip_deleted : {true, false}) {
        SCOPED_TRACE(std::string(e.name) + " at field " + std::to_string(at) +
                     (skip_deleted ? ", deleted passed over" : ""));
        std::string traces[2];
        for (const bool look_up_again : {false, true}) {
          Read(fields);
          // The cursor comes to the field by a walk, as a program's does.
          bool on = record_.FldMoveTop() && record_.FldMoveNext(true);
          for (int k = 0; k < at && on; ++k) on = record_.FldMoveNext(true);
          ASSERT_TRUE(on);
          e.edit(record_);
          EXPECT_EQ(problem(), "") << "after the change";
          traces[look_up_again ? 1 : 0] = walk_on(skip_deleted, look_up_again);
        }
        EXPECT_EQ(traces[0], traces[1]);
      }
    }
  }
}

// Subfield elements of every kind a program makes (texts in the record's
// octets and in the store's room, empty, or too long for an element's
// length; codes changed), at every place of a field read in a row and of
// one the read puts in order, read by a walk over the field's subfields:
// the code and text a step's kept element gives must be those of the
// element looked up again from the pointer.
TEST_F(WalkSlot, SubfieldReadsOfEveryKindOfElementAnswerAsTheElementLookedUpAgain) {
  const std::string wide_text(70000, 'w');
  const std::vector<SubfieldChange> kinds = SubfieldChanges(wide_text);
  // A field in a row as read, and one that the read puts in order.
  const std::vector<TestField> fields = {
      {"001", kId},
      {"245", "10\x1F" "aAlpha\x1F" "bBeta\x1F" "cGamma\x1F" "nDelta"},
      {"650", " 0\x1F" "xX\x1F" "aA\x1F" "vV\x1F" "zZ"},
      // The code of its second subfield is the first octet of a character
      // of two octets.
      {"500", "  \x1F" "aA\x1F" "\xC3\xA9" "Accent\x1F" "bB\x1F" "cC"},
  };
  // The walk's code and text of every subfield; with `look_up_again`, each
  // read after the pointer is set to where it stands, which forgets the
  // element kept.
  const auto walk = [this](bool look_up_again) {
    std::string trace;
    int steps = 0;
    for (bool on = record_.SfdMoveTop() && record_.SfdMoveNext(); on && steps < 20;
         on = record_.SfdMoveNext(), ++steps) {
      if (look_up_again) {
        record_.SetSfdPointer(record_.SfdPointer());
      } else {
        EXPECT_TRUE(WalkSlotTestAccess::ElementKept(record_)) << "step " << steps;
      }
      trace += std::to_string(record_.SfdPointer()) + "$" + record_.SfdCode() + "|" +
               std::string(record_.SfdText()) + " ";
    }
    return trace;
  };
  for (const SubfieldChange& kind : kinds) {
    // What the trace shows of the subfield changed.
    const std::string shown =
        kind.code_shown.empty() ? kind.text_shown : "$" + kind.code_shown + "|" + kind.text_shown;
    for (int field = 1; field < static_cast<int>(fields.size()); ++field) {
      for (int place = 0; place < 4; ++place) {
        SCOPED_TRACE(std::string(kind.name) + ", field " + fields[static_cast<std::size_t>(field)].tag +
                     ", subfield " + std::to_string(place));
        std::string traces[2];
        bool on_subfield = false;
        for (const bool look_up_again : {false, true}) {
          // Read as they are, so that the 500's code stays one octet.
          record_.SetDisableUtf8Decomposition(true);
          Read(fields);
          record_.SetFldPointer(field);
          record_.SetSfdPointer(place);
          on_subfield = record_.SfdWasFound();
          if (!on_subfield) break;
          kind.make(record_);
          traces[look_up_again ? 1 : 0] = walk(look_up_again);
        }
        if (!on_subfield) continue;
        EXPECT_EQ(traces[0], traces[1]);
        EXPECT_NE(traces[0].find(shown), std::string::npos) << traces[0].substr(0, 200);
      }
    }
  }
}

// The text of every field joined by AppendSlotFieldText, with subfields of
// every kind a program makes at every place of fields read in a row, put in
// order by the read, or holding subfields without text, must be the text
// the general way gives: the room summed over the links, then the text
// written along them (SlotFieldTextRoom, WriteSlotFieldText), appended
// behind what the string holds, with and without the subfields a read would
// not store again.
TEST_F(WalkSlot, FieldTextsJoinedFromTheSlotAreThoseJoinedAlongTheLinks) {
  const std::string wide_text(70000, 'w');
  std::vector<SubfieldChange> kinds = SubfieldChanges(wide_text);
  const std::vector<SubfieldChange> more = {
      {"inserted before", [](Utf8MarcRecordClass& r) { r.SfdInsertBefore("q", "Before"); }, "q", "Before"},
      {"inserted after", [](Utf8MarcRecordClass& r) { r.SfdInsertAfter("q", "After"); }, "q", "After"},
      {"inserted after without text", [](Utf8MarcRecordClass& r) { r.SfdInsertAfter("a", ""); }, "", ""},
      {"added", [](Utf8MarcRecordClass& r) { r.SfdAdd("q", "Added"); }, "q", "Added"},
      {"added without text", [](Utf8MarcRecordClass& r) { r.SfdAdd("a", ""); }, "", ""},
      {"every subfield deleted", [](Utf8MarcRecordClass& r) { r.SetFldText(""); }, "", ""},
      // A text set whole is filed as it stands.
      {"field text with a first subfield without code",
       [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F\x1F" "bB\x1F" "cC"); }, "\x1F", "bB"},
  };
  kinds.insert(kinds.end(), more.begin(), more.end());
  const std::vector<TestField> fields = {
      {"001", kId},
      {"005", "20240101000000.0"},
      {"245", "10\x1F" "aAlpha\x1F" "bBeta\x1F" "cGamma\x1F" "nDelta"},
      {"650", " 0\x1F" "xX\x1F" "aA\x1F" "vV\x1F" "zZ"},
      // A first subfield without text is stored, and an 853 $a without
      // text that other subfields follow.
      {"500", "  \x1F" "a\x1F" "bB\x1F" "cC"},
      {"853", "20\x1F" "81\x1F" "a\x1F" "bv."},
      {"520", "  \x1F" "aOnly"},
  };
  // Every field's text both ways, each behind `prefix`, with and without
  // the subfields a read would not store again.
  const auto texts = [this](const std::string& prefix) {
    std::string joined[2];
    for (int n = 0; n < WalkSlotTestAccess::FieldCount(record_); ++n) {
      const recordstore::FieldSlot& slot = WalkSlotTestAccess::Slot(record_, n);
      const recordstore::SubfieldStore& store = WalkSlotTestAccess::Store(record_);
      for (const bool as_read_back : {false, true}) {
        std::string text = prefix;
        const bool good = recordstore::AppendSlotFieldText(slot, store, text, as_read_back);
        joined[0] += (good ? "+" : "-") + text + "|";
        std::string general = prefix;
        const std::size_t room = recordstore::SlotFieldTextRoom(slot, store);
        if (room != recordstore::kBadSubfieldLinks) {
          const std::size_t start = general.size();
          general.resize(start + room);
          const char* end = recordstore::WriteSlotFieldText(slot, store, general.data() + start, as_read_back);
          general.resize(static_cast<std::size_t>(end - general.data()));
        }
        joined[1] += (room != recordstore::kBadSubfieldLinks ? "+" : "-") + general + "|";
      }
      joined[0] += "\n";
      joined[1] += "\n";
    }
    EXPECT_EQ(joined[0], joined[1]);
    return joined[0];
  };
  for (const SubfieldChange& kind : kinds) {
    // What the field texts show of the subfield changed.
    const std::string shown =
        kind.code_shown.empty() ? kind.text_shown : "\x1F" + kind.code_shown + kind.text_shown;
    for (int field = 2; field < static_cast<int>(fields.size()); ++field) {
      for (int place = 0; place < 4; ++place) {
        SCOPED_TRACE(std::string(kind.name) + ", field " + fields[static_cast<std::size_t>(field)].tag +
                     ", subfield " + std::to_string(place));
        record_.SetDisableUtf8Decomposition(true);
        Read(fields);
        record_.SetFldPointer(field);
        record_.SetSfdPointer(place);
        if (!record_.SfdWasFound()) continue;
        // A subfield left without text past the first is not filed again
        // when its field is rebuilt (but for an 853 $a), whatever its code.
        const bool may_leave = record_.SfdText().empty() && kind.text_shown.empty();
        kind.make(record_);
        const std::string plain = texts("");
        const std::string held = texts("Held ");
        if (may_leave) continue;
        EXPECT_NE(plain.find(shown), std::string::npos);
        EXPECT_NE(held.find(shown), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace marc
