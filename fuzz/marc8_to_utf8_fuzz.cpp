// Any octets as the text of a MARC-8 field (escape sequences likely), read in
// each of the sets "M", "O" and "V": the field translation to UTF-8, the
// Latin-only converter of the character object and the translations between
// the 8-bit sets. UTF-8 results must be well-formed, and no result may hold
// more subfield delimiters, field or record terminators than the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "fuzz_checks.h"
#include "fuzz_record.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

// The shared record object, with the output "ULC", so that the right-to-left
// pattern of 880 fields takes part too.
marc::Utf8MarcRecordClass& Record() {
  static marc::Utf8MarcRecordClass& record = [] () -> marc::Utf8MarcRecordClass& {
    FuzzRecord().SetCharacterSetOut("ULC");
    return FuzzRecord();
  }();
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fields of ISO 2709 hold at most 9,999 octets.
  if (size > 9999) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  marc::Utf8MarcRecordClass& record = Record();
  static const char* const kTags[] = {"245", "880", "500", "130"};
  const char* tag = kTags[size % 4];
  for (const char* set : {"M", "O", "V"}) {
    record.SetCharacterSetIn(set);
    std::string indicators = size > 1 ? std::string(text.substr(0, 2)) : std::string("19");
    std::string field(text);
    bool changed = false;
    bool error = false;
    record.TranslateMarc2Utf8OneField("B", tag, indicators, field, changed, error);
    if (!IsUtf8(field)) __builtin_trap();
    ExpectNoNewStructure(text, field);

    const std::string latin = marc::Utf8CharClass::Marc82Utf8(text, set);
    if (!IsUtf8(latin)) __builtin_trap();
    ExpectNoNewStructure(text, latin);
  }
  for (int direction = 0; direction < 6; ++direction) {
    record.SetUpTranslation(direction);
    std::string piece(text);
    bool changed = false;
    record.Translate880FieldTranslateThePiece(piece, changed);
    ExpectNoNewStructure(text, piece);
  }
  return 0;
}
