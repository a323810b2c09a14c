#pragma once

#include <filesystem>
#include <string_view>

// Text files a caller opens for a trace and then names by number, the way
// the settings writer takes the number of its optional trace file.
namespace marc::util {

// Opens `path` for output, emptying it, and returns its number: the smallest
// number from 1 up that is not in use. 0 when the file cannot be opened.
int OpenTraceFile(const std::filesystem::path& path);

// Writes `line` and CR LF to the open file `number`. False when no file of
// that number is open or the write fails.
bool WriteTraceLine(int number, std::string_view line);

// Closes the file `number`; nothing happens when it is not open.
void CloseTraceFile(int number);

}  // namespace marc::util
