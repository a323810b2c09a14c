// Record text to the record RTF vocabulary and back.

#include "textforms/record_rtf.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "textforms/code_pages.h"
#include "textforms/rtf_tokens.h"
#include "util/marc_error.h"
#include "util/overflow.h"

namespace marc::textforms {
namespace {

constexpr char32_t kShownDelimiter = 8225;  // U+2021, the double dagger
constexpr std::string_view kRtfToTextSource = "TranslateRTF2Marc";
// Stand-ins after "\uN" that a document may ask for with "\ucN"; more are
// taken as this many.
constexpr std::int64_t kMaxFallbackCount = 16;
// How far from its backslash a "\u" whose number is no 16-bit unit must
// show its end ("?" or a blank) to be read as an escape, and so refused.
constexpr std::size_t kEscapeReach = 20;

constexpr std::string_view kDocumentStart =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
    "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}}"
    "\\viewkind4\\uc1\\pard\\f0\\fs";
constexpr std::string_view kDocumentEnd = "\\par}";

// The whole-record document: its style sheet, fonts and colours are fixed
// text; only the indent and the size in the paragraph settings vary.
constexpr std::string_view kWholeRecordStart =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\formshade\\deflang1033"
    "{\\stylesheet {\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0"
    "\\itap0 \\fs24\\lang1033\\langfe1033\\cgrid\\langnp1033\\langfenp1033 \\snext0 Normal;}{\\*\\cs10 \\additive "
    "\\ssemihidden Default Paragraph Font;}{\\*\\ts11\\tsrowd\\trftsWidthB3\\trpaddl108\\trpaddr108\\trpaddfl3"
    "\\trpaddft3\\trpaddfb3\\trpaddfr3\\trcbpat1\\trcfpat1\\tblind0\\tblindtype3\\tscellwidthfts0\\tsvertalt"
    "\\tsbrdrt\\tsbrdrl\\tsbrdrb\\tsbrdrr\\tsbrdrdgl\\tsbrdrdgr\\tsbrdrh\\tsbrdrv \\ql \\li0\\ri0\\widctlpar"
    "\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 \\fs20\\lang1024\\langfe1024"
    "\\cgrid\\langnp1024\\langfenp1024 \\snext11 \\ssemihidden Normal Table;}}"
    "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}{\\f1\\fmodern\\frpq1\\fcharset0 Courier New;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
    "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;"
    "\\red225\\green255\\blue225;\\red225\\green255\\blue225;}"
    "\\viewkind4\\uc1\\pard\\plain \\ql \\fi-";
constexpr std::string_view kWholeRecordIndentEnd =
    "\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin360\\itap0\\lang1033"
    "\\langfe1033\\cgrid\\langnp1033\\langfenp1033\\f1\\fs";

bool is_rtf_special(char c) { return c == '\\' || c == '{' || c == '}'; }

bool is_code_written_as_itself(char code) {
  return IsRtfPlainOctet(code);
}

// The UTF-16 units the character object reads in the octets of one character.
void append_character_units(std::string& rtf, std::string_view octets) {
  const std::string ucs = charobject::utf8_to_ucs(octets);
  for (std::size_t i = 0; i + 1 < ucs.size(); i += 2) {
    const auto high = static_cast<unsigned char>(ucs[i]);
    const auto low = static_cast<unsigned char>(ucs[i + 1]);
    AppendRtfUnicodeEscape(rtf, static_cast<char32_t>(high << 8 | low));
  }
}

// What an escape may give: never NUL or a structural octet, which would
// end or split a field of the record.
char32_t escaped_character(char32_t c) {
  if (c == 0 || c == static_cast<unsigned char>(charobject::kSubfieldDelimiter) ||
      c == static_cast<unsigned char>(charobject::kFieldTerminator) ||
      c == static_cast<unsigned char>(charobject::kRecordTerminator))
    return kRtfReplacementCharacter;
  return c;
}

CodePage code_page_of(int char_set) {
  if (char_set == kHebrewCharSet) return CodePage::k1255;
  if (char_set == kArabicCharSet) return CodePage::k1256;
  return CodePage::k1252;
}

// Where the text of the line begins: after the first "\fs" and the control
// words that follow it up to the first one a blank ends. 0 without "\fs";
// `found` tells which.
std::size_t body_start(std::string_view rtf, bool& found) {
  RtfTokenizer tokens(rtf);
  found = false;
  for (RtfToken t = tokens.Next(); t.kind != RtfTokenKind::kEnd; t = tokens.Next()) {
    if (t.kind != RtfTokenKind::kControlWord) continue;
    if (t.control.word == "bin" && t.control.parameter) tokens.SkipBinary(*t.control.parameter);
    if (!found && t.control.word != "fs") continue;
    if (found && (t.control.word == "u" || t.control.word == "par" || t.control.word == "bin"))
      return t.begin;
    found = true;
    if (t.control.ended_by_blank) return t.end;
    // The next token decides: more markup of the same group, or the text.
    const RtfToken next = RtfTokenizer(rtf, t.end).Next();
    if (next.kind != RtfTokenKind::kControlWord) return t.end;
  }
  return found ? rtf.size() : 0;
}

// Decodes the escapes of a line's text.
class TextReader {
 public:
  TextReader(std::string_view rtf, std::size_t from, int char_set)
      : rtf_(rtf), tokens_(rtf, from), code_page_(code_page_of(char_set)) {
    fallback_counts_.push_back(1);
  }

