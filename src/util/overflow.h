#pragma once

#include <cstddef>
#include <string>

#include "util/marc_error.h"

namespace marc::util {

// The largest text position that the classic 16-bit counters can hold.
inline constexpr std::size_t kMaxInt16 = 32767;

// Throws error 6 ("Overflow") with `source` when `value` does not fit a
// signed 16-bit number.
inline void CheckInt16(std::size_t value, const std::string& source) {
  if (value > kMaxInt16) throw MarcError(kErrOverflow, source, "Overflow");
}

}  // namespace marc::util
