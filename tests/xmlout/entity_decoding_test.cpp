// XmlUnconditionText: entities back into characters as a UTF-8 record holds
// them; every name of the table against Python's html.unescape.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "util/marc_error.h"
#include "xml_test_support.h"
#include "xmlout/xmlout_internal.h"

namespace marc {
namespace {

using testing::XmlFormTest;

using EntityDecoding = XmlFormTest;

struct Case {
  const char* name;
  std::string in;
  std::string want;
};

// With the flag false, a numeric reference decodes only if the table holds its number: &#233;
// gives e and a combining acute like &eacute;, while &#220; stays because Uuml has no number.
// Decoding is a single pass, so the ampersand made from &amp;lt; does not start a new reference. A
// blank that ends a name stays in the text.
TEST_F(EntityDecoding, NamedEntitiesAndTheirNumericAlternatives) {
  const Case kCases[] = {
      {"markup", "&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
      {"decoded text is not read again", "&amp;lt;", "&lt;"},
      {"letter and mark", "&Eacute;t&eacute;", "E\xCC\x81te\xCC\x81"},
      {"cedilla", "Fran&ccedil;ais", "Franc\xCC\xA7" "ais"},
      {"numeric alternative", "&#233;", "e\xCC\x81"},
      {"spacing acute is a combining mark", "&acute;", "\xCC\x81"},
      {"ETH is D with stroke", "&ETH;&eth;", "\xC4\x90\xC3\xB0"},
      {"named characters", "&copy;&deg;&pound;&sup2;&iquest;", "\xC2\xA9\xC2\xB0\xC2\xA3\xC2\xB2\xC2\xBF"},
      {"code points", "&alefsym;&bull;&hellip;&lrm;&szlig;", "\xE2\x84\xB5\xE2\x80\xA2\xE2\x80\xA6\xE2\x80\x8E\xC3\x9F"},
      {"cong by number", "&#8773;", "\xE2\x89\x85"},
      {"sim", "&sim;", "\xE2\x88\xBC"},
      {"quotes and dashes", "&ldquo;a&rdquo; &ndash; &mdash; &#8222;", "\"a\" - -- \""},
      {"fractions", "&frac12;&frac14;&frac34;&frasl;", "1/21/43/4/"},
      {"spaces", "a&nbsp;b&ensp;c&#8195;d", "a b c d"},
      {"soft hyphen removed", "hy&shy;phen", "hyphen"},
      {"times", "3&times;4", "3x4"},
      {"unknown names stay", "&euro; &Alpha; & x", "&euro; &Alpha; & x"},
      {"Uuml has no number", "&Uuml;&#220;", "U\xCC\x88&#220;"},
      {"ended by a blank", "&amp rest", "& rest"},
      {"ended by the end", "caf&eacute", "cafe\xCC\x81"},
      {"name with other characters", "&amp-x;", "&amp-x;"},
      {"only the first terminator", "&amp;;", "&;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.XmlUnconditionText(c.in, false), c.want);
  }
}

// With the flag true, numbers that the table lacks decode by their value. The table still rules
// the decimal form: &#233; gives e and a mark, where &#xE9; gives the one precomposed letter. nbsp
// has no number there, so &#160; gives the octets C2 A0 and not the blank of &nbsp;. References
// without digits vanish, and those with a wrong digit stay whole.
TEST_F(EntityDecoding, UnknownReferencesWithTheFlag) {
  const Case kCases[] = {
      {"hexadecimal", "&#xE9;", "\xC3\xA9"},
      {"upper X and case of digits", "&#XeA;&#xEa;", "\xC3\xAA\xC3\xAA"},
      {"x alone as a name", "&xE9;", "\xC3\xA9"},
      {"decimal the table lacks", "&#220;", "\xC3\x9C"},
      {"decimal in the table", "&#233;", "e\xCC\x81"},
      {"no digits remove it", "a&#;b&#x;c&x;d", "abcd"},
      {"not all digits", "&#12a;&#xG1;&xyz;", "&#12a;&#xG1;&xyz;"},
      {"nbsp by number", "&#160;", "\xC2\xA0"},
      {"five hexadecimal digits", "&#x1F600;", "\xF0\x9F\x98\x80"},
      {"six hexadecimal digits", "&#x10FFFD;", "\xF4\x8F\xBF\xBD"},
      {"leading zeros", "&#x0000041;&#0000066;&#x00000000000000000000041A;", "AB\xD0\x9A"},
      {"beyond U+FFFF by number", "&#128512;", "\xF0\x9F\x98\x80"},
      {"LF by number stays", "a&#10;b", "a\nb"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.XmlUnconditionText(c.in, true), c.want);
  }
  EXPECT_EQ(record_.XmlUnconditionText("&#xE9;&#220;", false), "&#xE9;&#220;");
}

// The values sit on the edges: 55296 is xD800, the first surrogate, and 1114112 is x110000, one
// past the last code point. The last row is x41A with a far higher digit in front; a total that
// wrapped at 32 or 64 bits would wrongly come out as U+041A.
TEST_F(EntityDecoding, NeverMakesWhatARecordCannotHold) {
  // NUL, the structural characters, surrogates and values past U+10FFFF
  // stay as written.
  const std::string kRefused[] = {"&#0;",       "&#x0;",      "&#29;",     "&#x1E;",   "&#31;",
                                  "&#xD800;",   "&#xDFFF;",   "&#55296;",  "&#x110000;",
                                  "&#1114112;", "&#xFFFFFFFF;", "&#x100000000000000000041A;"};
  for (const auto& in : kRefused) {
    SCOPED_TRACE(in);
    EXPECT_EQ(record_.XmlUnconditionText(in, true), in);
  }
}

// CR and LF vanish from the text but still end a name, so a semicolon after the line end is
// ordinary text and stays. Straight after the ampersand the name is empty, so the ampersand is
// kept and amp; is plain text. The octets C2 A0 become a blank even when a line end parts them.
TEST_F(EntityDecoding, LineEndsAndNoBreakSpaces) {
  const Case kCases[] = {
      {"CR LF pairs go", "one\r\ntwo\rthree\nfour", "onetwothreefour"},
      {"no-break space octets", "a\xC2\xA0" "b", "a b"},
      {"last octet C2 stays", "a\xC2", "a\xC2"},
      {"nbsp entity", "&nbsp;", " "},
      {"LF ends a name", "&amp\nnext", "&next"},
      {"CR LF ends a name", "&eacute\r\nnext", "e\xCC\x81next"},
      {"CR ends a name", "&lt\rnext", "<next"},
      {"line end before the semicolon", "&amp\r\n;", "&;"},
      {"line end between C2 and A0", "x\xC2\r\n\xA0y", "x y"},
      {"line end right after the ampersand", "&\r\namp;", "&amp;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record_.XmlUnconditionText(c.in, true), c.want);
  }
}

// With this output set even a true flag changes nothing: entities, CR LF and the octets C2 A0 all
// come back as given.
TEST_F(EntityDecoding, EightBitOutputSetLeavesTheTextAlone) {
  record_.SetCharacterSetOut("M");
  EXPECT_EQ(record_.XmlUnconditionText("&lt;a&gt;\r\n\xC2\xA0", true), "&lt;a&gt;\r\n\xC2\xA0");
}

TEST_F(EntityDecoding, OverflowLimits) {
  // True only for a MarcError that carries kErrOverflow. One with another number counts as false,
  // and an exception of another type leaves the lambda and fails the test.
  const auto overflows = [this](const std::string& in) {
    try {
      record_.XmlUnconditionText(in, true);
    } catch (const MarcError& e) {
      return e.number() == kErrOverflow;
    }
    return false;
  };
  EXPECT_TRUE(overflows("&#2147483648;"));
  // 2147483647 is the largest signed 32-bit value, so the limit lies between this line and the one
  // before. It is far past U+10FFFF, yet that alone raises no overflow.
  EXPECT_FALSE(overflows("&#2147483647;"));
  EXPECT_FALSE(overflows("&#21474836480a;"));  // not all digits: stays, no error
  // "&", "#", the digits and ";": 32,767 octets at most.
  EXPECT_TRUE(overflows("&#" + std::string(32763, '0') + "65;"));
  // 2 + 32,762 + 2 + 1 gives 32,767 octets, which passes; one zero more gives 32,768 and
  // overflows. The value is 65 both times, so the length alone decides.
  EXPECT_FALSE(overflows("&#" + std::string(32762, '0') + "65;"));
}

TEST(EntityTable, CountsOfTheTable) {
  const auto names = xmlout::EntityNames();
  EXPECT_EQ(names.size(), 243u);
  int numeric = 0;
  for (const auto name : names) numeric += xmlout::EntityNumericAlternative(name) != 0 ? 1 : 0;
  EXPECT_EQ(numeric, 202);
  const std::set<std::string_view> kWithoutNumber = {
      "amp",  "apos",   "brvbar", "bull",   "cent",   "curren", "deg",    "divide", "frac12",
      "frac14", "frac34", "ge",   "gt",     "hellip", "iexcl",  "iquest", "lt",     "macr",
      "mdash", "micro", "middot", "nbsp",   "para",   "permil", "plusmn", "pound",  "prime",
      "quot", "reg",    "sect",   "sim",    "sup1",   "sup2",   "sup3",   "szlig",  "THORN",
      "times", "trade", "uml",    "Uuml",   "yen"};
  // Comparing two booleans checks both directions: a name in the set must have no number, and a
  // name outside it must have one. The set holds 41 names, which is 243 less 202.
  for (const auto name : names) {
    EXPECT_EQ(xmlout::EntityNumericAlternative(name) == 0, kWithoutNumber.count(name) == 1) << name;
  }
  // Alpha is not in the table, which is why &Alpha; stays as written in the first test.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Alpha"), 0);
}

// Where the table gives on purpose something else than the character
// Python's html.unescape gives for the name, with the reason.
struct Deliberate {
  const char* name;
  const char* want;
  const char* reason;
};
const Deliberate kDeliberate[] = {
    {"acute", "\xCC\x81", "spacing diacritic as the combining mark"},
    {"cedil", "\xCC\xA7", "spacing diacritic as the combining mark"},
    {"macr", "\xCC\x84", "spacing diacritic as the combining mark"},
    {"uml", "\xCC\x88", "spacing diacritic as the combining mark"},
    {"ETH", "\xC4\x90", "capital eth as the capital D with stroke"},
    {"lang", "\xE2\x8C\xA9", "HTML 4.01's U+2329; HTML5 (Python) moved it to U+27E8"},
    {"rang", "\xE2\x8C\xAA", "HTML 4.01's U+232A; HTML5 (Python) moved it to U+27E9"},
    {"lsaquo", "'", "ASCII substitute"},
    {"rsaquo", "'", "ASCII substitute"},
    {"laquo", "\"", "ASCII substitute"},
    {"raquo", "\"", "ASCII substitute"},
    {"lsquo", "\"", "ASCII substitute"},
    {"rsquo", "\"", "ASCII substitute"},
    {"sbquo", "\"", "ASCII substitute"},
    {"ldquo", "\"", "ASCII substitute"},
    {"rdquo", "\"", "ASCII substitute"},
    {"bdquo", "\"", "ASCII substitute"},
    {"ndash", "-", "ASCII substitute"},
    {"minus", "-", "ASCII substitute"},
    {"mdash", "--", "ASCII substitute"},
    {"frac12", "1/2", "ASCII substitute"},
    {"frac14", "1/4", "ASCII substitute"},
    {"frac34", "3/4", "ASCII substitute"},
    {"frasl", "/", "ASCII substitute"},
    {"times", "x", "ASCII substitute"},
    {"nbsp", " ", "ASCII substitute"},
    {"ensp", " ", "ASCII substitute"},
    {"emsp", " ", "ASCII substitute"},
    {"thinsp", " ", "ASCII substitute"},
    {"shy", "", "removed"},
};

// Two lower-case digits for each octet, so C3 A9 becomes c3a9. Empty input gives a dash, because
// the script unpacks each line into exactly two parts; shy, which decodes to nothing, would
// otherwise leave only one.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return hex.empty() ? "-" : hex;
}

TEST_F(EntityDecoding, EveryNameAgreesWithPythonsHtmlUnescape) {
  // Each name with what we decode it to; Python names those whose result
  // differs from html.unescape's, both taken in decomposed form (NFD), so
  // that a letter and its mark equal the precomposed letter.
  std::string lines;
  for (const auto name : xmlout::EntityNames()) {
    const std::string ours = record_.XmlUnconditionText("&" + std::string(name) + ";", false);
    lines += std::string(name) + " " + Hex(ours) + "\n";
    // The numeric alternative decodes like the name.
    const auto numeric = xmlout::EntityNumericAlternative(name);
    if (numeric != 0) {
      // The flag is false, so the number can decode only through the table.
      EXPECT_EQ(record_.XmlUnconditionText("&#" + std::to_string(numeric) + ";", false), ours) << name;
    }
  }
  const std::optional<std::string> printed =
      testing::RunPythonScript("import html, sys, unicodedata\n"
                               "nfd = lambda t: unicodedata.normalize('NFD', t)\n"
                               "for line in open(sys.argv[1]):\n"
                               "    name, hex = line.split()\n"
                               "    ours = bytes.fromhex('' if hex == '-' else hex).decode()\n"
                               "    if nfd(ours) != nfd(html.unescape('&' + name + ';')):\n"
                               "        print(name)\n"
                               "print('done')\n",
                               lines);
  // The numeric alternatives have been checked by now; without Python the comparison and the
  // kDeliberate decodings are skipped.
  if (!printed) GTEST_SKIP() << "no /usr/bin/python3";
  std::istringstream differing(*printed);
  std::set<std::string> got;
  for (std::string name; differing >> name && name != "done";) got.insert(name);
  // str() returns the whole output, not just the unread rest. The closing done shows that the
  // script reached its end; a script that broke off could otherwise pass for one that found fewer
  // differences.
  ASSERT_EQ(differing.str().substr(differing.str().size() - 5), "done\n");
  std::set<std::string> want;
  for (const auto& d : kDeliberate) {
    want.insert(d.name);
    // Python reports only that a name differs, not how, so the exact octets are checked here.
    EXPECT_EQ(record_.XmlUnconditionText("&" + std::string(d.name) + ";", false), d.want)
        << d.name << ": " << d.reason;
  }
  // Fails both for a difference missing from kDeliberate and for a listed name on which the two
  // sides agree, so the list has to follow each change of the table.
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace marc
