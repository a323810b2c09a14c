#include "reviewapp/pair_table.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "reviewapp/reviewapp_internal.h"

namespace marc::reviewapp {
namespace {

constexpr std::size_t kMarkerWindow = 200;
constexpr std::size_t kTypeWindow = 25;
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

// The text after `value_start` in the window of 200 characters that begins at
// `marker`, trimmed and then cut before its first "\".
std::string value_after(std::string_view line, std::string_view marker, std::string_view value_start,
                        std::size_t skip) {
  const std::size_t at = FindText(line, marker);
  if (at == std::string_view::npos) return "";
  const std::string_view window = line.substr(at, kMarkerWindow);
  const std::size_t start = FindText(window, value_start);
  if (start == std::string_view::npos) return "";
  std::string_view value = TrimBlanks(window.substr(std::min(start + skip, window.size())));
  return std::string(value.substr(0, value.find('\\')));
}

}  // namespace

std::string ControlNumberFromAfterRtf(std::string_view after_rtf) {
  // "\f0" and the blank after it.
  return value_after(after_rtf, "\\f1 001 ", "\\f0", 4);
}

std::string LccnFromAfterRtf(std::string_view after_rtf) {
  return value_after(after_rtf, "\\f1 010:  ", "?a", 2);
}

std::string RecordKindFromBeforeRtf(std::string_view before_rtf) {
  constexpr std::string_view kTypeMarker = "\\par Type:";
  const std::size_t at = FindText(before_rtf, kTypeMarker);
  if (at == std::string_view::npos) return "?";
  const std::string_view type = TrimBlanks(before_rtf.substr(at + kTypeMarker.size(), kTypeWindow));
  return !type.empty() && type.front() == 'z' ? "A" : "B";
}

ReviewPair MakeReviewPair(std::string before_rtf, std::string after_rtf) {
  ReviewPair pair;
  pair.ControlNumber = ControlNumberFromAfterRtf(after_rtf);
  pair.Lccn = LccnFromAfterRtf(after_rtf);
  pair.RecordKind = RecordKindFromBeforeRtf(before_rtf);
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
