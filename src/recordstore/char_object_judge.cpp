/*
 * Answers each question through one character object held by reference: except for digit values, a
 * call first loads the character into that object and then reads the answer, replacing whatever
 * character the object held before.
 */
#include "recordstore/char_object_judge.h"

namespace marc::recordstore {

std::string CharObjectJudge::Category(std::string_view ch) {
  helper_.SetUtf8Char(ch);
  return helper_.Utf8CharCategory();
}

std::string CharObjectJudge::UCase(std::string_view ch) {
  helper_.SetUtf8Char(ch);
  return helper_.Utf8CharUCase();
}

std::string CharObjectJudge::LCase(std::string_view ch) {
  helper_.SetUtf8Char(ch);
  return helper_.Utf8CharLCase();
}

int CharObjectJudge::DigitValue(std::string_view ch) {
  return helper_.Utf8CharVal(ch);
}

std::string CharObjectJudge::Norm(std::string_view ch, std::string_view scheme) {
  helper_.SetUtf8Char(ch);
  return helper_.Utf8CharNorm(scheme);
}

}  // namespace marc::recordstore
