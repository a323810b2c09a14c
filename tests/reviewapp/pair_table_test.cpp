#include "reviewapp/pair_table.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "child_process.h"
#include "reviewapp/reviewapp_internal.h"
#include "support/test_support.h"

namespace marc::reviewapp {
namespace {

// The cases fit a window of 200 characters that starts at the marker itself. The marker with its
// blank takes 8, so with 184 fillers the "\f0 " ends at 196 and "123" at 199, inside the window.
// With 187 fillers "\f0 " ends at 199 and just the "1" fits. With 190 only "\f" is left of the
// second marker, which then counts as missing and gives an empty result. A value runs to the next
// backslash or to the end of the text.
TEST(ControlNumberFromAfterRtf, Markers) {
  struct Case {
    const char* name;
    std::string after;
    const char* want;
  };
  const Case kCases[] = {
      {"blank then number then par", R"(x\par  \f1 001 \f0 79021234\par  \f1 003 \f0 DLC)", "79021234"},
      {"inner blanks kept", R"(\par  \f1 001 \f0 n  79021234\par )", "n  79021234"},
      {"no 001 marker", R"(\par  \f1 003 \f0 DLC\par )", ""},
      {"no f0 after marker", R"(\par  \f1 001 n  79021234)", ""},
      {"number at end of line", R"(\f1 001 \f0 ocm12345678)", "ocm12345678"},
      {"value inside the 200", "\\f1 001 " + std::string(184, 'x') + "\\f0 123\\par", "123"},
      {"value cut by the 200", "\\f1 001 " + std::string(187, 'x') + "\\f0 123\\par", "1"},
      {"f0 cut by the 200 window", "\\f1 001 " + std::string(190, 'x') + "\\f0 123\\par", ""},
      {"f0 beyond 200", "\\f1 001 " + std::string(200, 'x') + "\\f0 123\\par", ""},
      {"marker needs its blank", R"(\f1 001\f0 123)", ""},
      {"upper case marker differs", R"(\F1 001 \f0 123)", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ControlNumberFromAfterRtf(c.after), c.want);
  }
}

// The value starts after the "a" subfield mark that follows the 010 marker, with its leading
// blanks dropped and its inner blanks kept. The marker has to match to the blank: "010: :" with
// one blank in place of two gives an empty string, and so does a field that has only subfield z.
TEST(LccnFromAfterRtf, Markers) {
  struct Case {
    const char* name;
    const char* after;
    const char* want;
  };
  const Case kCases[] = {
      // Blanks at the ends go before the cut at "\", so the one before "\par" stays.
      {"inner blanks and one trailing", R"(\par  \f1 010:  : \f0 \u8225?a  n  79021234 \par)",
       "n  79021234 "},
      {"bibliographic", R"(\par  \f1 010:  : \f0 \u8225?a   2004012345\par  \f1 040)",
       "2004012345"},
      {"subfield z only", R"(\par  \f1 010:  : \f0 \u8225?z sh85012345\par )", ""},
      {"no 010", R"(\par  \f1 001 \f0 n  79021234\par )", ""},
      {"one blank after colon", R"(\par  \f1 010: : \f0 \u8225?a 123\par)", ""},
      {"end of line", R"(\f1 010:  : \f0 \u8225?a 85001234)", "85001234"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LccnFromAfterRtf(c.after), c.want);
  }
}

// Three answers are possible: "A" for a lower case z near "Type:", "B" for a type line without
// one, and "?" when there is no type line. In the last case 25 blanks put the z at the 26th
// character after the colon, which is too far, so the answer falls back to "B".
TEST(RecordKindFromBeforeRtf, Markers) {
  struct Case {
    const char* name;
    std::string before;
    const char* want;
  };
  const Case kCases[] = {
      {"authority", R"(\f0 x\par Type:     z  Upd status: a)", "A"},
      {"z right after", R"(\par Type:z)", "A"},
      {"bibliographic", R"(\par Type: a  ELvl: )", "B"},
      {"upper case Z", R"(\par Type:     Z)", "B"},
      {"no type line", R"(\par  \f1 001 \f0 123)", "?"},
      {"blanks only", R"(\par Type:      )", "B"},
      {"z beyond 25", "\\par Type:" + std::string(25, ' ') + "z", "B"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordKindFromBeforeRtf(c.before), c.want);
  }
}

std::vector<std::string> read_lines(const std::string& text) {
  std::istringstream in(text);
  BnaLineReader reader(in);
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  // Next returns false both at the end of the input and on a read error, so this makes sure the
  // loop stopped at a real end. EXPECT rather than ASSERT, because ASSERT cannot be used in a
  // function that returns a value.
  EXPECT_FALSE(reader.Failed());
  return lines;
}

// A line end closes a line and does not open another: "a\r\nb\r\n" gives two lines, not three, and
// a lone "\r\n" gives one empty line where an empty file gives none. CR LF counts once, but LF CR
// counts twice, so "a\n\rb" has an empty line in the middle.
TEST(BnaLineReader, LineEnds) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    Lines want;
  };
  const Case kCases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"last line without end", "a\r\nb", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines count", "\r\n\r\na\r\n", {"", "", "a"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty file", "", {}},
      {"only an end", "\r\n", {""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_lines(c.text), c.want);
  }
}

