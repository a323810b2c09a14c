#pragma once

// What the XML forms share: the published namespaces, the indentation
// strings, and the text functions that keep every document well-formed.
//
// Every text taken from the record reaches a document through the record
// object's XmlTextInUtf8 (converted to UTF-8 when the output set is 8-bit,
// then cleared of what XML cannot hold; in a text held in UTF-8 an octet
// that is not UTF-8 is marked in its place) and is escaped after any
// cutting, so that no entity is ever cut in half and no MARC-8 mark lands
// inside markup.
// XmlText does both in one call; XmlElementFromSubfields does it for runs of
// subfields. Only fixed texts of the forms are written as they stand.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marc::xmlout {

// Layout: every line after the declaration begins with CR LF; depth is shown
// by Tabs; further namespace declarations of a root stand on lines of their
// own, indented by five blanks.
inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kCrLfTab = "\r\n\t";
inline constexpr std::string_view kTabTab = "\t\t";
inline constexpr std::string_view kCrLfTabTab = "\r\n\t\t";
inline constexpr std::string_view kTabTabTab = "\t\t\t";
inline constexpr std::string_view kCrLfTabTabTab = "\r\n\t\t\t";
inline constexpr std::string_view kNamespaceLine = "\r\n     ";

// The declaration that begins every document; it ends with one blank.
inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> ";

// Published namespaces, schemas and the Dublin Core DTD.
inline constexpr std::string_view kMarcXmlNamespace = "http://www.loc.gov/MARC21/slim";
inline constexpr std::string_view kMarcXmlSchema =
    "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd";
inline constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kModsNamespace = "http://www.loc.gov/mods/v3";
// The MADS schema at this address is the current one of this namespace.
inline constexpr std::string_view kMadsNamespace = "http://www.loc.gov/mads/v2";
inline constexpr std::string_view kMadsSchema = "http://www.loc.gov/standards/mads/mads.xsd";
inline constexpr std::string_view kMods32Schema = "http://www.loc.gov/standards/mods/v3/mods-3-2.xsd";
// The file name stands as the documents written so far carry it.
inline constexpr std::string_view kDublinCoreDtd =
    "http://dublincore.org/documents/2001/11/28/dcmes-xml-cdmes-xml-dtd.dtd";
inline constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kDcElementsNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kDcQualifiersNamespace = "http://purl.org/dc/qualifiers/1.0/";
inline constexpr std::string_view kOaiDcNamespace = "http://www.openarchives.org/OAI/2.0/oai_dc/";
inline constexpr std::string_view kOaiDcSchema = "http://www.openarchives.org/OAI/2.0/oai_dc.xsd";

// True for an octet every text keeps as it stands, escaped or not:
// printable ASCII other than "<", ">", "&", the double quote and "'".
constexpr bool IsPlainXmlOctet(char c) {
  return c >= 0x20 && static_cast<unsigned char>(c) < 0x80 && c != '<' && c != '>' && c != '&' && c != '"' &&
         c != '\'';
}

// `text` (UTF-8) without what an XML 1.0 document cannot hold: octets that
// are not part of a well-formed UTF-8 character, the C0 controls other than
// Tab, LF and CR, and U+FFFE and U+FFFF. Everything else stays as it is.
std::string WellFormedXmlText(std::string_view text);

// `text` (UTF-8) as WellFormedXmlText gives it, but with each octet that is
// not part of a well-formed UTF-8 character written as "[MARC+", its two
// hexadecimal digits and "]" where that drops it, so that a reader sees
// where the text held what a document cannot. For text held in UTF-8,
// every octet of which was meant as UTF-8.
std::string MarkedXmlText(std::string_view text);

// Appends `text` (UTF-8) cleared as WellFormedXmlText does and with "<", ">",
// "&", the double quote and "'" written as entities: safe as element content
// and as an attribute value in double quotes.
void AppendXmlEscaped(std::string& out, std::string_view text);
std::string XmlEscaped(std::string_view text);

// AppendXmlEscaped with the octets that are not UTF-8 marked as
// MarkedXmlText marks them.
void AppendMarkedXmlEscaped(std::string& out, std::string_view text);

// Appends text of an 8-bit MARC set with the five characters written as
// entities and the C0 controls other than Tab, LF, CR and the escape
// (which begins MARC-8 escape sequences) dropped; other octets stay.
void AppendXmlEscapedEightBit(std::string& out, std::string_view text);

// The octets taken by the first `characters` characters of `text`, each
// character as long as its first octet announces (never past the end).
std::size_t Utf8PrefixOctets(std::string_view text, std::size_t characters);

// Whether `text` (UTF-8) is a URI reference, as a schema's anyURI takes it:
// the characters a URI leaves to escaping (blanks, controls, non-ASCII,
// quotes, "<", ">", "{", "}", "|", "\\", "^", "`") count as written.
bool IsUriReference(std::string_view text);

// `text` as a URI reference: unchanged when it is one; else with each "%"
// that begins no escape, each "[" and "]" and each "#" after the first
// written as its escape ("%25"); and when that is not enough, with every
// ":", "@" and "#" escaped as well, which leaves a relative reference.
std::string AsUriReference(std::string_view text);

// The element name of a start tag's text: everything before the first blank.
std::string_view ElementName(std::string_view tag);

// Start tag `tag`, `text`, and the end tag of its element name; neither text
// escaped. The forms wrap their elements with this rather than with the
// record's XmlTags, whose 16-bit counters a document's larger elements
// would outgrow.
std::string Tagged(std::string_view tag, std::string_view text);

// The one character of `text` at 0-based `i`; "" past the end.
inline std::string_view CharAt(std::string_view text, std::size_t i) {
  return i < text.size() ? text.substr(i, 1) : std::string_view();
}

// True when `tag` is one of the blank-separated tags of `list`.
bool TagInList(std::string_view tag, std::string_view list);

// The subject thesaurus a second indicator names ("0" lcsh, "1" lcshac, "2"
// mesh, "3" nal, "5" csh, "6" rvm); "" for "7" (the field's $2 names it)
// and every other value.
std::string_view ThesaurusOfIndicator(std::string_view indicator);

// A DOI or handle at the start of an identifier text: "doi" and "hdl" and
// their "urn:" forms, tested in that order. Gives the type ("doi" or "hdl")
// and the length of the prefix; false when the text begins with none.
bool IdentifierPrefix(std::string_view text, std::string_view& type, std::size_t& prefix_length);

// Entity decoding of a UTF-8 text (XmlUnconditionText without its test of
// the output set).
std::string DecodeEntities(std::string_view text, bool decode_unknown_references);

// What a UTF-8 record holds for the named entity `name`, or for the decimal
// reference written as one of them stands for ("#233" for "eacute"); false
// when the table has neither.
bool EntityReplacement(std::string_view name, std::string& replacement);

// The names of the table in order, and the decimal reference that stands
// for a name (0 for none or for an unknown name).
std::vector<std::string_view> EntityNames();
std::uint32_t EntityNumericAlternative(std::string_view name);

}  // namespace marc::xmlout
