// Searches and passes over the fields that take a shorter way than the
// cursor walk, held against that walk: the same answer, the same yields and
// the same cursor, marks and search texts left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record_builder.h"
#include "record_observables.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "util/yield.h"

namespace marc {

class FieldSearchTestAccess {
 public:
  static bool FindFirstOfTag(Utf8MarcRecordClass& r, std::string_view tag) {
    return r.FldFindFirstOfTag(tag);
  }
  static void ClearChangedFlags(Utf8MarcRecordClass& r, bool yield_per_field) {
    r.ClearChangedFlags(yield_per_field);
  }
  // Everything a cursor move or a search keeps, the private parts too.
  static std::string CursorState(const Utf8MarcRecordClass& r) {
    const auto& f = r.field_cursor_;
    const auto& s = r.subfield_cursor_;
    std::string walk = "none";
    if (r.walk_element_ != nullptr) {
      const recordstore::FieldSlot* slot = r.CurrentSlotOrNull();
      walk = slot == nullptr ? "stray" : std::to_string(r.walk_element_ - slot->subfields.data());
    }
    return "fld " + std::to_string(f.fld_pointer) + " found=" + std::to_string(f.fld_was_found) +
           " marks=" + std::to_string(f.before_first_field) + std::to_string(f.after_last_field) +
           " tags=[" + f.find_tag_list + "] text=[" + f.find_field_text + "] sfd " +
           std::to_string(s.sfd_pointer) + " found=" + std::to_string(s.sfd_was_found) +
           " marks=" + std::to_string(s.before_first_subfield) +
           std::to_string(s.after_last_subfield) + " codes=[" + s.find_code_list + "] text=[" +
           s.find_subfield_text + "] walk=" + walk +
           " due=" + std::to_string(r.sfd_order_due_field_);
  }
  static void NoteUnlinkedReadFields(Utf8MarcRecordClass& r, bool on) {
    r.noting_unlinked_read_fields_ = on;
  }
  static void ReplaceCurrentField(Utf8MarcRecordClass& r, std::string_view tag,
                                  std::string_view indicators, std::string_view text,
                                  std::string* own_text) {
    r.ReplaceCurrentField(tag, indicators, text, own_text);
  }
  // The order and linkage keys of every slot, in slot order.
  static std::string SlotKeys(const Utf8MarcRecordClass& r) {
    std::string out;
    for (int i = 0; i < r.table_.field_count; ++i) {
      const recordstore::FieldSlot& slot = r.table_.slots[static_cast<std::size_t>(i)];
      out += "[" + slot.order_key + "|" + slot.linkage_key + "] ";
    }
    return out;
  }
  // The changed and deleted flags of every slot, in slot order.
  static std::string SlotFlags(const Utf8MarcRecordClass& r) {
    std::string out;
    for (int i = 0; i < r.table_.field_count; ++i) {
      const recordstore::FieldSlot& slot = r.table_.slots[static_cast<std::size_t>(i)];
      out += slot.tag + (slot.changed ? "c" : "-") + (slot.deleted ? "d " : "- ");
    }
    return out;
  }
};

namespace {

using marc::testing::BuildRecord;
using marc::testing::TestField;
using Access = FieldSearchTestAccess;

constexpr const char* kLeader = "00000nam a2200000 a 4500";

// Counts the yields while it lives.
class YieldCount {
 public:
  YieldCount() : before_(util::SetYieldHook([this] { ++count_; })) {}
  ~YieldCount() { util::SetYieldHook(before_); }
  YieldCount(const YieldCount&) = delete;
  YieldCount& operator=(const YieldCount&) = delete;
  int count() const { return count_; }

