#include "xml_schemas.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>

namespace marc::testing {

namespace {

constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";


// Schemas are read once, from the copies beside the tests, and every import
// they make is found through the catalog there: nothing is fetched.
class SchemaLibrary {
 public:
  static SchemaLibrary& Get() {
    static SchemaLibrary* library = new SchemaLibrary;
    return *library;
  }

  // The compiled schema of `path`; nullptr with `error` set when it cannot
  // be read.
  xmlSchemaPtr Compiled(const std::filesystem::path& path, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = compiled_.find(path.string());
    if (found != compiled_.end()) return found->second;
    LibXmlMessages messages;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
    xmlSchemaSetParserErrors(parser, &LibXmlMessages::Collect, &LibXmlMessages::Collect, &messages);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr) {
      error = "schema not readable: " + messages.text;
      return nullptr;
    }
    compiled_.emplace(path.string(), schema);
    return schema;
  }

  // The local file the catalog maps `address` to; empty when it maps none.
  std::filesystem::path Resolved(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    xmlChar* resolved = xmlACatalogResolveURI(catalog_, reinterpret_cast<const xmlChar*>(address.c_str()));
    if (resolved == nullptr) return {};
    std::string file = reinterpret_cast<const char*>(resolved);
    xmlFree(resolved);
    if (file.starts_with("file://")) file.erase(0, 7);
    return file;
  }

 private:
  SchemaLibrary() {
    xmlInitParser();
    const std::string catalog = (SchemasDir() / "catalog.xml").string();
    // The catalog serves the imports of the schemas; the loader that
    // refuses the network reads them through it.
    xmlLoadCatalog(catalog.c_str());
    catalog_ = xmlLoadACatalog(catalog.c_str());
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
  }

  std::mutex mutex_;
  std::map<std::string, xmlSchemaPtr> compiled_;
  xmlCatalogPtr catalog_ = nullptr;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAlphanumeric(char c) { return IsDigit(c) || IsUpper(c) || IsLower(c); }

// The patterns of MARC21slim.xsd (version 1.2) for what MARCXML writes
// unchanged from the record.
bool IsLeaderStart(std::string_view leader) {
  if (leader.size() != 20) return false;
  for (std::size_t i = 0; i < 20; ++i) {
    const char c = leader[i];
    const bool ok = i < 5 || (i >= 12 && i < 17) ? IsDigit(c) || c == ' '
                    : i == 6                     ? IsAlphanumeric(c)
                    : i == 10 || i == 11         ? c == '2' || c == ' '
                                                 : IsAlphanumeric(c) || c == ' ';
    if (!ok) return false;
  }
  return true;
}

bool IsControlTag(std::string_view tag) {
  return tag.size() == 3 && tag[0] == '0' && tag[1] == '0' && IsAlphanumeric(tag[2]) && tag[2] != '0';
}

bool IsDataTag(std::string_view tag) {
  if (tag.size() != 3) return false;
  // Upper-case letters and digits, or lower-case letters and digits; a tag
  // beginning "0" has no "0" second.
  const auto all_of_one_case = [&](bool (*is_letter)(char)) {
    for (const char c : tag) {
      if (!IsDigit(c) && !is_letter(c)) return false;
    }
    return tag[0] != '0' || tag[1] != '0';
  };
  return all_of_one_case(IsUpper) || all_of_one_case(IsLower);
}

bool IsIndicator(char c) { return IsDigit(c) || IsLower(c) || c == ' '; }

bool IsCode(std::string_view code) {
  return code.size() == 1 &&
         (IsAlphanumeric(code[0]) || std::string_view("!\"#$%&'()*+,-./:;<=>?{}_^`~[]\\").find(code[0]) !=
                                         std::string_view::npos);
}

}  // namespace

void LibXmlMessages::Collect(void* context, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  static_cast<LibXmlMessages*>(context)->text += buffer;
}

std::filesystem::path SchemasDir() { return MARC_XMLOUT_SCHEMAS; }

std::filesystem::path MarcXmlSchema() { return SchemasDir() / "MARC21slim.xsd"; }

bool ValidatesAgainst(std::string_view document, const std::filesystem::path& schema, std::string& error) {
  xmlSchemaPtr compiled = SchemaLibrary::Get().Compiled(schema, error);
  if (compiled == nullptr) return false;
  LibXmlMessages messages;
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "document.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  bool ok = false;
  if (doc != nullptr) {
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(compiled);
    xmlSchemaSetValidErrors(valid, &LibXmlMessages::Collect, &LibXmlMessages::Collect, &messages);
    ok = xmlSchemaValidateDoc(valid, doc) == 0;
    xmlSchemaFreeValidCtxt(valid);
    xmlFreeDoc(doc);
  } else {
    messages.text = "not well-formed";
  }
  error = messages.text;
  return ok;
}

std::filesystem::path SchemaNamedBy(std::string_view document) {
  SchemaLibrary& library = SchemaLibrary::Get();
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "document.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return {};
  const xmlNode* root = xmlDocGetRootElement(doc);
  const std::string root_namespace =
      root != nullptr && root->ns != nullptr ? reinterpret_cast<const char*>(root->ns->href) : "";
  xmlChar* location = root == nullptr ? nullptr
                                      : xmlGetNsProp(root, reinterpret_cast<const xmlChar*>("schemaLocation"),
                                                     reinterpret_cast<const xmlChar*>(kXsiNamespace));
  const std::string pairs_text = location == nullptr ? "" : reinterpret_cast<const char*>(location);
  xmlFree(location);
  xmlFreeDoc(doc);
  // Pairs of a namespace and the address of its schema; the root's own
  // namespace names the one that validates the document.
  std::istringstream pairs(pairs_text);
  std::string ns;
  std::string address;
  while (pairs >> ns >> address) {
    if (ns == root_namespace) return library.Resolved(address);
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

bool MarcXmlStructureConforms(Utf8MarcRecordClass& record) {
  const std::string leader = record.Leader();
  if (!IsLeaderStart(std::string_view(leader).substr(0, 20))) return false;
  for (bool f = record.FldMoveTop() && record.FldMoveNext(true); f; f = record.FldMoveNext(true)) {
    const std::string tag = record.FldTag();
    // MARCXML writes the control fields before the data fields whatever
    // their order in the record, as the schema takes them.
    if (tag.starts_with("00")) {
      if (!IsControlTag(tag)) return false;
      continue;
    }
    const std::string indicators = record.FldInd();
    bool live_subfield = false;
    record.SfdMoveTop();
    while (record.SfdMoveNext()) {
      if (record.SfdDeleted()) continue;
      live_subfield = true;
      if (!IsCode(record.SfdCode())) return false;
    }
    // A field without a live subfield is left out of the document.
    if (!live_subfield) continue;
    if (!IsDataTag(tag) || indicators.size() != 2 || !IsIndicator(indicators[0]) || !IsIndicator(indicators[1])) {
      return false;
    }
  }
  return true;
}

}  // namespace marc::testing