TEST(BnaLineReader, LinesAcrossReadChunks) {
  // The reader takes 1 MiB at a time: a CR LF split between two chunks is
  // one line end, and a line longer than a chunk comes whole.
  const std::size_t chunk = std::size_t{1} << 20;
  // One octet short of a chunk, so that the CR is the last octet of the first chunk and its LF the
  // first of the second. Were the two taken as separate ends, an extra empty line would follow and
  // the count of 3 below would fail.
  std::string text(chunk - 1, 'x');
  text += "\r\n";
  std::string long_line(chunk * 2 + 5, 'y');
  text += long_line + "\r";
  text += "z";
  const auto lines = read_lines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(chunk - 1, 'x'));
  EXPECT_EQ(lines[1], long_line);
  EXPECT_EQ(lines[2], "z");
}

TEST(ReadBnaPairs, PairsByPosition) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t pairs;
  };
  const Case kCases[] = {
      {"two lines", "b1\r\na1\r\n", 1},
      {"three lines, the last dropped", "b1\r\na1\r\nb2\r\n", 1},
      {"four lines", "b1\r\na1\r\nb2\r\na2", 2},
      {"one line", "b1\r\n", 0},
      {"empty", "", 0},
      {"lf line ends", "b1\na1\n", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    std::vector<ReviewPair> pairs;
    std::string error;
    std::vector<int> progress;
    // A missing partner is no error: the call still returns true and drops the last line. Progress
    // is reported once for each whole pair, so the dropped line must not add a call.
    EXPECT_TRUE(ReadBnaPairs(in, pairs, error, [&](int n) { progress.push_back(n); }));
    EXPECT_EQ(pairs.size(), c.pairs);
    EXPECT_EQ(progress.size(), c.pairs);
  }
}

// Nothing in the text of a line tells whether it is a before or an after, so one stray line at the
// top misplaces all that follow. The five lines here pair as ("", b1) and (a1, b2), and a2 is left
// over.
TEST(ReadBnaPairs, ExtraLineShiftsEveryLaterPair) {
  std::istringstream in("\r\nb1\r\na1\r\nb2\r\na2\r\n");
  std::vector<ReviewPair> pairs;
  std::string error;
  ASSERT_TRUE(ReadBnaPairs(in, pairs, error, {}));
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].BeforeRtf, "");
  EXPECT_EQ(pairs[0].AfterRtf, "b1");
  EXPECT_EQ(pairs[1].BeforeRtf, "a1");
  EXPECT_EQ(pairs[1].AfterRtf, "b2");
}

