#pragma once

// Everything a caller can see of records read, walked, edited and written,
// as one text, for comparing the record store's inside workings before and
// after a change. The records: real ones from files, records built here with
// fields whose subfields come in every order (repeated codes, title
// subfields, linkage subfields, alternating codes), and mutated copies of
// both. The set-ups: the order as added, the built-in orders, the orders of
// instruction files, subfield order ignored, order tests off, and an 8-bit
// output set.
//
// The dump program (record_observables_dump) writes a large set to a folder;
// the test holds a small one against a committed file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/generated_texts.h"

namespace marc::testing {

// Printable ASCII as it is; every other octet, and "<", as <XX>.
inline std::string Readable(std::string_view octets) {
  std::string out;
  out.reserve(octets.size());
  char hex[8];
  for (const char c : octets) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '<') {
      out.push_back(c);
    } else {
      std::snprintf(hex, sizeof hex, "<%02X>", u);
      out += hex;
    }
  }
  return out;
}

struct ObservableSetUp {
  const char* name;
  std::function<void(Utf8MarcRecordClass&)> apply;
};

// The set-ups the test holds its small set under: the order as added, the
// built-in orders, instruction files, and the order tests off.
inline constexpr std::size_t kSmallSetUps = 4;

// The set-ups; `order_folder` holds instruction files (bibsup.cfg and the others).
inline std::vector<ObservableSetUp> ObservableSetUps(const std::string& order_folder) {
  return {
      {"as-added", [](Utf8MarcRecordClass&) {}},
      {"built-in-orders",
       [](Utf8MarcRecordClass& r) {
         r.SetDefaultFldOrderBib();
         r.SetDefaultFldOrderAuth();
         r.SetDefaultFldOrderHold();
       }},
      {"instruction-files", [order_folder](Utf8MarcRecordClass& r) { r.SetFldOrderFolder(order_folder); }},
      {"order-tests-off",
       [](Utf8MarcRecordClass& r) {
         r.SetTestSubfieldOrder(false);
         r.SetTestFieldOrder(false);
         r.SetRemoveDuplicateOclcNumbers(true);
       }},
      {"ignore-subfield-order", [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); }},
      {"make-no-change-scheme-p",
       [](Utf8MarcRecordClass& r) {
         r.SetMakeNoChange(true);
         r.SetNormalizationScheme("P");
         r.SetDisableUtf8Decomposition(true);
       }},
      {"marc8-out",
       [](Utf8MarcRecordClass& r) {
         r.SetCharacterSetOut("M");
         r.SetDefaultFldOrderBib();
       }},
      // The options a read asks that the settings file does not keep, each
      // the other way from its default.
      {"read-options-turned",
       [](Utf8MarcRecordClass& r) {
         r.SetForceInvalidIndicatorValues(false);
         r.SetPreserveLeadingNumericSubfields(true);
         r.SetRemoveDuplicative035Fields(false);
         r.SetAustralianSubdivisionPractice(true);
       }},
  };
}

// The field and subfield walks with everything each position shows.
inline void DumpWalk(Utf8MarcRecordClass& r, std::string& out) {
  for (bool field = r.FldMoveFirst(false); field; field = r.FldMoveNext(false)) {
    out += "F" + std::to_string(r.FldPointer()) + " " + Readable(r.FldTag()) + " [" +
           Readable(r.FldInd()) + "] ctl=" + std::to_string(r.FldIsControl()) +
           " del=" + std::to_string(r.FldDeleted()) + " chg=" + std::to_string(r.FldChanged()) +
           " b=" + std::to_string(r.FldBoolean1()) + std::to_string(r.FldBoolean2()) + " dir=" +
           Readable(r.FldDirectory()) + " next=" + Readable(r.FldNextTag()) +
           " prev=" + Readable(r.FldPrevTag()) + "\n  text " + Readable(r.FldText()) +
           "\n  norm " + Readable(r.FldNorm()) + "\n  naco " + Readable(r.FldNormNaco()) + "\n";
    if (r.SfdMoveTop()) {
      while (r.SfdMoveNext()) {
        out += "  S" + std::to_string(r.SfdPointer()) + " " + Readable(r.SfdCode()) + " del=" +
               std::to_string(r.SfdDeleted()) + " " + Readable(r.SfdText()) + " | " +
               Readable(r.SfdNorm()) + " | " + Readable(r.SfdNormNaco()) + "\n";
      }
    }
    out += "  back";
    if (r.SfdMoveBottom()) {
      while (r.SfdMovePrev()) out += " " + std::to_string(r.SfdPointer());
    }
    out += "\n  find";
    for (bool found = r.SfdFindFirst("a", ""); found; found = r.SfdFindNext("", "")) {
      out += " " + std::to_string(r.SfdPointer());
    }
    out += " / ";
    for (bool found = r.SfdFindFirst("6t", ""); found; found = r.SfdFindNext("", "")) {
      out += " " + std::to_string(r.SfdPointer());
    }
    out += "\n";
  }
  out += "fields back";
  for (bool field = r.FldMoveLast(false); field; field = r.FldMovePrev(false)) {
    out += " " + std::to_string(r.FldPointer());
  }
  out += "\nfind";
  for (bool found = r.FldFindFirst("6 880 1", ""); found; found = r.FldFindNext("", "")) {
    out += " " + std::to_string(r.FldPointer());
  }
  out += "\n";
}

