// What the library writes in the record RTF vocabulary shows in the panes
// and the search exactly as the field holds it, the delimiter as "‡".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "reviewapp/rtf_reader.h"
#include "support/test_support.h"

namespace marc::reviewapp {
namespace {

TEST(RecordRtfVocabulary, WrittenFieldsShowInThePanesAsTheyStand) {
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // The literals are split after \x1F because a hex escape would swallow a following hex digit
  // such as a or 6. The first field holds RTF's own syntax characters, braces and backslash; the
  // third holds U+1D11E, which does not fit in 16 bits.
  std::vector<std::string> fields = {
      "\x1F" "ax{y}z \\ \x1F{b\x1F}c\x1F\\d",
      "\x1F" "6880-01\x1F" "a\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xA7\xD9\x84\xDB\x92",
      "\x1F" "a\xE4\xB8\xAD\xE6\x96\x87 \xE9\xBE\x8D \xF0\x9D\x84\x9E \xCE\xB1",
      "\x1F" "aCafe\xCC\x81 \xC3\xA9t\xC3\xA9 \xE2\x84\x93",
  };
  const std::string data =
      testing::ReadFileBytes(testing::RecordFixturesDir() / "lc_sandburg_bibliographic.mrc");
  for (const std::string& raw : testing::SplitRecords(data)) {
    record.SetMarcRecordIn(raw);
    if (!record.FldMoveTop()) continue;
    // Only fields that hold a subfield delimiter join the list; the others are passed over.
    while (record.FldMoveNext(true))
      if (const std::string text = record.FldText(); text.find('\x1F') != std::string::npos) fields.push_back(text);
  }
  for (const std::string& field : fields) {
    SCOPED_TRACE(field);
    const std::string line = record.TranslateMarc2RTF(field, true, 10);
    EXPECT_EQ(RtfToPlainText(line), testing::WithShownDelimiters(field));
    const RtfDocument document = ParseRtfLine(line);
    // Ends the test here if the count is wrong, so that paragraphs[0] is never read from an empty
    // list.
    ASSERT_EQ(document.paragraphs.size(), 1u);
    std::string text;
    for (const RtfRun& run : document.paragraphs[0].runs) {
      EXPECT_EQ(run.font_name, "Arial Unicode MS");
      // RTF counts font size in half points, so the 10 given to TranslateMarc2RTF reads back as
      // 20.
      EXPECT_EQ(run.half_points, 20);
      // A field may come back in several runs, so the pieces are joined and compared once as a
      // whole.
      text += run.text;
    }
    EXPECT_EQ(text, testing::WithShownDelimiters(field));
  }
}

}  // namespace
}  // namespace marc::reviewapp
