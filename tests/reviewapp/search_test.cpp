/*
 * Checks the search through record pairs, from the typed input to the question asked once a result
 * exists. ValidateSearchInput turns the input into SearchTerms or answers with a message; valid
 * terms then go to a PairMatcher, which judges one before line and its after line, or to
 * SearchBnaFile, which goes through a whole file and copies the matching pairs to a new one. The
 * fixed pairs come from four_pairs.bna, while results go to a temporary folder under a fixed
 * clock, so that their names can be predicted. The last test compares the matcher with a plain
 * search of the fully decoded text on generated lines.
 */
#include "reviewapp/search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "reviewapp/case_fold.h"
#include "reviewapp/reviewapp_internal.h"
#include "reviewapp/rtf_reader.h"
#include "support/test_support.h"

namespace marc::reviewapp {
namespace {

namespace fs = std::filesystem;
using marc::testing::FixedClock;
using marc::testing::ReadFileBytes;
using marc::testing::TempDir;
using marc::testing::TestDataDir;
using marc::testing::WriteFileBytes;

// --- Validation ---

TEST(ValidateSearchInput, TagListsByForm) {
  struct Case {
    const char* tags;
    const char* want_tags;
    const char* want_authority;
    const char* want_bibliographic;
  };
  // Each tag in an expanded list has a space on both sides, so " 245 " can be looked up as a
  // whole, and no tags at all leave a single space. A form ending in XX adds one more space before
  // its tags, hence the double spaces. X00 shows why there are two lists: it stands for 100, 400
  // and 500 in authority records, but also for 600, 700 and 800 in bibliographic ones.
  const Case kCases[] = {
      {"", "", " ", " "},
      {"   ", "", " ", " "},
      {"245", "245", " 245 ", " 245 "},
      {"6xx 245", "6XX 245", "  600 610 611 630 650 651 245 ", "  600 610 611 630 650 651 245 "},
      {"  6xx    245  ", "6XX 245", "  600 610 611 630 650 651 245 ",
       "  600 610 611 630 650 651 245 "},
      {"X00", "X00", " 100 400 500 ", " 100 400 500 600 700 800 "},
      {"x30 1XX", "X30 1XX", " 130 430 530  100 110 111 130 150 151 ",
       " 130 430 530 630 730 830  100 110 111 130 150 151 "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tags);
    SearchTerms terms;
    // An empty message means that the input was accepted and the terms were filled in.
    EXPECT_EQ(ValidateSearchInput({c.tags, "", "x"}, terms), "");
    EXPECT_EQ(terms.tags, c.want_tags);
    EXPECT_EQ(terms.authority_tags, c.want_authority);
    EXPECT_EQ(terms.bibliographic_tags, c.want_bibliographic);
  }
}

TEST(ValidateSearchInput, MessagesNameTheFirstBadTag) {
  struct Case {
    const char* tags;
    const char* code;
    const char* text;
    const char* want;
  };
  // The messages quote the tag or code as normalized, not as typed: x0a comes back as X0A, and " $
  // " without its blanks. In "245 24" the good first tag is passed over and the second one is
  // named.
  const Case kCases[] = {
      {"24", "", "x", "Search tag '24' must have exactly 3 characters."},
      {"2450", "", "x", "Search tag '2450' must have exactly 3 characters."},
      {"245 24", "", "x", "Search tag '24' must have exactly 3 characters."},
      {"2X5", "", "x", "Third character of tag containing 'X' ('2X5') must also be 'X'."},
      {"24A", "", "x", "Third character of beginning with two numerals ('24A') must also be a numeral."},
      {"2A5", "", "x", "Search tag '2A5' contains an unrecognized character."},
      {"A45", "", "x", "Search tag 'A45' must begin either with a numeral, or 'X'."},
      {"XA0", "", "x", "Second character of beginning with 'X' ('XA0') must be a numeral."},
      {"X0A", "", "x", "Third character of beginning with 'X' ('X0A') must be a numeral."},
      {"x0a", "", "x", "Third character of beginning with 'X' ('X0A') must be a numeral."},
      // Three characters, one of them of two octets: the tag's shape is what is wrong.
      {"24\xC3\xA9", "", "x",
       "Third character of beginning with two numerals ('24\xC3\xA9') must also be a numeral."},
      {"", "A", "x", "Subfield code 'A' must be a-z or 0-9."},
      {"", " $ ", "x", "Subfield code '$' must be a-z or 0-9."},
      {"", "\xC3\xA9", "x", "Subfield code '\xC3\xA9' must be a-z or 0-9."},
      {"", "", "", "You must specify a piece of searchable text."},
      {"245", "a", "   ", "You must specify a piece of searchable text."},
      // The tags are checked first, then the code, then the text.
      {"24", "A", "", "Search tag '24' must have exactly 3 characters."},
      {"245", "A", "", "Subfield code 'A' must be a-z or 0-9."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.tags) + "|" + c.code + "|" + c.text);
    SearchTerms terms;
    // A marker value, so that the check after the call can tell untouched terms from cleared ones.
    terms.text = "before";
    EXPECT_EQ(ValidateSearchInput({c.tags, c.code, c.text}, terms), c.want);
    EXPECT_EQ(terms.text, "before");  // a refused input changes nothing
  }
}

// Blanks around the code and the text are dropped and just the first character of the code is
// kept, so " ab " becomes "a". The text keeps its letter case here; folding is left to the
// matching. SearchRequestOf leads back to the stored form, not to what was typed.
TEST(ValidateSearchInput, CodeAndTextAsStored) {
  SearchTerms terms;
  EXPECT_EQ(ValidateSearchInput({"", " ab ", "  Smith, John  "}, terms), "");
  EXPECT_EQ(terms.subfield_code, "a");
  EXPECT_EQ(terms.text, "Smith, John");
  EXPECT_EQ(SearchRequestOf(terms), (SearchRequest{"", "a", "Smith, John"}));
  EXPECT_EQ(ValidateSearchInput({"", "9", "x"}, terms), "");
  EXPECT_EQ(terms.subfield_code, "9");
}

// --- Matching pairs ---

class Fixture : public ::testing::Test {
 protected:
  Fixture() {
    const std::string text = ReadFileBytes(TestDataDir() / "four_pairs.bna");
    // The fixture must end each line with CR LF, the last one included, since the step to the next
    // line relies on finding that pair of octets.
    for (std::size_t begin = 0; begin < text.size();) {
      const std::size_t end = text.find("\r\n", begin);
      lines.push_back(text.substr(begin, end - begin));
      begin = end + 2;
    }
  }