inline void DumpState(Utf8MarcRecordClass& r, std::string& out) {
  out += "error=" + Readable(r.IsMarcErrorText()) + " format=" + r.MarcRecordFormat() +
         " in=" + r.CharacterSetIn() + " out=" + r.CharacterSetOut() +
         " scheme=" + Readable(r.CharacterEncodingScheme()) + " auth=" +
         std::to_string(r.IsAuthority()) + " 008len=" + std::to_string(r.Fld008Length()) +
         " modified=" + std::to_string(r.MarcRecordModified()) +
         " fldsOut=" + std::to_string(r.FldsOutOfOrder()) +
         " sfdsOut=" + std::to_string(r.SubfieldsOutOfOrder()) + " [" +
         Readable(r.FldsWithSfdsOutOfOrder()) + "] fldChg=" + std::to_string(r.FldOrderChanged()) +
         " sfdChg=" + std::to_string(r.SfdOrderChanged()) +
         " decomposed=" + std::to_string(r.CharactersDecomposed()) +
         " translated=" + std::to_string(r.MarcRecordTranslated()) +
         " cursor=" + std::to_string(r.FldPointer()) + "/" + std::to_string(r.SfdPointer()) + "\n";
  out += "leader " + Readable(r.Leader()) + "\n";
  // Only a read that lost text says so: the lines of every other stay.
  if (!r.MarcRecordInLosses().empty()) out += "losses " + Readable(r.MarcRecordInLosses()) + "\n";
}

// Reads `raw` and dumps: the state, the raw texts, the walks, the written
// record, and the record that writing it and reading that back gives.
inline void DumpRead(Utf8MarcRecordClass& r, std::string_view raw, std::string& out) {
  r.SetMarcRecordIn(raw);
  DumpState(r, out);
  out += "in " + Readable(r.MarcRecordIn()) + "\ndirectory " + Readable(r.Directory()) + "\n";
  DumpWalk(r, out);
  const std::string written = r.MarcRecordOut();
  out += "out " + Readable(written) + "\n";
  DumpState(r, out);
}

inline const std::vector<std::string>& ObservableCodes() {
  static const std::vector<std::string> codes = {"a", "b", "c", "d", "e", "f", "g", "h", "k",
                                                 "l", "n", "p", "q", "t", "v", "x", "y", "z",
                                                 "0", "2", "3", "4", "5", "6", "8", "9", " "};
  return codes;
}

// A run of edits through the public members, the same for the same dice.
inline void EditRecord(Utf8MarcRecordClass& r, Dice& dice) {
  static const std::vector<std::string> tags = {"100", "245", "600", "650", "700", "040",
                                                "880", "111", "020", "500", "010", "008"};
  const auto& codes = ObservableCodes();
  for (int step = 0; step < 12; ++step) {
    const std::string code = dice.Pick(codes);
    const std::string text = "e" + std::to_string(step) + (dice.OneIn(4) ? " " : "");
    if (r.FldMoveFirst(true)) {
      for (std::size_t moves = dice.Below(30); moves > 0 && r.FldMoveNext(true); --moves) {
      }
    }
    switch (dice.Below(8)) {
      case 0:
        if (r.SfdMoveLast()) r.SfdInsertAfter(code, text);
        break;
      case 1:
        if (r.SfdMoveFirst()) r.SfdInsertBefore(code, text);
        break;
      case 2:
        if (r.SfdMoveFirst() && r.SfdMoveNext()) r.SfdInsertAfter(code, text);
        break;
      case 3:
        if (r.FldPointer() >= 0) r.SfdAdd(code, text);
        break;
      case 4: {
        std::string field;
        for (std::size_t n = 1 + dice.Below(8); n > 0; --n) {
          field += "\x1F" + dice.Pick(codes) + "f" + std::to_string(n);
        }
        r.FldAdd(dice.Pick(tags), dice.OneIn(2) ? "10" : " 0", field, dice.OneIn(10));
        break;
      }
      case 5:
        if (r.SfdMoveFirst() && r.SfdMoveNext()) r.SfdDelete(false);
        break;
      case 6:
        if (r.SfdMoveFirst()) r.SetSfdText("changed " + text);
        break;
      default:
        if (r.SfdMoveLast() && r.SfdMovePrev()) r.SfdInsertBefore(code, text);
        break;
    }
  }
}

