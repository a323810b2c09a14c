// The record object's display texts of a field, a subfield and the whole
// record, and its lines for printing. The forms are short chains of the
// record's text operations; the walks over fields and subfields live here.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "charobject/char_codec.h"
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
// What stands between a control field's tag and its text: five blanks.
constexpr std::string_view kControlGap = "     ";
constexpr std::string_view kWrappedControlGap = "     \\f0 ";
constexpr std::string_view kDataFieldGap = ": ";
constexpr std::string_view kWrappedDataFieldGap = ": \\f0 ";
// Switches to the font of tags in a wrapped document.
constexpr std::string_view kTagFont = " \\f1 ";
constexpr int kDefaultRtfPoints = 10;
// The smallest size the whole-record document takes as asked.
constexpr int kSmallestWholeRecordPoints = 3;

bool is_rtf_form(int form) { return form >= 10 && form <= 14; }

// "|" for each subfield delimiter, the code kept behind it.
std::string bar(const Utf8MarcRecordClass& record, std::string_view text) {
  return record.RemoveDelimiters(text, "|");
}

// Each delimiter with its code as one blank. In UTF-8 a code that begins a
// character of several octets goes whole: the octets of its character that
// stand in the text go with it.
std::string blank(const Utf8MarcRecordClass& record, std::string_view text) {
  constexpr char kDelimiter = recordstore::kSubfieldDelimiter;
  // Each delimiter takes the octet after it as its code, as RemoveDelimiters
  // reads them.
  const auto next_whole_code = [&text](std::size_t from, std::size_t& tail) {
    for (std::size_t at = text.find(kDelimiter, from); at != std::string_view::npos && at + 1 < text.size();
         at = text.find(kDelimiter, at + 2)) {
      tail = charobject::subfield_code_tail(text.substr(at + 1, 1), text.substr(at + 2));
      if (tail > 0) return at;
    }
    return std::string_view::npos;
  };
  std::size_t tail = 0;
  std::size_t at = next_whole_code(0, tail);
  if (at == std::string_view::npos || record.CharacterSetOut() != "U") return record.RemoveDelimiters(text, "");
  std::string without_tails;
  std::size_t from = 0;
  for (; at != std::string_view::npos; at = next_whole_code(from, tail)) {
    without_tails.append(text.substr(from, at + 2 - from));
    from = at + 2 + tail;
  }
  without_tails.append(text.substr(from));
  return record.RemoveDelimiters(without_tails, "");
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

// Room for the whole-record text of a record whose leader is `leader`: the
// record length it states, with room for the subfield heads and the
// escapes of control fields. A leader without a length, or a record changed
// since it was read, only costs the text a step of growth.
std::size_t whole_record_text_estimate(std::string_view leader, int field_count) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < 5 && i < leader.size() && leader[i] >= '0' && leader[i] <= '9'; ++i)
    length = length * 10 + static_cast<std::size_t>(leader[i] - '0');
  return length + length / 8 + static_cast<std::size_t>(field_count) * 16 + 64;
}

// The text of a control field as the record holds it: that of its first
// subfield.
std::string_view control_field_text(const recordstore::FieldSlot& slot,
                                    const recordstore::SubfieldStore& store) {
  const int first = slot.first_subfield;
  if (first < 0 || static_cast<std::size_t>(first) >= slot.subfields.size()) return {};
  return store.Text(slot.subfields[static_cast<std::size_t>(first)]);
}

// Appends the head of a plain control-field line: the line end, the
// marker, the tag and the gap before the text. The usual head (CR LF and a
// tag of three) is set up in place and appended in one step.
void append_control_field_head(std::string& out, std::string_view line_end, char marker, std::string_view tag) {
  static_assert(kControlGap == "     ");
  if (line_end.size() == 2 && tag.size() == 3) {
    const char head[] = {line_end[0], line_end[1], marker, tag[0], tag[1], tag[2], ' ', ' ', ' ', ' ', ' '};
    out.append(head, sizeof head);
    return;
  }
  out += line_end;
  out += marker;
  out += tag;
  out += kControlGap;
}

