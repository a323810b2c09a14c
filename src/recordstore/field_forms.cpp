/*
 * Turns a field's delimited text into one string for comparing headings and titles. The format
 * letter picks a table, and the tag picks the row of subfield codes that count.
 * NormalizeWholeField then walks the text delimiter by delimiter, carrying each code over to the
 * text behind it, and builds two results side by side: the form it returns and the unnormalized
 * subfields in `returned`. Nothing is kept between calls; the text path supplied by the caller
 * does the per-character work.
 */
#include "recordstore/field_forms.h"

#include <span>

#include "recordstore/comparison_8bit.h"
#include "recordstore/naco_form.h"
#include "recordstore/nonfiling.h"
#include "recordstore/recordstore_internal.h"

namespace marc::recordstore {

namespace {

// Letters only, so numeric subfields stay out even for tags that no row lists.
constexpr std::string_view kAllCodes = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kSubdivisions = "vxyz";

struct CodeRow {
  // The lookup steps four characters at a time, so exactly one blank must separate the tags.
  std::string_view tags;   // blank-separated three-character tags
  std::string_view codes;
};

constexpr CodeRow kAuthorityRows[] = {
    {"100 400 500 700", "abcdfgklmnoprsqtvxyz"},
    {"110 410 510 710", "abcdfgklmnoprstvxyz"},
    {"111 411 511 711", "abcdefgklnpsqtvxyz"},
    {"130 430 530 730", "adfgklmnoprstvxyz"},
    {"150 450 550 750", "abcdvxyz"},
    {"151 451 551 751", "avxyz"},
    {"155 455 555 755", "abvxyz"},
    {"180 480 580 780 181 481 581 781 182 482 582 782 185 485 585 785", "vxyz"},
};

constexpr CodeRow kBibliographicRows[] = {
    {"100 400 500 600 700 800", "abcdfgklmnoprsqt"},
    {"110 410 510 610 710 810", "abcdfgklmnoprst"},
    {"111 411 511 611 711 811", "abcdefgklnpsqt"},
    {"130 440 490 530 630 730 830", "adfgklmnoprst"},
    {"210 211 245 246 740", "abnp"},
    {"650", "abcd"},
    {"651", "a"},
    {"655", "ab"},
};

bool is_bibliographic(std::string_view format_letter) {
  // The length is checked first because find would accept an empty letter and a run such as "BD".
  return format_letter.size() == 1 &&
         std::string_view("BDFMPSU").find(format_letter) != std::string_view::npos;
}

// Exact three-character match against a blank-separated list.
bool tag_listed(std::string_view tags, std::string_view tag) {
  if (tag.size() != 3) return false;
  for (std::size_t at = 0; at + 3 <= tags.size(); at += 4) {
    if (tags.substr(at, 3) == tag) return true;
  }
  return false;
}

std::string_view codes_from(std::span<const CodeRow> rows, std::string_view tag) {
  // The first row listing the tag wins; a tag in no row takes part with all lettered subfields.
  for (const CodeRow& row : rows) {
    if (tag_listed(row.tags, tag)) return row.codes;
  }
  return kAllCodes;
}

// Whether the first comma of $a stays in a NACO form.
bool keeps_comma(std::string_view scheme, std::string_view format_letter, std::string_view tag) {
  if (scheme == "P") return true;
  if (format_letter == "A") return tag_listed("100 400 500", tag);
  if (is_bibliographic(format_letter)) return tag_listed("100 400 500 600 700 800", tag);
  // Records of other formats keep the comma under "Q" as well, whatever the tag.
  return true;
}

}  // namespace

std::string ListSubfieldsForNormalization(std::string_view format_letter, std::string_view tag) {
  if (format_letter == "A") return std::string(codes_from(kAuthorityRows, tag));
  if (!is_bibliographic(format_letter)) return std::string(kAllCodes);
  std::string codes(codes_from(kBibliographicRows, tag));
  // Subject tags gain the subdivisions: 651 has "a" in its row and ends with "avxyz". For an
  // unlisted 6XX tag the codes repeat, which is harmless as they are only searched.
  if (!tag.empty() && tag[0] == '6') codes += kSubdivisions;
  return codes;
}

std::string_view WholeFieldObjectScheme(std::string_view scheme) {
  return scheme == "P" || scheme == "Q" ? "P" : "V";
}

std::string NormalizeWholeField(const TextPath& path, std::string_view scheme,
                                std::string_view format_letter, std::string_view tag,
                                std::string_view indicators, std::string_view input,
                                std::string& returned) {
  const bool naco = scheme == "P" || scheme == "Q";
  const bool comma_rule = naco && keeps_comma(scheme, format_letter, tag);
  const std::string codes = ListSubfieldsForNormalization(format_letter, tag);
  std::string nonfiling_indicators(indicators);
  returned.clear();
  std::string form;

  std::string_view rest = input;
  // Text without any $a is read from its start as if it were $a, up to the first delimiter.
  char code = 'a';
  if (const std::size_t at = input.find("\x1F" "a"); at != std::string_view::npos)
    rest = TrimBlanks(input.substr(at + 2));

  while (true) {
    std::string_view text;
    char next_code = 0;
    bool skip = false;
    const std::size_t delimiter = rest.find(kSubfieldDelimiter);
    if (delimiter == std::string_view::npos) {
      text = TrimBlanks(rest);
      rest = {};
    } else {
      // A delimiter at the very end has no code behind it; the zero ends the loop below.
      next_code = delimiter + 1 < rest.size() ? rest[delimiter + 1] : '\0';
      skip = delimiter == 0;  // an empty subfield is passed over
      text = TrimBlanks(rest.substr(0, delimiter));
      // The bound keeps substr in range: with 5 octets and the delimiter at 4, it takes 5 rather
      // than 6, leaving nothing.
      rest = rest.substr(std::min(delimiter + 2, rest.size()));
      if (skip) rest = TrimBlanks(rest);
    }

    if (!skip && codes.find(code) != std::string::npos) {
      const std::string code_text(1, code);
      if (code == 'a') {
        const std::string a = RemoveNonfilingCharacters(path, format_letter, tag,
                                                        nonfiling_indicators, text, true);
        returned.append("\x1F" "a").append(a);
        if (naco) {
          form.append("\x1F" "a");
          const std::size_t comma = a.find(',');
          // A comma at the very end is not kept. In "Smith, John" the comma is at 5, so "Smith"
          // and " John" are normalized apart and ", " is put between them by hand, out of reach of
          // the normalizing.
          if (comma_rule && comma != std::string::npos && comma + 1 < a.size()) {
            form += NormStringOnPath(path, std::string_view(a).substr(0, comma), true, "V");
            form += ", ";
            form += NormStringOnPath(path, std::string_view(a).substr(comma + 1), true, scheme);
          } else {
            form += NormStringOnPath(path, a, true, scheme);
          }
        } else {
          form.append(" ").append(NormStringOnPath(path, a, true, scheme));
        }
      } else {
        returned.append(1, kSubfieldDelimiter).append(code_text).append(text);
        if (naco) {
          // In authority records these subfields are still reported in `returned` but add nothing
          // to the NACO form.
          const bool control_subfield = format_letter == "A" && (code == 'w' || (code >= '0' && code <= '9'));
          if (!control_subfield) {
            form.append(1, kSubfieldDelimiter).append(code_text);
            form += NormStringNaco(path, text, true, scheme, format_letter, tag, code_text);
          }
        } else {
          form.append(" ").append(NormStringOnPath(path, text, true, scheme));
        }
      }
    }
    // The last subfield leaves `next_code` at zero, so the loop ends after handling it. A closing
    // delimiter and code with no text behind them also end it, and add no empty subfield.
    if (rest.empty() || next_code == 0) break;
    code = next_code;
  }
  return FoldBlanks(form, true);
}

}  // namespace marc::recordstore
