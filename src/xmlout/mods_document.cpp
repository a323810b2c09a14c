// The MODS document of a bibliographic record (forms 1, 3 and 5).

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"

namespace marc {

// The MODS sections are still to be written; until they are, a bibliographic
// record gets no MODS document and XMLRecordOut gives "" for it.
void Utf8MarcRecordClass::XmlModsBody(std::string& document, bool form5_profile) {
  (void)form5_profile;
  document.clear();
}

}  // namespace marc
