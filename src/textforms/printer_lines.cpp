// A long display line cut into pieces that fit the printer's page.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "charobject/Utf8CharClass.h"
#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

// A rest this long is always cut; also the first cut position tried.
constexpr std::size_t kLongestPiece = 150;
// The last cut position tried.
constexpr std::size_t kShortestPiece = 40;
// The length of a piece cut where no cut character fits.
constexpr std::size_t kForcedPiece = 60;
constexpr std::string_view kIndentAfterCut = "        ";
constexpr std::string_view kIndentAfterForcedCut = "     ";
constexpr std::string_view kLineBreak = "\r\n";

bool is_cut_character(char c) {
  return c == charobject::kSubfieldDelimiter || c == '|' || c == ' ' || c == '-';
}

std::string_view trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// How many octets of `rest` a forced cut places: 60 in an 8-bit set; in
// UTF-8 those before the character that covers octet 60, so that no piece
// ends inside a character. Octets after the 60th make no difference.
std::size_t forced_piece_length(std::string_view rest, bool utf8_output) {
  if (!utf8_output) return std::min(kForcedPiece, rest.size());
  const int first_octet = Utf8CharClass::Utf8CharFindFirstOctet(rest, static_cast<int>(kForcedPiece));
  return first_octet > 0 ? static_cast<std::size_t>(first_octet - 1) : 0;
}

}  // namespace

std::string BreakLinesForPrinter(std::string_view line, bool utf8_output, const util::PrinterMetrics& printer) {
  // The page width in whole units, a half to the even neighbour.
  const double page_width = std::nearbyint(printer.PageWidth());
  std::string result;
  // The rest of the line still to be placed: the indentation of the last
  // cut, then the line from `from` up to `to`. Only its first pieces are
  // ever looked at, so a cut copies them alone and moves on, never the rest.
  std::string_view indent;
  std::size_t from = 0;
  std::size_t to = line.size();
  const auto rest_size = [&] { return indent.size() + (to - from); };
  // The first `count` octets of the rest (all of it when shorter).
  const auto rest_head = [&](std::size_t count) {
    std::string head(indent.substr(0, std::min(count, indent.size())));
    if (count > head.size()) head += line.substr(from, std::min(count - head.size(), to - from));
    return head;
  };
  const auto rest_at = [&](std::size_t i) { return i < indent.size() ? indent[i] : line[from + i - indent.size()]; };
  const auto append_piece = [&result](std::string_view piece) {
    if (!result.empty()) result += kLineBreak;
    result += piece;
  };
  // The rest from `length` on, without blanks at either end, behind
  // `next_indent`.
  const auto cut_at = [&](std::size_t length, std::string_view next_indent) {
    const std::size_t skipped = std::min(length, indent.size());
    from += length - skipped;
    // What is left of the indentation is blanks, which the trim takes too.
    const std::string_view tail = trim_blanks(line.substr(from, to - from));
    from = tail.empty() ? to : static_cast<std::size_t>(tail.data() - line.data());
    to = from + tail.size();
    indent = next_indent;
  };
  for (;;) {
    const std::string head = rest_head(kLongestPiece);
    if (rest_size() < kLongestPiece && printer.TextWidth(head) < page_width) break;
    std::size_t cut = 0;  // 1-based position of the cut character; 0 for none
    for (std::size_t c = std::min(kLongestPiece, head.size()); c >= kShortestPiece; --c) {
      if (is_cut_character(head[c - 1]) && printer.TextWidth(std::string_view(head).substr(0, c - 1)) < page_width) {
        cut = c;
        break;
      }
    }
    if (cut != 0) {
      append_piece(std::string_view(head).substr(0, cut - 1));
      cut_at(cut, kIndentAfterCut);
      continue;
    }
    // A piece that would hold nothing beyond the blanks it starts with (the
    // indentation of the cut before: a page hardly wider than it, or a run
    // of stray continuation octets) would be cut again and again. It takes
    // the first character after the blanks instead, whole; a rest of
    // blanks alone is the last piece.
    std::size_t blanks = 0;
    while (blanks < rest_size() && rest_at(blanks) == ' ') ++blanks;
    std::size_t length = forced_piece_length(rest_head(kForcedPiece + 1), utf8_output);
    if (length <= blanks) {
      if (blanks == rest_size()) break;
      const std::size_t character =
          utf8_output ? static_cast<std::size_t>(charobject::utf8_length_of_lead(static_cast<unsigned char>(rest_at(blanks))))
                      : 1;
      length = std::min(rest_size(), blanks + character);
    }
    append_piece(rest_head(length));
    cut_at(length, kIndentAfterForcedCut);
  }
  append_piece(rest_head(rest_size()));
  return result;
}

}  // namespace marc::textforms
