#pragma once

// What the XML tests share: records built in code, the real fixture
// records, a parse of a document by libxml2 into a small tree for
// comparisons, schema validation, and outside commands (yaz-marcdump,
// xsltproc, python3) for the oracle checks.

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "xml_schemas.h"

namespace marc {

// The private builders of the record object, for their own tests.
class XmlOutTestAccess {
 public:
  static std::string ElementFromSubfields(Utf8MarcRecordClass& record, std::string_view name,
                                          int nonfiling, std::string_view take,
                                          std::string_view stop, std::string_view separators,
                                          bool trim_title, bool no_label) {
    return record.XmlElementFromSubfields(name, nonfiling, take, stop, separators, trim_title,
                                          no_label);
  }
};

namespace testing {

// One field of a record built in code: tag and body (indicators and
// subfields written with "$" for the delimiter, or a control field's text).
struct XmlTestField {
  std::string tag;
  std::string body;
};

// An ISO 2709 record from a leader and fields; "$" in a body stands for the
// subfield delimiter (write "\x1F" directly for a literal "$" case).
std::string BuildXmlTestRecord(std::string leader, const std::vector<XmlTestField>& fields);

// The default leaders of a UTF-8 bibliographic and authority record.
inline constexpr const char* kBibLeader = "00000nam a2200000 a 4500";
inline constexpr const char* kAuthLeader = "00000nz  a2200000n  4500";

// Every record of the committed fixture files (tests/recordstore/data), each
// with the file it came from.
std::vector<std::pair<std::string, std::string>> FixtureRecords();

// A parsed element: its local name, namespace URI, attributes by local
// name, its own text (the concatenated text children) and child elements.
struct XmlNode {
  std::string name;
  std::string ns;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::vector<XmlNode> children;
};

// Parses with libxml2; `error` receives libxml2's first message when the
// document is not well-formed (then the result is empty).
bool ParseXml(std::string_view document, XmlNode& root, std::string& error);
bool IsWellFormed(std::string_view document, std::string* error = nullptr);

// A record object with its settings in a fresh folder, and helpers to load a
// record built in code.
class XmlFormTest : public ::testing::Test {
 protected:
  TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;

  // Reads the record; fails the test when the record store refuses it.
  void Load(const char* leader, const std::vector<XmlTestField>& fields) {
    record_.SetMarcRecordIn(BuildXmlTestRecord(leader, fields));
    ASSERT_EQ(record_.IsMarcErrorText(), "");
  }
};

// The MODS tests: a record built in code and written as MODS.
class ModsTest : public XmlFormTest {
 protected:
  // The document of form `form` for a bibliographic record of `fields`,
  // given an 001 first when they have none (the record store refuses a
  // record shorter than an 001 makes it). The record store puts the
  // subfields of a field in its subfield order.
  std::string Mods(std::vector<XmlTestField> fields, int form = 1, const char* leader = kBibLeader) {
    bool has_001 = false;
    for (const auto& field : fields) has_001 = has_001 || field.tag == "001";
    if (!has_001) fields.insert(fields.begin(), {"001", "1"});
    Load(leader, fields);
    return record_.XMLRecordOut(form);
  }
};

// An 008 of 40 blanks with the given texts at the given positions.
std::string Field008(std::initializer_list<std::pair<std::size_t, const char*>> pieces);

// Text that has broken documents: markup characters, an entity, the end of
// a CDATA section, controls, ill-formed UTF-8 and non-characters.
extern const std::string kNastyText;

// Records that once broke documents, each with its leader: markup
// characters everywhere, controls, ill-formed UTF-8, non-characters, odd
// codes and indicators, 880 fields.
std::vector<std::pair<const char*, std::vector<XmlTestField>>> HostileRecords();

// One case of a MODS table: a record's fields, the form, and the lines
// that the test picks from its document.
struct ModsCase {
  const char* name;
  std::vector<XmlTestField> fields;
  std::vector<std::string> want;
  int form = 1;
};

// Every line of `document` that stands at exactly two Tabs (the top-level
// elements of MODS and the lines that continue them), without its Tabs;
// an empty line gives "".
std::vector<std::string> LinesAtTwoTabs(std::string_view document);

// The lines of `document` that stand at two Tabs and hold an element named
// `element`, without their Tabs and CR LF, in document order.
std::vector<std::string> TopLevel(std::string_view document, std::string_view element);

// The lines between the start and end tags of the element `element` at two
// Tabs (the first such element), without their three Tabs; empty when the
// document has none.
std::vector<std::string> ChildLines(std::string_view document, std::string_view element);

// LC's stylesheets from Debian's idzebra-2.0-examples, unpacked once into a
// temporary folder; empty when they are not installed.
std::filesystem::path LcStylesheetDir();

}  // namespace testing
}  // namespace marc
