// Feeds any octets to the series-numbering keys of every mode and to the
// series treatment policies. The first octet picks the text path; the rest,
// cut at line feeds, is the numbering, the filing heading and the record
// form of the heading. A key is trimmed with single blanks between its
// tokens; from valid UTF-8 it is valid UTF-8. Numberings past 32,767
// octets must end in error 6, shorter ones in no error.
//
// The same octets, cut at field terminators and subfield delimiters, are
// the fields of a series authority record: each policy answers with a
// first character or a $a text of a field with its tag, and the record
// object keeps both cursors. Subfields deleted from the record change its
// answers as removing them from the fields' texts would.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_record.h"
#include "fuzz_utf8.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "rules/series_numbering_key.h"
#include "rules/series_treatment.h"
#include "rules/series_vocabulary.h"
#include "util/marc_error.h"

namespace {

void check(bool holds) {
  if (!holds) __builtin_trap();
}

std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> pieces;
  for (std::size_t p = 0;;) {
    const std::size_t next = text.find(at, p);
    pieces.push_back(text.substr(p, next == std::string_view::npos ? next : next - p));
    if (next == std::string_view::npos) return pieces;
    p = next + 1;
  }
}

bool tidy_key(std::string_view key) {
  return key.empty() || (key.front() != ' ' && key.back() != ' ' &&
                         key.find("  ") == std::string_view::npos);
}

void keys(const marc::rules::SeriesKeyText& text, std::string_view input) {
  const std::vector<std::string_view> lines = split(input, '\n');
  const std::string_view numbering = lines[0];
  const std::string_view heading = lines.size() > 1 ? lines[1] : "";
  const std::string_view original = lines.size() > 2 ? lines[2] : heading;
  const bool valid = text.path.utf8 && marc::fuzzing::ValidUtf8(input);
  for (std::int32_t mode = 1; mode <= 4; ++mode) {
    try {
      const std::string key =
          marc::rules::NormalizeSeriesNumberForSorting(text, mode, original, heading, numbering);
      check(mode == 1 || numbering.size() <= 32767);
      if (mode >= 3) check(tidy_key(key));
      if (valid) check(marc::fuzzing::ValidUtf8(key));
    } catch (const marc::MarcError& error) {
      check(error.number() == marc::kErrOverflow && numbering.size() > 32767);
    }
  }
}

// The record's fields as the policies read them: fields cut at 0x1E, each
// a tag of three octets and subfields cut at 0x1F.
marc::rules::SeriesPolicyRecord policy_record(std::string_view input, bool utf8) {
  marc::rules::SeriesPolicyRecord record;
  record.utf8 = utf8;
  const std::vector<std::string_view> fields = split(input, '\x1E');
  record.fixed_position_12 = std::string(fields[0].substr(0, 1));
  record.has_010 = fields[0].size() > 1 && (fields[0][1] & 1) != 0;
  record.nuc = "XYZ ABC";
  record.nuc_patterns = "\x1F" "5XYZ \x1F" "5ABC";
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::vector<std::string_view> subfields = split(fields[i], '\x1F');
    marc::rules::SeriesPolicyField field;
    field.index = static_cast<int>(i);
    field.first_text =
        subfields.size() > 1
            ? std::string(subfields[1].substr(std::min<std::size_t>(1, subfields[1].size())))
            : "";
    for (std::size_t s = 2; s < subfields.size(); ++s) {
      const std::string_view body = subfields[s];
      const std::string_view text = body.substr(std::min<std::size_t>(1, body.size()));
      if (!body.empty() && body.front() == '5') {
        field.fives_after_first.emplace_back(text);
        if (field.has_a) field.fives_after_a.emplace_back(text);
      }
      if (!body.empty() && body.front() == 'a' && !field.has_a) {
        field.has_a = true;
        field.a_text = text;
      }
    }
    record.fields.push_back(std::move(field));
  }
  return record;
}

void policies(std::string_view input, bool utf8) {
  using marc::rules::SeriesPolicy;
  const marc::rules::SeriesPolicyRecord record = policy_record(input, utf8);
  for (int p = 0; p <= static_cast<int>(SeriesPolicy::kNumberingPatternLocal); ++p) {
    const auto policy = static_cast<SeriesPolicy>(p);
    const marc::rules::SeriesPolicyAnswer answer = marc::rules::AnswerSeriesPolicy(policy, record);
    if (answer.pointer == marc::rules::SeriesPolicyAnswer::Pointer::kKeep) {
      check(answer.answer.empty());
      continue;
    }
    if (answer.index == 0) continue;  // "" or "n"
    const auto& field = record.fields[static_cast<std::size_t>(answer.index - 1)];
    if (answer.answer == field.a_text) continue;
    // The first subfield, or its first character, whole in UTF-8.
    check(std::string_view(field.first_text).starts_with(answer.answer));
    if (utf8 && marc::fuzzing::ValidUtf8(field.first_text)) {
      check(marc::fuzzing::ValidUtf8(answer.answer));
    }
  }
}


