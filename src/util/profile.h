#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Profile files: sections opened by a line "[" name "]", and lines of a key,
// "=" and a value. Section and key names match in any letter case and the
// first match wins; names and values are read without surrounding blanks and
// tabs. Lines may end in CR LF, LF or CR; lines that we write end in CR LF.
namespace marc::util {

// The folder of the settings files: $TALLYGLASS_CONFIG_DIR when set and not
// empty, else $XDG_CONFIG_HOME/tallyglass when that is an absolute path,
// else ~/.config/tallyglass.
std::filesystem::path SettingsFolder();

// Where a profile file lives. A name without a folder is a file in the
// settings folder and matches an existing file there in any letter case
// ("Tallyglass.INI" finds "tallyglass.ini"); an exact match is preferred, and
// without any match the name is used as given. A name with a folder is used
// as it stands.
std::filesystem::path ProfileFilePath(std::string_view file_name);

// The value of `key` in `section`, cut to `buffer_size` - 1 octets
// ("" when `buffer_size` is 0). A missing or unreadable file, a missing
// section or key, or a line without "=" gives `default_value`, also cut.
std::string ReadProfileString(std::string_view file_name, std::string_view section,
                              std::string_view key, std::string_view default_value,
                              std::size_t buffer_size);

// Sets `key` in `section` to `value`. The first matching key line is replaced;
// a missing key is added after the last line of its section, a missing section
// at the end of the file, a missing file is created (with the settings folder
// for a name without a folder; new files are readable by their owner only).
// Every other line is kept byte for byte. The file is replaced through a
// temporary file in its folder, so a failed write leaves it as it was.
// False when the file cannot be read or written, or when the section or key
// is empty, the key holds "=" or begins with "[", or any of the three holds a
// line break (the file is then left unchanged).
bool WriteProfileString(std::string_view file_name, std::string_view section,
                        std::string_view key, std::string_view value);

// The lines of the first section named `section`, in file order, without the
// header and without blank lines; each line is trimmed, and a line with "="
// comes as the trimmed key, "=" and the trimmed value. Comment lines are
// included for the caller to tell apart. A missing file or section gives no
// lines.
std::vector<std::string> ReadProfileSection(std::string_view file_name, std::string_view section);

}  // namespace marc::util
