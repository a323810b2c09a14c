// The decomposition of the data fields of a UTF-8 record just read, unless the
// sibling cataloguing tool's preference switches it off.

#include <cctype>
#include <string>
#include <string_view>

#include "decompose/decompose.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "util/profile.h"

namespace marc {
namespace {

// The preference lives in the sibling tool's own settings file.
constexpr std::string_view kPreferenceFile = "Quillbeck.INI";
constexpr std::string_view kPreferenceSection = "Preferences";
constexpr std::string_view kPreferenceKey = "BypassAutoDecompose";

// Only "TRUE", in any letter case, switches the decomposition off; any other
// value, and a missing file or key, leaves it on.
bool bypass_preference_set() {
  std::string value =
      util::ReadProfileString(kPreferenceFile, kPreferenceSection, kPreferenceKey, "", 64);
  for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return value == "TRUE";
}

// Fields 000 to 009 are control fields, whose octets are positions.
bool is_decomposed_tag(std::string_view tag) { return tag > "009" || tag < "000"; }

}  // namespace

void Utf8MarcRecordClass::AutoDecomposeRecord() {
  state_.characters_decomposed = false;
  if (decompose_bypass_) return;
  if (!decompose_preference_read_) {
    decompose_preference_read_ = true;
    if (bypass_preference_set()) {
      decompose_bypass_ = true;
      return;
    }
  }
  std::string decomposed;
  if (!FldMoveTop()) return;
  while (FldMoveNext(true)) {
    if (!is_decomposed_tag(FldTag())) continue;
    // A field without a replacement is never rebuilt.
    if (decompose::DecomposeText(FldText(), decomposed)) {
      state_.characters_decomposed = true;
      SetFldText(decomposed);
    }
  }
}

}  // namespace marc