  // The numbers of the fixture's pairs (1 to 4) that the search matches.
  std::vector<int> hits(const char* tags, const char* code, const char* text) {
    SearchTerms terms;
    EXPECT_EQ(ValidateSearchInput({tags, code, text}, terms), "");
    // One matcher serves all four pairs, so a case also fails if something left over from one pair
    // changes the answer for the next.
    PairMatcher matcher(terms);
    std::vector<int> found;
    for (std::size_t pair = 0; pair < 4; ++pair)
      if (matcher.Matches(lines[2 * pair], lines[2 * pair + 1])) found.push_back(static_cast<int>(pair + 1));
    return found;
  }

  std::vector<std::string> lines;  // before 1, after 1, ...
};

// Pair 1 is the authority record of Dvořák, 2 the bibliographic record of
// Smetana's Má vlast, 3 the authority record of García Lorca, 4 the
// bibliographic record of García Márquez' Cien años de soledad.
TEST_F(Fixture, MatchesTheDisplayedText) {
  struct Case {
    const char* tags;
    const char* code;
    const char* text;
    std::vector<int> want;
  };
  // Some literals are split, as in "GARC\xC3\x8D" "A", because a hex escape takes in all hex
  // digits that follow it, and the A would otherwise become part of the escape. The expected lists
  // hold pair numbers, and an empty list means that no pair may match.
  const std::vector<Case> kCases = {
      // Anywhere in the pair, letter case of every script forgiven.
      {"", "", "DVO\xC5\x98\xC3\x81K", {1}},
      {"", "", "dvo\xC5\x99\xC3\xA1k, anton\xC3\xADn", {1}},
      {"", "", "smetana", {2}},
      {"", "", "GARC\xC3\x8D" "A", {3, 4}},
      {"", "", "Smetana Bed", {}},             // the comma counts
      {"", "", "rdacontent", {2, 4}},          // only in the after lines
      {"", "", "Granada (Spain)", {3}},
      // What the panes show, not the RTF behind it.
      {"", "", "par", {}},
      {"", "", "fs20", {}},
      {"", "", "u345", {}},
      {"", "", "Arial", {}},
      {"", "", "\xE2\x80\xA1" "c Smetana", {2}},
      // One subfield code: within such subfields only.
      {"", "a", "Bed\xC5\x99ich", {2}},
      {"", "d", "Bed\xC5\x99ich", {}},
      {"", "e", "AUTHOR", {2, 4}},
      {"", "b", "ill.", {2}},
      {"", "b", "ill", {2}},  // "ill." and "illustrations"
      {"", "2", "edtf", {1, 3}},
      {"", "c", "1980", {2}},
      // Tags: their field lines only, by the record's kind.
      {"245", "", "vlast", {2}},
      {"6xx", "", "vlast", {}},
      {"6xx 245", "", "VLAST", {2}},
      {"X00", "", "Garc\xC3\xAD" "a", {3, 4}},
      {"670", "", "his works", {1, 3}},
      {"X70", "", "his works", {}},  // authority records: 170, 470, 570 only
      {"260", "", "Praha", {2}},
      {"2xx", "", "Praha", {}},      // 200, 210, 211, 230, 250 and 251 only
      {"1xx", "", "1841-1904", {1}},
      {"001", "", "000112648", {}},  // a control field has no ":" after its tag
      // Tags and a code: those subfields of those fields.
      {"245", "c", "smetana", {2}},
      {"245", "a", "smetana", {}},
      {"100", "e", "author.", {2, 4}},
      {"X00", "d", "1898", {3}},
      {"300", "c", "21 cm", {2, 4}},
      {"300", "a", "21 cm", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.tags) + "|" + c.code + "|" + c.text);
    EXPECT_EQ(hits(c.tags, c.code, c.text), c.want);
  }
}

