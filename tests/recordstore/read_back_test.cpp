// Records the library writes read back as written: the written leader says
// how the record is written, nothing that a read drops or moves is written,
// terminators never stand inside a field, and reading and writing again
// gives the same octets.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_observables.h"
#include "support/generated_texts.h"
#include "support/test_support.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::TempSettingsFolder;
using marc::testing::TestField;

constexpr const char* kLeader = "00000nam a2200000 a 4500";
constexpr const char* kHoldingsLeader = "00000nx  a2200000 a 4500";

struct Case035 {
  const char* name;
  std::vector<TestField> in;
  std::vector<TestField> want;
};

class ReadBack : public ::testing::Test {
 protected:
  ReadBack() { record_.SetDisableUtf8Decomposition(true); }

  // Reads the record, writes it, reads that and writes it again: the two
  // written records must be the same. Gives the first written.
  std::string WrittenTwice(const std::string& raw) {
    record_.SetMarcRecordIn(raw);
    EXPECT_EQ(record_.IsMarcErrorText(), "");
    const std::string first = record_.MarcRecordOut();
    record_.SetMarcRecordIn(first);
    EXPECT_EQ(record_.IsMarcErrorText(), "");
    EXPECT_EQ(record_.MarcRecordOut(), first) << "written again differently";
    return first;
  }

  TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
};

