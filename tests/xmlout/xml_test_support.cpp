#include "xml_test_support.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>

#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc::testing {

namespace {

std::string Str(const xmlChar* text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

XmlNode Convert(xmlNode* element) {
  XmlNode node;
  node.name = Str(element->name);
  node.ns = element->ns != nullptr ? Str(element->ns->href) : std::string();
  for (xmlAttr* a = element->properties; a != nullptr; a = a->next) {
    xmlChar* value = xmlNodeListGetString(element->doc, a->children, 1);
    node.attributes[Str(a->name)] = Str(value);
    xmlFree(value);
  }
  for (xmlNode* child = element->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      node.children.push_back(Convert(child));
    } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      node.text += Str(child->content);
    }
  }
  return node;
}

// libxml2's messages of one call, gathered instead of printed.
struct ErrorSink {
  std::string messages;
  static void Collect(void* context, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    static_cast<ErrorSink*>(context)->messages += buffer;
  }
};

}  // namespace

std::string BuildXmlTestRecord(std::string leader, const std::vector<XmlTestField>& fields) {
  std::vector<TestField> built;
  for (const auto& field : fields) {
    std::string body = field.body;
    for (char& c : body) {
      if (c == '$') c = '\x1F';
    }
    built.push_back({field.tag, body});
  }
  return BuildRecord(std::move(leader), built);
}

const std::string kNastyText =
    "A & B < C > \"D\" 'E' &amp; ]]> \x01\x02\x0B\x0C\x1B\x7F \xC3 \xED\xA0\x80 \xEF\xBF\xBF";

std::vector<std::pair<const char*, std::vector<XmlTestField>>> HostileRecords() {
  const std::string& nasty = kNastyText;
  return {
      {kBibLeader,
       {{"001", "<&\"'>" + nasty},
        {"003", "\x01\x02"},
        {"008", "9202<9s1993&   caua   j      000 0 \"ng  "},
        {"020", "  $a0152038655 <&>$c$15.95"},
        {"041", "1 $aeng&fre<$b\"e"},
        {"100", "&\"$a" + nasty + "$d1878-1967."},
        {"245", "10$a" + nasty + "$b" + nasty + "\t" + nasty + "$c" + nasty},
        {"260", "  $a<San> Diego$b&Co$c\"1993\""},
        {"500", "  $a" + nasty},
        {"533", "  $d<1999>$e&\"2 v.\""},
        {"650", " 0$a<topic>$x&x$y\"y\"$z'z'"},
        {"700", "1 $a" + nasty + "$4prf"},
        {"856", "40$uhttp://x.org/?a=1&b=<2>$q<text/html>$z\"see\""},
        {"880", "10$6245-01/(N$a\xD0\x92\xD0\xBE\xD0\xB9\xD0\xBD\xD0\xB0 & \xD0\xBC\xD0\xB8\xD1\x80"},
        {"900", "  $\xCE\xB7 <x>$\xCE"},
        {"999", "  $<<$&&$\"\"$''$>>"}}},
      {"00000nz  a2200000n  4500",
       {{"001", "<1>"},
        {"003", "D&LC"},
        {"005", "<2001>"},
        {"008", "<00906n| acannaabn          |n aba      "},
        {"010", "  $a" + nasty},
        {"040", "  $a<DLC>$b&eng$f\"x\""},
        {"100", "3 $a" + nasty + "$q<q>$b&b$c\"c\"$d'd'$tT<$nN&$pP\"$v<v>$x&x$y\"y\"$z'z'"},
        {"410", "2 $a<A>$b&B$b\"B2\"$wd"},
        {"451", "  $a" + nasty},
        {"530", " 0$a<Title>$w\"$n1&"},
        {"550", "  $a&topic$wg"},
        {"700", "17$a<A>$2<&\">"},
        {"751", "07$aPlace"},
        {"856", "40$uhttp://x.org/?a&b$3<label>"}}},
  };
}

