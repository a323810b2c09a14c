#pragma once

// Validation of the documents against the schemas they name, shared by the
// XML tests and the xmlout fuzz target: the copies of the schemas under
// tests/xmlout/schemas are read once each, their imports found through the
// catalog there, never from the network.

#include <filesystem>
#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::testing {

// libxml2's messages of one call, gathered instead of printed: pass
// Collect with the object as its context.
struct LibXmlMessages {
  std::string text;
  static void Collect(void* context, const char* format, ...);
};

// The copies of the schemas the documents name, with their catalog.
std::filesystem::path SchemasDir();

// The schema of MARCXML, committed beside the tests.
std::filesystem::path MarcXmlSchema();

// Validates against an XML schema file; `error` receives the messages.
bool ValidatesAgainst(std::string_view document, const std::filesystem::path& schema, std::string& error);

// The local copy of the schema that the document names for its root's
// namespace in xsi:schemaLocation, as the catalog maps its address; empty
// when it names none or one the catalog lacks.
std::filesystem::path SchemaNamedBy(std::string_view document);

// Validates against the schema the document names.
bool ValidatesAgainstNamedSchema(std::string_view document, std::string& error);

// Whether the stored record's leader (its first 20 positions, as MARCXML
// writes them before "4500"), tags, indicators and subfield codes are of the
// kinds MARC21slim.xsd allows. MARCXML writes them as stored (its control
// fields before its data fields, whatever the record's order), so only such
// a record can give a valid MARCXML document. Moves the cursors.
bool MarcXmlStructureConforms(Utf8MarcRecordClass& record);

}  // namespace marc::testing
