// The record object's display texts of a field, a subfield and the whole
// record, and its lines for printing. The forms are short chains of the
// record's text operations; the walks over fields and subfields live here.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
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

  std::string body;
  if (iOutput == 3) {
    if (listed("000")) {
      body += " 000     ";
      body += Leader();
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

  if (FldMoveTop()) {
    while (FldMoveNext(true)) {
      if (FldDeleted()) continue;
      const std::string tag = FldTag();
      if (!listed(tag)) continue;
      const int field = FldPointer();
      const std::string marker = FldChanged() ? "*" : " ";
      if (tag == "008") {
        if (iOutput == 3) {
          body += line_end;
          body += " 008     ";
          body += shown(Marc2HexDisplay(FldText()));
        }
      } else if (tag < "010") {
        body += line_end;
        body += wrapped ? " \\f1 " : "";
        body += marker;
        body += shown(tag);
        body += wrapped ? "     \\f0 " : "     ";
        body += shown(Marc2HexDisplay(FldText()));
      } else {
        body += line_end;
        body += wrapped ? " \\f1 " : "";
        body += marker;
        body += shown(tag);
        body += ':';
        body += shown(FldInd());
        body += wrapped ? ": \\f0 " : ": ";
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
