// Writes every observable of the whole-record texts of many records, one
// file per set-up, so that a change of how the texts are built can be
// compared before and after with cmp: the texts themselves, where the field
// and subfield cursors stand after each, what the next moves and an added
// subfield find there, and how often the walk yields to events.
//
// Usage: record_text_dump OUTPUT_FOLDER DATA_FOLDER [BUILT COUNT] [FILE...]
// DATA_FOLDER holds the record fixtures and the folder "order" of instruction
// files; BUILT records with subfields in many orders are added, then COUNT
// mutated copies of all records. Records of the FILEs after the first 2,000
// are listed with the raw texts alone, each as a hash and its length.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "recordstore/record_observables.h"
#include "support/generated_texts.h"
#include "util/yield.h"

namespace {

using marc::Utf8MarcRecordClass;
using marc::testing::Fingerprint;
using marc::testing::Readable;

int yields = 0;

void dump_cursors(Utf8MarcRecordClass& r, std::string& out) {
  out += "  at " + std::to_string(r.FldPointer()) + "/" + std::to_string(r.SfdPointer()) + " found " +
         std::to_string(r.FldWasFound()) + std::to_string(r.SfdWasFound()) + " sfd " + Readable(r.SfdCode()) +
         " " + Readable(r.SfdText()) + " yields " + std::to_string(yields) + "\n";
  yields = 0;
}

// Moves from where the text left the cursors, and a subfield added there:
// what a caller sees next. Changes the record.
void dump_after(Utf8MarcRecordClass& r, std::string& out) {
  dump_cursors(r, out);
  // One move a statement: the operands of one expression come in no fixed order.
  const bool subfield_moved = r.SfdMoveNext();
  out += "  sfd next " + std::to_string(subfield_moved) + " " + std::to_string(r.SfdPointer());
  const bool field_moved = r.FldMoveNext(true);
  out += " fld next " + std::to_string(field_moved) + " " + std::to_string(r.FldPointer()) + "/" +
         std::to_string(r.SfdPointer());
  if (r.FldPointer() >= 0) {
    r.SfdAdd("t", "probe");
    out += " added " + Readable(r.FldText()) + " " + std::to_string(r.SfdPointer());
  }
  out += "\n";
}

// Texts of the large files go in as a hash, so that the dump stays small.
bool hash_texts = false;

void dump_text(const char* what, const std::string& text, std::string& out) {
  out += std::string("  ") + what + " " + (hash_texts ? Fingerprint(text) + " " + std::to_string(text.size()) : Readable(text)) + "\n";
}

// The raw text from several starting positions of the cursors, and after
// edits that change, add and delete fields.
void dump_raw(Utf8MarcRecordClass& r, std::string_view raw, std::uint32_t seed, std::string& out) {
  r.SetMarcRecordIn(raw);
  out += "error " + Readable(r.IsMarcErrorText()) + "\n";
  dump_cursors(r, out);
  dump_text("raw", r.TextRaw(), out);
  dump_after(r, out);

  r.SetMarcRecordIn(raw);
  r.FldMoveTop();
  dump_text("raw from top", r.TextRaw(), out);
  dump_after(r, out);

  r.SetMarcRecordIn(raw);
  r.FldMoveBottom();
  dump_text("raw from bottom", r.TextRaw(), out);
  dump_after(r, out);

  r.SetMarcRecordIn(raw);
  if (r.FldMoveFirst(false) && r.FldMoveNext(false) && r.FldMoveNext(false)) r.SfdMoveLast();
  dump_text("raw from third", r.TextRaw(), out);
  dump_after(r, out);

  r.SetMarcRecordIn(raw);
  r.SetFldPointer(-1);
  dump_text("raw from no field", r.TextRaw(), out);
  dump_after(r, out);

  // Deleted fields at the start, after a move to the top (whose mark the
  // walk meets), then every field deleted.
  r.SetMarcRecordIn(raw);
  for (int deleted = 0; deleted < 2 && r.FldMoveFirst(true); ++deleted) r.FldDelete();
  r.FldMoveTop();
  dump_text("raw first deleted", r.TextRaw(), out);
  dump_after(r, out);
  for (bool field = r.FldMoveFirst(false); field; field = r.FldMoveNext(false)) r.FldDelete();
  r.FldMoveTop();
  dump_text("raw all deleted", r.TextRaw(), out);
  dump_after(r, out);

  r.SetMarcRecordIn(raw);
  marc::testing::Dice dice(seed);
  marc::testing::EditRecord(r, dice);
  int position = 0;
  for (bool field = r.FldMoveFirst(false); field; field = r.FldMoveNext(false), ++position) {
    if (position % 3 == 1) r.SetFldChanged(!r.FldChanged());
    if (position % 4 == 2) r.FldDelete();
  }
  if (r.FldMoveFirst(true)) r.FldMoveNext(true);
  dump_text("raw edited", r.TextRaw(), out);
  dump_after(r, out);
  r.SetFldPointer(-1);
  dump_text("raw edited from no field", r.TextRaw(), out);
  dump_after(r, out);
}

// Every output code with and without the wrapper, several header styles and
// tag lists.
void dump_formatted(Utf8MarcRecordClass& r, std::string_view raw, std::string& out) {
  struct Options {
    int style;
    const char* tags;
    bool wrapper;
    int points;
  };
  const Options kOptions[] = {
      {2, "", true, 10}, {0, "", false, 10}, {1, "000 008 245 650", true, 12}, {5, "245", true, 2},
  };
  for (int output = -1; output <= 15; ++output) {
    for (const Options& o : kOptions) {
      r.SetMarcRecordIn(raw);
      if (output % 3 == 0 && r.FldMoveFirst(false)) r.FldMoveNext(false);
      if (output % 3 == 1) r.SetFldPointer(-1);
      out += "  form " + std::to_string(output) + " " + std::to_string(o.style) + " " + o.tags + " " +
             std::to_string(o.wrapper) + " " + std::to_string(o.points) + "\n";
      dump_text("text", r.TextFormatted(output, o.style, o.tags, o.wrapper, o.points), out);
      dump_after(r, out);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace marc::testing;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER DATA_FOLDER [BUILT COUNT] [FILE...]\n", argv[0]);
    return 2;
  }
  marc::util::SetYieldHook([] { ++yields; });
  const std::string data = argv[2];
  const std::size_t built = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 500;
  const std::size_t mutated = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 500;
  std::vector<std::string> records;
  for (const char* name : kRecordFixtureFiles) {
    for (auto& record : SplitRecords(ObservableFileText(data + "/" + name))) records.push_back(std::move(record));
  }
  std::vector<std::string> listed_alone;
  for (int i = 5; i < argc; ++i) {
    for (auto& record : SplitRecords(ObservableFileText(argv[i]))) {
      (records.size() < 2000 ? records : listed_alone).push_back(std::move(record));
    }
  }
  for (auto& record : SubfieldOrderRecords(built, 1)) records.push_back(std::move(record));
  const auto copies = MutatedRecords(records, mutated, 2);
  records.insert(records.end(), copies.begin(), copies.end());
  std::fprintf(stderr, "%zu records, %zu listed alone\n", records.size(), listed_alone.size());

  auto set_ups = ObservableSetUps(data + "/order");
  set_ups.push_back({"latin-out", [](Utf8MarcRecordClass& r) { r.SetCharacterSetOut("ULC"); }});
  set_ups.push_back({"variant-out", [](Utf8MarcRecordClass& r) { r.SetCharacterSetOut("V"); }});
  const bool written = WriteDumpPerSetUp(
      argv[1], set_ups, [&](Utf8MarcRecordClass& r, const ObservableSetUp& set_up, std::FILE* out) {
        for (std::size_t i = 0; i < records.size(); ++i) {
          std::string dump = "== record " + std::to_string(i) + "\n";
          dump_raw(r, records[i], static_cast<std::uint32_t>(i + 1), dump);
          dump_formatted(r, records[i], dump);
          std::fwrite(dump.data(), 1, dump.size(), out);
        }
        // The large files under the set-ups that change how a text is shown.
        const std::string name = set_up.name;
        const bool shows_differently = name == "as-added" || name == "marc8-out" || name == "latin-out" ||
                                       name == "make-no-change-scheme-p";
        hash_texts = true;
        for (std::size_t i = 0; shows_differently && i < listed_alone.size(); ++i) {
          std::string dump = "== listed " + std::to_string(i) + "\n";
          dump_raw(r, listed_alone[i], static_cast<std::uint32_t>(i + 1), dump);
          std::fwrite(dump.data(), 1, dump.size(), out);
        }
        hash_texts = false;
      });
  return written ? 0 : 2;
}
