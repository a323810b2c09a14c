#include "reviewapp/pair_table.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

#include "reviewapp/reviewapp_internal.h"

namespace marc::reviewapp {
namespace {

constexpr std::size_t kMarkerWindow = 200;
constexpr std::size_t kTypeWindow = 25;
// Small enough to stay in the processor's cache while its lines are taken.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

constexpr std::string_view kControlNumberMarker = "\\f1 001 ";
constexpr std::string_view kLccnMarker = "\\f1 010:  ";
constexpr std::string_view kTypeMarker = "\\par Type:";

// The first "\" in `line` at or after `from`; npos when there is none. Eight
// octets at a time and without a call: a line has a "\" every few octets, and
// the markers are looked for at each.
std::size_t next_backslash(std::string_view line, std::size_t from) {
  constexpr std::uint64_t kEveryOctet = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr std::uint64_t kBackslashes = kEveryOctet * '\\';
  while (from + 8 <= line.size()) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + from, sizeof word);
    const std::uint64_t x = word ^ kBackslashes;  // zero where a "\" is
    const std::uint64_t zeros = (x - kEveryOctet) & ~x & kHighBits;
    if (zeros != 0) {
      // The lowest flag is exact; flags above it may be false, but are not read.
      return from + static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
    }
    from += 8;
  }
  for (; from < line.size(); ++from)
    if (line[from] == '\\') return from;
  return std::string_view::npos;
}

// The first place of each of `markers` (each beginning with "\") in `line`,
// npos for one that is not there: one pass over the line's backslashes,
// ending once every marker is found. Most lines hold them near their start.
template <std::size_t N>
std::array<std::size_t, N> find_markers(std::string_view line,
                                        const std::array<std::string_view, N>& markers) {
  std::array<std::size_t, N> found;
  found.fill(std::string_view::npos);
  std::size_t missing = N;
  for (std::size_t at = next_backslash(line, 0); at != std::string_view::npos && missing > 0;
       at = next_backslash(line, at + 1)) {
    // The octet after the "\" tells most control words from the markers.
    const char second = at + 1 < line.size() ? line[at + 1] : '\0';
    for (std::size_t i = 0; i < N; ++i) {
      if (found[i] == std::string_view::npos && second == markers[i][1] &&
          line.compare(at, markers[i].size(), markers[i]) == 0) {
        found[i] = at;
        --missing;
      }
    }
  }
  return found;
}

// The text after `value_start` in the window of 200 characters that begins at
// `at` (the place of a marker, npos for none), trimmed and then cut before
// its first "\".
std::string value_after(std::string_view line, std::size_t at, std::string_view value_start,
                        std::size_t skip) {
  if (at == std::string_view::npos) return "";
  const std::string_view window = line.substr(at, kMarkerWindow);
  const std::size_t start = window.find(value_start);
  if (start == std::string_view::npos) return "";
  std::string_view value = TrimBlanks(window.substr(std::min(start + skip, window.size())));
  return std::string(value.substr(0, value.find('\\')));
}

// "\f0" and the blank after it end the tag of the 001.
std::string control_number_at(std::string_view after_rtf, std::size_t at) {
  return value_after(after_rtf, at, "\\f0", 4);
}

// "?a" ends the delimiter of subfield a.
std::string lccn_at(std::string_view after_rtf, std::size_t at) {
  return value_after(after_rtf, at, "?a", 2);
}

std::string record_kind_at(std::string_view before_rtf, std::size_t at) {
  if (at == std::string_view::npos) return "?";
  const std::string_view type = TrimBlanks(before_rtf.substr(at + kTypeMarker.size(), kTypeWindow));
  return !type.empty() && type.front() == 'z' ? "A" : "B";
}

}  // namespace

std::string ControlNumberFromAfterRtf(std::string_view after_rtf) {
  return control_number_at(after_rtf, find_markers<1>(after_rtf, {kControlNumberMarker})[0]);
}

std::string LccnFromAfterRtf(std::string_view after_rtf) {
  return lccn_at(after_rtf, find_markers<1>(after_rtf, {kLccnMarker})[0]);
}

