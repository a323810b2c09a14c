// The one reader of MARC-8 escape sequences. Every translation that needs to
// know which graphic set an octet belongs to cuts its text with CutPiece, so
// the directions to UTF-8 and between the 8-bit variants read a text alike.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "convert/convert_internal.h"
#include "recordstore/record_types.h"

namespace marc::convert {

namespace {

using recordstore::kEscape;
using recordstore::kSubfieldDelimiter;

// The G1 set that comes with a G0 designation when the sequence does not name
// one: Extended Latin beside Hebrew and Greek, the extended set beside Basic
// Cyrillic and Basic Arabic, the default set beside everything else.
std::string_view companion_g1(std::string_view g0) {
  if (g0 == "(2" || g0 == "(S") return ")!E";
  if (g0 == "(N") return ")Q";
  if (g0 == "(3") return ")4";
  return "s";
}

// Where a leading subfield delimiter and its code end (0 without them).
std::size_t after_leading_delimiter(std::string_view text) {
  if (text.empty() || text.front() != kSubfieldDelimiter) return 0;
  return std::min<std::size_t>(2, text.size());
}

// "(B" and ")B" read as "s"; every other code as it is.
std::string_view normalized(std::string_view code) {
  if (code == "(B" || code == ")B") return "s";
  return code;
}

}  // namespace

std::string NormalizedSetCode(std::string_view code) { return std::string(normalized(code)); }

std::size_t ReadDesignation(std::string_view after, Marc8Codes& codes) {
  // A designation is made of graphic ASCII octets: it never takes a
  // delimiter, a terminator or an octet of the text behind it.
  const std::size_t length = Marc8DesignationLength(after);
  if (length == 0) return 0;
  const std::string_view designation = after.substr(0, length);
  const char first = designation.front();
  if (first == 's' || first == 'g' || first == 'b' || first == 'p') {
    codes.g0.assign(1, first);
    return length;
  }
  if ((first == '(' || first == ')') && length >= 2 && designation[1] == '!') {
    (Marc8DesignatesIntoG1(designation) ? codes.g1 : codes.g0).assign(designation);
    return length;
  }
  if (first == '$' && length >= 2) {
    const char intermediate = designation[1];
    if (intermediate == ',' || intermediate == ')' || intermediate == '-') {
      // "$," and a final designate the multi-octet set into G0 as "$" and the
      // final does. ")" and "-" designate it into G1, which no table reads:
      // the octets of such a run go out as placeholders.
      const std::string_view final_octet = designation.substr(2);
      if (!Marc8DesignatesIntoG1(designation)) {
        codes.g0.assign(1, '$');
        codes.g0.append(final_octet);
        codes.g1 = codes.g0;
      } else {
        codes.g1.assign(1, '$');
        codes.g1.push_back(')');
        codes.g1.append(final_octet);
      }
      return length;
    }
    codes.g0.assign(designation);
    codes.g1 = codes.g0;
    return length;
  }
  (Marc8DesignatesIntoG1(designation) ? codes.g1 : codes.g0) = normalized(designation);
  return length;
}

void CutPiece(std::string_view& work, std::string_view& piece, std::string_view& escape,
              const Marc8Codes& current, Marc8Codes& next) {
  next = current;
  escape = {};
  const std::size_t esc = work.find(kEscape);
  if (esc == std::string_view::npos) {
    if (current.g0 == "s") {
      piece = work;
      work = {};
      return;
    }
    // A set other than Basic Latin ends with its subfield.
    const std::size_t delimiter = work.find(kSubfieldDelimiter, after_leading_delimiter(work));
    if (delimiter == std::string_view::npos) {
      piece = work;
      work = {};
      return;
    }
    piece = work.substr(0, delimiter);
    work.remove_prefix(delimiter);
    next.g0.assign(1, 's');
    next.g1.assign(1, 's');
    return;
  }
  // With an escape still to come, every subfield ends its piece, whatever
  // the sets in force.
  const std::string_view before = work.substr(0, esc);
  const std::size_t delimiter = before.find(kSubfieldDelimiter, after_leading_delimiter(before));
  if (delimiter != std::string_view::npos) {
    piece = work.substr(0, delimiter);
    work.remove_prefix(delimiter);
    next.g0.assign(1, 's');
    next.g1.assign(1, 's');
    return;
  }
  piece = before;
  const std::size_t length = ReadDesignation(work.substr(esc + 1), next);
  escape = work.substr(esc, 1 + length);
  work.remove_prefix(esc + 1 + length);
  if (next.g0 != current.g0 && next.g1 == current.g1) next.g1 = companion_g1(next.g0);
}

bool IsLatinG1(std::string_view g1) { return g1 == "s" || g1 == ")!E"; }

bool Marc8DesignatesG1Set(std::string_view text) {
  for (std::size_t esc = text.find(kEscape); esc != std::string_view::npos; esc = text.find(kEscape, esc + 1)) {
    // A designation into G0 that brings a G1 set with it leaves G1 at the
    // default again with its own subfield or its escape back.
    Marc8Codes codes;
    ReadDesignation(text.substr(esc + 1), codes);
    if (codes.g0 == "s" && codes.g1 != "s") return true;
  }
  return false;
}

bool Marc8MayDesignateG1Set(std::string_view text) {
  // A G1 set is designated by ")" and a final, or by "$" and ")" or "-" and
  // a final; what a cut leaves of either still begins so.
  for (std::size_t esc = text.find(kEscape); esc != std::string_view::npos; esc = text.find(kEscape, esc + 1)) {
    const std::string_view after = text.substr(esc + 1, 2);
    if (after.starts_with(')') || after == "$)" || after == "$-") return true;
  }
  return false;
}

std::size_t ClosingEscapeStartFrom(std::string_view text, const Marc8Codes& codes, bool& other_sets) {
  other_sets = false;
  std::size_t start = std::string_view::npos;
  // The last piece's escape sequence, when it has one, ends the text.
  ForEachPiece(
      text,
      [&](std::string_view, const Marc8Codes&, std::string_view escape, const Marc8Codes& next) {
        start = escape.empty() ? std::string_view::npos : static_cast<std::size_t>(escape.data() - text.data());
        other_sets = !escape.empty() && !(next.g0 == "s" && next.g1 == "s");
      },
      codes);
  return start;
}

std::size_t Marc8ClosingEscapeStart(std::string_view data, bool& other_sets) {
  return ClosingEscapeStartFrom(data, Marc8Codes(), other_sets);
}

}  // namespace marc::convert
