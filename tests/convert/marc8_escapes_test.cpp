// Cutting MARC-8 text into pieces at its escape sequences, and the sets in
// force for each piece.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

namespace marc::convert {
namespace {

// Checks the reading of MARC-8 escape sequences with tables of short texts, and with random ones
// for the cutting loop. CutPiece takes one piece and the escape sequence behind it off the front
// of the remaining text and reports the sets for what follows, so a caller has to hand next back
// as current before the following cut. Other tests put single questions: how a code is normalized,
// whether a G1 set is designated, and which escape sequence closes the data. Sets are written as
// the designation without its escape octet, with "s" for the default in G0 and G1.
struct Piece {
  std::string text;
  std::string g0;
  std::string g1;
  // Equality covers the sets as well as the text, so a piece cut at the right place but read in
  // the wrong set still fails.
  bool operator==(const Piece&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Piece.
// The text goes out as it is, control octets included.
void PrintTo(const Piece& p, std::ostream* os) {
  *os << "{\"" << p.text << "\", " << p.g0 << ", " << p.g1 << "}";
}

// Runs CutPiece until nothing is left and records each piece with the sets in force for it, not
// those its closing escape brings. Empty text still gives one empty piece, as the first cut is
// made before any test for the end.
std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> pieces;
  Marc8Codes current;
  Marc8Codes next;
  std::string_view work = text;
  std::string_view piece;
  std::string_view escape;
  CutPiece(work, piece, escape, current, next);
  for (;;) {
    pieces.push_back({std::string(piece), current.g0, current.g1});
    // Leaving here, before another cut, is why an escape sequence at the very end adds no empty
    // piece: "abc" and a lone escape octet give just "abc".
    if (work.empty()) break;
    // The sets move on only after the piece is recorded. For "a", ESC ( N, "woj" the first piece
    // keeps s and s, and "woj" gets (N with )Q.
    current = next;
    CutPiece(work, piece, escape, current, next);
  }
  return pieces;
}

TEST(Marc8Escapes, PiecesAndTheirSets) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Piece> want;
  };
  // An escape at the start of the text leaves an empty first piece in the default sets. A
  // delimiter ends a piece where a set other than the default is in force or an escape follows
  // later; a delimiter that opens the piece does not, so $b "woj" right behind ESC ( N is still
  // read in Cyrillic.
  const Case kCases[] = {
      {"no escape: one piece, delimiters and all",
       "\x1F" "aabc\x1F" "bdef",
       {{"\x1F" "aabc\x1F" "bdef", "s", "s"}}},
      {"Basic Cyrillic brings Extended Cyrillic into G1",
       "\x1F" "a\x1B(Nwoj\x1B(B.",
       {{"\x1F" "a", "s", "s"}, {"woj", "(N", ")Q"}, {".", "s", "s"}}},
      {"Hebrew and Greek keep Extended Latin in G1",
       "\x1B(2abc\x1B(Sabc",
       {{"", "s", "s"}, {"abc", "(2", ")!E"}, {"abc", "(S", ")!E"}}},
      {"Basic Arabic brings Extended Arabic",
       "\x1B(3abc",
       {{"", "s", "s"}, {"abc", "(3", ")4"}}},
      {"a set other than Basic Latin ends with its subfield",
       "\x1F" "a\x1B(Nabc\x1F" "bdef",
       {{"\x1F" "a", "s", "s"}, {"abc", "(N", ")Q"}, {"\x1F" "bdef", "s", "s"}}},
      {"a delimiter before a later escape ends the piece, whatever the sets",
       "\x1F" "aabc\x1F" "bd\x1Bpef",
       {{"\x1F" "aabc", "s", "s"}, {"\x1F" "bd", "s", "s"}, {"ef", "p", "s"}}},
      {"ESC ( B and ESC ) B go back to the default sets",
       "\x1B)2a\x1B)Bb\x1B(Nc\x1B(Bd",
       {{"", "s", "s"}, {"a", "s", ")2"}, {"b", "s", "s"}, {"c", "(N", ")Q"}, {"d", "s", "s"}}},
      {"Extended Latin read into G0 takes four octets",
       "\x1B(!Eab",
       {{"", "s", "s"}, {"ab", "(!E", "s"}}},
      {"Extended Latin into G1 changes G1 only",
       "\x1B)!Eab",
       {{"", "s", "s"}, {"ab", "s", ")!E"}}},
      {"the East Asian set takes both", "\x1B$1!0!\x1B(B", {{"", "s", "s"}, {"!0!", "$1", "$1"}}},
      {"the East Asian set with a comma", "\x1B$,1!0!", {{"", "s", "s"}, {"!0!", "$1", "$1"}}},
      {"the East Asian set into G1", "\x1B$)1ab", {{"", "s", "s"}, {"ab", "s", "$)1"}}},
      {"an escape at the very end is dropped", "abc\x1B", {{"abc", "s", "s"}}},
      {"an escape and an open parenthesis at the end", "abc\x1B(", {{"abc", "s", "s"}}},
      {"an unknown sequence takes two octets", "a\x1BZZbc", {{"a", "s", "s"}, {"bc", "ZZ", "s"}}},
      {"a designation never takes a delimiter", "a\x1B(\x1F" "bc", {{"a", "s", "s"}, {"\x1F" "bc", "(", "s"}}},
      {"a lone escape before a delimiter", "a\x1B\x1F" "bc", {{"a", "s", "s"}, {"\x1F" "bc", "s", "s"}}},
      {"a designation before a delimiter carries into the next subfield",
       "\x1F" "a\x1B(N\x1F" "bwoj\x1F" "cx",
       {{"\x1F" "a", "s", "s"}, {"\x1F" "bwoj", "(N", ")Q"}, {"\x1F" "cx", "s", "s"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pieces(c.text), c.want);
  }
}

// Unlike Pieces, this loop also collects the escapes, so piece and escape joined in order must
// give back the text octet for octet, a sequence cut short at the end included.
TEST(Marc8Escapes, EveryCutTakesOctetsAndTheTextIsKept) {
  // The fixed seed, with plain remainders in place of a library distribution, gives the same texts
  // on every run and platform.
  std::mt19937 random(16);
  // Rich in escape octets, delimiters and designation octets, so that broken and truncated
  // sequences come up often.
  const std::string alphabet = "\x1B\x1F()$!,-sgbpBNQ23S41aE \xE2";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    Marc8Codes current;
    Marc8Codes next;
    std::string_view work = text;
    std::string_view piece;
    std::string_view escape;
    std::string rebuilt;
    while (!work.empty()) {
      const std::size_t before = work.size();
      CutPiece(work, piece, escape, current, next);
      // A cut that took nothing would keep this loop running for ever, so the test has to stop
      // here and not merely record a failure.
      ASSERT_LT(work.size(), before) << text;
      rebuilt.append(piece).append(escape);
      current = next;
    }
    EXPECT_EQ(rebuilt, text);
  }
}

TEST(Marc8Escapes, NormalizingACodeAfterTheEscape) {
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  struct Case {
    const char* code;
    std::string work;
    // Position of the escape octet counted from 1: in "ab", ESC ( B, "cd" it is 3.
    int escape;
    const char* want_code;
    std::string want_work;
  };
  // The code holds just the two octets behind the escape, so for "$," the final 1 must still be
  // taken off the text, leaving "!0!". Text in front of the escape goes too: "ab" is dropped and
  // "cd" stays. Both "$)" and "$-" come out as "$)1".
  const Case kCases[] = {
      {"(B", "ab\x1B(Bcd", 3, "s", "cd"},
      {")B", "\x1B)Bcd", 1, "s", "cd"},
      {"(N", "\x1B(Nwoj", 1, "(N", "woj"},
      {"$,", "\x1B$,1!0!", 1, "$1", "!0!"},
      {"$)", "\x1B$)1ab", 1, "$)1", "ab"},
      {"$-", "\x1B$-1ab", 1, "$)1", "ab"},
      {"(2", "\x1B(2", 1, "(2", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    std::string code = c.code;
    std::string work = c.work;
    record.TranslateMarc2Utf8OneFieldFindBreakAdjustCode(code, c.escape, work);
    EXPECT_EQ(code, c.want_code);
    EXPECT_EQ(work, c.want_work);
  }
}

// A G1 set designated with G0 left at Basic Latin stays in force over the
// subfield's end where no escape follows; a G0 designation and the G1 set
// that comes with it end with their subfield.
TEST(Marc8Escapes, DesignationsOfAG1SetThatCanCrossASubfield) {
  struct Case {
    const char* name;
    std::string text;
    bool want;
  };
  // The form of the designation decides, not whether G1 changes: ESC ( N and ESC $ 1 change G1
  // along with G0 and still answer false. ESC ) B answers false because it restores the default
  // sets, while a ")" cut short counts as a designation.
  const Case kCases[] = {
      {"no escape", "abc", false},
      {"Hebrew into G1", "\x1B)2", true},
      {"Extended Latin into G1", "\x1B)!E", true},
      {"Extended Latin into G1 by its final alone", "\x1B)B", false},
      {"a final alone", "\x1B)", true},
      {"Hebrew into G0", "\x1B(2", false},
      {"Basic Cyrillic into G0, Extended Cyrillic with it", "\x1B(N", false},
      {"superscripts", "\x1Bp", false},
      {"East Asian into G0 and G1", "\x1B$1", false},
      {"East Asian into G0", "\x1B$,1", false},
      {"East Asian into G1", "\x1B$)1", true},
      {"East Asian into G1, other form", "\x1B$-1", true},
      {"G1 after a G0 set", "x\x1B(2y\x1B)Nz", true},
      {"escape at the end", "x\x1B", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Marc8DesignatesG1Set(c.text), c.want);
  }
}

// The escape sequence that ends a subfield's data, and whether the sets it
// leaves in force, read from the default sets, are other than those.
TEST(Marc8Escapes, EscapeSequenceThatEndsTheData) {
  struct Case {
    const char* name;
    std::string data;
    // Offset of the last escape sequence if the data ends with it, otherwise kNone. In "x", ESC (
    // S, ESC ( B it is 4, the second escape, not the start of the run at 1.
    std::size_t want;
    bool other_sets;
  };
  constexpr std::size_t kNone = std::string_view::npos;
  // A blank behind a complete designation is text, so ESC ( S and a blank gives kNone; behind ESC
  // ( alone the blank is taken as part of the sequence, which then still closes the data.
  const Case kCases[] = {
      {"empty", "", kNone, false},
      {"no escape", "abc", kNone, false},
      {"text behind the escape", "x\x1B(Sa", kNone, false},
      {"a blank behind the escape", "x\x1B(S ", kNone, false},
      {"Greek", "x\x1B(S", 1, true},
      {"Greek symbols", "x\x1Bg", 1, true},
      {"East Asian", "x\x1B$1", 1, true},
      {"Hebrew into G1", "x\x1B)2", 1, true},
      {"back to Basic Latin", "x\x1B(S\x1B(B", 4, false},
      {"back to the default sets from Basic Arabic", "\x1B(3G\x1Bs", 4, false},
      {"Basic Latin, then Greek", "x\x1B(B\x1B(S", 4, true},
      {"the escape alone", "\x1B(N", 0, true},
      {"a lone escape octet", "x\x1B", 1, false},
      {"a designation cut short", "x\x1B(", 1, true},
      {"a blank as the designation", "x\x1B( ", 1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected answer, so a call that leaves the flag unset fails,
    // also where no escape is found.
    bool other_sets = !c.other_sets;
    EXPECT_EQ(Marc8ClosingEscapeStart(c.data, other_sets), c.want);
    EXPECT_EQ(other_sets, c.other_sets);
  }
}

}  // namespace
}  // namespace marc::convert
