#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"

namespace marc {
namespace {

using recordstore::FieldTable;
using recordstore::FormRecipe;
using recordstore::FormsMoment;
using recordstore::FormsNote;
using recordstore::SubfieldElement;
using recordstore::SubfieldStore;

// kNotes distinct ways of making forms, the first of them that of no
// recipe (the store's note 0), numbered in the order they are asked for:
// more than an element holds in itself.
constexpr int kNotes = 300;
constexpr FormRecipe kRecipes[] = {FormRecipe::kFirstSubfield, FormRecipe::kControlText,
                                   FormRecipe::kInsertedAfter, FormRecipe::kInsertedBefore};
constexpr char kSchemes[] = {'V', 'P'};
constexpr char kSets[] = {'U', 'M', 'O', 'L', 'V'};
constexpr char kFormats[] = {'B', 'A', 'H', 'Q', 'C', 'D', 'E', 'F'};

FormsNote NoteOfNumber(int k) {
  FormsNote note;
  note.recipe = kRecipes[k % 4];
  note.scheme = kSchemes[k / 4 % 2];
  note.moment.set = kSets[k / 8 % 5];
  note.moment.format = kFormats[k / 40 % 8];
  note.moment.authority = k / 320 % 2 == 1;
  return note;
}

std::string Described(const FormsNote& note) {
  return std::to_string(static_cast<int>(note.recipe)) + note.scheme + note.moment.set + note.moment.format +
         (note.moment.authority ? "z" : "-");
}

class SubfieldStoreNotes : public ::testing::Test {
 protected:
  SubfieldStoreNotes() {
    table_.slots.resize(1);
    table_.field_count = 1;
    recordstore::FieldSlot& slot = table_.slots.front();
    slot.subfields.resize(kNotes);
    slot.subfield_top = kNotes - 1;
    for (int k = 0; k < kNotes; ++k) {
      const FormsNote note = NoteOfNumber(k);
      numbers_.push_back(store_.NoteNumber(note.recipe, note.scheme, note.moment));
      store_.Set(Element(k), "a", "text " + std::to_string(k));
      store_.SetNote(Element(k), numbers_.back());
    }
  }
  SubfieldElement& Element(int k) { return table_.slots.front().subfields[static_cast<std::size_t>(k)]; }

