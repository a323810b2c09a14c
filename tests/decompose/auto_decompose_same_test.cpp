// Reading decomposes most fields where they stand instead of rebuilding them
// from their text. Every observable of the record must be what the pass gives
// when it reads each field's text, decomposes it and stores it back through
// FldText: here that pass runs through the public members on a record read
// without the decomposition, over real records and over generated ones full
// of the cases that send a field down the rebuild (empty subfields, blanks
// that the decomposition brings to a subfield's end, linkage subfields, odd
// codes, ill-formed octets, 035 fields, fields near the length limit), and
// with duplicate OCLC numbers removed, fields deleted as they are read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::SplitRecords;

std::string Hex(std::string_view octets) {
  std::string out;
  char pair[3];
  for (char c : octets) {
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
    out += pair;
  }
  return out;
}

// Everything a caller can see of the record held, but MarcRecordModified (see
// below). The comparison forms are asked for here, so they are compared too.
std::string Observables(Utf8MarcRecordClass& record) {
  std::string out = "error=" + record.IsMarcErrorText() +
                    " fields out of order=" + std::to_string(record.FldsOutOfOrder()) +
                    " subfields out of order=" + std::to_string(record.SubfieldsOutOfOrder()) +
                    " [" + record.FldsWithSfdsOutOfOrder() + "]" +
                    " field order changed=" + std::to_string(record.FldOrderChanged()) +
                    " subfield order changed=" + std::to_string(record.SfdOrderChanged()) +
                    " cursor=" + std::to_string(record.FldPointer()) + "\n" +
                    Hex(record.MarcRecordOut()) + "\n";
  for (bool field = record.FldMoveFirst(false); field; field = record.FldMoveNext(false)) {
    out += std::to_string(record.FldPointer()) + " " + record.FldTag() + " [" + record.FldInd() +
           "] deleted=" + std::to_string(record.FldDeleted()) +
           " changed=" + std::to_string(record.FldChanged()) + " " + record.FldDirectory() + " " +
           Hex(record.FldText()) + " " + Hex(record.FldNorm()) + " " + Hex(record.FldNormNaco()) +
           "\n";
    if (!record.SfdMoveTop()) continue;
    while (record.SfdMoveNext()) {
      out += "  " + std::to_string(record.SfdPointer()) + " " + Hex(record.SfdCode()) + " " +
             Hex(record.SfdText()) + " " + Hex(record.SfdNorm()) + " " +
             Hex(record.SfdNormNaco()) + "\n";
    }
  }
  return out;
}

// The observables without the written record, the fields in slot order:
// what stays the same when only the record order of the fields differs.
std::string ObservablesInSlotOrder(const std::string& observables) {
  std::vector<std::string> blocks;
  std::string head;
  std::size_t line_number = 0;
  for (std::size_t at = 0; at < observables.size();) {
    std::size_t end = observables.find('\n', at);
    if (end == std::string::npos) end = observables.size() - 1;
    const std::string line = observables.substr(at, end + 1 - at);
    at = end + 1;
    if (line_number++ < 2) {
      if (line_number == 1) head = line;
    } else if (line.starts_with("  ") && !blocks.empty()) {
      blocks.back() += line;
    } else {
      blocks.push_back(line);
    }
  }
  std::sort(blocks.begin(), blocks.end());
  for (const auto& block : blocks) head += block;
  return head;
}

// The pass as its rule states it, through the public members. A field
// stored back may move; the walk goes on from the field that stood behind
// it, so that no field is passed by undecomposed.
bool DecomposeThroughFieldText(Utf8MarcRecordClass& record) {
  bool any = false;
  bool more = record.FldMoveTop() && record.FldMoveNext(true);
  while (more) {
    const std::string tag = record.FldTag();
    bool changed = false;
    const std::string text = tag > "009" || tag < "000"
                                 ? record.DecomposeUnicodeCharactersInString(record.FldText(), changed)
                                 : std::string();
    const int here = record.FldPointer();
    more = record.FldMoveNext(true);
    if (!changed) continue;
    const int next = record.FldPointer();
    any = true;
    record.SetFldPointer(here);
    record.SetFldText(text);
    if (more) record.SetFldPointer(next);
  }
  // What the end of a read does.
  record.FldChangedClearAll();
  record.FldMoveFirst(true);
  return any;
}