 private:
  int count_ = 0;
  util::YieldHook before_;
};

std::vector<TestField> Fields() {
  return {{"001", "ocm0000000000000000001"},
          {"008", "850101s1985    xxu           000 0 eng d"},
          {"040", "  \x1F" "aDLC\x1F" "cDLC"},
          {"066", "  \x1F" "c(3"},
          {"100", "1 \x1F" "aAuthor, An,\x1F" "d1900-"},
          {"245", "10\x1F" "aTitle :\x1F" "bsubtitle /\x1F" "cAuthor."},
          {"650", " 0\x1F" "aSubject\x1F" "xPart."},
          {"066", "  \x1F" "a(N"},
          {"650", " 0\x1F" "aOther subject."},
          {"700", "1 \x1F" "aSomeone."}};
}

// One way the record stands before the search: fields deleted, added or
// retagged, and where the cursor, its marks and the search texts are.
struct Arrangement {
  const char* name;
  std::function<void(Utf8MarcRecordClass&)> apply;
};

void DeleteEvery(Utf8MarcRecordClass& r, std::string_view tag) {
  for (bool more = r.FldMoveFirst(false); more; more = r.FldMoveNext(false)) {
    if (r.FldTag() == tag) r.FldDelete();
  }
}

void DeleteAt(Utf8MarcRecordClass& r, const std::vector<int>& places) {
  for (const int place : places) {
    r.SetFldPointer(place);
    r.FldDelete();
  }
}

const std::vector<Arrangement>& Arrangements() {
  static const std::vector<Arrangement> arrangements = {
      {"as read", [](Utf8MarcRecordClass&) {}},
      {"066 deleted", [](Utf8MarcRecordClass& r) { DeleteEvery(r, "066"); }},
      {"first fields deleted", [](Utf8MarcRecordClass& r) {
         DeleteEvery(r, "066");
         DeleteAt(r, {0, 1});
       }},
      {"last fields deleted", [](Utf8MarcRecordClass& r) {
         DeleteEvery(r, "066");
         DeleteAt(r, {8, 9});
       }},
      {"every field deleted", [](Utf8MarcRecordClass& r) {
         DeleteAt(r, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
       }},
      {"one 066 left", [](Utf8MarcRecordClass& r) { DeleteAt(r, {3}); }},
      {"a field added first and one moved", [](Utf8MarcRecordClass& r) {
         DeleteEvery(r, "066");
         r.FldAdd("500", " ", "\x1F" "aNote.", true);
         r.SetFldPointer(6);
         r.FldShiftUp();
         r.SetFldPointer(4);
         r.SetFldTag("600");
       }},
      {"a text search before", [](Utf8MarcRecordClass& r) {
         DeleteEvery(r, "066");
         r.FldFindFirst("245", "TITLE");
       }},
      {"before the first field", [](Utf8MarcRecordClass& r) {
         DeleteAt(r, {0, 3, 7});
         r.FldMoveTop();
       }},
      {"after the last field", [](Utf8MarcRecordClass& r) {
         DeleteAt(r, {3, 7, 9});
         r.FldMoveBottom();
       }},
      {"on a subfield", [](Utf8MarcRecordClass& r) {
         DeleteEvery(r, "066");
         r.SetFldPointer(5);
         r.SfdMoveFirst();
         r.SfdMoveNext();
         r.SfdFindFirst("c", "");
       }},
      {"past the last subfield", [](Utf8MarcRecordClass& r) {
         DeleteAt(r, {3, 7, 1});
         r.SetFldPointer(6);
         r.SfdMoveBottom();
       }},
      {"on no field", [](Utf8MarcRecordClass& r) {
         DeleteEvery(r, "066");
         r.SetFldPointer(recordstore::kNone);
       }},
      {"a tag with X", [](Utf8MarcRecordClass& r) {
         DeleteEvery(r, "066");
         r.SetFldPointer(6);
         r.SetFldTag("0X6");
       }},
      {"a tag with X deleted", [](Utf8MarcRecordClass& r) {
         DeleteEvery(r, "066");
         r.SetFldPointer(6);
         r.SetFldTag("X66");
         r.SetFldPointer(6);
         r.FldDelete();
       }},
  };
  return arrangements;
}

// The record read afresh and set up, in an object of its own.
struct Prepared {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
};

void Prepare(Prepared& p, const Arrangement& arrangement) {
  p.record.SetMarcRecordIn(BuildRecord(kLeader, Fields()));
  ASSERT_EQ(p.record.IsMarcErrorText(), "");
  arrangement.apply(p.record);
}

// What the record shows after the search: the cursor state, the slots'
// flags and the record's state.
std::string After(Utf8MarcRecordClass& r) {
  std::string out = Access::CursorState(r) + "\nslots " + Access::SlotFlags(r) + "\n";
  marc::testing::DumpState(r, out);
  return out;
}

// A step a caller may take next: a step on, the next matches of the tags
// and text in force, a subfield step, or every observable of the walks.
std::string ThenSteps(Utf8MarcRecordClass& r, int step) {
  std::string out;
  switch (step) {
    case 0:
      out += "next " + std::to_string(r.FldMoveNext(true)) + " " + std::to_string(r.FldPointer());
      break;
    case 1:
      for (bool found = r.FldFindNext("", ""); found; found = r.FldFindNext("", "")) {
        out += " " + std::to_string(r.FldPointer());
      }
      break;
    case 2:
      out += "sfd " + std::to_string(r.SfdMoveNext()) + " " + std::to_string(r.SfdPointer());
      break;
    default:
      marc::testing::DumpWalk(r, out);
      break;
  }
  return out;
}

TEST(FieldSearches, FirstOfTagLeavesWhatTheFullSearchLeaves) {
  for (const Arrangement& arrangement : Arrangements()) {
    for (const char* tag : {"066", "245", "650", "999", "001", "700", "6X0", "066 245", ""}) {
      SCOPED_TRACE(std::string(arrangement.name) + " / tag [" + tag + "]");
      Prepared full;
      Prepared fast;
      Prepare(full, arrangement);
      Prepare(fast, arrangement);
      bool found_full = false;
      bool found_fast = false;
      int yields_full = 0;
      int yields_fast = 0;
      {
        YieldCount count;
        found_full = full.record.FldFindFirst(tag, "");
        yields_full = count.count();
      }
      {
        YieldCount count;
        found_fast = Access::FindFirstOfTag(fast.record, tag);
        yields_fast = count.count();
      }
      EXPECT_EQ(found_fast, found_full);
      EXPECT_EQ(yields_fast, yields_full);
      EXPECT_EQ(After(fast.record), After(full.record));
      for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(ThenSteps(fast.record, step), ThenSteps(full.record, step)) << "step " << step;
      }
    }
  }
}

TEST(FieldSearches, DeletingEveryFieldOfATagEndsAsTheFullSearchEnds) {
  for (const Arrangement& arrangement : Arrangements()) {
    SCOPED_TRACE(arrangement.name);
    Prepared full;
    Prepared fast;
    Prepare(full, arrangement);
    Prepare(fast, arrangement);
    int yields_full = 0;
    int yields_fast = 0;
    {
      YieldCount count;
      while (full.record.FldFindFirst("066", "")) full.record.FldDelete();
      yields_full = count.count();
    }
    {
      YieldCount count;
      while (Access::FindFirstOfTag(fast.record, "066")) fast.record.FldDelete();
      yields_fast = count.count();
    }
    EXPECT_EQ(yields_fast, yields_full);
    EXPECT_EQ(After(fast.record), After(full.record));
    EXPECT_EQ(ThenSteps(fast.record, 3), ThenSteps(full.record, 3));
  }
}

// The pass without yields against the walk with them, after edits of every
// kind: fields added first, moved, retagged to a new place, deleted at the
// front, the end and between, subfields changed.
TEST(FieldSearches, ChangedFlagsClearedWithoutYieldsAsTheWalkClearsThem) {
  std::vector<Arrangement> arrangements = Arrangements();
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    arrangements.push_back({"edited", [seed](Utf8MarcRecordClass& r) {
                         marc::testing::Dice dice(seed);
                         marc::testing::EditRecord(r, dice);
                         for (int place = static_cast<int>(seed % 4); place < 14;
                              place += 3 + static_cast<int>(seed % 3)) {
                           r.SetFldPointer(place);
                           r.FldDelete();
                         }
                         r.SetFldPointer(static_cast<int>(seed % 5));
                       }});
  }
  bool cleared = false;
  for (std::size_t k = 0; k < arrangements.size(); ++k) {
    SCOPED_TRACE(std::string(arrangements[k].name) + " " + std::to_string(k));
    Prepared walk;
    Prepared pass;
    Prepare(walk, arrangements[k]);
    Prepare(pass, arrangements[k]);
    // Flags set again after the read cleared them.
    for (Utf8MarcRecordClass* r : {&walk.record, &pass.record}) {
      for (bool more = r->FldMoveFirst(false); more; more = r->FldMoveNext(false)) {
        if (r->FldPointer() % 2 == 0) r->SetFldChanged(true);
      }
      r->SetFldPointer(k % 3 == 0 ? recordstore::kNone : static_cast<int>(k % 7));
    }
    const std::string before = Access::SlotFlags(pass.record);
    Access::ClearChangedFlags(walk.record, true);
    Access::ClearChangedFlags(pass.record, false);
    cleared = cleared || Access::SlotFlags(pass.record) != before;
    EXPECT_EQ(After(pass.record), After(walk.record));
    EXPECT_EQ(ThenSteps(pass.record, 3), ThenSteps(walk.record, 3));
  }
  EXPECT_TRUE(cleared);
}

// A rewrite that takes the caller's own copy of the text leaves the record
// as the rewrite from a view leaves it: for every field, a text short or
// long, with a linkage, with the terminator behind it, a control field's, a
// tag that moves the field, a text refused, and with the leading numeric
// subfields kept.
TEST(FieldRewrites, TakingTheCallersTextLeavesWhatTheViewLeaves) {
  struct Rewrite {
    const char* tag;
    const char* indicators;
    std::string text;
  };
  const std::vector<Rewrite> kRewrites = {
      {"650", " 0", "\x1F" "aShort"},
      {"650", " 0", "\x1F" "aA subject heading long enough for the heap\x1F" "xand more."},
      {"245", "14", "\x1F" "aThe title \xC3\xA9t\xC3\xA9 :\x1F" "bsubtitle /\x1F" "cAuthor."},
      {"880", "1 ", "\x1F" "6100-01/(N\x1F" "aName in another script of some length"},
      {"100", "1 ", "\x1F" "6880-01\x1F" "aAuthor, An,\x1F" "d1900-"},
      {"880", "1 ", "\x1F" "6100-01"},
      {"100", "1 ", "\x1F" "6880-02\x1F" "aA"},
      {"500", "  ", "\x1F" "aNote with the terminator behind it.\x1E"},
      {"500", "  ", "\x1E"},
      {"650", " 0", "\x1F" "aSubject\x1E"},
      {"700", "1 ", "\x1F" "aSomeone else.\x1E"},
      {"880", "1 ", "\x1F" "6100-01\x1E"},
      {"001", "", "ocm0000000000000000099 a control number"},
      {"005", "", "\x1F" "a20240101000000.0"},
      {"100", "1 ", "\x1F" "aMoved to the front by its tag,\x1F" "d1950-"},
      {"999", "  ", "\x1F" "aMoved to the end by its tag, long enough for the heap."},
      {"500", "  ", "\x1F" "aA record terminator \x1D inside."},
      {"500", "  ", "\x1F" "0(OCoLC)123\x1F" "aWith a numeric subfield first."},
      {"500", "  ", ""},
  };
  bool taken = false;
  bool keyed_by_text = false;
  // As added, every key is "*"; the built-in orders key fields by their texts.
  for (const bool built_in_orders : {false, true}) {
  for (const bool keep_numeric : {false, true}) {
    // The first field (control), the first data fields, a field between
    // two of its tag, and the last.
    for (const int at : {0, 4, 5, 6, 9}) {
      for (const Rewrite& rewrite : kRewrites) {
        SCOPED_TRACE(std::string(rewrite.tag) + " at " + std::to_string(at) + " " +
                     marc::testing::WithShownDelimiters(rewrite.text) +
                     (keep_numeric ? " keeping numeric subfields" : ""));
        Prepared view;
        Prepared own;
        for (Prepared* p : {&view, &own}) {
          p->record.SetPreserveLeadingNumericSubfields(keep_numeric);
          if (built_in_orders) p->record.SetDefaultFldOrderBib();
          Prepare(*p, Arrangements().front());
          p->record.SetFldPointer(at);
        }
        Access::ReplaceCurrentField(view.record, rewrite.tag, rewrite.indicators, rewrite.text,
                                    nullptr);
        std::string copy = rewrite.text;
        Access::ReplaceCurrentField(own.record, rewrite.tag, rewrite.indicators, copy, &copy);
        taken = taken || (copy.empty() && !rewrite.text.empty());
        const std::string keys = Access::SlotKeys(view.record);
        keyed_by_text = keyed_by_text || keys.find("[*|") == std::string::npos;
        EXPECT_EQ(Access::SlotKeys(own.record), keys);
        EXPECT_EQ(After(own.record), After(view.record));
        EXPECT_EQ(ThenSteps(own.record, 3), ThenSteps(view.record, 3));
      }
    }
  }
  }
  EXPECT_TRUE(taken);
  EXPECT_TRUE(keyed_by_text);
}

// MARC-8 records whose fields the translation of a read leaves as they were
// or rewrites, with links naming their own tag as they came, only once
// translated (an escape in front of the tag), in later subfields, behind a
// blank link, in control fields, and in 880s; and 035s that repeat each other.
std::vector<std::string> LinkedMarc8Records() {
  constexpr const char* kMarc8Leader = "00000nam  2200000 a 4500";
  const TestField control = {"001", "ocm00012345"};
  const TestField fixed = {"008", "850101s1985    xxu           000 0 eng d"};
  const TestField plain_100 = {"100", "1 \x1F" "aAuthor, Plain."};
  const TestField plain_650 = {"650", " 0\x1F" "aSubject."};
  std::vector<std::vector<TestField>> records = {
      // Linked to its own tag once the escape goes: the translation makes it.
      {control, fixed, plain_100, {"245", "10\x1F" "6\x1B(B245-01\x1F" "aTitle."}, plain_650},
      {control, fixed, {"100", "1 \x1F" "6\x1B(B100-02\x1F" "a\xE2" "Auteur."}, plain_650},
      {control, fixed, plain_100, plain_650, {"650", " 0\x1F" "6\x1B(B650-03\x1F" "aLast."}},
      // Left as they were, linked as they came.
      {control, fixed, plain_100, {"245", "10\x1F" "6245-01\x1F" "aTitle."}, plain_650},
      {control, fixed, plain_100, {"245", "10\x1F" "aTitle.\x1F" "6245-01"}, plain_650},
      {control, fixed, {"245", "10\x1F" "6 \x1F" "6245-01\x1F" "aTitle."}, plain_650},
      {control, fixed, {"245", "10\x1F" "6880-01\x1F" "6245-02\x1F" "aTitle."}, plain_650},
      {control, fixed, {"245", "10\x1F" "6880-01\x1F" "aTitle."},
       {"880", "10\x1F" "6245-01\x1F" "a\xE2" "Titre."}, plain_650},
      {{"001", "\x1F" "6001-01"}, fixed, plain_100, plain_650},
      {{"001", "\x1F" "6\x1B(B001-01"}, fixed, plain_100, plain_650},
      // A delimiter taken as a code, and codes outside plain ASCII.
      {control, fixed, {"245", "10\x1F\x1F" "6245-01\x1F" "aTitle."}, plain_650},
      {control, fixed, {"245", "10\x1F\xE2" "6245-01\x1F" "aTitle."}, plain_650},
      {control, fixed, {"245", "10\x1F&6245-01\x1F" "aTitle."}, plain_650},
      // 035s that repeat the 001 or each other, one of them translated.
      {control, fixed, {"035", "  \x1F" "a(OCoLC)12345"}, {"035", "  \x1F" "a(OCoLC)12345"},
       {"035", "  \x1F" "a(OCoLC)\x1B(B12345"}, plain_100, {"245", "10\x1F" "6245-01\x1F" "aT."}},
  };
  std::vector<std::string> out;
  for (const auto& fields : records) out.push_back(BuildRecord(kMarc8Leader, fields));
  return out;
}

TEST(FieldRewrites, FieldsTheTranslationLeftUnlinkedArePassedByAsTheAskFindsThem) {
  // Every fixture record and the linked MARC-8 ones, read one after the other
  // in one object that notes the fields its translation leaves without a
  // link and in one that asks every field, under every set-up.
  const std::filesystem::path data = marc::testing::TestDataDir();
  std::vector<std::string> records = LinkedMarc8Records();
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    if (entry.path().extension() != ".mrc") continue;
    for (std::string& record :
         marc::testing::SplitRecords(marc::testing::ReadFileBytes(entry.path()))) {
      records.push_back(std::move(record));
    }
  }
  // The linked records again, behind the others, in the objects they left.
  for (const std::string& record : LinkedMarc8Records()) records.push_back(record);
  int retagged = 0;
  for (const auto& set_up : marc::testing::ObservableSetUps((data / "order").string())) {
    SCOPED_TRACE(set_up.name);
    // A set-up saves its options: each in a settings folder of its own.
    marc::testing::TempSettingsFolder settings;
    Utf8MarcRecordClass noted;
    Utf8MarcRecordClass asked;
    Access::NoteUnlinkedReadFields(asked, false);
    set_up.apply(noted);
    set_up.apply(asked);
    for (std::size_t i = 0; i < records.size(); ++i) {
      SCOPED_TRACE("record " + std::to_string(i));
      std::string from_noted;
      std::string from_asked;
      marc::testing::DumpRead(noted, records[i], from_noted);
      marc::testing::DumpRead(asked, records[i], from_asked);
      // The read again of the written record left the same tables behind.
      ASSERT_EQ(from_noted, from_asked);
      noted.SetMarcRecordIn(records[i]);
      asked.SetMarcRecordIn(records[i]);
      EXPECT_EQ(Access::SlotKeys(noted), Access::SlotKeys(asked));
      EXPECT_EQ(Access::SlotFlags(noted), Access::SlotFlags(asked));
      EXPECT_EQ(Access::CursorState(noted), Access::CursorState(asked));
      // The first is filed again as an 880 once translated.
      if (i == 0 && Access::SlotFlags(asked).find("880") != std::string::npos) ++retagged;
    }
  }
  // Some read filed a field again as an 880 after its translation.
  EXPECT_GT(retagged, 0);
}

}  // namespace
}  // namespace marc
