// The MODS related items: series (440, 490, 800 to 830), constituent works
// of added entries (700 to 740), the original of a reproduction (534), the
// linking entries (76X to 78X) and media types of related resources (856).
// One pass over the fields, at most one item for each (a 490 may give
// several).

#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

constexpr std::string_view kAllLetters = "abcdefghijklmnopqrstuvwxyz";

// The linking entry fields whose content is written.
constexpr std::string_view kLinkingEntryTags = "760 762 765 767 770 772 773 774 775 776 777 780 785 786 787";

// The relation of a linking entry field; "" for a tag without one.
std::string_view LinkingRelation(std::string_view tag) {
  if (tag == "760" || tag == "762") return "series";
  if (tag == "770" || tag == "774") return "constituent";
  if (tag == "772" || tag == "773") return "host";
  if (tag == "775") return "otherVersion";
  if (tag == "776") return "otherFormat";
  if (tag == "780") return "preceding";
  if (tag == "785") return "succeeding";
  if (tag == "786") return "original";
  return {};
}

}  // namespace

void Utf8MarcRecordClass::XmlModsRelatedItems(std::string& document) {
  const auto item_start = [&document](std::string_view start) {
    document.append(xmlout::kCrLfTabTab).append(start);
  };
  // Each later $n or $p adds a part number or a part name of its own.
  const auto parts_from_here = [this] {
    std::string parts;
    while (SfdMoveNext()) {
      if (SfdDeleted()) continue;
      const std::string code = SfdCode();
      if (code == "n") parts += XmlModsElement("partNumber", "n", kAllLetters);
      if (code == "p") parts += XmlModsElement("partName", "p", kAllLetters);
    }
    return parts;
  };
  const auto physical_form = [this] {
    if (!SfdFindFirst("h", "")) return std::string();
    return "<physicalDescription><form>" + XmlText(SfdText()) + "</form></physicalDescription>";
  };

  for (const int field : XmlFieldsTagged("")) {
    XmlGoToField(field);
    const std::string tag = FldTag();
    const std::string ind1 = FldInd1();
    const std::string ind2 = FldInd2();

    // The relation and the authority of names, or the field passed over.
    std::string_view relation;
    std::string authority;
    std::string content;
    bool written = true;
    if (tag == "440") {
      relation = "series";
    } else if (tag == "490") {
      relation = "series";
      written = ind1 == "0";
    } else if (tag == "534") {
      relation = "original";
    } else if (tag == "700" || tag == "710" || tag == "711") {
      relation = "constituent";
      authority = "naf";
      written = SfdFindFirst("t", "");
    } else if (tag == "730" || tag == "740") {
      relation = "constituent";
      if (tag == "730") authority = "naf";
      written = ind2 == "2";
    } else if (tag >= "760" && tag <= "787") {
      relation = LinkingRelation(tag);
    } else if (tag >= "800" && tag <= "830") {
      relation = "series";
      authority = "naf";
    } else if (tag == "856" && ind2 == "2" && SfdFindFirst("q", "")) {
      content = "<physicalDescription><internetMediaType>" + XmlText(SfdText()) +
                "</internetMediaType></physicalDescription>";
    } else {
      written = false;
    }
    if (!written) continue;
    const std::string type = relation.empty() ? std::string() : " type=" + AddQuotes(relation);

    std::string label;
    const auto label_from = [&](std::string_view codes) {
      for (const char code : codes) {
        if (SfdFindFirst(std::string_view(&code, 1), "")) {
          label = " displayLabel=" + AddQuotes(XmlText(SfdText()));
          return;
        }
      }
    };
    if (tag == "773") {
      label_from("3i");
    } else if (xmlout::TagInList(tag, kLinkingEntryTags)) {
      label_from("i");
    }

    if (tag == "440") {
      std::string number;
      if (SfdFindFirst("v", "")) number = XmlModsElement("partNumber", "v", "avx");
      // The title's run begins past the links that lead a field paired with
      // an 880 ($6) or linked to others ($8): begun on one of them, it would
      // stop at once at the $a it stops before.
      SfdMoveFirst();
      while ((SfdDeleted() || SfdCode() == "6" || SfdCode() == "8") && SfdMoveNext()) {
      }
      const std::string title = XmlModsElement("title", "a", "avx");
      item_start("<relatedItem " + type + "><titleInfo>" + title + number + "</titleInfo></relatedItem>");
    } else if (tag == "490") {
      // A title waits for the part number that may follow it; the last one
      // left over is the series itself.
      std::string pending;
      const auto untyped = [&](const std::string& number) {
        item_start("<relatedItem><titleInfo>" + pending + number + "</titleInfo></relatedItem>");
        pending.clear();
      };
      SfdMoveTop();
      while (SfdMoveNext()) {
        if (SfdDeleted()) continue;
        const std::string code = SfdCode();
        if (code == "a") {
          if (!pending.empty()) untyped("");
          pending = XmlModsElement("title", "a", "av");
        } else if (code == "v") {
          const std::string number = XmlModsElement("partNumber", "v", "a");
          if (!pending.empty()) untyped(number);
        }
      }
      if (!pending.empty()) {
        item_start("<relatedItem " + type + "><titleInfo>" + pending + "</titleInfo></relatedItem>");
      }
    } else if (tag == "534") {
      // The title's run ends at the end of the field, so no part number
      // follows it.
      std::string title_part;
      if (SfdFindFirst("t", "")) title_part = XmlModsElement("title", "t");
      if (!title_part.empty()) content += "<titleInfo>" + title_part + "</titleInfo>";
      if (SfdFindFirst("a", "")) {
        const std::string name_part = XmlModsElement("namePart", "a");
        if (!name_part.empty()) content += "<name>" + name_part + "</name>";
      }
      std::string origin;
      if (SfdFindFirst("c", "")) origin += XmlModsElement("publisher", "c");
      if (SfdFindFirst("b", "")) origin += XmlModsElement("edition", "b");
      if (!origin.empty()) content += "<originInfo>" + origin + "</originInfo>";
      if (SfdFindFirst("x", "")) content += XmlModsElement("identifier type=\"issn\"", "x");
      if (SfdFindFirst("z", "")) content += XmlModsElement("identifier type=\"isbn\"", "z");
    } else if (xmlout::TagInList(tag, "700 710 711 800 810 811")) {
      const char kind = tag[1];  // '0' personal, '1' corporate or meeting
      const bool meeting = tag[2] == '1';
      std::string title_part;
      if (tag[0] == '8' && SfdFindFirst("v", "")) {
        title_part = XmlModsElement("partNumber", "v", kAllLetters);
      }
      if (SfdFindFirst("t", "")) {
        const std::string title = XmlModsElement("title", meeting ? "tgfklsv" : "tgfklmors");
        title_part = title + title_part;
        SfdFindFirst("t", "");
        title_part += parts_from_here();
      }
      if (!title_part.empty()) title_part = "<titleInfo>" + title_part + "</titleInfo>";

      std::string role;
      if (kind == '0') {
        role = SfdFindFirst("e", "") ? SfdText() : std::string("Contributor");
      } else {
        if (!meeting && SfdFindFirst("e", "")) role = SfdText();
        if (SfdFindFirst("4", "")) role = SfdText();
      }
      std::string name;
      SfdMoveTop();
      if (kind == '0') {
        XmlModsAssembleNamePersonal(name, role, "personal", xmlout::kCrLfTabTab, authority);
      } else if (!meeting) {
        XmlModsAssembleNameCorporate(name, role, "corporate", xmlout::kCrLfTabTab, authority);
      } else {
        XmlModsAssembleNameConference(name, role, "conference", xmlout::kCrLfTabTab, authority);
      }
      content = title_part + name;
    } else if (tag == "730" || tag == "830") {
      // The title and its parts stand in a title information element; the
      // form and the ISSN follow it in the item.
      std::string number;
      if (tag == "830" && SfdFindFirst("v", "")) number = XmlModsElement("partNumber", "v", kAllLetters);
      SfdMoveTop();
      std::string title_part = XmlModsElement("title", "adfgklmors") + number;
      if (SfdFindFirst("a", "")) title_part += parts_from_here();
      std::string rest = physical_form();
      if (SfdFindFirst("x", "")) rest += XmlModsElement("identifier type=\"issn\"", "x");
      if (tag == "730") {
        if (!title_part.empty()) content = "<titleInfo>" + title_part + "</titleInfo>";
        content += rest;
      } else if (!title_part.empty() || !rest.empty()) {
        item_start("<relatedItem " + type + "><titleInfo>" + title_part + "</titleInfo>" + rest + "</relatedItem>");
      }
    } else if (tag == "740") {
      SfdMoveTop();
      std::string title_part = XmlModsElement("title", "a");
      if (SfdFindFirst("a", "")) title_part += parts_from_here();
      if (!title_part.empty()) content = "<titleInfo>" + title_part + "</titleInfo>";
      content += physical_form();
    } else if (xmlout::TagInList(tag, kLinkingEntryTags)) {
      // A host without $3 or $i gives its title no label either.
      content = XmlModsLinkingEntry(tag, tag != "773" || !label.empty());
    }

    if (!content.empty()) item_start("<relatedItem" + type + label + ">" + content + "</relatedItem>");
  }
}

