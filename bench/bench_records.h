#pragma once

// The records of an ISO 2709 file, split at the record terminator, for the
// benchmarks that read a generated file.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_ratio.h"
#include "held_octets.h"

#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::bench {

// The octets of a file, read at once; "" when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string file(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  in.read(file.data(), static_cast<std::streamsize>(file.size()));
  file.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return file;
}

inline std::vector<std::string> ReadRecords(const std::string& path) {
  const std::string file = ReadWholeFile(path);
  std::vector<std::string> records;
  std::size_t start = 0;
  for (std::size_t end = file.find('\x1D'); end != std::string::npos;
       end = file.find('\x1D', start)) {
    records.push_back(file.substr(start, end + 1 - start));
    start = end + 1;
  }
  return records;
}

// Calls `each` with every record of the file, split at the record
// terminator, as the file is read: a piece at a time into one buffer that
// grows only for a record longer than it, the way a reader that streams a
// file works. Returns the number of records; a piece after the last
// terminator is not a record.
template <typename Each>
std::size_t ForEachRecord(const std::string& path, Each&& each) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return 0;
  std::string buffer(std::size_t{1} << 20, '\0');
  std::size_t held = 0;  // octets of buffer read and not yet handed on
  std::size_t records = 0;
  while (true) {
    if (held == buffer.size()) buffer.resize(buffer.size() * 2);
    const std::size_t read = std::fread(buffer.data() + held, 1, buffer.size() - held, in);
    if (read == 0) break;
    const std::string_view filled(buffer.data(), held + read);
    std::size_t start = 0;
    for (std::size_t end = filled.find('\x1D', held); end != std::string_view::npos;
         end = filled.find('\x1D', start)) {
      each(filled.substr(start, end + 1 - start));
      start = end + 1;
      ++records;
    }
    held = filled.size() - start;
    std::memmove(buffer.data(), buffer.data() + start, held);
  }
  std::fclose(in);
  return records;
}

// What a walk of a record visited.
struct WalkCounts {
  std::size_t fields = 0;
  std::size_t subfields = 0;
  std::size_t octets = 0;  // of the tags, indicators, codes and texts read
};

// Visits every field of the record held, as a caller reading the whole
// record does: its tag, then a control field's text, or a data field's
// indicators and the code and text of each of its subfields.
inline void WalkRecord(Utf8MarcRecordClass& record, WalkCounts& counts) {
  for (bool field = record.FldMoveTop() && record.FldMoveNext(true); field; field = record.FldMoveNext(true)) {
    ++counts.fields;
    counts.octets += record.FldTag().size();
    if (record.FldIsControl()) {
      counts.octets += record.FldText().size();
      continue;
    }
    counts.octets += record.FldInd().size();
    for (bool sub = record.SfdMoveTop() && record.SfdMoveNext(); sub; sub = record.SfdMoveNext()) {
      ++counts.subfields;
      counts.octets += record.SfdCode().size() + record.SfdText().size();
    }
  }
}

// A bibliographic record of `fields` data fields whose subfields alternate
// between a code that belongs second and one that belongs first (650 $x $a,
// 040 $e $c), `per_field` subfields each with a text of `text_octets`
// octets. Ten fields of 1,400 subfields of five octets make 98,000 octets.
inline std::string AlternatingRecord(int fields, int per_field, int text_octets) {
  const std::string leader = "00000nam a2200000 a 4500";
  std::string directory;
  std::string data;
  const std::string text(static_cast<std::size_t>(text_octets), 'w');
  for (int f = 0; f < fields; ++f) {
    const bool subject = f % 2 == 0;
    std::string body = subject ? " 0" : "  ";
    for (int s = 0; s < per_field; ++s) {
      body += '\x1F';
      body += subject ? (s % 2 == 0 ? 'x' : 'a') : (s % 2 == 0 ? 'e' : 'c');
      body += text;
    }
    body += '\x1E';
    char entry[16];
    std::snprintf(entry, sizeof entry, "%s%04zu%05zu", subject ? "650" : "040", body.size(), data.size());
    directory += entry;
    data += body;
  }
  std::string record = leader + directory + "\x1E" + data + "\x1D";
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05zu", record.size());
  record.replace(0, 5, digits);
  std::snprintf(digits, sizeof digits, "%05zu", leader.size() + directory.size() + 1);
  record.replace(12, 5, digits);
  return record;
}

// The memory reading and walking `large` takes, above what the object held
// before, in octets, as counted by held_octets.cpp, which a program calling
// this links; the object's order tables are readied by a small record of the
// same format first. `subfields` is what the walk visited.
inline std::size_t ReadWalkGrowth(const std::string& large, bool decompose, std::size_t& subfields) {
  StartCounting();
  std::size_t growth = 0;
  {
    Utf8MarcRecordClass record;
    record.SetDisableUtf8Decomposition(!decompose);
    record.SetMarcRecordIn(AlternatingRecord(1, 2, 1));
    record.SetMarcRecordIn("");
    const std::size_t before = HeldOctets();
    ResetPeak();
    record.SetMarcRecordIn(large);
    WalkCounts counts;
    WalkRecord(record, counts);
    subfields = counts.subfields;
    growth = PeakOctets() - before;
  }
  StopCounting();
  return growth;
}

// Reads every record of the file into `record`, whose character sets the
// caller has set, and writes each to `out` as MarcRecordOut gives it.
// Returns the number of records.
inline std::size_t ReadAndWriteRecords(Utf8MarcRecordClass& record, const std::string& path, std::FILE* out) {
  return ForEachRecord(path, [&](std::string_view raw) {
    record.SetMarcRecordIn(raw);
    const std::string written = record.MarcRecordOut();
    std::fwrite(written.data(), 1, written.size(), out);
  });
}

// Converts the file with `convert` (records to a FILE*, their count back)
// beside yaz-marcdump converting it from the set `from` to `to`, both
// writing to /dev/null, in alternating runs; prints what the records are and
// the ratio. Returns 0 when the median ratio is at most 1, 1 when it is
// above, 2 when yaz fails.
inline int CompareFileWithYaz(const std::function<std::size_t(std::FILE*)>& convert, const std::string& path,
                              const std::string& from, const std::string& to, const std::string& what) {
  std::FILE* null = std::fopen("/dev/null", "wb");
  const std::string yaz = "yaz-marcdump -f " + from + " -t " + to + " -i marc -o marc '" + path + "' > /dev/null";
  std::size_t records = 0;
  RunTimes times;
  const bool ran = AlternateRuns(7, [&] { records = convert(null); }, yaz, times);
  std::fclose(null);
  if (!ran) {
    std::cerr << "yaz-marcdump failed\n";
    return 2;
  }
  std::printf("records: %zu %s\n", records, what.c_str());
  PrintRatio(("yaz-marcdump -f " + from + " -t " + to).c_str(), times, static_cast<double>(records));
  return ReportGoalAtMost("median ratio ours/yaz-marcdump, " + from + " to " + to, Median(times.ratios), 1.0) ? 0
                                                                                                            : 1;
}

}  // namespace marc::bench
