#include "rules/rule_text.h"

#include "recordstore/comparison_8bit.h"

namespace marc::rules {

namespace {

char ascii_upper(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_no_case_at(std::string_view haystack, std::size_t at, std::string_view needle) {
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (ascii_upper(haystack[at + i]) != ascii_upper(needle[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool HasDigit(std::string_view text) {
  for (const char c : text) {
    if (IsDigit(c)) return true;
  }
  return false;
}

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

std::int64_t LeadingValue(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  std::int64_t value = 0;
  for (; p < text.size(); ++p) {
    if (text[p] == ' ') continue;
    if (!IsDigit(text[p])) break;
    value = value * 10 + (text[p] - '0');
    if (value > kLargestValue) value = kLargestValue;
  }
  return value;
}

std::string NumberText(std::int64_t number) { return std::to_string(number); }

std::string LastOfZeroFilled(std::string_view text, std::size_t count) {
  std::string padded(count, '0');
  padded.append(text);
  return padded.substr(padded.size() - count);
}

std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (needle.size() > haystack.size()) return std::string_view::npos;
  for (std::size_t p = from; p + needle.size() <= haystack.size(); ++p) {
    if (equal_no_case_at(haystack, p, needle)) return p;
  }
  return std::string_view::npos;
}

std::size_t RFindNoCase(std::string_view haystack, std::string_view needle) {
  if (needle.size() > haystack.size()) return std::string_view::npos;
  for (std::size_t p = haystack.size() - needle.size() + 1; p-- > 0;) {
    if (equal_no_case_at(haystack, p, needle)) return p;
  }
  return std::string_view::npos;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_no_case_at(text, 0, prefix);
}

std::string Norm(const recordstore::TextPath& path, std::string_view text) {
  return recordstore::NormStringOnPath(path, text, true, "V");
}

std::string RemoveIn(std::string_view text, std::string_view set) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (set.find(c) == std::string_view::npos) out.push_back(c);
  }
  return out;
}

std::string KeepIn(std::string_view text, std::string_view set) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (set.find(c) != std::string_view::npos) out.push_back(c);
  }
  return out;
}

}  // namespace marc::rules
