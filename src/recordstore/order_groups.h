#pragma once

// Format groups and instruction files shared by the field order and the
// subfield order. Each order table exists once per format group.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marc::recordstore {

enum class FormatGroup : std::size_t { kAuthority = 0, kBibliographic = 1, kHoldings = 2, kOther = 3 };

inline constexpr std::size_t kFormatGroupCount = 4;

// "A" authority; "B", "D", "F", "M", "P", "S", "U" bibliographic; "H"
// holdings; every other text (lower case and "" included) the other group.
// Asked on every move of the field cursor, so it is inline.
inline FormatGroup FormatGroupOf(std::string_view format_letter) {
  if (format_letter.size() != 1) return FormatGroup::kOther;
  switch (format_letter.front()) {
    case 'A': return FormatGroup::kAuthority;
    case 'B': case 'D': case 'F': case 'M': case 'P': case 'S': case 'U':
      return FormatGroup::kBibliographic;
    case 'H': return FormatGroup::kHoldings;
    default: return FormatGroup::kOther;
  }
}

// The order instruction files, read from the folder that FldOrderFolder names.
inline constexpr std::string_view kBibliographicInstructionFile = "bibsup.cfg";
inline constexpr std::string_view kHoldingsInstructionFile = "holdsup.cfg";
inline constexpr std::string_view kAuthorityInstructionFile = "authsup.cfg";

// The room the instruction reader gives one section: its lines and one
// separator after each must fit in it. Lines beyond it are not read.
inline constexpr std::size_t kInstructionSectionRoom = 32000;

// `folder` (ending in "/" or empty) followed by `file_name`. When no file of
// exactly that name exists but one whose name differs only in letter case
// does, that one is taken, as on the file systems the files come from.
std::string InstructionFilePath(std::string_view folder, std::string_view file_name);

// The lines of `section` in the instruction file `path` as the profile module
// reads them (trimmed, "key=value"), cut to the lines that fit whole in
// kInstructionSectionRoom. A missing file or section gives no lines.
std::vector<std::string> ReadInstructionSection(std::string_view path, std::string_view section);

}  // namespace marc::recordstore