// Records of random pieces: letters that decompose, the soft hyphen and the
// no-break space, which turn into nothing or a blank, ill-formed octets,
// subfield codes of every kind.
std::vector<std::string> GeneratedRecords(int count) {
  const std::vector<std::string> pieces = {
      "a", "Caf\xC3\xA9", "M\xC3\xBCller", "\xC3\x85", "\xE1\xB8\xA4", "\xC7\x82", "\xC2\xA0",
      "\xC2\xAD", " ", "\xE2\x80\x94", "\xE2\x80\x9C", "\xC3\x9F", "\xE1\xBB\x9A", "\xC6\xA0",
      "e\xCC\x81", "\xD0\x99", "\xCE\xAC", "\xE6\x9D\xB1", "Smith, John", ",", ".", "1900-",
      "(OCoLC)123", "\xC3", "\xA9", "\xE1\xB8", "\xC0\xAF", "\xF0\x9D\x90\x80", "\xC3" "A"};
  const std::vector<std::string> tags = {"010", "020", "035", "040", "100", "110", "245",
                                         "246", "260", "400", "410", "500", "510", "600",
                                         "650", "700", "853", "880", "999"};
  const std::vector<std::string> codes = {"a", "b", "c", "d", "e", "t", "v", "x", "z", "0",
                                          "2", "3", "5", "6", "8", " ", "\x7F", "\xC3"};
  const std::vector<std::string> indicators = {"  ", "10", "0 ", " 0", "14", "1", ""};
  std::mt19937 rng(2709);
  const auto pick = [&rng](const auto& list) {
    return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng)];
  };
  const auto chance = [&rng](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
  };
  const auto text = [&] {
    std::string t;
    for (int n = std::uniform_int_distribution<int>(0, 4)(rng); n > 0; --n) t += pick(pieces);
    return t;
  };
  const std::vector<std::string> leaders = {"00000nam a2200000 a 4500", "00000cz  a2200000n  4500",
                                            "00000ny  a2200000 a 4500"};
  std::vector<std::string> records;
  for (int r = 0; r < count; ++r) {
    std::vector<marc::testing::TestField> fields = {
        {"001", "rec" + std::to_string(r)}, {"008", "240101s2024    xx            000 0 eng d"}};
    for (int f = std::uniform_int_distribution<int>(1, 12)(rng); f > 0; --f) {
      const std::string tag = pick(tags);
      std::string body = pick(indicators);
      if (chance(5)) body += text();
      for (int s = std::uniform_int_distribution<int>(0, 6)(rng); s > 0; --s) {
        const std::string code = pick(codes);
        body += "\x1F" + code + (code == "6" && chance(70) ? std::string("880-01") : text());
      }
      fields.push_back({tag, body});
    }
    if (chance(3)) fields.push_back({"500", "  \x1F" "a" + std::string(9985, 'x') + "\xC3\xA9\xC3\xA9"});
    // Two 035 fields with one OCLC number: with duplicates removed, the
    // second is deleted as it is read.
    if (chance(10)) {
      fields.push_back({"035", "  \x1F" "a(OCoLC)123"});
      fields.push_back({"035", "  \x1F" "a(OCoLC)0123"});
    }
    records.push_back(BuildRecord(pick(leaders), fields));
  }
  return records;
}

// Records of many fields with letters to replace, more than a few fields'
// worth of decomposed texts, among fields the rebuild takes (035 fields,
// linked 880 fields, a soft hyphen that leaves a subfield empty), fields of
// ASCII alone and one field of decomposed texts longer than the others
// together.
std::vector<std::string> RecordsOfManyChangedFields() {
  std::vector<std::string> records;
  for (int fields : {40, 90}) {
    std::vector<marc::testing::TestField> record = {{"001", "many" + std::to_string(fields)},
                                                    {"008", "240101s2024    xx            000 0 eng d"}};
    for (int f = 0; f < fields; ++f) {
      std::string letters;
      for (int i = 0; i <= f % 23; ++i) letters += "Caf\xC3\xA9 M\xC3\xBCller ";
      if (f % 7 == 3) {
        record.push_back({"035", "  \x1F" "a(OCoLC)" + std::to_string(f) + "\x1Fz\xC3\xA9"});
      } else if (f % 11 == 5) {
        record.push_back({"880", "0 \x1F" "6650-0" + std::to_string(f % 10) + "\x1F" "a" + letters});
      } else if (f % 13 == 8) {
        record.push_back({"500", "  \x1F" "aPlain text only"});
      } else if (f % 17 == 9) {
        record.push_back({"600", "10\x1F" "a" + letters + "\x1F" "d\xC2\xAD"});
      } else if (f == fields / 2) {
        std::string long_text;
        for (int i = 0; i < 400; ++i) long_text += "\xC3\x85ngstr\xC3\xB6m ";
        record.push_back({"520", "  \x1F" "a" + long_text + "\x1F" "bend"});
      } else {
        record.push_back({f % 2 == 0 ? "650" : "700", " 0\x1F" "a" + letters + "\x1Fx\xC3\x85ngstr\xC3\xB6m"});
      }
    }
    records.push_back(BuildRecord("00000nam a2200000 a 4500", record));
  }
  // A second 035 with an OCLC number already held, deleted as it is read
  // where duplicates are removed, ahead of fields with letters to replace:
  // the walk stands on the deleted field and steps to the next one.
  records.push_back(BuildRecord(
      "00000nam a2200000 a 4500",
      {{"001", "deleted ahead"},
       {"008", "240101s2024    xx            000 0 eng d"},
       {"035", "  \x1F" "a(OCoLC)123"},
       {"035", "  \x1F" "a(OCoLC)0123"},
       {"650", " 0\x1F" "aCaf\xC3\xA9s\x1Fx\xC3\x85ngstr\xC3\xB6m"},
       {"700", "1 \x1F" "aM\xC3\xBCller, Hans\x1F" "tLes \xC3\xA9t\xC3\xA9s"},
       {"880", "1 \x1F" "6700-01\x1F" "aM\xC3\xBCller"},
       {"740", "02\x1F" "aLe caf\xC3\xA9"}}));
  // Titles whose first subfield's forms leave out nonfiling characters,
  // each behind a field whose later subfields are noted otherwise.
  records.push_back(BuildRecord(
      "00000nam a2200000 a 4500",
      {{"001", "nonfiling"},
       {"008", "240101s2024    xx            000 0 eng d"},
       {"100", "1 \x1F" "aM\xC3\xBCller, Hans\x1F" "d1900-\xC3\xA9"},
       {"245", "14\x1F" "aThe caf\xC3\xA9 book /\x1F" "cby M\xC3\xBCller"},
       {"700", "1 \x1F" "aCaf\xC3\xA9, Ann\x1F" "tLes \xC3\xA9t\xC3\xA9s"},
       {"740", "03\x1F" "aLe caf\xC3\xA9\x1F" "nI"},
       {"246", "34\x1F" "aThe \xC3\xA9t\xC3\xA9 book"}}));
  return records;
}

