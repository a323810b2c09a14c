// Everything a review shows and writes, for a set of generated files, held
// against a record of the same made by the program as it was before its
// table of pairs kept a file's lines in one block: loading, the markers of
// each pair, the search (its hits, result files and progress), the window's
// every caption, message and question through votes and comments, and the
// files a finish writes. A change inside any of them that shows anywhere
// shows here.
//
// The record is tests/reviewapp/data/review_observables.txt. It was made by
// running this test with TALLYGLASS_RECORD_OBSERVABLES set to a file to write
// instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reviewapp/bna_format.h"
#include "reviewapp/pair_table.h"
#include "reviewapp/review_core.h"
#include "reviewapp/search.h"
#include "support/test_support.h"
#include "util/yield.h"

namespace marc::reviewapp {
namespace {

namespace fs = std::filesystem;
using marc::testing::FixedClock;
using marc::testing::ReadFileBytes;
using marc::testing::ScopedYieldHook;
using marc::testing::SteppingClock;
using marc::testing::TempDir;
using marc::testing::TempSettingsFolder;
using marc::testing::TestDataDir;
using marc::testing::WriteFileBytes;

// Digits are filled from the last place backwards and the text is 16 characters long whatever the
// value, so shown() can take the last two digits of an octet with substr(14): 0x0D gives
// "000000000000000d" and from it "<0d>".
std::string hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

// A text as the record shows it: its length, a hash of it, and its start
// with line ends and other octets outside printable ASCII made visible.
std::string shown(std::string_view text) {
  std::uint64_t hash = 1469598103934665603u;
  for (const char c : text) {
    // Plain char may be signed; without the cast an octet above 0x7F would be sign-extended and
    // flip the upper bits of the hash as well, and the record would depend on the platform.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211u;
  }
  std::string start;
  // Just the first 32 octets are spelled out. A change further on still shows, since the length
  // and the hash cover the whole text.
  for (const char c : text.substr(0, 32)) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet >= 0x20 && octet < 0x7F) {
      start += c;
    } else {
      start += "<" + hex(octet).substr(14) + ">";
    }
  }
  return "[" + std::to_string(text.size()) + " " + hex(hash) + "] " + start;
}

// The window: writes down all it is told, and answers every question from a
// fixed sequence.
class RecordingView : public ReviewView {
 public:
  // The log is held by reference and must outlive the view. The two paths are copies, and the
  // folder must not be empty, as without_folder() would then find a match at every step and not
  // end.
  RecordingView(std::vector<std::string>& log, std::string file, std::string folder)
      : log_(log), file_(std::move(file)), folder_(std::move(folder)) {}

  // A queue of answers for AskSearch(), taken from the front, each used once.
  std::vector<SearchRequest> searches;
  // Given to the question whether a file found should be opened now, in place of the fixed
  // sequence. With kNo a search leaves the review going on.
  Answer found_answer = Answer::kNo;