TEST(PairMatcher, LinesWithoutMarkersOrBrokenRtf) {
  SearchTerms terms;
  ASSERT_EQ(ValidateSearchInput({"", "", "caf\xC3\x89"}, terms), "");
  PairMatcher matcher(terms);
  EXPECT_TRUE(matcher.Matches("", "{\\rtf1 Caf\\u233?}"));
  EXPECT_TRUE(matcher.Matches("Caf\\'e9 au lait", ""));  // a code-page escape
  EXPECT_FALSE(matcher.Matches("{\\rtf1 Caf{\\*\\comment \\u233?}e}", ""));
  EXPECT_FALSE(matcher.Matches("", ""));
  EXPECT_FALSE(matcher.Matches("\\", "{{{"));
}

// --- The pass over a file ---

class SearchFile : public ::testing::Test {
 protected:
  // Checks that the input is valid as well, so that a mistyped case shows up here and not as a
  // puzzling search result.
  SearchTerms terms(const char* tags, const char* code, const char* text) {
    SearchTerms t;
    EXPECT_EQ(ValidateSearchInput({tags, code, text}, t), "");
    return t;
  }
  // The trailing slash is needed: the expected paths are this string with the file name put
  // straight after it.
  std::string folder() const { return dir.path().string() + "/"; }

  TempDir dir;
  // SearchBnaFile is not handed this clock, yet its file names depend on it: 2024-03-07 09:05:03
  // gives BnaSearch.20240307.090503.bna.
  FixedClock clock{{2024, 3, 7, 9, 5, 3}};
};

TEST_F(SearchFile, WritesTheMatchingPairsInOrder) {
  const std::string fixture = ReadFileBytes(TestDataDir() / "four_pairs.bna");
  const SearchTerms t = terms("", "", "garc\xC3\xAD" "a");
  std::vector<std::pair<int, int>> progress;
  const SearchOutcome outcome = SearchBnaFile((TestDataDir() / "four_pairs.bna").string(), t, folder(),
                                              [&](int read, int hits) { progress.emplace_back(read, hits); });
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.pairs_read, 4);
  EXPECT_EQ(outcome.hits, 2);
  EXPECT_EQ(outcome.result_path, folder() + "BnaSearch.20240307.090503.bna");
  // A report gives the pairs finished so far and the hits among them, and comes before the next
  // pair is counted. The fourth therefore says 3 read and 1 hit, and the final 4 and 2 are found
  // in the outcome alone.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
  // Pairs 3 and 4: the last four lines of the fixture, byte for byte.
  const std::size_t pair3 = [&] {
    std::size_t at = 0;
    // Four line ends lie before pair 3, two for each earlier pair; the 2 added steps over the CR
    // LF just found.
    for (int line = 0; line < 4; ++line) at = fixture.find("\r\n", at) + 2;
    return at;
  }();
  EXPECT_EQ(ReadFileBytes(outcome.result_path), fixture.substr(pair3));
}

