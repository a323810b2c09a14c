// A record's own values handed back to it. The walk accessors give
// references and views into the record (FldTag, SfdCode, SfdText), and the
// most natural thing a caller does is pass them on to an edit: copy a
// subfield, repeat a tag. Every member that changes the record must read
// such an argument as it was when the call began, however the edit moves or
// overwrites what it refers to. The table calls each of them with each
// accessor's result as each text argument, many times over, so that the
// field table and the current field's subfields grow meanwhile; run under
// AddressSanitizer, a read of moved memory stops the test, and the record
// must come out as the same calls with copies of the values leave it.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_observables.h"
#include "support/test_support.h"
#include "util/marc_error.h"

namespace marc {
namespace {

using marc::testing::Readable;

constexpr util::LocalTime kInstant{2024, 3, 5, 14, 7, 9};

// Codes and texts of the current field's subfields in order; the cursor is
// left after the last.
std::string Subfields(Utf8MarcRecordClass& r) {
  std::string out;
  for (bool more = r.SfdMoveTop() && r.SfdMoveNext(); more; more = r.SfdMoveNext()) {
    out += "$" + r.SfdCode() + std::string(r.SfdText());
  }
  return out;
}

// Tags of the live fields in record order; the cursor is left on no field.
std::string Tags(Utf8MarcRecordClass& r) {
  std::string tags;
  for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
    tags += (tags.empty() ? "" : " ") + r.FldTag();
  }
  return tags;
}

class OwnValues : public ::testing::Test {
 protected:
  // A new record with a 500 of the given text, the cursor on its subfield
  // `code`.
  void StartOn500(std::string_view text, std::string_view code) {
    r_.NewRecord("a", "m");
    r_.FldAdd("500", "  ", text, false);
    ASSERT_TRUE(r_.FldFindFirst("500", ""));
    ASSERT_TRUE(r_.SfdFindFirst(code, ""));
  }

