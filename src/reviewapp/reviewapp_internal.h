#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/clock.h"

// Small helpers shared by the files of the review core.
namespace marc::reviewapp {

// `text` without the blanks (spaces only, not tabs) at both ends.
std::string_view TrimBlanks(std::string_view text);

// Position of the first `needle` in `haystack` at or after `from`;
// std::string_view::npos when there is none or `needle` is empty.
std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// The value of the number that `text` begins with: blanks, tabs and line
// feeds anywhere are passed over, then an optional sign, digits with at most
// one decimal point, and an optional exponent ("E" or "D", a sign, digits).
// Text without a leading number gives 0.
double LeadingNumber(std::string_view text);

// `value` rounded to a whole number, a half to the even neighbour; nothing
// when the result lies outside [minimum, maximum].
std::optional<std::int64_t> RoundToWhole(double value, std::int64_t minimum, std::int64_t maximum);

// How often a long loop shows its progress and lets the window repaint.
inline constexpr std::chrono::milliseconds kProgressInterval{50};

// Paces the progress of a long loop (reading a file, finishing a review,
// searching): Due is true at the first step and then once kProgressInterval
// has passed since it was last true. Showing every step would cost more than
// the steps themselves: each caption and each pass through the event queue
// talks to the display.
class ProgressPacer {
 public:
  bool Due();

 private:
  std::optional<util::MonotonicTime> last_;
};

// `count` in decimal, right-aligned in a field of 10 characters.
std::string RightAligned10(int count);

// Opens the file `path` leads to for reading when it is a regular file, and
// never waits: a folder, pipe, device or socket is refused, and a pipe is
// never waited for (without a writer, a plain open of it waits for ever).
// The descriptor, or -1 with `refusal` saying why: "it is a folder", "it is
// not a regular file", or the system's reason.
int OpenRegularFile(const std::string& path, std::string& refusal);

// Whether anything, a symbolic link too, is under the name `path`.
bool NamesAnything(const std::string& path);

// Whether OutputFile::CreateTemporaryBeside makes its file without a name
// first where the file system can (the default). Off, it takes the way of
// file systems that cannot, such as network shares, which tests could not
// reach otherwise. Returns the setting it replaced.
bool SetUnnamedTemporaryFiles(bool unnamed_first);

// Whether the end of a review takes the opened file out of its place in one
// step, by swapping it with the remaining pairs or moving it aside, and tests
// it there (the default). Off, it takes the way of file systems that cannot:
// the last test right before the rename or the deletion. Returns the setting
// it replaced.
bool SetSwappingReplacement(bool swap_first);

// Called by OpenBnaFile once it has opened and tested the file, before its
// text is read: tests put another file, or a pipe, under the file's name
// there. Returns the hook it replaced.
std::function<void()> SetOpenedForReadingHook(std::function<void()> hook);

}  // namespace marc::reviewapp
