#pragma once

// Text paths for the pure rule functions, judged by the real character
// properties as the record object judges them, and a small record builder.

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/record_builder.h"
#include "recordstore/text_path.h"
#include "rules/series_numbering_key.h"
#include "rules/series_vocabulary.h"

namespace marc::rules::testing {

// A UTF-8 path under the scheme "V", as a new record object has it.
struct Utf8Text {
  recordstore::CharPropsJudge judge{'V'};
  recordstore::TextPath path{true, 'U', 'U', &judge};
};

// A MARC-8 path.
struct Marc8Text {
  recordstore::CharPropsJudge judge{'V'};
  recordstore::TextPath path{false, 'M', 'M', &judge};
};

// The text of the series-numbering key as a new record object whose output
// set is UTF-8 (or MARC-8) reads it.
struct SeriesUtf8 : Utf8Text {
  SeriesNumberingLists lists = MakeSeriesNumberingLists(true, "U");
  SeriesNumberSigns signs = MakeSeriesNumberSigns(true, "U");
  SeriesKeyText text{path, lists, signs};
};

struct SeriesMarc8 : Marc8Text {
  SeriesNumberingLists lists = MakeSeriesNumberingLists(false, "M");
  SeriesNumberSigns signs = MakeSeriesNumberSigns(false, "M");
  SeriesKeyText text{path, lists, signs};
};

// A UTF-8 bibliographic record with the given fields, read into `record`.
inline void ReadRecord(Utf8MarcRecordClass& record,
                       const std::vector<marc::testing::TestField>& fields) {
  record.SetMarcRecordIn(marc::testing::BuildRecord("00000nam a2200000 a 4500", fields));
}

}  // namespace marc::rules::testing
