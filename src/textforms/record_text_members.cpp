// The record object's display texts of a field, a subfield and the whole
// record, and its lines for printing. The forms are short chains of the
// record's text operations; the walks over fields and subfields live here.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/recordstore_internal.h"
#include "textforms/record_rtf.h"
#include "textforms/textforms_internal.h"
#include "util/printer_metrics.h"

namespace marc {

namespace tf = textforms;

namespace {

constexpr std::string_view kAllSubfieldCodes = "0123456789abcdefghijklmnopqrstuvwxyz";
// Subfields the proposal text leaves out; an empty code counts as one.
constexpr std::string_view kCodesLeftOutOfProposals = "0123456789w";
constexpr std::string_view kPlainLineEnd = "\r\n";
constexpr std::string_view kRtfLineEnd = "\\par ";
constexpr int kDefaultRtfPoints = 10;
// The smallest size the whole-record document takes as asked.
constexpr int kSmallestWholeRecordPoints = 3;

bool is_rtf_form(int form) { return form >= 10 && form <= 14; }

// "|" for each subfield delimiter, the code kept behind it.
std::string bar(const Utf8MarcRecordClass& record, std::string_view text) {
  return record.RemoveDelimiters(text, "|");
}

// Each delimiter with its code as one blank.
std::string blank(const Utf8MarcRecordClass& record, std::string_view text) {
  return record.RemoveDelimiters(text, "");
}

std::string collapse(const Utf8MarcRecordClass& record, std::string_view text) {
  return record.RemoveRepeatedCharacters(text, " ");
}

std::string trim(std::string_view text) { return std::string(tf::TrimBlanks(text)); }

// The forms whose chain is the same for a field and a subfield, on `text`
// (the selected field text or the subfield text, blanks around delimiters).
std::string shared_form(Utf8MarcRecordClass& record, int form, std::string_view text) {
  switch (form) {
    case 0:
      return record.Marc2HexDisplay(bar(record, text));
    case 2:
      return record.Marc2MsoftAscii(bar(record, text), 2);
    case 3:
      return record.ReplaceCharacters(text, record.MarcDelimiter(), "|", false);
    case 5:
      return shared_form(record, record.FldTag() == "880" ? 3 : 0, text);
    case 9:
      return record.Marc2MsoftAscii(bar(record, text), 9);
    default:
      return {};
  }
}

// Room for the whole-record text of `table`: its fields' texts and a line
// head for each field and subfield.
std::size_t whole_record_text_estimate(const recordstore::FieldTable& table) {
  std::size_t size = 0;
  for (int f = 0; f < table.field_count; ++f) {
    const recordstore::FieldSlot& slot = table.slots[static_cast<std::size_t>(f)];
    size += 16;
    for (const recordstore::SubfieldElement& element : slot.subfields) size += element.text.size() + 4;
  }
  return size;
}

// The text of a control field as the record holds it: that of its first
// subfield.
std::string_view control_field_text(const recordstore::FieldSlot& slot) {
  const int first = slot.first_subfield;
  if (first < 0 || static_cast<std::size_t>(first) >= slot.subfields.size()) return {};
  return slot.subfields[static_cast<std::size_t>(first)].text;
}

// Appends the raw display of a data field to `out` straight from its
// subfields: those of the `codes` listed, each as "|", its code, a blank and
// its text, a blank between two. That is the field text with blanks around
// its delimiters and each delimiter shown as "|", for every field whose
// subfields have one-octet codes other than the delimiter and texts without
// one. For any other field, or links that leave the field's subfields,
// gives false with `out` as it was.
bool append_raw_subfields(const recordstore::FieldSlot& slot, std::string_view codes, std::string& out) {
  const std::size_t start = out.size();
  const auto give_up = [&] {
    out.resize(start);
    return false;
  };
  bool first = true;
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != recordstore::kNone; ++steps) {
    if (i < 0 || static_cast<std::size_t>(i) >= slot.subfields.size() || steps > slot.subfields.size())
      return give_up();
    const recordstore::SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = element.next_subfield;
    if (element.deleted) continue;
    if (element.code.size() != 1 || element.code[0] == recordstore::kSubfieldDelimiter) return give_up();
    if (codes.find(element.code[0]) == std::string_view::npos) continue;
    if (element.text.find(recordstore::kSubfieldDelimiter) != std::string::npos) return give_up();
    if (!first) out += ' ';
    first = false;
    out += '|';
    out += element.code[0];
    out += ' ';
    out += element.text;
  }
  return true;
}

}  // namespace

