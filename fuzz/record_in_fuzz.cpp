// Feeds any octets to the record reader. A record it accepts is read in the
// set its leader or its octets show, and can be written (or it says why
// not); for such a record, walks every field and subfield, asks for the
// comparison forms, and writes the record back; a written record must pass
// the structure check again.

#include <algorithm>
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
  // Under the default set in, a record is read in UTF-8 exactly where its
  // leader/09 says so or its octets past the leader are well-formed UTF-8
  // with a character of several octets (judged here apart from the
  // library). A record whose entry map the read moved is passed by here.
  if (record.MarcRecordIn() == text && text.size() > 24) {
    const std::string_view after_leader = text.substr(24);
    const bool above_ascii = std::any_of(after_leader.begin(), after_leader.end(),
                                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const bool utf8 = text[9] == 'a' || (above_ascii && IsUtf8(after_leader));
    if ((record.CharacterSetIn() == "U") != utf8) __builtin_trap();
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
