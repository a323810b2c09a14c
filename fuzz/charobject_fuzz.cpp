// Every converter and setter of the character object on arbitrary octets:
// none may fail or read outside its text, and the forms must stay in step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using marc::Utf8CharClass;

  Utf8CharClass ch;
  ch.SetUtf8Char(text);
  if (ch.Utf8Char().size() > 4 || ch.Utf8CharAsc() != Utf8CharClass::Utf8Asc(ch.Utf8Char())) std::abort();
  if (ch.UcsChar() != Utf8CharClass::Utf82Ucs(ch.Utf8Char())) std::abort();
  ch.SetUtf8CharAsc(ch.Utf8CharAsc());
  ch.SetUcsChar(text);
  ch.SetUcsHex(text);
  (void)ch.Utf8CharNonRoman();

  (void)Utf8CharClass::Ucs2Utf8(text);
  (void)Utf8CharClass::Utf82Ucs(text);
  (void)Utf8CharClass::UcsHex2Utf8(text);
  (void)Utf8CharClass::Char2Hex(text);
  if (size <= 32767) (void)Utf8CharClass::Hex2Char(text);
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < size && i < 4; ++i) number = number << 8 | data[i];
  const auto position = static_cast<int>(number);
  (void)Utf8CharClass::UcsNumericToUtf8(position);
  (void)Utf8CharClass::Utf8CharFindFirstOctet(text, position);
  (void)Utf8CharClass::Utf8CharFindFirstOctet(text, static_cast<int>(size % 64));
  return 0;
}