// Appends the head of a plain data-field line: the line end, the marker,
// the tag, ":", the indicators and ": ". The usual head (CR LF, a tag of
// three and two indicators) is set up in place and appended in one step.
void append_data_field_head(std::string& out, std::string_view line_end, char marker, std::string_view tag,
                            std::string_view indicators) {
  if (line_end.size() == 2 && tag.size() == 3 && indicators.size() == 2) {
    const char head[] = {line_end[0], line_end[1], marker, tag[0], tag[1], tag[2], ':',
                         indicators[0], indicators[1], kDataFieldGap[0], kDataFieldGap[1]};
    out.append(head, sizeof head);
    return;
  }
  out += line_end;
  out += marker;
  out += tag;
  out += ':';
  out += indicators;
  out += kDataFieldGap;
}

// Tags compare as strings, octet by octet: "00A" is below "010", "0A0"
// above it.
bool is_below_010(std::string_view tag) {
  constexpr std::string_view k010 = "010";
  for (std::size_t i = 0; i < tag.size() && i < k010.size(); ++i) {
    if (tag[i] != k010[i]) return static_cast<unsigned char>(tag[i]) < static_cast<unsigned char>(k010[i]);
  }
  return tag.size() < k010.size();
}

// The codes of kAllSubfieldCodes, looked up by octet.
constexpr std::array<bool, 256> kIsListedCode = [] {
  std::array<bool, 256> listed{};
  for (const char code : kAllSubfieldCodes) listed[static_cast<unsigned char>(code)] = true;
  return listed;
}();

// Appends the raw display of a data field to `out` straight from its
// subfields: those whose code is in kAllSubfieldCodes, each as "|", its
// code, a blank and its text, a blank between two. That is the field text
// with blanks around its delimiters and each delimiter shown as "|", for
// every field whose subfields have one-octet codes other than the delimiter
// and texts without one. For any other field (in UTF-8, one with a code that
// begins a character of several octets among them), or links that leave the
// field's subfields, gives false with `out` as it was.
bool append_raw_subfields(const recordstore::FieldSlot& slot, const recordstore::SubfieldStore& store,
                          bool utf8_output, std::string& out) {
  const std::size_t start = out.size();
  const auto give_up = [&] {
    out.resize(start);
    return false;
  };
  // The head of a subfield after the first: its blank, bar, code and blank.
  char head[4] = {' ', '|', ' ', ' '};
  std::size_t head_start = 1;
  std::size_t steps = 0;
  for (int i = slot.first_subfield; i != recordstore::kNone; ++steps) {
    if (i < 0 || static_cast<std::size_t>(i) >= slot.subfields.size() || steps > slot.subfields.size())
      return give_up();
    const recordstore::SubfieldElement& element = slot.subfields[static_cast<std::size_t>(i)];
    i = recordstore::NextSubfield(slot, i);
    if (element.Deleted()) continue;
    const std::string_view code = store.Code(element);
    if (code.size() != 1 || code[0] == recordstore::kSubfieldDelimiter) return give_up();
    if (!kIsListedCode[static_cast<unsigned char>(code[0])]) {
      // A code that begins a character of several octets is shown whole.
      if (utf8_output && charobject::subfield_code_tail(code, store.Text(element)) > 0) return give_up();
      continue;
    }
    head[2] = code[0];
    out.append(head + head_start, sizeof head - head_start);
    head_start = 0;
    out += store.Text(element);
  }
  // The heads hold no delimiter, so one search finds one in any text.
  if (std::string_view(out).find(recordstore::kSubfieldDelimiter, start) != std::string_view::npos) return give_up();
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
  const auto selected = [&] { return TextformsSelectedText(sSubfieldsToInclude, sSubfieldsToExclude); };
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
  // In UTF-8 the octets that complete a code's character belong to the code.
  std::string_view own_text = SfdText();
  if (state_.charset.utf8_output) own_text.remove_prefix(charobject::subfield_code_tail(SfdCode(), own_text));
  const auto subfield_text = [&] { return AddSpacesAroundDelimiters(own_text); };
  switch (iOutput) {
    case 1:
      return Marc2MsoftAscii(bar(*this, subfield_text()), 1);
    case 4:
      return TextformsProposalText();
    case 6:
      return {};
    case 7:
      return Marc2PlainText(own_text);
    case 8:
      return Marc2MsoftAscii(blank(*this, subfield_text()), 1);
    default:
      return shared_form(*this, iOutput, subfield_text());
  }
}

