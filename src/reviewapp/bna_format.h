#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reviewapp/pair_table.h"

// Whether what was read can be a before-and-after file at all.
namespace marc::reviewapp {

// Why the lines of `pairs` (and a last line without a partner) cannot come
// from a before-and-after file, whose every line is empty or one RTF
// document: "line 3 holds a NUL octet", "line 1 is not an RTF document" (for
// the first such line). "" when they can; lines that merely lack the
// markers the program reads are fine.
std::string NotBeforeAndAfterReason(const std::vector<ReviewPair>& pairs,
                                    const std::optional<std::string>& unpaired_line);

// The same for one line, line `line_number` (from 1) of its file: "line 3
// holds a NUL octet", or "" when it may be a line of a before-and-after file.
// A loader tests each line as it is read, while the line is still in the
// processor's cache.
std::string BnaLineProblem(std::size_t line_number, std::string_view line);

}  // namespace marc::reviewapp
