#pragma once

// The records of an ISO 2709 file, split at the record terminator, for the
// benchmarks that read a generated file.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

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

}  // namespace marc::bench
