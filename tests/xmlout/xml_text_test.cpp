// The text functions of the XML forms: what XML 1.0 cannot hold is dropped,
// the five markup characters become entities, texts are cut by characters.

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

TEST(WellFormedXmlText, EveryCodePointKeptExactlyWhenXmlAllowsIt) {
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    const std::string utf8 = Encode(cp);
    const std::string kept = WellFormedXmlText("a" + utf8 + "b");
    if (IsXmlChar(cp)) {
      ASSERT_EQ(kept, "a" + utf8 + "b") << std::hex << cp;
    } else {
      ASSERT_EQ(kept, "ab") << std::hex << cp;
    }
  }
}

TEST(WellFormedXmlText, IllFormedOctetsDroppedOneByOne) {
  struct Case {
    const char* name;
    std::string in;
    std::string want;
  };
  const Case kCases[] = {
      {"lone lead octet", "x\xC3", "x"},
      {"lead octet before ASCII", "\xC3(", "("},
      {"continuation octet alone", "\x80" "a\xBF", "a"},
      {"overlong slash", "\xC0\xAF", ""},
      {"overlong three octets", "\xE0\x80\xAF", ""},
      {"truncated three octets", "\xE2\x82", ""},
      {"truncated before a letter", "\xE2\x82" "A", "A"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", ""},
      {"five-octet lead", "\xF8\x88\x80\x80\x80", ""},
      {"octet FF", "\xFF", ""},
      {"MARC-8 acute before e", "\xE2" "e", "e"},
      {"good around bad", "\xC3\xA9\xC3\xC3\xA9", "\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WellFormedXmlText(c.in), c.want);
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
      // Cut short by the end of the text: dropped.
      const std::string cut = before + std::string(character).substr(0, 1);
      ASSERT_EQ(XmlEscaped(cut), before);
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
