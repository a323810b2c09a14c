/*
 * Rewrites place names in headings: abbreviated names are spelled out, full names are abbreviated,
 * and a heading with a place in parentheses is turned round so that the larger place comes first.
 * Each lookup normalizes the name to its comparison form and searches a sorted constant table; a
 * row's kind marks the places whose result depends on the setting or on a flag. The heading
 * rewrite finds the larger place in the qualifier and passes it through the expansion, which may
 * also replace the smaller place. The record members at the end supply the setting from the
 * record's own state.
 */
#include "rules/place_names.h"

#include <algorithm>
#include <span>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/char_props_judge.h"
#include "recordstore/comparison_8bit.h"
#include "recordstore/record_types.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

// Anything but kPlain needs more than the row's text: the cataloguing practice, the accent of the
// output set, or the whole heading put back.
enum class Expansion : unsigned char { kPlain, kAustralian, kDistrictOfColumbia, kQuebec };

// For kDistrictOfColumbia the expansion is not read, and for kQuebec it is only the part that
// follows the accented name.
struct ExpansionRow {
  std::string_view key;
  std::string_view expansion;
  Expansion kind = Expansion::kPlain;
};

// Keys are comparison forms: capitals, punctuation as blanks.
constexpr ExpansionRow kExpansions[] = {
    {"A C T", "Australian Capital Territory", Expansion::kAustralian},
    {"ACT", "Australian Capital Territory", Expansion::kAustralian},
    {"ALA", "Alabama"},
    {"ALTA", "Alberta"},
    {"ARIZ", "Arizona"},
    {"ARK", "Arkansas"},
    {"B C", "British Columbia"},
    {"BC", "British Columbia"},
    {"CAL", "California"},
    {"CALIF", "California"},
    {"COLO", "Colorado"},
    {"CONN", "Connecticut"},
    {"D C", "", Expansion::kDistrictOfColumbia},
    {"DC", "", Expansion::kDistrictOfColumbia},
    {"DEL", "Delaware"},
    {"FLA", "Florida"},
    {"GA", "Georgia"},
    {"ILL", "Illinois"},
    {"IND", "Indiana"},
    {"KAN", "Kansas"},
    {"KY", "Kentucky"},
    {"LA", "Louisiana"},
    {"MAN", "Manitoba"},
    {"MASS", "Massachusetts"},
    {"MD", "Maryland"},
    {"ME", "Maine"},
    {"MICH", "Michigan"},
    {"MINN", "Minnesota"},
    {"MISS", "Mississippi"},
    {"MO", "Missouri"},
    {"MONT", "Montana"},
    {"N B", "New Brunswick"},
    {"N C", "North Carolina"},
    {"N D", "North Dakota"},
    {"N H", "New Hampshire"},
    {"N J", "New Jersey"},
    {"N L", "Newfoundland and Labrador"},
    {"N M", "New Mexico"},
    {"N S", "Nova Scotia"},
    {"N S W", "New South Wales", Expansion::kAustralian},
    {"N T", "Northern Territory", Expansion::kAustralian},
    {"N W T", "Northwest Territories"},
    {"N Y", "New York (State)"},
    {"N Z", "New Zealand"},
    {"NB", "New Brunswick"},
    {"NC", "North Carolina"},
    {"ND", "North Dakota"},
    {"NEB", "Nebraska"},
    {"NEV", "Nevada"},
    {"NEW YORK STATE", "New York (State)"},
    {"NFLD", "Newfoundland"},
    {"NH", "New Hampshire"},
    {"NJ", "New Jersey"},
    {"NL", "Newfoundland and Labrador"},
    {"NM", "New Mexico"},
    {"NS", "Nova Scotia"},
    {"NSW", "New South Wales", Expansion::kAustralian},
    {"NWT", "Northwest Territories"},
    {"NY", "New York (State)"},
    {"NZ", "New Zealand"},
    {"OKLA", "Oklahoma"},
    {"ONT", "Ontario"},
    {"OR", "Oregon"},
    {"P E I", "Prince Edward Island"},
    {"P R", "Puerto Rico"},
    {"PA", "Pennsylvania"},
    {"PEI", "Prince Edward Island"},
    {"PR", "Puerto Rico"},
    {"QLD", "Queensland", Expansion::kAustralian},
    {"QUEBEC", " (Province)", Expansion::kQuebec},
    {"R I", "Rhode Island"},
    {"RI", "Rhode Island"},
    {"RUSSIA", "Russia (Federation)"},
    {"S AUST", "South Australia", Expansion::kAustralian},
    {"S C", "South Carolina"},
    {"S D", "South Dakota"},
    {"SASK", "Saskatchewan"},
    {"SAUST", "South Australia", Expansion::kAustralian},
    {"SC", "South Carolina"},
    {"SD", "South Dakota"},
    {"T H", "Hawaii"},
    {"TAS", "Tasmania", Expansion::kAustralian},
    {"TENN", "Tennessee"},
    {"TEX", "Texas"},
    {"U S", "UNITED STATES"},
    {"V I", "Virgin Islands"},
    {"VA", "Virginia"},
    {"VI", "Virgin Islands"},
    {"VIC", "Victoria", Expansion::kAustralian},
    {"VT", "Vermont"},
    {"W A", "Western Australia", Expansion::kAustralian},
    {"W VA", "West Virginia"},
    {"WA", "Western Australia", Expansion::kAustralian},
    {"WASH", "Washington (State)"},
    {"WIS", "Wisconsin"},
    {"WVA", "West Virginia"},
    {"WYO", "Wyoming"},
    {"YUKON", "Yukon"},
    {"YUKON TERRITORY", "Yukon"},
};

