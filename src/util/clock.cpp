/*
 * Serves local and monotonic time from replaceable sources and formats local times by a picture.
 * Each getter asks its stored source first and turns to the system while that is empty. The
 * setters swap the stored source and return the old one, which a caller can later pass back to
 * restore it. Both sources are shared by the whole process and held without a lock.
 */
#include "util/clock.h"

#include <ctime>
#include <utility>

namespace marc::util {
namespace {
LocalTime system_now() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

ClockSource& current_source() {
  static ClockSource source;
  return source;
}

MonotonicSource& current_monotonic_source() {
  static MonotonicSource source;
  return source;
}

// The -1 marks a character that is no picture letter, which FormatTime then copies as it stands.
int field_value(const LocalTime& t, char letter) {
  switch (letter) {
    case 'y': return t.year;
    case 'm': return t.month;
    case 'd': return t.day;
    case 'h': return t.hour;
    case 'n': return t.minute;
    case 's': return t.second;
    default: return -1;
  }
}
}  // namespace

LocalTime Now() {
  if (const auto& source = current_source()) return source();
  return system_now();
}

ClockSource SetClockSource(ClockSource source) {
  return std::exchange(current_source(), std::move(source));
}

MonotonicTime MonotonicNow() {
  if (const auto& source = current_monotonic_source()) return source();
  return std::chrono::steady_clock::now();
}

MonotonicSource SetMonotonicSource(MonotonicSource source) {
  return std::exchange(current_monotonic_source(), std::move(source));
}

std::string FormatTime(const LocalTime& t, std::string_view picture) {
  std::string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    const char letter = picture[i];
    const int value = field_value(t, letter);
    if (value < 0) {
      out += letter;
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == letter) ++run;
    std::string digits = std::to_string(value);
    // Keeps the low digits, so 2026 under "yy" gives "26". It also leaves no more digits than the
    // run, so the subtraction below cannot wrap.
    if (digits.size() > run) digits = digits.substr(digits.size() - run);
    out.append(run - digits.size(), '0');
    out += digits;
    i += run;
  }
  return out;
}

}  // namespace marc::util
