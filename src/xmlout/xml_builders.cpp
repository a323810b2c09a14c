// The element builders every XML form uses: escaping, quoting, start and end
// tags, one element from a run of subfields, and the way a text of the record
// enters a document.

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "util/overflow.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// The separator that goes before a taken subfield with `code`, read from the
// caller's separator text: what follows the code's first occurrence there, up
// to the next lower-case letter; a blank when that text names codes but not
// this one; the whole text when it names none.
std::string_view SeparatorFor(std::string_view separators, bool names_codes, std::string_view code) {
  const auto at = separators.find(code);
  if (at == std::string_view::npos) return names_codes ? std::string_view(" ") : separators;
  const std::string_view after = separators.substr(at + code.size());
  const auto end = std::find_if(after.begin(), after.end(), IsLowerLetter);
  return after.substr(0, static_cast<std::size_t>(end - after.begin()));
}

// The end tags of a name that may nest elements ("location><physicalLocation"),
// innermost first.
std::string ClosingTags(std::string_view name) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const auto joint = name.find("><", start);
    pieces.push_back(xmlout::ElementName(name.substr(start, joint - start)));
    if (joint == std::string_view::npos) break;
    start = joint + 2;
  }
  std::string closing;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    closing.append("</").append(*it).append(">");
  }
  return closing;
}

std::string_view TrimmedBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The elements of MODS 3.2 and MADS 2 whose schemas give them a display
// label. A label read from a subfield goes on no other element: the schemas
// of the other elements, and those of Dublin Core, refuse the attribute.
constexpr std::string_view kElementsWithDisplayLabel[] = {
    "abstract",    "accessCondition", "classification", "identifier", "note", "physicalLocation",
    "relatedItem", "tableOfContents", "text",           "titleInfo",  "url"};

bool TakesDisplayLabel(std::string_view element) {
  return std::find(std::begin(kElementsWithDisplayLabel), std::end(kElementsWithDisplayLabel), element) !=
         std::end(kElementsWithDisplayLabel);
}

bool HasBlankOrX(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == 'X'; });
}

}  // namespace