TEST_F(SearchFile, NeverReplacesAnEarlierResult) {
  // Takes the very name that the fixed clock leads to, which forces the search to choose another
  // one.
  WriteFileBytes(dir.path() / "BnaSearch.20240307.090503.bna", "earlier");
  const SearchOutcome outcome =
      SearchBnaFile((TestDataDir() / "four_pairs.bna").string(), terms("", "", "smetana"), folder(), {});
  EXPECT_EQ(outcome.result_path, folder() + "BnaSearch.20240307.090503-2.bna");
  EXPECT_EQ(ReadFileBytes(dir.path() / "BnaSearch.20240307.090503.bna"), "earlier");
}

TEST_F(SearchFile, NoHitWritesNothing) {
  const SearchOutcome outcome =
      SearchBnaFile((TestDataDir() / "four_pairs.bna").string(), terms("", "", "nowhere"), folder(), {});
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.hits, 0);
  EXPECT_EQ(outcome.result_path, "");
  // The folder must stay empty, so not even a result file without content may be left behind.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(SearchFile, LastLineWithoutPartnerIsDropped) {
  const fs::path bna = dir.path() / "odd.bna";
  // The second line ends in a bare LF, but the result has CR LF there. The third line contains the
  // search text too, so counting it would show up as a second hit.
  WriteFileBytes(bna, "{\\rtf1 one}\r\n{\\rtf1 two}\n{\\rtf1 three one}");
  const SearchOutcome outcome = SearchBnaFile(bna.string(), terms("", "", "ONE"), folder(), {});
  EXPECT_EQ(outcome.pairs_read, 1);
  EXPECT_EQ(outcome.hits, 1);
  EXPECT_EQ(ReadFileBytes(outcome.result_path), "{\\rtf1 one}\r\n{\\rtf1 two}\r\n");
}

// Pairs are tested in batches of some hundreds: hits on either side of a
// batch's end, in a later batch and in the last pair keep their order, and
// progress is reported for every pair.
TEST_F(SearchFile, ManyPairsKeepTheirOrder) {
  const fs::path bna = dir.path() / "many.bna";
  std::string content;
  for (int pair = 1; pair <= 1201; ++pair) {
    // 512 and 513 lie on either side of a multiple of 512, 1025 is the first pair after the next
    // multiple, and 1 and 1201 are the two ends of the file.
    const bool hit = pair == 1 || pair == 512 || pair == 513 || pair == 1025 || pair == 1201;
    content += "{\\rtf1 before " + std::to_string(pair) + "}\r\n{\\rtf1 after " +
               std::to_string(pair) + (hit ? " found" : "") + "}\r\n";
  }
  content += "{\\rtf1 found without partner}";
  WriteFileBytes(bna, content);
  std::vector<std::pair<int, int>> progress;
  const SearchOutcome outcome = SearchBnaFile(bna.string(), terms("", "", "FOUND"), folder(),
                                              [&](int read, int hits) { progress.emplace_back(read, hits); });
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.pairs_read, 1201);
  EXPECT_EQ(outcome.hits, 5);
  EXPECT_EQ(ReadFileBytes(outcome.result_path),
            "{\\rtf1 before 1}\r\n{\\rtf1 after 1 found}\r\n"
            "{\\rtf1 before 512}\r\n{\\rtf1 after 512 found}\r\n"
            "{\\rtf1 before 513}\r\n{\\rtf1 after 513 found}\r\n"
            "{\\rtf1 before 1025}\r\n{\\rtf1 after 1025 found}\r\n"
            "{\\rtf1 before 1201}\r\n{\\rtf1 after 1201 found}\r\n");
  // 1201 pairs and one more report for the last line, which has no partner: the report is made
  // before it is known whether a partner follows. Entry n thus holds the state after n pairs, for
  // example 512 read with 2 hits, pairs 1 and 512.
  ASSERT_EQ(progress.size(), 1202u);
  EXPECT_EQ(progress[1], (std::pair<int, int>{1, 1}));
  EXPECT_EQ(progress[512], (std::pair<int, int>{512, 2}));
  EXPECT_EQ(progress[513], (std::pair<int, int>{513, 3}));
  EXPECT_EQ(progress[1025], (std::pair<int, int>{1025, 4}));
  EXPECT_EQ(progress[1201], (std::pair<int, int>{1201, 5}));
}