  void ShowMessage(std::string_view message, std::string_view title) override {
    write("message " + std::string(title) + "|" + shown(without_folder(message)));
  }
  Answer Ask(std::string_view question, Buttons buttons, std::string_view title) override {
    // The sequence moves on by one for each question, also when the answer is replaced below, so a
    // question more or less shifts the answers to all later ones.
    Answer answer = kAnswers[answers_++ % std::size(kAnswers)];
    if (question.find("Do you wish to open this file now?") != std::string_view::npos) answer = found_answer;
    // A box with just Yes and No cannot be cancelled, so the third answer of the sequence becomes
    // No there.
    if (buttons == Buttons::kYesNo && answer == Answer::kCancel) answer = Answer::kNo;
    write("question " + std::string(title) + "|" + shown(without_folder(question)) + " -> " +
          std::to_string(static_cast<int>(answer)));
    return answer;
  }
  std::optional<std::string> AskForText(std::string_view title, std::string_view prompt,
                                        std::string_view) override {
    // Taken in turn: a plain number, no number, one below the first pair, one beyond the last pair
    // of any file made here, and one with blanks around it.
    static constexpr const char* kTexts[] = {"2", "abc", "0", "99999", "1", " 3 "};
    const std::string answer = kTexts[texts_++ % std::size(kTexts)];
    write("input " + std::string(title) + "|" + shown(prompt) + " -> " + answer);
    return answer;
  }
  std::optional<std::string> ChooseFileToOpen(std::string_view, std::string_view, std::string_view) override {
    write("open dialog");
    return file_;
  }
  void ShowOptions(OptionsOpening opening) override {
    write("options " + std::to_string(static_cast<int>(opening)));
  }
  void CloseOptions() override { write("options closed"); }
  std::optional<SearchRequest> AskSearch(const SearchRequest& shown_request) override {
    // The request passed in is what the dialog would open with, so the log also shows what is
    // carried over from one search to the next.
    write("search dialog " + shown_request.tags + "|" + shown_request.subfield_code + "|" + shown_request.text);
    if (searches.empty()) return std::nullopt;
    const SearchRequest request = searches.front();
    searches.erase(searches.begin());
    return request;
  }
  void WaitForMail(MailProgress&) override { write("mail"); }
  void SetCaption(std::string_view caption) override { write("caption " + shown(caption)); }
  void SetStatus(std::string_view status) override { write("status " + std::string(status)); }
  void SetComment(std::string_view comment) override { write("comment " + shown(comment)); }
  void ShowPair(std::string_view before, std::string_view after) override {
    write("pair " + shown(before) + " / " + shown(after));
  }
  void ClearPanes() override { write("panes cleared"); }
  void SetPairCommandsEnabled(bool enabled) override { write(enabled ? "commands on" : "commands off"); }
  void SetNavigationCaptions(std::string_view next, std::string_view previous) override {
    write("navigation " + std::string(next) + "|" + std::string(previous));
  }
  void PlaceControls(const WindowLayout&) override { write("layout"); }
  void ShowMaximized() override { write("maximized"); }
  bool IsMaximized() const override { return false; }
  void EndProgram() override { write("program ends"); }

 private:
  static constexpr Answer kAnswers[] = {Answer::kYes, Answer::kNo, Answer::kCancel, Answer::kNo};

  void write(const std::string& line) { log_.push_back("  " + line); }

  // The texts name files in the work folder, whose name differs on every run.
  std::string without_folder(std::string_view text) const {
    // Has to be done before shown(), whose length and hash would otherwise take in the folder's
    // name. With the folder "/tmp/a1", the text "/tmp/a1/reports" becomes "<work>/reports".
    std::string rest(text);
    for (std::size_t at = rest.find(folder_); at != std::string::npos; at = rest.find(folder_, at))
      rest.replace(at, folder_.size(), "<work>");
    return rest;
  }

  std::vector<std::string>& log_;
  std::string file_;
  std::string folder_;
  std::size_t answers_ = 0;
  std::size_t texts_ = 0;
};

// --- The files ---

