#pragma once

#include <string>
#include <string_view>

// Reading and writing settings in profile files (util/profile.h). A file
// named without a folder lives in the settings folder.
namespace marc {

// The value of `sKey` in `sSection` of `sFileName`, at most `iSize` - 1
// octets and cut before a NUL; `sDefault` (likewise cut) when the file,
// section or key is missing; "" when `iSize` is below 1. Yields to the event
// queue before and after the read.
std::string ReadIniString(std::string_view sFileName, std::string_view sSection,
                          std::string_view sKey, std::string_view sDefault, int iSize);

// Sets `sKey` in `sSection` of `sFileName` to `sValue`, creating what is
// missing. A failed write is not reported, except in the trace: with
// `iTraceFileNumber` above 0 (a number from util::OpenTraceFile) four lines
// go to that file, the last "   Returns:  1" on success and "   Returns:  0"
// on failure.
void WriteIniString(std::string_view sFileName, std::string_view sSection, std::string_view sKey,
                    std::string_view sValue, int iTraceFileNumber = 0);

// True for a line of a key, "=" and a value: its first character is a letter
// of either case, a digit, "_" or "|", and it holds an "=". `iEqualsPosition`
// then gets the 1-based position of the first "=" (0 when there is none); for
// an empty line or any other first character it is left as it was. Throws
// error 6 when that position is beyond 32767.
bool IsIniKeyLine(std::string_view sLine, int& iEqualsPosition);

// The value of `sKey` as ReadIniString gives it, with a buffer size of at
// least 14; a missing file, section or key gives "", as does an empty value.
std::string ReadIniStringOrEmpty(std::string_view sFileName, std::string_view sSection,
                                 std::string_view sKey, int iSize);

}  // namespace marc
