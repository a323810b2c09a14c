// The display texts of a record built from the input: every field form,
// every subfield form and the whole-record text in every form and header
// style, and its lines cut for a printer.
//
// Checks: no fault; the stored fields never change; each form leaves the
// cursors where its contract says; the whole-record RTF document is one
// balanced group whose only markup is its own (record text can neither
// open nor close a group nor start a control word); cutting lines for a
// printer ends, however narrow the page, and keeps every character.
//
// Input: byte 0 bit 0 holds the record in MARC-8, bits 1 and 2 choose the
// header style (3: none); bytes 1 and 2 are leader/06 and /07; the rest are
// fields separated by 1E, each a three-octet tag and its body.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_record.h"
#include "textforms/record_rtf.h"
#include "textforms/rtf_tokens.h"
#include "textforms/textforms_internal.h"
#include "util/marc_error.h"
#include "util/printer_metrics.h"

namespace {

namespace tf = marc::textforms;

constexpr const char* kAllCodes = "0123456789abcdefghijklmnopqrstuvwxyz";

// One unit per octet on a page a few units wide.
class NarrowPage : public marc::util::PrinterMetrics {
 public:
  double PageWidth() const override { return 7; }
  double TextWidth(std::string_view text) const override { return static_cast<double>(text.size()); }
};

// The markup the document frame holds; record text adds "\par", "\f", "\fs"
// and "\u" only.
const std::set<std::string>& FrameMarkup() {
  static const std::set<std::string> markup = [] {
    std::set<std::string> words = {"par", "f", "fs", "u"};
    const std::string frame = tf::WholeRecordRtfDocument("", 10);
    tf::RtfTokenizer tokens(frame);
    for (tf::RtfToken t = tokens.Next(); t.kind != tf::RtfTokenKind::kEnd; t = tokens.Next()) {
      if (t.kind == tf::RtfTokenKind::kControlWord) words.emplace(t.control.word);
      if (t.kind == tf::RtfTokenKind::kControlSymbol) words.emplace(1, *t.symbol);
    }
    return words;
  }();
  return markup;
}

void CheckDocument(const std::string& document) {
  int depth = 0;
  tf::RtfTokenizer tokens(document);
  for (tf::RtfToken t = tokens.Next(); t.kind != tf::RtfTokenKind::kEnd; t = tokens.Next()) {
    switch (t.kind) {
      case tf::RtfTokenKind::kGroupStart:
        ++depth;
        break;
      case tf::RtfTokenKind::kGroupEnd:
        // The outer group closes at the very end only.
        if (--depth < 0 || (depth == 0 && t.end != document.size())) __builtin_trap();
        break;
      case tf::RtfTokenKind::kControlWord:
        if (!FrameMarkup().contains(std::string(t.control.word))) __builtin_trap();
        break;
      case tf::RtfTokenKind::kControlSymbol:
        if (!FrameMarkup().contains(std::string(1, *t.symbol))) __builtin_trap();
        break;
      case tf::RtfTokenKind::kHexEscape:
        __builtin_trap();
      default:
        break;
    }
  }
  if (depth != 0) __builtin_trap();
}

// What a printer's lines keep: every octet but the blanks and cut characters.
std::string Kept(std::string_view text) {
  std::string kept;
  for (const char c : text)
    if (c != ' ' && c != '|' && c != '-' && c != '\x1F' && c != '\r' && c != '\n') kept += c;
  return kept;
}

void CheckPrinterLines(marc::Utf8MarcRecordClass& record, std::string_view line) {
  if (Kept(record.BreakLongLinesForPrinter(line)) != Kept(line)) __builtin_trap();
  static const NarrowPage narrow;
  const bool utf8 = record.CharacterSetOut() == "U";
  if (Kept(tf::BreakLinesForPrinter(line, utf8, narrow)) != Kept(line)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 3) return 0;
  marc::Utf8MarcRecordClass& record = FuzzRecord();
  const bool marc8 = (input[0] & 1) != 0;
  const int style = (input[0] >> 1) & 3;
  record.SetCharacterSetOut(marc8 ? "M" : "U");
  const std::string raw = BuildFuzzRecord(input.substr(3), input[1], input[2], marc8);
  if (raw.empty()) return 0;
  record.SetMarcRecordIn(raw);
  if (!record.IsMarcErrorText().empty()) return 0;
  const std::string before = FuzzRecordSnapshot(record);

  // Field and subfield forms, from the first fields and their first
  // subfields (each form already reads the whole field).
  int fields = 0;
  for (bool field = record.FldMoveTop() && record.FldMoveNext(true); field && fields < 8;
       field = record.FldMoveNext(true), ++fields) {
    const int f = record.FldPointer();
    int subfields = 0;
    for (bool subfield = record.SfdMoveFirst(); subfields < 4; subfield = record.SfdMoveNext(), ++subfields) {
      const int s = record.SfdPointer();
      for (int form = 0; form <= 14; ++form) {
        try {
          record.FldTextFormatted(form, (form & 1) != 0, 12, kAllCodes, "");
        } catch (const marc::MarcError&) {
          // Errors of the operations a form calls pass to the caller.
        }
        const bool walks = form == 4 || form == 13 || form == 14;
        if (record.FldPointer() != f || (!walks && record.SfdPointer() != s)) __builtin_trap();
        record.SetFldPointer(f);
        record.SetSfdPointer(s);
        try {
          record.SfdTextFormatted(form);
        } catch (const marc::MarcError&) {
        }
        if (record.FldPointer() != f || (form != 4 && record.SfdPointer() != s)) __builtin_trap();
        record.SetFldPointer(f);
        record.SetSfdPointer(s);
      }
      if (!subfield) break;
    }
    record.SetFldPointer(f);
  }

  // The whole record.
  record.FldMoveFirst(true);
  const int start = record.FldPointer();
  for (int form = 0; form <= 14; ++form) {
    for (const bool wrapped : {false, true}) {
      std::string text;
      try {
        text = record.TextFormatted(form, style, "", wrapped, form);
      } catch (const marc::MarcError&) {
        continue;
      }
      if (record.FldPointer() != start) __builtin_trap();
      if (wrapped && form >= 10) CheckDocument(text);
      if (form == 3 && !wrapped) {
        for (std::size_t from = 0; from <= text.size();) {
          const std::size_t end = std::min(text.find("\r\n", from), text.size());
          CheckPrinterLines(record, std::string_view(text).substr(from, end - from));
          from = end + 2;
        }
      }
    }
  }
  CheckPrinterLines(record, input);
  if (FuzzRecordSnapshot(record) != before) __builtin_trap();
  return 0;
}