// kCongo marks results that shorten a name without abbreviating it; kQuebec marks the one whose
// accent depends on the output set.
enum class Abbreviation : unsigned char { kPlain, kCongo, kQuebec };

struct AbbreviationRow {
  std::string_view key;
  std::string_view result;
  Abbreviation kind = Abbreviation::kPlain;
};

// The parentheses of a qualified name are gone from the key, so "Washington (State)" is looked up
// as "WASHINGTON STATE". Names with and without the qualifier need rows of their own.
constexpr AbbreviationRow kAbbreviations[] = {
    {"ALABAMA", "Ala."},
    {"ALBERTA", "Alta."},
    {"ARIZONA", "Ariz."},
    {"ARKANSAS", "Ark."},
    {"BRITISH COLUMBIA", "B.C."},
    {"CALIFORNIA", "Calif."},
    {"COLORADO", "Colo."},
    {"CONGO BRAZZAVILLE", "Congo", Abbreviation::kCongo},
    {"CONGO KINSHASA", "Congo", Abbreviation::kCongo},
    {"CONNECTICUT", "Conn."},
    {"DELAWARE", "Del."},
    {"FLORIDA", "Fla."},
    {"GEORGIA", "Ga."},
    {"ILLINOIS", "Ill."},
    {"INDIANA", "Ind."},
    {"KANSAS", "Kan."},
    {"KENTUCKY", "Ky."},
    {"LOUISIANA", "La."},
    {"MAINE", "Me."},
    {"MANITOBA", "Man."},
    {"MARYLAND", "Md."},
    {"MASSACHUSETTS", "Mass."},
    {"MICHIGAN", "Mich."},
    {"MINNESOTA", "Minn."},
    {"MISSISSIPPI", "Miss."},
    {"MISSOURI", "Mo."},
    {"MONTANA", "Mont."},
    {"NEBRASKA", "Neb."},
    {"NEVADA", "Nev."},
    {"NEW BRUNSWICK", "N.B."},
    {"NEW HAMPSHIRE", "N.H."},
    {"NEW JERSEY", "N.J."},
    {"NEW MEXICO", "N.M."},
    {"NEW YORK", "N.Y."},
    {"NEW YORK STATE", "N.Y."},
    {"NEW ZEALAND", "N.Z."},
    {"NEWFOUNDLAND", "Nfld."},
    {"NORTH CAROLINA", "N.C."},
    {"NORTH DAKOTA", "N.D."},
    {"NORTHWEST TERRITORIES", "N.W.T."},
    {"NOVA SCOTIA", "N.S."},
    {"OKLAHOMA", "Okla."},
    {"ONTARIO", "Ont."},
    {"OREGON", "Or."},
    {"PENNSYLVANIA", "Pa."},
    {"PRINCE EDWARD ISLAND", "P.E.I."},
    {"PUERTO RICO", "P.R."},
    {"QUEBEC PROVINCE", "", Abbreviation::kQuebec},
    {"RHODE ISLAND", "R.I."},
    {"RUSSIA FEDERATION", "Russia"},
    {"RUSSIAN S F S R", "Russia"},
    {"SASKATCHEWAN", "Sask."},
    {"SOUTH CAROLINA", "S.C."},
    {"SOUTH DAKOTA", "S.D."},
    {"TENNESSEE", "Tenn."},
    {"TEXAS", "Tex."},
    {"UNITED STATES", "U.S."},
    {"VERMONT", "Vt."},
    {"VIRGIN ISLANDS", "Virgin Islands"},
    {"VIRGIN ISLANDS OF THE UNITED STATES", "Virgin Islands"},
    {"VIRGINIA", "Va."},
    {"WASHINGTON", "Wash."},
    {"WASHINGTON STATE", "Wash."},
    {"WEST VIRGINIA", "W.Va."},
    {"WISCONSIN", "Wis."},
    {"WYOMING", "Wyo."},
    {"YUKON TERRITORY", "Yukon"},
};

