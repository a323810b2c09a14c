#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "marc_export.h"

namespace marc {

// The one error type of the library and the program. `number()` follows the
// classic run-time error numbers callers test for: 380 invalid property value,
// 9 subscript out of range, 6 overflow, 5 invalid procedure call.
class MARC_API MarcError : public std::runtime_error {
 public:
  MarcError(int number, std::string source, const std::string& text)
      : std::runtime_error(text), number_(number), source_(std::move(source)) {}
  int number() const noexcept { return number_; }
  const std::string& source() const noexcept { return source_; }

 private:
  int number_;
  std::string source_;
};

inline constexpr int kErrInvalidProcedureCall = 5;
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrSubscriptOutOfRange = 9;
inline constexpr int kErrInvalidPropertyValue = 380;

// Source name carried by the record object's property errors.
inline constexpr const char* kRecordErrorSource = "VedaDired";

}  // namespace marc
