/*
 * Reads and writes single settings through the profile functions and tells key lines from others.
 * ReadIniStringOrEmpty goes through ReadIniString with a marker as the default, then turns a
 * returned marker into an empty value.
 */
#include "util/ini.h"

#include <algorithm>
#include <cstddef>

#include "util/overflow.h"
#include "util/profile.h"
#include "util/trace_file.h"
#include "util/yield.h"

namespace marc {
namespace {

constexpr const char* kErrorSource = "Ini";

// Read as the default where a missing key must read as "".
constexpr std::string_view kMissingKeyMarker = "NO9!9!9!9NE";
// A buffer of 14 leaves room for 13 octets, enough for the 11 of the marker. A marker cut short
// would not compare equal and would come back as a value.
constexpr int kSmallestMarkerBuffer = 14;

bool may_begin_key(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '|';
}

}  // namespace

std::string ReadIniString(std::string_view sFileName, std::string_view sSection,
                          std::string_view sKey, std::string_view sDefault, int iSize) {
  util::YieldToEvents();
  // A negative size converted directly would wrap to a huge one.
  const std::size_t buffer_size = iSize > 0 ? static_cast<std::size_t>(iSize) : 0;
  std::string value = util::ReadProfileString(sFileName, sSection, sKey, sDefault, buffer_size);
  // Without a NUL, find gives npos, and erase would throw on it; the size as position erases
  // nothing.
  value.erase(std::min(value.find('\0'), value.size()));
  util::YieldToEvents();
  return value;
}

void WriteIniString(std::string_view sFileName, std::string_view sSection, std::string_view sKey,
                    std::string_view sValue, int iTraceFileNumber) {
  const bool written = util::WriteProfileString(sFileName, sSection, sKey, sValue);
  if (iTraceFileNumber <= 0) return;
  util::WriteTraceLine(iTraceFileNumber, std::string("File: ").append(sFileName));
  util::WriteTraceLine(iTraceFileNumber, std::string("   [").append(sSection).append("]"));
  util::WriteTraceLine(iTraceFileNumber,
                       std::string("   ").append(sKey).append("=").append(sValue));
  // The result is written as a number with room for its sign: " 1" or " 0".
  util::WriteTraceLine(iTraceFileNumber, written ? "   Returns:  1" : "   Returns:  0");
}

bool IsIniKeyLine(std::string_view sLine, int& iEqualsPosition) {
  if (sLine.empty() || !may_begin_key(sLine.front())) return false;
  const std::size_t equals = sLine.find('=');
  const std::size_t position = equals == std::string_view::npos ? 0 : equals + 1;
  // Checked before the assignment, so a position too large leaves the caller's variable as it was.
  // For "Name=x" the position is 5.
  util::CheckInt16(position, kErrorSource);
  iEqualsPosition = static_cast<int>(position);
  return position != 0;
}

std::string ReadIniStringOrEmpty(std::string_view sFileName, std::string_view sSection,
                                 std::string_view sKey, int iSize) {
  // A smaller size is raised, so a caller passing 5 can get up to 13 octets.
  std::string value = ReadIniString(sFileName, sSection, sKey, kMissingKeyMarker,
                                    std::max(iSize, kSmallestMarkerBuffer));
  // A key whose stored value is the marker text itself also reads as empty.
  return value == kMissingKeyMarker ? std::string() : value;
}

}  // namespace marc
