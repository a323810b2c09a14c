// Feeds any octets to the record reader. A record it accepts can be written
// (or it says why not); for such a record, walks every field and subfield,
// asks for the comparison forms, and writes the record back; a written
// record must pass the structure check again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "fuzz_record.h"
#include "recordstore/Utf8MarcRecordClass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marc::Utf8MarcRecordClass& record = FuzzRecord();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  record.SetMarcRecordIn(text);
  if (!record.IsMarcErrorText().empty()) {
    // A refused record leaves nothing behind.
    if (!record.MarcRecordIn().empty() || record.FldMoveFirst(false)) __builtin_trap();
    return 0;
  }
  std::size_t seen = 0;
  for (bool field = record.FldMoveTop() && record.FldMoveNext(true); field;
       field = record.FldMoveNext(true)) {
    seen += record.FldTag().size() + record.FldInd().size() + record.FldText().size();
    for (bool sub = record.SfdMoveTop() && record.SfdMoveNext(); sub; sub = record.SfdMoveNext()) {
      seen += record.SfdCode().size() + record.SfdText().size() + record.SfdNorm().size() +
              record.SfdNormNaco().size();
    }
  }
  record.FldFindFirst("1XX 245", "a");
  const std::string written = record.MarcRecordOut();
  // The walk changes nothing, so this is the record as read.
  ExpectWellFormedWrite(record, written, "a read");
  // Every record the library writes, it reads back (an empty text read
  // leaves no record to write).
  if (!written.empty() && !record.IsMarc(written)) __builtin_trap();
  return seen == SIZE_MAX ? 1 : 0;
}
