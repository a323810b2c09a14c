// What the conversion members that insert into or take out of a field text
// give for a small set of texts and records under four output sets, held
// against the dump committed in data/convert_members.txt. A change of how
// they work inside must leave it as it is; a change of behaviour makes a new
// one with `convert_members_dump --small`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "convert/convert_member_results.h"
#include "support/test_support.h"

namespace marc {
namespace {

using namespace marc::testing;

TEST(ConvertMemberResults, SmallSetUnchangedUnderFourOutputSets) {
  const std::string data = std::getenv("MARC_TEST_DATA");
  const std::string records_data = RecordFixturesDir().string();
  // Record objects read their kept options when made: none here.
  TempSettingsFolder settings;
  std::string actual;
  ConvertMemberDump dump([&actual](std::string_view line) { actual += line; }, true);
  const auto texts = SmallConvertMemberTexts(records_data, data);
  for (std::size_t i = 0; i < texts.size(); ++i) dump.Write(i, texts[i], true);
  const auto records = SmallConvertMemberRecords(records_data, data);
  for (std::size_t i = 0; i < records.size(); ++i) dump.WriteRecord(texts.size() + i, records[i]);
  ExpectSameAsCommittedDump(actual, data + "/convert_members.txt");
}

}  // namespace
}  // namespace marc
