/*
 * Builds a heading's sort key by joining the forms of its subfields, each behind a "$" and its
 * code. The code list chooses which subfields enter, while their order is that of the heading,
 * except that a personal name's $q and $c may be held back until a $d. Spacing affects the filing:
 * a blank sorts below "$", so a subfield set off by two blanks files ahead of one set off by a
 * single blank.
 */
#include "rules/heading_sort_keys.h"

#include "rules/date_sort_keys.h"
#include "rules/rule_text.h"

namespace marc::rules {

bool IsPersonalNameTag(std::string_view tag) { return tag.size() >= 2 && tag.ends_with("00"); }

std::string SubfieldSortingForm(const recordstore::TextPath& path, const HeadingSubfield& subfield,
                                bool personal_name) {
  if (subfield.code == "a") {
    const std::string_view f = subfield.naco;
    // A personal name with a comma returns here, so a parenthesis in it never reaches the split
    // below.
    if (const auto comma = f.find(", "); comma != std::string_view::npos && personal_name) {
      // "VAN DER BERG, JOHN" files as "VANDERBERG, JOHN".
      return RemoveIn(f.substr(0, comma), " ") + std::string(f.substr(comma));
    }
    if (const auto open = subfield.text.find('('); open != std::string_view::npos) {
      // The qualifier is normalized on its own, so its closing parenthesis
      // goes with the other punctuation.
      return Norm(path, subfield.text.substr(0, open)) + " (" +
             Norm(path, subfield.text.substr(open + 1));
    }
    return std::string(f);
  }
  // Both date forms take `text`, not `naco`, because they search it for marks such as "B.C." and
  // "-".
  if (subfield.code == "d") return SfdSortingFormD(path, subfield.text);
  if (subfield.code == "y") return SfdSortingFormY(path, subfield.text);
  return std::string(subfield.naco);
}

std::string FieldSortingForm(const recordstore::TextPath& path,
                             std::span<const HeadingSubfield> subfields, std::string_view code_list,
                             bool personal_name, bool include_redundant_c) {
  bool has_d = false;
  // Settled before the loop, since a $q or $c may stand ahead of the $d that decides its place.
  for (const HeadingSubfield& subfield : subfields) has_d = has_d || subfield.code == "d";

  std::string key;
  std::string held_q;
  std::string held_c;
  const auto visit = [&](const HeadingSubfield& subfield) {
    const std::string_view code = subfield.code;
    // An empty code stands in any list that is not empty.
    if (code_list.empty() || code_list.find(code) == std::string_view::npos) return;
    const auto form = [&] { return SubfieldSortingForm(path, subfield, personal_name); };
    if (code == "a") {
      key += " $a" + form();
    } else if (code == "d") {
      key += " $d" + form();
      // The held $q follows the dates, so $a, $q, $d are keyed as $a, $d, $q. Clearing it keeps a
      // second $d from writing it again.
      if (!held_q.empty()) {
        key += " $q" + held_q;
        held_q.clear();
      }
      if (include_redundant_c && !held_c.empty()) {
        key += " $c" + held_c;
        held_c.clear();
      }
    } else if (code == "q") {
      if (!personal_name) key += " $q" + SubfieldSortingForm(path, subfield, false);
      else if (has_d) held_q = form();
      else key += "  $q" + form();
    } else if (code == "k") {
      const std::string k = form();
      // $k gets two blanks only while the key holds neither "$t" nor a double blank.
      const bool after_title = key.find("$t") != std::string::npos || key.find("  ") != std::string::npos;
      key += (after_title ? " $k" : "  $k") + k;
    } else if (code == "c") {
      if (personal_name) {
        // When the heading has a $d, this value reaches the key only through the $d branch, and
        // only with `include_redundant_c`. A further $c overwrites it.
        held_c = std::string(subfield.norm);
        if (!has_d) key += "  $c" + form();
      } else {
        key += "  $c" + form();
      }
    } else if (code == "t") {
      key += "  $t" + form();
    } else {
      key += " $" + std::string(code) + form();
    }
  };
  if (subfields.empty()) {
    // The empty code's form: there is no subfield to take one from.
    if (!code_list.empty()) key += " $";
  } else {
    for (const HeadingSubfield& subfield : subfields) visit(subfield);
  }
  return std::string(Trim(key));
}

}  // namespace marc::rules
