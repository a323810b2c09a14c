// Any octets as text with labels and as text to label, in UTF-8 and two
// 8-bit sets: no fault, labels read back to no more text than they held,
// and a text without "<-" goes to labels and back unchanged. The record
// writes Hebrew and Arabic labels of MARC-8 text in their MARC-8 form, which
// is never longer than the label either.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "labels/label_table.h"
#include "labels/labels.h"
#include "fuzz_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool has_opening = text.find(marc::labels::kLabelOpen) != std::string_view::npos;
  const marc::labels::LabelSetting settings[] = {{true, "U"}, {false, "M"}, {false, "V"}};
  for (const marc::labels::LabelSetting& setting : settings) {
    // A character is never longer than its label.
    if (marc::labels::LabelsToCharacters(text, setting).size() > size) std::abort();
    const std::string labelled = marc::labels::CharactersToLabels(text, setting);
    // No character or octet has a label longer than the longest one.
    if (labelled.size() > size * marc::labels::kLongestLabel) std::abort();
    if (!has_opening && marc::labels::LabelsToCharacters(labelled, setting) != text) std::abort();
  }
  static const bool marc8 = [] {
    FuzzRecord().SetCharacterSetOut("M");
    return true;
  }();
  (void)marc8;
  const std::string characters = FuzzRecord().TranslateLabelsIntoDiacritics(text);
  if (characters.size() > size) std::abort();
  (void)FuzzRecord().TranslateDiacriticsIntoLabels(characters);
  return 0;
}