// Reads, dumps, edits, dumps again.
inline void DumpReadAndEdit(Utf8MarcRecordClass& r, std::string_view raw, std::uint32_t seed,
                            std::string& out) {
  DumpRead(r, raw, out);
  r.SetMarcRecordIn(raw);
  if (r.FldPointer() < 0) return;
  Dice dice(seed);
  EditRecord(r, dice);
  out += "edited\n";
  DumpState(r, out);
  DumpWalk(r, out);
  out += "out " + Readable(r.MarcRecordOut()) + "\n";
}

// Records whose fields carry subfields in many orders. `count` records;
// the same for the same seed.
inline std::vector<std::string> SubfieldOrderRecords(std::size_t count, std::uint32_t seed) {
  static const std::vector<std::string> tags = {
      "010", "020", "035", "040", "041", "043", "050", "082", "100", "110", "111", "130", "240",
      "245", "246", "250", "260", "264", "300", "336", "400", "410", "490", "500", "505", "510",
      "530", "600", "610", "611", "630", "650", "651", "655", "670", "700", "710", "711", "730",
      "800", "830", "852", "856", "880", "945"};
  static const std::vector<std::string> leaders = {
      "00000nam a2200000 i 4500", "00000nz  a2200000n  4500", "00000ny  a2200000n  4500",
      "00000nas a2200000 a 4500", "00000nmm a2200000   4500", "00000nqm a2200000   4500",
      "00000cam  2200000 a 4500", "00000nx  a2200000n  4500", "00000nwm a2200000   4500"};
  static const std::vector<std::string> texts = {"Smith, John,", "1900-",    "The cat",
                                                 "History",      "Fiction.", "Paris :",
                                                 "d\xC3\xA9j\xC3\xA0 vu",   "  padded  ",
                                                 "",             "880-01",   "100-01/(N",
                                                 "(OCoLC)12345", "ocm00012345"};
  const auto& codes = ObservableCodes();
  Dice dice(seed);
  std::vector<std::string> records;
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<TestField> fields;
    fields.push_back({"001", "rec" + std::to_string(i)});
    fields.push_back({"008", "850101s1985    xx            000 0 eng d"});
    if (dice.OneIn(3)) fields.push_back({"035", "  \x1F" "a" "rec" + std::to_string(i)});
    for (std::size_t f = 1 + dice.Below(12); f > 0; --f) {
      std::string body = dice.OneIn(8) ? "4 " : (dice.OneIn(2) ? "10" : "  ");
      const std::size_t shape = dice.Below(6);
      const std::size_t n = shape == 0 ? 40 + dice.Below(60) : 1 + dice.Below(14);
      for (std::size_t s = 0; s < n; ++s) {
        std::string code;
        if (shape == 0) {
          code = s % 2 == 0 ? "a" : "b";  // alternating repeated codes
        } else if (shape == 1) {
          static const std::vector<std::string> subject = {"a", "x", "v", "z", "y", "t"};
          code = dice.Pick(subject);
        } else {
          code = dice.Pick(codes);
        }
        body += "\x1F" + code + dice.Pick(texts);
      }
      if (dice.OneIn(10)) body += "\x1F";  // a delimiter without a code at the end
      fields.push_back({dice.Pick(tags), body});
    }
    records.push_back(BuildRecord(dice.Pick(leaders), fields));
  }
  return records;
}

// Copies of `records` with a few octets changed, inserted or removed.
inline std::vector<std::string> MutatedRecords(const std::vector<std::string>& records,
                                               std::size_t count, std::uint32_t seed) {
  static const std::string kOctets = std::string("\x1F\x1E\x1D" "a6t 0|", 9) + "\xC3\xA9\x80";
  Dice dice(seed);
  std::vector<std::string> out;
  if (records.empty()) return out;
  for (std::size_t i = 0; i < count; ++i) {
    std::string record = records[dice.Below(records.size())];
    for (std::size_t edits = 1 + dice.Below(3); edits > 0 && !record.empty(); --edits) {
      // Most changes fall in the data, where a record stays readable.
      const std::size_t at = dice.OneIn(4) ? dice.Below(record.size())
                                           : record.size() - 1 - dice.Below(record.size() / 2 + 1);
      const char octet = kOctets[dice.Below(kOctets.size())];
      switch (dice.Below(3)) {
        case 0: record[at] = octet; break;
        case 1: record.insert(at, 1, octet); break;
        default: record.erase(at, 1); break;
      }
    }
    out.push_back(std::move(record));
  }
  return out;
}

