#pragma once

// The vocabulary of the series-numbering keys: caption words in many
// languages, the words for series, new series and hors série, their
// abbreviations, and the few characters a numbering may begin with. The
// lists are fixed; the strings that hold named characters follow the
// record's output set when they are first made.

#include <string>
#include <string_view>

namespace marc::rules {

enum class SeriesWordList : unsigned char {
  kSeriesCaptionWords,       // captions of numbers, with "V" and the caption letters
  kNewSeriesWords,           // "new" (or "other") in a series designation
  kSeriesWords,              // words and letters for "series"
  kHorsSeriesWords,          // hors série
  kNewSeriesAbbreviations,   // one-word abbreviations of new series
  kChapterCaptionWords,      // dropped from keys without numbers
  kHeadingStopWords,         // words of a heading that give no initial
  kHeadingArticles,          // articles of a heading
  kEastAsianOrdinalPrefixes,  // romanized ordinal prefixes before a number
  kEastAsianCounterWords,    // romanized counters after a number
  kCaptionLetters,           // single caption letters
  kSessionWords,             // congress and session words beside a numbered ordinal
};

enum class SeriesAbbreviationList : unsigned char {
  kSeriesCaptions,       // variant caption words to their abbreviation
  kCongressSupplement,   // congress, command and supplement words
};

// Whether `word` is one of the list's words, compared exactly. The empty
// text and a text holding a blank are in no list.
bool InSeriesWordList(SeriesWordList list, std::string_view word);

// Whether some word of the list begins with `prefix` ("" begins every word).
bool SeriesWordListHasPrefix(SeriesWordList list, std::string_view prefix);

// The abbreviation of a variant word ("HEFT" gives "HFT"); "" when the word
// has none, as for an abbreviation itself ("HFT").
std::string_view SeriesAbbreviation(SeriesAbbreviationList list, std::string_view word);

// Whether the octet is one of the characters a numbering without digits
// loses at its front: brackets, "=", ":" and the punctuation of ASCII and
// of MARC-8 (the MARC-8 octets whatever the record's set).
bool IsSeriesLeadingOctet(char octet);

// The strings of a record object that depend on its output set when they
// are first made.
struct SeriesNumberingLists {
  // Stands in the working text for a number caption: blank, delimiter, blank.
  std::string number_marker;
  // The superscript and subscript digits 0 to 9, joined.
  std::string superscript_digits;
  std::string subscript_digits;
};

// The lists in the output set given by the UTF-8 flag and the set letter.
SeriesNumberingLists MakeSeriesNumberingLists(bool utf8_output, std::string_view set_letter);

// The signs a numbering names its number with, in the output set at the
// time of the call: superscript zero, soft sign, ring above, degree sign.
struct SeriesNumberSigns {
  std::string superscript_zero;
  std::string soft_sign;
  std::string ring_above;
  std::string degree;
};

SeriesNumberSigns MakeSeriesNumberSigns(bool utf8_output, std::string_view set_letter);

}  // namespace marc::rules
