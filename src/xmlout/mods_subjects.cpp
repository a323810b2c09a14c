// The MODS subjects (6XX, time periods, geographic codes, hierarchical
// places, cartographic data, occupations) and the classification numbers.
// Every subject stands whole on one line.

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

// The subdivision element of a subfield code; "" for other codes.
std::string_view SubdivisionElement(std::string_view code) {
  // The views returned point at string literals, so they stay valid after the caller's code string
  // is gone.
  if (code == "v") return "genre";
  if (code == "x") return "topic";
  if (code == "y") return "temporal";
  if (code == "z") return "geographic";
  return {};
}

}  // namespace

// Appends one subject line per source field or subfield, in a fixed order of tags: 6XX, 045, 043,
// 752, 034, 255, 656. Everything reads through the record's one field and subfield cursor.
// XmlModsElement starts at the current subfield, not at the top, so each call depends on the move
// or find before it.
void Utf8MarcRecordClass::XmlModsSubjects(std::string& document) {
  const auto line = [&document](std::string_view element) {
    document.append(xmlout::kCrLfTabTab).append(element);
  };
  // Each $n or $p begins a part of its own, which runs to the next.
  const auto title_parts = [this](std::string_view number_take, std::string_view name_take) {
    std::string parts;
    SfdMoveTop();
    while (SfdMoveNext()) {
      if (SfdDeleted()) continue;
      // The code is copied before the builder runs, because the builder moves the cursor. At the
      // next $n or $p it steps back one subfield, so the loop's next move lands on that part.
      const std::string code = SfdCode();
      if (code == "n") parts += XmlModsElement("partNumber", number_take, "np");
      if (code == "p") parts += XmlModsElement("partName", name_take, "np");
    }
    return parts;
  };
  // A role holds its term: text ($e) or a relator code ($4).
  constexpr std::string_view kRoleText = "role><roleTerm type=\"text\"";
  // The builder opens both elements as written here and closes them innermost first, roleTerm and
  // then role.
  constexpr std::string_view kRoleCode = "role><roleTerm type=\"code\"";
  const auto role_code = [this, kRoleCode](std::string& content) {
    if (SfdFindFirst("4", "")) content += XmlModsElement(kRoleCode, "4");
  };

  // A lone "6" matches by prefix, so this visits each live field whose tag begins with 6, in the
  // record's field order.
  for (const int field : XmlFieldsTagged("6")) {
    XmlGoToField(field);
    const std::string tag = FldTag();
    const std::string ind2 = FldInd2();
    const bool has_authority = tag == "600" || tag == "610" || tag == "611" || tag == "630" ||
                               tag == "650" || tag == "651";
    std::string authority;
    if (has_authority) {
      // Second indicator 0 gives "lcsh" and 2 gives "mesh"; 7 gives an empty text here and takes
      // its source from $2 below.
      authority = xmlout::ThesaurusOfIndicator(ind2);
      if (ind2 == "7") {
        if (SfdFindFirst("2", "")) authority = XmlText(SfdText());
        // The find may have left the cursor on $2, and the builders below would then miss the $a
        // before it.
        SfdMoveTop();
      }
    }

    std::string content;
    if (tag == "600") {
      std::string parts = XmlModsElement("namePart", "aq");
      SfdMoveTop();
      // The finds test for a subfield and also place the cursor where the builder starts. With $b
      // II and then $c King the element holds "II King".
      if (SfdFindFirst("b", "") || SfdFindFirst("c", "")) {
        parts += XmlModsElement("namePart type=\"termsOfAddress\"", "bc");
      }
      if (SfdFindFirst("d", "")) parts += XmlModsElement("namePart type=\"date\"", "d");
      if (SfdFindFirst("e", "")) parts += XmlModsElement(kRoleText, "e");
      role_code(parts);
      if (SfdFindFirst("u", "")) parts += XmlModsElement("affiliation", "u");
      if (!parts.empty()) content = "<name type=\"personal\">" + parts + "</name>";
    } else if (tag == "610") {
      std::string parts = XmlModsElement("namePart", "a");
      // Each $b becomes a namePart of its own. The stop code "b" ends a run before the next $b;
      // without it the first run would join them all.
      SfdMoveTop();
      while (SfdFindNext("b", "")) parts += XmlModsElement("namePart", "b", "b");
      SfdMoveTop();
      parts += XmlModsElement("namePart", "cdnp");
      if (SfdFindFirst("e", "")) parts += XmlModsElement(kRoleText, "e");
      role_code(parts);
      if (!parts.empty()) content = "<name type=\"corporate\">" + parts + "</name>";
    } else if (tag == "611") {
      // Here $e is part of the name, whereas 600 and 610 write it as a role.
      std::string parts = XmlModsElement("namePart", "ancdeqp");
      role_code(parts);
      if (!parts.empty()) content = "<name type=\"conference\">" + parts + "</name>";
    } else if (tag == "630") {
      // The title ends at the first $n or $p, and later subfields belong to the parts. So $a Bible
      // $p Genesis $l English gives the title "Bible" and the partName "Genesis English".
      std::string parts = XmlModsElement("title", "adfhklor", "np");
      parts += title_parts("ndfhklmor", "pdfhklmor");
      content = "<titleInfo>" + parts + "</titleInfo>";
      // A subject holds a role only within a name: the relator code of a
      // title stands in a name of its own.
      if (SfdFindFirst("4", "")) content += XmlModsElement("name><" + std::string(kRoleCode), "4");
    } else if (tag == "650") {
      content = XmlModsElement("topic", "abcd");
    } else if (tag == "651") {
      // Tagged escapes nothing, so text taken straight from a subfield must pass through XmlText
      // first. Text from XmlModsElement is already escaped.
      if (SfdFindFirst("a", "")) content = xmlout::Tagged("geographic", XmlText(SfdText()));
    } else if (tag == "653") {
      SfdMoveTop();
      while (SfdFindNext("a", "")) content += xmlout::Tagged("topic", XmlText(SfdText()));
    } else {
      // Other 6XX tags write nothing here; 656 is among them and has its own loop at the end.
      continue;
    }

    if (has_authority) {
      // Each subdivision is an element of its own, in field order.
      SfdMoveTop();
      // Stopping at any of the four codes keeps repeated subdivisions apart: $a Art $x History $x
      // Themes in a 650 gives three topics, not two.
      while (SfdMoveNext()) {
        if (SfdDeleted()) continue;
        const std::string code = SfdCode();
        const std::string_view element = SubdivisionElement(code);
        if (!element.empty()) content += XmlModsElement(element, code, "vxyz");
      }
    }
    // A field with subdivisions but no heading text still has content and is written.
    if (content.empty()) continue;
    // AddQuotes only adds the quotes, so the authority must already be escaped, as the $2 text is.
    // Tagged repeats just the element name in the end tag.
    const std::string start_tag = authority.empty() ? "subject" : "subject authority=" + AddQuotes(authority);
    line(xmlout::Tagged(start_tag, content));
  }

  // Time periods of the first 045: a range, one date, or several.
  if (XmlFindField("045")) {
    const std::string ind1 = FldInd1();
    // Reads the current subfield, so a find must have landed on a $b before each call.
    const auto temporal = [&](std::string_view point) {
      line(xmlout::Tagged("subject",
                          xmlout::Tagged("temporal encoding=\"iso8601\"" + std::string(point), XmlText(SfdText()))));
    };
    // A range with a single $b writes only its start point, and $b after the second are ignored. A
    // first indicator other than 0, 1 or 2 writes nothing.
    if (ind1 == "2") {
      if (SfdFindFirst("b", "")) {
        temporal(" point=\"start\"");
        if (SfdFindNext("b", "")) temporal(" point=\"end\"");
      }
    } else if (ind1 == "0" || ind1 == "1") {
      SfdMoveTop();
      while (SfdFindNext("b", "")) {
        temporal("");
        if (ind1 == "0") break;
      }
    }
  }

  // Geographic area codes of the first 043, one subject each.
  if (XmlFindField("043")) {
    SfdMoveTop();
    while (SfdMoveNext()) {
      // Tagged would write a deleted subfield like any other, so it has to be skipped here.
      if (SfdDeleted()) continue;
      const std::string code = SfdCode();
      if (code != "a" && code != "c") continue;
      line(xmlout::Tagged("subject", xmlout::Tagged(code == "a" ? "geographicCode authority=\"marcgac\""
                                                                : "geographicCode authority=\"iso3166\"",
                                                    XmlText(SfdText()))));
    }
  }

  for (const int field : XmlFieldsTagged("752")) {
    XmlGoToField(field);
    std::string place;
    SfdMoveTop();
    while (SfdMoveNext()) {
      if (SfdDeleted()) continue;
      const std::string code = SfdCode();
      const std::string_view element = code == "a"   ? "country"
                                       : code == "b" ? "state"
                                       : code == "c" ? "county"
                                       : code == "d" ? "city"
                                                     : "";
      // Places keep the order of the subfields in the field, and a repeated code repeats its
      // element.
      if (!element.empty()) place += xmlout::Tagged(element, XmlText(SfdText()));
    }
    if (!place.empty()) line(xmlout::Tagged("subject", xmlout::Tagged("hierarchicalGeographic", place)));
  }

  for (const int field : XmlFieldsTagged("034")) {
    XmlGoToField(field);
    // The four values are joined by blanks into one text: $d W1 $e W2 $f N3 $g N4 gives "W1 W2 N3
    // N4".
    const std::string coordinates = XmlModsElement("coordinates", "defg");
    if (!coordinates.empty()) line(xmlout::Tagged("subject", xmlout::Tagged("cartographics", coordinates)));
  }

  for (const int field : XmlFieldsTagged("255")) {
    XmlGoToField(field);
    SfdMoveTop();
    while (SfdMoveNext()) {
      if (SfdDeleted()) continue;
      const std::string code = SfdCode();
      // Starts empty for each subfield, so $a, $b and $c of one field make three separate
      // subjects.
      std::string cartographics;
      if (code == "a") {
        cartographics = xmlout::Tagged("scale", XmlText(SfdText())) + xmlout::Tagged("coordinates", "");
      } else if (code == "b") {
        cartographics = xmlout::Tagged("projection", XmlText(SfdText()));
      } else if (code == "c") {
        cartographics = xmlout::Tagged("coordinates", XmlText(SfdText()));
      } else {
        continue;
      }
      line(xmlout::Tagged("subject", xmlout::Tagged("cartographics", cartographics)));
    }
  }

  for (const int field : XmlFieldsTagged("656")) {
    XmlGoToField(field);
    if (SfdFindFirst("a", "")) line(xmlout::Tagged("subject", xmlout::Tagged("occupation", XmlText(SfdText()))));
  }
}

