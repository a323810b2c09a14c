// marc_convert: a file of ISO 2709 records written again in MARC-8 or in
// UTF-8.
//
//   marc_convert --to marc8|utf8 [--from SET] IN OUT
//
// --from names the set the records are in (M, O, V, L or U, as for
// marc_show); the default U reads leader/09 "a" as UTF-8 and guesses the set
// of any other record from its octets. Leader/09 of each record written says
// its new set. A character that MARC-8 lacks is written as a numeric
// reference ("&#x2192;" for a rightwards arrow); a MARC-8 octet without a
// UTF-8 character as "[MARC+" and its hexadecimal digits "]". A record that
// cannot be read or written is named on the standard error and left out; the
// exit status is then 1.

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <tallyglass/recordstore/Utf8MarcRecordClass.h>
#include <tallyglass/util/marc_error.h>

#include "record_file.h"

namespace {

constexpr const char* kProgram = "marc_convert";

int Usage() {
  std::cerr << "usage: " << kProgram << " --to marc8|utf8 [--from M|O|V|L|U] IN OUT\n";
  return examples::kCannotStart;
}

}  // namespace

int main(int argc, char** argv) {
  std::string to;
  std::string from = "U";
  std::string in_path;
  std::string out_path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--to" && has_value) {
      to = argv[++i];
    } else if (arg == "--from" && has_value) {
      from = argv[++i];
    } else if (in_path.empty() && !arg.starts_with("--")) {
      in_path = arg;
    } else if (out_path.empty() && !arg.starts_with("--")) {
      out_path = arg;
    } else {
      return Usage();
    }
  }
  if (out_path.empty() || (to != "marc8" && to != "utf8")) return Usage();

  marc::Utf8MarcRecordClass record;
  try {
    record.SetCharacterSetIn(from);
    // Every record read is translated to the output set as it is read.
    record.SetCharacterSetOut(to == "marc8" ? "M" : "U");
  } catch (const marc::MarcError& error) {
    std::cerr << kProgram << ": " << error.what() << "\n";
    return Usage();
  }

  std::string file;
  std::ofstream out;
  if (!examples::ReadWholeFile(kProgram, in_path, file) ||
      !examples::OpenForWriting(kProgram, out_path, out)) {
    return examples::kCannotStart;
  }

  const auto records = examples::SplitRecords(file);
  examples::SkipReport report(kProgram, in_path);
  for (const examples::RecordInFile& in : records) {
    if (examples::ReadRecord(record, in, report)) examples::WriteRecord(record, in, report, out);
  }
  if (!examples::FinishWriting(kProgram, out_path, out)) return examples::kCannotStart;
  return report.Finish(records.size());
}
