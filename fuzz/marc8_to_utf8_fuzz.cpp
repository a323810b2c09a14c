// Any octets as the text of a MARC-8 field (escape sequences likely), read in
// each of the sets "M", "O" and "V": the field translation to UTF-8, the
// Latin-only converter of the character object and the translations between
// the 8-bit sets. UTF-8 results must be well-formed, and no result may hold
// more subfield delimiters, field or record terminators than the input. The
// same octets as an 880 field in Hebrew take the right-to-left pattern, which
// adds marks of three octets and nothing else. As field 505 of a record held
// in one 8-bit set or code page 1252 (one input in sixteen as a dozen such
// fields), they go to every other set: the record ends wholly in the set its
// leader names, or the change is refused and nothing changed; after the read
// and the change the record can be written, or the object says why.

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

marc::Utf8MarcRecordClass& SetChangeRecord() {
  static marc::Utf8MarcRecordClass* const record = [] {
    FuzzRecord();  // the settings folder
    return new marc::Utf8MarcRecordClass();
  }();
  return *record;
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
  // Alone, and behind a link to a 260 and a Hebrew letter, so that the
  // pattern applies to every input.
  for (const std::string& field : {std::string(text), "\x1F" "6260-01/(2/r\x1F" "a\xD7\x90" + std::string(text)}) {
    const std::string patterned = record.TranslateMarc2Utf8OneFieldLcPattern("880", field);
    if (patterned.size() < field.size() || (patterned.size() - field.size()) % 3 != 0) __builtin_trap();
    ExpectNoNewStructure(field, patterned);
  }
  for (int direction = 0; direction < 6; ++direction) {
    record.SetUpTranslation(direction);
    std::string piece(text);
    bool changed = false;
    record.Translate880FieldTranslateThePiece(piece, changed);
    ExpectNoNewStructure(text, piece);
  }

  // One input in sixteen, chosen by its last octet, is the field a dozen
  // times over, so that the record comes near the most a record holds.
  const int copies = !text.empty() && static_cast<unsigned char>(text.back()) % 16 == 15 ? 12 : 1;
  std::string fields;
  for (int i = 0; i < copies; ++i) fields += "5050 " + std::string(text) + "\x1E";
  fields.erase(std::remove(fields.begin(), fields.end(), '\x1D'), fields.end());
  const std::string raw = BuildFuzzRecord(fields, 'a', 'm', true);
  // One pair of sets for each input, chosen by its length.
  static const char* const kHeld[] = {"M", "O", "V", "L"};
  static const char* const kOthers[][4] = {
      {"U", "O", "V", "L"}, {"U", "M", "V", "L"}, {"U", "M", "O", "L"}, {"U", "M", "O", "V"}};
  const std::size_t held = (size / 4) % 4;
  ExpectChangeOfSetWholeOrRefused(SetChangeRecord(), raw, kHeld[held], kOthers[held][(size / 16) % 4]);
  return 0;
}
