#include "recordstore/delimited_text.h"

#include <algorithm>
#include <cstddef>

#include "util/marc_error.h"
#include "util/overflow.h"

namespace marc::recordstore {
namespace {

constexpr const char* kErrorSource = "DelimitedText";
constexpr char kDelimiter = '\x1F';

std::string_view trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string AddSpacesAroundDelimiters(std::string_view text) {
  // The blanks go in as a walk from the end would insert them into the text
  // itself: for a delimiter, one behind the octet that now follows it and one
  // in front of it. Such a walk never changes the text in front of the octet
  // it examines, so the part behind it is all that moves; that part is built
  // here back to front, each step adding at its front, and turned round at
  // the end. The last octet is never examined.
  if (text.size() < 2) return std::string(text);
  std::string reversed;
  reversed.reserve(text.size() + text.size() / 2 + 2);
  reversed += text.back();
  for (std::size_t i = text.size() - 1; i >= 1; --i) {
    const char octet = text[i - 1];
    if (octet == kDelimiter) {
      // A blank behind the first octet of what follows the delimiter.
      const char next = reversed.back();
      reversed.back() = ' ';
      reversed += next;
    }
    reversed += octet;
    if (octet == kDelimiter && i > 1) reversed += ' ';
  }
  return std::string(reversed.rbegin(), reversed.rend());
}

std::string RemoveSpacesAroundDelimiters(std::string_view text) {
  util::CheckInt16(text.size(), kErrorSource);
  std::string result(text);
  // `i` walks back over the text as it is being changed; removing blanks in
  // front of a delimiter may bring positions already passed back under it,
  // which is harmless because the changes repeat to the same text.
  for (std::size_t i = result.size(); i >= 1; --i) {
    if (i > result.size() || result[i - 1] != kDelimiter) continue;
    if (i + 2 > util::kMaxInt16) throw MarcError(kErrOverflow, kErrorSource, "Overflow");
    const std::size_t head = std::min(i + 1, result.size());
    result = result.substr(0, head).append(trim_blanks(std::string_view(result).substr(head)));
    if (i > 1 && result[i - 2] == ' ')
      result = std::string(trim_blanks(std::string_view(result).substr(0, i - 1)))
                   .append(std::string_view(result).substr(i - 1));
  }
  return result;
}

std::string RemoveSpaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') {
      result.push_back(text[i]);
      continue;
    }
    util::CheckInt16(i + 1, kErrorSource);
  }
  return result;
}

std::string RemoveDelimiters(std::string_view text, std::string_view replacement) {
  if (replacement.size() == 1 && replacement.front() == kDelimiter) replacement = "$";
  const bool codes_stay = !replacement.empty() && replacement != " ";
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kDelimiter) {
      result.push_back(text[i]);
    } else if (codes_stay) {
      result.append(replacement);
    } else {
      result.push_back(' ');
      ++i;  // the code goes with its delimiter
    }
  }
  return result;
}

int ExtractSubfield(std::string_view field, std::string_view code, std::string& subfield_text,
                    int starting_position) {
  if (starting_position < 1)
    throw MarcError(kErrInvalidProcedureCall, kErrorSource, "Invalid procedure call or argument");
  subfield_text.clear();
  if (code.empty()) return 0;
  const auto start = static_cast<std::size_t>(starting_position);
  if (start > field.size()) return 0;
  const std::string_view searched = field.substr(start - 1);
  const std::string wanted = code.size() == 1 ? std::string(1, kDelimiter).append(code) : std::string(code);
  const std::size_t match = searched.find(wanted);
  if (match == std::string_view::npos) return 0;
  const std::size_t text_start = start + match + 2;  // 1-based, two octets after the match
  const std::string_view rest =
      trim_blanks(field.substr(std::min(text_start - 1, field.size())));
  subfield_text = std::string(trim_blanks(rest.substr(0, rest.find(kDelimiter))));
  return static_cast<int>(text_start);
}

}  // namespace marc::recordstore
