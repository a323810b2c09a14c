// marc_edit: each record of a file of ISO 2709 records edited and written
// back: a note (field 500) is added, and in every subject field (6XX) a
// geographic subdivision ($z) that follows a topical one ($x) is moved in
// front of it, so "$a Music $x History $z Wales" becomes
// "$a Music $z Wales $x History". Punctuation moves with its subfield.
//
//   marc_edit IN OUT
//
// The records are read and written in the set they come in. A record that
// cannot be read or written is named on the standard error and left out; the
// exit status is then 1.

#include <fstream>
#include <iostream>
#include <string>

#include <tallyglass/recordstore/Utf8MarcRecordClass.h>
#include <tallyglass/util/marc_error.h>

#include "record_file.h"

namespace {

constexpr const char* kProgram = "marc_edit";

// Moves each $z that stands right behind an $x one place towards the front
// of the current field; the number moved.
int MovePlacesBeforeTopics(marc::Utf8MarcRecordClass& record) {
  int moved = 0;
  std::string previous_code;
  for (bool more = record.SfdMoveFirst(); more; more = record.SfdMoveNext()) {
    const std::string code = record.SfdCode();
    if (code == "z" && previous_code == "x") {
      // The subfield order of the field may keep the $z where it is. A $z
      // that moved has the cursor with it, in front of the $x, so the walk
      // goes on over the $x again.
      const std::string before = record.FldText();
      record.SfdShiftLeft();
      if (record.FldText() != before) ++moved;
    }
    previous_code = code;
  }
  return moved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << kProgram << " IN OUT\n";
    return examples::kCannotStart;
  }
  const std::string in_path = argv[1];
  const std::string out_path = argv[2];

  marc::Utf8MarcRecordClass record;
  // Fields and subfields take their places by the built-in orders of MARC 21,
  // so the note lands among the 5XX fields. The orders are set while the
  // object holds no record.
  record.SetDefaultFldOrderBib();
  record.SetDefaultFldOrderAuth();
  record.SetDefaultFldOrderHold();

  std::string file;
  std::ofstream out;
  if (!examples::ReadWholeFile(kProgram, in_path, file) ||
      !examples::OpenForWriting(kProgram, out_path, out)) {
    return examples::kCannotStart;
  }

  const auto records = examples::SplitRecords(file);
  examples::SkipReport report(kProgram, in_path);
  std::size_t written_records = 0;
  int moved = 0;
  for (const examples::RecordInFile& in : records) {
    if (!examples::ReadRecord(record, in, report)) continue;
    try {
      // Field text is held in its MARC form: delimiter, code, text.
      record.FldAdd("500", "  ", record.MarcDelimiter() + "aRecord edited with marc_edit.", false);
      for (bool found = record.FldFindFirst("6XX", ""); found; found = record.FldFindNext("6XX", "")) {
        moved += MovePlacesBeforeTopics(record);
      }
    } catch (const marc::MarcError& error) {
      report.Skip(in, error.what());
      continue;
    }
    if (examples::WriteRecord(record, in, report, out)) ++written_records;
  }
  if (!examples::FinishWriting(kProgram, out_path, out)) return examples::kCannotStart;
  std::cerr << kProgram << ": records written: " << written_records
            << ", subfields moved: " << moved << "\n";
  return report.Finish(records.size());
}
