// The decomposition of a whole text, character by character.

#include <cstddef>
#include <string>
#include <string_view>

#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"
#include "decompose/one_character_table.h"
#include "decompose/text_walk.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::decompose {
namespace {

// The decomposition of `text` from `from` on into `out`, made as large as
// the longest result the text can give once a character to replace is found,
// and cut to its length at the end; false when nothing is replaced.
//
// Kept out of line, so that DecomposeText passing over a text all ASCII
// makes none of the walk's set-up.
[[gnu::noinline]] bool decompose_from(std::string_view text, std::size_t from, std::string& out,
                                      bool (*keep)(std::string_view character)) {
  DirectRow row = 0;
  std::size_t length = 0;
  const Octet* const at = first_replaced(text, from, keep, row, length);
  if (at == nullptr) return false;
  out.resize(DecompositionRoom(text.size()));
  char* const start = out.data();
  out.resize(static_cast<std::size_t>(write_decomposed(text, at, row, length, start, keep) - start));
  return true;
}

}  // namespace

// A forward walk gives what a walk from the end would give: a replacement
// never begins with a continuation octet, so it never completes a sequence
// left open in front of it, and the characters it brings in are not looked at.
//
// A text all ASCII, as many are, is passed over before anything is set up.
bool DecomposeText(std::string_view text, std::string& out, bool (*keep)(std::string_view character)) {
  const std::size_t at = NextNonAscii(text, 0);
  if (at == text.size()) return false;
  return decompose_from(text, at, out, keep);
}

}  // namespace marc::decompose

namespace marc {

std::string Utf8MarcRecordClass::DecomposeUnicodeCharactersInString(std::string_view sField,
                                                                    bool& bChanged) const {
  std::string decomposed;
  bChanged = decompose::DecomposeText(sField, decomposed);
  return bChanged ? decomposed : std::string(sField);
}

}  // namespace marc
