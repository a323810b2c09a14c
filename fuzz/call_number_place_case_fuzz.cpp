// Feeds any octets to the call-number keys of every scheme, the place-name
// rules and the case changes, in a UTF-8 record and along an 8-bit path.
// A text that is valid UTF-8, with an ASCII code after every subfield
// delimiter, must give valid UTF-8: no rule may cut or half change a
// character. A 533 $7 made from a 539 has 15 octets in every set.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz_record.h"
#include "fuzz_utf8.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "rules/call_numbers.h"
#include "rules/case_changes.h"
#include "rules/naco_raw_text.h"
#include "rules/place_names.h"
#include "rules/reproduction_note.h"

namespace {

using marc::fuzzing::ValidFieldText;
using marc::fuzzing::ValidUtf8;

void Check(bool valid_input, std::string_view result) {
  if (valid_input && !ValidUtf8(result)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4000) return 0;
  marc::Utf8MarcRecordClass& record = FuzzRecord();
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool valid = ValidFieldText(text);
  static const char* const kSchemes[] = {"0", "1", "2", "3", "D", "L", "N", "S", "X", ""};
  const std::uint8_t selector = data[0];
  const char* scheme = kSchemes[selector % std::size(kSchemes)];

  Check(valid, record.NormalizeCallNumber(text, scheme));
  record.TestForCallNumber(text.substr(0, 2), text, selector & 1 ? "TGLDB" : "x");

  record.SetAustralianSubdivisionPractice(selector & 2);
  std::string place(text);
  std::string field;
  record.ExpandPlaceAbbreviation(place, text, field);
  Check(valid, place);
  Check(valid, record.IndirectSubdivisionForm(std::string(text)));
  Check(valid, record.AbbreviatePlaceName(text, selector & 4));
  record.IndirectSubdivisionFormIsJurisdiction(std::string(text));

  Check(valid, record.SafeTitleCase(text, selector & 8 ? "*THE*OF*D*" : ""));
  Check(valid, record.SafeSentenceCase(text));
  Check(valid, record.GenerateNacoFormFromRaw("100", text));
  record.IsTheFullStopAtTheEndProbablyIntegral(text);
  Check(valid, record.Convert533Sfd7To539(text));
  const std::string code7 = record.Convert539To533Sfd7(text);
  Check(valid, code7);
  if (code7.size() != 15) __builtin_trap();

  // The same text read as octets of MARC-8.
  marc::recordstore::CharPropsJudge judge;
  const marc::recordstore::TextPath marc8{false, 'M', 'M', &judge};
  marc::rules::NormalizeCallNumber(marc8, text, scheme);
  const marc::rules::PlaceNameSetting setting{marc8, (selector & 2) != 0, "\xE2"};
  marc::rules::IndirectSubdivisionForm(setting, text);
  marc::rules::AbbreviatePlaceName(setting, text, false);
  marc::rules::SafeTitleCase(marc8, text, "*THE*");
  marc::rules::SafeSentenceCase(marc8, text);
  marc::rules::JudgeFinalFullStop(marc8, text);
  marc::rules::Convert533Sfd7To539(text, false);
  if (marc::rules::Convert539To533Sfd7(text, false).size() != 15) __builtin_trap();
  return 0;
}