struct SetUp {
  const char* name;
  void (*apply)(Utf8MarcRecordClass&);
};

const SetUp kSetUps[] = {
    {"default", [](Utf8MarcRecordClass&) {}},
    {"subfield order ignored", [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); }},
    {"subfield order not kept", [](Utf8MarcRecordClass& r) { r.SetTestSubfieldOrder(false); }},
    {"leading numeric subfields kept",
     [](Utf8MarcRecordClass& r) { r.SetPreserveLeadingNumericSubfields(true); }},
    {"built-in field orders",
     [](Utf8MarcRecordClass& r) {
       // Authority references are keyed by their comparison form, which
       // the decomposition changes.
       r.SetDefaultFldOrderAuth();
       r.SetDefaultFldOrderBib();
       r.SetDefaultFldOrderHold();
       r.SetFldOrder("B", "500", "599", 12);
       r.SetFldOrder("B", "600", "699", 13);
     }},
    {"order instruction files",
     [](Utf8MarcRecordClass& r) {
       r.SetFldOrderFolder((marc::testing::RecordFixturesDir() / "order").string());
     }},
    // A second 035 with an OCLC number already held is deleted as it is
    // read, so the pass steps past deleted fields. Last: the setting is kept
    // in the settings folder, where the objects made after it find it.
    {"duplicate OCLC numbers removed",
     [](Utf8MarcRecordClass& r) { r.SetRemoveDuplicateOclcNumbers(true); }},
};

TEST(AutoDecomposeRecord, SameAsThePassThroughFieldText) {
  marc::testing::TempSettingsFolder settings;
  // The whole in large_input_tests; a part under the sanitizers.
  constexpr int kGenerated = MARC_LARGE_INPUTS ? 300 : 100;
  std::vector<std::string> records = GeneratedRecords(kGenerated);
  for (auto& r : RecordsOfManyChangedFields()) records.push_back(std::move(r));
  for (const char* file : {"lc_name_authorities.mrc", "lc_subject_authorities.mrc",
                           "lc_sandburg_bibliographic.mrc"}) {
    for (auto& r : SplitRecords(marc::testing::ReadFileBytes(marc::testing::RecordFixturesDir() / file)))
      records.push_back(std::move(r));
  }
  for (const auto& set_up : kSetUps) {
    SCOPED_TRACE(set_up.name);
    Utf8MarcRecordClass reading;
    Utf8MarcRecordClass through_text;
    set_up.apply(reading);
    set_up.apply(through_text);
    through_text.SetDisableUtf8Decomposition(true);
    int decomposed = 0;
    int placed_again = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      reading.SetMarcRecordIn(records[i]);
      through_text.SetMarcRecordIn(records[i]);
      const bool any = DecomposeThroughFieldText(through_text);
      ASSERT_EQ(reading.CharactersDecomposed(), any) << "record " << i;
      if (any) ++decomposed;
      // MarcRecordModified is left out: the read looks at the order of the
      // field table after its pass, the pass here comes after that look.
      const std::string got = Observables(reading);
      const std::string want = Observables(through_text);
      if (got == want) continue;
      // A field keeps its place when a link in its text changes, but after
      // its decomposition the read files the fields again in record order,
      // as the written record is read again: the fields are the same, in
      // another order that reads back as written.
      ASSERT_EQ(ObservablesInSlotOrder(got), ObservablesInSlotOrder(want)) << "record " << i;
      Utf8MarcRecordClass again;
      set_up.apply(again);
      const std::string written = reading.MarcRecordOut();
      again.SetMarcRecordIn(written);
      ASSERT_EQ(again.MarcRecordOut(), written) << "record " << i;
      ++placed_again;
    }
    EXPECT_GT(decomposed, kGenerated * 5 / 6);
    // Links that decompose are few; most records keep every field in place.
    EXPECT_LT(placed_again, decomposed / 10);
  }
}

}  // namespace
}  // namespace marc