// Appends one classification line for each live field with a known scheme. The tag, and for 086
// the first indicator, chooses the authority and the subfields to take; a field that yields no
// text writes nothing.
void Utf8MarcRecordClass::XmlModsClassification(std::string& document) {
  for (const int field : XmlFieldsTagged("0")) {
    XmlGoToField(field);
    const std::string tag = FldTag();
    const std::string ind1 = FldInd1();
    std::string authority;
    std::string edition;
    std::string_view take = "ab";
    if (tag == "050") {
      authority = "lcc";
    } else if (tag == "082") {
      authority = "ddc";
      if (SfdFindFirst("2", "")) edition = " edition=" + AddQuotes(XmlText(SfdText()));
      // Back to the top, since the number in $a usually stands before the $2 just found.
      SfdMoveTop();
    } else if (tag == "080") {
      authority = "udc";
      take = "abx";
    } else if (tag == "060") {
      authority = "nlm";
    } else if (tag == "086" && ind1 == "0") {
      // The two indicator cases must come before the general 086 case, which would skip these
      // fields when they have no $2.
      authority = "sudocs";
    } else if (tag == "086" && ind1 == "1") {
      authority = "candocs";
    } else if (tag == "086" || tag == "084") {
      // Any other scheme is named by the field's $2.
      if (!SfdFindFirst("2", "")) continue;
      // Becomes an attribute value, so it is escaped here; the builder writes the element name as
      // given.
      authority = XmlText(SfdText());
      SfdMoveTop();
      if (tag == "086") take = "a";
    } else {
      continue;
    }
    // For 082 with $a 813.54 $2 20 the attributes are authority "ddc" and edition "20", and the
    // text is "813.54". If a taken subfield holds a tab, the text after it is cut off, and that of
    // the last subfield taken becomes a displayLabel.
    const std::string classification =
        XmlModsElement("classification authority=" + AddQuotes(authority) + edition, take);
    if (!classification.empty()) document.append(xmlout::kCrLfTabTab).append(classification);
  }
}

}  // namespace marc