std::string Utf8MarcRecordClass::XmlModsLinkingEntry(std::string_view tag, bool title_label) {
  std::string content;
  if (SfdFindFirst("a", "")) {
    content += "<name>" + XmlModsElement("namePart", "a") +
               "<role><roleTerm type=\"text\">creator</roleTerm></role></name>";
  }

  // The title of the related record, then its abbreviated and uniform
  // forms. A title information element holds no other: each form closes
  // what was gathered before it in a title information element of its type,
  // and the plain one holds what is left (it is written, empty or not, when
  // the field has neither form). Each title's run ends at the end of the
  // field, so a part number is looked for by itself: the first $g.
  std::string title_part;
  std::string typed_titles;
  if (SfdFindFirst("t", "")) {
    title_part = XmlElementFromSubfields("title", 0, "t", "", " ", false, !title_label);
  }
  const auto typed_title = [&](std::string_view code, std::string_view title_type) {
    if (!SfdFindFirst(code, "")) return;
    typed_titles += "<titleInfo type=\"" + std::string(title_type) + "\">" + title_part +
                    XmlModsElement("title", code) + "</titleInfo>";
    title_part.clear();
  };
  typed_title("p", "abbreviated");
  typed_title("s", "uniform");
  if (SfdFindFirst("g", "")) title_part += XmlModsElement("partNumber", "g");
  content += typed_titles;
  if (typed_titles.empty() || !title_part.empty()) content += "<titleInfo >" + title_part + "</titleInfo>";

  std::string origin;
  if (tag == "775" && SfdFindFirst("f", "")) origin += XmlModsElement("place><placeTerm type=\"code\"", "f");
  if (SfdFindFirst("d", "")) origin += XmlModsElement("publisher", "d");
  if (SfdFindFirst("b", "")) origin += XmlModsElement("edition", "b");
  if (!origin.empty()) content += "<originInfo>" + origin + "</originInfo>";

  if (tag == "775" && SfdFindFirst("e", "")) {
    content += "<language><languageTerm type=\"code\" authority=\"iso639-2b\">" + XmlText(SfdText()) +
               "</languageTerm></language>";
  }
  if (SfdFindFirst("h", "")) {
    content += "<physicalDescription><extent>" + XmlText(SfdText()) + "</extent></physicalDescription>";
  }
  if (tag == "786" && SfdFindFirst("j", "")) {
    content += "<subject><temporal encoding=\"iso8601\">" + XmlText(SfdText()) + "</temporal></subject>";
  }
  if (SfdFindFirst("n", "")) content += "<note>" + XmlText(SfdText()) + "</note>";
  if (tag == "760" && SfdFindFirst("o", "")) content += XmlModsElement("identifier", "o");
  if (SfdFindFirst("x", "")) content += XmlModsElement("identifier type=\"issn\"", "x");
  if (SfdFindFirst("z", "")) content += XmlModsElement("identifier type=\"isbn\"", "z");
  const std::string nuc = Nuc();
  if (!nuc.empty() && SfdFindFirst("w", "") && SfdText().find(nuc) != std::string::npos) {
    content += XmlModsElement("identifier type=\"local\"", "w");
  }
  if (tag != "773") return content;

  // The host's DOI or handle in $9; only a DOI begins a line of its own.
  if (SfdFindFirst("9", "")) {
    const std::string text = XmlTextInUtf8(SfdText());
    std::string_view type = "unknown";
    std::size_t prefix = 0;
    xmlout::IdentifierPrefix(text, type, prefix);
    if (text.starts_with("doi")) content += xmlout::kCrLfTabTab;
    content += "<identifier type=" + AddQuotes(type) + ">" +
               xmlout::XmlEscaped(std::string_view(text).substr(prefix)) + "</identifier>";
  }
  if (SfdFindFirst("g", "")) content += XmlModsElement("part><text", "g");
  if (SfdFindFirst("q", "")) {
    // Up to three levels of enumeration split at ":", then the start page.
    std::string details;
    std::string_view rest;
    const std::string q = XmlTextInUtf8(SfdText());
    rest = q;
    for (int level = 1; !rest.empty(); ++level) {
      const auto colon = rest.find(':');
      std::string_view piece = rest;
      if (level != 4 && colon != std::string_view::npos) {
        piece = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
      } else {
        rest = {};
      }
      if (level == 4) {
        details += "<extent><start>" + xmlout::XmlEscaped(piece) + "</start></extent>";
      } else {
        details += "<detail level=\"" + std::to_string(level) + "\"><number>" + xmlout::XmlEscaped(piece) +
                   "</number></detail>";
      }
    }
    if (!details.empty()) content += "<part>" + details + "</part>";
  }
  return content;
}

}  // namespace marc
