#include "textforms/rtf_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace marc::textforms {
namespace {

// Each token written as kind:octets, with a control word's parts.
std::vector<std::string> tokens_of(std::string_view text) {
  std::vector<std::string> out;
  RtfTokenizer tokens(text);
  std::size_t covered = 0;
  // The end token stops the loop before it is written, so an empty text gives an empty list.
  for (RtfToken t = tokens.Next(); t.kind != RtfTokenKind::kEnd; t = tokens.Next()) {
    EXPECT_EQ(t.begin, covered) << "tokens leave a gap";
    covered = t.end;
    std::string s;
    switch (t.kind) {
      case RtfTokenKind::kText: s = "T"; break;
      case RtfTokenKind::kGroupStart: s = "{"; break;
      case RtfTokenKind::kGroupEnd: s = "}"; break;
      case RtfTokenKind::kControlWord:
        s = "W" + std::string(t.control.word);
        if (t.control.parameter) s += "=" + std::to_string(*t.control.parameter);
        if (t.control.ended_by_blank) s += "_";
        break;
      // "H-" and "S-" mark an escape that the text cuts short, so that it can't be taken for one
      // with a value.
      case RtfTokenKind::kHexEscape: s = t.octet ? "H" + std::to_string(*t.octet) : "H-"; break;
      case RtfTokenKind::kControlSymbol: s = t.symbol ? "S" + std::string(1, *t.symbol) : "S-"; break;
      case RtfTokenKind::kEnd: break;
    }
    s += ":" + std::string(text.substr(t.begin, t.end - t.begin));
    out.push_back(s);
  }
  // The check in the loop compares neighbours only; a tokenizer that stopped early would pass it,
  // so the last end is held against the length of the text.
  EXPECT_EQ(covered, text.size()) << "tokens leave the end";
  return out;
}

TEST(RtfTokenizer, SplitsTheVocabulary) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> want;
  };
  // The part after the colon shows which octets a token owns. The blank that ends a control word
  // belongs to the word: "\fprq2 Arial;" gives "Wfprq=2_:\fprq2 " and then "T:Arial;" without a
  // blank. A sign that starts no number stays in the text that follows.
  const Case kCases[] = {
      {"empty", "", {}},
      {"text only", "abc def", {"T:abc def"}},
      {"font table entry", "{\\f0\\fswiss\\fprq2 Arial;}",
       {"{:{", "Wf=0:\\f0", "Wfswiss:\\fswiss", "Wfprq=2_:\\fprq2 ", "T:Arial;", "}:}"}},
      {"paragraph words", "\\pard\\par ", {"Wpard:\\pard", "Wpar_:\\par "}},
      {"unicode escape and stand-in", "\\u8225?a", {"Wu=8225:\\u8225", "T:?a"}},
      {"negative parameter", "\\u-24691?", {"Wu=-24691:\\u-24691", "T:?"}},
      {"a minus without digits is text", "\\fs-x", {"Wfs:\\fs", "T:-x"}},
      {"a plus sign before the number of \\u", "\\u+65?", {"Wu=65:\\u+65", "T:?"}},
      {"a plus without digits is text", "\\u+?", {"Wu:\\u", "T:+?"}},
      {"other words take no plus sign", "\\fs+20 x", {"Wfs:\\fs", "T:+20 x"}},
      {"parameter held at its largest", "\\u99999999999", {"Wu=2147483647:\\u99999999999"}},
      {"code-page escape", "\\'e9\\'E9", {"H233:\\'e9", "H233:\\'E9"}},
      {"code-page escape cut short", "\\'e\\'", {"H-:\\'e", "H-:\\'"}},
      {"escaped symbols", "\\\\\\{\\}\\~", {"S\\:\\\\", "S{:\\{", "S}:\\}", "S~:\\~"}},
      {"a backslash at the end", "a\\", {"T:a", "S-:\\"}},
      {"8-bit and control octets are text", "\xC3\xA9\x1F\r\n", {"T:\xC3\xA9\x1F\r\n"}},
      {"long text run", std::string(40, 'x') + "{", {"T:" + std::string(40, 'x'), "{:{"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tokens_of(c.text), c.want);
  }
}

