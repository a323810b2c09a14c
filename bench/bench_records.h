#pragma once

// The records of an ISO 2709 file, split at the record terminator, for the
// benchmarks that read a generated file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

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

// Reads every record of the file into `record`, whose character sets the
// caller has set, and writes each to `out` as MarcRecordOut gives it.
// Returns the number of records.
inline std::size_t ReadAndWriteRecords(Utf8MarcRecordClass& record, const std::string& path, std::FILE* out) {
  const std::string file = ReadWholeFile(path);
  std::size_t records = 0;
  std::size_t start = 0;
  for (std::size_t end = file.find('\x1D'); end != std::string::npos; end = file.find('\x1D', start)) {
    record.SetMarcRecordIn(std::string_view(file).substr(start, end + 1 - start));
    const std::string written = record.MarcRecordOut();
    std::fwrite(written.data(), 1, written.size(), out);
    start = end + 1;
    ++records;
  }
  return records;
}

// Runs `ours` (which converts the records and gives their count) and the
// shell command `peer` alternately, after one round of each to warm the file
// cache, and prints both medians and the ratio ours/peer as min, median and
// max. `what` says what the records are and what is done to them. Returns 0
// when the median ratio is at most 1, 1 when it is above, 2 when the peer
// fails.
inline int CompareWithPeer(const std::function<std::size_t()>& ours, const std::string& peer,
                           const std::string& peer_name, const std::string& what) {
  using Clock = std::chrono::steady_clock;
  const auto seconds_since = [](Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  std::size_t records = ours();
  if (std::system(peer.c_str()) != 0) {
    std::cerr << peer_name << " failed\n";
    return 2;
  }
  constexpr int kRounds = 7;
  std::vector<double> our_times;
  std::vector<double> peer_times;
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    records = ours();
    our_times.push_back(seconds_since(start));
    start = Clock::now();
    if (std::system(peer.c_str()) != 0) return 2;
    peer_times.push_back(seconds_since(start));
    ratios.push_back(our_times.back() / peer_times.back());
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::sort(ratios.begin(), ratios.end());
  std::printf("records: %zu %s\n", records, what.c_str());
  std::printf("library: median %.3f s (%.0f records/s); %s: median %.3f s\n", median(our_times),
              static_cast<double>(records) / median(our_times), peer_name.c_str(), median(peer_times));
  std::printf("ratio library/%s: min %.3f  median %.3f  max %.3f  (%d rounds)\n", peer_name.c_str(),
              ratios.front(), median(ratios), ratios.back(), kRounds);
  return median(ratios) <= 1.0 ? 0 : 1;
}

// Converts the file with `convert` (records to a FILE*, their count back)
// beside yaz-marcdump converting it from the set `from` to `to`, both
// writing to /dev/null, as CompareWithPeer measures them.
inline int CompareFileWithYaz(const std::function<std::size_t(std::FILE*)>& convert, const std::string& path,
                              const std::string& from, const std::string& to, const std::string& what) {
  std::FILE* null = std::fopen("/dev/null", "wb");
  const std::string yaz = "yaz-marcdump -f " + from + " -t " + to + " -i marc -o marc '" + path + "' > /dev/null";
  const int status = CompareWithPeer([&] { return convert(null); }, yaz, "yaz-marcdump -f " + from + " -t " + to, what);
  std::fclose(null);
  return status;
}

}  // namespace marc::bench