TEST(ReadBnaPairs, LastLineWithoutPartnerIsHandedBack) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t pairs;
    std::optional<std::string> unpaired;
  };
  const Case kCases[] = {
      {"even", "b1\r\na1\r\n", 1, std::nullopt},
      {"odd", "b1\r\na1\r\nlast\r\n", 1, "last"},
      {"odd without a line end", "b1\r\na1\r\nlast", 1, "last"},
      {"an empty last line", "b1\r\na1\r\n\r\n", 1, ""},
      {"one line", "only\r\n", 0, "only"},
      {"empty file", "", 0, std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    std::vector<ReviewPair> pairs;
    std::string error;
    // Preset so that the even and empty cases show that the call clears an old value instead of
    // leaving it. An empty last line comes back as an empty string, which differs from nullopt,
    // where no line was left over.
    std::optional<std::string> unpaired = "stale";
    ASSERT_TRUE(ReadBnaPairs(in, pairs, error, {}, &unpaired));
    EXPECT_EQ(pairs.size(), c.pairs);
    EXPECT_EQ(unpaired, c.unpaired);
  }
}

// A stream that fails after handing out `good` octets.
class FailingBuffer : public std::streambuf {
 public:
  // No get area is set, so each read goes through the overrides below and the failure comes at
  // exactly the octet asked for.
  FailingBuffer(std::string text, std::size_t good) : text_(std::move(text)), good_(good) {}

 protected:
  // When uflow throws part way, the exception leaves before `given` is returned. The caller then
  // has no count for the octets already copied, so the whole request is lost, not just its tail.
  std::streamsize xsgetn(char* out, std::streamsize count) override {
    std::streamsize given = 0;
    while (given < count) {
      const int_type c = uflow();
      if (traits_type::eq_int_type(c, traits_type::eof())) break;
      out[given++] = traits_type::to_char_type(c);
    }
    return given;
  }
  // The limit is tested before the end of the text, so with `good` equal to the text's size the
  // stream fails instead of ending. at_ does not move here, so a repeated read fails at the same
  // place.
  int_type underflow() override {
    if (at_ >= good_) throw std::ios_base::failure("device error");
    return at_ < text_.size() ? traits_type::to_int_type(text_[at_]) : traits_type::eof();
  }
  int_type uflow() override {
    const int_type c = underflow();
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++at_;
    return c;
  }

 private:
  std::string text_;
  std::size_t good_;
  std::size_t at_ = 0;
};

TEST(ReadBnaPairs, FailurePartWayGivesNoPairs) {
  // Twelve octets hold the first pair and the line b2, yet the expected message counts 0 pairs.
  // The failure falls within the first large read, whose octets are lost with it.
  FailingBuffer buffer("b1\r\na1\r\nb2\r\na2\r\nb3\r\na3\r\n", 12);
  std::istream in(&buffer);
  std::vector<ReviewPair> pairs;
  std::string error;
  EXPECT_FALSE(ReadBnaPairs(in, pairs, error, {}));
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(error, "reading stopped after 0 record pairs");
}

TEST(ReadBnaFile, FixtureOfFourPairs) {
  std::vector<ReviewPair> pairs;
  std::string error;
  ASSERT_TRUE(ReadBnaFile(marc::testing::TestDataDir() / "four_pairs.bna", pairs, error, {}));
  ASSERT_EQ(pairs.size(), 4u);
  struct Want {
    const char* control_number;
    const char* lccn;
    const char* kind;
  };
  const Want kWant[] = {
      {"n  79021234", "n  79021234 ", "A"},  // Dvořák
      {"000112648", "2004012345", "B"},      // Smetana, Má vlast
      {"n  80036674", "n  80036674 ", "A"},  // García Lorca
      {"000128486", "2009345678", "B"},      // García Márquez
  };
  // Control number and LCCN are compared apart because they differ even within one record: the
  // authority records keep a trailing blank in the LCCN, and the bibliographic ones have two
  // unrelated numbers. Verdict and comment must start out unset, since the file supplies only the
  // two texts.
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pairs[i].ControlNumber, kWant[i].control_number);
    EXPECT_EQ(pairs[i].Lccn, kWant[i].lccn);
    EXPECT_EQ(pairs[i].RecordKind, kWant[i].kind);
    EXPECT_EQ(pairs[i].Verdict, kVerdictNone);
    EXPECT_EQ(pairs[i].ReviewerComment, "");
  }
  EXPECT_NE(pairs[0].BeforeRtf.find(R"(Dvo\u345?\u225?k, Anton\u237?n,)"), std::string::npos);
}