namespace xmlout {

bool TagInList(std::string_view tag, std::string_view list) {
  while (!list.empty()) {
    const auto blank = list.find(' ');
    if (list.substr(0, blank) == tag) return true;
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return false;
}

std::string_view ThesaurusOfIndicator(std::string_view indicator) {
  if (indicator == "0") return "lcsh";
  if (indicator == "1") return "lcshac";
  if (indicator == "2") return "mesh";
  if (indicator == "3") return "nal";
  if (indicator == "5") return "csh";
  if (indicator == "6") return "rvm";
  return {};
}

std::string Tagged(std::string_view tag, std::string_view text) {
  const std::string_view name = ElementName(tag);
  std::string out;
  out.reserve(tag.size() + text.size() + name.size() + 5);
  out.append("<").append(tag).append(">").append(text).append("</").append(name).append(">");
  return out;
}

bool IdentifierPrefix(std::string_view text, std::string_view& type, std::size_t& prefix_length) {
  static constexpr struct {
    std::string_view prefix;
    std::string_view type;
  } kPrefixes[] = {{"doi", "doi"}, {"hdl", "hdl"}, {"urn:doi", "doi"}, {"urn:hdl", "hdl"}};
  for (const auto& p : kPrefixes) {
    if (text.starts_with(p.prefix)) {
      type = p.type;
      prefix_length = p.prefix.size();
      return true;
    }
  }
  return false;
}

}  // namespace xmlout

std::string Utf8MarcRecordClass::XmlConditionText(std::string_view sText) const {
  util::CheckInt16(sText.size(), "XmlConditionText");
  std::string out;
  out.reserve(sText.size() + sText.size() / 8);
  if (state_.charset.utf8_output) {
    xmlout::AppendXmlEscaped(out, sText);
  } else {
    xmlout::AppendXmlEscapedEightBit(out, sText);
  }
  return out;
}

std::string Utf8MarcRecordClass::AddQuotes(std::string_view sInputString) const {
  std::string out;
  out.reserve(sInputString.size() + 2);
  out.push_back('"');
  out.append(sInputString);
  out.push_back('"');
  return out;
}

std::string Utf8MarcRecordClass::XmlTags(std::string_view sTag, std::string_view sText) const {
  static const std::string kSource = "XmlTags";
  util::CheckInt16(std::max(sTag.size(), sText.size()), kSource);
  return xmlout::Tagged(sTag, sText);
}

std::string Utf8MarcRecordClass::XmlTextInUtf8(std::string_view text) {
  // Text held in UTF-8 was meant as UTF-8 octet for octet: an octet that is
  // not is marked where it stood.
  if (state_.charset.utf8_output) return xmlout::MarkedXmlText(text);
  // Text held in an 8-bit set is turned into UTF-8 piece by piece, before it
  // is cut or escaped: code page 1252 as the code page reads, the MARC-8
  // family by the character-set conversion's in-place translation of the
  // set's octets. Whatever is then still not well-formed UTF-8 is
  // dropped, so the document stays well-formed.
  if (state_.charset.character_set_out == "L") {
    return xmlout::WellFormedXmlText(convert::CodePage1252ToUtf8(text));
  }
  std::string in_utf8(text);
  bool changed = false;
  TranslateSpecialScriptCharacters(in_utf8, changed);
  return xmlout::WellFormedXmlText(in_utf8);
}

std::string Utf8MarcRecordClass::XmlText(std::string_view text) {
  return xmlout::XmlEscaped(XmlTextInUtf8(text));
}

std::string Utf8MarcRecordClass::XmlUri(std::string_view text) {
  return xmlout::XmlEscaped(xmlout::AsUriReference(XmlTextInUtf8(text)));
}

std::string Utf8MarcRecordClass::XmlFirstLiveSubfieldText() {
  SfdMoveTop();
  while (SfdMoveNext()) {
    if (!SfdDeleted()) return std::string(SfdText());
  }
  return {};
}

std::string Utf8MarcRecordClass::XmlElementFromSubfields(
    std::string_view sElementName, int iNonfilingCount, std::string_view sTakeCodes,
    std::string_view sStopCodes, std::string_view sSeparatorSpec, bool bTrimTitle,
    bool bNoDisplayLabel) {
  // The texts handed in and the joined text are counted in 16 bits.
  static const std::string kSource = "XmlElementFromSubfields";
  util::CheckInt16(std::max({sElementName.size(), sTakeCodes.size(), sStopCodes.size(), sSeparatorSpec.size()}),
                   kSource);
  const bool names_codes = std::any_of(sSeparatorSpec.begin(), sSeparatorSpec.end(), IsLowerLetter);
  std::string_view name = sElementName;
  if (!name.empty() && name.front() == '<') name.remove_prefix(1);
  if (!name.empty() && name.back() == '>') name.remove_suffix(1);

  // The run is cut and joined in UTF-8 and escaped once at the end, so no
  // entity is ever cut; a nonfiling count counts characters in a UTF-8
  // output set and octets in an 8-bit one, before the conversion.
  std::string joined;
  std::string non_sort;
  std::string label_attribute;
  // The label goes on the innermost element when its schema gives it one,
  // and when it does not carry one already: a second one would make the
  // start tag ill-formed.
  const auto joint = name.rfind("><");
  const std::string_view innermost = joint == std::string_view::npos ? name : name.substr(joint + 2);
  const bool writes_label = !bNoDisplayLabel && TakesDisplayLabel(xmlout::ElementName(innermost)) &&
                            innermost.find(" displayLabel=") == std::string_view::npos;
  int nonfiling = iNonfilingCount;
  const auto occurs_in = [this](std::string_view codes) {
    const std::string code = SfdCode();
    return !code.empty() && !SfdDeleted() && codes.find(code) != std::string_view::npos;
  };
  while (true) {
    if (occurs_in(sTakeCodes)) {
      std::string text(SfdText());
      const auto tab = text.find('\t');
      label_attribute.clear();
      if (tab != std::string::npos) {
        if (writes_label) {
          label_attribute = " displayLabel=" + AddQuotes(XmlText(std::string_view(text).substr(tab + 1)));
        }
        text.resize(tab);
      }
      const std::string_view separator = SeparatorFor(sSeparatorSpec, names_codes, SfdCode());
      if (nonfiling > 0) {
        const std::size_t cut =
            state_.charset.utf8_output
                ? xmlout::Utf8PrefixOctets(text, static_cast<std::size_t>(nonfiling))
                : std::min(text.size(), static_cast<std::size_t>(nonfiling));
        non_sort = XmlTextInUtf8(std::string_view(text).substr(0, cut));
        text.erase(0, cut);
        nonfiling = 0;
      }
      const std::string piece = XmlTextInUtf8(text);
      if (joined.empty()) {
        joined = piece;
      } else {
        joined.append(separator).append(piece);
      }
    }
    if (!SfdMoveNext()) break;
    if (occurs_in(sStopCodes)) {
      SfdMovePrev();
      break;
    }
  }
  util::CheckInt16(joined.size(), kSource);
  if (joined.empty()) return {};

  std::string_view content = joined;
  if (bTrimTitle && (name == "title" || name == "subTitle") &&
      (content.back() == ':' || content.back() == '/')) {
    content = TrimmedBlanks(content.substr(0, content.size() - 1));
  }
  const std::string escaped = xmlout::XmlEscaped(content);
  if (name.empty()) return escaped;

  std::string out;
  if (!non_sort.empty()) {
    out.append("<nonSort>");
    xmlout::AppendXmlEscaped(out, non_sort);
    out.append("</nonSort>");
  }
  out.append("<").append(name).append(label_attribute).append(">");
  out.append(escaped);
  out.append(ClosingTags(name));
  return out;
}

int Utf8MarcRecordClass::XmlNextLiveField(std::string_view tags, int after) const {
  // A list of one pattern of digits matches a tag when it begins the tag;
  // anything else goes the way of the finds.
  const bool one_plain_pattern = !HasBlankOrX(tags);
  const auto next = [this](int f) { return table_.slots[static_cast<std::size_t>(f)].next_field; };
  for (int f = after < 0 ? table_.first_field : next(after); f >= 0 && f < table_.field_count; f = next(f)) {
    const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(f)];
    if (slot.deleted) continue;
    if (tags.empty() || (one_plain_pattern ? std::string_view(slot.tag).starts_with(tags)
                                           : FieldTagListed(tags, slot.tag))) {
      return f;
    }
  }
  return -1;
}

std::vector<int> Utf8MarcRecordClass::XmlFieldsTagged(std::string_view tags) const {
  std::vector<int> fields;
  for (int f = XmlNextLiveField(tags, -1); f >= 0; f = XmlNextLiveField(tags, f)) fields.push_back(f);
  return fields;
}

void Utf8MarcRecordClass::XmlGoToField(int index) {
  SetFldPointer(index);
  ClearFieldMarks();
}

bool Utf8MarcRecordClass::XmlFindField(std::string_view tags) {
  const int found = XmlNextLiveField(tags, -1);
  XmlGoToField(found);
  return found >= 0;
}

std::string Utf8MarcRecordClass::XmlModsElement(std::string_view name, std::string_view take,
                                                std::string_view stop) {
  return XmlElementFromSubfields(name, 0, take, stop, " ", false, false);
}

}  // namespace marc
