#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The before-and-after file: two lines per record pair, the record before the
// conversion and then after it, each line a whole RTF document. Only a few
// fixed markers of the RTF are read.
namespace marc::reviewapp {

inline constexpr int kVerdictNone = 0;
inline constexpr int kVerdictOk = 1;
inline constexpr int kVerdictNotOk = 2;

// One record pair of the open file.
struct ReviewPair {
  std::string_view BeforeRtf;   // first line of the pair, as read (held by Lines)
  std::string_view AfterRtf;    // second line, as read (held by Lines)
  std::string ControlNumber;    // from the 001 of AfterRtf; "" when not found
  std::string Lccn;             // from subfield a of the 010 of AfterRtf; "" when not found
  std::string ReviewerComment;  // set by a Not OK vote
  int Verdict = kVerdictNone;
  std::string RecordKind;       // "A" authority, "B" other, "?" no type line
  // The octets BeforeRtf and AfterRtf are in. A file's pairs share one block
  // of them, the file's text as read: a line is never copied on its own, and
  // a copy of a pair shares the block too.
  std::shared_ptr<const char> Lines;
};

// The control number of the 001 display line of `after_rtf`: the text after
// the "\f0" that ends the tag, within 200 characters of "\f1 001 ", without
// blanks at its ends and cut before a "\". "" without the markers.
std::string ControlNumberFromAfterRtf(std::string_view after_rtf);

// The LC control number: subfield a ("?a", the end of "\u8225?a") within 200
// characters of "\f1 010:  ", without blanks at its ends, then cut before a
// "\" (so a blank before the "\" stays). "" without the markers.
std::string LccnFromAfterRtf(std::string_view after_rtf);

// "A" when the 25 characters after "\par Type:", without blanks at their
// ends, begin with a lower-case "z"; "B" otherwise; "?" without the marker.
std::string RecordKindFromBeforeRtf(std::string_view before_rtf);

// A pair as read from the file, holding its own copy of the two lines: no
// verdict, no comment.
ReviewPair MakeReviewPair(std::string_view before_rtf, std::string_view after_rtf);

// Finds the lines of a text that is read in pieces. A line ends at CR LF, at
// a lone CR or at a lone LF; the last line of the input may lack its end.
class LineEndFinder {
 public:
  struct Line {
    std::size_t end;   // where the line's CR or LF is (the text's size for a last line without one)
    std::size_t next;  // where the line after it begins
  };

  // How much of the input a text is.
  enum class Input {
    kOpen,      // what was read so far: more may follow
    kComplete,  // all of it: its last line may lack its end
    kBroken,    // all that was read before a read error: a line still
                // without its end is no line, but a CR last ends one
  };

  // The line that begins at `start` in `text`. Nothing when no line begins
  // there, or while the end cannot be told yet: no CR or LF read, or a CR
  // last of an open input, which an LF may follow. While the calls move
  // forward through one text, the search for CRs and the one for LFs each
  // pass over it once; after the text is moved, or cut at its start, call
  // Reset.
  std::optional<Line> Next(std::string_view text, std::size_t start, Input input);
  void Reset() { carriage_return_ = line_feed_ = 0; }

 private:
  // Where the next CR (LF) is, or where the search for one stopped.
  std::size_t carriage_return_ = 0;
  std::size_t line_feed_ = 0;
};

// How much of a before-and-after file is read at a time: little enough to
// stay in the processor's cache while its lines are found.
inline constexpr std::size_t kBnaReadChunk = std::size_t{1} << 20;

// Reads up to `count` octets of `in` into `into`: how many it got, fewer only
// at the end of the input. A read error sets `failed`; once it is set,
// nothing more is read.
std::size_t ReadOctets(std::istream& in, char* into, std::size_t count, bool& failed);

// Reads the lines of a before-and-after file, as LineEndFinder tells them.
class BnaLineReader {
 public:
  explicit BnaLineReader(std::istream& in);
  // The next line, without its end, into `line`; false at the end of the
  // input or after a read error (see Failed).
  bool Next(std::string& line);
  bool Failed() const { return failed_; }

 private:
  bool fill();

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  LineEndFinder line_ends_;
  bool skip_line_feed_ = false;  // the last line ended at a CR: an LF now belongs to it
  bool failed_ = false;
};

// Called after each pair is read, with the number of pairs read so far.
using PairProgress = std::function<void(int)>;

// Reads every pair of `in` into `pairs` (emptied first). Lines pair up from
// the start; a last line without its partner goes to `unpaired_line` when
// one is given (else it is dropped). False after a read error, with `pairs`
// emptied and `error` saying why. The pairs share one block holding the text
// as read; `progress` comes while a pair's lines are fresh in the cache.
bool ReadBnaPairs(std::istream& in, std::vector<ReviewPair>& pairs, std::string& error,
                  const PairProgress& progress,
                  std::optional<std::string>* unpaired_line = nullptr);

// A before-and-after file open for reading, through the descriptor that
// OpenBnaFile opened and tested: whatever is put under the file's name
// afterwards is never read, nor waited for.
class BnaFileStream : public std::istream {
 public:
  BnaFileStream();
  ~BnaFileStream() override;
  BnaFileStream(const BnaFileStream&) = delete;
  BnaFileStream& operator=(const BnaFileStream&) = delete;

  // Reads from `descriptor`, open for reading, which the stream closes
  // (at once when it cannot take it: false, errno saying why).
  bool Attach(int descriptor);

 private:
  std::unique_ptr<std::streambuf> buffer_;
};

// Opens the file at `path` for reading: "" on success, else why not ("it is a
// folder", "it is not a regular file", or the system's reason). Only a
// regular file is opened: a pipe, whose opening may wait for ever, or a
// device is refused.
std::string OpenBnaFile(const std::filesystem::path& path, BnaFileStream& in);

// ReadBnaPairs from the file at `path`; a file that cannot be opened is an
// error too.
bool ReadBnaFile(const std::filesystem::path& path, std::vector<ReviewPair>& pairs,
                 std::string& error, const PairProgress& progress,
                 std::optional<std::string>* unpaired_line = nullptr);

}  // namespace marc::reviewapp