TEST(ReadBnaFile, MissingFileAndFolderAreErrors) {
  marc::testing::TempDir dir;
  std::vector<ReviewPair> pairs;
  std::string error;
  EXPECT_FALSE(ReadBnaFile(dir.path() / "none.bna", pairs, error, {}));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(ReadBnaFile(dir.path(), pairs, error, {}));
  EXPECT_EQ(error, "it is a folder");
}

// What another program puts under the name of a file being read, between
// the test of the file and the read of its text, and whether the system
// shows a process's descriptors as files (/proc).
struct NameTaken {
  const char* name;
  bool pipe;  // else another regular file
  bool without_proc;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes. It has to stay in the same namespace as NameTaken.
void PrintTo(const NameTaken& c, std::ostream* os) { *os << c.name; }

const NameTaken kNamesTaken[] = {
    {"Pipe", true, false},
    {"OtherFile", false, false},
    {"PipeWithoutProc", true, true},
    {"OtherFileWithoutProc", false, true},
};

// The leading :: is needed, as marc::testing hides GoogleTest's namespace for code inside marc.
class ReadBnaFileNameTaken : public ::testing::TestWithParam<NameTaken> {};

// The names become part of the test names, where GoogleTest takes no blanks or punctuation, hence
// the run-together words in kNamesTaken.
INSTANTIATE_TEST_SUITE_P(All, ReadBnaFileNameTaken, ::testing::ValuesIn(kNamesTaken),
                         [](const auto& p) { return std::string(p.param.name); });

// The file tested is the file read, through the descriptor it was tested
// by: whatever is put under its name in between is neither read nor waited
// for (a pipe without a writer would be waited for for ever), with or
// without /proc.
TEST_P(ReadBnaFileNameTaken, ReadsTheFileItTested) {
  namespace fs = std::filesystem;
  const NameTaken& c = GetParam();
  // Has to differ from 0 and 1, the child's codes for a right and a wrong read, so that the parent
  // can tell a skipped case from a failed one.
  constexpr int kNoNamespace = 4;
  marc::testing::TempDir dir;
  const fs::path path = dir.path() / "records.bna";
  marc::testing::WriteFileBytes(path, "b1\r\na1\r\nb2\r\na2\r\n");
  // In a process of its own, which is ended if it waits; without /proc in a
  // mount namespace of its own, where an empty folder takes its place.
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    if (c.without_proc) {
      // A mount namespace alone needs privileges; an ordinary user may get one together with a new
      // user namespace, so that is tried second. The system grants a new user namespace only to a
      // process with a single thread, which a freshly forked child is.
      if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        ::_exit(kNoNamespace);
      // The mounts are made private first, or the tmpfs over /proc could spread to the rest of the
      // system. The look for /proc/self confirms that the real /proc is covered.
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0 || fs::exists("/proc/self"))
        ::_exit(kNoNamespace);
    }
    // Set in the child, so the parent and the tests after it do not get the hook.
    SetOpenedForReadingHook([&] {
      const fs::path other = dir.path() / "other";
      if (c.pipe)
        ::mkfifo(other.c_str(), 0600);
      else
        marc::testing::WriteFileBytes(other, "b9\r\na9\r\n");
      // Rename replaces the name in one step, while the first file lives on through the descriptor
      // that is already open. A reader that opened the name again would get the pipe or the b9 and
      // a9 lines. The latter make one pair, not two, so the child would exit with 1.
      fs::rename(other, path);
    });
    std::vector<ReviewPair> pairs;
    std::string error;
    const bool read = ReadBnaFile(path, pairs, error, {});
    ::_exit(read && pairs.size() == 2 && pairs[1].BeforeRtf == "b2" && pairs[1].AfterRtf == "a2" ? 0
                                                                                              : 1);
  }
  // Filled in by WaitForChild and read with the W macros; the exit code means something only if
  // WIFEXITED holds, so that is tested first each time.
  int status = 0;
  if (!testing::WaitForChild(reader, std::chrono::seconds(10), status))
    FAIL() << "the read still waited after 10 seconds";
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace)
    GTEST_SKIP() << "no mount namespace of its own to be had";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // For the pipe this proves that the hook ran and the name was taken over; otherwise the read
  // could have succeeded simply because nothing had changed.
  EXPECT_TRUE(c.pipe ? fs::is_fifo(path) : fs::is_regular_file(path));
}

