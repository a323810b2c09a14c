/*
 * Compares two XML renderings of one record: its own output in the wanted form, and what a
 * stylesheet makes of its form 0 output. Both documents are parsed and flattened into leaves of
 * name and text, and sorted copies are subtracted from each other as multisets. Each leaf left
 * over is tried against the caller's explanations, which look at the other document's leaves or at
 * the record's field texts. Leaves that no explanation covers come back as one line each, so an
 * empty string means full agreement or explained differences only.
 */
#include "lc_comparison.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "support/test_support.h"
#include "xml_test_support.h"

namespace marc::testing {

namespace {

struct Leaf {
  // The element name, or element@attribute for an attribute, as in name@type.
  std::string name;
  std::string text;
  bool operator<(const Leaf& o) const { return std::tie(name, text) < std::tie(o.name, o.text); }
  bool operator==(const Leaf& o) const = default;
};

std::string Collapsed(std::string_view text) {
  std::string out;
  std::istringstream words{std::string(text)};
  for (std::string w; words >> w;) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Of the attributes only authority and type are compared. An element with children gives no leaf
// for its own text, while an empty element still gives one with empty text. Recursion keeps the
// leaves in document order.
void Collect(const XmlNode& node, std::vector<Leaf>& leaves) {
  for (const char* attribute : {"authority", "type"}) {
    const auto it = node.attributes.find(attribute);
    if (it != node.attributes.end()) leaves.push_back({node.name + "@" + attribute, it->second});
  }
  if (node.children.empty()) {
    leaves.push_back({node.name, Collapsed(node.text)});
    return;
  }
  for (const XmlNode& child : node.children) Collect(child, leaves);
}

std::vector<Leaf> Leaves(const std::string& document) {
  XmlNode root;
  std::string error;
  std::vector<Leaf> leaves;
  // A parse failure becomes a leaf of its own, so that it shows up as a difference and not as an
  // empty document.
  if (!ParseXml(document, root, error)) return {{"(not well-formed)", error}};
  for (const XmlNode& child : root.children) Collect(child, leaves);
  return leaves;
}

// Words with the punctuation at their ends dropped; "--" always a word.
std::vector<std::string> Words(std::string_view text) {
  std::string spaced;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "--") {
      spaced += " -- ";
      ++i;
    } else {
      spaced += text[i];
    }
  }
  std::vector<std::string> words;
  std::istringstream in(spaced);
  for (std::string w; in >> w;) {
    // Trims the ends only: "(1999)." becomes 1999, and a lone colon is dropped. The hyphen is not
    // in the list, so "--" survives.
    const auto first = w.find_first_not_of(".,;:/()[]");
    if (first == std::string::npos) continue;
    words.push_back(w.substr(first, w.find_last_not_of(".,;:/()[]") - first + 1));
  }
  return words;
}

// Asks for the words of part in the same order, with gaps allowed: a c lies within a b c, but c a
// does not. An empty part fits anything.
bool WithinWords(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  if (part.empty()) return true;
  std::size_t i = 0;
  for (const auto& w : whole) {
    if (w == part[i] && ++i == part.size()) return true;
  }
  return false;
}

std::string LettersAndDigits(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Octets from 0x80 up are kept, so UTF-8 letters survive whole. The cast is needed because
    // isalnum is undefined for negative values other than EOF.
    if (static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c)) != 0) out += c;
  }
  return out;
}

bool Listed(std::string_view list, std::string_view name) {
  std::istringstream in{std::string(list)};
  for (std::string item; in >> item;) {
    if (item == name) return true;
  }
  return false;
}

// The text of every live field with its tag: control texts as they stand,
// subfield texts joined by blanks.
std::vector<std::pair<std::string, std::string>> FieldTexts(Utf8MarcRecordClass& record) {
  std::vector<std::pair<std::string, std::string>> fields;
  // Moves the record's own field and subfield position and does not put it back.
  for (bool f = record.FldMoveTop() && record.FldMoveNext(true); f; f = record.FldMoveNext(true)) {
    std::string text;
    if (record.FldTag().starts_with("00")) {
      text = record.FldText();
    } else {
      for (bool s = record.SfdMoveTop() && record.SfdMoveNext(); s; s = record.SfdMoveNext()) {
        if (!record.SfdDeleted()) text += " " + std::string(record.SfdText());
      }
    }
    fields.emplace_back(record.FldTag(), text);
  }
  return fields;
}

}  // namespace