std::string Utf8MarcRecordClass::FldTextFormatted(int iOutput, bool bIncludeRtfWrapper, int iRtfFontSizeInPoints,
                                                  std::string_view sSubfieldsToInclude,
                                                  std::string_view sSubfieldsToExclude) {
  if (FldPointer() == -1) return {};
  if (iOutput < 0 || iOutput > 14) return {};
  const bool wrapped = is_rtf_form(iOutput) && bIncludeRtfWrapper;
  // Before any subfield is walked, so that a size too large changes nothing.
  if (wrapped) tf::CheckRtfFontSize(iRtfFontSizeInPoints, false, "FldTextFormatted");
  const auto selected = [&] {
    return AddSpacesAroundDelimiters(FldTextWithOnlyCertainSubfields(sSubfieldsToInclude, sSubfieldsToExclude));
  };
  std::string body;
  switch (iOutput) {
    case 1:
      return trim(Marc2MsoftAscii(collapse(*this, bar(*this, selected())), 1));
    case 4:
      return TextformsProposalText();
    case 6:
      return {};
    case 7:
      return Marc2MsoftAscii(collapse(*this, blank(*this, selected())), 1);
    case 8:
      return trim(Marc2MsoftAscii(collapse(*this, blank(*this, selected())), 1));
    case 10:
      body = TranslateMarc2RTF(selected(), false, kDefaultRtfPoints);
      break;
    case 11:
      body = TranslateMarc2RTF(TranslateDiacriticsIntoLabels(selected()), false, kDefaultRtfPoints);
      break;
    case 12:
      body = trim(TranslateMarc2RTF(collapse(*this, blank(*this, selected())), false, kDefaultRtfPoints));
      break;
    case 13:
    case 14:
      body = TranslateMarc2RTF(TextformsNormalizedSubfields(iOutput == 13, sSubfieldsToInclude, sSubfieldsToExclude),
                               false, kDefaultRtfPoints);
      break;
    default:
      return shared_form(*this, iOutput, selected());
  }
  return wrapped ? tf::OneFieldRtfDocument(body, iRtfFontSizeInPoints) : body;
}

std::string Utf8MarcRecordClass::SfdTextFormatted(int iOutput) {
  if (FldPointer() == -1 || SfdPointer() == -1 || subfield_cursor_.before_first_subfield) return {};
  if (iOutput < 0 || iOutput > 9) return {};
  const auto subfield_text = [&] { return AddSpacesAroundDelimiters(SfdText()); };
  switch (iOutput) {
    case 1:
      return Marc2MsoftAscii(bar(*this, subfield_text()), 1);
    case 4:
      return TextformsProposalText();
    case 6:
      return {};
    case 7:
      return Marc2PlainText(SfdText());
    case 8:
      return Marc2MsoftAscii(blank(*this, subfield_text()), 1);
    default:
      return shared_form(*this, iOutput, subfield_text());
  }
}

std::string Utf8MarcRecordClass::TextformsProposalText() {
  std::string text;
  SfdMoveFirst();
  do {
    const std::string code = SfdCode();
    if (!code.empty() && kCodesLeftOutOfProposals.find(code) == std::string_view::npos) {
      text += MarcDelimiter();
      text += code;
      text += SfdText();
    }
  } while (SfdMoveNext());
  const std::string proposal = Marc2SacoProposal(text);
  return ReplaceCharacters(ReplaceCharacters(proposal, "{(}", "(", false), "{)}", ")", false);
}

std::string Utf8MarcRecordClass::TextformsNormalizedSubfields(bool naco, std::string_view include,
                                                              std::string_view exclude) {
  std::string text;
  SfdMoveFirst();
  do {
    const std::string code = SfdCode();
    // Letter case counts, and an empty list takes nothing.
    const bool taken = !code.empty() && include.find(code) != std::string_view::npos &&
                       exclude.find(code) == std::string_view::npos;
    if (taken) {
      text += ' ';
      text += MarcDelimiter();
      text += code;
      text += ' ';
      text += naco ? SfdNormNaco() : SfdNorm();
    }
  } while (SfdMoveNext());
  return trim(text);
}

