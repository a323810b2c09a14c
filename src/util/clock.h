#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace marc::util {

// A broken-down local time, the only form callers need: file-name stamps,
// the 005 field and the dates of a default 008.
struct LocalTime {
  int year = 1970;   // four digits
  int month = 1;     // 1-12
  int day = 1;       // 1-31
  int hour = 0;      // 0-23
  int minute = 0;
  int second = 0;
};

using ClockSource = std::function<LocalTime()>;

// The current local time, from the installed source (the system clock by
// default). Tests install a fixed source.
LocalTime Now();

// Installs `source` (an empty function restores the system clock) and returns
// the source it replaced.
ClockSource SetClockSource(ClockSource source);

// A steady clock for pacing work (never for dates): the system's monotonic
// clock by default. Tests install a source that moves as they wish.
using MonotonicTime = std::chrono::steady_clock::time_point;
using MonotonicSource = std::function<MonotonicTime()>;
MonotonicTime MonotonicNow();
MonotonicSource SetMonotonicSource(MonotonicSource source);

// Formats `t` by a picture of the letters y (year), m (month), d (day),
// h (hour), n (minute) and s (second); a run of a letter is that field with
// leading zeros to the run's length (a run of two y's gives the last two
// digits of the year). Every other character is copied.
// FormatTime(t, "yyyymmdd.hhnnss") gives "20261212.135421".
std::string FormatTime(const LocalTime& t, std::string_view picture);

}  // namespace marc::util
