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
// ends inside a character.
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
  std::string rest(line);
  const auto append_piece = [&result](std::string_view piece) {
    if (!result.empty()) result += kLineBreak;
    result += piece;
  };
  for (;;) {
    if (rest.size() < kLongestPiece && printer.TextWidth(rest) < page_width) break;
    std::size_t cut = 0;  // 1-based position of the cut character; 0 for none
    for (std::size_t c = std::min(kLongestPiece, rest.size()); c >= kShortestPiece; --c) {
      if (is_cut_character(rest[c - 1]) && printer.TextWidth(std::string_view(rest).substr(0, c - 1)) < page_width) {
        cut = c;
        break;
      }
    }
    if (cut != 0) {
      append_piece(std::string_view(rest).substr(0, cut - 1));
      rest = std::string(kIndentAfterCut) + std::string(trim_blanks(std::string_view(rest).substr(cut)));
      continue;
    }
    // A piece that would hold nothing beyond the blanks it starts with (the
    // indentation of the cut before: a page hardly wider than it, or a run
    // of stray continuation octets) would be cut again and again. It takes
    // the first character after the blanks instead, whole; a rest of
    // blanks alone is the last piece.
    const std::size_t blanks = std::min(rest.find_first_not_of(' '), rest.size());
    std::size_t length = forced_piece_length(rest, utf8_output);
    if (length <= blanks) {
      if (blanks == rest.size()) break;
      const std::size_t character =
          utf8_output ? static_cast<std::size_t>(charobject::utf8_length_of_lead(static_cast<unsigned char>(rest[blanks])))
                      : 1;
      length = std::min(rest.size(), blanks + character);
    }
    append_piece(std::string_view(rest).substr(0, length));
    rest = std::string(kIndentAfterForcedCut) + std::string(trim_blanks(std::string_view(rest).substr(length)));
  }
  append_piece(rest);
  return result;
}

}  // namespace marc::textforms