std::string Utf8MarcRecordClass::TextFormatted(int iOutput, int iFixedFieldFormat, std::string_view sTagList,
                                               bool bIncludeRtfWrapper, int iRtfFontSizeInPoints) {
  const int points = iRtfFontSizeInPoints < kSmallestWholeRecordPoints ? kDefaultRtfPoints : iRtfFontSizeInPoints;
  const bool rtf_output = is_rtf_form(iOutput);
  const std::string_view line_end = rtf_output ? kRtfLineEnd : kPlainLineEnd;
  const bool wrapped = rtf_output && bIncludeRtfWrapper;
  // Before the cursor moves, so that a size too large changes nothing.
  if (wrapped) tf::CheckRtfFontSize(points, true, "TextFormatted");
  const bool filtered = !sTagList.empty();
  const auto listed = [&](std::string_view tag) { return !filtered || sTagList.find(tag) != std::string_view::npos; };
  // Record text inside RTF is escaped, so that no "\", "{" or "}" of the
  // data ends or opens a group of the document.
  const auto shown = [&](std::string_view text) {
    return rtf_output ? tf::EscapeRtfSpecials(text) : std::string(text);
  };
  const int start_field = FldPointer();

  // The raw display of a data field is written straight from its subfields
  // where the delimiter is the one octet the record holds.
  const bool direct_raw = iOutput == 3 && MarcDelimiter() == std::string_view(&recordstore::kSubfieldDelimiter, 1);
  const bool utf8_output = state_.charset.utf8_output;

  std::string body;
  body.reserve(whole_record_text_estimate(table_));
  if (iOutput == 3) {
    if (listed("000")) {
      body += " 000     ";
      body += state_.leader_text;
    }
  } else if (listed("008") && FldFindFirst("008", "")) {
    std::string fixed_field = FldText();
    for (char& c : fixed_field)
      if (c == '|') c = '?';
    const std::string leader = Leader();
    const std::string format = MarcRecordFormat();
    body += tf::FixedFieldHeader({.style = iFixedFieldFormat,
                                  .format_letter = format,
                                  .leader = leader,
                                  .fixed_field = fixed_field,
                                  .line_end = line_end,
                                  .rtf_output = rtf_output,
                                  .rtf_wrapper = wrapped,
                                  .serial = iFixedFieldFormat == 0 && SerialBibliographicRecord(leader)});
  }
  if (wrapped) {
    body += "\\f0\\fs";
    body += std::to_string(2 * points);
    body += " \\f0";
  }

  // The field's text in the hexadecimal display; a control field's straight
  // from the record.
  const auto append_hex_display = [&](const recordstore::FieldSlot& slot) {
    if (rtf_output || !recordstore::IsControlTag(slot.tag)) {
      body += shown(Marc2HexDisplay(FldText()));
    } else {
      tf::AppendMarc2HexDisplay(body, control_field_text(slot), utf8_output);
    }
  };
  if (FldMoveTop()) {
    while (FldMoveNext(true)) {
      if (FldDeleted()) continue;
      const recordstore::FieldSlot& slot = CurrentSlot();
      const std::string& tag = slot.tag;
      if (!listed(tag)) continue;
      const int field = FldPointer();
      const char marker = slot.changed ? '*' : ' ';
      if (tag == "008") {
        if (iOutput == 3) {
          body += line_end;
          body += " 008     ";
          append_hex_display(slot);
        }
      } else if (tag < "010") {
        body += line_end;
        body += wrapped ? " \\f1 " : "";
        body += marker;
        body += rtf_output ? shown(tag) : tag;
        body += wrapped ? "     \\f0 " : "     ";
        append_hex_display(slot);
      } else {
        body += line_end;
        body += wrapped ? " \\f1 " : "";
        body += marker;
        if (rtf_output) {
          body += shown(tag);
          body += ':';
          body += shown(FldInd());
        } else {
          body += tag;
          body += ':';
          if (!slot.is_control) body += slot.indicators;
        }
        body += wrapped ? ": \\f0 " : ": ";
        if (!direct_raw || !append_raw_subfields(slot, kAllSubfieldCodes, body))
          body += FldTextFormatted(iOutput, false, kDefaultRtfPoints, kAllSubfieldCodes, "");
      }
      SetFldPointer(field);
    }
  }
  SetFldPointer(start_field);
  return wrapped ? tf::WholeRecordRtfDocument(body, points) : body;
}

std::string Utf8MarcRecordClass::TextRaw() { return TextFormatted(3, 2, "", true, kDefaultRtfPoints); }

std::string Utf8MarcRecordClass::BreakLongLinesForPrinter(std::string_view sIn) const {
  return tf::BreakLinesForPrinter(sIn, state_.charset.utf8_output, util::CurrentPrinterMetrics());
}

}  // namespace marc
