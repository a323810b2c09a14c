// The record object's display and text forms: each hands its arguments and
// the record's output set to the free function that does the work.

#include <string>
#include <string_view>

#include "decompose/decompose.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/delimited_text.h"
#include "recordstore/octet_string.h"
#include "textforms/record_rtf.h"
#include "textforms/textforms_internal.h"

namespace marc {

namespace tf = textforms;

std::string Utf8MarcRecordClass::Marc2HexDisplay(std::string_view sField) const {
  return tf::Marc2HexDisplay(sField, state_.charset.utf8_output);
}

std::string Utf8MarcRecordClass::HexDisplay2Marc(std::string_view sField) const {
  return tf::HexDisplay2Marc(sField);
}

std::string Utf8MarcRecordClass::TranslateMarc2RTF(std::string_view sIn, bool bIncludeRtfWrapper,
                                                   int iFontSizeForRtfInPoints) {
  const std::string body = tf::Utf8TextToRecordRtf(TextformsInUtf8(sIn));
  return bIncludeRtfWrapper ? tf::OneFieldRtfDocument(body, iFontSizeForRtfInPoints) : body;
}

std::string Utf8MarcRecordClass::TranslateRTF2Marc(std::string_view sIn, int lfCharSet) const {
  return tf::RecordRtfToText(sIn, lfCharSet, state_.charset.utf8_output);
}

std::string Utf8MarcRecordClass::Marc2SacoProposal(std::string_view sIn) {
  if (sIn.empty()) return "";
  const std::string with_blanks = recordstore::AddSpacesAroundDelimiters(sIn);
  const std::string dollars = recordstore::ReplaceCharacters(tf::TrimBlanks(with_blanks), MarcDelimiter(), "$");
  return tf::FinishNotation(tf::ReplaceNotationOctets(TextformsNotationMarc8(dollars),
                                                      tf::Notation::kProposal, TextformsVariantV()));
}

std::string Utf8MarcRecordClass::Marc2PlainText(std::string_view sIn) {
  if (sIn.empty()) return "";
  return tf::FinishNotation(
      tf::ReplaceNotationOctets(TextformsNotationMarc8(sIn), tf::Notation::kPlainText, TextformsVariantV()));
}

std::string Utf8MarcRecordClass::Marc2MsoftAscii(std::string_view sIn, int sFlavor) const {
  const char set_letter = state_.charset.character_set_out.empty() ? 'U' : state_.charset.character_set_out[0];
  if (!state_.charset.utf8_output) return tf::Marc2MsoftAscii(sIn, sFlavor, false, set_letter);
  // A precomposed letter is read as its base letter and marks, which
  // compose again where code page 1252 holds the letter. A character the
  // code page 1252 text has a row for keeps it: the eszett is written as
  // itself, not as the "ss" that stands for it in plain text.
  std::string decomposed;
  if (!decompose::DecomposeText(sIn, decomposed, tf::HasCodePage1252Row)) decomposed = sIn;
  return tf::Marc2MsoftAscii(decomposed, sFlavor, true, set_letter);
}

// --- Display and text forms: private helpers ---

bool Utf8MarcRecordClass::TextformsVariantV() const {
  // Text of a UTF-8 record reaches the notations in the variant "V".
  return state_.charset.utf8_output || state_.charset.character_set_out == "V";
}

std::string Utf8MarcRecordClass::TextformsInUtf8(std::string_view text) {
  std::string field(text);
  if (state_.charset.utf8_output) return field;
  // Read as a field of the current tag, whatever the text holds; only the
  // text is used.
  std::string indicators = FldInd();
  bool changed = false;
  bool error = false;
  TranslateMarc2Utf8OneField(MarcRecordFormat(), FldTag(), indicators, field, changed, error);
  return field;
}

std::string Utf8MarcRecordClass::TextformsNotationMarc8(std::string_view text) {
  if (!state_.charset.utf8_output) return std::string(text);
  // A precomposed letter has no MARC-8 form of its own: its base letter and
  // marks have.
  std::string decomposed;
  if (decompose::DecomposeText(text, decomposed)) text = decomposed;
  const std::string alpha = MarcAlpha();
  const std::string beta = MarcBeta();
  const std::string gamma = MarcGamma();
  tf::NotationConversion conversion{
      .convert =
          [](std::string_view utf8_character) {
            tf::Marc8Character marc8;
            bool changed = false;
            bool error = false;
            Utf8CharClass::TranslateUtf82MarcOneCharacter("V", marc8.set_code, utf8_character, marc8.octets,
                                                          changed, error);
            return marc8;
          },
      .marks_above = state_.marks.marc8_marks_above,
      .marks_below = state_.marks.marc8_marks_below,
      .collect_mark = [this](std::string_view mark) { CombiningMarkCollect(mark, state_.marks.marc8_mark_classes); },
      .flush_marks = [this] { return CombiningMarkFlush(); },
      .greek_forms = {alpha, beta, gamma},
  };
  return tf::Utf8ToNotationMarc8(text, conversion);
}

}  // namespace marc
