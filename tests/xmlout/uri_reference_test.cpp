// Texts written where the schemas want a URI: a URI reference as it stands,
// or with the fewest characters escaped that make it one; and whatever
// comes out, the MODS schema takes as a URL.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "xml_test_support.h"
#include "xmlout/xmlout_internal.h"

namespace marc {
namespace {

using xmlout::AsUriReference;
using xmlout::IsUriReference;

TEST(UriReference, TextsThatAreReferencesStayAsTheyAre) {
  const char* const kTexts[] = {
      "",
      "http://example.org/a/b?c=1&d=2#frag",
      "https://user:pw@example.org:8080/path;p?q#f",
      "http://[::1]/index.html",
      "urn:isbn:0152038655",
      "doi:10.1000/182",
      "mailto:someone@example.org",
      "relative/path?x",
      "/absolute/path",
      "//host/path",
      "?query",
      "#fragment",
      "%41%7a",
      // Characters a URI leaves to escaping count as written.
      "http://x.org/a b",
      "http://x.org/caf\xC3\xA9",
      "http://x.org/{a}|b\\c^d`e<f>\"g'",
      "a\tb",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(IsUriReference(text));
    EXPECT_EQ(AsUriReference(text), text);
  }
}

TEST(UriReference, TheFewestEscapesThatMakeAReference) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"http://x.org/%zz", "http://x.org/%25zz"},
      {"100%", "100%25"},
      {"http://x.org/%4", "http://x.org/%254"},
      {"http://x.org/a[1]", "http://x.org/a%5B1%5D"},
      {"http://x.org/#one#two", "http://x.org/#one%23two"},
      {"http://x.org/%zz[1]#one#two", "http://x.org/%25zz%5B1%5D#one%23two"},
      // When those are not enough, every ":", "@" and "#" as well.
      {"::", "%3A%3A"},
      {"12:30", "12%3A30"},
      {"http://host:port/", "http%3A//host%3Aport/"},
      {"http://[::1", "http%3A//%5B%3A%3A1"},
      {"http://a@b@c/", "http%3A//a%40b%40c/"},
      {"1http://x#a#b", "1http%3A//x%23a%23b"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(IsUriReference(c.text));
    EXPECT_EQ(AsUriReference(c.text), c.want);
    EXPECT_TRUE(IsUriReference(AsUriReference(c.text)));
  }
}

// The judge is libxml2's validation of a MODS URL: every text, once made a
// reference, is taken; and no text this file calls a reference is refused.
TEST(UriReference, TheSchemaTakesEveryResult) {
  const std::filesystem::path schema = testing::SchemasDir() / "mods-3-2.xsd";
  const auto valid_url = [&schema](const std::string& url) {
    const std::string document =
        "<mods xmlns=\"http://www.loc.gov/mods/v3\"><location><url>" + xmlout::XmlEscaped(url) +
        "</url></location></mods>";
    std::string error;
    return testing::ValidatesAgainst(document, schema, error);
  };
  constexpr std::string_view kAlphabet = "a1:/?#[]@%!$&'()*+,;=-._~ F<>\"{}|\\^`\xC3\xA9";
  std::mt19937 random(50);
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  int references = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) text += kAlphabet[pick(random)];
    text = xmlout::WellFormedXmlText(text);
    SCOPED_TRACE(text);
    if (IsUriReference(text)) {
      ++references;
      EXPECT_TRUE(valid_url(text));
    }
    EXPECT_TRUE(valid_url(AsUriReference(text)));
  }
  EXPECT_GT(references, 300);
}

}  // namespace
}  // namespace marc
