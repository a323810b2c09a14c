#pragma once

// What the XML tests share: records built in code, the real fixture
// records, a parse of a document by libxml2 into a small tree for
// comparisons, schema validation, and outside commands (yaz-marcdump,
// xsltproc, python3) for the oracle checks.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"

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

// Validates against an XML schema file; `error` receives the messages.
bool ValidatesAgainst(std::string_view document, const std::filesystem::path& schema,
                      std::string& error);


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

// LC's stylesheets from Debian's idzebra-2.0-examples, unpacked once into a
// temporary folder; empty when they are not installed.
std::filesystem::path LcStylesheetDir();

// The schema of MARCXML, committed beside the tests.
std::filesystem::path MarcXmlSchema();

}  // namespace testing
}  // namespace marc
