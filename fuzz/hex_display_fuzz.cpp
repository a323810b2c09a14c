// Any octets as a hexadecimal display line read back to record text, and as
// record text shown and read back: no fault, no more octets than the line
// held, and the octets of a text without "|" or "\&H" unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "textforms/textforms_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (marc::textforms::HexDisplay2Marc(text).size() > size) std::abort();
  const bool plain = text.find('|') == std::string_view::npos && text.find("\\&H") == std::string_view::npos;
  for (const bool utf8 : {true, false}) {
    const std::string shown = marc::textforms::Marc2HexDisplay(text, utf8);
    if (shown.size() > 5 * size) std::abort();
    if (plain && marc::textforms::HexDisplay2Marc(shown) != text) std::abort();
  }
  return 0;
}
