// The MARC-8 repertoire a character belongs to, from fixed lists of code
// points (not from the code tables: the lists leave out some characters the
// tables produce and count the IPA letters with Latin).

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc {

namespace convert {

namespace {

struct RepertoireRange {
  char32_t first;
  char32_t last;
  char repertoire;
};

constexpr RepertoireRange kRepertoire[] = {
    // "1": Basic Latin, the Extended Latin letters and signs, the Latin marks
    {0x0000, 0x007F, '1'}, {0x00A1, 0x00A1, '1'}, {0x00A3, 0x00A3, '1'}, {0x00A9, 0x00A9, '1'},
    {0x00AE, 0x00AE, '1'}, {0x00B0, 0x00B3, '1'}, {0x00B7, 0x00B7, '1'}, {0x00B9, 0x00B9, '1'},
    {0x00BF, 0x00BF, '1'}, {0x00C6, 0x00C6, '1'}, {0x00D8, 0x00D8, '1'}, {0x00DE, 0x00DE, '1'},
    {0x00E6, 0x00E6, '1'}, {0x00F0, 0x00F0, '1'}, {0x00F8, 0x00F8, '1'}, {0x00FE, 0x00FE, '1'},
    {0x0110, 0x0111, '1'}, {0x0131, 0x0131, '1'}, {0x0141, 0x0142, '1'}, {0x0152, 0x0153, '1'},
    {0x01A0, 0x01A1, '1'}, {0x01AF, 0x01B0, '1'},
    // "3": IPA letters, and the Latin modifier letters among them
    {0x0270, 0x0270, '3'}, {0x0274, 0x027B, '3'}, {0x027D, 0x027E, '3'}, {0x0280, 0x028B, '3'},
    {0x028D, 0x028E, '3'}, {0x02B9, 0x02BC, '1'}, {0x02BE, 0x02BE, '1'},
    // Latin combining marks ("1") and Greek ("8")
    {0x0300, 0x0304, '1'}, {0x0306, 0x030C, '1'}, {0x0310, 0x0310, '1'}, {0x0313, 0x0313, '1'},
    {0x0315, 0x0315, '1'}, {0x031C, 0x031C, '1'}, {0x0323, 0x0328, '1'}, {0x032E, 0x032E, '1'},
    {0x0332, 0x0333, '1'}, {0x0342, 0x0342, '8'}, {0x0345, 0x0345, '8'}, {0x0374, 0x0375, '8'},
    {0x037E, 0x037E, '8'}, {0x0387, 0x0387, '8'}, {0x0391, 0x03A1, '8'}, {0x03A3, 0x03A9, '8'},
    {0x03B1, 0x03C9, '8'}, {0x03D0, 0x03D0, '8'}, {0x03DA, 0x03E1, '8'},
    // "6": Cyrillic
    {0x0401, 0x040C, '6'}, {0x040E, 0x044F, '6'}, {0x0451, 0x045C, '6'}, {0x045E, 0x045F, '6'},
    {0x0462, 0x0463, '6'}, {0x046A, 0x046B, '6'}, {0x0472, 0x0475, '6'}, {0x0490, 0x0491, '6'},
    // "5": Hebrew
    {0x05B0, 0x05B9, '5'}, {0x05BB, 0x05BC, '5'}, {0x05BE, 0x05BF, '5'}, {0x05C1, 0x05C1, '5'},
    {0x05D0, 0x05EA, '5'}, {0x05F0, 0x05F4, '5'},
    // "7": Arabic
    {0x061B, 0x061B, '7'}, {0x061F, 0x061F, '7'}, {0x0621, 0x063A, '7'}, {0x0640, 0x0652, '7'},
    {0x0660, 0x0669, '7'}, {0x0670, 0x0673, '7'}, {0x0679, 0x06C0, '7'}, {0x06C4, 0x06C6, '7'},
    {0x06CA, 0x06CB, '7'}, {0x06CD, 0x06CE, '7'}, {0x06D0, 0x06D0, '7'}, {0x06D2, 0x06D3, '7'},
    {0x06FA, 0x06FD, '7'},
    // Signs and marks outside those blocks
    {0x2113, 0x2113, '1'}, {0x2117, 0x2117, '1'}, {0x266D, 0x266D, '1'}, {0x266F, 0x266F, '1'},
    {0xFB1E, 0xFB1E, '5'}, {0xFE20, 0xFE23, '1'},
};

constexpr bool ascending_and_disjoint(std::span<const RepertoireRange> ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last) return false;
    if (i > 0 && ranges[i - 1].last >= ranges[i].first) return false;
  }
  return true;
}
static_assert(ascending_and_disjoint(kRepertoire));

constexpr std::size_t members_of(char repertoire) {
  std::size_t count = 0;
  for (const RepertoireRange& range : kRepertoire) {
    if (range.repertoire == repertoire) count += range.last - range.first + 1;
  }
  return count;
}
static_assert(members_of('1') == 195 && members_of('3') == 25 && members_of('5') == 48);
static_assert(members_of('6') == 102 && members_of('7') == 147 && members_of('8') == 64);

}  // namespace

char RepertoireClassOf(char32_t code_point) {
  const auto it = std::ranges::upper_bound(kRepertoire, code_point, {}, &RepertoireRange::first);
  if (it == std::begin(kRepertoire)) return '?';
  const RepertoireRange& range = *(it - 1);
  return code_point <= range.last ? range.repertoire : '?';
}

}  // namespace convert

std::string Utf8CharClass::Utf8CharCategoryMarc8() const {
  if (Utf8CharAsc() < 128) return "1";
  // Four digits for a character of the Basic Multilingual Plane; a surrogate
  // pair (eight) is in none of the lists.
  const std::string hex = UcsHex();
  if (hex.size() != 4) return "?";
  return std::string(1, convert::RepertoireClassOf(static_cast<char32_t>(std::stoul(hex, nullptr, 16))));
}

bool Utf8MarcRecordClass::Utf8TextContainsOnlyMarc8Characters(std::string_view sText) {
  std::size_t p = 0;
  do {
    char_helper_.SetUtf8Char(sText.substr(std::min(p, sText.size())));
    const std::string repertoire = char_helper_.Utf8CharCategoryMarc8();
    if (repertoire != "1" && repertoire != "3") return false;
    p += static_cast<std::size_t>(std::max(1, char_helper_.Utf8CharOctets("")));
  } while (p < sText.size());
  return true;
}

}  // namespace marc