// A record line of the before-and-after form, with the markers the program
// reads (or, now and then, without them) and fields of words, escapes and
// markup inside words.
std::string record_line(std::mt19937& random, bool after) {
  static constexpr const char* kWords[] = {
      "Dvo\\u345?\\u225?k,", "Anton\\u237?n,", "Symfonie", "1893", "moll", "Sym{\\b fon}ie", "Sym\\plain fonie",
      "\\u83?metana,", "M\\'e1", "vlast", "Praha", "GARC\\u205?A", "Lorca,", "\\u8490?ing", "20\\u48?5",
      "soledad", "Stra\\u-33?e", "\\u1506?\\u1490?\\u1504?\\u1493?\\u1503?", "p.", "ill.", "\\u8225?c"};
  std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> count(1, 6);
  // Each draw moves the one generator that all files share. A draw added, dropped or moved here
  // changes this line and all lines made after it, and the record has to be made again.
  const bool authority = random() % 3 == 0;
  std::string line =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial Unicode MS;}{\\f1\\fmodern Courier New;}}"
      "\\pard\\plain\\f0\\fs20 \\f1\\fs20 LDR \\f0 00000c";
  // Either ending has 18 characters, which with the "00000c" before it makes a leader of 24.
  line += authority ? "z  a2200000n  4500" : "am a2200000 a 4500";
  // Type, 001 and 010 are left out independently, in about one line of eight, eight and four, so
  // lines occur that lack one, two or all of these markers.
  if (random() % 8 != 0) line += std::string("\\par Type:     ") + (authority ? "z" : "a") + "  ELvl: n";
  line += "\\f0";
  if (random() % 8 != 0) line += "\\par  \\f1 001 \\f0 " + std::to_string(79000000 + random() % 1000);
  if (random() % 4 != 0) {
    line += "\\par  \\f1 010:  : \\f0 \\u8225?a ";
    line += authority ? "n  " + std::to_string(80000000 + random() % 1000) + " " : "  2004012345";
  }
  for (int field = count(random); field > 0; --field) {
    static constexpr const char* kTags[] = {"100:1 ", "245:10", "260:  ", "300:  ", "500:  ", "650: 0",
                                            "700:1 ", "880:10"};
    line += "\\par  \\f1 " + std::string(kTags[random() % std::size(kTags)]) + ": \\f0 ";
    // count() gives 1 to 6, so halving and adding one gives 1 to 4 subfields: 1 becomes 1, 6
    // becomes 4.
    for (int subfield = count(random) / 2 + 1; subfield > 0; --subfield) {
      line += "\\u8225?" + std::string(1, "abcde6"[random() % 6]) + " ";
      for (int w = count(random); w > 0; --w) line += std::string(kWords[word(random)]) + " ";
    }
    // For a line of the before kind the test stops at its first half and draws nothing. The word
    // "author." comes from nowhere else in these lines, so a search for it can match the after
    // side alone.
    if (after && random() % 3 == 0) line += "\\u8225?e author.";
  }
  return line + "\\par }";
}

// The ends are used in turn, starting again after the last, so there must be at least one. With
// CRLF, LF and CR the fourth line ends in CRLF again. Without last_end the final line is left
// open.
std::string joined(const std::vector<std::string>& lines, const std::vector<std::string>& ends,
                   bool last_end = true) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || last_end) text += ends[i % ends.size()];
  }
  return text;
}

std::vector<std::string> record_lines(std::mt19937& random, int pairs) {
  std::vector<std::string> lines;
  for (int pair = 0; pair < pairs; ++pair) {
    // The two lines are drawn separately and share just their form: kind, control number and
    // fields may differ within one pair.
    lines.push_back(record_line(random, false));
    lines.push_back(record_line(random, true));
  }
  return lines;
}

