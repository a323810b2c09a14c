// Reads any octets as a record and writes what it read. A written record must
// read back, and writing it again must give the same octets: from the first
// write on when it is read again without decomposing, and from the second
// on otherwise. A record whose fields came in as well-formed UTF-8 must go
// out as well-formed UTF-8, and so must the data fields of one read from
// an 8-bit set into UTF-8. The leader holds coded values, not text: the
// library sets leader/09 itself (to "a" once the record is held in UTF-8),
// whatever stood around it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "fuzz_record.h"
#include "fuzz_set_ups.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_observables.h"

namespace {

// Whether the octets of every field the directory points to are
// well-formed UTF-8 on their own. A record whose octets as a whole are may
// still hold a field that begins inside a character begun in octets no
// entry points to; that field comes in, and goes out, as it stands. A
// directory this cannot follow leaves the judgement to the whole record.
// With `data_only`, control fields (tags below 010) are passed by.
bool fields_are_utf8(std::string_view text, bool data_only = false) {
  std::size_t base = 0;
  if (!ReadDigits(text, 12, 5, base) || base > text.size()) return true;
  for (std::size_t at = 24; at + 12 <= base && text[at] != '\x1E'; at += 12) {
    std::size_t length = 0;
    std::size_t start = 0;
    if (!ReadDigits(text, at + 3, 4, length) || !ReadDigits(text, at + 7, 5, start)) return true;
    if (data_only && text.substr(at, 3) < "010") continue;
    // Entries of length 0 or 1 point to no text.
    if (length < 2 || base + start + length > text.size()) continue;
    if (!IsUtf8(text.substr(base + start, length - 1))) return false;
  }
  return true;
}

// The object that reads a written record again without decomposing, with
// the options of the object that read it first.
marc::Utf8MarcRecordClass& UndecomposingRecord() {
  static marc::Utf8MarcRecordClass* const record = [] {
    FuzzRecord();  // the settings folder
    auto* plain = new marc::Utf8MarcRecordClass();
    plain->SetDisableUtf8Decomposition(true);
    return plain;
  }();
  return *record;
}

// Under each order set-up of the comparison of observables, a record read
// and written is written as it was when read again, without decomposing, by
// an object of the same set-up (see ReadWrittenAgain).
void check_set_ups(std::string_view text) {
  for (SetUpReaders& r : FuzzSetUpReaders()) {
    const marc::testing::WrittenAgain result =
        marc::testing::ReadWrittenAgain(r.first, r.again, text);
    if (!result.problem.empty()) {
      FailWithRecords((result.problem + " under an order set-up").c_str(),
                      {result.written, result.again});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marc::Utf8MarcRecordClass& record = FuzzRecord();
  // Made with the first, before an order set-up stores an option in the
  // settings that a later object would read.
  UndecomposingRecord();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // An empty text is no record: reading it runs no test.
  if (text.empty()) return 0;
  record.SetMarcRecordIn(text);
  if (!record.IsMarcErrorText().empty()) return 0;
  const bool read_as_utf8 = record.CharacterSetIn() == "U";
  const std::string first = record.MarcRecordOut();
  if (first.empty()) FailWithRecords("a record read was written as nothing", {text, first});
  ExpectWellFormedWrite(record, first, "a read");
  constexpr std::size_t kLeaderLength = 24;
  // Read as UTF-8, that is: a record whose octets only happen to form UTF-8
  // may be read as an 8-bit set, whose control fields keep their octets.
  if (read_as_utf8 && IsUtf8(text) && fields_are_utf8(text) &&
      !IsUtf8(std::string_view(first).substr(kLeaderLength))) {
    FailWithRecords("well-formed UTF-8 written ill-formed", {text, first});
  }
  // Read from an 8-bit set into UTF-8, every character of a data field is
  // translated: written as UTF-8, no data field holds an octet of the set
  // it came in. Control fields keep their octets.
  if (!read_as_utf8 && record.CharacterSetOut() == "U" && first.size() > kLeaderLength &&
      first[9] == 'a' && !fields_are_utf8(first, true)) {
    FailWithRecords("an 8-bit record written as ill-formed UTF-8", {text, first});
  }

  record.SetMarcRecordIn(first);
  if (!record.IsMarcErrorText().empty()) {
    FailWithRecords(record.IsMarcErrorText().c_str(), {text, first});
  }
  const std::string second = record.MarcRecordOut();
  // Characters a record gains on reading are decomposed only when the
  // written record is read as UTF-8: those of a record read from an 8-bit
  // set, and those of character references, which become characters after
  // the record's UTF-8 was decomposed. From there on nothing changes.
  const bool references = text.find("&#") != std::string_view::npos;
  if (read_as_utf8 && !references && second != first) {
    FailWithRecords("written again differently", {first, second});
  }
  // Read again without decomposing, such a record is written as it was.
  if (!read_as_utf8 || references) {
    marc::Utf8MarcRecordClass& undecomposing = UndecomposingRecord();
    undecomposing.SetMarcRecordIn(first);
    if (!undecomposing.IsMarcErrorText().empty()) {
      FailWithRecords(undecomposing.IsMarcErrorText().c_str(), {text, first});
    }
    const std::string plain = undecomposing.MarcRecordOut();
    if (plain != first) {
      FailWithRecords("written again differently without decomposing", {first, plain});
    }
  }
  record.SetMarcRecordIn(second);
  if (!record.IsMarcErrorText().empty()) {
    FailWithRecords(record.IsMarcErrorText().c_str(), {first, second});
  }
  const std::string third = record.MarcRecordOut();
  if (third != second) FailWithRecords("written again differently", {second, third});
  check_set_ups(text);
  return 0;
}
