#pragma once

// The character judge of the record object: its one character object,
// holding each character it is asked about.

#include "charobject/Utf8CharClass.h"
#include "recordstore/text_path.h"

namespace marc::recordstore {

class CharObjectJudge : public CharacterJudge {
 public:
  explicit CharObjectJudge(Utf8CharClass& helper) : helper_(helper) {}

  std::string Category(std::string_view ch) override;
  std::string UCase(std::string_view ch) override;
  std::string LCase(std::string_view ch) override;
  int DigitValue(std::string_view ch) override;
  std::string Norm(std::string_view ch, std::string_view scheme) override;

 private:
  Utf8CharClass& helper_;
};

}  // namespace marc::recordstore
