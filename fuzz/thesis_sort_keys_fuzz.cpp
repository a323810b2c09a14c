// Feeds any octets to the dissertation-note parser and the heading and date
// sort keys, in UTF-8 and in MARC-8. The first octet picks the text path;
// the rest is the text. A parsed note, recast, must read as recast; a date
// key of a $d is digits and one letter "C" or "D".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/char_props_judge.h"
#include "rules/date_sort_keys.h"
#include "rules/heading_sort_keys.h"
#include "rules/numbering_patterns.h"
#include "rules/roman_numerals.h"
#include "rules/standard_numbers.h"
#include "rules/thesis_note.h"
#include "util/marc_error.h"

namespace {

using marc::rules::ThesisNoteParts;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

bool is_date_key(std::string_view key) {
  int letters = 0;
  for (const char c : key) {
    if (c == 'C' || c == 'D') ++letters;
    else if (c < '0' || c > '9') return false;
  }
  return letters == 1;
}

// The text as the subfields of a heading: split at each delimiter, the
// octet after it being the code.
std::vector<marc::rules::HeadingSubfield> subfields_of(std::string_view text) {
  std::vector<marc::rules::HeadingSubfield> subfields;
  for (std::size_t p = text.find('\x1F'); p != std::string_view::npos;) {
    const std::size_t next = text.find('\x1F', p + 1);
    const std::string_view body = text.substr(p + 1, next == std::string_view::npos ? next : next - p - 1);
    const std::string_view code = body.substr(0, body.empty() ? 0 : 1);
    const std::string_view value = body.substr(code.size());
    subfields.push_back({code, value, value, value});
    p = next;
  }
  return subfields;
}

void exercise(const marc::recordstore::TextPath& path, std::string_view text) {
  ThesisNoteParts parts;
  const int status = marc::rules::ParseThesisNote(path, text, "1990", false, parts);
  check(status == 1 || status == 99 || (status <= -1 && status >= -12));
  if (status == marc::rules::kThesisParsed) {
    check(!parts.degree.empty() && !parts.date.empty());
    ThesisNoteParts again;
    check(marc::rules::ParseThesisNote(path, marc::rules::ThesisNoteFieldText(parts), "", false,
                                       again) == marc::rules::kThesisAlreadyRecast);
  } else {
    check(parts.degree.empty() && parts.institution.empty() && parts.date.empty());
  }
  check(is_date_key(marc::rules::SfdSortingFormD(path, text)));
  marc::rules::SfdSortingFormY(path, text);
  const std::string extension = marc::rules::SfdSortingFormDExtension(path, text);
  check(text.empty() ? extension.empty() : extension.size() == 4);
  const auto subfields = subfields_of(text);
  marc::rules::FieldSortingForm(path, subfields, "abcdqktvxyz", true, true);
  marc::rules::FieldSortingForm(path, subfields, "abcdqktvxyz", false, false);
  marc::rules::IsThisARomanNumeral(path, text);
  marc::rules::ReduceSeriesNumberingToPattern1(path, text);
  marc::rules::ReduceSeriesNumberingToPattern2(path, text);
  marc::rules::NormalizeStandardNumber(path, "020", text);
  marc::rules::NormalizeStandardNumber(path, "035", text);
  marc::rules::CheckISXN(path, text);
  marc::rules::ConvertISBN13To10(text);
  marc::rules::ConvertISBN10To13(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) == 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  marc::recordstore::CharPropsJudge judge((data[0] & 2) == 0 ? 'V' : 'P');
  const marc::recordstore::TextPath path{utf8, utf8 ? 'U' : 'M', utf8 ? 'U' : 'M', &judge};
  try {
    exercise(path, text);
  } catch (const marc::MarcError& error) {
    // The comparison form of 8-bit text counts positions in 16 bits.
    check(error.number() == 6 && !utf8 && text.size() > 32767);
  }
  return 0;
}
