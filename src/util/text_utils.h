#pragma once

#include <string>
#include <string_view>

// Small procedures on plain octet strings: every position is one octet,
// whatever character set the text is in.
namespace marc {

// Cuts the head off `sText` at the first `sDelimiter` (exact comparison):
// `sHead` gets what stands before it and `sText` keeps what follows it.
// Without a delimiter in the text, or with an empty delimiter, `sHead` gets
// all of `sText` and `sText` becomes "", so a loop that splits a list until
// `sText` is empty always ends.
void SplitAtDelimiter(std::string& sText, std::string& sHead, std::string_view sDelimiter);

// The octets that the hexadecimal digit pairs of `sHex` stand for; an odd last
// digit is a pair of its own ("F" gives 0F). A pair is read up to its first
// character that is not a digit (0-9, A-F, a-f), so "4G" gives 04 and "G4"
// gives 00. "" gives "". Throws error 6 when `sHex` is longer than 32767.
std::string HexPairsToText(std::string_view sHex);

// Every octet of `sText` as two upper-case hexadecimal digits, high half
// first: C3 A9 gives "C3A9", "" gives "". Throws error 6 when `sText` is
// longer than 32767.
std::string TextToHex(std::string_view sText);

// The normalized form of an OCLC control number: its digits without leading
// zeros (padded to 8 digits when `bLeadingZeroes` and the number has at most
// 8), behind "ocm", "ocn" or "on" by size when `bAlphabeticPrefix`, and behind
// "(OCoLC)" when `bOcolcPrefix`. A text with a parenthesised prefix that does
// not name OCLC or OCoLC, without digits, or with only zeros comes back
// unchanged. Numbers of any length are kept as digits. Throws error 6 when
// `sNumber` is longer than 32767.
std::string NormalizeOclcNumber(std::string_view sNumber, bool bLeadingZeroes,
                                bool bAlphabeticPrefix, bool bOcolcPrefix);

}  // namespace marc