std::string UnexplainedDifferences(Utf8MarcRecordClass& record, int form,
                                   const std::filesystem::path& stylesheet,
                                   std::span<const Explanation> explanations) {
  const std::vector<Leaf> ours = Leaves(record.XMLRecordOut(form));
  const TempDir dir;
  WriteFileBytes(dir.path() / "record.xml", record.XMLRecordOut(0));
  // Error messages are merged into the output, so a failed run reaches the parser and appears
  // among the differences.
  const std::vector<Leaf> lc = Leaves(RunCommand("xsltproc '" + stylesheet.string() + "' '" +
                                                 (dir.path() / "record.xml").string() + "' 2>&1"));
  const auto fields = FieldTexts(record);

  // Differences as multisets; the relations read each side in document order.
  std::vector<Leaf> ours_sorted = ours;
  std::vector<Leaf> lc_sorted = lc;
  std::sort(ours_sorted.begin(), ours_sorted.end());
  std::sort(lc_sorted.begin(), lc_sorted.end());
  std::vector<Leaf> ours_only;
  std::vector<Leaf> lc_only;
  // Counts matter: a leaf found twice here and once there is left over once.
  std::set_difference(ours_sorted.begin(), ours_sorted.end(), lc_sorted.begin(), lc_sorted.end(),
                      std::back_inserter(ours_only));
  std::set_difference(lc_sorted.begin(), lc_sorted.end(), ours_sorted.begin(), ours_sorted.end(),
                      std::back_inserter(lc_only));

  const auto explained = [&](Side side, const Leaf& leaf) {
    // Searches all leaves of the other side, including those that already matched.
    const std::vector<Leaf>& other = side == Side::kOurs ? lc : ours;
    const auto words = Words(leaf.text);
    for (const Explanation& e : explanations) {
      if (e.side != side || leaf.name != e.element) continue;
      switch (e.relation) {
        case Relation::kAny:
          return true;
        case Relation::kWordsWithinOther:
          for (const Leaf& o : other) {
            if (!Listed(e.other, o.name)) continue;
            const auto other_words = Words(o.text);
            if (WithinWords(words, other_words) || WithinWords(other_words, words)) return true;
          }
          break;
        case Relation::kWordsInOther:
          for (const Leaf& o : other) {
            if (Listed(e.other, o.name) && WithinWords(words, Words(o.text))) return true;
          }
          break;
        // Pools the words of all listed leaves and ignores their order, for text that the other
        // side spreads over several elements. A word used twice in the leaf must occur twice in
        // the pool.
        case Relation::kWordsWithinAllOther: {
          std::vector<std::string> all;
          for (const Leaf& o : other) {
            if (Listed(e.other, o.name)) {
              const auto w = Words(o.text);
              all.insert(all.end(), w.begin(), w.end());
            }
          }
          std::sort(all.begin(), all.end());
          auto sorted_words = words;
          std::sort(sorted_words.begin(), sorted_words.end());
          if (std::includes(all.begin(), all.end(), sorted_words.begin(), sorted_words.end())) return true;
          break;
        }
        case Relation::kSameLetters:
          for (const Leaf& o : other) {
            if (Listed(e.other, o.name) && LettersAndDigits(o.text) == LettersAndDigits(leaf.text)) return true;
          }
          break;
        case Relation::kLiteral:
          if (leaf.text == e.other) return true;
          break;
        // The presence of a listed tag is enough; the leaf's text is not looked at.
        case Relation::kRecordHasTag:
          for (const auto& field : fields) {
            if (Listed(e.other, field.first)) return true;
          }
          break;
        case Relation::kFromTags:
          for (const auto& [tag, text] : fields) {
            if (!Listed(e.other, tag)) continue;
            // Each field is tried alone. "Paris 1950" is no substring of "Paris, France : 1950",
            // but its words occur there in order, so it counts as explained.
            if (Collapsed(text).find(leaf.text) != std::string::npos || WithinWords(words, Words(text))) {
              return true;
            }
          }
          break;
      }
    }
    return false;
  };

  // The lines follow the sorted order, by name and then text, not the order of the documents.
  std::string unexplained;
  for (const Leaf& leaf : ours_only) {
    if (!explained(Side::kOurs, leaf)) unexplained += "ours only: " + leaf.name + " '" + leaf.text + "'\n";
  }
  for (const Leaf& leaf : lc_only) {
    if (!explained(Side::kLc, leaf)) unexplained += "LC only: " + leaf.name + " '" + leaf.text + "'\n";
  }
  return unexplained;
}

}  // namespace marc::testing