// The files, by name, each made the same way on every run.
std::vector<std::pair<std::string, std::string>> made_files() {
  // One generator runs through all the files in order. A new file belongs at the end of the list:
  // placed earlier it would change the content of those made after it, and the seeds their reviews
  // get in observables().
  std::mt19937 random(1402);
  std::vector<std::pair<std::string, std::string>> files;
  files.emplace_back("four_pairs.bna", ReadFileBytes(TestDataDir() / "four_pairs.bna"));
  files.emplace_back("records.bna", joined(record_lines(random, 14), {"\r\n"}));
  files.emplace_back("mixed_ends.bna", joined(record_lines(random, 9), {"\r\n", "\n", "\r"}, false));
  std::vector<std::string> odd = record_lines(random, 5);
  odd.push_back(record_line(random, false));
  files.emplace_back("unpaired_last.bna", joined(odd, {"\r\n"}));
  std::vector<std::string> shifted = record_lines(random, 6);
  // The empty line moves every before line to an even place and every after line to an odd one,
  // and makes the count odd, 13 in all.
  shifted.insert(shifted.begin(), "");
  files.emplace_back("shifted.bna", joined(shifted, {"\r\n"}));
  // Lines longer than a read chunk, and line ends on either side of one.
  std::vector<std::string> long_lines = record_lines(random, 3);
  const std::size_t chunk = std::size_t{1} << 20;  // what the program reads at a time
  // The word stands after more than a whole chunk of filler, so a search finds it only if the line
  // is put together across reads.
  long_lines.push_back("{\\rtf1 " + std::string(chunk + 1000, 'x') + " Symfonie}");
  std::size_t size = 0;
  for (const std::string& line : long_lines) size += line.size() + 2;
  // The line has 7 characters before the filler and 1 after it, and CRLF adds 2, which is the 10
  // taken off: 7 + (2 * chunk - size - 10) + 1 + 2 = 2 * chunk - size. Added to the size so far,
  // that is exactly two chunks. The lines before must leave room for this, as the subtraction is
  // unsigned.
  long_lines.push_back("{\\rtf1 " + std::string(2 * chunk - size - 10, 'y') + "}");  // its LF ends the second chunk
  for (const std::string& line : record_lines(random, 3)) long_lines.push_back(line);
  files.emplace_back("long_lines.bna", joined(long_lines, {"\r\n"}));
  // The first line's CR is the last octet of the first chunk, its LF the first of the next.
  std::vector<std::string> cr_at_chunk = {"{\\rtf1 " + std::string(chunk - 9, 'z') + "}"};
  for (const std::string& line : record_lines(random, 2)) cr_at_chunk.push_back(line);
  files.emplace_back("cr_at_chunk.bna", joined(cr_at_chunk, {"\r\n", "\r", "\n"}));
  std::vector<std::string> nul = record_lines(random, 3);
  // Index 40 lies within the font table that every made line starts with, so it exists whatever
  // was drawn, and the line keeps its length.
  nul[2][40] = '\0';
  files.emplace_back("nul_in_line_3.bna", joined(nul, {"\r\n"}));
  std::vector<std::string> not_rtf = record_lines(random, 3);
  not_rtf[3] = "hello";
  files.emplace_back("not_rtf_line_4.bna", joined(not_rtf, {"\r\n"}));
  files.emplace_back("one_line.bna", record_line(random, false) + "\r\n");
  files.emplace_back("lf_only_two_lines.bna", joined(record_lines(random, 1), {"\n"}));
  files.emplace_back("empty.bna", "");
  return files;
}

const SearchRequest kSearches[] = {
    {"", "", "79000"},
    {"", "", "dvorak"},
    {"", "", "Dvo\xC5\x99\xC3\xA1k"},
    {"", "", "SYMFONIE"},
    {"", "", "par"},
    {"", "", "p."},
    {"", "", "2004012345"},
    {"", "", "king"},
    {"", "", "\xD7\xA2\xD7\x92"},
    {"", "a", "smetana"},
    {"", "e", "AUTHOR."},
    {"", "c", "1893"},
    {"245", "", "vlast"},
    {"6xx 245", "", "moll"},
    {"X00", "d", "lorca"},
    {"1xx 7xx", "a", "garc\xC3\xAD" "a"},
};

// --- What is recorded ---

void record_read(const fs::path& file, std::vector<std::string>& log) {
  std::vector<ReviewPair> pairs;
  std::string error;
  std::optional<std::string> unpaired;
  int progress = 0;
  // The callback counts the calls and ignores what they pass. The pairs are written down whatever
  // the result, so what a failed read leaves behind is recorded as well.
  const bool read = ReadBnaFile(file, pairs, error, [&](int) { ++progress; }, &unpaired);
  log.push_back(" read " + std::to_string(read) + " error '" + error + "' pairs " + std::to_string(pairs.size()) +
                " progress " + std::to_string(progress) + " unpaired " + (unpaired ? shown(*unpaired) : "none"));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const ReviewPair& pair = pairs[i];
    log.push_back("  " + std::to_string(i + 1) + " number '" + pair.ControlNumber + "' lccn '" + pair.Lccn +
                  "' kind " + pair.RecordKind + " " + shown(pair.BeforeRtf) + " | " + shown(pair.AfterRtf));
  }
  log.push_back("  reason '" + NotBeforeAndAfterReason(pairs, unpaired) + "'");
}