// Strictly ascending, so a duplicate key fails as well as a misplaced one. A blank sorts before
// the letters, which puts "N Z" ahead of "NB".
template <typename Row>
constexpr bool keys_ascending(std::span<const Row> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (!(rows[i - 1].key < rows[i].key)) return false;
  return true;
}
// The binary search in find_row depends on this order; a row added in the wrong place stops the
// build instead of being missed at run time.
static_assert(keys_ascending(std::span<const ExpansionRow>(kExpansions)));
static_assert(keys_ascending(std::span<const AbbreviationRow>(kAbbreviations)));

// Letter groups: each lookup tries only the rows of the group of one letter.
int letter_group(char letter) {
  if (letter >= 'A' && letter <= 'D') return 0;
  if (letter >= 'E' && letter <= 'I') return 1;
  if (letter >= 'J' && letter <= 'L') return 2;
  if (letter == 'M') return 3;
  if (letter == 'N') return 4;
  if (letter >= 'O' && letter <= 'R') return 5;
  if (letter >= 'S' && letter <= 'U') return 6;
  if (letter >= 'V' && letter <= 'Z') return 7;
  // Not a capital from A to Z: no row can be found for it.
  return -1;
}

// Returns the row whose key equals `key`, or null. The key's first letter must lie in the caller's
// group, or the table is not searched at all.
template <typename Row>
const Row* find_row(std::span<const Row> rows, std::string_view key, int group) {
  if (group < 0 || key.empty() || letter_group(key.front()) != group) return nullptr;
  const auto it = std::lower_bound(rows.begin(), rows.end(), key,
                                   [](const Row& row, std::string_view k) { return row.key < k; });
  // The search gives the first key not less than the one sought, which may be a different one, so
  // equality is tested.
  return it != rows.end() && it->key == key ? &*it : nullptr;
}

// Changes ASCII letters only, so an accented first letter stays as it is and falls into no letter
// group.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "Québec" with the acute accent of the output set: behind its letter in
// UTF-8, in front of it in the 8-bit MARC sets.
std::string quebec(const PlaceNameSetting& setting) {
  return setting.path.utf8 ? "Que" + setting.acute + "bec" : "Qu" + setting.acute + "ebec";
}

std::string norm(const PlaceNameSetting& setting, std::string_view text) {
  return recordstore::NormStringOnPath(setting.path, text, true, "V");
}

}  // namespace

// Replaces `place` by its full form and leaves both strings alone when no row matches. Some kinds
// also put `old_field`, the whole heading, back into `field`. As `place` is written before
// `old_field` is read, `old_field` must not be a view of it.
void ExpandPlaceAbbreviation(const PlaceNameSetting& setting, std::string& place,
                             std::string_view old_field, std::string& field) {
  if (place.empty()) return;
  // The group comes from the place as passed, not from its key: a place that opens with a bracket
  // has no group and is not expanded, even if its key is in the table.
  const int group = letter_group(ascii_upper(place.front()));
  const std::string key = norm(setting, place);
  const ExpansionRow* row = find_row(std::span<const ExpansionRow>(kExpansions), key, group);
  if (row == nullptr) return;
  switch (row->kind) {
    case Expansion::kPlain:
      place = row->expansion;
      break;
    case Expansion::kQuebec:
      place = quebec(setting) + std::string(row->expansion);
      break;
    case Expansion::kAustralian:
      // With Australian practice "Sydney (N.S.W.)" is divided under New South Wales. Otherwise the
      // country is the larger place, and the smaller one keeps its qualifier, since the state
      // would be lost without it.
      if (setting.australian_practice) {
        place = row->expansion;
      } else {
        place = "Australia";
        field = old_field;
      }
      break;
    case Expansion::kDistrictOfColumbia:
      // An empty place tells the caller that there is no larger one: "Washington (D.C.)" stays
      // whole.
      place.clear();
      field = old_field;
      break;
  }
}

// Expects a comparison form, in capitals. The first three words count anywhere, so "GRAND DUCHY"
// matches; the others must be the entire form, so "LAKE COUNTY" does not.
bool IsJurisdictionWord(std::string_view form) {
  for (const std::string_view word : {"KINGDOM", "EXTINCT", "DUCHY"}) {
    if (form.find(word) != std::string_view::npos) return true;
  }
  for (const std::string_view word :
       {"LAKE", "TOWN", "TOWNSHIP", "REGION", "STATE", "DEMOCRATIC REPUBLIC"}) {
    if (form == word) return true;
  }
  return false;
}