  marc::testing::TempSettingsFolder settings_;
  marc::testing::FixedClock clock_{kInstant};
  Utf8MarcRecordClass r_;
};

// The subfields and fields grow while the value handed back lies in them:
// it is read as it was, not from the room they left.
TEST_F(OwnValues, SubfieldCodeInsertedAfterItselfSixTimes) {
  StartOn500("\x1F" "at0", "a");
  for (int i = 0; i < 6; ++i) r_.SfdInsertAfter(r_.SfdCode(), "x");
  EXPECT_EQ(Subfields(r_), "$at0$ax$ax$ax$ax$ax$ax");
}

TEST_F(OwnValues, SubfieldCodeInsertedBeforeItselfSixTimes) {
  StartOn500("\x1F" "at0", "a");
  for (int i = 0; i < 6; ++i) r_.SfdInsertBefore(r_.SfdCode(), "x");
  EXPECT_EQ(Subfields(r_), "$ax$ax$ax$ax$ax$ax$at0");
}

TEST_F(OwnValues, SubfieldCopiedByItsOwnCodeAndText) {
  StartOn500("\x1F" "at0", "a");
  for (int i = 0; i < 6; ++i) r_.SfdAdd(r_.SfdCode(), r_.SfdText());
  EXPECT_EQ(Subfields(r_), "$at0$at0$at0$at0$at0$at0$at0");
}

TEST_F(OwnValues, FieldRepeatedByItsOwnTag) {
  r_.NewRecord("a", "m");
  r_.FldAdd("500", "  ", "\x1F" "at0", false);
  for (int i = 0; i < 20; ++i) r_.FldAdd(r_.FldTag(), "  ", "\x1F" "ax", false);
  EXPECT_EQ(Tags(r_),
            "005 008 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 "
            "500 500 500");
}

TEST_F(OwnValues, SubfieldGivenItsOwnCodeAsText) {
  // The code is replaced before the text is read: the text must be the code
  // the subfield had.
  StartOn500("\x1F" "aone\x1F" "btwo", "b");
  r_.SfdChange("c", r_.SfdCode());
  EXPECT_EQ(Subfields(r_), "$aone$cb");
}

// --- The table ---

// A text argument in the making: the accessor calls `use` with its result,
// which lives while `use` runs (a reference or view into the record, or a
// temporary copy).
using Use = std::function<void(std::string_view)>;

struct Accessor {
  const char* name;
  void (*give)(Utf8MarcRecordClass&, const Use&);
  // Gives a reference or view into the record rather than a copy.
  bool into_the_record = false;
};

const Accessor kAccessors[] = {
    {"FldTag", [](Utf8MarcRecordClass& r, const Use& use) { use(r.FldTag()); }, true},
    {"FldInd", [](Utf8MarcRecordClass& r, const Use& use) { use(r.FldInd()); }},
    {"FldInd1", [](Utf8MarcRecordClass& r, const Use& use) { use(r.FldInd1()); }},
    {"FldInd2", [](Utf8MarcRecordClass& r, const Use& use) { use(r.FldInd2()); }},
    {"FldText", [](Utf8MarcRecordClass& r, const Use& use) { use(r.FldText()); }},
    {"FldNextTag", [](Utf8MarcRecordClass& r, const Use& use) { use(r.FldNextTag()); }},
    {"FldDirectory", [](Utf8MarcRecordClass& r, const Use& use) { use(r.FldDirectory()); }},
    {"SfdCode", [](Utf8MarcRecordClass& r, const Use& use) { use(r.SfdCode()); }, true},
    {"SfdText", [](Utf8MarcRecordClass& r, const Use& use) { use(r.SfdText()); }, true},
    {"SfdNorm", [](Utf8MarcRecordClass& r, const Use& use) { use(r.SfdNorm()); }},
    {"Leader", [](Utf8MarcRecordClass& r, const Use& use) { use(r.Leader()); }},
    {"MarcRecordIn", [](Utf8MarcRecordClass& r, const Use& use) { use(r.MarcRecordIn()); }},
    {"Directory", [](Utf8MarcRecordClass& r, const Use& use) { use(r.Directory()); }},
    {"CharacterSetOut", [](Utf8MarcRecordClass& r, const Use& use) { use(r.CharacterSetOut()); }},
};

// Where the cursor stands before the first call.
enum class Place { kManySubfields, kControlField, kThesisNote };

using Arguments = std::vector<std::string_view>;

struct Edit {
  const char* name;
  // The text arguments when the accessor gives none of them.
  std::vector<const char*> defaults;
  void (*call)(Utf8MarcRecordClass&, const Arguments&);
  Place place = Place::kManySubfields;
};

// A failing case names its member, not the bytes of the structure.
void PrintTo(const Edit& edit, std::ostream* out) { *out << edit.name; }

const Edit kEdits[] = {
    {"SfdAdd", {"b", "added"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SfdAdd(a[0], a[1]); }},
    {"SfdAddToControlField", {"a", "0123"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SfdAdd(a[0], a[1]); }, Place::kControlField},
    {"SfdInsertAfter", {"b", "after"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SfdInsertAfter(a[0], a[1]); }},
    {"SfdInsertBefore", {"b", "before"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SfdInsertBefore(a[0], a[1]); }},
    {"SfdChange", {"c", "changed"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SfdChange(a[0], a[1]); }},
    {"SetSfdCode", {"d"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetSfdCode(a[0]); }},
    {"SetSfdText", {"set text"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetSfdText(a[0]); }},
    {"FldAdd", {"500", "1 ", "\x1F" "aadded"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.FldAdd(a[0], a[1], a[2], false); }},
    {"FldAddFirst", {"650", " 0", "\x1F" "aforced"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.FldAdd(a[0], a[1], a[2], true); }},
    {"FldAddGeneric", {"246", "3 ", "\x1F" "ageneric"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.FldAddGeneric(a[0], a[1], a[2], 0); }},
    {"FldInsertAfter", {"500", "  ", "\x1F" "aafter"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.FldInsertAfter(a[0], a[1], a[2]); }},
    {"FldInsertBefore", {"500", "  ", "\x1F" "abefore"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.FldInsertBefore(a[0], a[1], a[2]); }},
    {"SetFldTag", {"501"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetFldTag(a[0]); }},
    {"SetFldInd", {"01"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetFldInd(a[0]); }},
    {"SetFldInd1", {"2"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetFldInd1(a[0]); }},
    {"SetFldInd2", {"3"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetFldInd2(a[0]); }},
    {"SetFldText", {"\x1F" "anew text"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetFldText(a[0]); }},
    {"FldChange", {"500", "  ", "\x1F" "achanged"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.FldChange(a[0], a[1], a[2]); }},
    {"FldReset", {"500", "  ", "\x1F" "areset"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.FldReset(a[0], a[1], a[2]); }},
    {"FldInsertSubfieldH", {"electronic resource"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.FldInsertSubfieldH(a[0]); }},
    {"SetLeader", {"00000cam a2200000 a 4500"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetLeader(a[0]); }},
    {"ChangeLeaderValue", {"c"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.ChangeLeaderValue(5, a[0]); }},
    {"ChangeLeaderValueCoding", {" "},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.ChangeLeaderValue(9, a[0]); }},
    {"Change008Value", {"xyz"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.Change008Value(7, a[0]); }},
    {"ChangeFixedField", {"uvw"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.ChangeFixedField(15, 3, a[0]); },
     Place::kControlField},
    {"NewRecord", {"a", "m"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.NewRecord(a[0], a[1]); }},
    {"SetMarcRecordIn", {""}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetMarcRecordIn(a[0]); }},
    {"IsMarc", {""}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.IsMarc(a[0]); }},
    {"SetCharacterSetOut", {"M"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetCharacterSetOut(a[0]); }, Place::kThesisNote},
    {"SetCharacterSetIn", {"M"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetCharacterSetIn(a[0]); }},
    {"SetNormalizationScheme", {"P"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetNormalizationScheme(a[0]); }},
    {"SetNuc", {"DLC"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetNuc(a[0]); }},
    {"SetSortingIndicatorFor653Field", {"5"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetSortingIndicatorFor653Field(a[0]); }},
    {"SetNationalAuthorityInstitutions", {"DLC"},
     [](Utf8MarcRecordClass& r, const Arguments& a) { r.SetNationalAuthorityInstitutions(a[0]); }},
    {"ClearSfdOrder", {"B"}, [](Utf8MarcRecordClass& r, const Arguments& a) { r.ClearSfdOrder(a[0]); }},
};