// Batches of a few megabytes: hits on either side of a batch's end, a pair
// longer than a batch, and lines ended in every way come out whole and in
// order, each line ended by CR LF.
TEST_F(SearchFile, PairsAcrossBatchesAndLongerThanOne) {
  // The ends rotate through the lines: the first pair uses CR LF and LF, the second LF and CR, the
  // third CR and CR LF. No line is empty, so a lone CR is never followed directly by an LF that
  // would turn the two into one line end.
  const char* const kEnds[] = {"\r\n", "\n", "\r"};
  std::string content;
  std::string want;
  int pairs = 0;
  int hits = 0;
  // Builds the input and the expected result side by side: a pair goes into content with its
  // rotating line ends, but into want only if it is a hit, and then with CR LF.
  const auto add_pair = [&](const std::string& before, const std::string& after, bool hit) {
    content += before + kEnds[pairs % 3] + after + kEnds[(pairs + 1) % 3];
    ++pairs;
    if (!hit) return;
    want += before + "\r\n" + after + "\r\n";
    ++hits;
  };
  while (content.size() < (std::size_t{18} << 20)) {
    const std::string number = std::to_string(pairs + 1);
    // Line lengths vary over 300 values, so that the ends of batches do not keep falling at the
    // same place within a pair.
    const auto size = static_cast<std::size_t>(pairs % 300);
    const bool hit = pairs % 997 == 0;
    add_pair("{\\rtf1 before " + number + " " + std::string(1500 + size, 'b') + "}",
             "{\\rtf1 after " + number + " " + std::string(1400 + size, 'a') + (hit ? " found}" : "}"), hit);
    // The long pair is added once 3000 pairs exist. At about 3.2 thousand octets each they come to
    // some 9.7 million, well below the limit of 18 MiB; if the sizes grow, the loop must still get
    // to 3000 or this pair is never built.
    if (pairs == 3000) add_pair("{\\rtf1 long}", "{\\rtf1 " + std::string(std::size_t{9} << 20, 'x') + " found}", true);
  }
  const fs::path bna = dir.path() / "large.bna";
  WriteFileBytes(bna, content + "{\\rtf1 found, but without partner}");
  int progress_calls = 0;
  const SearchOutcome outcome =
      SearchBnaFile(bna.string(), terms("", "", "FOUND"), folder(), [&](int, int) { ++progress_calls; });
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.pairs_read, pairs);
  EXPECT_EQ(outcome.hits, hits);
  // The extra call belongs to the last line without a partner.
  EXPECT_EQ(progress_calls, pairs + 1);
  EXPECT_TRUE(ReadFileBytes(outcome.result_path) == want);  // megabytes: no printing them
}

TEST_F(SearchFile, ErrorsLeaveNoResult) {
  const SearchOutcome missing =
      SearchBnaFile((dir.path() / "missing.bna").string(), terms("", "", "x"), folder(), {});
  EXPECT_EQ(missing.error, "cannot read " + (dir.path() / "missing.bna").string() +
                               " (No such file or directory)");
  // The target folder does not exist and the search does not create it. Pair 2 does contain the
  // text, yet a failed search reports no hits and no path.
  const SearchOutcome unwritable = SearchBnaFile((TestDataDir() / "four_pairs.bna").string(),
                                                 terms("", "", "smetana"), folder() + "no/such/", {});
  EXPECT_EQ(unwritable.error, "cannot create " + folder() +
                                  "no/such/BnaSearch.20240307.090503.bna (No such file or directory)");
  EXPECT_EQ(unwritable.hits, 0);
  EXPECT_EQ(unwritable.result_path, "");
}

// The path is put into the question as given; neither file exists here.
TEST(FoundQuestion, OneOrMany) {
  EXPECT_EQ(FoundQuestion(1, "/a/BnaSearch.x.bna"),
            "Found 1 record pair with your search term.\n\nContained in file: /a/BnaSearch.x.bna\n\n"
            "Do you wish to open this file now?");
  EXPECT_EQ(FoundQuestion(3, "r.bna"),
            "Found 3 record pairs with your search term.\n\nContained in file: r.bna\n\n"
            "Do you wish to open this file now?");
}

}  // namespace
}  // namespace marc::reviewapp