TEST_F(ReadBack, WrittenAsReadAgain) {
  struct Case {
    const char* name;
    std::string leader;
    std::vector<TestField> in;
    std::string want_leader;
    std::vector<TestField> want;
  };
  const std::string forty = "0123456789012345678901234567890123456789";
  const Case kCases[] = {
      {"leader without layout says what is written", "00000nam a  00000 a     ",
       {{"001", "x"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"001", "x"}, {"245", "10\x1F" "aT"}}},
      {"leader/10-11 blank, entry map odd", "00000nam a  00000 a 9999",
       {{"001", "x"}}, kLeader, {{"001", "x"}}},
      {"control field written as subfields loses every start", kLeader,
       {{"001", "\x1F" "a\x1F" "b\x1F" "cxyz"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"001", "xyz"}, {"245", "10\x1F" "aT"}}},
      {"control field start with a code of two octets loses the whole character", kLeader,
       {{"001", "\x1F" "c\x1F\xCA\xBC" "yz"}, {"005", "\x1F\xE2\x82\xAC" "1"}}, kLeader,
       {{"001", "yz"}, {"005", "1"}}},
      {"empty first subfield behind $6 is not written", kLeader,
       {{"245", "10\x1F" "a\x1F" "6880-01\x1F" "bX"}}, kLeader,
       {{"245", "10\x1F" "6880-01\x1F" "bX"}}},
      // The empty title subfield regroups the codes behind it, then moves
      // from first place and is not written: the field is put in order
      // without it, as it is read again.
      {"empty first title subfield that does not stay first", kLeader,
       {{"111", "10\x1Ft\x1F" "eA\x1FlB\x1FnC\x1FgD\x1FlE\x1FpF"}}, kLeader,
       {{"111", "10\x1F" "eA\x1FnC\x1FgD\x1FlB\x1FlE\x1FpF"}}},
      {"empty first subfield that stays first is written", kLeader,
       {{"245", "10\x1F" "a\x1F" "bX"}}, kLeader, {{"245", "10\x1F" "a\x1F" "bX"}}},
      {"second 008 of a holdings record fitted to 32", kHoldingsLeader,
       {{"001", "x"}, {"008", "abc"}, {"008", forty}}, kHoldingsLeader,
       {{"001", "x"}, {"008", forty.substr(0, 32)}}},
      {"second 008 written as a subfield loses its start too", kHoldingsLeader,
       {{"001", "x"}, {"008", "abc"}, {"008", "\x1F" "c" + forty}}, kHoldingsLeader,
       {{"001", "x"}, {"008", forty.substr(0, 32)}}},
      {"second 008 cut inside a character loses the character", kHoldingsLeader,
       {{"001", "x"}, {"008", "abc"}, {"008", std::string(31, '0') + "\xC3\xA9xyz"}},
       kHoldingsLeader, {{"001", "x"}, {"008", std::string(31, '0') + " "}}},
      {"008 cut inside a character loses the character", kLeader,
       {{"001", "x"}, {"008", std::string(38, '0') + "\xE2\x82\xACxyz"}}, kLeader,
       {{"001", "x"}, {"008", std::string(38, '0') + "  "}}},
      {"fields with the same link keep their order", "00000nq  a2200000 a 4500",
       {{"245", "10\x1F" "6880-01\x1F" "aX"},
        {"880", "10\x1F" "6245-01\x1F" "aY"},
        {"880", "10\x1F" "6245-01\x1F" "aZ"}},
       "00000nq  a2200000 a 4500",
       {{"245", "10\x1F" "6880-01\x1F" "aX"},
        {"880", "10\x1F" "6245-01\x1F" "aY"},
        {"880", "10\x1F" "6245-01\x1F" "aZ"}}},
      {"two fields with one link and their 880s", "00000nq  a2200000 a 4500",
       {{"500", "  \x1F" "6880-01\x1F" "aA"}, {"880", "  \x1F" "6500-01\x1F" "aB"},
        {"500", "  \x1F" "6880-01\x1F" "aC"}, {"880", "  \x1F" "6500-01\x1F" "aD"}},
       "00000nq  a2200000 a 4500",
       {{"500", "  \x1F" "6880-01\x1F" "aA"}, {"880", "  \x1F" "6500-01\x1F" "aB"},
        {"500", "  \x1F" "6880-01\x1F" "aC"}, {"880", "  \x1F" "6500-01\x1F" "aD"}}},
      // A subfield 6 without text is not stored behind the first subfield,
      // so it is not written: the link is the next subfield 6 on every pass.
      {"subfield 6 without text is no link", "00000nq  a2200000 a 4500",
       {{"500", "  \x1F" "aA\x1F" "6\x1F" "6880-01"}, {"500", "  \x1F" "6880-02\x1F" "aB"},
        {"500", "  \x1F" "aC\x1F" "6   \x1F" "6880-03"}},
       "00000nq  a2200000 a 4500",
       {{"500", "  \x1F" "aA\x1F" "6880-01"}, {"500", "  \x1F" "6880-02\x1F" "aB"},
        {"500", "  \x1F" "aC\x1F" "6880-03"}}},
      {"subfield 6 without text before one naming the field's own tag", kLeader,
       {{"100", "1 \x1F" "aX\x1F" "6\x1F" "6100-01"}}, kLeader,
       {{"880", "1 \x1F" "aX\x1F" "6100-01"}}},
      {"subfield 6 with a blank before the field's own tag", kLeader,
       {{"543", "0 \x1F" "aX\x1F" "6 543-00"}}, kLeader,
       {{"880", "0 \x1F" "aX\x1F" "6543-00"}}},
      {"subfield 6 with a blank, split past a delimiter taken as a code", kLeader,
       {{"543", "0 \x1F" "aX\x1F\x1F" "Y\x1F" "6 543-00"}}, kLeader,
       {{"880", "0 \x1F" "aX\x1F\x1F" "Y\x1F" "6543-00"}}},
      // The text of the subfield coded with a delimiter begins with "6": in
      // the text as it came it looks like the link, but the field links to
      // its own tag, which its text as written shows first.
      {"link to its own tag behind a delimiter taken as a code and a 6", kLeader,
       {{"245", "10\x1F" "aT\x1F\x1F" "6xyz\x1F" "6245-01"}}, kLeader,
       {{"880", "10\x1F" "6245-01\x1F" "aT\x1F\x1F" "6xyz"}}},
      {"the same in a text that does not begin with a delimiter", kLeader,
       {{"245", "10T\x1F\x1F" "6xyz\x1F" "6245-01"}}, kLeader,
       {{"880", "10\x1F" "6245-01\x1F" "aT\x1F\x1F" "6xyz"}}},
      // The link "CF" is shorter than a tag: the subfield after it, whose
      // blank code is written as 9, gives it no number.
      {"link shorter than a tag before a subfield with a blank code", "00000nw  a2200000n  4500",
       {{"100", "  \x1F" "6CF\x1F" " 2 04"}, {"153", "  \x1F" "aH\x1F" "6HF316"}},
       "00000nw  a2200000n  4500",
       {{"100", "  \x1F" "6CF\x1F" "92 04"}, {"153", "  \x1F" "aH\x1F" "6HF316"}}},
      // The 009 written first loses its leading $6: it is placed by the link
      // it keeps, 03, behind the other.
      {"control field with a link in its lost subfield start", "00000nw  a2200000n  4500",
       {{"009", "\x1F" "6100-01\x1F" "6100-03"}, {"009", "x\x1F" "6100-02"}},
       "00000nw  a2200000n  4500",
       {{"009", "x\x1F" "6100-02"}, {"009", "100-01\x1F" "6100-03"}}},
      // The 009 keeps its text without the leading "$6abc", and the link
      // it then holds first names its own tag.
      {"control field whose kept text links to its own tag", kLeader,
       {{"009", "\x1F" "6abc\x1F" "6009-01"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"880", "  \x1F" "6abc\x1F" "6009-01"}, {"245", "10\x1F" "aT"}}},
      // Until a 001 is read, an 035 of nothing past its code repeats the
      // 001's text, which is "" then.
      {"035 without text in a record without 001", kLeader,
       {{"035", "1\xC3\xA9\x1F" "a"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"245", "10\x1F" "aT"}}},
      {"035 without text before the 001", kLeader,
       {{"035", "  \x1F" "a"}, {"001", "ocm12345678"}}, kLeader, {{"001", "ocm12345678"}}},
      {"035 of blanks before the 001, without text as it is stored", kLeader,
       {{"035", "  \x1F" "a   "}, {"001", "ocm12345678"}}, kLeader, {{"001", "ocm12345678"}}},
      {"035 of a code without a delimiter before the 001", kLeader,
       {{"035", "  a"}, {"001", "ocm12345678"}}, kLeader, {{"001", "ocm12345678"}}},
      {"035 without text after the 001", kLeader,
       {{"001", "ocm12345678"}, {"035", "1\xC3\xA9\x1F" "a"}}, kLeader,
       {{"001", "ocm12345678"}, {"035", "1 \x1F" "a"}}},
      {"035 with text before the 001", kLeader,
       {{"035", "  \x1F" "a(OCoLC)1"}, {"001", "ocm12345678"}}, kLeader,
       {{"035", "  \x1F" "a(OCoLC)1"}, {"001", "ocm12345678"}}},
      // Terminators that end the data of a field are its end, written once.
      {"data field whose data ends in two terminators", kLeader,
       {{"001", "x"}, {"245", "10\x1F" "aT"}, {"500", "  \x1F" "aNote\x1E"}}, kLeader,
       {{"001", "x"}, {"245", "10\x1F" "aT"}, {"500", "  \x1F" "aNote"}}},
      {"control field whose data ends in three terminators", kLeader,
       {{"001", "abc\x1E\x1E"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"001", "abc"}, {"245", "10\x1F" "aT"}}},
      {"field of nothing but terminators", kLeader,
       {{"001", "x"}, {"500", "\x1E\x1E"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"001", "x"}, {"245", "10\x1F" "aT"}}},
      {"035 that repeats the 001 once its first subfield code is put in front", kLeader,
       {{"001", "12345"}, {"035", "  12345"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"001", "12345"}, {"245", "10\x1F" "aT"}}},
      {"035 repeating a 001 whose entry comes after it", kLeader,
       {{"035", "  \x1F" "a12345"}, {"001", "12345"}, {"035", "  \x1F" "a(OCoLC)12345"}}, kLeader,
       {{"001", "12345"}, {"035", "  \x1F" "a(OCoLC)12345"}}},
      {"035 repeating a 001 kept without its leading subfield start", kLeader,
       {{"035", "  \x1F" "a12345"}, {"001", "\x1F" "b12345"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"001", "12345"}, {"245", "10\x1F" "aT"}}},
      // The escape to ASCII goes with the translation.
      {"035 that repeats the 001 once translated from MARC-8", "00000nam  2200000 a 4500",
       {{"001", "12345"}, {"035", "  \x1F" "a\x1B(B12345"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"001", "12345"}, {"245", "10\x1F" "aT"}}},
      // Records of no known type share the pairing of 880s by partner.
      {"880 without link read before its partner", "00000n#m a2200000 a 4500",
       {{"000", "DLC"}, {"880", "78\x1F" "aX"}, {"830", "10\x1F" "aY"}},
       "00000n#m a2200000 a 4500",
       {{"880", "78\x1F" "aX"}, {"830", "10\x1F" "aY"}, {"000", "DLC"}}},
      // The blank behind "2--" gives the link a number as it came; trimmed
      // as it is stored and written, the link has none.
      {"880 whose link loses its number with its trailing blank", "00000n#m a2200000 a 4500",
       {{"880", "  \x1F" "6201-01\x1F" "aB"}, {"880", "  \x1F" "62-- \x1F" "aC"},
        {"245", "05\x1F" "6880-00\x1F" "aD"}},
       "00000n#m a2200000 a 4500",
       {{"245", "05\x1F" "6880-00\x1F" "aD"}, {"880", "  \x1F" "6201-01\x1F" "aB"},
        {"880", "  \x1F" "62--\x1F" "aC"}}},
      {"880s without link behind one partner keep their order", "00000n#m a2200000 a 4500",
       {{"880", "78\x1F" "aA"}, {"880", "00\x1F" "aB"}, {"880", "20\x1F" "aC"}},
       "00000n#m a2200000 a 4500",
       {{"880", "78\x1F" "aA"}, {"880", "00\x1F" "aB"}, {"880", "20\x1F" "aC"}}},
      // A link without an occurrence number is keyed "00", which begins the
      // keys of the links 001 to 009: those are no fields of its link.
      {"link without a number does not gather the links 001 to 009", "00000nw  a2200000 a 4500",
       {{"763", "10\x1F" "6245-01\x1F" "aA"}, {"763", "11\x1F" "pB"},
        {"763", "10\x1F" "6100-02\x1F" "aC"}, {"763", "11\x1F" "6700-00\x1F" "aD"}},
       "00000nw  a2200000 a 4500",
       {{"763", "11\x1F" "6700-00\x1F" "aD"}, {"763", "10\x1F" "6245-01\x1F" "aA"},
        {"763", "11\x1F" "pB"}, {"763", "10\x1F" "6100-02\x1F" "aC"}}},
      // Translated from MARC-8 as it is read, the link of the second field
      // begins with "e" and a combining acute, and its field goes first.
      {"link rewritten by the translation from MARC-8", "00000nq   2200000 a 4500",
       {{"880", "  \x1F" "6n612\x1F" "aD"}, {"880", "  \x1F" "6\xE2" "e612\x1F" "aC"},
        {"880", "  \x1F" "6o612\x1F" "aE"}},
       "00000nq  a2200000 a 4500",
       {{"880", "  \x1F" "6e\xCC\x81" "612\x1F" "aC"}, {"880", "  \x1F" "6n612\x1F" "aD"},
        {"880", "  \x1F" "6o612\x1F" "aE"}}},
      // The escape to ASCII goes with the translation: the control field
      // then begins with a subfield start, which it does not keep.
      {"control field beginning with a subfield start once translated from MARC-8",
       "00000nam  2200000 a 4500", {{"001", "\x1B(B\x1F" "a123"}, {"245", "10\x1F" "aT"}}, kLeader,
       {{"001", "123"}, {"245", "10\x1F" "aT"}}},
      // The combining mark goes behind the letter it stands before in
      // MARC-8: translated, the link names the field's own tag.
      {"control field whose link names its own tag once translated from MARC-8",
       "00000nam  2200000 a 4500", {{"009", "x\x1F" "600\xFE" "9-01"}, {"245", "10\x1F" "aT"}},
       kLeader, {{"880", "  \x1F" "ax\x1F" "6009\xCC\x93-01"}, {"245", "10\x1F" "aT"}}},
      {"data field whose link names its own tag once translated from MARC-8",
       "00000nam  2200000 a 4500", {{"100", "1 \x1F" "aA"}, {"245", "10\x1F" "624\xFE" "5-01\x1F" "aT"}},
       kLeader, {{"100", "1 \x1F" "aA"}, {"880", "10\x1F" "6245\xCC\x93-01\x1F" "aT"}}},
      {"two-octet character as second indicator", kLeader,
       {{"245", "1\xC3\xA9\x1F" "aX"}}, kLeader, {{"245", "1 \x1F" "aX"}}},
      {"three-octet character as first indicator", kLeader,
       {{"245", "\xE2\x82\xAC\x1F" "aX"}}, kLeader, {{"245", "  \x1F" "aX"}}},
      {"two-octet character over both indicators", kLeader,
       {{"245", "\xC3\xA9\x1F" "aX"}}, kLeader, {{"245", "  \x1F" "aX"}}},
      {"four-octet character as second indicator", kLeader,
       {{"245", "0\xF0\x9D\x84\x9E\x1F" "aX"}}, kLeader, {{"245", "0 \x1F" "aX"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrittenTwice(BuildRecord(c.leader, c.in)), BuildRecord(c.want_leader, c.want));
  }
}

// Decomposed on read, a link that begins with a precomposed letter keys its
// field anew; the field is placed by that key at once, where the written
// record read again places it, and the fields behind it are decomposed too.
// (The links of the last two 880s name no tag of letters, which would go
// after the others: all three are keyed by the rule past the last and
// placed by their links.)
TEST_F(ReadBack, LinkChangedByDecompositionPlacedAtOnce) {
  record_.SetDisableUtf8Decomposition(false);
  const std::string paired = "00000nq  a2200000 a 4500";
  const std::string raw = BuildRecord(
      paired, {{"500", "  \x1F" "6\xC3\xA9" "1-01\x1F" "aA"},
               {"500", "  \x1F" "6e1-01\x1F" "aB\xC3\xA9"},
               {"880", "  \x1F" "6\xC7\xB9" "612\x1F" "aC"},
               {"880", "  \x1F" "6n-12\x1F" "aD"},
               {"880", "  \x1F" "6o-12\x1F" "aE\xC3\xA9"}});
  EXPECT_EQ(WrittenTwice(raw),
            BuildRecord(paired, {{"500", "  \x1F" "6e\xCC\x81" "1-01\x1F" "aA"},
                                 {"500", "  \x1F" "6e1-01\x1F" "aBe\xCC\x81"},
                                 {"880", "  \x1F" "6n-12\x1F" "aD"},
                                 {"880", "  \x1F" "6n\xCC\x80" "612\x1F" "aC"},
                                 {"880", "  \x1F" "6o-12\x1F" "aEe\xCC\x81"}}));
  // A link without a number keys its 880 by the tag it names all the same.
  EXPECT_EQ(WrittenTwice(BuildRecord(paired, {{"880", "  \x1F" "6\xC7\xB9" "0\x1F" "aC"},
                                              {"880", "  \x1F" "6o0\x1F" "aE"}})),
            BuildRecord(paired, {{"880", "  \x1F" "6n\xCC\x80" "0\x1F" "aC"},
                                 {"880", "  \x1F" "6o0\x1F" "aE"}}));
}

TEST_F(ReadBack, The035ThatRepeatsThe001OnceDecomposedGoes) {
  record_.SetDisableUtf8Decomposition(false);
  EXPECT_EQ(WrittenTwice(BuildRecord(kLeader, {{"001", "e\xCC\x81" "1"},
                                               {"035", "  \x1F" "a\xC3\xA9" "1"},
                                               {"245", "10\x1F" "aT"}})),
            BuildRecord(kLeader, {{"001", "e\xCC\x81" "1"}, {"245", "10\x1F" "aT"}}));
}

// An 035 goes when it repeats the 001 as it is stored: its first subfield
// written is the whole text of the 001, or it is left with nothing past its
// code and stands before the 001 (or there is none).
TEST_F(ReadBack, The035ThatRepeatsThe001AsStoredGoes) {
  const TestField title{"245", "10\x1F" "aT"};
  const Case035 kCases[] = {
      {"trailing blank trimmed", {{"001", "x1"}, {"035", "  \x1F" "ax1 "}, title},
       {{"001", "x1"}, title}},
      {"leading blank trimmed", {{"001", "x1"}, {"035", "  \x1F" "a x1"}, title},
       {{"001", "x1"}, title}},
      {"001 after it", {{"035", "  \x1F" "ax1 "}, {"001", "x1"}, title},
       {{"001", "x1"}, title}},
      {"the 001's text but another subfield follows",
       {{"001", "x1"}, {"035", "  \x1F" "ax1\x1F" "bz"}, title},
       {{"001", "x1"}, {"035", "  \x1F" "ax1\x1F" "bz"}, title}},
      // Its subfields put in order, the $a comes first.
      {"the 001's text behind another first subfield",
       {{"001", "x1"}, {"035", "  \x1F" "bz\x1F" "ax1 "}, title},
       {{"001", "x1"}, {"035", "  \x1F" "ax1\x1F" "bz"}, title}},
      {"a longer text", {{"001", "x1"}, {"035", "  \x1F" "ax12 "}, title},
       {{"001", "x1"}, {"035", "  \x1F" "ax12"}, title}},
      {"a shorter text", {{"001", "x1"}, {"035", "  \x1F" "ax "}, title},
       {{"001", "x1"}, {"035", "  \x1F" "ax"}, title}},
      {"no 001", {{"035", "  \x1F" "ax1 "}, title}, {{"035", "  \x1F" "ax1"}, title}},
      {"a 001 with subfields is no 001",
       {{"001", "x1\x1F" "b2"}, {"035", "  \x1F" "ax1 "}, title},
       {{"001", "x1\x1F" "b2"}, {"035", "  \x1F" "ax1"}, title}},
      {"the 001 without subfields is the second",
       {{"001", "x1\x1F" "b2"}, {"001", "y"}, {"035", "  \x1F" "ay "}, title},
       {{"001", "x1\x1F" "b2"}, {"001", "y"}, title}},
      {"left empty before the 001", {{"035", "  \x1F" "a \x1F" "b"}, {"001", "x1"}, title},
       {{"001", "x1"}, title}},
      {"left empty after the 001 it stays", {{"001", "x1"}, {"035", "  \x1F" "a \x1F" "b"}, title},
       {{"001", "x1"}, {"035", "  \x1F" "a"}, title}},
      {"left empty without a 001", {{"035", "  \x1F" "a \x1F" "b"}, title}, {title}},
  };
  for (const Case035& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrittenTwice(BuildRecord(kLeader, c.in)), BuildRecord(kLeader, c.want));
  }
}

// Under an order that keys fields by their texts, every field read, control
// field or data field, is keyed and placed, and keyed again by its text as
// written.
TEST_F(ReadBack, FieldsReadUnderAKeyedOrderArePlacedByTheirKeys) {
  struct Case {
    const char* name;
    bool bibliographic_order;  // else the other group's built-in order
    std::vector<TestField> in;
    std::vector<TestField> want;
  };
  const Case kCases[] = {
      {"other group: control fields by tag, then by the first digit of the tag", false,
       {{"500", "  \x1F" "aNote."}, {"005", "1"}, {"100", "1 \x1F" "aName"}, {"001", "o1"},
        {"003", "DLC"}},
       {{"001", "o1"}, {"003", "DLC"}, {"005", "1"}, {"100", "1 \x1F" "aName"},
        {"500", "  \x1F" "aNote."}}},
      {"other group: equal keys keep the order read", false,
       {{"510", "  \x1F" "aB"}, {"100", "1 \x1F" "aName"}, {"500", "  \x1F" "aA"}},
       {{"100", "1 \x1F" "aName"}, {"510", "  \x1F" "aB"}, {"500", "  \x1F" "aA"}}},
      // Keyed as read, the source "mesh " is no known one and sorts after
      // "nal"; written, it is trimmed and sorts before.
      {"bibliographic: keyed again by the source as written", true,
       {{"650", " 7\x1F" "aA\x1F" "2nal"}, {"650", " 7\x1F" "aB\x1F" "2mesh "}},
       {{"650", " 7\x1F" "aB\x1F" "2mesh"}, {"650", " 7\x1F" "aA\x1F" "2nal"}}},
      {"bibliographic: by the second indicator", true,
       {{"650", " 7\x1F" "aA\x1F" "2nal"}, {"651", " 0\x1F" "aB"}, {"245", "10\x1F" "aT"}},
       {{"245", "10\x1F" "aT"}, {"651", " 0\x1F" "aB"}, {"650", " 7\x1F" "aA\x1F" "2nal"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.SetDisableUtf8Decomposition(true);
    if (c.bibliographic_order) record.SetDefaultFldOrderBib();
    const std::string leader = c.bibliographic_order ? kLeader : "00000nq  a2200000 a 4500";
    record.SetMarcRecordIn(BuildRecord(leader, c.in));
    ASSERT_EQ(record.IsMarcErrorText(), "");
    const std::string written = record.MarcRecordOut();
    EXPECT_EQ(written, BuildRecord(leader, c.want));
    record.SetMarcRecordIn(written);
    EXPECT_EQ(record.MarcRecordOut(), written) << "written again differently";
  }
}

// An 035 whose text translates to nothing past its code repeats the 001 as
// the written record is read again when it stands before the 001, or in a
// record without one: it goes as the record is read, not a read later.
TEST_F(ReadBack, The035LeftEmptyByTheTranslationGoesBeforeThe001) {
  const std::string marc8 = "00000nam  2200000 a 4500";
  const Case035 kCases[] = {
      {"no 001", {{"035", "  \x1F" "a\x1B("}, {"245", "10\x1F" "aT"}},
       {{"245", "10\x1F" "aT"}}},
      {"before the 001 in the order read", {{"035", "  \x1F" "a\x1B("}, {"001", "x1"}, {"245", "10\x1F" "aT"}},
       {{"001", "x1"}, {"245", "10\x1F" "aT"}}},
      {"after the 001 it stays", {{"001", "x1"}, {"245", "10\x1F" "aT"}, {"035", "  \x1F" "a\x1B("}},
       {{"001", "x1"}, {"245", "10\x1F" "aT"}, {"035", "  \x1F" "a"}}},
  };
  for (const Case035& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrittenTwice(BuildRecord(marc8, c.in)), BuildRecord(kLeader, c.want));
  }
}

// Under an order that keys fields by their text, a field read is keyed by
// its text as written: its subfields in order, trimmed, without the empty
// ones that are not written.
TEST_F(ReadBack, FieldsKeyedByTheirTextAsWritten) {
  record_.SetDefaultFldOrderAuth();
  const std::string authority = "00000nz  a2200000n  4500";
  EXPECT_EQ(WrittenTwice(BuildRecord(authority, {{"500", "  \x1F" "y1\x1F" "aB"},
                                                 {"500", "  \x1F" "aA"}})),
            BuildRecord(authority, {{"500", "  \x1F" "aA"}, {"500", "  \x1F" "aB\x1F" "y1"}}));
  // Translated from MARC-8 as it is read, the 400's first code becomes "q"
  // (its combining mark goes behind it) and its subfields are put in order:
  // it is keyed by its text as written, not by the text the translation
  // gave it, whose $h came first.
  EXPECT_EQ(WrittenTwice(BuildRecord("00000nz   2200000n  4500",
                                     {{"400", "  \x1F\xE7q\xFF\x1FhI"}, {"453", "0 j"}})),
            BuildRecord(authority, {{"453", "0 \x1F" "aj"},
                                    {"400", "  \x1Fq\xCC\x87[MARC+FF]\x1FhI"}}));
  // A text the translation leaves alone is keyed as UTF-8 keys it too: the
  // grave accent counts as a blank, where the key of the MARC-8 text left
  // it out.
  EXPECT_EQ(WrittenTwice(BuildRecord("00000nz   2200000n  4500",
                                     {{"411", "  \x1F" "aB A"}, {"411", "  \x1F" "aB`&"}})),
            BuildRecord(authority, {{"411", "  \x1F" "aB`&"}, {"411", "  \x1F" "aB A"}}));
}

TEST_F(ReadBack, ShortestRecordsReadBack) {
  // A record without fields is a leader and two terminators, 26 octets.
  const std::string fieldless = BuildRecord(kLeader, {});
  ASSERT_EQ(fieldless.size(), 26u);
  EXPECT_EQ(WrittenTwice(fieldless), fieldless);
  EXPECT_FALSE(record_.FldMoveFirst(false));
  // One control field of three octets makes 42.
  const std::string one_field = BuildRecord(kLeader, {{"001", "abc"}});
  ASSERT_EQ(one_field.size(), 42u);
  EXPECT_EQ(WrittenTwice(one_field), one_field);
  EXPECT_FALSE(record_.IsMarc(fieldless.substr(1)));
  EXPECT_EQ(record_.IsMarcErrorText(), "Too short to be a MARC record");
}

TEST_F(ReadBack, RecordsThatWouldBeMisreadAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    const char* want;
  };
  const auto with = [](std::string record, std::size_t at, std::string_view octets) {
    record.replace(at, octets.size(), octets);
    return record;
  };
  const std::string good = BuildRecord(kLeader, {{"001", "abc"}, {"245", "10\x1F" "aTitle"}});
  const std::string data = good.substr(0, 24 + 24 + 1);  // leader, two entries, terminator
  const Case kCases[] = {
      {"three indicators", with(good, 10, "3"),
       "Leader/10 gives 3 indicators per field; only records with 2 can be read"},
      {"no indicators", with(good, 10, "0"),
       "Leader/10 gives 0 indicators per field; only records with 2 can be read"},
      {"one indicator", with(good, 10, "1"),
       "Leader/10 gives 1 indicator per field; only records with 2 can be read"},
      {"codes of two octets", with(good, 11, "3"),
       "Leader/11 gives a subfield code length of 3; only records with 2 (delimiter and one "
       "octet) can be read"},
      {"end of field inside a field", with(good, data.size() + 4 + 4, "\x1E"),
       "Directory entry 2: field 245 holds <1E> at position 5 of its data"},
      {"end of record inside a control field", with(good, data.size() + 1, "\x1D"),
       "Directory entry 1: field 001 holds <1D> at position 2 of its data"},
      {"end of record in the leader", with(good, 7, "\x1D"), "Leader holds <1D> at position 8"},
      {"control octet in a length", with(good, 24 + 12 + 3, "00\n4"),
       "Directory entry 2: length '00<0A>4' is not a number"},
      {"directory terminator missing", with(good, 12, "00048"),
       "Directory does not end with end-of-field character: position 48 holds '4'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(record_.IsMarc(c.text));
    EXPECT_EQ(record_.IsMarcErrorText(), c.want);
    record_.SetMarcRecordIn(c.text);
    EXPECT_EQ(record_.IsMarcErrorText(), c.want);
    EXPECT_FALSE(record_.FldMoveFirst(false));
  }
  // A digit 2 in both, or no digit at all, reads as two indicators.
  EXPECT_TRUE(record_.IsMarc(with(good, 10, "  ")));
  EXPECT_TRUE(record_.IsMarc(good));
}

TEST_F(ReadBack, TerminatorsWithDataAfterThemInsideAFieldAreRefused) {
  // Terminators at the end of a field's data end it (see WrittenAsReadAgain);
  // one with data after it, or an end of record anywhere, is refused.
  struct Case {
    const char* name;
    const char* body;
    const char* want;
  };
  const Case kCases[] = {
      {"end of field with data after it", "  \x1F" "aNo\x1E" "te",
       "Directory entry 3: field 500 holds <1E> at position 7 of its data"},
      {"end of field with data after it, then two", "  \x1F" "aNo\x1E" "te\x1E",
       "Directory entry 3: field 500 holds <1E> at position 7 of its data"},
      {"end of record before the field's end", "  \x1F" "aNote\x1D",
       "Directory entry 3: field 500 holds <1D> at position 9 of its data"},
      {"end of field before an end of record", "  \x1F" "aNote\x1E\x1D",
       "Directory entry 3: field 500 holds <1E> at position 9 of its data"},
      {"end of field first", "\x1E  \x1F" "aNote",
       "Directory entry 3: field 500 holds <1E> at position 1 of its data"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string raw =
        BuildRecord(kLeader, {{"001", "x"}, {"245", "10\x1F" "aT"}, {"500", c.body}});
    record_.SetMarcRecordIn(raw);
    EXPECT_EQ(record_.IsMarcErrorText(), c.want);
    EXPECT_FALSE(record_.FldMoveFirst(false));
  }
}

TEST_F(ReadBack, RecordWhoseFieldOutgrowsAFieldOnceTranslatedIsRefused) {
  // An octet MARC-8 does not define becomes a 9-octet "[MARC+80]" in UTF-8,
  // a character MARC-8 lacks a reference of 8 octets. A field left in the
  // set it came in would be written under the name of the other: the
  // record is refused, and reads as it came when held in its own set.
  struct Case {
    const char* name;
    std::string leader;
    std::string body;
    const char* held_in;
    const char* read_in;
    const char* want;
  };
  std::string devanagari;
  for (int i = 0; i < 1300; ++i) devanagari += "\xE0\xA4\x95";
  const Case kCases[] = {
      {"MARC-8 into UTF-8", "00000nam  2200000 a 4500", "10\x1F" "a" + std::string(1200, '\x80'),
       "U", "M",
       "Record could not be read: Field 245 would be 10805 octets long in character set U; a "
       "field holds at most 9999"},
      {"UTF-8 into MARC-8", kLeader, "10\x1F" "a" + devanagari, "M", "U",
       "Record could not be read: Field 245 would be 10405 octets long in character set M; a "
       "field holds at most 9999"},
      {"MARC-8 into UTF-8 at the most a field holds", "00000nam  2200000 a 4500",
       "10\x1F" "a" + std::string(1110, '\x80'), "U", "M", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string raw = BuildRecord(c.leader, {{"001", "x"}, {"245", c.body}});
    record_.SetCharacterSetOut(c.held_in);
    record_.SetMarcRecordIn(raw);
    EXPECT_EQ(record_.IsMarcErrorText(), c.want);
    if (*c.want != '\0') {
      EXPECT_FALSE(record_.FldMoveFirst(false));
      EXPECT_TRUE(record_.MarcRecordOut().empty());
    } else {
      ASSERT_TRUE(record_.FldFindFirst("245", ""));
      EXPECT_EQ(record_.FldText().size(), 2 + 1110 * 9);
    }
    record_.SetCharacterSetOut(c.read_in);
    record_.SetMarcRecordIn(raw);
    EXPECT_EQ(record_.IsMarcErrorText(), "");
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    EXPECT_EQ(record_.FldInd() + record_.FldText(), c.body);
  }
}

TEST_F(ReadBack, TheFirstFaultInDirectoryOrderIsReported) {
  // Entry 2's field holds an end of field; entry 3's length is no number.
  std::string record = BuildRecord(kLeader, {{"001", "abc"},
                                             {"245", "10\x1F" "aTi\x1E" "tle"},
                                             {"500", "  \x1F" "aNote"}});
  record.replace(24 + 24 + 3, 4, "00x4");
  EXPECT_FALSE(record_.IsMarc(record));
  EXPECT_EQ(record_.IsMarcErrorText(),
            "Directory entry 2: field 245 holds <1E> at position 7 of its data");
}

TEST_F(ReadBack, FieldsNeedNotLieEndToEnd) {
  // Leader, directory and data written by hand: the data is "abc", an
  // end of field, then the 245.
  const auto record = [](const std::string& directory, const std::string& data) {
    std::string text = kLeader + directory + "\x1E" + data + "\x1D";
    text.replace(0, 5, marc::testing::Digits(text.size(), 5));
    text.replace(12, 5, marc::testing::Digits(24 + directory.size() + 1, 5));
    return text;
  };
  const std::string data = "abc\x1E" "10\x1F" "aTitle\x1E";
  struct Case {
    const char* name;
    std::string text;
    const char* want_245;
  };
  const Case kCases[] = {
      {"entries out of data order", record("245001000004" "001000400000", data),
       "\x1F" "aTitle"},
      {"two entries for one field", record("001000400000" "245001000004" "246001000004", data),
       "\x1F" "aTitle"},
      // Octets between fields belong to none; an end of field there ends
      // no field early.
      {"end of field between fields",
       record("001000400000" "245001000006", "abc\x1E" "X\x1E" "10\x1F" "aTitle\x1E"),
       "\x1F" "aTitle"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(record_.IsMarc(c.text));
    EXPECT_EQ(record_.IsMarcErrorText(), "");
    record_.SetMarcRecordIn(c.text);
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    EXPECT_EQ(record_.FldText(), c.want_245);
  }
}

TEST_F(ReadBack, EditsWithTerminatorsChangeNothing) {
  const std::string raw = BuildRecord(kLeader, {{"001", "abc"},
                                                {"008", std::string(40, ' ')},
                                                {"245", "10\x1F" "aTitle\x1F" "bsub"}});
  struct Case {
    const char* name;
    void (*edit)(Utf8MarcRecordClass&);
  };
  const Case kCases[] = {
      {"FldAdd", [](Utf8MarcRecordClass& r) { r.FldAdd("500", "  ", "\x1F" "aA\x1E" "B", false); }},
      {"FldAdd record end", [](Utf8MarcRecordClass& r) { r.FldAdd("500", "  ", "\x1F" "aA\x1D", false); }},
      {"FldAdd indicators", [](Utf8MarcRecordClass& r) {
         r.SetForceInvalidIndicatorValues(false);
         r.FldAdd("500", "\x1D ", "\x1F" "aA", false);
       }},
      {"FldInsertAfter", [](Utf8MarcRecordClass& r) { r.FldInsertAfter("500", "  ", "\x1F" "aA\x1E" "B"); }},
      {"SetFldText", [](Utf8MarcRecordClass& r) { r.SetFldText("\x1F" "aA\x1E\x1F" "bB"); }},
      {"SetFldTag", [](Utf8MarcRecordClass& r) { r.SetFldTag("2\x1D" "5"); }},
      {"SetFldInd", [](Utf8MarcRecordClass& r) { r.SetFldInd("1\x1E"); }},
      {"SfdAdd", [](Utf8MarcRecordClass& r) { r.SfdAdd("c", "A\x1E" "B"); }},
      {"SfdInsertAfter", [](Utf8MarcRecordClass& r) { r.SfdInsertAfter("c", "A\x1D"); }},
      {"SfdChange", [](Utf8MarcRecordClass& r) { r.SfdChange("a", "A\x1E" "B"); }},
      {"SetSfdText", [](Utf8MarcRecordClass& r) { r.SetSfdText("A\x1D" "B"); }},
      {"SetLeader", [](Utf8MarcRecordClass& r) { r.SetLeader("00000nam\x1D" "a2200000 a 4500"); }},
      {"ChangeLeaderValue", [](Utf8MarcRecordClass& r) { r.ChangeLeaderValue(17, "\x1E"); }},
      {"Change008Value", [](Utf8MarcRecordClass& r) { r.Change008Value(7, "19\x1D" "9"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    record_.SetMarcRecordIn(raw);
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    const std::string before = record_.MarcRecordOut();
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    c.edit(record_);
    EXPECT_EQ(record_.MarcRecordOut(), before);
  }
  // A field text given with its terminator is taken without it.
  record_.SetMarcRecordIn(raw);
  record_.FldAdd("500", "  ", "\x1F" "aNote.\x1E", false);
  EXPECT_EQ(record_.FldText(), "\x1F" "aNote.");
}

TEST_F(ReadBack, ControlFieldTextSetWithSubfieldStartsKeepsItsText) {
  record_.SetMarcRecordIn(BuildRecord(kLeader, {{"001", "x"}, {"245", "10\x1F" "aT"}}));
  ASSERT_TRUE(record_.FldFindFirst("001", ""));
  record_.SetFldText("\x1F" "a\x1F" "b12\x1F" "c3");
  EXPECT_EQ(record_.FldText(), "12\x1F" "c3");
  EXPECT_EQ(WrittenTwice(record_.MarcRecordOut()),
            BuildRecord(kLeader, {{"001", "12\x1F" "c3"}, {"245", "10\x1F" "aT"}}));
}

TEST_F(ReadBack, OtherGroupFiledAsByAFreshObject) {
  const std::string other = BuildRecord(
      "00000nq  a2200000 a 4500", {{"500", "  \x1F" "aNote."}, {"100", "1 \x1F" "aName"}, {"001", "o1"}});
  Utf8MarcRecordClass fresh;
  fresh.SetMarcRecordIn(other);
  const std::string want = fresh.MarcRecordOut();
  EXPECT_EQ(want, BuildRecord("00000nq  a2200000 a 4500",
                              {{"001", "o1"}, {"100", "1 \x1F" "aName"}, {"500", "  \x1F" "aNote."}}));
  // Read after records of every other group, the record files alike.
  for (const char* leader : {kLeader, kHoldingsLeader, "00000nz  a2200000n  4500"}) {
    record_.SetMarcRecordIn(BuildRecord(leader, {{"001", "x"}}));
  }
  record_.SetMarcRecordIn(other);
  EXPECT_EQ(record_.MarcRecordOut(), want);
}

TEST(ReadAfterAnotherGroup, HoldingsAndOtherRecordsFiledAsByAFreshObject) {
  // Readying one group's built-in order on read pairs 880 fields of that
  // group alone: a holdings record read after an other-group record (whose
  // built-in order pairs) files and edits as in a fresh object, under every
  // order set-up, and so does an other-group record read after a holdings
  // record when the caller gave the other group an order that does not pair.
  TempSettingsFolder settings;
  const std::string other = BuildRecord("00000nw  a2200000n  4500", {{"001", "c1"}, {"153", "  \x1F" "aA"}});
  const std::string holdings = BuildRecord(
      "00000nx  a2200000n  4500", {{"001", "h1"},
                                   {"880", "  \x1F" "6866-01\x1F" "aB"},
                                   {"852", "  \x1F" "aX"},
                                   {"866", "  \x1F" "6880-01\x1F" "aC"}});
  const std::string other_linked = BuildRecord(
      "00000nw  a2200000n  4500", {{"001", "c2"},
                                   {"880", "  \x1F" "6153-01\x1F" "aB"},
                                   {"100", "1 \x1F" "aX"},
                                   {"153", "  \x1F" "6880-01\x1F" "aC"}});
  struct Step {
    std::string_view before;
    std::string_view record;
    bool other_rules;  // the caller orders the other group by tag and
                       // leaves the holdings group to its built-in order
  };
  const Step kSteps[] = {{other, holdings, false}, {holdings, other_linked, true}};
  for (const auto& set_up : marc::testing::ObservableSetUps((marc::testing::TestDataDir() / "order").string())) {
    for (const Step& step : kSteps) {
      SCOPED_TRACE(set_up.name);
      std::string dumps[2];
      for (int after = 0; after < 2; ++after) {
        Utf8MarcRecordClass r;
        set_up.apply(r);
        if (step.other_rules) {
          r.ClearFldOrder("H");
          r.SetFldOrder("O", "001", "999", 1);
        }
        if (after) r.SetMarcRecordIn(step.before);
        r.SetMarcRecordIn("");
        marc::testing::DumpReadAndEdit(r, step.record, 7, dumps[after]);
      }
      EXPECT_EQ(dumps[1], dumps[0]) << "read after " << step.before.substr(0, 24);
    }
  }
}

// What a read asks for once for all its fields is kept for the reads after
// it: a record read after another, with a setting changed between the two
// reads or none, reads, walks, edits and writes as in a fresh object with
// the settings of the second read.
TEST(ReadAfterAnotherRecord, FiledAsByAFreshObjectWhateverChangedBetween) {
  TempSettingsFolder settings;
  const std::string bibliographic =
      BuildRecord("00000cam a2200000 a 4500",
                  {{"001", "ocm00000123"},
                   {"035", "  \x1F" "a(OCoLC)ocm00000123"},
                   {"035", "  \x1F" "a(OCoLC)123"},
                   {"100", "1 \x1F" "aMu\xCC\x88ller, Jo\xCC\x81n\x1F" "d1900-"},
                   {"245", "10\x1F" "aThe title /\x1F" "cby me."},
                   {"650", " 0\x1F" "xSub\x1F" "aMain \xC5\x81o\xCC\x81" "d\xC5\xBA."}});
  const std::string authority =
      BuildRecord("00000nz  a2200000n  4500",
                  {{"001", "n00000001"},
                   {"100", "1 \x1F" "aMu\xCC\x88ller, Jo\xCC\x81n\x1F" "d1900-"},
                   {"400", "1 \x1F" "dX\x1F" "aOther, Name"}});
  std::string marc8 = bibliographic;
  marc8[9] = ' ';
  std::string holdings = bibliographic;
  holdings[6] = 'x';
  struct Case {
    const char* name;
    const std::string& before;
    void (*change)(Utf8MarcRecordClass&);
    const std::string& record;
  };
  const auto none = [](Utf8MarcRecordClass&) {};
  const Case kCases[] = {
      {"same record", bibliographic, none, bibliographic},
      {"bibliographic after authority", authority, none, bibliographic},
      {"authority after bibliographic", bibliographic, none, authority},
      {"bibliographic after holdings", holdings, none, bibliographic},
      {"UTF-8 after MARC-8", marc8, none, bibliographic},
      {"MARC-8 after UTF-8", bibliographic, none, marc8},
      {"other scheme", bibliographic, [](Utf8MarcRecordClass& r) { r.SetNormalizationScheme("P"); },
       bibliographic},
      {"output set", bibliographic, [](Utf8MarcRecordClass& r) { r.SetCharacterSetOut("M"); }, bibliographic},
      {"subfield order untested", bibliographic, [](Utf8MarcRecordClass& r) { r.SetTestSubfieldOrder(false); },
       bibliographic},
      {"subfield order ignored", bibliographic, [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); },
       bibliographic},
      {"no change made", bibliographic, [](Utf8MarcRecordClass& r) { r.SetMakeNoChange(true); }, bibliographic},
      {"duplicate OCLC numbers removed", bibliographic,
       [](Utf8MarcRecordClass& r) { r.SetRemoveDuplicateOclcNumbers(true); }, bibliographic},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string dumps[2];
    for (int after = 0; after < 2; ++after) {
      Utf8MarcRecordClass r;
      r.SetDisableUtf8Decomposition(true);
      if (after) r.SetMarcRecordIn(c.before);
      c.change(r);
      marc::testing::DumpReadAndEdit(r, c.record, 7, dumps[after]);
      // And once more, the same again.
      marc::testing::DumpReadAndEdit(r, c.record, 8, dumps[after]);
      // MarcRecordTranslated tells of the last translation, which a read
      // that translates nothing leaves as the read before left it.
      for (std::size_t at = dumps[after].find(" translated="); at != std::string::npos;
           at = dumps[after].find(" translated=", at)) {
        dumps[after].erase(at, std::string_view(" translated=0").size());
      }
    }
    EXPECT_EQ(dumps[1], dumps[0]);
  }
}

TEST_F(ReadBack, TextOfALater008KeyedAndPlacedAsReadAgain) {
  // A later 008 gives its text to the first, whose slot was keyed and
  // placed by its own text. In a record of no known type, whose fields are
  // keyed by their tags, a link in the new text places the 008 by the link
  // when the written record is read again, also with the order tests off.
  const std::string forty = "850101s1985    xx            000 0 eng d";
  const std::string leader = "00000n?  a2200000 a 4500";
  record_.SetTestFieldOrder(false);
  const std::string written = WrittenTwice(BuildRecord(
      leader, {{"001", "x"}, {"582", "  \x1F" "aA"}, {"008", forty}, {"500", "  \x1F" "aB"},
               {"008", "2\x1F" "6880-01"}}));
  EXPECT_EQ(written, BuildRecord(leader, {{"001", "x"},
                                          {"008", "2\x1F" "6880-0185    xx            000 0 eng d"},
                                          {"582", "  \x1F" "aA"},
                                          {"500", "  \x1F" "aB"}}));
}

TEST_F(ReadBack, Later008OverACharacterOfTheFirstKeepsItWellFormed) {
  // The text of a later 008 is written over the first's from position 0;
  // where it ends inside a character of two octets, the character's tail
  // is blanked with it, not left on its own (the 008 of 39 octets is
  // written with 40).
  const std::string leader = "00000n   a2200000 a 4500";
  EXPECT_EQ(WrittenTwice(BuildRecord(leader, {{"001", "x"},
                                              {"008", "=50101s1\xC7\xBE" "5   xx           0000 0 eng d"},
                                              {"008", "2\x1F" "6880-01"}})),
            BuildRecord(leader, {{"001", "x"},
                                 {"008", "2\x1F" "6880-01\x20" "5   xx           0000 0 eng d "}}));
}

TEST_F(ReadBack, DuplicateOclcNumbersJudgedInTheOrderWritten) {
  // An 035 whose $a repeats the number of the first $a of an 035 filed
  // before it is deleted. The first 035 here has the number only in its
  // second $a, and comes first; its link places it behind the other, which
  // is how the written record comes in when read again.
  record_.SetRemoveDuplicateOclcNumbers(true);
  const std::string leader = "00000nw  a2200000 a 4500";
  EXPECT_EQ(WrittenTwice(BuildRecord(
                leader, {{"035", "  \x1F" "ax\x1F" "a(OCoLC)ocm510\x1F" "6880-02"},
                         {"035", "  \x1F" "a(OCoLC)510\x1F" "6700-00"}})),
            BuildRecord(leader, {{"035", "  \x1F" "a(OCoLC)ocm510\x1F" "6700-00"}}));
  // Come in the order they are written in, the same one goes.
  EXPECT_EQ(WrittenTwice(BuildRecord(
                leader, {{"035", "  \x1F" "a(OCoLC)510\x1F" "6700-00"},
                         {"035", "  \x1F" "a(OCoLC)ocm510\x1F" "ax\x1F" "6880-02"}})),
            BuildRecord(leader, {{"035", "  \x1F" "a(OCoLC)ocm510\x1F" "6700-00"}}));
  // The 035 that stands once the rule is judged again was the one deleted
  // when the 005 behind it was placed: the 005 is placed again, in front of
  // it, as the written record read again places it.
  EXPECT_EQ(WrittenTwice(BuildRecord(
                leader, {{"035", "  \x1F" "n\x1F" "a(OCoLC)510\x1F" "6880-02"},
                         {"035", "  \x1F" "a(OCoLC)510\x1F" "6700-00"},
                         {"005", "20200101000000.0"}})),
            BuildRecord(leader, {{"005", "20200101000000.0"},
                                 {"035", "  \x1F" "a(OCoLC)ocm510\x1F" "6700-00"}}));
  // The 035 that stands was deleted when the letters of the record were
  // decomposed, and is decomposed when it comes to stand: its link holds a
  // precomposed o with tilde and macron.
  record_.SetDisableUtf8Decomposition(false);
  EXPECT_EQ(WrittenTwice(BuildRecord(
                leader, {{"035", "  \x1F" "n\x1F" "a(OCoLC)510\x1F" "6880-02"},
                         {"035", "  \x1F" "a(OCoLC)510\x1F" "670\xC8\xAD" "00"},
                         {"005", "20200101000000.0"}})),
            BuildRecord(leader, {{"005", "20200101000000.0"},
                                 {"035", "  \x1F" "a(OCoLC)ocm510\x1F" "670o\xCC\x83\xCC\x84" "00"}}));
}

TEST_F(ReadBack, DuplicateOclcNumbersJudgedWithoutThe035ThatRepeatsThe001) {
  // The first 035 repeats the 001 once translated from MARC-8, and goes;
  // the written record read again never files it. The other two are judged
  // again in the order written, as above.
  record_.SetRemoveDuplicateOclcNumbers(true);
  EXPECT_EQ(WrittenTwice(BuildRecord("00000nw   2200000 a 4500",
                                     {{"001", "x1"},
                                      {"035", "  \x1F" "a\x1B(Bx1"},
                                      {"035", "  \x1F" "ax\x1F" "a(OCoLC)ocm510\x1F" "6880-02"},
                                      {"035", "  \x1F" "a(OCoLC)510\x1F" "6700-00"}})),
            BuildRecord("00000nw  a2200000 a 4500",
                        {{"001", "x1"}, {"035", "  \x1F" "a(OCoLC)ocm510\x1F" "6700-00"}}));
}

TEST_F(ReadBack, DuplicateOclcNumbersJudgedAgainUntilTheyStand) {
  // Read from MARC-8 under the built-in order, the translation deletes the
  // first 035: its second $a repeats the number the third holds in its
  // first. Judged again in the order of the fields then, the first comes
  // before the third and stands. Placed again, the third goes first (its
  // link sorts before the other), and in that order, which the written
  // record comes in, the first goes again; the rule is judged once more.
  record_.SetDefaultFldOrderBib();
  record_.SetRemoveDuplicateOclcNumbers(true);
  EXPECT_EQ(WrittenTwice(BuildRecord("00000nam  2200000n  4500",
                                     {{"035", "\x1B(\x1F" "60-02\x1F" "a\xC9\x1F" "aocm510"},
                                      {"035", "\x1B"},
                                      {"035", "\x1B(\x1F" "68\xFF" "0-02\x1F" "a(OCoLC)ocm510"}})),
            BuildRecord("00000nam a2200000n  4500",
                        {{"035", "  \x1F" "68[MARC+FF]0-02\x1F" "a(OCoLC)ocm510"}}));
  // With a second 035 that the first judgement deletes: the next judgement
  // takes it in again.
  EXPECT_EQ(WrittenTwice(BuildRecord("00000nam  2200000n  4500",
                                     {{"035", "  \x1F" "60-02\x1F" "a\xC9\x1F" "aocm510"},
                                      {"035", "  \x1F" "ax\x1F" "a(OCoLC)ocm510"},
                                      {"035", "  \x1F" "688\xD0" "-02\x1F" "a(OCoLC)ocm510"}})),
            BuildRecord("00000nam a2200000n  4500",
                        {{"035", "  \x1F" "688\xE2\x82\x80" "-02\x1F" "a(OCoLC)ocm510"}}));
}

TEST_F(ReadBack, DuplicateOclcNumbersJudgedAgainAfterTheTranslation) {
  // Read from MARC-8, the three 035s stand as they are filed: only the
  // third has the number in its first $a. The translation rewrites the
  // first, whose $a then repeats the number the third holds, and deletes
  // it. Judged again in the order written (the link places the third
  // behind the first), the first stands and the second goes, as the
  // written record read again has it.
  record_.SetRemoveDuplicateOclcNumbers(true);
  EXPECT_EQ(WrittenTwice(BuildRecord("00000nw   2200000 a 4500",
                                     {{"035", "  \x1F" "ax\xE2" "e\x1F" "a(OCoLC)ocm510\x1F" "6880-02"},
                                      {"035", "  \x1F" "ay\x1F" "a(OCoLC)ocm510"},
                                      {"035", "  \x1F" "a(OCoLC)ocm510\x1F" "6880-02"}})),
            BuildRecord("00000nw  a2200000 a 4500",
                        {{"035", "  \x1F" "axe\xCC\x81\x1F" "a(OCoLC)ocm510\x1F" "6880-02"},
                         {"035", "  \x1F" "a(OCoLC)ocm510\x1F" "6880-02"}}));
}

TEST_F(ReadBack, DuplicateOclcNumbersJudgedAgainInTheOrderTheyCame) {
  // Read from MARC-8 under the built-in order, the second 035 goes: its
  // second $a repeats the number of the first. Judged again in the order of
  // the fields then (the link places the second first), both stand, as the
  // second's first $a holds no number. Placed again, the first goes first
  // again, the order they came in, where the rule deletes the second, as the
  // written record read again has it: the rule is judged in that order too.
  record_.SetDefaultFldOrderBib();
  record_.SetRemoveDuplicateOclcNumbers(true);
  EXPECT_EQ(WrittenTwice(BuildRecord(
                "00000nam  2200000n  4500",
                {{"035", "\x1B(\x1F" "68\xCA\xCF" "00100490004900500170009800800410011501000530015"
                         "\x1F" "a(OCoLC)ocm510"},
                 {"035", "a00\x1F" "6245-01\x1F" "a(OCoLC)ocm510"}})),
            BuildRecord("00000nam a2200000n  4500",
                        {{"035", "  \x1F" "68\xE2\x81\xBA[MARC+CF]"
                                 "00100490004900500170009800800410011501000530015\x1F" "a(OCoLC)ocm510"}}));
}

TEST_F(ReadBack, DuplicateOclcNumbersJudgedAgainAfterTheTranslationToMarc8) {
  // Read from an 8-bit set into MARC-8, each 035's $a "ocncade r...es..."
  // holds a number only once translated (its letters become character
  // references). The translation applies the rule to the second 035 while
  // the first is not translated yet, and keeps it; the written record read
  // again deletes it. After a translation the rule is judged again in the
  // order written, even where the 035s stand in the order they came.
  record_.SetCharacterSetOut("M");
  record_.SetDefaultFldOrderBib();
  record_.SetRemoveDuplicateOclcNumbers(true);
  EXPECT_EQ(WrittenTwice(BuildRecord(
                "00000nam a2200000n  4500",
                {{"035", "40\x1F" "6\r4040\x1F" "aocncade r\xF2" "es\xE8"},
                 {"035", "40\x1F" "6880-02035\x1F" "ao\x1F" "aocncade r\xE2" "es\xE8"}})),
            BuildRecord("00000nam  2200000n  4500",
                        {{"035", "40\x1F" "6&#x000d;4040\x1F" "a(OCoLC)ocm2008"}}));
}

TEST_F(ReadBack, DuplicateOclcNumberThatComesToStandIsTranslated) {
  // The second 035 goes as the record is read and comes to stand when the
  // rule is judged in the written order (its link places it first). It is
  // translated with the others, into the set of the record written: no
  // UTF-8 octets in a MARC-8 record, no MARC-8 octets in a UTF-8 one.
  record_.SetRemoveDuplicateOclcNumbers(true);
  struct Case {
    const char* out;
    std::string leader;
    std::string link;  // the second 035's $6 as it comes
    std::string want_leader;
    std::string want_link;
  };
  const std::vector<Case> cases = {
      // Two marks above one letter keep their order both ways.
      {"M", "00000nw  a2200000 a 4500", "70\xC8\xAD" "00", "00000nw   2200000 a 4500",
       "70\xE4\xE5" "o00"},
      {"U", "00000nw   2200000 a 4500", "70\xE5\xE4" "o00", "00000nw  a2200000 a 4500",
       "70o\xCC\x84\xCC\x83" "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    record_.SetCharacterSetOut(c.out);
    EXPECT_EQ(WrittenTwice(BuildRecord(c.leader,
                                       {{"035", "  \x1F" "n\x1F" "a(OCoLC)510\x1F" "6880-02"},
                                        {"035", "  \x1F" "a(OCoLC)510\x1F" "6" + c.link},
                                        {"005", "20200101000000.0"}})),
              BuildRecord(c.want_leader, {{"005", "20200101000000.0"},
                                          {"035", "  \x1F" "a(OCoLC)ocm510\x1F" "6" + c.want_link}}));
  }
}

TEST_F(ReadBack, FieldsReplacedByTheTranslationDoNotPlaceALink) {
  // Read from MARC-8 under an order that keys references by their text, the
  // first two 400s are replaced by their translations (the first's escape
  // names no set), and every field is placed again by its text as written.
  // The slot a replaced field leaves keeps the key of its MARC-8 text ("GR3"),
  // and is not written: the 400 whose link the key counts ("$6" read behind a
  // delimiter taken as a code) is placed past it, behind "G~y", as the
  // written record read again places it.
  record_.SetDefaultFldOrderAuth();
  const std::string written = WrittenTwice(BuildRecord(
      "00000cz   2200000n  4500", {{"400", "1 \x1B" "aGr3"},
                                   {"400", "1 \x1F" "aG~y\xE1" "a"},
                                   {"400", "1 \x1F" "aGr\xC3" "d\x1F\x1F" "61973"}}));
  EXPECT_EQ(written, BuildRecord("00000cz  a2200000n  4500",
                                 {{"400", "1 \x1F" "aG~ya\xCC\x80"},
                                  {"400", "1 \x1F" "aGr\xC2\xA9" "d\x1F\x1F" "61973"},
                                  {"400", "1 \x1F" "a[MARC+72][MARC+33]"}}));
}

TEST_F(ReadBack, IndicatorOfAnEightBitSetKeptAsItCameBlankedInUtf8) {
  // Invalid indicators are kept as they come when asked. An octet of an
  // 8-bit set is no character of UTF-8 on its own: in the record held in
  // UTF-8 it is a blank, as it reads back.
  record_.SetForceInvalidIndicatorValues(false);
  EXPECT_EQ(WrittenTwice(BuildRecord("00000nam  2200000 a 4500",
                                     {{"245", "1\xDC\x1F" "aT"}, {"500", "x9\x1F" "aN"}})),
            BuildRecord(kLeader, {{"245", "1 \x1F" "aT"}, {"500", "x9\x1F" "aN"}}));
}

TEST_F(ReadBack, ComparisonFormsAreThoseOfTheirStoring) {
  // Stored as a bibliographic record: the NACO form keeps the hyphen.
  record_.SetMarcRecordIn(
      BuildRecord("00000cam a2200000 a 4500", {{"100", "1 \x1F" "aSmith, John\x1F" "d1900-"}}));
  ASSERT_EQ(record_.MarcRecordFormat(), "B");
  record_.ChangeLeaderValue(6, "m");
  ASSERT_NE(record_.MarcRecordFormat(), "B");
  ASSERT_TRUE(record_.FldFindFirst("100", ""));
  ASSERT_TRUE(record_.SfdFindFirst("d", ""));
  EXPECT_EQ(record_.SfdNormNaco(), "1900-");

  // Stored with leader/06 blank, the first indicator counts the initial
  // article out of the forms.
  record_.SetMarcRecordIn(BuildRecord("00000n   a2200000 a 4500", {{"130", "40\x1F" "aThe cat"}}));
  record_.ChangeLeaderValue(6, "z");
  ASSERT_TRUE(record_.FldFindFirst("130", ""));
  ASSERT_TRUE(record_.SfdFindFirst("a", ""));
  EXPECT_EQ(record_.SfdNorm(), "CAT");
  EXPECT_TRUE(record_.SfdFindFirst("a", "cat"));
}

// The sample records, records built with subfields in many orders and
// mutated copies of both, read and written under each order set-up of the
// comparison of observables: read again by an object of the same set-up
// that does not decompose, each written record is written as it was. Read
// as UTF-8, it is so also when read again with the decomposition (a record
// from an 8-bit set gains precomposed letters by its translation, and those
// are decomposed only when the written record is read as UTF-8).
TEST(ReadBackUnderSetUps, SampleBuiltAndMutatedRecordsWrittenAgainAsWritten) {
  using namespace marc::testing;
  TempSettingsFolder settings;
  const std::string data = std::getenv("MARC_TEST_DATA");
  std::vector<std::string> records;
  for (const char* name : kRecordFixtureFiles) {
    for (auto& record : SplitRecords(ObservableFileText(data + "/" + name))) {
      records.push_back(std::move(record));
    }
  }
  ASSERT_GT(records.size(), 50u);
  // The whole in large_input_tests; a part under the sanitizers.
  constexpr std::size_t kMade = MARC_LARGE_INPUTS ? 6000 : 1000;
  for (auto& record : SubfieldOrderRecords(kMade, 1)) records.push_back(std::move(record));
  const auto mutated = MutatedRecords(records, kMade, 2);
  records.insert(records.end(), mutated.begin(), mutated.end());

  // Every object is made before a set-up stores an option in the settings,
  // which an object made later would read.
  const auto set_ups = ObservableSetUps(data + "/order");
  struct Readers {
    Utf8MarcRecordClass first;
    Utf8MarcRecordClass again;
    Utf8MarcRecordClass again_decomposing;
  };
  std::vector<std::unique_ptr<Readers>> readers;
  for (std::size_t i = 0; i < set_ups.size(); ++i) readers.push_back(std::make_unique<Readers>());
  int failures = 0;
  for (std::size_t s = 0; s < set_ups.size(); ++s) {
    Readers& r = *readers[s];
    set_ups[s].apply(r.first);
    set_ups[s].apply(r.again);
    set_ups[s].apply(r.again_decomposing);
    r.again.SetDisableUtf8Decomposition(true);
    int read = 0;
    for (std::size_t i = 0; i < records.size() && failures < 10; ++i) {
      const WrittenAgain result = ReadWrittenAgain(r.first, r.again, records[i]);
      if (!result.read) continue;
      ++read;
      const std::string where = std::string(set_ups[s].name) + ", record " + std::to_string(i);
      if (!result.problem.empty()) {
        ++failures;
        ADD_FAILURE() << where << ": " << result.problem << "\n"
                      << Readable(result.written) << "\n" << Readable(result.again);
        continue;
      }
      if (r.first.CharacterSetIn() != "U" || records[i].find("&#") != std::string::npos) continue;
      const std::string& written = result.written;
      r.again_decomposing.SetMarcRecordIn(written);
      const std::string decomposed = r.again_decomposing.MarcRecordOut();
      if (decomposed != written) {
        ++failures;
        ADD_FAILURE() << where << ": written again differently after decomposing\n"
                      << Readable(written) << "\n" << Readable(decomposed);
      }
    }
    EXPECT_GT(read, 1000) << set_ups[s].name;
  }
}

}  // namespace
}  // namespace marc