std::string Utf8MarcRecordClass::TextformsSelectedText(std::string_view include, std::string_view exclude) {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  const auto code_tail = [this](const recordstore::SubfieldElement& element) {
    return charobject::subfield_code_tail(subfield_store_.Code(element), subfield_store_.Text(element));
  };
  bool whole_codes = false;
  if (slot != nullptr && state_.charset.utf8_output && !recordstore::IsControlTag(slot->tag)) {
    for (const recordstore::SubfieldElement& element : recordstore::SubfieldsInUse(*slot)) {
      whole_codes = whole_codes || (!element.Deleted() && code_tail(element) > 0);
    }
  }
  if (!whole_codes) return AddSpacesAroundDelimiters(FldTextWithOnlyCertainSubfields(include, exclude));

  // The subfields as FldTextWithOnlyCertainSubfields takes them, a code of
  // several octets taken whole by lists that take every code.
  const std::string_view listed = include.empty() ? kAllSubfieldCodes : include;
  const bool takes_every_code = std::all_of(kAllSubfieldCodes.begin(), kAllSubfieldCodes.end(),
                                            [&](char code) { return listed.find(code) != std::string_view::npos; });
  std::string text;
  std::size_t steps = 0;
  for (int i = slot->first_subfield;
       i >= 0 && static_cast<std::size_t>(i) < slot->subfields.size() && steps <= slot->subfields.size(); ++steps) {
    const recordstore::SubfieldElement& element = slot->subfields[static_cast<std::size_t>(i)];
    i = recordstore::NextSubfield(*slot, i);
    if (element.Deleted()) continue;
    const std::size_t tail = code_tail(element);
    const std::string_view own_code = subfield_store_.Code(element);
    const std::string_view own_text = subfield_store_.Text(element);
    const std::string code = std::string(own_code).append(own_text.substr(0, tail));
    const bool taken = tail > 0 ? takes_every_code && exclude.find(code) == std::string_view::npos
                                : listed.find(own_code) != std::string_view::npos &&
                                      exclude.find(own_code) == std::string_view::npos;
    if (!taken) continue;
    text += recordstore::kSubfieldDelimiter;
    text += code;
    text += own_text.substr(tail);
  }
  // The blank that follows each delimiter and its first octet goes after
  // the whole character of a code of several octets.
  std::string spaced = AddSpacesAroundDelimiters(text);
  for (std::size_t at = spaced.find(recordstore::kSubfieldDelimiter); at != std::string::npos;
       at = spaced.find(recordstore::kSubfieldDelimiter, at + 1)) {
    if (at + 2 >= spaced.size() || spaced[at + 2] != ' ') continue;
    const std::size_t tail = charobject::subfield_code_tail(std::string_view(spaced).substr(at + 1, 1),
                                                            std::string_view(spaced).substr(at + 3));
    if (tail == 0) continue;
    spaced.erase(at + 2, 1);
    spaced.insert(at + 2 + tail, 1, ' ');
  }
  return spaced;
}

