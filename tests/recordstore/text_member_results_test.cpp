// What the record object's text members give for a small set of texts under
// two output sets, held against the dump committed in data/text_members.txt.
// A change of how they work inside must leave it as it is; a change of
// behaviour makes a new one with `text_members_dump --small`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "recordstore/text_member_results.h"
#include "support/test_support.h"

namespace marc {
namespace {

using namespace marc::testing;

TEST(TextMemberResults, SmallSetUnchangedUnderBothOutputSets) {
  const std::string data = std::getenv("MARC_TEST_DATA");
  // Record objects read their kept options when made: none here.
  TempSettingsFolder settings;
  std::string actual;
  TextMemberDump dump([&actual](std::string_view line) { actual += line; }, true);
  const auto texts = SmallTextMemberTexts(data);
  for (std::size_t i = 0; i < texts.size(); ++i) dump.Write(i, texts[i], true);
  ExpectSameAsCommittedDump(actual, data + "/text_members.txt");
}

}  // namespace
}  // namespace marc
