// The one MODS originInfo element: places, publisher, dates, edition,
// issuance and frequency, gathered from the 008, the leader and the fields
// 044, 245, 260, 033, 046, 250, 310 and 321, always in that order.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

// The start tags of date 1 and date 2 of the 008 by its type of date; empty
// where the date is not written.
struct DateTags {
  // Tag name with its attributes, as Tagged takes it, not yet in angle brackets.
  std::string_view date1;
  std::string_view date2;
};

// A type that is not one character, or is not listed, gives two empty tags, which the caller reads
// as "write nothing". With key_date set, both tags of a pair carry the keyDate attribute, so the
// caller has to ask for it for one date only.
DateTags DateTagsOf(std::string_view type_of_date, bool key_date) {
  if (type_of_date.size() != 1) return {};
  switch (type_of_date[0]) {
    case 'e': case 'p': case 'r': case 's':
      return {key_date ? "dateIssued keyDate=\"yes\" encoding=\"marc\"" : "dateIssued encoding=\"marc\"",
              ""};
    case 'c': case 'd': case 'i': case 'k': case 'm': case 'u':
      return {key_date ? "dateIssued keyDate=\"yes\" encoding=\"marc\" point=\"start\""
                       : "dateIssued encoding=\"marc\" point=\"start\"",
              key_date ? "dateIssued keyDate=\"yes\" encoding=\"marc\" point=\"end\""
                       : "dateIssued encoding=\"marc\" point=\"end\""};
    case 'q':
      return {key_date ? "dateIssued keyDate=\"yes\" qualifier=\"questionable\" encoding=\"marc\" point=\"start\""
                       : "dateIssued qualifier=\"questionable\" encoding=\"marc\" point=\"start\"",
              key_date ? "dateIssued keyDate=\"yes\" qualifier=\"questionable\" encoding=\"marc\" point=\"end\""
                       : "dateIssued qualifier=\"questionable\" encoding=\"marc\" point=\"end\""};
    case 't':
      return {key_date ? "dateIssued keyDate=\"yes\" encoding=\"marc\"" : "dateIssued encoding=\"marc\"",
              key_date ? "copyrightDate keyDate=\"yes\"" : "copyrightDate"};
    default:
      return {};
  }
}

// The coded dates of a 046, each from the first subfield with its code.
constexpr struct {
  std::string_view code;
  std::string_view tag;
} k046Dates[] = {
    {"b", "dateIssued encoding=\"marc\" point=\"start\""},
    {"d", "dateIssued encoding=\"marc\" point=\"end\""},
    {"j", "dateModified"},
    {"k", "dateCreated point=\"start\""},
    {"l", "dateCreated point=\"end\""},
    {"m", "dateValid point=\"start\""},
    {"n", "dateValid point=\"end\""},
};

constexpr std::string_view kPlaceTextTag = "placeTerm type=\"text\" authority=\"marccountry\"";

}  // namespace