std::string Utf8MarcRecordClass::TextformsProposalText() {
  std::string text;
  SfdMoveFirst();
  do {
    const std::string& code = SfdCode();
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
    const std::string& code = SfdCode();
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
  body.reserve(whole_record_text_estimate(state_.leader_text, table_.field_count));
  if (iOutput == 3) {
    if (listed("000")) {
      body += std::string_view(" 000     ");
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

  // The record's own operations see a field only through the cursor: the
  // line of a field puts the cursor on it only where it needs them, as a
  // move onto it would put it.
  const auto place_cursor = [&](int field) {
    SetFldPointer(field);
    ClearFieldMarks();
  };
  // Appends the line of the undeleted field `field`, if it has one.
  const auto append_line = [&](int field) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(field)];
    const std::string& tag = slot.tag;
    if (!listed(tag)) return;
    const char marker = slot.changed ? '*' : ' ';
    // The field's text in the hexadecimal display; a control field's
    // straight from the record.
    const auto append_hex_display = [&] {
      if (rtf_output || !recordstore::IsControlTag(tag)) {
        place_cursor(field);
        body += shown(Marc2HexDisplay(FldText()));
      } else {
        tf::AppendMarc2HexDisplay(body, control_field_text(slot, subfield_store_), utf8_output);
      }
    };
    if (recordstore::TagIs(tag, "008")) {
      // The 008 never shows the changed marker.
      if (iOutput == 3) {
        append_control_field_head(body, line_end, ' ', tag);
        append_hex_display();
      }
    } else if (is_below_010(tag)) {
      if (rtf_output) {
        body += line_end;
        if (wrapped) body += kTagFont;
        body += marker;
        body += shown(tag);
        body += wrapped ? kWrappedControlGap : kControlGap;
      } else {
        append_control_field_head(body, line_end, marker, tag);
      }
      append_hex_display();
    } else {
      if (rtf_output) {
        body += line_end;
        if (wrapped) body += kTagFont;
        body += marker;
        place_cursor(field);
        body += shown(tag);
        body += ':';
        body += shown(FldInd());
        body += wrapped ? kWrappedDataFieldGap : kDataFieldGap;
      } else {
        const std::string_view indicators = slot.is_control ? std::string_view() : slot.indicators;
        append_data_field_head(body, line_end, marker, tag, indicators);
      }
      if (!direct_raw || !append_raw_subfields(slot, subfield_store_, utf8_output, body)) {
        place_cursor(field);
        body += FldTextFormatted(iOutput, false, kDefaultRtfPoints, kAllSubfieldCodes, "");
      }
    }
  };

  // The fields in record order. Where the record holds deleted fields the
  // cursor walks them, as passing over them lets events in (a hook may look
  // at the cursor); otherwise the walk goes straight through the table and
  // leaves the cursors as the cursor's walk would: the subfield cursor and
  // the subfield order of the last field, no marks.
  int last_field = recordstore::kNone;
  bool has_deleted_field = false;
  for (int field = table_.first_field, steps = 0;
       field >= 0 && field < table_.field_count && steps <= table_.field_count && !has_deleted_field;
       field = table_.slots[static_cast<std::size_t>(field)].next_field, ++steps) {
    last_field = field;
    has_deleted_field = table_.slots[static_cast<std::size_t>(field)].deleted;
  }
  if (has_deleted_field) {
    if (FldMoveTop()) {
      while (FldMoveNext(true)) {
        const int field = FldPointer();
        append_line(field);
        SetFldPointer(field);
      }
    }
  } else {
    for (int field = table_.first_field, steps = 0;
         field >= 0 && field < table_.field_count && steps <= table_.field_count;
         field = table_.slots[static_cast<std::size_t>(field)].next_field, ++steps) {
      append_line(field);
    }
    if (last_field != recordstore::kNone) SetFldPointer(last_field);
    ClearFieldMarks();
  }
  SetFldPointer(start_field);
  return wrapped ? tf::WholeRecordRtfDocument(body, points) : body;
}

std::string Utf8MarcRecordClass::TextRaw() { return TextFormatted(3, 2, "", true, kDefaultRtfPoints); }

std::string Utf8MarcRecordClass::BreakLongLinesForPrinter(std::string_view sIn) const {
  return tf::BreakLinesForPrinter(sIn, state_.charset.utf8_output, util::CurrentPrinterMetrics());
}

}  // namespace marc
