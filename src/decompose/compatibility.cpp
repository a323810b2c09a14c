// The compatibility decomposition of one character.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "charobject/char_codec.h"
#include "decompose/decompose.h"
#include "decompose/decompose_internal.h"

namespace marc::decompose {
namespace {

#include "decompose/compatibility_table.inc"

static_assert(std::size(kCompatibilityTable) == 2190);
static_assert(strictly_ascending(kCompatibilityTable));
static_assert(kCompatibilityTable[0].key == 0xC2A0);                       // U+00A0
static_assert(std::end(kCompatibilityTable)[-1].key == 0xEFBFAE);          // U+FFEE

}  // namespace

std::string CompatibilityDecomposition(std::string_view text) {
  const std::uint32_t key = charobject::utf8_key(text);
  // Keys of four octets from 0x80000000 up (every character beyond U+FFFF)
  // hold no row.
  if (key >= 0x80000000u) return std::string(text);
  const auto row = find_text(kCompatibilityTable, key);
  return row ? std::string(*row) : std::string(text);
}

}  // namespace marc::decompose

namespace marc {

std::string Utf8CharClass::CompatibilityDecomposition(std::string_view sChar) {
  return decompose::CompatibilityDecomposition(sChar);
}

}  // namespace marc
