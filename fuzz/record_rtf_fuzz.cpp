// Any octets as the RTF of one display line, read back to record text in the
// three code pages: no fault, an error only of the one kind the reading
// raises, and no more text than RTF. Text written as record RTF reads back
// unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "textforms/record_rtf.h"
#include "util/marc_error.h"

namespace {

// Well-formed UTF-8 without the double dagger, which the vocabulary shows
// the delimiter with.
bool writable(std::string_view text) {
  return text.find("\xE2\x80\xA1") == std::string_view::npos && IsUtf8(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  for (const int char_set : {0, marc::textforms::kHebrewCharSet, marc::textforms::kArabicCharSet}) {
    std::string text;
    try {
      text = marc::textforms::RecordRtfToText(rtf, char_set, true);
    } catch (const marc::MarcError& e) {
      if (e.number() != marc::kErrInvalidProcedureCall) std::abort();
      continue;
    }
    // Every escape is at least as long as the UTF-8 of what it stands for.
    if (text.size() > size) std::abort();
    if (marc::textforms::RecordRtfToText(rtf, char_set, false).size() > size) std::abort();
  }

  if (writable(rtf)) {
    const std::string body = marc::textforms::Utf8TextToRecordRtf(rtf);
    if (marc::textforms::RecordRtfToText(body, 0, true) != rtf) std::abort();
  }
  return 0;
}
