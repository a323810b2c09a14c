// Arbitrary octets through the decomposition of a text and of one character,
// the plain-letter substitutes, the removal of diacritics and the
// compatibility decomposition. None may fail or read outside its text; valid
// UTF-8 in gives valid UTF-8 out; no structural character (1D, 1E, 1F) comes
// out that did not go in; the decomposition of a valid text is final. Read as
// notes of a UTF-8 record (one input in eight), the text is decomposed on the
// way in, and the record can be written or the object says why.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "decompose/decompose.h"
#include "fuzz_checks.h"
#include "fuzz_record.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

// The output keeps the input's validity and brings in no structural character.
void check(std::string_view in, std::string_view out, bool in_valid) {
  if (in_valid && !IsUtf8(out)) __builtin_trap();
  ExpectNoNewStructure(in, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool valid = IsUtf8(text);

  std::string decomposed;
  const bool changed = marc::decompose::DecomposeText(text, decomposed);
  const std::string_view result = changed ? std::string_view(decomposed) : text;
  check(text, result, valid);
  if (changed && decomposed == text) __builtin_trap();
  if (valid) {
    // Nothing a replacement brings in has a row of its own.
    std::string again;
    if (marc::decompose::DecomposeText(result, again)) __builtin_trap();
  }
  bool member_changed = false;
  if (FuzzRecord().DecomposeUnicodeCharactersInString(text, member_changed) != result ||
      member_changed != changed) {
    __builtin_trap();
  }

  if (const auto one = marc::decompose::DecomposedCharacter(text)) check(text, *one, true);
  marc::Utf8CharClass ch;
  std::string replaced;
  if (ch.SubstituteUtf8Char(text, replaced) != (replaced != text)) __builtin_trap();

  check(text, marc::decompose::SubstitutePlainLetters(text), valid);
  check(text, FuzzRecord().SubstituteRegularCharacters(text), valid);
  const std::string without_marks = FuzzRecord().RemoveDiacritics(result);
  check(result, without_marks, valid);
  if (without_marks.size() > result.size()) __builtin_trap();
  check(text, marc::decompose::CompatibilityDecomposition(text), valid);

  // One input in eight, chosen by its last octet, is read as the text of a
  // note in a UTF-8 record (one in sixty-four as many notes, so that the
  // record comes near the most a record holds), decomposed on the way in:
  // the record read can be written, or the object says why.
  const unsigned last = text.empty() ? 0 : static_cast<unsigned char>(text.back());
  if (last % 8 != 7) return 0;
  const int copies = last % 64 == 63 ? 40 : 1;
  std::string fields;
  for (int i = 0; i < copies; ++i) fields += "5000 \x1F" "a" + std::string(text) + "\x1E";
  fields.erase(std::remove(fields.begin(), fields.end(), '\x1D'), fields.end());
  const std::string raw = BuildFuzzRecord(fields, 'a', 'm', false);
  marc::Utf8MarcRecordClass& record = FuzzRecord();
  record.SetMarcRecordIn(raw);
  if (record.IsMarcErrorText().empty()) ExpectWellFormedWrite(record, record.MarcRecordOut(), "a read");
  return 0;
}