// The record the calls start from: fields added one by one, or the same
// record read (its subfield texts then views into the text read). Texts of
// both sizes a string keeps in itself and on the heap; a note whose output
// is recast; a field of many subfields.
void StartRecord(Utf8MarcRecordClass& r, bool read) {
  r.NewRecord("a", "m");
  r.FldAdd("001", "", "ocm00012345", false);
  r.FldAdd("100", "1 ", "\x1F" "aSmith, John,\x1F" "d1900-1990.", false);
  r.FldAdd("245", "10",
           "\x1F" "aA history of the world in many volumes :\x1F" "bfrom the start /\x1F"
           "cJohn Smith.",
           false);
  r.FldAdd("502", "  ", "\x1F" "aThesis (Ph. D.)--University of X, 1990.", false);
  std::string many;
  for (int i = 0; i < 23; ++i) {
    many += "\x1F";
    many += "abc"[i % 3];
    many += i % 2 == 0 ? "short " + std::to_string(i) : "a longer subfield text, number " + std::to_string(i);
  }
  r.FldAdd("500", "  ", many, false);
  r.FldAdd("650", " 0", "\x1F" "aCats\x1F" "xHistory\x1F" "vFiction.", false);
  r.FldAdd("880", "10", "\x1F" "6245-01\x1F" "aTitle", false);
  if (read) r.SetMarcRecordIn(r.MarcRecordOut());
}

void PlaceCursor(Utf8MarcRecordClass& r, Place place) {
  switch (place) {
    case Place::kManySubfields:
      ASSERT_TRUE(r.FldFindFirst("500", ""));
      ASSERT_TRUE(r.SfdFindFirst("b", ""));
      ASSERT_TRUE(r.SfdFindNext("b", ""));
      break;
    case Place::kControlField:
      ASSERT_TRUE(r.FldFindFirst("008", ""));
      break;
    case Place::kThesisNote:
      ASSERT_TRUE(r.FldFindFirst("502", ""));
      break;
  }
}

// What a caller sees of the record after a call: the cursors, the current
// field and subfield, and whether the call failed.
std::string Snapshot(Utf8MarcRecordClass& r) {
  return std::to_string(r.FldPointer()) + "/" + std::to_string(r.SfdPointer()) + " " +
         Readable(r.FldTag()) + " [" + Readable(r.FldInd()) + "] " + Readable(r.FldText()) +
         " $" + Readable(r.SfdCode()) + " " + Readable(r.SfdText()) + " leader " +
         Readable(r.Leader()) + " out " + r.CharacterSetOut() + "\n";
}

// Every field and subfield as the walk gives them, the state, and the
// record written.
std::string Whole(Utf8MarcRecordClass& r) {
  std::string out;
  marc::testing::DumpState(r, out);
  for (bool field = r.FldMoveFirst(false); field; field = r.FldMoveNext(false)) {
    out += Readable(r.FldTag()) + " [" + Readable(r.FldInd()) + "] del=" +
           std::to_string(r.FldDeleted()) + " " + Readable(r.FldText()) + "\n";
    for (bool more = r.SfdMoveTop() && r.SfdMoveNext(); more; more = r.SfdMoveNext()) {
      out += "  $" + Readable(r.SfdCode()) + " del=" + std::to_string(r.SfdDeleted()) + " " +
             Readable(r.SfdText()) + "\n";
    }
  }
  out += "out " + Readable(r.MarcRecordOut()) + "\n";
  return out;
}

