/*
 * Feeds the XML tests from both ends: it makes MARC input, either built from short field lists or
 * cut from fixture files, and takes apart the XML that comes out. Output is examined in two ways.
 * One parses it with libxml2 and copies the result into plain XmlNode values, so no libxml2 memory
 * outlives the call. The other works on the raw text and relies on the writer's layout, CR LF line
 * ends and Tab indentation, to pick out elements. The unpacked stylesheets are the one result kept
 * between calls.
 */
#include "xml_test_support.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "recordstore/record_builder.h"
#include "support/test_support.h"

namespace marc::testing {

namespace {

std::string Str(const xmlChar* text) {
  // libxml2 hands back null for an absent string, such as the value of attr="", and std::string
  // must not be built from null.
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// Recurses through child elements; comments and processing instructions are skipped. Text is
// joined around children: <a>x<b>y</b>z</a> gives text "xz" and a child b with "y". Attributes are
// keyed without their prefix, so of two that share a local name the later one stays.
XmlNode Convert(xmlNode* element) {
  XmlNode node;
  node.name = Str(element->name);
  node.ns = element->ns != nullptr ? Str(element->ns->href) : std::string();
  for (xmlAttr* a = element->properties; a != nullptr; a = a->next) {
    // The value is a fresh allocation that the caller owns, hence the xmlFree once it is copied.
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


}  // namespace

std::string BuildXmlTestRecord(std::string leader, const std::vector<XmlTestField>& fields) {
  std::vector<TestField> built;
  for (const auto& field : fields) {
    std::string body = field.body;
    for (char& c : body) {
      // This holds for every "$", also one meant as a price: "$c$15.95" becomes an empty subfield
      // c and then a subfield 1 holding "5.95".
      if (c == '$') c = '\x1F';
    }
    built.push_back({field.tag, body});
  }
  return BuildRecord(std::move(leader), built);
}

// The literal "&amp;" shows whether an ampersand is escaped again. After the controls, \x7F is one
// that XML 1.0 allows; \xC3 is a lead octet without its continuation, \xED\xA0\x80 encodes the
// surrogate U+D800, and \xEF\xBF\xBF is well-formed UTF-8 for U+FFFF, which XML excludes.
const std::string kNastyText =
    "A & B < C > \"D\" 'E' &amp; ]]> \x01\x02\x0B\x0C\x1B\x7F \xC3 \xED\xA0\x80 \xEF\xBF\xBF";

// In the first record, field 999 uses markup characters as subfield codes as well as data, and
// field 900 has codes that are the lead octet of a two-octet character.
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

std::vector<std::pair<std::string, std::string>> FixtureRecords() {
  std::vector<std::pair<std::string, std::string>> records;
  const auto add_file = [&records](const std::filesystem::path& path) {
    const std::string file = ReadFileBytes(path);
    std::size_t start = 0;
    // Each record keeps its terminator \x1D: with one at offset 4, the first record is octets 0 to
    // 4 and the next starts at 5. Octets after the last terminator are dropped.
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

// Sets `root` only on success and `error` only on failure; the other keeps what the caller passed
// in.
bool ParseXml(std::string_view document, XmlNode& root, std::string& error) {
  LibXmlMessages sink;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  xmlSetGenericErrorFunc(&sink, &LibXmlMessages::Collect);
  xmlDocPtr doc = xmlCtxtReadMemory(context, document.data(), static_cast<int>(document.size()),
                                    "document.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  // The handler holds a pointer to the local `sink`, so it must be reset before this function
  // returns.
  xmlSetGenericErrorFunc(nullptr, nullptr);
  bool ok = doc != nullptr && context->wellFormed;
  if (!ok) {
    const xmlError* last = xmlCtxtGetLastError(context);
    // The message belongs to the context, so it is copied before the context is freed.
    error = last != nullptr && last->message != nullptr ? last->message : sink.text;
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

// The work is tried once per process. `dir` is assigned last, so a failure at any step leaves it
// empty for all later calls too.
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

// Splits at CR LF only; a lone LF stays inside its line. "a\r\nb\r\n" gives "a", "b" and a last
// "". The views point into `document`, which must outlive them.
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

// The character after the name must be a space or ">", so "title" does not match "<titleInfo>". An
// empty element written "<title/>" does not match either.
bool BeginsElement(std::string_view line, std::string_view element) {
  if (!line.starts_with("<") || !line.substr(1).starts_with(element)) return false;
  const std::string_view after = line.substr(1 + element.size());
  return !after.empty() && (after.front() == ' ' || after.front() == '>');
}

}  // namespace

std::string Field008(std::initializer_list<std::pair<std::size_t, const char*>> pieces) {
  std::string f008(40, ' ');
  // Replaces as many blanks as the text is long, so the length stays 40 while each piece ends by
  // position 39: {35, "eng"} fills 35 to 37. Later pieces overwrite earlier ones, and a position
  // above 40 throws.
  for (const auto& [position, text] : pieces) f008.replace(position, std::string_view(text).size(), text);
  return f008;
}

std::vector<std::string> LinesAtTwoTabs(std::string_view document) {
  std::vector<std::string> found;
  for (std::string_view line : Lines(document)) {
    // A line of just two Tabs gives "", while a line with no characters at all is skipped.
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

// Expects the end tag on a line of its own, since only a line equal to `end_tag` stops the
// collecting; otherwise it runs on to the end of the document.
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
    // Only three Tabs are removed, so deeper lines keep the rest of their indentation: four Tabs
    // leave one. Lines with fewer than three are kept whole.
    children.emplace_back(line.starts_with("\t\t\t") ? line.substr(3) : line);
  }
  return children;
}



}  // namespace marc::testing