std::string RecordKindFromBeforeRtf(std::string_view before_rtf) {
  return record_kind_at(before_rtf, find_markers<1>(before_rtf, {kTypeMarker})[0]);
}

ReviewPair MakeReviewPair(std::string before_rtf, std::string after_rtf) {
  ReviewPair pair;
  const auto [control_number, lccn] = find_markers<2>(after_rtf, {kControlNumberMarker, kLccnMarker});
  pair.ControlNumber = control_number_at(after_rtf, control_number);
  pair.Lccn = lccn_at(after_rtf, lccn);
  pair.RecordKind = record_kind_at(before_rtf, find_markers<1>(before_rtf, {kTypeMarker})[0]);
  pair.BeforeRtf = std::move(before_rtf);
  pair.AfterRtf = std::move(after_rtf);
  return pair;
}

BnaLineReader::BnaLineReader(std::istream& in) : in_(in), buffer_(kReadChunk) {}

bool BnaLineReader::fill() {
  if (failed_ || in_.eof()) return false;
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  if (in_.bad()) {
    failed_ = true;
    return false;
  }
  position_ = 0;
  end_ = static_cast<std::size_t>(in_.gcount());
  return end_ > 0;
}

bool BnaLineReader::Next(std::string& line) {
  line.clear();  // keeps its room for the next line
  bool any = false;
  for (;;) {
    if (position_ == end_ && !fill()) return any && !failed_;
    if (skip_line_feed_) {
      skip_line_feed_ = false;
      if (buffer_[position_] == '\n') {
        ++position_;
        continue;
      }
    }
    const char* begin = buffer_.data() + position_;
    const std::size_t length = end_ - position_;
    // The first CR, then any LF before it: two fast scans, each stopping early.
    const void* cr = std::memchr(begin, '\r', length);
    const std::size_t cr_at = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : length;
    const void* lf = std::memchr(begin, '\n', cr_at);
    const std::size_t stop = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : cr_at;
    if (line.empty())
      line.assign(begin, stop);
    else
      line.append(begin, stop);
    any = true;
    if (stop == length) {
      position_ = end_;
      continue;  // the line goes on in the next chunk
    }
    position_ += stop + 1;
    skip_line_feed_ = begin[stop] == '\r';
    return true;
  }
}

bool ReadBnaPairs(std::istream& in, std::vector<ReviewPair>& pairs, std::string& error,
                  const PairProgress& progress, std::optional<std::string>* unpaired_line) {
  pairs.clear();
  if (unpaired_line) unpaired_line->reset();
  BnaLineReader reader(in);
  std::string before;
  std::string after;
  while (reader.Next(before)) {
    if (!reader.Next(after)) {
      if (unpaired_line && !reader.Failed()) *unpaired_line = std::move(before);
      break;
    }
    pairs.push_back(MakeReviewPair(std::move(before), std::move(after)));
    if (progress) progress(static_cast<int>(pairs.size()));
  }
  if (!reader.Failed()) return true;
  if (unpaired_line) unpaired_line->reset();
  error = "reading stopped after " + std::to_string(pairs.size()) + " record pairs";
  // Never a part of a file: the caller would take it for the whole.
  pairs.clear();
  pairs.shrink_to_fit();
  return false;
}

std::string OpenBnaFile(const std::filesystem::path& path, std::ifstream& in) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "it is a folder";
  in.open(path, std::ios::binary);
  if (!in) return std::strerror(errno);
  return "";
}

bool ReadBnaFile(const std::filesystem::path& path, std::vector<ReviewPair>& pairs,
                 std::string& error, const PairProgress& progress,
                 std::optional<std::string>* unpaired_line) {
  pairs.clear();
  if (unpaired_line) unpaired_line->reset();
  std::ifstream in;
  error = OpenBnaFile(path, in);
  if (!error.empty()) return false;
  return ReadBnaPairs(in, pairs, error, progress, unpaired_line);
}

}  // namespace marc::reviewapp
