/*
 * Supplies the review core with shared routines for searching text, reading numbers, pacing
 * progress and opening files. They keep no state between calls, except that a pacer remembers when
 * it last answered yes. Failure comes back as a value: npos, an empty optional, or -1 with a
 * reason in words. A number read from text is a double, which can then be rounded and checked
 * against a range in a separate step.
 */
#include "reviewapp/reviewapp_internal.h"

#include <fcntl.h>
#include <string.h>  // memmem
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace marc::reviewapp {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_passed_over(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Why a file of the type `mode` is not read; "" for a regular file.
std::string refusal_of_type(mode_t mode) {
  if (S_ISREG(mode)) return "";
  return S_ISDIR(mode) ? "it is a folder" : "it is not a regular file";
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (needle.empty() || from > haystack.size()) return std::string_view::npos;
  const void* at =
      ::memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
  if (at == nullptr) return std::string_view::npos;
  // The offset counts from the start of haystack, not from `from`: "bc" in "abcabc" from 2 gives
  // 4.
  return static_cast<std::size_t>(static_cast<const char*>(at) - haystack.data());
}

double LeadingNumber(std::string_view text) {
  // Collect the characters of the number, passing over blanks as we go.
  std::string number;
  std::size_t i = 0;
  auto next = [&]() -> std::optional<char> {
    while (i < text.size() && is_passed_over(text[i])) ++i;
    if (i == text.size()) return std::nullopt;
    return text[i];
  };
  if (auto c = next(); c && (*c == '+' || *c == '-')) {
    number.push_back(*c);
    ++i;
  }
  bool any_digit = false;
  bool point = false;
  for (auto c = next(); c; c = next()) {
    if (is_digit(*c)) {
      any_digit = true;
    } else if (*c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number.push_back(*c);
    ++i;
  }
  if (!any_digit) return 0;
  // An exponent counts only if it has a digit: "1 2.5E+ 3x" becomes "12.5e+3", or 12500, while
  // "7E" stays 7. D is rewritten as e because strtod does not know it.
  if (auto c = next(); c && (*c == 'E' || *c == 'e' || *c == 'D' || *c == 'd')) {
    std::string exponent = "e";
    ++i;
    if (auto sign = next(); sign && (*sign == '+' || *sign == '-')) {
      exponent.push_back(*sign);
      ++i;
    }
    bool exponent_digit = false;
    for (auto d = next(); d && is_digit(*d); d = next()) {
      exponent.push_back(*d);
      exponent_digit = true;
      ++i;
    }
    if (exponent_digit) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

std::optional<std::int64_t> RoundToWhole(double value, std::int64_t minimum, std::int64_t maximum) {
  // NaN would pass both range comparisons below, since each is false for it, and reach the cast.
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // the default mode rounds a half to even
  if (rounded < static_cast<double>(minimum) || rounded > static_cast<double>(maximum))
    return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

bool ProgressPacer::Due() {
  const util::MonotonicTime now = util::MonotonicNow();
  // A refused call leaves last_ alone, so frequent calls cannot postpone the next yes: after one
  // at 0 ms, calls at 20 and 40 are refused and one at 50 succeeds.
  if (last_ && now - *last_ < kProgressInterval) return false;
  last_ = now;
  return true;
}

std::string RightAligned10(int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%10d", count);
  return text;
}

int OpenRegularFile(const std::string& path, std::string& refusal) {
  // The type is looked at before the file is opened, and again once it is:
  // another program may put a pipe under the name in between, which the
  // open then does not wait for.
  struct stat named {};
  // stat follows symbolic links, so a link to a regular file is accepted.
  if (::stat(path.c_str(), &named) != 0) {
    refusal = std::strerror(errno);
    return -1;
  }
  if (refusal = refusal_of_type(named.st_mode); !refusal.empty()) return -1;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    refusal = std::strerror(errno);
    return -1;
  }
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0) {
    refusal = std::strerror(errno);
  } else {
    refusal = refusal_of_type(opened.st_mode);
  }
  // An empty refusal means success, and the caller then owns the descriptor and must close it.
  if (refusal.empty()) return descriptor;
  ::close(descriptor);
  return -1;
}

bool NamesAnything(const std::string& path) {
  struct stat status {};
  // lstat sees a link even when its target is gone. Only ENOENT counts as absence; other errors,
  // such as denied access, answer true.
  return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

}  // namespace marc::reviewapp