// --- Lines found in a text read in pieces ---

std::vector<std::string> lines_of(std::string_view text, LineEndFinder::Input input) {
  LineEndFinder finder;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each result has two positions: `end`, where the line's text stops, and `next`, where the
  // following line starts. They are 2 apart for CR LF, 1 for a lone CR or LF, and the octets
  // between them are left out of the line.
  while (const auto line = finder.Next(text, start, input)) {
    lines.emplace_back(text.substr(start, line->end - start));
    start = line->next;
  }
  return lines;
}

TEST(LineEndFinder, WhatTheInputSoFarTells) {
  using Input = LineEndFinder::Input;
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    Input input;
    Lines want;
  };
  // The three inputs differ only in how they treat the tail. Open holds back both an unended line
  // and a CR in last place, since more text could change either. Complete gives out both. Broken
  // gives out the line ended by the CR but not the unended one, which may have been cut short.
  const Case kCases[] = {
      {"open: a line without its end may go on", "a\r\nb", Input::kOpen, {"a"}},
      {"complete: the last line lacks its end", "a\r\nb", Input::kComplete, {"a", "b"}},
      {"broken: a line without its end is no line", "a\r\nb", Input::kBroken, {"a"}},
      {"open: an LF may follow a CR last", "a\r", Input::kOpen, {}},
      {"complete: a CR last ends the line", "a\r", Input::kComplete, {"a"}},
      {"broken: a CR last ends the line", "a\r", Input::kBroken, {"a"}},
      {"LF then CR are two ends", "a\n\rb\r\n", Input::kOpen, {"a", "", "b"}},
      {"lone ends of either kind", "a\rb\nc\r\n\r\n", Input::kComplete, {"a", "b", "c", ""}},
      {"empty", "", Input::kComplete, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lines_of(c.text, c.input), c.want);
  }
}

// The finder remembers where it looked: the same lines come out however the
// text arrives, one octet or many at a time.
TEST(LineEndFinder, SameLinesWhateverPiecesTheTextComesIn) {
  // The run "\r\r\n\n\n" is the hard part: the first CR ends "four", then CR LF, LF and LF each
  // end an empty line, which makes the three empty strings in `want`.
  const std::string text = "one\r\ntwo\nthree\rfour\r\r\n\n\nlast";
  const std::vector<std::string> want = {"one", "two", "three", "four", "", "", "", "last"};
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    SCOPED_TRACE(piece);
    // One finder and one `start` serve all the growing views of a text, as its memory of where it
    // looked is what is tested. With pieces of 4 the first view is "one\r" and yields nothing,
    // because an LF may follow; the second, "one\r\ntw", yields "one" and moves `start` to 5.
    LineEndFinder finder;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop has no condition of its own, because the full text must be handled once, as
    // complete input, before the break below. The min keeps the last step from running past the
    // end.
    for (std::size_t size = std::min(piece, text.size());; size = std::min(size + piece, text.size())) {
      const std::string_view read = std::string_view(text).substr(0, size);
      const auto input = size == text.size() ? LineEndFinder::Input::kComplete : LineEndFinder::Input::kOpen;
      while (const auto line = finder.Next(read, start, input)) {
        lines.emplace_back(read.substr(start, line->end - start));
        start = line->next;
      }
      if (size == text.size()) break;
    }
    EXPECT_EQ(lines, want);
  }
}

// --- The table's lines ---

