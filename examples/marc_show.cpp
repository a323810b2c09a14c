// marc_show: every record of a file of ISO 2709 records written to standard
// output as MARCXML, as MODS (MADS for an authority record) or as plain
// display text.
//
//   marc_show [--in SET] [--out SET] [--form marcxml|mods|text] FILE
//
// SET is a character-set letter: M (MARC-8), O and V (its two 8-bit
// variants), L (Windows code page 1252) or U (UTF-8). --in names the set the
// records are in; the default U reads leader/09 "a" as UTF-8 and guesses the
// set of any other record from its octets. --out names the set of the display
// text (default U); the XML forms are always UTF-8. MARCXML is one document,
// a <marc:collection> of every record read, as yaz-marcdump writes it; MODS
// and the text are written record by record, each followed by a line end
// (CR LF, as in the library's own texts). A record that cannot be read or has
// no such form is named on the standard error and skipped; the exit status is
// then 1.

#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>

#include <tallyglass/recordstore/Utf8MarcRecordClass.h>
#include <tallyglass/util/marc_error.h>

#include "record_file.h"

namespace {

constexpr const char* kProgram = "marc_show";

int Usage() {
  std::cerr << "usage: " << kProgram << " [--in M|O|V|L|U] [--out M|O|V|L|U] "
            << "[--form marcxml|mods|text] FILE\n";
  return examples::kCannotStart;
}

// The record in the chosen form; "" when the form does not take its format.
std::string Written(marc::Utf8MarcRecordClass& record, std::string_view form) {
  if (form == "marcxml") return record.XMLRecordOut(0);
  if (form == "mods") return record.XMLRecordOut(1);
  return record.TextRaw();
}

// The MARCXML of every record as one document. The library writes each
// record as a collection of its own: the first one gives the declaration and
// the collection's start tag, each its <marc:record> element, and Finish the
// end tag.
class MarcXmlCollection {
 public:
  void Add(const std::string& document) {
    const std::size_t from = started_ ? document.find("\t<marc:record>") : 0;
    const std::size_t to = document.rfind("</marc:collection>");
    std::cout << document.substr(from, to - from);
    started_ = true;
  }
  // Nothing is written when no record was added.
  void Finish() {
    if (started_) std::cout << "</marc:collection>\r\n";
  }

 private:
  bool started_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::string in_set = "U";
  std::string out_set = "U";
  std::string form = "marcxml";
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--in" && has_value) {
      in_set = argv[++i];
    } else if (arg == "--out" && has_value) {
      out_set = argv[++i];
    } else if (arg == "--form" && has_value) {
      form = argv[++i];
    } else if (path.empty() && !arg.starts_with("--")) {
      path = arg;
    } else {
      return Usage();
    }
  }
  if (path.empty() || (form != "marcxml" && form != "mods" && form != "text")) return Usage();

  marc::Utf8MarcRecordClass record;
  try {
    record.SetCharacterSetIn(in_set);
    record.SetCharacterSetOut(out_set);
  } catch (const marc::MarcError& error) {
    std::cerr << kProgram << ": " << error.what() << "\n";
    return Usage();
  }

  std::string file;
  if (!examples::ReadWholeFile(kProgram, path, file)) return examples::kCannotStart;
  const auto records = examples::SplitRecords(file);
  examples::SkipReport report(kProgram, path);
  MarcXmlCollection collection;
  for (const examples::RecordInFile& in : records) {
    if (!examples::ReadRecord(record, in, report)) continue;
    std::string out;
    try {
      out = Written(record, form);
    } catch (const marc::MarcError& error) {
      report.Skip(in, error.what());
      continue;
    }
    if (out.empty()) {
      report.Skip(in, "no " + form + " form for a record of format " + record.MarcRecordFormat());
      continue;
    }
    if (form == "marcxml") {
      collection.Add(out);
      continue;
    }
    // The library ends its lines with CR LF; so does each record here.
    std::cout << out << "\r\n";
  }
  collection.Finish();
  return report.Finish(records.size());
}