// Enough calls that the field table and the subfields of the current field
// outgrow the room they had. A field given its own text again doubles with
// each call: the calls stop once it is this long.
constexpr int kCalls = 24;
constexpr std::size_t kLongestField = 30000;

// The calls of `edit` on `r`, started afresh, with the accessor's result as
// argument `position`, each followed by a snapshot, and then the whole
// record. With `copy` the argument is a copy of that result.
std::string RunCalls(Utf8MarcRecordClass& r, const Edit& edit, const Accessor& accessor,
                     std::size_t position, bool read, Place place, bool copy) {
  StartRecord(r, read);
  PlaceCursor(r, place);
  std::string trace;
  for (int call = 0; call < kCalls; ++call) {
    accessor.give(r, [&](std::string_view value) {
      std::string own;
      if (copy) {
        own.assign(value);
        value = own;
      }
      Arguments arguments(edit.defaults.begin(), edit.defaults.end());
      arguments[position] = value;
      try {
        edit.call(r, arguments);
      } catch (const MarcError& error) {
        trace += "error " + std::to_string(error.number()) + "\n";
      }
    });
    trace += Snapshot(r);
    if (r.FldText().size() > kLongestField) break;
  }
  return trace + Whole(r);
}

class EveryEdit : public ::testing::TestWithParam<Edit> {
 protected:
  marc::testing::TempSettingsFolder settings_;
  marc::testing::FixedClock clock_{kInstant};
};

TEST_P(EveryEdit, OwnValuesReadAsTheyWereWhenTheCallBegan) {
  const Edit& edit = GetParam();
  // Two objects go through the same calls, one handed the record's own
  // values and the other copies of them, so that the options and tables a
  // call changes stay alike in both. A value that lies in the record is
  // tried on new objects: the room of the field table and of a field's
  // subfields stays with an object from record to record, and only an
  // object that has not had the room before outgrows it within the calls.
  Utf8MarcRecordClass own;
  Utf8MarcRecordClass copied;
  const std::vector<Place> places = {edit.place, Place::kControlField};
  for (const bool read : {false, true}) {
    for (const Place place : places) {
      for (const Accessor& accessor : kAccessors) {
        for (std::size_t position = 0; position < edit.defaults.size(); ++position) {
          SCOPED_TRACE(std::string(accessor.name) + " as argument " + std::to_string(position + 1) +
                       (read ? ", record read" : ", record built") + ", place " +
                       std::to_string(static_cast<int>(place)));
          if (accessor.into_the_record) {
            Utf8MarcRecordClass new_own;
            Utf8MarcRecordClass new_copied;
            ASSERT_EQ(RunCalls(new_own, edit, accessor, position, read, place, false),
                      RunCalls(new_copied, edit, accessor, position, read, place, true));
          } else {
            ASSERT_EQ(RunCalls(own, edit, accessor, position, read, place, false),
                      RunCalls(copied, edit, accessor, position, read, place, true));
          }
        }
      }
    }
  }
}

// A record read keeps the octets it was read from, and its subfields stand
// in them until edited. What is written after an edit must be what the same
// edit of the same record built field by field writes, wherever the edit
// falls: the read record's octets must not stand in for a field changed.
TEST_P(EveryEdit, WrittenAfterTheEditAsTheRecordBuiltWrites) {
  const Edit& edit = GetParam();
  for (const Place place : {edit.place, Place::kManySubfields, Place::kControlField, Place::kThesisNote}) {
    SCOPED_TRACE("place " + std::to_string(static_cast<int>(place)));
    std::string written[2];
    for (const bool read : {false, true}) {
      Utf8MarcRecordClass r;
      StartRecord(r, read);
      // Written once, as the record read was: writing recasts a thesis note.
      if (!read) r.MarcRecordOut();
      PlaceCursor(r, place);
      Arguments arguments(edit.defaults.begin(), edit.defaults.end());
      try {
        edit.call(r, arguments);
      } catch (const MarcError& error) {
        written[read] += "error " + std::to_string(error.number()) + "\n";
      }
      written[read] += Readable(r.MarcRecordOut());
    }
    EXPECT_EQ(written[true], written[false]);
  }
}

INSTANTIATE_TEST_SUITE_P(All, EveryEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace marc