  std::string record_;
  FieldTable table_;
  SubfieldStore store_{record_, table_};
  std::vector<std::uint16_t> numbers_;
};

TEST_F(SubfieldStoreNotes, EveryNoteIsKeptPastWhatAnElementHolds) {
  for (int k = 0; k < kNotes; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(numbers_[static_cast<std::size_t>(k)], k);
    EXPECT_EQ(store_.NoteNumberOf(Element(k)), k);
    EXPECT_EQ(Described(store_.Note(Element(k))), Described(NoteOfNumber(k)));
    EXPECT_EQ(store_.Code(Element(k)), "a");
    EXPECT_EQ(store_.Text(Element(k)), "text " + std::to_string(k));
  }
  EXPECT_EQ(Described(store_.Note(Element(299))), "3VOF-");
  EXPECT_EQ(Described(store_.Note(Element(255))), "3PME-");
  EXPECT_EQ(Described(store_.Note(Element(0))), "0VUB-");
}

TEST_F(SubfieldStoreNotes, ANoteHeldApartStaysThroughEveryChangeOfCodeOrText) {
  SubfieldElement& e = Element(280);
  const std::string note = Described(NoteOfNumber(280));
  store_.SetText(e, "shorter");
  EXPECT_EQ(store_.Text(e), "shorter");
  EXPECT_EQ(Described(store_.Note(e)), note);
  store_.Set(e, "b", "new text");
  EXPECT_EQ(store_.Code(e), "b");
  EXPECT_EQ(store_.CodeString(e), "b");
  EXPECT_EQ(store_.Text(e), "new text");
  EXPECT_EQ(Described(store_.Note(e)), note);
  store_.SetOwnText(e, std::string("own text"));
  EXPECT_EQ(store_.Text(e), "own text");
  EXPECT_EQ(Described(store_.Note(e)), note);
  store_.Set(e, "xy", "of a long code");
  EXPECT_EQ(store_.Code(e), "xy");
  EXPECT_EQ(store_.Text(e), "of a long code");
  EXPECT_EQ(Described(store_.Note(e)), note);
  store_.Set(e, "", "");
  EXPECT_EQ(store_.Code(e), "");
  EXPECT_EQ(store_.Text(e), "");
  EXPECT_EQ(store_.NoteNumberOf(e), 280);
  // A note the element holds itself: the text stays.
  store_.SetNote(e, numbers_[3]);
  store_.SetText(e, "last");
  EXPECT_EQ(store_.NoteNumberOf(e), 3);
  EXPECT_EQ(Described(store_.Note(e)), "3VUB-");
  EXPECT_EQ(store_.Text(e), "last");
}

TEST_F(SubfieldStoreNotes, NotesAndTextsOutliveTheCompactionOfTheRoom) {
  // Rewriting texts fills the room until it is compacted, several times.
  const std::string long_text(1000, 'w');
  for (int round = 0; round < 400; ++round) {
    const int k = 250 + round % 50;
    store_.SetText(Element(k), long_text + std::to_string(round));
  }
  for (int k = 0; k < kNotes; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Described(store_.Note(Element(k))), Described(NoteOfNumber(k)));
    const std::string text =
        k >= 250 ? long_text + std::to_string(k - 250 + 350) : "text " + std::to_string(k);
    EXPECT_EQ(store_.Text(Element(k)), text);
  }
}

// Emptied for the next record, the store keeps a few notes under their
// numbers; many it forgets, and numbers afresh from the note of no recipe.
TEST(SubfieldStoreEmptied, KeepsTheNumbersOfFewNotesAndForgetsMany) {
  struct Case {
    const char* name;
    int notes;          // asked for before the store is emptied
    int renumbered;     // NotesRenumbered after
    int number_of_40;   // the number NoteOfNumber(40) is given after
  };
  const Case kCases[] = {
      {"one", 1, 0, 1},
      {"few", 41, 0, 40},
      {"the most kept", 64, 0, 40},
      {"one past", 65, 1, 1},
      {"many", 300, 1, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string record;
    FieldTable table;
    SubfieldStore store(record, table);
    for (int k = 0; k < c.notes; ++k) {
      const FormsNote note = NoteOfNumber(k);
      ASSERT_EQ(store.NoteNumber(note.recipe, note.scheme, note.moment), k);
    }
    store.Empty();
    EXPECT_EQ(store.NotesRenumbered(), static_cast<std::uint32_t>(c.renumbered));
    const FormsNote forty = NoteOfNumber(40);
    EXPECT_EQ(store.NoteNumber(forty.recipe, forty.scheme, forty.moment), c.number_of_40);
    const FormsNote first = NoteOfNumber(0);
    EXPECT_EQ(store.NoteNumber(first.recipe, first.scheme, first.moment), 0);
    // A note kept reads back as the note of its number.
    SubfieldElement e;
    store.Set(e, "a", "text");
    store.SetNote(e, static_cast<std::uint16_t>(c.number_of_40));
    EXPECT_EQ(Described(store.Note(e)), Described(forty));
  }
}

// PlainSubfield reads what Code and Text give, but only for an element
// with a code of one octet that is neither deleted nor wide.
TEST_F(SubfieldStoreNotes, APlainSubfieldIsReadAsCodeAndTextGiveIt) {
  record_ = "\x1F" "aread text";
  struct Case {
    const char* name;
    int element;
    const char* code;  // null: stored by a read from the record
    const char* text;
    bool deleted;
    bool plain;
  };
  const Case kCases[] = {
      {"read", 10, nullptr, nullptr, false, true},
      {"in room", 11, "b", "in the room", false, true},
      {"empty text", 12, "c", "", false, true},
      {"note held apart", 280, "d", "wide by its note", false, false},
      {"long code", 13, "xy", "wide by its code", false, false},
      {"no code", 14, "", "without a code", false, false},
      {"deleted", 15, "e", "deleted", true, false},
      {"deleted read", 16, nullptr, nullptr, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SubfieldElement& e = Element(c.element);
    if (c.code == nullptr) {
      ASSERT_TRUE(store_.FileRead(e, 'a', std::string_view(record_).substr(2), numbers_[1]));
    } else {
      store_.Set(e, c.code, c.text);
    }
    e.SetDeleted(c.deleted);
    char code = '?';
    std::string_view text = "untouched";
    ASSERT_EQ(store_.PlainSubfield(e, code, text), c.plain);
    if (c.plain) {
      EXPECT_EQ(std::string_view(&code, 1), store_.Code(e));
      EXPECT_EQ(text, store_.Text(e));
      EXPECT_EQ(text.data(), store_.Text(e).data());
    } else {
      EXPECT_EQ(code, '?');
      EXPECT_EQ(text, "untouched");
    }
  }
}

TEST_F(SubfieldStoreNotes, ASubfieldReadUnderANoteHeldApartIsFiledTheLongWay) {
  record_ = "\x1F" "aread";
  SubfieldElement e;
  EXPECT_FALSE(store_.FileRead(e, 'a', std::string_view(record_).substr(2), numbers_[260]));
  EXPECT_TRUE(store_.FileRead(e, 'a', std::string_view(record_).substr(2), numbers_[10]));
  EXPECT_EQ(store_.Text(e), "read");
  EXPECT_EQ(store_.NoteNumberOf(e), 10);
}

// The record read files the 650 of `codes` (one subfield each, the text
// giving its place) and gives the places of the subfields walked forwards.
class OrderList : public ::testing::Test {
 protected:
  void Read(const std::string& codes) {
    std::string text = " 0";
    for (std::size_t i = 0; i < codes.size(); ++i) text += "\x1F" + std::string(1, codes[i]) + "t" + std::to_string(i);
    record_.SetMarcRecordIn(marc::testing::BuildRecord("00000nam a2200000 a 4500",
                                                       {{"001", "ocm0000000000000000001"}, {"650", text}}));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
    ASSERT_TRUE(record_.FldFindFirst("650", ""));
  }
  std::vector<int> Forward() {
    std::vector<int> places;
    for (bool more = record_.SfdMoveTop() && record_.SfdMoveNext(); more; more = record_.SfdMoveNext()) {
      EXPECT_EQ(record_.SfdText(), "t" + std::to_string(record_.SfdPointer()));
      places.push_back(record_.SfdPointer());
    }
    return places;
  }
  std::vector<int> Backward() {
    std::vector<int> places;
    for (bool more = record_.SfdMoveBottom() && record_.SfdMovePrev(); more; more = record_.SfdMovePrev())
      places.push_back(record_.SfdPointer());
    return places;
  }
  Utf8MarcRecordClass record_;
};

TEST_F(OrderList, StepsTooLongForOneOctetAreWalkedBothWaysAndEdited) {
  // 300 subfields coded x but for a $3 at 200, $a at 72, $b at 128 and 256,
  // $2 at 172 and 173. The 650 orders 3, a, b, x, 2: the steps between
  // the places run +200, -128, +56, +128, -256, then the $x one by one,
  // -127 from the last $x to the first $2, +1.
  std::string codes(300, 'x');
  codes[200] = '3';
  codes[72] = 'a';
  codes[128] = 'b';
  codes[256] = 'b';
  codes[172] = '2';
  codes[173] = '2';
  Read(codes);
  std::vector<int> expected = {200, 72, 128, 256};
  for (int i = 0; i < 300; ++i) {
    if (codes[static_cast<std::size_t>(i)] == 'x') expected.push_back(i);
  }
  expected.push_back(172);
  expected.push_back(173);
  EXPECT_EQ(Forward(), expected);
  EXPECT_EQ(Backward(), std::vector<int>(expected.rbegin(), expected.rend()));
  // Single steps each way across the long steps.
  record_.SetSfdPointer(72);
  EXPECT_TRUE(record_.SfdMovePrev());
  EXPECT_EQ(record_.SfdPointer(), 200);
  EXPECT_FALSE(record_.SfdMovePrev());
  record_.SetSfdPointer(256);
  EXPECT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdPointer(), 0);
  EXPECT_TRUE(record_.SfdMovePrev());
  EXPECT_EQ(record_.SfdPointer(), 256);
  EXPECT_TRUE(record_.SfdMovePrev());
  EXPECT_EQ(record_.SfdPointer(), 128);
  EXPECT_TRUE(record_.SfdMovePrev());
  EXPECT_EQ(record_.SfdPointer(), 72);
  EXPECT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdPointer(), 128);
  record_.SetSfdPointer(299);
  EXPECT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdPointer(), 172);
  EXPECT_TRUE(record_.SfdMovePrev());
  EXPECT_EQ(record_.SfdPointer(), 299);
  record_.SetSfdPointer(173);
  EXPECT_FALSE(record_.SfdMoveNext());
  // An insert turns the list into links: the new $b (element 300) stands
  // behind the last $b, and the walk both ways holds it.
  record_.SetSfdPointer(256);
  record_.SfdInsertAfter("b", "t300");
  EXPECT_EQ(record_.SfdPointer(), 300);
  expected.insert(expected.begin() + 4, 300);
  EXPECT_EQ(Forward(), expected);
  EXPECT_EQ(Backward(), std::vector<int>(expected.rbegin(), expected.rend()));
  const std::string field_text = record_.FldText();
  EXPECT_EQ(field_text.substr(0, 30), "\x1F" "3t200\x1F" "at72\x1F" "bt128\x1F" "bt256\x1F" "bt300\x1F");
}

