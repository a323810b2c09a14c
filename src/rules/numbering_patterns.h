#pragma once

// The pattern a series numbering follows, so that numberings of one series
// compare equal however their numbers differ: every number becomes "0", a
// numeral that is wholly Roman becomes "R" and (in the second pattern)
// capitals used as numbers become "A".

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// On the comparison form: "N F 12 13" gives "0", "XIV" gives "R". `path`
// should judge characters under the scheme "V".
std::string ReduceSeriesNumberingToPattern1(const recordstore::TextPath& path,
                                            std::string_view numbering);

// On the numbering as passed, letters and punctuation kept: "Bd. 12" gives
// "Bd. 0", "T. 2-3" gives "A. 0", "no. 5, etc." gives "no. 0". In UTF-8 a
// character is a digit by its category (Nd, Nl, No) and a capital by Lu or
// Lt; in the 8-bit sets only ASCII digits and letters count.
std::string ReduceSeriesNumberingToPattern2(const recordstore::TextPath& path,
                                            std::string_view numbering);

}  // namespace marc::rules
