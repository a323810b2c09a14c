#pragma once

// The character judge of the record object: the character properties the
// character object answers with, looked up by each character's key.

#include <string>
#include <string_view>

#include "recordstore/text_path.h"

namespace marc::recordstore {

class CharPropsJudge : public CharacterJudge {
 public:
  // `object_scheme`: the character object's normalization scheme, "P" or
  // "V", which decides whether a subfield delimiter survives.
  explicit CharPropsJudge(char object_scheme = 'V') : object_scheme_(object_scheme) {}

  std::string Category(std::string_view ch) override;
  std::string UCase(std::string_view ch) override;
  std::string LCase(std::string_view ch) override;
  int DigitValue(std::string_view ch) override;
  std::string Norm(std::string_view ch, std::string_view scheme) override;

 private:
  char object_scheme_;
};

}  // namespace marc::recordstore
