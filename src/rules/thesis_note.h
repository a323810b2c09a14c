#pragma once

// The dissertation note (502) taken apart: a note written as running text,
// "Thesis (Ph. D.)--University of X, 1990.", gives its degree, granting
// institution, date and a miscellaneous part, with a status that says
// whether the note was understood or why it was refused.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::rules {

// Status of ParseThesisNote.
enum ThesisNoteParseStatus : int {
  kThesisParsed = 1,
  kThesisAlreadyRecast = 99,        // a delimiter followed by "d", "c" or "b"
  kThesisNoSplitPoint = -1,
  kThesisBadFirstSubfield = -2,     // begins with a delimiter whose code is not "a"
  kThesisBadInnerSubfield = -3,     // "g" (or "b", "c", "d") inside, or a bare delimiter at the end
  kThesisExcludedPhrase = -4,
  kThesisTooManyDashes = -5,
  kThesisNothingAfterSplit = -6,
  kThesisNoParentheses = -7,
  kThesisShortCaption = -8,
  kThesisCaptionRefused = -9,
  kThesisBadDegree = -10,
  kThesisNoInstitutionOrDate = -11,
  kThesisBadDate = -12,
};

struct ThesisNoteParts {
  std::string degree;
  std::string institution;
  std::string date;
  // May hold text when the note is refused after it was found.
  std::string miscellaneous;
};

// Parses `note` (a 502 field text with delimiters and codes, or plain text).
// `date_from_008` stands in when the note gives no year. Every comparison
// form is taken along `path`; `uppercase_degree` upper-cases the first
// letter of the degree. Degree, institution and date are set only when the
// result is kThesisParsed.
int ParseThesisNote(const recordstore::TextPath& path, std::string_view note,
                    std::string_view date_from_008, bool uppercase_degree, ThesisNoteParts& parts);

// True when the note holds, in any letter case, one of the phrases that
// show it is about something other than the thesis itself.
bool ThesisNoteHasExcludedPhrase(std::string_view note);

// True for "PH D", "M MUSIC", "D MUSIC", "ED D", "D MUS", and for capitals
// A-Z separated by single blanks ("B A", "M"); false for "".
bool ThesisDegreeIsSpacedCapitals(std::string_view text);

// The recast field text: $b degree, $g miscellaneous part, $c institution,
// $d date, each left out when empty.
std::string ThesisNoteFieldText(const ThesisNoteParts& parts);

}  // namespace marc::rules
