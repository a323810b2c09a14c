// The one operation that writes the record as an XML document: the choice of
// the form, the state it saves and gives back, and the common end.

#include <string>
#include <string_view>
#include <utility>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

bool IsBibliographicFormat(std::string_view format) {
  return format.size() == 1 && std::string_view("BDFMPSU").find(format) != std::string_view::npos;
}

// Runs `restore` when the scope ends, by return or by an error.
template <typename Restore>
class ScopeExit {
 public:
  explicit ScopeExit(Restore restore) : restore_(std::move(restore)) {}
  ~ScopeExit() { restore_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Restore restore_;
};

}  // namespace

std::string Utf8MarcRecordClass::XMLRecordOut(int sForm) {
  // An object that holds no record (none read yet, or the last read empty
  // or refused) writes none, as MarcRecordOut writes none: a document of
  // the leader alone would stand for a record that is not there.
  if (!HoldsARecordToWrite()) return {};
  // The cursors come back whole, their before-first marks and remembered
  // find lists included, whatever the form did and even when it failed.
  const recordstore::FieldCursor saved_field_cursor = field_cursor_;
  const recordstore::SubfieldCursor saved_subfield_cursor = subfield_cursor_;
  const std::string saved_set = CharacterSetOut();
  const ScopeExit restore_cursors([&] {
    // Setting the field cursor also selects the field's subfield order.
    SetFldPointer(saved_field_cursor.fld_pointer);
    field_cursor_ = saved_field_cursor;
    subfield_cursor_ = saved_subfield_cursor;
  });

  std::string document;
  const std::string format = MarcRecordFormat();
  bool form5_profile = false;
  switch (sForm) {
    case 0:
      document.append(xmlout::kXmlDeclaration);
      XmlMarcXmlBody(document);
      break;
    case 2:
    case 4:
      if (!IsBibliographicFormat(format)) return {};
      document.append(xmlout::kXmlDeclaration);
      XmlDublinCoreBody(document, sForm == 4);
      break;
    case 5:
      form5_profile = true;
      [[fallthrough]];
    case 1:
    case 3:
      if (format == "A") {
        document.append(xmlout::kXmlDeclaration);
        XmlMadsBody(document);
      } else if (IsBibliographicFormat(format)) {
        document.append(xmlout::kXmlDeclaration);
        XmlModsBody(document, form5_profile);
      } else {
        return {};
      }
      break;
    default:
      break;
  }

  // Every text of the record entered the document in UTF-8 already, so the
  // document needs no conversion here whatever the output set.
  if (CharacterSetOut() != saved_set) SetCharacterSetOut(saved_set);

  // In the display forms superscript zero, which the 8-bit variants use for
  // the degree sign, becomes the degree sign. MARCXML is the record itself,
  // read back into MARC by other tools: it keeps every character as stored.
  if (sForm == 0) return document;
  static constexpr std::string_view kSuperscriptZero = "\xE2\x81\xB0";
  static constexpr std::string_view kDegree = "\xC2\xB0";
  for (auto at = document.find(kSuperscriptZero); at != std::string::npos;
       at = document.find(kSuperscriptZero, at + kDegree.size())) {
    document.replace(at, kSuperscriptZero.size(), kDegree);
  }
  return document;
}

}  // namespace marc
