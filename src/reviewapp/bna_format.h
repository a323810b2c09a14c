#pragma once

#include <optional>
#include <string>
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

}  // namespace marc::reviewapp