bool MarcXmlStructureConforms(Utf8MarcRecordClass& record) {
  // The patterns of MARC21slim.xsd (version 1.2) for what MARCXML writes
  // unchanged from the record.
  static const std::regex kLeader("[0-9 ]{5}[0-9A-Za-z ][0-9A-Za-z][0-9A-Za-z ]{3}(2| )(2| )[0-9 ]{5}[0-9A-Za-z ]{3}");
  static const std::regex kControlTag("00[1-9A-Za-z]");
  static const std::regex kDataTag("(0([1-9A-Z][0-9A-Z])|0([1-9a-z][0-9a-z]))|(([1-9A-Z][0-9A-Z]{2})|([1-9a-z][0-9a-z]{2}))");
  static const std::regex kIndicator("[0-9a-z ]");
  static const std::regex kCode("[0-9A-Za-z!\"#$%&'()*+,\\-./:;<=>?{}_^`~\\[\\]\\\\]");
  const std::string leader = record.Leader();
  if (!std::regex_match(leader.substr(0, std::min<std::size_t>(20, leader.size())), kLeader)) return false;
  for (bool f = record.FldMoveTop() && record.FldMoveNext(true); f; f = record.FldMoveNext(true)) {
    const std::string tag = record.FldTag();
    if (tag.starts_with("00")) {
      if (!std::regex_match(tag, kControlTag)) return false;
      continue;
    }
    const std::string indicators = record.FldInd();
    bool live_subfield = false;
    record.SfdMoveTop();
    while (record.SfdMoveNext()) {
      if (record.SfdDeleted()) continue;
      live_subfield = true;
      if (!std::regex_match(record.SfdCode(), kCode)) return false;
    }
    // A field without a live subfield is left out of the document.
    if (!live_subfield) continue;
    if (!std::regex_match(tag, kDataTag) || indicators.size() != 2 ||
        !std::regex_match(indicators.substr(0, 1), kIndicator) ||
        !std::regex_match(indicators.substr(1, 1), kIndicator)) {
      return false;
    }
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> FixtureRecords() {
  std::vector<std::pair<std::string, std::string>> records;
  const auto add_file = [&records](const std::filesystem::path& path) {
    const std::string file = ReadFileBytes(path);
    std::size_t start = 0;
    for (std::size_t end = file.find('\x1D'); end != std::string::npos;
         end = file.find('\x1D', start)) {
      records.emplace_back(path.filename().string(), file.substr(start, end + 1 - start));
      start = end + 1;
    }
  };
  for (const char* name : {"lc_name_authorities.mrc", "lc_subject_authorities.mrc",
                           "lc_classification.mrc", "lc_sandburg_bibliographic.mrc",
                           "zebra_marc8_sample.mrc"}) {
    add_file(RecordFixturesDir() / name);
  }
  for (const char* name : {"lc_opera_bibliographic.mrc", "lc_collection2_bibliographic.mrc",
                           "zebra_sample_bibliographic.mrc"}) {
    add_file(std::filesystem::path(MARC_XMLOUT_TEST_DATA) / name);
  }
  return records;
}

bool ParseXml(std::string_view document, XmlNode& root, std::string& error) {
  ErrorSink sink;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  xmlSetGenericErrorFunc(&sink, &ErrorSink::Collect);
  xmlDocPtr doc = xmlCtxtReadMemory(context, document.data(), static_cast<int>(document.size()),
                                    "document.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  bool ok = doc != nullptr && context->wellFormed;
  if (!ok) {
    const xmlError* last = xmlCtxtGetLastError(context);
    error = last != nullptr && last->message != nullptr ? last->message : sink.messages;
  } else {
    root = Convert(xmlDocGetRootElement(doc));
  }
  if (doc != nullptr) xmlFreeDoc(doc);
  xmlFreeParserCtxt(context);
  return ok;
}

bool IsWellFormed(std::string_view document, std::string* error) {
  XmlNode root;
  std::string message;
  const bool ok = ParseXml(document, root, message);
  if (error != nullptr) *error = message;
  return ok;
}

namespace {

// Schemas are read once, from the copies beside the tests, and every import
// they make is found through the catalog there: nothing is fetched.
struct SchemaLibrary {
  std::mutex mutex;
  std::map<std::string, xmlSchemaPtr> compiled;
  xmlCatalogPtr catalog = nullptr;

  static SchemaLibrary& Get() {
    static SchemaLibrary* library = [] {
      auto* l = new SchemaLibrary;
      xmlInitParser();
      const std::string catalog = (SchemasDir() / "catalog.xml").string();
      // The catalog serves the imports of the schemas; the loader that
      // refuses the network reads them through it.
      xmlLoadCatalog(catalog.c_str());
      l->catalog = xmlLoadACatalog(catalog.c_str());
      xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
      return l;
    }();
    return *library;
  }

  // The compiled schema of `path`; nullptr with `error` set when it cannot
  // be read.
  xmlSchemaPtr Compiled(const std::filesystem::path& path, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = compiled.find(path.string());
    if (found != compiled.end()) return found->second;
    ErrorSink sink;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
    xmlSchemaSetParserErrors(parser, &ErrorSink::Collect, &ErrorSink::Collect, &sink);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr) {
      error = "schema not readable: " + sink.messages;
      return nullptr;
    }
    compiled.emplace(path.string(), schema);
    return schema;
  }
};

}  // namespace

bool ValidatesAgainst(std::string_view document, const std::filesystem::path& schema,
                      std::string& error) {
  SchemaLibrary& library = SchemaLibrary::Get();
  xmlSchemaPtr compiled = library.Compiled(schema, error);
  if (compiled == nullptr) return false;
  ErrorSink sink;
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "document.xml",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  bool ok = false;
  if (doc != nullptr) {
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(compiled);
    xmlSchemaSetValidErrors(valid, &ErrorSink::Collect, &ErrorSink::Collect, &sink);
    ok = xmlSchemaValidateDoc(valid, doc) == 0;
    xmlSchemaFreeValidCtxt(valid);
    xmlFreeDoc(doc);
  } else {
    sink.messages = "not well-formed";
  }
  error = sink.messages;
  return ok;
}

std::filesystem::path SchemaNamedBy(std::string_view document) {
  XmlNode root;
  std::string error;
  if (!ParseXml(document, root, error)) return {};
  const auto location = root.attributes.find("schemaLocation");
  if (location == root.attributes.end()) return {};
  // Pairs of a namespace and the address of its schema; the root's own
  // namespace names the one that validates the document.
  std::istringstream pairs(location->second);
  std::string ns;
  std::string address;
  while (pairs >> ns >> address) {
    if (ns != root.ns) continue;
    SchemaLibrary& library = SchemaLibrary::Get();
    xmlChar* resolved =
        xmlACatalogResolveURI(library.catalog, reinterpret_cast<const xmlChar*>(address.c_str()));
    if (resolved == nullptr) return {};
    std::string file = Str(resolved);
    xmlFree(resolved);
    if (file.starts_with("file://")) file.erase(0, 7);
    return file;
  }
  return {};
}

bool ValidatesAgainstNamedSchema(std::string_view document, std::string& error) {
  const std::filesystem::path schema = SchemaNamedBy(document);
  if (schema.empty()) {
    error = "the document names no schema the catalog knows";
    return false;
  }
  return ValidatesAgainst(document, schema, error);
}

std::filesystem::path LcStylesheetDir() {
  static std::filesystem::path dir;
  static std::once_flag once;
  std::call_once(once, [] {
    const std::filesystem::path source = "/usr/share/doc/idzebra-2.0/examples/marcxml";
    if (!std::filesystem::exists(source / "MARC21slimUtils.xsl.gz")) return;
    // Removed when the test program ends.
    static TempDir target;
    for (const char* name : {"MARC21slimUtils.xsl", "MARC21slim2MADS.xsl", "MARC21slim2SRWDC.xsl",
                             "MARC21slim2MODS3-7.xsl"}) {
      const std::string command = "gzip -dc '" + (source / name).string() + ".gz' > '" +
                                  (target.path() / name).string() + "'";
      if (std::system(command.c_str()) != 0) return;
    }
    // The stylesheets name their helper by its address on the web; the copy
    // beside them serves.
    const std::string local = "sed -i -E 's#href=\"[^\"]*MARC21slimUtils.xsl\"#href=\"MARC21slimUtils.xsl\"#' '" +
                              target.path().string() + "'/*.xsl";
    if (std::system(local.c_str()) != 0) return;
    dir = target.path();
  });
  return dir;
}

namespace {

std::vector<std::string_view> Lines(std::string_view document) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const auto end = document.find("\r\n", start);
    lines.push_back(document.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

bool BeginsElement(std::string_view line, std::string_view element) {
  if (!line.starts_with("<") || !line.substr(1).starts_with(element)) return false;
  const std::string_view after = line.substr(1 + element.size());
  return !after.empty() && (after.front() == ' ' || after.front() == '>');
}

}  // namespace

std::string Field008(std::initializer_list<std::pair<std::size_t, const char*>> pieces) {
  std::string f008(40, ' ');
  for (const auto& [position, text] : pieces) f008.replace(position, std::string_view(text).size(), text);
  return f008;
}

std::vector<std::string> LinesAtTwoTabs(std::string_view document) {
  std::vector<std::string> found;
  for (std::string_view line : Lines(document)) {
    if (line.starts_with("\t\t") && !line.starts_with("\t\t\t")) found.emplace_back(line.substr(2));
  }
  return found;
}

std::vector<std::string> TopLevel(std::string_view document, std::string_view element) {
  std::vector<std::string> found;
  for (std::string& line : LinesAtTwoTabs(document)) {
    if (BeginsElement(line, element)) found.push_back(std::move(line));
  }
  return found;
}

std::vector<std::string> ChildLines(std::string_view document, std::string_view element) {
  std::vector<std::string> children;
  bool inside = false;
  const std::string end_tag = "\t\t</" + std::string(element) + ">";
  for (std::string_view line : Lines(document)) {
    if (!inside) {
      inside = line.starts_with("\t\t") && !line.starts_with("\t\t\t") &&
               BeginsElement(line.substr(2), element);
      continue;
    }
    if (line == end_tag) break;
    children.emplace_back(line.starts_with("\t\t\t") ? line.substr(3) : line);
  }
  return children;
}

std::filesystem::path SchemasDir() { return MARC_XMLOUT_SCHEMAS; }

std::filesystem::path MarcXmlSchema() { return SchemasDir() / "MARC21slim.xsd"; }

}  // namespace marc::testing