TEST(ReadBnaPairs, PairsPointIntoOneBlockOfTheText) {
  std::istringstream in("b1\r\na1\r\nb2\na2\r\n");
  std::vector<ReviewPair> pairs;
  std::string error;
  ASSERT_TRUE(ReadBnaPairs(in, pairs, error, {}));
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_NE(pairs[0].Lines, nullptr);
  EXPECT_EQ(pairs[0].Lines, pairs[1].Lines);
  // The text as it was read, line ends and all.
  EXPECT_EQ(std::string_view(pairs[0].Lines.get(), 15), "b1\r\na1\r\nb2\na2\r\n");
  // Offset 11 is 4 octets for "b1\r\n", 4 for "a1\r\n" and 3 for "b2\n". Equal addresses, not just
  // equal text, show that the line was not copied.
  EXPECT_EQ(pairs[1].AfterRtf.data(), pairs[0].Lines.get() + 11);
  // A copy of a pair keeps its lines when the table is gone.
  const ReviewPair kept = pairs[1];
  pairs.clear();
  pairs.shrink_to_fit();
  EXPECT_EQ(kept.BeforeRtf, "b2");
  EXPECT_EQ(kept.AfterRtf, "a2");
}

TEST(MakeReviewPair, HoldsItsOwnCopyOfTheLines) {
  std::string before = R"(\par Type:     z)";
  std::string after = R"(\f1 001 \f0 n  79021234\par)";
  const ReviewPair pair = MakeReviewPair(before, after);
  // Overwriting at the same length and then releasing the other string would show up in the pair
  // if it still pointed into the caller's strings.
  before.assign(before.size(), 'x');
  after.clear();
  after.shrink_to_fit();
  EXPECT_EQ(pair.BeforeRtf, R"(\par Type:     z)");
  EXPECT_EQ(pair.AfterRtf, R"(\f1 001 \f0 n  79021234\par)");
  EXPECT_EQ(pair.ControlNumber, "n  79021234");
  EXPECT_EQ(pair.RecordKind, "A");
}

// A file made of lines the test knows, each ended as `ends` has it in turn.
struct MadeFile {
  std::string text;
  std::vector<std::string> lines;
};

// The text stops at the first line that reaches `least_size`, so it may be longer by up to a line.
// Each line carries its number, so a lost or swapped line cannot pass for another. Each also
// starts with "{", so a CR end is never followed by an LF that would join it.
MadeFile made_file(std::size_t least_size, const std::vector<std::string>& ends) {
  MadeFile file;
  for (std::size_t i = 0; file.text.size() < least_size; ++i) {
    // Lines of about 1.5 KB, some far longer than a read chunk.
    std::string line = "{\\rtf1 line " + std::to_string(i) + " " +
                       std::string(i % 997 == 5 ? 1'500'000 : 1'400 + i % 300, static_cast<char>('a' + i % 26)) + "}";
    // The line is added to the text before it is moved into the list, after which it can no longer
    // be relied on.
    file.text += line + ends[i % ends.size()];
    file.lines.push_back(std::move(line));
  }
  return file;
}

void expect_lines(const std::vector<ReviewPair>& pairs, const std::optional<std::string>& unpaired,
                  const MadeFile& file) {
  ASSERT_EQ(pairs.size(), file.lines.size() / 2);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // ASSERT stops at the first wrong pair, as one shifted line would otherwise report thousands
    // of long mismatches. It leaves only this function, and the calling test goes on.
    ASSERT_EQ(pairs[i].BeforeRtf, file.lines[2 * i]) << "pair " << i + 1;
    ASSERT_EQ(pairs[i].AfterRtf, file.lines[2 * i + 1]) << "pair " << i + 1;
  }
  if (file.lines.size() % 2 == 1) {
    EXPECT_EQ(unpaired, file.lines.back());
  } else {
    EXPECT_EQ(unpaired, std::nullopt);
  }
}

// A large file is read on a thread of its own while its lines are taken.
TEST(ReadBnaFile, LargeFileReadAhead) {
  marc::testing::TempDir dir;
  const MadeFile file = made_file(std::size_t{20} << 20, {"\r\n", "\n", "\r\n", "\r"});
  marc::testing::WriteFileBytes(dir.path() / "large.bna", file.text);
  std::vector<ReviewPair> pairs;
  std::string error;
  std::optional<std::string> unpaired;
  int progress_calls = 0;
  // The counter goes up inside the comparison, so the calls have to bring 1, 2, 3 and so on
  // without gaps or repeats. The total is compared with the number of pairs afterwards.
  ASSERT_TRUE(ReadBnaFile(dir.path() / "large.bna", pairs, error, [&](int n) { EXPECT_EQ(n, ++progress_calls); },
                          &unpaired));
  expect_lines(pairs, unpaired, file);
  EXPECT_EQ(progress_calls, static_cast<int>(file.lines.size() / 2));
}

