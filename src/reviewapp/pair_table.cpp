#include "reviewapp/pair_table.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <functional>
#include <istream>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "reviewapp/reviewapp_internal.h"

namespace marc::reviewapp {
namespace {

constexpr std::size_t kMarkerWindow = 200;
constexpr std::size_t kTypeWindow = 25;
// From this size on a file is read on a thread of its own, and the pages of
// its block are mapped on another: each saves more than starting it costs.
constexpr std::size_t kReadAheadSize = std::size_t{16} << 20;

constexpr std::string_view kControlNumberMarker = "\\f1 001 ";
constexpr std::string_view kLccnMarker = "\\f1 010:  ";
constexpr std::string_view kTypeMarker = "\\par Type:";
static_assert(kControlNumberMarker.size() >= 8 && kLccnMarker.size() >= 8 && kTypeMarker.size() >= 8);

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

// The first eight octets of `text` as one number.
std::uint64_t first_eight(std::string_view text) {
  std::uint64_t word;
  std::memcpy(&word, text.data(), sizeof word);
  return word;
}

// The first place of each of `markers` (each beginning with "\" and at
// least eight octets long) in `line`, npos for one that is not there: one
// pass over the line's backslashes, ending once every marker is found. Most
// lines hold them near their start.
template <std::size_t N>
std::array<std::size_t, N> find_markers(std::string_view line,
                                        const std::array<std::string_view, N>& markers) {
  std::array<std::size_t, N> found;
  found.fill(std::string_view::npos);
  std::array<std::uint64_t, N> heads;
  for (std::size_t i = 0; i < N; ++i) heads[i] = first_eight(markers[i]);
  std::size_t missing = N;
  for (std::size_t at = next_backslash(line, 0);
       at != std::string_view::npos && at + 8 <= line.size() && missing > 0;
       at = next_backslash(line, at + 1)) {
    // Eight octets tell a marker from the many control words of a line.
    const std::uint64_t head = first_eight(line.substr(at));
    for (std::size_t i = 0; i < N; ++i) {
      if (found[i] == std::string_view::npos && head == heads[i] &&
          line.substr(at + 8, markers[i].size() - 8) == markers[i].substr(8)) {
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

namespace {

// The markers of a pair's lines, with the lines left where they are.
ReviewPair pair_of(std::string_view before_rtf, std::string_view after_rtf) {
  ReviewPair pair;
  const auto [control_number, lccn] = find_markers<2>(after_rtf, {kControlNumberMarker, kLccnMarker});
  pair.ControlNumber = control_number_at(after_rtf, control_number);
  pair.Lccn = lccn_at(after_rtf, lccn);
  pair.RecordKind = record_kind_at(before_rtf, find_markers<1>(before_rtf, {kTypeMarker})[0]);
  pair.BeforeRtf = before_rtf;
  pair.AfterRtf = after_rtf;
  return pair;
}

// The first `octet` in `text` at or after `start`, or the text's size when
// none is read yet. `cached` is where the last search found one or stopped:
// no such octet stands before it.
std::size_t next_octet(std::string_view text, std::size_t start, std::size_t& cached, char octet) {
  if (cached < start) cached = start;
  if (cached < text.size() && text[cached] != octet) {
    const void* found = std::memchr(text.data() + cached, octet, text.size() - cached);
    cached = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                              : text.size();
  }
  return std::min(cached, text.size());
}

constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Asks the system to back the whole large pages within `size` octets from
// `start` with large pages, where it has them. A page of ordinary size costs
// a fault on its first touch (on some virtual machines two: one for the
// system's touch, one for the program's), and for memory that is filled at
// once those faults can cost more than the filling. Only advice: the memory
// works the same without.
void advise_large_pages(void* start, std::size_t size) {
  const auto from = (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) / kLargePage * kLargePage;
  const auto to = (reinterpret_cast<std::uintptr_t>(start) + size) / kLargePage * kLargePage;
  if (to > from) (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// The text of a whole file, in one block.
class TextBlock {
 public:
  TextBlock() = default;
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;
  ~TextBlock() { std::free(data_); }

  char* data() { return data_; }
  std::size_t capacity() const { return capacity_; }

  using Room = std::unique_ptr<char, decltype(&std::free)>;

  // Room for at least `capacity` octets, keeping the first `kept`. The room
  // left, for the caller to let go once nothing points into it.
  Room Reserve(std::size_t capacity, std::size_t kept) {
    if (capacity <= capacity_) return Room(nullptr, std::free);
    char* room = allocate(capacity);
    if (kept > 0) std::memcpy(room, data_, kept);
    capacity_ = capacity;
    return Room(std::exchange(data_, room), std::free);
  }

  // The block, to be kept by the pairs that point into it.
  std::shared_ptr<const char> Release() {
    capacity_ = 0;
    return std::shared_ptr<const char>(std::exchange(data_, nullptr), std::free);
  }

 private:
  // A large block starts on a large page and fills whole ones, so that
  // every page of it can be a large one. Freed with std::free either way.
  static char* allocate(std::size_t capacity) {
    if (capacity < kReadAheadSize) {
      char* room = static_cast<char*>(std::malloc(capacity));
      if (room == nullptr) throw std::bad_alloc();
      return room;
    }
    const std::size_t whole_pages = (capacity + kLargePage - 1) / kLargePage * kLargePage;
    char* room = static_cast<char*>(std::aligned_alloc(kLargePage, whole_pages));
    if (room == nullptr) throw std::bad_alloc();
    advise_large_pages(room, whole_pages);
    return room;
  }

  char* data_ = nullptr;
  std::size_t capacity_ = 0;
};

// Has the system map the pages of new memory ahead of a reader filling it
// from the start, on a thread of its own. The system clears each page it
// maps: on the reader's thread that costs about as much again as reading a
// file that is already cached, on another core it costs the reader nothing.
// The pages' content is never touched.
class PageMapper {
 public:
  PageMapper(char* data, std::size_t size) {
    if (size < kReadAheadSize) return;
    try {
      thread_ = std::jthread([this, data, size] { map(data, size); });
    } catch (const std::system_error&) {
      // No thread to be had: the reader maps the pages itself.
    }
  }
  PageMapper(const PageMapper&) = delete;
  PageMapper& operator=(const PageMapper&) = delete;
  ~PageMapper() { Stop(); }

  // Returns once no page is mapped any more: before the memory is let go.
  void Stop() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
  }

 private:
  static constexpr std::size_t kStep = std::size_t{4} << 20;
  static constexpr std::uintptr_t kPage = 4096;

  void map(char* data, std::size_t size) {
    // The reader maps its first read chunk itself.
    for (std::size_t at = kBnaReadChunk; at < size && !stop_.load(std::memory_order_relaxed); at += kStep) {
      const auto begin = (reinterpret_cast<std::uintptr_t>(data + at) + kPage - 1) / kPage * kPage;
      const auto end = reinterpret_cast<std::uintptr_t>(data + std::min(size, at + kStep)) / kPage * kPage;
      // Refused by systems without the call: the reader then maps them itself.
      if (end > begin && ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) != 0)
        return;
    }
  }

  std::atomic<bool> stop_ = false;
  std::jthread thread_;
};

// Reads an input into a TextBlock ahead of the one who takes its lines. A
// large input of known size is read on a thread of its own, so that the copy
// out of the system's cache runs beside the taking of lines; anything else is
// read a piece at a time in the taker's own calls.
class TextReader {
 public:
  struct Read {
    std::size_t size;  // octets read so far
    bool complete;     // the input ended there
    bool failed;       // a read failed
  };

  TextReader(std::istream& in, TextBlock& text, bool ahead) : in_(in), text_(text) {
    if (!ahead) return;
    try {
      thread_ = std::jthread([this](std::stop_token stop) { read_ahead(stop); });
    } catch (const std::system_error&) {
      // No thread to be had: the input is read in the taker's calls.
    }
  }

  // What was read, once it is more than `seen` octets or nothing more can be
  // read for now: the input ended or failed, or the block is full.
  Read Next(std::size_t seen) {
    if (thread_.joinable()) {
      std::uint64_t state = published_.load(std::memory_order_acquire);
      while ((state & ~kDone) == seen && (state & kDone) == 0) {
        published_.wait(state, std::memory_order_acquire);
        state = published_.load(std::memory_order_acquire);
      }
      if ((state & kDone) == 0) return {static_cast<std::size_t>(state), false, false};
      thread_.join();  // what the thread left is now this thread's
    }
    if (size_ == seen && !complete_ && !failed_ && size_ < text_.capacity()) read_piece();
    return {size_, complete_, failed_};
  }

 private:
  static constexpr std::uint64_t kDone = std::uint64_t{1} << 63;

  void read_piece() {
    const std::size_t wanted = std::min(kBnaReadChunk, text_.capacity() - size_);
    const std::size_t got = ReadOctets(in_, text_.data() + size_, wanted, failed_);
    size_ += got;
    complete_ = got < wanted && !failed_;
  }

  void read_ahead(const std::stop_token& stop) {
    while (!stop.stop_requested() && !complete_ && !failed_ && size_ < text_.capacity()) {
      read_piece();
      published_.store(size_, std::memory_order_release);
      published_.notify_one();
    }
    published_.store(size_ | kDone, std::memory_order_release);
    published_.notify_one();
  }

  std::istream& in_;
  TextBlock& text_;
  // While the thread runs, these are its own; the taker sees them through
  // `published_` and takes them over once the thread has ended.
  std::size_t size_ = 0;
  bool complete_ = false;
  bool failed_ = false;
  std::atomic<std::uint64_t> published_ = 0;  // the size read, and kDone once the thread ends
  std::jthread thread_;
};

// How many octets are left in `in` from where it stands; nothing when it
// cannot tell (a pipe, a stream that cannot seek).
std::optional<std::size_t> octets_left(std::istream& in) {
  const std::streampos here = in.tellg();
  if (here < 0) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streampos end = in.tellg();
  in.clear();
  in.seekg(here);
  if (end < here || !in) {
    in.clear();
    return std::nullopt;
  }
  return static_cast<std::size_t>(end - here);
}

// `view` in a copy of its text moved from `from` to `to`.
std::string_view rebased(std::string_view view, const char* from, const char* to) {
  return view.data() == nullptr ? view : std::string_view(to + (view.data() - from), view.size());
}

std::function<void()> opened_for_reading_hook;  // see SetOpenedForReadingHook

}  // namespace

std::function<void()> SetOpenedForReadingHook(std::function<void()> hook) {
  return std::exchange(opened_for_reading_hook, std::move(hook));
}

ReviewPair MakeReviewPair(std::string_view before_rtf, std::string_view after_rtf) {
  const auto lines = std::make_shared<const std::string>(std::string(before_rtf) + std::string(after_rtf));
  const std::string_view both = *lines;
  ReviewPair pair = pair_of(both.substr(0, before_rtf.size()), both.substr(before_rtf.size()));
  pair.Lines = std::shared_ptr<const char>(lines, lines->data());
  return pair;
}

std::optional<LineEndFinder::Line> LineEndFinder::Next(std::string_view text, std::size_t start,
                                                       Input input) {
  if (start >= text.size()) return std::nullopt;
  const std::size_t end = std::min(next_octet(text, start, carriage_return_, '\r'),
                                   next_octet(text, start, line_feed_, '\n'));
  if (end == text.size()) {
    if (input != Input::kComplete) return std::nullopt;
    return Line{end, end};
  }
  if (text[end] == '\n') return Line{end, end + 1};
  if (end + 1 < text.size()) return Line{end, end + (text[end + 1] == '\n' ? 2 : 1)};
  if (input == Input::kOpen) return std::nullopt;
  return Line{end, end + 1};
}

std::size_t ReadOctets(std::istream& in, char* into, std::size_t count, bool& failed) {
  if (failed || count == 0 || in.eof()) return 0;
  in.read(into, static_cast<std::streamsize>(count));
  if (in.bad()) {
    failed = true;
    return 0;
  }
  return static_cast<std::size_t>(in.gcount());
}

BnaLineReader::BnaLineReader(std::istream& in) : in_(in), buffer_(kBnaReadChunk) {}

bool BnaLineReader::fill() {
  position_ = 0;
  end_ = ReadOctets(in_, buffer_.data(), buffer_.size(), failed_);
  line_ends_.Reset();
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
    const std::string_view text(buffer_.data(), end_);
    const auto found = line_ends_.Next(text, position_, LineEndFinder::Input::kOpen);
    // Without an end in this chunk the line goes on in the next, unless the
    // chunk ends with its CR; an LF at the start of the next then belongs to it.
    const std::size_t stop = found ? found->end : text.back() == '\r' ? end_ - 1 : end_;
    line.append(text.substr(position_, stop - position_));
    any = true;
    if (found) {
      position_ = found->next;
      return true;
    }
    position_ = end_;
    if (stop < end_) {
      skip_line_feed_ = true;
      return true;
    }
  }
}

bool ReadBnaPairs(std::istream& in, std::vector<ReviewPair>& pairs, std::string& error,
                  const PairProgress& progress, std::optional<std::string>* unpaired_line) {
  pairs.clear();
  if (unpaired_line) unpaired_line->reset();
  TextBlock text;
  const std::optional<std::size_t> left = octets_left(in);
  // One more octet than the input holds shows its end without a read beyond
  // the block; for an input of unknown size the block starts at one read
  // chunk and doubles as needed.
  text.Reserve(left ? *left + 1 : kBnaReadChunk, 0);
  std::optional<PageMapper> mapper(std::in_place, text.data(), text.capacity());
  TextReader reader(in, text, left.value_or(0) >= kReadAheadSize);
  std::size_t size = 0;
  bool failed = false;
  LineEndFinder line_ends;
  std::size_t line_start = 0;
  std::optional<std::string_view> before;  // a first line, waiting for its partner
  for (;;) {
    const TextReader::Read read = reader.Next(size);
    if (read.size == size && !read.complete && !read.failed) {
      // The input is longer than it said (or could say): every line read so far moves.
      mapper->Stop();
      const TextBlock::Room left_room = text.Reserve(2 * size, size);
      mapper.emplace(text.data() + size, text.capacity() - size);
      const char* from = left_room.get();
      for (ReviewPair& pair : pairs) {
        pair.BeforeRtf = rebased(pair.BeforeRtf, from, text.data());
        pair.AfterRtf = rebased(pair.AfterRtf, from, text.data());
      }
      if (before) before = rebased(*before, from, text.data());
      continue;
    }
    const bool first_read = size == 0;
    size = read.size;
    failed = read.failed;
    using Input = LineEndFinder::Input;
    const Input input = failed ? Input::kBroken : read.complete ? Input::kComplete : Input::kOpen;
    const std::string_view octets(text.data(), size);
    while (const auto line = line_ends.Next(octets, line_start, input)) {
      const std::string_view taken = octets.substr(line_start, line->end - line_start);
      line_start = line->next;
      if (!before) {
        before = taken;
        continue;
      }
      pairs.push_back(pair_of(*before, taken));
      before.reset();
      if (progress) progress(static_cast<int>(pairs.size()));
    }
    if (input != Input::kOpen) break;
    // The pairs of the first piece tell about how many the whole file holds:
    // room for them all at once, instead of growing step by step, filled
    // from its start as the block is.
    if (first_read && line_start > 0) {
      pairs.reserve(pairs.size() * text.capacity() / line_start * 33 / 32 + 16);
      advise_large_pages(pairs.data() + pairs.size(), (pairs.capacity() - pairs.size()) * sizeof(ReviewPair));
    }
  }
  mapper.reset();
  if (failed) {
    error = "reading stopped after " + std::to_string(pairs.size()) + " record pairs";
    // Never a part of a file: the caller would take it for the whole.
    pairs.clear();
    pairs.shrink_to_fit();
    return false;
  }
  if (before && unpaired_line) *unpaired_line = std::string(*before);
  if (!pairs.empty()) {
    const std::shared_ptr<const char> lines = text.Release();
    for (ReviewPair& pair : pairs) pair.Lines = lines;
  }
  return true;
}

BnaFileStream::BnaFileStream() : std::istream(nullptr) {}

BnaFileStream::~BnaFileStream() = default;

bool BnaFileStream::Attach(int descriptor) {
  auto buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(descriptor,
                                                                 std::ios::in | std::ios::binary);
  if (!buffer->is_open()) {
    const int reason = errno;
    ::close(descriptor);
    errno = reason;
    return false;
  }
  buffer_ = std::move(buffer);
  rdbuf(buffer_.get());
  return true;
}

std::string OpenBnaFile(const std::filesystem::path& path, BnaFileStream& in) {
  std::string refusal;
  const int descriptor = OpenRegularFile(path.string(), refusal);
  if (descriptor < 0) return refusal;
  if (opened_for_reading_hook) opened_for_reading_hook();
  // The text is read through the descriptor of the very file tested: a
  // file, or a pipe, put under the name meanwhile is never opened.
  if (!in.Attach(descriptor)) return std::strerror(errno);
  return "";
}

bool ReadBnaFile(const std::filesystem::path& path, std::vector<ReviewPair>& pairs,
                 std::string& error, const PairProgress& progress,
                 std::optional<std::string>* unpaired_line) {
  pairs.clear();
  if (unpaired_line) unpaired_line->reset();
  BnaFileStream in;
  error = OpenBnaFile(path, in);
  if (!error.empty()) return false;
  return ReadBnaPairs(in, pairs, error, progress, unpaired_line);
}

}  // namespace marc::reviewapp