TEST_F(OrderList, OneOctetStepsAtTheirLimitsReadBothWays) {
  // $a at 127 and 254 and $b at 0: steps +127, +127, -254, then the $x.
  std::string codes(260, 'x');
  codes[127] = 'a';
  codes[254] = 'a';
  codes[0] = 'b';
  Read(codes);
  std::vector<int> expected = {127, 254, 0};
  for (int i = 1; i < 260; ++i) {
    if (codes[static_cast<std::size_t>(i)] == 'x') expected.push_back(i);
  }
  EXPECT_EQ(Forward(), expected);
  EXPECT_EQ(Backward(), std::vector<int>(expected.rbegin(), expected.rend()));
  record_.SetSfdPointer(0);
  EXPECT_TRUE(record_.SfdMovePrev());
  EXPECT_EQ(record_.SfdPointer(), 254);
  EXPECT_TRUE(record_.SfdMoveNext());
  EXPECT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdPointer(), 1);
  // A deletion leaves the order as it was.
  record_.SetSfdPointer(254);
  record_.SfdDelete(false);
  EXPECT_EQ(Forward(), expected);
}

// An order list read both ways gives the elements it was kept from, in a
// short field and a long one, and where an element lies past the field's
// top (a long step the short field's list did not count on).
TEST(SubfieldOrderList, KeptOrdersReadBackBothWays) {
  const std::vector<std::vector<std::uint16_t>> orders = {
      {2, 0, 3, 1}, {0}, {127, 0, 126, 1}, {2, 0, 200, 1}, {300, 0, 3, 299, 1}};
  for (const int top : {3, 127, 400}) {
    for (const std::vector<std::uint16_t>& order : orders) {
      recordstore::FieldSlot slot;
      slot.subfield_top = top;
      recordstore::SubfieldLinks::KeepList(slot, order);
      std::vector<int> forward;
      for (int e = slot.first_subfield; e != recordstore::kNone; e = recordstore::SubfieldLinks::ListStep(slot, e, true)) {
        forward.push_back(e);
        ASSERT_LE(forward.size(), order.size());
      }
      std::vector<int> backward;
      for (int e = slot.last_subfield; e != recordstore::kNone; e = recordstore::SubfieldLinks::ListStep(slot, e, false)) {
        backward.insert(backward.begin(), e);
        ASSERT_LE(backward.size(), order.size());
      }
      const std::vector<int> expected(order.begin(), order.end());
      EXPECT_EQ(forward, expected) << "top " << top << ", " << order.size() << " elements";
      EXPECT_EQ(backward, expected) << "top " << top << ", " << order.size() << " elements";
    }
  }
}

}  // namespace
}  // namespace marc
