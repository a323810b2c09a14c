// Record objects on several threads at once, one object per thread, over the
// same records: each must see exactly what one object on one thread sees.
// Built also under ThreadSanitizer (MARC_TSAN), which reports any state the
// objects share without guarding it.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::ReadFileBytes;
using marc::testing::SplitRecords;

constexpr int kThreads = 8;

std::vector<std::string> Records() {
  std::vector<std::string> records;
  for (const char* name : {"lc_name_authorities.mrc", "lc_sandburg_bibliographic.mrc",
                           "lc_classification.mrc", "zebra_marc8_sample.mrc"}) {
    for (auto& record : SplitRecords(ReadFileBytes(marc::testing::TestDataDir() / name))) {
      records.push_back(std::move(record));
    }
  }
  // Records of the holdings and the other format groups, whose order tables
  // are prepared when the first of them is read.
  records.push_back(BuildRecord("00000nx  a2200000 a 4500",
                                {{"001", "h1"}, {"008", "0101010u    8   1001uu   0260304"},
                                 {"852", "01\x1F" "aDLC\x1F" "bMain\x1F" "hQA76"}}));
  records.push_back(BuildRecord("00000nq  a2200000 a 4500",
                                {{"001", "o1"}, {"500", "  \x1F" "aNote."},
                                 {"100", "1 \x1F" "aSmith, John\x1F" "d1900-"}}));
  return records;
}

// Everything a reader of the records sees: each record's fields with their
// subfields and comparison forms, then the record written.
std::string Observe(const std::vector<std::string>& records) {
  Utf8MarcRecordClass record;
  std::string seen;
  for (std::size_t pass = 0; pass < 2; ++pass) {
    for (const std::string& raw : records) {
      // Cleared between records, the order tables are prepared afresh.
      if (pass == 1) record.ClearSfdOrder("B");
      record.SetMarcRecordIn(raw);
      seen += record.IsMarcErrorText() + "\n";
      for (bool field = record.FldMoveFirst(true); field; field = record.FldMoveNext(true)) {
        seen += record.FldTag() + record.FldInd() + "|" + record.FldNorm() + "|" +
                record.FldNormNaco() + "\n";
        for (bool sub = record.SfdMoveFirst(); sub; sub = record.SfdMoveNext()) {
          seen += record.SfdCode() + std::string(record.SfdText()) + "|" + record.SfdNorm() + "|" +
                  record.SfdNormNaco() + "\n";
        }
      }
      seen += record.MarcRecordOut() + "\n";
    }
  }
  return seen;
}

TEST(RecordThreads, EightObjectsOnEightThreadsSeeWhatOneSees) {
  const marc::testing::TempSettingsFolder settings;
  const std::vector<std::string> records = Records();
  ASSERT_GT(records.size(), 20u);
  const std::string alone = Observe(records);

  std::vector<std::string> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&records, &seen, t] { seen[static_cast<std::size_t>(t)] = Observe(records); });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(seen[static_cast<std::size_t>(t)] == alone) << "thread " << t;
  }
}

}  // namespace
}  // namespace marc