// A settings folder of its own for the lifetime of the object: options set
// by one set-up are saved to the settings file and would be read by the
// next object made.
class FreshSettingsFolder {
 public:
  FreshSettingsFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "observables.XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) path_ = name;
    setenv("TALLYGLASS_CONFIG_DIR", path_.c_str(), 1);
  }
  ~FreshSettingsFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  FreshSettingsFolder(const FreshSettingsFolder&) = delete;
  FreshSettingsFolder& operator=(const FreshSettingsFolder&) = delete;

 private:
  std::string path_;
};

// Writes one file per set-up, `folder`/<name>.txt, each from a fresh object
// in a settings folder of its own with the set-up applied:
// `write(object, set_up, file)` writes its content, in pieces as it likes,
// so that a large set never needs its whole dump in memory. False when a
// file cannot be made or written.
template <typename Write>
bool WriteDumpPerSetUp(const std::string& folder, const std::vector<ObservableSetUp>& set_ups,
                       Write&& write) {
  for (const auto& set_up : set_ups) {
    const std::string path = folder + "/" + set_up.name + ".txt";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
      std::perror(path.c_str());
      return false;
    }
    FreshSettingsFolder settings;
    Utf8MarcRecordClass r;
    set_up.apply(r);
    write(r, set_up, out);
    // A full disk shows here, not as a dump cut short without a word.
    const bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

// The dump of every record under one set-up, in one object read after read.
inline std::string DumpRecordsUnderSetUp(const ObservableSetUp& set_up,
                                         const std::vector<std::string>& records) {
  FreshSettingsFolder settings;
  Utf8MarcRecordClass r;
  set_up.apply(r);
  std::string out = "== set-up " + std::string(set_up.name) + "\n";
  for (std::size_t i = 0; i < records.size(); ++i) {
    out += "== record " + std::to_string(i) + "\n";
    DumpReadAndEdit(r, records[i], static_cast<std::uint32_t>(i + 1), out);
  }
  return out;
}

// A record read by `first` and written, then read by `again`, an object of
// the same set-up, and written again: `problem` is "" when it is written as
// it was. Written in MARC-8, a record read from one of the 8-bit variants
// may be judged a variant again, and translated again: that record is not
// asked to come back the same.
struct WrittenAgain {
  bool read = false;  // `first` took the record
  std::string written;
  std::string again;
  std::string problem;
};

inline WrittenAgain ReadWrittenAgain(Utf8MarcRecordClass& first, Utf8MarcRecordClass& again,
                                     std::string_view text) {
  WrittenAgain out;
  first.SetMarcRecordIn(text);
  if (!first.IsMarcErrorText().empty()) return out;
  out.read = true;
  out.written = first.MarcRecordOut();
  const bool from_variant =
      first.CharacterSetOut() == "M" && (first.CharacterSetIn() == "O" || first.CharacterSetIn() == "V");
  again.SetMarcRecordIn(out.written);
  if (!again.IsMarcErrorText().empty()) {
    // Translated again, such a record may outgrow a field.
    if (from_variant && again.IsMarcErrorText().find(" octets long in character set ") != std::string::npos) {
      return out;
    }
    out.problem = "written record refused: " + again.IsMarcErrorText();
    return out;
  }
  if (first.CharacterSetOut() == "M" && again.CharacterSetIn() != "M") return out;
  out.again = again.MarcRecordOut();
  if (out.again != out.written) out.problem = "written again differently";
  return out;
}

// The octets of a file; "" when it cannot be read.
inline std::string ObservableFileText(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// The small set the test holds against its committed dump: a few real
// records of each fixture in `data_dir`, built records and mutated copies.
inline std::vector<std::string> SmallObservableRecords(const std::string& data_dir) {
  std::vector<std::string> records;
  for (const char* name : kRecordFixtureFiles) {
    const auto file = SplitRecords(ObservableFileText(data_dir + "/" + name));
    for (std::size_t i = 0; i < file.size() && i < 2; ++i) records.push_back(file[i]);
  }
  for (auto& record : SubfieldOrderRecords(12, 7)) records.push_back(std::move(record));
  const auto mutated = MutatedRecords(records, 10, 11);
  records.insert(records.end(), mutated.begin(), mutated.end());
  return records;
}

}  // namespace marc::testing