void Utf8MarcRecordClass::XmlModsOriginInfo(std::string& document, bool form5_profile) {
  // The children stand one to a line at three Tabs.
  std::string children;
  // The line break goes before each child but the first, so the last one ends bare and the closing
  // tag's own break follows it.
  const auto child = [&children](std::string_view element) {
    if (!children.empty()) children.append(xmlout::kCrLf);
    children.append(xmlout::kTabTabTab).append(element);
  };
  // On a miss, escaped keeps its former value, so it may be used only after true. On a hit the
  // text is already escaped, and the position stays on the subfield found.
  const auto first_text = [this](std::string_view code, std::string& escaped) {
    if (!SfdFindFirst(code, "")) return false;
    escaped = XmlText(SfdText());
    return true;
  };
  std::string text;

  const std::string place_code = Get008Value(15, 3);
  if (place_code != "   " && place_code.find(MarcFill()) == std::string::npos) {
    child(xmlout::Tagged("place",
                         xmlout::Tagged("placeTerm type=\"code\" authority=\"marccountry\"", XmlText(place_code))));
  }
  if (XmlFindField("044") && first_text("a", text)) {
    child(xmlout::Tagged("place", xmlout::Tagged(kPlaceTextTag, text)));
  }

  // Without a 245 no 260 is read at all.
  if (XmlFindField("245")) {
    // $g is tried only when there is no $f; SfdText then reads the one that matched.
    if (SfdFindFirst("f", "") || SfdFindFirst("g", "")) {
      const std::string date(SfdText());
      // Only the text before a Tab is the date; without a Tab, find gives npos and substr takes it
      // all.
      child(xmlout::Tagged("dateIssued", XmlText(std::string_view(date).substr(0, date.find('\t')))));
    }
    // The publication fields are looked for after the first 245 only.
    const std::vector<int> fields = XmlFieldsTagged("245 260");
    // The search counts on the current field still being the 245 found above; the + 1 steps past
    // it.
    for (auto it = std::find(fields.begin(), fields.end(), FldPointer()) + 1; it < fields.end(); ++it) {
      XmlGoToField(*it);
      if (FldTag() != "260") continue;
      if (first_text("a", text)) child(xmlout::Tagged("place", xmlout::Tagged(kPlaceTextTag, text)));
      if (first_text("b", text)) child(xmlout::Tagged("publisher", text));
      if (first_text("c", text)) child(xmlout::Tagged("dateIssued", text));
      if (first_text("g", text)) child(xmlout::Tagged("dateCreated", text));
    }
  }

  // In the profile the first date the 008 gives is the key date.
  const std::string date1 = Get008Value(7, 4);
  const std::string date2 = Get008Value(11, 4);
  const std::string type_of_date = Get008Value(6, 1);
  // Only emptiness is asked here, and it does not depend on the key date flag, so false will do.
  const bool date1_written = date1 != "    " && !DateTagsOf(type_of_date, false).date1.empty();
  if (date1_written) child(xmlout::Tagged(DateTagsOf(type_of_date, form5_profile).date1, XmlText(date1)));
  if (date2 != "    ") {
    // Date 2 becomes the key date only when date 1 was not written: type "m" with a blank date 1
    // and 1995 as date 2 marks 1995. For type "s" the tag is empty and date 2 is dropped.
    const std::string_view tag = DateTagsOf(type_of_date, form5_profile && !date1_written).date2;
    if (!tag.empty()) child(xmlout::Tagged(tag, XmlText(date2)));
  }

  for (const int field : XmlFieldsTagged("033")) {
    XmlGoToField(field);
    if (!first_text("a", text)) continue;
    const std::string ind1 = FldInd1();
    if (ind1 == "0" || ind1 == "1" || ind1 == "2") {
      child(xmlout::Tagged("dateCaptured encoding=\"iso8601\" point=\"start\"", text));
    }
    // The search goes on from the first $a, where first_text left the position, so nothing may
    // move it in between. With "2", two $a give a start and an end, a single $a only the start.
    if (ind1 == "2" && SfdFindNext("a", "")) {
      child(xmlout::Tagged("dateCaptured encoding=\"iso8601\" point=\"end\"", XmlText(SfdText())));
    }
  }

  for (const int field : XmlFieldsTagged("046")) {
    XmlGoToField(field);
    // Elements come out in the order of the table, not of the subfields.
    for (const auto& date : k046Dates) {
      if (first_text(date.code, text)) child(xmlout::Tagged(date.tag, text));
    }
  }

  if (XmlFindField("250") && first_text("a", text)) child(xmlout::Tagged("edition", text));

  const std::string level = GetLeaderValue(7, 1);
  // Written for every record, so children is never empty below.
  child(xmlout::Tagged("issuance", level == "b" || level == "i" || level == "s" ? "continuing" : "monographic"));

  const auto frequency = [&] {
    // The find also sets where the element's run begins: at the first $a, or at the first $b if
    // there is no $a.
    if (SfdFindFirst("a", "") || SfdFindFirst("b", "")) {
      const std::string element = XmlModsElement("frequency", "ab");
      if (!element.empty()) child(element);
    }
  };
  // Only the first 310 counts, but every 321 does.
  if (XmlFindField("310")) frequency();
  for (const int field : XmlFieldsTagged("321")) {
    XmlGoToField(field);
    frequency();
  }

  document.append(xmlout::kCrLfTabTab)
      .append(xmlout::Tagged("originInfo", std::string(xmlout::kCrLf) + children + std::string(xmlout::kCrLfTabTab)));
}

}  // namespace marc
