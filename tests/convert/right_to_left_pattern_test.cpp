// The right-to-left pattern over fields with more than one link to a 260:
// the embedding goes in once, and a pop for each link goes where the field
// ends.

#include <gtest/gtest.h>

#include <string>

#include "convert/convert_internal.h"

namespace marc {
namespace {

const std::string kRlm = "\xE2\x80\x8F";
const std::string kLre = "\xE2\x80\xAA";
const std::string kPdf = "\xE2\x80\xAC";
const std::string kAlef = "\xD7\x90";

TEST(RightToLeftPattern, SeveralLinksToA260) {
  struct Case {
    const char* name;
    std::string rlm;
    std::string field;
    std::string want;
  };
  const std::string c_last = "\x1F" "6260-02/(2\x1F" "a" + kAlef + "\x1F" "6260-03\x1F" "c1990.";
  const std::string c_first = "\x1F" "6260-02\x1F" "c1990.\x1F" "a" + kAlef + "\x1F" "6260-03";
  const Case kCases[] = {
      {"subfield c last: the second link finds the embedding and the pop in place", "", c_last,
       "\x1F" "6260-02/(2\x1F" "a" + kAlef + "\x1F" "6260-03\x1F" "c" + kLre + "1990" + kPdf + "."},
      {"the same with the marks", kRlm, c_last,
       "\x1F" "6260-02/(2" + kRlm + "\x1F" "a" + kRlm + kAlef + kRlm + "\x1F" "6260-03" + kRlm + "\x1F" "c" + kRlm +
           kLre + "1990" + kPdf + "."},
      {"subfield c in front of others: a pop for each link at the end", "", c_first,
       "\x1F" "6260-02\x1F" "c" + kLre + "1990.\x1F" "a" + kAlef + "\x1F" "6260-03" + kPdf + kPdf},
      {"the same with the marks", kRlm, c_first,
       "\x1F" "6260-02" + kRlm + "\x1F" "c" + kRlm + kLre + "1990." + kRlm + "\x1F" "a" + kRlm + kAlef + kRlm +
           "\x1F" "6260-03" + kPdf + kPdf},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(convert::LcPattern("880", c.field, c.rlm), c.want);
  }
}

// Long fields: one subfield per Hebrew word, and many links to a 260 in
// front of a long subfield c; each mark lands where it does in a short one.
TEST(RightToLeftPattern, LongFieldsTakeTheirMarksAsShortOnes) {
  std::string field;
  std::string want;
  for (int i = 0; i < 20000; ++i) {
    field += "\x1F" "a" + kAlef;
    want += "\x1F" "a" + kRlm + kAlef + (i + 1 < 20000 ? kRlm : "");
  }
  EXPECT_EQ(convert::LcPattern("880", field, kRlm), want);

  std::string links;
  for (int i = 0; i < 5000; ++i) links += "\x1F" "6260-02";
  const std::string date(50000, '1');
  EXPECT_EQ(convert::LcPattern("880", links + "\x1F" "a" + kAlef + "\x1F" "c" + date + ".", ""),
            links + "\x1F" "a" + kAlef + "\x1F" "c" + kLre + date + kPdf + ".");
}

}  // namespace
}  // namespace marc