  std::string Read() {
    for (RtfToken t = tokens_.Next(); t.kind != RtfTokenKind::kEnd; t = tokens_.Next()) {
      if (t.kind == RtfTokenKind::kControlWord && t.control.word == "u" && t.control.parameter) {
        if (!RtfUnicodeUnit(*t.control.parameter) && !is_terminated_nearby(t.begin)) {
          // A number that is no 16-bit unit, with nothing near that ends
          // the escape: it is taken for no escape. Its backslash becomes
          // "?", and what follows it is read as text.
          flush_high_surrogate();
          text_ += '?';
          tokens_ = RtfTokenizer(rtf_, t.begin + 1);
          continue;
        }
        unicode_escape(*t.control.parameter);
        if (!t.control.ended_by_blank) tokens_.SkipFallback(fallback_counts_.back());
        continue;
      }
      flush_high_surrogate();
      switch (t.kind) {
        case RtfTokenKind::kHexEscape:
          if (t.octet) {
            code_page_escape(*t.octet);
          } else {
            copy(t);
          }
          break;
        case RtfTokenKind::kControlSymbol:
          if (t.symbol == '\\' || t.symbol == '{' || t.symbol == '}') {
            text_ += *t.symbol;
          } else {
            copy(t);
          }
          break;
        case RtfTokenKind::kGroupStart:
          fallback_counts_.push_back(fallback_counts_.back());
          copy(t);
          break;
        case RtfTokenKind::kGroupEnd:
          if (fallback_counts_.size() > 1) fallback_counts_.pop_back();
          copy(t);
          break;
        case RtfTokenKind::kControlWord:
          control_word(t);
          break;
        case RtfTokenKind::kText:
        case RtfTokenKind::kEnd:
          copy(t);
          break;
      }
    }
    flush_high_surrogate();
    return std::move(text_);
  }

 private:
  void put(char32_t c) { text_ += charobject::code_point_to_utf8(escaped_character(c)); }
  auto put_character() {
    return [this](char32_t c) { put(c); };
  }

  void copy(const RtfToken& t) { text_.append(rtf_, t.begin, t.end - t.begin); }

  void control_word(const RtfToken& t) {
    copy(t);
    if (t.control.word == "uc" && t.control.parameter) {
      fallback_counts_.back() =
          static_cast<int>(std::clamp<std::int64_t>(*t.control.parameter, 0, kMaxFallbackCount));
    } else if (t.control.word == "bin" && t.control.parameter) {
      const std::size_t from = tokens_.position();
      tokens_.SkipBinary(*t.control.parameter);
      text_.append(rtf_, from, tokens_.position() - from);
    }
  }

  void unicode_escape(std::int64_t value) {
    const std::optional<char16_t> unit = RtfUnicodeUnit(value);
    if (!unit)
      throw MarcError(kErrInvalidProcedureCall, std::string(kRtfToTextSource),
                      "Invalid procedure call or argument");
    if (*unit == kShownDelimiter) {
      units_.Flush(put_character());
      text_ += charobject::kSubfieldDelimiter;
      return;
    }
    units_.Add(*unit, put_character());
  }

  void code_page_escape(unsigned char octet) {
    const char32_t c = CodePageCharacter(code_page_, octet);
    // An octet the code page leaves empty reads as Latin-1.
    put(c != 0 ? c : octet);
  }

  void flush_high_surrogate() { units_.Flush(put_character()); }