void record_searches(const fs::path& file, const fs::path& folder, std::vector<std::string>& log) {
  for (const SearchRequest& request : kSearches) {
    SearchTerms terms;
    // An empty answer means the input was accepted and the terms are filled in.
    EXPECT_EQ(ValidateSearchInput(request, terms), "");
    std::string progress;
    const SearchOutcome outcome =
        SearchBnaFile(file.string(), terms, folder.string() + "/", [&](int read, int hits) {
          // All progress calls of a search go into one text, such as "1,0;2,1;", so their number,
          // order and values are all held by one hash.
          progress += std::to_string(read) + "," + std::to_string(hits) + ";";
        });
    log.push_back(" search " + request.tags + "|" + request.subfield_code + "|" + request.text + ": read " +
                  std::to_string(outcome.pairs_read) + " hits " + std::to_string(outcome.hits) + " error '" +
                  outcome.error + "' progress " + shown(progress));
    if (!outcome.result_path.empty()) {
      log.push_back("  " + fs::path(outcome.result_path).filename().string() + " " +
                    shown(ReadFileBytes(outcome.result_path)));
      // Removed so that the next search does not find this result in the folder.
      fs::remove(outcome.result_path);
    }
  }
}

void record_review(const std::string& name, const std::string& content, unsigned seed,
                   std::vector<std::string>& log) {
  TempDir work;
  const fs::path opened = work.path() / name;
  WriteFileBytes(opened, content);
  fs::create_directories(work.path() / "reports");
  // Declared after the folder and before the core, so the core is destroyed first, while the view
  // it was given still exists.
  RecordingView view(log, opened.string(), work.path().string());
  ReviewCore core(view);
  log.push_back(" start");
  core.Start();
  core.Settings().AskedAboutConfiguration = true;
  // Lies under the work folder, so the listing at the end takes in what is written there.
  core.Settings().Reports = (work.path() / "reports").string() + "/";
  log.push_back(" file open");
  // No path is passed here: the core gets it from the view's ChooseFileToOpen().
  core.FileOpen();
  log.push_back(" pairs " + std::to_string(core.PairCount()) + " current " +
                std::to_string(core.CurrentPairIndex()));
  if (core.PairCount() > 0) {
    std::mt19937 random(seed);
    // The elements of a braced list are evaluated from left to right, so which of the two searches
    // comes first is fixed.
    view.searches = {kSearches[random() % std::size(kSearches)], kSearches[random() % std::size(kSearches)]};
    log.push_back(" search");
    core.SearchWithinFile();
    log.push_back(" search");
    core.SearchWithinFile();
    // Nothing, blanks alone, a letter outside ASCII together with the braces and backslash that
    // mean something in RTF, and a line break.
    static constexpr const char* kComments[] = {"", "  ", "wrong 245", "M\xC3\xBCller {264} C:\\dir", "two\nlines"};
    // For 14 pairs this makes 46 steps. The count is asked for anew before each step, so the bound
    // follows it if a step changes it.
    for (int step = 0; step < 3 * core.PairCount() + 4; ++step) {
      // Of seven values two vote OK, so the review moves on more often than by any other single
      // action. The steps are drawn without regard to the current pair, so moves past either end
      // are tried too.
      switch (random() % 7) {
        case 0:
        case 1:
          log.push_back(" ok");
          core.VoteOk();
          break;
        case 2:
          log.push_back(" not ok");
          core.VoteNotOk();
          break;
        case 3: {
          const char* comment = kComments[random() % std::size(kComments)];
          log.push_back(" comment " + shown(comment));
          core.CommentChanged(comment);
          break;
        }
        case 4:
          log.push_back(" next");
          core.NextPair();
          break;
        case 5:
          log.push_back(" previous");
          core.PreviousPair();
          break;
        case 6:
          log.push_back(" jump");
          core.JumpToPair();
          break;
      }
    }
    // Written down before the next search, which puts another file in place of this review. Pairs
    // are numbered from 1.
    for (int i = 1; i <= core.PairCount(); ++i)
      log.push_back("  vote " + std::to_string(i) + " " + std::to_string(core.Pair(i).Verdict) + " " +
                    shown(core.Pair(i).ReviewerComment));
    // A search whose result is opened at once: the review is finished first.
    view.searches = {{"", "", "a"}};
    view.found_answer = Answer::kYes;
    log.push_back(" search and open");
    core.SearchWithinFile();
    log.push_back(" pairs " + std::to_string(core.PairCount()));
  }
  std::vector<fs::path> written;
  for (const auto& entry : fs::recursive_directory_iterator(work.path()))
    if (entry.is_regular_file()) written.push_back(entry.path());
  // The order in which a directory is walked is not specified, so the paths are sorted before they
  // are logged.
  std::sort(written.begin(), written.end());
  for (const fs::path& path : written)
    log.push_back("  file " + fs::relative(path, work.path()).string() + " " + shown(ReadFileBytes(path)));
}