// The policies through the record object, on a record of the fields the
// input names: cursors are kept. A subfield whose text begins with "~" is
// deleted; the record then answers as one built from the live text of each
// field, since a deleted subfield has left its field.
void record_policies(std::string_view input) {
  marc::Utf8MarcRecordClass& record = FuzzRecord();
  static marc::Utf8MarcRecordClass& live = *new marc::Utf8MarcRecordClass();
  record.NewRecord("z", " ");
  live.NewRecord("z", " ");
  static const char* const kTags[] = {"010", "642", "644", "645", "646"};
  const std::vector<std::string_view> fields = split(input, '\x1E');
  for (std::size_t i = 0; i < fields.size() && i < 12; ++i) {
    const char* tag = kTags[i % std::size(kTags)];
    const int before = record.FldPointer();
    record.FldAdd(tag, "  ", fields[i], false);
    if (record.FldPointer() == before || record.FldTag() != tag) continue;
    for (bool at = record.SfdMoveFirst() && record.SfdPointer() >= 0; at; at = record.SfdMoveNext()) {
      if (!record.SfdDeleted() && record.SfdText().starts_with("~")) record.SfdDelete(false);
    }
    const std::string text = record.FldText();
    live.FldAdd(tag, "  ", text.empty() ? fields[i] : text, false);
    if (text.empty()) live.SetFldText("");
  }
  record.SetNuc(fields[0].substr(0, 8));
  live.SetNuc(fields[0].substr(0, 8));
  record.FldMoveTop();
  record.FldMoveNext(true);
  const int field = record.FldPointer();
  const int subfield = record.SfdPointer();
  using Property = std::string (marc::Utf8MarcRecordClass::*)(std::int32_t&);
  static const Property kProperties[] = {
      &marc::Utf8MarcRecordClass::SeriesAnalysisPolicyDlc,
      &marc::Utf8MarcRecordClass::SeriesClassificationPolicyDlc,
      &marc::Utf8MarcRecordClass::SeriesTracingPolicyDlc,
      &marc::Utf8MarcRecordClass::SeriesAnalysisPolicyLocal,
      &marc::Utf8MarcRecordClass::SeriesClassificationPolicyLocal,
      &marc::Utf8MarcRecordClass::SeriesTracingPolicyLocal,
      &marc::Utf8MarcRecordClass::SeriesAnalysisPolicyDpcc,
      &marc::Utf8MarcRecordClass::SeriesClassificationPolicyDpcc,
      &marc::Utf8MarcRecordClass::SeriesTracingPolicyDpcc,
      &marc::Utf8MarcRecordClass::SeriesNumberingPatternDlc,
      &marc::Utf8MarcRecordClass::SeriesNumberingPatternDpcc,
      &marc::Utf8MarcRecordClass::SeriesNumberingPatternLocal,
  };
  for (const Property property : kProperties) {
    std::int32_t pointer = -5;
    const std::string answer = (record.*property)(pointer);
    check(record.FldPointer() == field && record.SfdPointer() == subfield);
    std::int32_t live_pointer = -5;
    check((live.*property)(live_pointer) == answer && live_pointer == pointer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const char kSets[] = {'U', 'U', 'M', 'V', 'O', 'L'};
  const char set = kSets[data[0] % std::size(kSets)];
  const bool utf8 = set == 'U';
  marc::recordstore::CharPropsJudge judge((data[0] & 0x40) != 0 ? 'P' : 'V');
  const marc::recordstore::TextPath path{utf8, set, set, &judge};
  const std::string letter(1, set);
  const marc::rules::SeriesNumberingLists lists =
      marc::rules::MakeSeriesNumberingLists(utf8, letter);
  const marc::rules::SeriesNumberSigns signs = marc::rules::MakeSeriesNumberSigns(utf8, letter);
  keys({path, lists, signs}, input);
  policies(input, utf8);
  if (size <= 4000 && (data[0] & 0x80) != 0) record_policies(input);
  return 0;
}
