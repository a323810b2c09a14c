// The text functions of the XML forms: what XML 1.0 cannot hold is dropped
// (or, an octet that is not UTF-8, marked in its place), the five markup
// characters become entities, texts are cut by characters.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "xmlout/xmlout_internal.h"

namespace marc::xmlout {
namespace {

// UTF-8 of a code point, surrogates included, written here independently of
// the library.
std::string Encode(std::uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// XML 1.0's Char production.
bool IsXmlChar(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// An octet as two upper-case hexadecimal digits, written out here.
std::string HexOctet(unsigned octet) {
  const char hex[] = "0123456789ABCDEF";
  return {hex[octet >> 4], hex[octet & 0xF]};
}

// The marked form keeps what the cleared form keeps and leaves out the
// characters XML does not allow as it does; the octets of a surrogate,
// which UTF-8 does not encode, it marks one by one.
TEST(WellFormedXmlText, EveryCodePointKeptExactlyWhenXmlAllowsIt) {
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    const std::string utf8 = Encode(cp);
    const std::string kept = WellFormedXmlText("a" + utf8 + "b");
    const std::string marked = MarkedXmlText("a" + utf8 + "b");
    if (IsXmlChar(cp)) {
      ASSERT_EQ(kept, "a" + utf8 + "b") << std::hex << cp;
      ASSERT_EQ(marked, kept) << std::hex << cp;
    } else {
      ASSERT_EQ(kept, "ab") << std::hex << cp;
      std::string marks;
      if (cp >= 0xD800 && cp <= 0xDFFF) {
        for (const char octet : utf8) marks += "[MARC+" + HexOctet(static_cast<unsigned char>(octet)) + "]";
      }
      ASSERT_EQ(marked, "a" + marks + "b") << std::hex << cp;
    }
  }
}

// Octets that are not UTF-8 are dropped one by one, or marked one by one
// where the text was meant as UTF-8, escaped or not.
TEST(WellFormedXmlText, IllFormedOctetsDroppedOrMarkedOneByOne) {
  struct Case {
    const char* name;
    std::string in;
    std::string want;
    std::string marked;
  };
  const Case kCases[] = {
      {"lone lead octet", "x\xC3", "x", "x[MARC+C3]"},
      {"lead octet before ASCII", "\xC3(", "(", "[MARC+C3]("},
      {"continuation octet alone", "\x80" "a\xBF", "a", "[MARC+80]a[MARC+BF]"},
      {"overlong slash", "\xC0\xAF", "", "[MARC+C0][MARC+AF]"},
      {"overlong three octets", "\xE0\x80\xAF", "", "[MARC+E0][MARC+80][MARC+AF]"},
      {"truncated three octets", "\xE2\x82", "", "[MARC+E2][MARC+82]"},
      {"truncated before a letter", "\xE2\x82" "A", "A", "[MARC+E2][MARC+82]A"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "", "[MARC+F4][MARC+90][MARC+80][MARC+80]"},
      {"five-octet lead", "\xF8\x88\x80\x80\x80", "", "[MARC+F8][MARC+88][MARC+80][MARC+80][MARC+80]"},
      {"octet FF", "\xFF", "", "[MARC+FF]"},
      {"MARC-8 acute before e", "\xE2" "e", "e", "[MARC+E2]e"},
      {"good around bad", "\xC3\xA9\xC3\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9[MARC+C3]\xC3\xA9"},
      // Well-formed, but characters XML does not allow: left out by both, as
      // are the controls.
      {"U+FFFE and U+FFFF", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF", "ab", "ab"},
      {"controls", "a\x01\x1B\x1F" "b", "ab", "ab"},
      {"U+FFFD stays", "\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WellFormedXmlText(c.in), c.want);
    EXPECT_EQ(MarkedXmlText(c.in), c.marked);
    std::string escaped = "<";
    AppendMarkedXmlEscaped(escaped, c.in + "&");
    EXPECT_EQ(escaped, "<" + c.marked + "&amp;");
  }
}

TEST(XmlEscaped, MarkupCharactersBecomeEntitiesAndControlsGo) {
  struct Case {
    std::string in;
    std::string want;
  };
  const Case kCases[] = {
      {"", ""},
      {"<a & b>", "&lt;a &amp; b&gt;"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &apos;single&apos;"},
      {"&lt;", "&amp;lt;"},
      {"tab\tLF\nCR\r", "tab\tLF\nCR\r"},
      {std::string("NUL\0x", 5), "NULx"},
      {"\x1F" "a\x1E\x1D\x1B\x7F", "a\x7F"},
      {"\xC2\x98title\xC2\x9C", "\xC2\x98title\xC2\x9C"},  // non-sort marks stay
      {"\xEF\xBF\xBE<", "&lt;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(XmlEscaped(c.in), c.want);
  }
}

// What one octet standing alone between letters becomes when escaped.
std::string EscapedAlone(unsigned octet) {
  switch (octet) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    case '\t':
    case '\n':
    case '\r': return std::string(1, static_cast<char>(octet));
    default: break;
  }
  // Other controls, and every octet from 0x80 up, which alone is no character.
  if (octet < 0x20 || octet >= 0x80) return "";
  return std::string(1, static_cast<char>(octet));
}

// Long texts are looked at eight octets at a time: every octet, and pairs
// of octets that need work, at every place in and across those words and in
// the short piece at the end, and characters of several octets across them.
TEST(XmlEscaped, EveryOctetAtEveryPlaceOfALongText) {
  constexpr std::size_t kLength = 19;
  for (std::size_t at = 0; at < kLength; ++at) {
    const std::string before(at, 'x');
    const std::string after(kLength - at - 1, 'y');
    for (unsigned octet = 0; octet < 256; ++octet) {
      const std::string text = before + static_cast<char>(octet) + after;
      ASSERT_EQ(XmlEscaped(text), before + EscapedAlone(octet) + after) << "octet " << octet << " at " << at;
      const std::string cleared = octet < 0x80 && EscapedAlone(octet).size() > 1
                                      ? std::string(1, static_cast<char>(octet))
                                      : EscapedAlone(octet);
      ASSERT_EQ(WellFormedXmlText(text), before + cleared + after) << "octet " << octet << " at " << at;
      // Alone, every octet from 0x80 up is not UTF-8: marked.
      const std::string mark = octet >= 0x80 ? "[MARC+" + HexOctet(octet) + "]" : "";
      ASSERT_EQ(MarkedXmlText(text), before + (octet >= 0x80 ? mark : cleared) + after) << "octet " << octet;
      std::string marked_escaped;
      AppendMarkedXmlEscaped(marked_escaped, text);
      ASSERT_EQ(marked_escaped, before + (octet >= 0x80 ? mark : EscapedAlone(octet)) + after) << "octet " << octet;
    }
    for (const char* pair : {"\x01<", "<\x01", "&'", "\"\x80", "\x1F>", "\xFF&"}) {
      SCOPED_TRACE(pair);
      const std::string text = before + pair + after;
      std::string want = before;
      for (const char* o = pair; *o != '\0'; ++o) want += EscapedAlone(static_cast<unsigned char>(*o));
      ASSERT_EQ(XmlEscaped(text), want + after) << "at " << at;
    }
    for (const char* character : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
      SCOPED_TRACE(character);
      ASSERT_EQ(XmlEscaped(before + character + after), before + character + after);
      // Cut short by the end of the text: dropped, or marked.
      const std::string cut = before + std::string(character).substr(0, 1);
      ASSERT_EQ(XmlEscaped(cut), before);
      ASSERT_EQ(MarkedXmlText(cut), before + "[MARC+" + HexOctet(static_cast<unsigned char>(character[0])) + "]");
    }
  }
}

TEST(XmlEscapedEightBit, KeepsTheEscapeAndHighOctets) {
  std::string out;
  AppendXmlEscapedEightBit(out, "\x1B" "b2\x1Bs<\xE2" "e\x01&\x1F");
  EXPECT_EQ(out, "\x1B" "b2\x1Bs&lt;\xE2" "e&amp;");
}

TEST(Utf8PrefixOctets, CountsCharactersByTheirFirstOctet) {
  struct Case {
    std::string text;
    std::size_t characters;
    std::size_t want;
  };
  const Case kCases[] = {
      {"", 3, 0},
      {"abc", 0, 0},
      {"abc", 2, 2},
      {"abc", 5, 3},
      {"\xC3\x86" "bc", 2, 3},
      {"\xE2\x81\xB0" "x", 1, 3},
      {"\xF0\x9F\x98\x80" "x", 1, 4},
      {"\xE2\x81", 1, 2},  // announced length past the end
      {"\x80\x80" "a", 2, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8PrefixOctets(c.text, c.characters), c.want);
  }
}

}  // namespace
}  // namespace marc::xmlout