namespace marc::reviewapp {
namespace {

// A record line of the before-and-after form whose field texts mix words,
// escaped letters and, now and then, markup inside a word.
std::string random_record_line(std::mt19937& random) {
  const char* const kWords[] = {"Dvo\\u345?\\u225?k", "Anton\\u237?n", "Symfonie", "1893", "moll",
                                "Sym{\\b fon}ie", "Sym\\plain fonie", "\\u83?metana", "M\\'e1",
                                "vlast", "Praha", "GARC\\u205?A", "Lorca", "\\u8490?ing", "Ma{\\*\\x }\\u345?",
                                "20\\u48?5", "soledad", "A\\u-33?e"};
  // Both bounds of the distribution are included, hence the size less one.
  std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> count(1, 5);
  std::string line =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial Unicode MS;}{\\f1\\fmodern Courier New;}}"
      "\\pard\\plain\\f0\\fs20 \\f1\\fs20 LDR \\f0 00000cam a2200000 a 4500\\par Type:     a\\f0";
  // count is drawn once per loop, at its start, giving one to five fields of one to five words.
  // The same distribution picks the tag, from 110 to 150 in steps of ten.
  for (int field = count(random); field > 0; --field) {
    line += "\\par  \\f1 " + std::to_string(100 + 10 * count(random)) + ":1 : \\f0 \\u8225?a ";
    for (int w = count(random); w > 0; --w) line += std::string(kWords[word(random)]) + " ";
  }
  return line + "\\par }";
}

// Every pair of a large generated file, searched for pieces of its own text
// and of its neighbours': the search's test before decoding never drops a
// pair that the decoded text matches.
TEST(PairMatcher, SameHitsAsTheFullDecodingOnEveryPair) {
  // The fixed seed repeats the same lines on each run. The standard prescribes the engine's
  // numbers but not those of the distributions, so another standard library may generate other
  // lines.
  std::mt19937 random(1414);
  std::vector<std::string> lines;
  for (int i = 0; i < 6000; ++i) lines.push_back(random_record_line(random));
  int hits = 0;
  for (std::size_t pair = 0; pair + 1 < lines.size(); pair += 2) {
    // Builds the reference answer: both lines decoded in full, in the folded form that the folded
    // search below is compared with. The line feed between them keeps a piece from matching across
    // the end of the before line, as searches containing one are skipped.
    std::string text;
    AppendRtfPlainText(lines[pair], text, true);
    text += '\n';
    AppendRtfPlainText(lines[pair + 1], text, true);
    // A piece of this pair and one of the pair before it.
    for (std::size_t source : {pair, pair >= 2 ? pair - 2 : pair}) {
      // The piece is cut from the text before folding, so its capitals must be forgiven by the
      // matcher. The first pair has none before it and is used as its own source twice.
      const std::string shown = RtfToPlainText(lines[source]);
      std::uniform_int_distribution<std::size_t> start(0, shown.size() - 1);
      // Lengths are in octets, so a piece may start or end in the middle of a longer character;
      // near the end of the text, substr returns fewer octets than asked for.
      std::uniform_int_distribution<std::size_t> size(2, 12);
      std::string search = shown.substr(start(random), size(random));
      if (search.find_first_of("\n") != std::string::npos || TrimBlanks(search).empty()) continue;
      SearchTerms terms;
      if (!ValidateSearchInput({"", "", search}, terms).empty()) continue;
      std::string folded;
      // Folds the stored text and not the raw piece, because validation has removed the blanks
      // around it and the matcher sees the stored form.
      AppendCaseFolded(terms.text, folded);
      const bool want = text.find(folded) != std::string::npos;
      hits += want ? 1 : 0;
      PairMatcher matcher(terms);
      // Compares in both directions, so a match that the decoded text does not bear out fails as
      // well as a missed one.
      ASSERT_EQ(matcher.Matches(lines[pair], lines[pair + 1]), want) << "'" << search << "' in pair " << pair / 2 + 1;
    }
  }
  // Makes sure that the comparison is not satisfied by misses alone: of at most 6000 searches, two
  // for each of 3000 pairs, more than 2000 must be real hits.
  EXPECT_GT(hits, 2000);
}

}  // namespace
}  // namespace marc::reviewapp