// Turns "Toronto (Ont.)" into $z Ontario followed by $z Toronto. The text after the first $a is
// used, or the whole heading when it has none; without a parenthesis it becomes a single $z.
std::string IndirectSubdivisionForm(const PlaceNameSetting& setting, std::string_view heading) {
  // Two literals, because the letter a is a hexadecimal digit and would otherwise be read as part
  // of the escape.
  static constexpr std::string_view kDollarA = "\x1F" "a";
  const std::string z = "\x1F" "z";
  const std::size_t a = heading.find(kDollarA);
  const std::string h(Trim(a == std::string_view::npos ? heading : heading.substr(a + 2)));
  const std::size_t paren = h.find('(');
  if (paren == std::string::npos) return z + h;
  std::string place(Trim(std::string_view(h).substr(0, paren)));
  std::string qualifier = h.substr(paren + 1);
  // The closing parenthesis is dropped only at the very end; text behind it stays in the qualifier
  // together with it.
  if (!qualifier.empty() && qualifier.back() == ')') qualifier.pop_back();

  std::string larger;
  const std::size_t colon = qualifier.find(" :");
  if (colon != std::string::npos) {
    const std::string first(Trim(std::string_view(qualifier).substr(0, colon)));
    const std::string second(Trim(std::string_view(qualifier).substr(colon + 2)));
    // Of two parts, the one that is not a jurisdiction word is the larger place: "Lake : Ont." and
    // "Ont. : Lake" both give "Ont.". When neither is such a word, the qualifier is kept
    // undivided.
    if (IsJurisdictionWord(norm(setting, first))) larger = second;
    else if (IsJurisdictionWord(norm(setting, second))) larger = first;
    else larger = qualifier;
  } else {
    // A qualifier that only says what kind of jurisdiction this is names no larger place, so the
    // text is returned undivided and without a $z in front.
    if (IsJurisdictionWord(norm(setting, qualifier))) return h;
    larger = qualifier;
  }
  // The whole heading goes along as the old field, so that the expansion can restore the qualifier
  // cut off above.
  ExpandPlaceAbbreviation(setting, larger, h, place);
  // Empty for the District of Columbia, and also when nothing stood between the parentheses.
  if (larger.empty()) return z + place;
  return z + larger + z + place;
}

// The reverse lookup: a name without a row comes back exactly as passed, not in its comparison
// form.
std::string AbbreviatePlaceName(const PlaceNameSetting& setting, std::string_view name,
                                bool only_abbreviations) {
  const std::string key = norm(setting, name);
  // The group is taken from the key itself here, so punctuation in front of the name does not
  // prevent a match; the test for an empty key must come before its first letter is read.
  const AbbreviationRow* row =
      find_row(std::span<const AbbreviationRow>(kAbbreviations), key, key.empty() ? -1 : letter_group(key.front()));
  if (row == nullptr) return std::string(name);
  switch (row->kind) {
    case Abbreviation::kPlain:
      return std::string(row->result);
    case Abbreviation::kCongo:
      // "Congo (Brazzaville)" loses its qualifier but is not abbreviated, so a caller that wants
      // abbreviations only gets the name back unchanged.
      return only_abbreviations ? std::string(name) : std::string(row->result);
    case Abbreviation::kQuebec:
      return quebec(setting);
  }
  // Each kind returns in the switch; this covers a value outside the enumeration.
  return std::string(name);
}

}  // namespace marc::rules

namespace marc {

namespace {

rules::PlaceNameSetting place_setting(const recordstore::TextPath& path, bool australian,
                                      std::string acute) {
  return {path, australian, std::move(acute)};
}

}  // namespace

// Both strings are changed in place. sOldField must not view sZ2, which may be overwritten before
// the old field is copied.
void Utf8MarcRecordClass::ExpandPlaceAbbreviation(std::string& sZ2, std::string_view sOldField,
                                                  std::string& sField) {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  rules::ExpandPlaceAbbreviation(
      place_setting(OutputPath(judge), AustralianSubdivisionPractice(), MarcAcute()), sZ2,
      sOldField, sField);
}

std::string Utf8MarcRecordClass::IndirectSubdivisionForm(const std::string& sHeading) {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::IndirectSubdivisionForm(
      place_setting(OutputPath(judge), AustralianSubdivisionPractice(), MarcAcute()), sHeading);
}

// Tests the text as it stands, with no normalizing here, so the caller has to pass a comparison
// form.
bool Utf8MarcRecordClass::IndirectSubdivisionFormIsJurisdiction(const std::string& sIn) const {
  return rules::IsJurisdictionWord(sIn);
}

// Of the setting, only the path and the accent matter here; the Australian practice plays no part
// in abbreviating.
std::string Utf8MarcRecordClass::AbbreviatePlaceName(std::string_view sIn,
                                                     bool bOnlyReturnAbbreviations) {
  recordstore::CharPropsJudge judge(state_.normalization_scheme.front());
  return rules::AbbreviatePlaceName(
      place_setting(OutputPath(judge), AustralianSubdivisionPractice(), MarcAcute()), sIn,
      bOnlyReturnAbbreviations);
}

}  // namespace marc
