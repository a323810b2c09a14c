#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "reviewapp/case_fold.h"
#include "reviewapp/review_view.h"

// Search within a before-and-after file: the dialog's input checked and
// turned into search terms, the test of one pair, and the pass over a file
// that copies the matching pairs into a new file of the same form.
namespace marc::reviewapp {

inline constexpr std::string_view kSearchTitle = "Search BNA file";

// A validated search; kept for the run and offered again at the next search.
struct SearchTerms {
  std::string tags;           // upper case, single blanks, no blanks at the ends; "" for none
  std::string subfield_code;  // one of a-z and 0-9, or ""
  std::string text;           // the text to find, no blanks at its ends
  // The tags searched in authority records and in all others: 3-character
  // tags each followed by a blank, after a leading blank (" " for none).
  std::string authority_tags = " ";
  std::string bibliographic_tags = " ";
};

// Checks the dialog's input. "" when it is valid, with `terms` filled; else
// the message for the user, and `terms` is left as it was.
std::string ValidateSearchInput(const SearchRequest& request, SearchTerms& terms);

// The dialog's fields for the values of the last search.
SearchRequest SearchRequestOf(const SearchTerms& terms);

// Tests pairs against one search. It matches the text a reader sees, decoded
// from the lines' RTF, never the RTF's control words; letter case does not
// count, everything else (blanks, punctuation) does.
//   - No tags, no subfield code: anywhere in the pair.
//   - A subfield code only: within a subfield with that code (its delimiter
//     "‡" and code included, up to the next delimiter or the end of the
//     display line).
//   - Tags: within the display lines of fields with those tags, and with a
//     subfield code within their subfields of that code. Authority records
//     (a type line "Type:     z") use the authority tag list.
class PairMatcher {
 public:
  explicit PairMatcher(const SearchTerms& terms);

  bool Matches(std::string_view before_rtf, std::string_view after_rtf);

 private:
  bool field_line_matches(std::string_view line, const std::array<bool, 1000>& tags);
  bool subfields_match(std::string_view text);
  bool piece_contains_text(std::string_view piece);

  std::array<bool, 1000> authority_tags_;  // by tag number
  std::array<bool, 1000> bibliographic_tags_;
  std::string delimiter_and_code_;  // "‡" and the subfield code; "" without a code
  std::string folded_text_;
  // The longest run of ASCII letters and digits in the folded text: a pair
  // whose lines cannot contain it is passed over before decoding.
  std::string key_word_;
  bool by_tag_ = false;
  std::string plain_;   // the decoded lines of the pair
  std::string folded_;  // a piece of it, case-folded
};

// What a pass over a file came to.
struct SearchOutcome {
  int pairs_read = 0;
  int hits = 0;
  std::string result_path;  // the file of the matching pairs; "" without a hit
  std::string error;        // "" unless the file could not be read or the result not written
};

// Called before each pair after the first, with the pairs read and the hits so far.
using SearchProgress = std::function<void(int pairs_read, int hits)>;

// Reads the before-and-after file at `bna_path` pair by pair and writes the
// pairs that match `terms` to a new file "BnaSearch.<yyyymmdd.hhnnss>.bna" in
// `folder` (a prefix, "" for the current folder), made at the first hit. An
// existing file of that name is never replaced: the new one gets "-2", "-3"
// and so on before ".bna". After an error nothing of the result is left.
SearchOutcome SearchBnaFile(std::string_view bna_path, const SearchTerms& terms,
                            std::string_view folder, const SearchProgress& progress);

// "Found 1 record pair ..." or "Found 3 record pairs ...", where they are,
// and whether to open them.
std::string FoundQuestion(int hits, std::string_view result_path);

}  // namespace marc::reviewapp