TEST(RtfTokenizer, PassesOverStandInsAndBinaryData) {
  const std::string text = "\\u233\\'e9x\\u234 y\\bin2{}\\~";
  RtfTokenizer tokens(text);
  RtfToken t = tokens.Next();
  ASSERT_EQ(t.kind, RtfTokenKind::kControlWord);
  tokens.SkipFallback(1);  // "\'e9" counts as one
  t = tokens.Next();
  EXPECT_EQ(text.substr(t.begin, t.end - t.begin), "x");
  t = tokens.Next();
  EXPECT_TRUE(t.control.ended_by_blank);
  t = tokens.Next();
  EXPECT_EQ(text.substr(t.begin, t.end - t.begin), "y");
  t = tokens.Next();
  ASSERT_EQ(t.control.word, "bin");
  // The parameter of "\bin2" counts raw octets. Without this call "{}" would come out as a group
  // start and a group end.
  tokens.SkipBinary(*t.control.parameter);
  t = tokens.Next();
  EXPECT_EQ(t.kind, RtfTokenKind::kControlSymbol);
  EXPECT_EQ(t.symbol, '~');
  // Nothing is left after "\~", so a count beyond the text must stop at its end.
  tokens.SkipBinary(100);
  EXPECT_EQ(tokens.Next().kind, RtfTokenKind::kEnd);
}

TEST(RtfFallback, EndsAtMarkup) {
  struct Case {
    const char* name;
    std::string text;  // from just after "\uN"
    int count;
    std::size_t want;  // where the reading goes on
  };
  const Case kCases[] = {
      {"one stand-in", "?x", 1, 1},
      {"two stand-ins", "??x", 2, 2},
      {"a group ends it", "{x", 1, 0},
      {"a control word ends it", "\\par", 1, 0},
      {"a code-page escape is one", "\\'e0x", 1, 4},
      {"a code-page escape cut short", "\\'e", 1, 3},
      {"none asked", "?", 0, 0},
      {"end of text", "", 1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The position goes in as the place to start and comes back as the place where reading goes
    // on.
    std::size_t pos = 0;
    SkipRtfFallback(c.text, pos, c.count);
    EXPECT_EQ(pos, c.want);
  }
}

TEST(CommonRtfUnicodeEscapeAt, TakesOnlyTheCommonForm) {
  struct Case {
    const char* text;
    std::optional<char32_t> want;
    std::size_t end;
  };
  const Case kCases[] = {
      {"\\u233?", 233, 6},     {"\\u65535?", 0xFFFF, 8}, {"\\u65536?", std::nullopt, 0},
      {"\\u55348?", std::nullopt, 0}, {"\\u233 ", std::nullopt, 0}, {"\\u-5?", std::nullopt, 0},
      {"\\u000233?", std::nullopt, 0}, {"\\ul", std::nullopt, 0},   {"\\u233", std::nullopt, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::size_t end = 0;
    EXPECT_EQ(CommonRtfUnicodeEscapeAt(c.text, 0, end), c.want);
    EXPECT_EQ(end, c.end);
  }
}

// A negative value has 65536 added: -24691 gives 40845, which is 0x9F8D. The accepted range runs
// from -32768 to 65535, so both the signed and the unsigned way of writing a 16-bit unit are read;
// one step beyond either limit gives no value.
TEST(RtfUnicodeUnit, CountsNegativeValuesFrom65536) {
  EXPECT_EQ(RtfUnicodeUnit(0), u'\0');
  EXPECT_EQ(RtfUnicodeUnit(65535), u'\uFFFF');
  EXPECT_EQ(RtfUnicodeUnit(-1), u'\uFFFF');
  EXPECT_EQ(RtfUnicodeUnit(-24691), u'\u9F8D');
  EXPECT_EQ(RtfUnicodeUnit(-32768), u'\u8000');
  EXPECT_EQ(RtfUnicodeUnit(-32769), std::nullopt);
  EXPECT_EQ(RtfUnicodeUnit(65536), std::nullopt);
}

TEST(RtfUnitJoiner, JoinsSurrogatePairs) {
  struct Case {
    const char* name;
    std::vector<char16_t> units;
    std::u32string want;
  };
  // 0xD834 and 0xDD1E join to U+1D11E. With two high halves in a row the first becomes U+FFFD,
  // while the second is still free to pair with the low half after it.
  const Case kCases[] = {
      {"plain units", {u'a', 0x00E9}, U"a\u00E9"},
      {"a pair", {0xD834, 0xDD1E}, U"\U0001D11E"},
      {"a high half alone before a unit", {0xD834, u'x'}, U"\uFFFDx"},
      {"a low half alone", {0xDD1E, u'x'}, U"\uFFFDx"},
      {"two high halves", {0xD834, 0xD834, 0xDD1E}, U"\uFFFD\U0001D11E"},
      {"a high half at the end", {u'x', 0xD834}, U"x\uFFFD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::u32string got;
    RtfUnitJoiner joiner;
    // Characters go to a callback because one unit may give none, as a high half that must wait,
    // or two, as a plain unit after a lone high half.
    const auto put = [&got](char32_t ch) { got += ch; };
    for (const char16_t unit : c.units) joiner.Add(unit, put);
    // A high half at the end is still held back here; without the flush "x" and 0xD834 would give
    // only "x".
    joiner.Flush(put);
    EXPECT_FALSE(joiner.waiting());
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
}  // namespace marc::textforms
