#include "recordstore/delimited_text.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "util/backward_text.h"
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

// The octets of a text that are still in it while blanks are removed here
// and there, linked both ways. Octet k of the text is node k + 1; node 0
// stands before the first octet and after the last, and names none.
class OctetList {
 public:
  explicit OctetList(std::string_view text)
      : text_(text), next_(text.size() + 1), previous_(text.size() + 1), size_(text.size()) {
    for (std::size_t node = 0; node <= text.size(); ++node) {
      next_[node] = node == text.size() ? 0 : node + 1;
      previous_[node] = node == 0 ? text.size() : node - 1;
    }
  }

  std::size_t size() const { return size_; }
  std::size_t First() const { return next_[0]; }
  std::size_t Last() const { return previous_[0]; }
  std::size_t Next(std::size_t node) const { return next_[node]; }
  std::size_t Previous(std::size_t node) const { return previous_[node]; }
  char Octet(std::size_t node) const { return text_[node - 1]; }

  // Removes the blanks from `node` on up to the next other octet, and
  // returns that octet's node (0 when none is left).
  std::size_t RemoveBlanksFrom(std::size_t node) {
    while (node != 0 && Octet(node) == ' ') node = remove(node).second;
    return node;
  }
  // The same going towards the start.
  std::size_t RemoveBlanksBack(std::size_t node) {
    while (node != 0 && Octet(node) == ' ') node = remove(node).first;
    return node;
  }

  std::string Text() const {
    std::string text;
    text.reserve(size_);
    for (std::size_t node = First(); node != 0; node = next_[node]) text += Octet(node);
    return text;
  }

 private:
  // The nodes before and after the one removed.
  std::pair<std::size_t, std::size_t> remove(std::size_t node) {
    const std::size_t before = previous_[node];
    const std::size_t after = next_[node];
    next_[before] = after;
    previous_[after] = before;
    --size_;
    return {before, after};
  }

  std::string_view text_;
  std::vector<std::size_t> next_;
  std::vector<std::size_t> previous_;
  std::size_t size_;
};

}  // namespace

std::string AddSpacesAroundDelimiters(std::string_view text) {
  // The blanks go in as a walk from the end would insert them into the text
  // itself: for a delimiter, one behind the octet that now follows it and one
  // in front of it. Such a walk never changes the text in front of the octet
  // it examines, so the part behind it is all that moves; that part is built
  // back to front. The last octet is never examined.
  if (text.size() < 2) return std::string(text);
  util::BackwardText rest(text.size() + text.size() / 2 + 2);
  rest.Prepend(text.back());
  for (std::size_t i = text.size() - 1; i >= 1; --i) {
    const char octet = text[i - 1];
    if (octet == kDelimiter) {
      // A blank behind the first octet of what follows the delimiter.
      const char next = rest[0];
      rest.DropFront(1);
      rest.Prepend(' ');
      rest.Prepend(next);
    }
    rest.Prepend(octet);
    if (octet == kDelimiter && i > 1) rest.Prepend(' ');
  }
  return rest.TakeText();
}

std::string RemoveSpacesAroundDelimiters(std::string_view text) {
  util::CheckInt16(text.size(), kErrorSource);
  // `i` walks back over the text as it is being changed; removing blanks in
  // front of a delimiter brings positions already passed back under it, and
  // they are looked at again as the text now stands (mostly to no effect;
  // but a delimiter taken as the code of the one before it may lose the
  // blank behind its own code then). The changes only ever remove blanks,
  // so the text is kept as a list of the octets still in it: a removal
  // moves nothing else.
  OctetList list(text);
  std::size_t at = list.Last();       // the octet at position i
  std::size_t delimiter = 0;          // after blanks in front of it went: the delimiter,
  std::size_t delimiter_position = 0;  // and its position now
  for (std::size_t i = text.size(); i >= 1; --i) {
    if (i > list.size()) continue;
    if (delimiter != 0) {
      at = delimiter;
      for (std::size_t p = delimiter_position; p < i; ++p) at = list.Next(at);
      delimiter = 0;
    }
    if (list.Octet(at) != kDelimiter) {
      at = list.Previous(at);
      continue;
    }
    if (i + 2 > util::kMaxInt16) throw MarcError(kErrOverflow, kErrorSource, "Overflow");
    // The text after the delimiter and its code, trimmed.
    if (i + 1 < list.size()) {
      const std::size_t first = list.RemoveBlanksFrom(list.Next(list.Next(at)));
      if (first != 0) list.RemoveBlanksBack(list.Last());
    }
    // The text in front of the delimiter, trimmed, when a blank stands
    // there.
    if (i > 1 && list.Octet(list.Previous(at)) == ' ') {
      const std::size_t before = list.size();
      if (list.RemoveBlanksBack(list.Previous(at)) != 0) list.RemoveBlanksFrom(list.First());
      delimiter = at;
      delimiter_position = i - (before - list.size());
      continue;
    }
    at = list.Previous(at);
  }
  return list.Text();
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
