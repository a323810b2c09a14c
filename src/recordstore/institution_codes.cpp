/*
 * Turns the institution setting into a stored value and search patterns, and tests texts for OCLC
 * numbers, whole-word codes and authority prefixes. The functions share no state; SetNuc hands the
 * same raw value to NucValue and NucPatternsFor. The word and prefix tests compare letter case
 * exactly, so callers must pass forms already in upper case.
 */
#include "recordstore/institution_codes.h"

#include <array>

#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"
#include "util/text_utils.h"

namespace marc::recordstore {

namespace {

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string NucValue(std::string_view value) {
  return RemoveRepeatedCharacters(TrimBlanks(value), " ");
}

std::string NucPatternsFor(std::string_view value) {
  if (TrimBlanks(value).empty()) return {};
  // The literal is split because a hex escape would take the 5 as a further digit.
  return std::string("\x1F" "5").append(ReplaceCharacters(value, " ", " \x1F" "5", false));
}

bool OclcNumberRecognize(std::string_view text, bool leading_zeroes, bool remove_alphabetic_prefix,
                         std::string& normalized) {
  // Only this copy is folded to upper case; the bare prefixes below are compared with the text as
  // given.
  std::string head(text.substr(0, 7));
  for (char& c : head) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const std::string_view prefix3 = text.substr(0, 3);
  const bool recognised =
      head == "(OCOLC)" || prefix3 == "ocm" || prefix3 == "ocl" || prefix3 == "ocn" ||
      (text.substr(0, 2) == "oc" &&
       (text.size() == 2 || std::string_view("123456789").find(text[2]) != std::string_view::npos));
  if (!recognised) return false;
  normalized = NormalizeOclcNumber(text, leading_zeroes, !remove_alphabetic_prefix, true);
  return true;
}

bool ContainsWords(std::string_view form, std::string_view code_form) {
  code_form = TrimBlanks(code_form);
  if (code_form.empty()) return false;
  // A hit inside a longer word does not end the search: in "DLCX DLC" the one at 0 fails, the one
  // at 5 succeeds.
  for (std::size_t at = form.find(code_form); at != std::string_view::npos;
       at = form.find(code_form, at + 1)) {
    const std::size_t end = at + code_form.size();
    const bool starts_word = at == 0 || form[at - 1] == ' ';
    const bool ends_word = end == form.size() || form[end] == ' ';
    if (starts_word && ends_word) return true;
  }
  return false;
}

bool StartsWithLcAuthorityPrefix(std::string_view form) {
  std::size_t letters = 0;
  while (letters < form.size() && is_letter(form[letters])) ++letters;
  if (letters < form.size()) {
    const char next = form[letters];
    if (next != ' ' && (next < '0' || next > '9')) return false;
  }
  constexpr std::array<std::string_view, 6> kPrefixes = {"SH", "N", "NO", "NB", "NR", "NS"};
  // The whole run of letters is compared, so "NOBEL" does not pass as "NO"; an empty run matches
  // nothing.
  const std::string_view prefix = form.substr(0, letters);
  for (const std::string_view p : kPrefixes) {
    if (prefix == p) return true;
  }
  return false;
}

}  // namespace marc::recordstore