std::vector<std::string> observables() {
  TempSettingsFolder settings;
  // Holds the date and time still, so that names and texts made from them are the same on every
  // run.
  FixedClock clock({2025, 3, 4, 5, 6, 7});
  // Every step of a paced loop shows its progress.
  SteppingClock steps(std::chrono::seconds(1));
  std::vector<std::string> log;
  // Yields in a row are counted on one line.
  int yields = 0;
  const ScopedYieldHook counted_yields([&] {
    // Looks at the last line of the log, which therefore must not be empty; the "===" line of the
    // first file is there before any work starts. Three yields in a row leave the one line "
    // yield 3", and any other line in between starts the count again.
    if (log.back().starts_with("  yield")) log.pop_back(); else yields = 0;
    log.push_back("  yield " + std::to_string(++yields));
  });
  unsigned seed = 0;
  for (const auto& [name, content] : made_files()) {
    log.push_back("=== " + name + " " + shown(content));
    TempDir dir;
    WriteFileBytes(dir.path() / name, content);
    record_read(dir.path() / name, log);
    record_searches(dir.path() / name, dir.path(), log);
    // Each file has a generator of its own for its review, so the steps taken in one do not depend
    // on how many draws another needed.
    record_review(name, content, ++seed, log);
  }
  return log;
}

// The comparison goes line by line through getline, so a logged entry must not itself contain a
// line end; shown() turns those into "<0a>" and the like.
TEST(ReviewObservables, SameAsThoseRecorded) {
  const std::vector<std::string> log = observables();
  if (const char* record = std::getenv("TALLYGLASS_RECORD_OBSERVABLES")) {
    // Binary keeps "\n" as a single octet on Windows too.
    std::ofstream out(record, std::ios::binary);
    for (const std::string& line : log) out << line << "\n";
    // Also leaves the test, so nothing is compared in a recording run.
    GTEST_SKIP() << "recorded to " << record;
  }
  std::istringstream recorded(ReadFileBytes(TestDataDir() / "review_observables.txt"));
  std::string want;
  for (std::size_t i = 0; i < log.size(); ++i) {
    ASSERT_TRUE(std::getline(recorded, want)) << "more than recorded from line " << i + 1 << ": " << log[i];
    // Stops at the first difference, since one changed line tends to shift many after it.
    ASSERT_EQ(log[i], want) << "line " << i + 1;
  }
  // The loop ends with the log, so lines left over in the record would go unnoticed without this.
  EXPECT_FALSE(std::getline(recorded, want)) << "fewer than recorded: " << want;
}

}  // namespace
}  // namespace marc::reviewapp