  // Whether a "?" or a blank, which would end it, stands among the
  // kEscapeReach octets from the backslash of "\u" at `at`.
  bool is_terminated_nearby(std::size_t at) const {
    return rtf_.substr(at, kEscapeReach).find_first_of("? ") != std::string_view::npos;
  }


  std::string_view rtf_;
  RtfTokenizer tokens_;
  CodePage code_page_;
  std::vector<int> fallback_counts_;  // "\uc" of each open group
  RtfUnitJoiner units_;
  std::string text_;
};

}  // namespace

void AppendRtfUnicodeEscape(std::string& rtf, char32_t unit) {
  rtf += "\\u";
  rtf += std::to_string(unit);
  rtf += '?';
}

std::string Utf8TextToRecordRtf(std::string_view utf8_text) {
  std::string rtf;
  rtf.reserve(utf8_text.size() + utf8_text.size() / 2);
  std::size_t pos = 0;
  while (pos < utf8_text.size()) {
    const char c = utf8_text[pos];
    if (c == charobject::kSubfieldDelimiter) {
      AppendRtfUnicodeEscape(rtf, kShownDelimiter);
      ++pos;
      if (pos < utf8_text.size() && is_code_written_as_itself(utf8_text[pos])) rtf += utf8_text[pos++];
      continue;
    }
    if (is_rtf_special(c)) {
      // "?"-closed like every other escape: a blank-closed "\u123 " makes a
      // standard RTF reader drop the character after it.
      AppendRtfUnicodeEscape(rtf, static_cast<unsigned char>(c));
      ++pos;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      rtf += c;
      ++pos;
      continue;
    }
    const std::string_view character =
        utf8_text.substr(pos, static_cast<std::size_t>(charobject::utf8_length_of_lead(static_cast<unsigned char>(c))));
    append_character_units(rtf, character);
    pos += character.size();
  }
  return rtf;
}

std::string EscapeRtfSpecials(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (is_rtf_special(c)) {
      AppendRtfUnicodeEscape(escaped, static_cast<unsigned char>(c));
    } else {
      escaped += c;
    }
  }
  return escaped;
}

void CheckRtfFontSize(int points, bool whole_record, const char* source) {
  const long scaled = (whole_record ? 100L : 2L) * points;
  if (scaled > static_cast<long>(util::kMaxInt16) || scaled < -static_cast<long>(util::kMaxInt16) - 1)
    throw MarcError(kErrOverflow, source, "Overflow");
}

std::string OneFieldRtfDocument(std::string_view body, int points) {
  CheckRtfFontSize(points, false, "TranslateMarc2RTF");
  std::string document;
  document.reserve(kDocumentStart.size() + body.size() + 16);
  document += kDocumentStart;
  document += std::to_string(2 * points);
  document += ' ';
  document += body;
  document += kDocumentEnd;
  return document;
}

std::string WholeRecordRtfDocument(std::string_view body, int points) {
  CheckRtfFontSize(points, true, "TextFormatted");
  const std::string indent = std::to_string(100 * points);
  std::string document;
  document.reserve(kWholeRecordStart.size() + kWholeRecordIndentEnd.size() + body.size() + 32);
  document += kWholeRecordStart;
  document += indent;
  document += "\\li";
  document += indent;
  document += kWholeRecordIndentEnd;
  document += std::to_string(2 * points);
  document += ' ';
  document += body;
  document += kDocumentEnd;
  return document;
}

std::string RecordRtfToText(std::string_view rtf, int char_set, bool utf8_output) {
  bool found_size = false;
  std::size_t start = body_start(rtf, found_size);
  std::size_t end = rtf.size();
  if (found_size) {
    while (start < end && rtf[start] == ' ') ++start;
    while (end > start && rtf[end - 1] == ' ') --end;
  }
  // The text ends at the first paragraph mark.
  RtfTokenizer tokens(rtf.substr(0, end), start);
  for (RtfToken t = tokens.Next(); t.kind != RtfTokenKind::kEnd; t = tokens.Next()) {
    if (t.kind != RtfTokenKind::kControlWord) continue;
    if (t.control.word == "par") {
      end = t.begin;
      break;
    }
    if (t.control.word == "bin" && t.control.parameter) tokens.SkipBinary(*t.control.parameter);
  }
  if (!utf8_output) return std::string(rtf.substr(start, end - start));
  return TextReader(rtf.substr(0, end), start, char_set).Read();
}

}  // namespace marc::textforms
