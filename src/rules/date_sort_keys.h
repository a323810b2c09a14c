#pragma once

// Sort keys of dates in headings: the dates of a name ($d, "1900-1980",
// "fl. 1850-1870", "500 B.C.") and chronological subdivisions ($y, "20th
// century", "To 1500", "Revolution, 1775-1783"). A key is a run of digits
// with one capital letter whose plain octet order is the chronological order:
// earlier starts first, B.C. before the common era, and among equal starts
// the later end first.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

struct EraFlags {
  bool bc = false;  // a year before the common era is marked
  bool ad = false;  // a common-era year is marked, or the end of a B.C. range is one
};

// Sets the flags from the marks in `text` (upper case) and takes one comma
// away in front of a mark: ", B.C." loses the comma, ",B.C." has it blanked.
// A B.C. text with a "-" and no common-era mark counts its end as a
// common-era year when the part after the first "-" holds no B.C. mark while
// the part before it does ("44 B.C.-14").
EraFlags SortingFormEraFlags(std::string& text);

// The text without era marks, "ca.", "approximately", "active", "fl.",
// brackets and a final comma or full stop, blanks folded and trimmed.
std::string SortingFormStripQualifiers(std::string_view text);

// Month and day of a key: "JAN" gives "0100", "JANUARY 15" gives "0115";
// "" for an empty text, otherwise four digits.
std::string SfdSortingFormDExtension(const recordstore::TextPath& path,
                                     std::string_view month_and_day);

// The date sort key of a $d text: "1900-1980" gives "190000D801900".
std::string SfdSortingFormD(const recordstore::TextPath& path, std::string_view text);

// The chronological sort key of a $y text: "1939-1945" gives "1939D8054";
// a text without a recognizable year gives its comparison form.
std::string SfdSortingFormY(const recordstore::TextPath& path, std::string_view text);

// The month named by the first three letters of `text` (upper case), when
// the text is that month's full name or its three letters, alone or before
// a blank: "01" for "JAN 1945" or "JANUARY"; "" and false for "JANUS".
bool SortingFormMonthNumber(const recordstore::TextPath& path, std::string_view text,
                            std::string& month);

// True when the character four places after 1-based `position` is a digit
// 1-9 or lies past the end; false for a position below 1.
bool SortingFormDigitFollows(std::string_view text, std::size_t position);

// Outcome of SortingFormCenturyPhrase.
enum class CenturyPhraseMode { kNotAPhrase = 0, kFinishedKey = 1, kGoOn = 2 };

// A century phrase ("20TH CENTURY", "16TH-18TH CENTURIES") or an open start
// ("TO 1500", "EARLY WORKS TO 1800") in `text`, whose last blank stands at
// 1-based `last_blank`: kFinishedKey leaves the key in `text`, kGoOn a range
// of years, kNotAPhrase means the caller goes on with its own text.
CenturyPhraseMode SortingFormCenturyPhrase(const recordstore::TextPath& path, std::string& text,
                                           std::size_t last_blank, EraFlags& flags);

}  // namespace marc::rules
