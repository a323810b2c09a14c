// Feeds any octets to the removal of nonfiling zones and characters and to
// the cut of a text's front, in UTF-8 and in MARC-8, the first octet
// choosing the set, the title's tag and indicators and the front to cut.
// What went is told truly: a text said to be unchanged is unchanged, a cut
// front leaves a part of the text, and a text that is valid UTF-8 with an
// ASCII code after every delimiter stays valid UTF-8.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_record.h"
#include "fuzz_utf8.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

using marc::fuzzing::ValidFieldText;
using marc::fuzzing::ValidUtf8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4000) return 0;
  marc::Utf8MarcRecordClass& record = FuzzRecord();
  const std::uint8_t selector = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool utf8 = (selector & 1) == 0;
  record.SetCharacterSetOut(utf8 ? "U" : "M");
  const bool valid = utf8 && ValidFieldText(text);

  std::string zoned = text;
  const bool removed = record.RemoveNonfilingZone(zoned);
  if (!removed && zoned != text) __builtin_trap();
  if (valid && !ValidUtf8(zoned)) __builtin_trap();

  struct Title {
    const char* format;
    const char* tag;
  };
  static constexpr Title kTitles[] = {{"B", "245"}, {"B", "130"}, {"A", "130"}, {"Q", "740"}, {"B", "100"}};
  const Title& title = kTitles[(selector >> 1) % std::size(kTitles)];
  std::string indicators = {static_cast<char>('0' + selector % 10), static_cast<char>('0' + (selector >> 4) % 10)};
  const std::string without =
      record.RemoveNonfilingCharacters(title.format, title.tag, indicators, text, (selector & 2) != 0);
  if (valid && !ValidUtf8(without)) __builtin_trap();
  if (indicators.size() != 2) __builtin_trap();

  // The front to cut: the text's own first octets, or a title in front.
  const std::size_t own = (selector >> 3) % 8;
  std::string cut = selector & 4 ? "The " + text : text;
  const std::string before = cut;
  const std::string front = selector & 4 ? std::string("the") : text.substr(0, std::min(own, text.size()));
  const bool cut_any = record.RemoveTextFromFront(front, cut, (selector & 64) != 0);
  if (!cut_any && cut != before) __builtin_trap();
  if (cut_any && before.find(cut) == std::string::npos) __builtin_trap();
  if (!utf8 && cut_any) __builtin_trap();
  return 0;
}
