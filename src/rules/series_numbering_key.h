#pragma once

// Sort keys of series numberings (the text of a series $v), so that issues
// file by their numbers: "v. 2" before "v. 10", "Bd. 3" before "Bd. 12",
// a new series after every number of the first.
//
// Positions in the comments are 1-based octet positions of the working
// text, as cataloguers count them; the code indexes from 0.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recordstore/text_path.h"
#include "rules/series_vocabulary.h"

namespace marc::rules {

// How the full key reads its text: the record's text path, its lists as
// made at their first fill, and the number signs of the output set now.
struct SeriesKeyText {
  const recordstore::TextPath& path;
  const SeriesNumberingLists& lists;
  const SeriesNumberSigns& signs;
};

// The key by `mode`: 1 the comparison form, 2 every number widened to eight
// digits, 3 the same from the first number on, 4 the full key against the
// series heading; "" for any other mode. Modes 2 to 4 throw error 6 for a
// numbering longer than 32,767 octets; mode 1 as the comparison form does.
std::string NormalizeSeriesNumberForSorting(const SeriesKeyText& text, std::int32_t mode,
                                            std::string_view original_heading,
                                            std::string_view heading,
                                            std::string_view numbering);

// Every run of digits as a word of exactly eight digits (longer runs, without
// their leading zeros, as they are), in the comparison form: "v. 12a" gives
// "V 00000012 A".
std::string PadSeriesNumberDigits(const recordstore::TextPath& path, std::string_view text);

// The padded form from its first word that begins with a digit; a text
// without digits loses a leading chapter caption instead.
std::string NormalizeSeriesNumberSimple(const recordstore::TextPath& path, std::string_view text);

// The full key: numbers of eight digits, captions of separate sequences as
// abbreviations, series codes "SER", "NEW SER" and "HORS SER", captions of
// plain numbers and words that repeat the heading left out. `heading` is
// the form the caller files the heading by (upper case, as the comparison
// form); `original_heading` its record form.
std::string NormalizeSeriesNumberFull(const SeriesKeyText& text, std::string_view original_heading,
                                      std::string_view heading, std::string_view numbering);

// The text without a leading "Ch.", "Kap.", "Chapter", "Chap.", "Chapitre"
// or "Kapitel" (in any letter case); the last two leave the rest upper-cased.
std::string RemoveChapterCaption(std::string_view text);

// --- Numbers and words of the full key ---

// Cuts one part of the cleaned numbering into runs of digits and of other
// characters and adds them to `key`. Separators are ',', ';', '/' or ' '.
void TokenizeSeriesNumber(const SeriesKeyText& text, std::string& key, std::string_view part,
                          char separator, char previous_separator, bool last_part);

// The part with the ordinal endings of its numbers removed ("1ST" gives
// "1"; "5E" before "SESSION" gives "5").
std::string RemoveOrdinalSuffixes(std::string_view part, bool last_part);

// Whether the last word of `before` or the first of `after` (each of two
// characters or more) is a word for series, congress or session.
bool IsSeriesOrSessionWord(std::string_view before, std::string_view after);

// Appends `number`, widened to eight digits, to `key` and empties it.
void PadNumberToEightDigits(std::string& key, std::string& number);

// Adds what a word token of a part stands for to `key` and empties `token`.
void ClassifySeriesNumberWord(const SeriesKeyText& text, std::string& key, std::string& token,
                              bool slash, bool number_seen, bool final_token,
                              bool& series_dropped, bool& east_asian_prefix_pending);

// The comparison form of the text with its captions abbreviated and its
// series words coded ("Supplement" gives "SUP", "Neue Folge" "NEW SER");
// with `form_only` just the comparison form.
std::string AbbreviateSeriesCaptions(const recordstore::TextPath& path, std::string_view text,
                                     bool form_only);

// --- Number signs and caption letters ---

// Each "N" followed by `sign` ("N°", "N.°") becomes the number marker; the
// sign elsewhere becomes its comparison form, except that a superscript
// zero after "8" (the octavo format) goes and one elsewhere stays.
std::string NormalizeNumberSign(const SeriesKeyText& text, std::string_view work,
                                std::string_view sign);

// Whether the first word of the comparison form other than "V" is made of
// the letters I V X L C D M; true when there is none.
bool StartsWithRomanNumeral(const recordstore::TextPath& path, std::string_view text);

// The volume letter "V"/"v" before a number becomes the number marker,
// unless it belongs to a Roman numeral, an initial or a caption word.
std::string RemoveSeriesCaptionWords(const SeriesKeyText& text, std::string_view work,
                                     bool upper_case_first);

// Caption letters ("t. 2", "H. 4") before a number become the number
// marker; letters that belong to "N.F.", "n.s.", "h.s." or to initials stay,
// and "F. 2." of a Folge becomes " SER ".
std::string ResolveCaptionLetters(const SeriesKeyText& text, std::string_view letters,
                                  std::string_view work, bool upper_case_first);

// For the letter at 1-based `position`: whether the word after it is in
// `first`, or else whether the word before it is (a lone word before it
// only when it is not also in `second`); true when exactly one holds.
bool IsListWordAtPosition(const recordstore::TextPath& path, std::size_t position,
                          std::string_view work, SeriesWordList first, SeriesWordList second);

// --- Heading words ---

// Removes from the front of `key` the words that the series heading
// accounts for: its initials, its first word, words of the heading.
void RemoveSeriesInitialsFromNumber(const recordstore::TextPath& path,
                                    std::string_view original_heading, std::string_view heading,
                                    std::string& key);

// The initials of a text: the first character of each word, joined
// (a whole character in UTF-8).
std::string SeriesInitials(std::string_view text, bool utf8);

// --- Words of the comparison form near a position ---

// Reads words of the comparison form of a working text before or after a
// position without forming the comparison form of the whole text. Made
// for one text, it also serves the texts the key makes from it by putting
// in blanks, letters and the number marker.
class SeriesFormReader {
 public:
  SeriesFormReader(const recordstore::TextPath& path, std::string_view text);

  // Calls `visit` with each word of the comparison form of text[from..], in
  // order, while it returns true.
  void ForEachWord(std::string_view text, std::size_t from,
                   const std::function<bool(std::string_view)>& visit) const;
  // The first word of the comparison form of text[from..]; "" when none.
  std::string FirstWord(std::string_view text, std::size_t from) const;

  struct WordBefore {
    std::string last;   // the last word, "" when the form is empty
    bool more = false;  // another word stands before it
  };
  // The last word of the comparison form of text[0..end).
  WordBefore LastWord(std::string_view text, std::size_t end) const;

 private:
  const recordstore::TextPath& path_;
  // The text holds a Greek-symbol zone of MARC-8, which the units before a
  // position must be read around.
  bool greek_;
};

}  // namespace marc::rules