// A stream that gives `text` and tells its size as `told` (nothing when it
// cannot seek at all).
class StreamOfTold : public std::streambuf {
 public:
  StreamOfTold(std::string text, std::optional<std::size_t> told) : text_(std::move(text)), told_(told) {
    // The get area points into text_, the member, not the parameter that was moved from. text_
    // must therefore stay unchanged while the stream is in use.
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Only a seek from the end uses the told size: with 17 MiB told, a seek to the end answers 17
  // MiB though more text follows. Moves from the start or the current place are true, and reading
  // runs on to the real end. A target outside the text fails, so a told size above the real one
  // could not be reached.
  pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode) override {
    if (!told_) return pos_type(off_type(-1));
    const off_type here = gptr() - eback();
    const off_type to = way == std::ios_base::beg   ? offset
                        : way == std::ios_base::cur ? here + offset
                                                    : static_cast<off_type>(*told_) + offset;
    if (to < 0 || to > static_cast<off_type>(text_.size())) return pos_type(off_type(-1));
    setg(eback(), eback() + to, egptr());
    return pos_type(to);
  }
  // The base class's seekpos always fails, so without this a seek back to a saved position would
  // not work.
  pos_type seekpos(pos_type to, std::ios_base::openmode which) override {
    return seekoff(off_type(to), std::ios_base::beg, which);
  }

 private:
  std::string text_;
  std::optional<std::size_t> told_;
};

TEST(ReadBnaPairs, InputLongerThanItSaysOrOfUnknownSize) {
  struct Case {
    const char* name;
    std::size_t size;
    std::optional<std::size_t> told;
  };
  // The told sizes are 3 MiB short of the text, and the last two cases tell none. All four must
  // still yield every line, so the size may serve as a hint but not as the place to stop.
  const Case kCases[] = {
      {"grew while read ahead", std::size_t{20} << 20, std::size_t{17} << 20},
      {"grew while read", std::size_t{5} << 20, std::size_t{2} << 20},
      {"cannot seek", std::size_t{5} << 20, std::nullopt},
      {"cannot seek, grows past the read-ahead size", std::size_t{20} << 20, std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const MadeFile file = made_file(c.size, {"\r\n", "\r", "\n"});
    StreamOfTold buffer(file.text, c.told);
    std::istream in(&buffer);
    std::vector<ReviewPair> pairs;
    std::string error;
    std::optional<std::string> unpaired;
    ASSERT_TRUE(ReadBnaPairs(in, pairs, error, {}, &unpaired));
    expect_lines(pairs, unpaired, file);
  }
}

// A read error right after a line ended by a CR: the CR ends it, as when the
// lines were read one by one, so the message counts its pair.
TEST(ReadBnaPairs, FailureAfterALineEndedByCrCountsItsPair) {
  const std::size_t chunk = std::size_t{1} << 20;
  std::string text = "b1\r\n";
  // Fills the first chunk exactly: 4 octets for "b1\r\n", then the a's, with the CR as the chunk's
  // last octet. The stream fails 3 octets into the second chunk, before it can be known whether an
  // LF follows. The CR still ends the line, so the message counts 1 pair although no pairs are
  // handed back.
  text += std::string(chunk - text.size() - 1, 'a') + "\r";
  text += "b2\r\na2\r\n";
  FailingBuffer buffer(text, chunk + 3);
  std::istream in(&buffer);
  std::vector<ReviewPair> pairs;
  std::string error;
  EXPECT_FALSE(ReadBnaPairs(in, pairs, error, {}));
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(error, "reading stopped after 1 record pairs");
}

}  // namespace
}  // namespace marc::reviewapp
