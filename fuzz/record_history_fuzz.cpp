// A record reads, walks, edits and writes as it would in an object that
// read nothing before it: two objects of one set-up read the same record,
// one right after another record (read, walked and edited), the other after
// an empty one, and every observable of the two must agree. Two values
// outlive their record by design and are left out: whether the last
// translation changed the record, and the length of the 008 of the last
// record that had one. A refused record leaves the input set of the record
// before it as well, so only records that read are compared.
//
// The input: one octet that picks the set-up, a record up to its 1D, the
// record compared up to its 1D, and octets that seed the edits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_record.h"
#include "fuzz_set_ups.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_observables.h"

namespace {

// The text up to and with the first 1D of `input`, taken off it; "" when
// there is none.
std::string_view take_record(std::string_view& input) {
  const std::size_t end = input.find('\x1D');
  if (end == std::string_view::npos) return {};
  const std::string_view record = input.substr(0, end + 1);
  input.remove_prefix(end + 1);
  return record;
}

// The dump with the values that outlive their record put as "?".
void blank_carried_values(std::string& dump) {
  for (const std::string_view name : {" translated=", " 008len="}) {
    for (std::size_t at = dump.find(name); at != std::string::npos;
         at = dump.find(name, at + 1)) {
      const std::size_t from = at + name.size();
      const std::size_t end = dump.find_first_of(" \n", from);
      dump.replace(from, (end == std::string::npos ? dump.size() : end) - from, "?");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static std::vector<SetUpReaders>* const twins = NewSetUpReaders(true);
  SetUpReaders& pair = (*twins)[data[0] % twins->size()];
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view before = take_record(input);
  const std::string_view record = take_record(input);
  if (record.empty()) return 0;
  std::uint32_t seed = 0;
  for (const unsigned char c : input) seed = seed * 31 + c;

  pair.again.SetMarcRecordIn(record);
  if (!pair.again.IsMarcErrorText().empty()) return 0;

  std::string after_record;
  std::string after_empty;
  std::string scratch;
  marc::testing::DumpReadAndEdit(pair.first, before, seed ^ 0x9E3779B9u, scratch);
  marc::testing::DumpReadAndEdit(pair.first, record, seed, after_record);
  pair.again.SetMarcRecordIn("");
  marc::testing::DumpReadAndEdit(pair.again, record, seed, after_empty);
  blank_carried_values(after_record);
  blank_carried_values(after_empty);
  if (after_record != after_empty) {
    std::size_t at = 0;
    while (at < after_record.size() && at < after_empty.size() &&
           after_record[at] == after_empty[at]) {
      ++at;
    }
    const std::size_t from = at > 400 ? at - 400 : 0;
    std::fprintf(stderr,
                 "record read after another differs from the same read after an empty one "
                 "at %zu\n--- after the other:\n%s\n--- after the empty one:\n%s\n",
                 at, after_record.substr(from, 1000).c_str(),
                 after_empty.substr(from, 1000).c_str());
    std::abort();
  }
  return 0;
}
