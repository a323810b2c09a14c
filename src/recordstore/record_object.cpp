// Construction of the record object and its options.

#include <string>

#include "charobject/named_characters.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/comparison_form.h"
#include "recordstore/recordstore_internal.h"
#include "util/ini.h"

namespace marc {

namespace {

// Builds a record object ready for use and gives access to its options. The constructor reads some
// options from a settings file, falls back to built-in values, sets the default character sets,
// format and scheme through the object's own setters, and then fills the tables of combining
// marks. The options live in state_.options, so each object has its own. Some setters also write
// their value back through SaveOption, and an object constructed later starts from it; a setter
// that only assigns affects its own object alone.
constexpr std::string_view kSettingsFile = "MarcRecordClass.INI";
constexpr std::string_view kOptionsSection = "Booleans";
constexpr int kOptionReadSize = 15;

// The fallback is a text rather than a bool because it passes through the same IsTrue test as a
// value held in the file.
bool read_option(std::string_view key, std::string_view fallback) {
  return recordstore::IsTrue(ReadIniString(kSettingsFile, kOptionsSection, key, fallback,
                                           kOptionReadSize));
}

using charobject::NamedChar;

// A mark listed here or in kMarksBelow needs a row in kMarkClasses too. The place lists and the
// class lists are built in separate passes, and nothing checks that they agree.
constexpr NamedChar kMarksAbove[] = {
    NamedChar::kAcute,          NamedChar::kAcuteDouble,        NamedChar::kAngstrom,
    NamedChar::kBreve,          NamedChar::kCandrabindu,        NamedChar::kCircumflex,
    NamedChar::kCommaHighCentered, NamedChar::kCommaHighOffCenter, NamedChar::kDotAbove,
    NamedChar::kGrave,          NamedChar::kHacek,              NamedChar::kLigatureLeft,
    NamedChar::kLigatureRight,  NamedChar::kMacron,             NamedChar::kQuestionPseudo,
    NamedChar::kTilde,          NamedChar::kTildeDoubleLeft,    NamedChar::kTildeDoubleRight,
    NamedChar::kUmlaut,
};
constexpr NamedChar kMarksBelow[] = {
    NamedChar::kCedilla,  NamedChar::kCedillaRight, NamedChar::kCircleBelow,
    NamedChar::kDotBelow, NamedChar::kDotBelowDouble, NamedChar::kHookLeft,
    NamedChar::kHookRight, NamedChar::kUnderscore,  NamedChar::kUnderscoreDouble,
    NamedChar::kUpadhmaniya,
};
// The class is kept as text because it is appended as it stands behind its mark. It must have
// exactly three digits: no separator follows it, so a shorter or longer one would shift everything
// behind it.
struct MarkClass {
  NamedChar mark;
  std::string_view combining_class;
};
constexpr MarkClass kMarkClasses[] = {
    {NamedChar::kQuestionPseudo, "230"},   {NamedChar::kGrave, "230"},
    {NamedChar::kAcute, "230"},            {NamedChar::kCircumflex, "230"},
    {NamedChar::kTilde, "230"},            {NamedChar::kMacron, "230"},
    {NamedChar::kBreve, "230"},            {NamedChar::kDotAbove, "230"},
    {NamedChar::kUmlaut, "230"},           {NamedChar::kHacek, "230"},
    {NamedChar::kAngstrom, "230"},         {NamedChar::kLigatureLeft, "230"},
    {NamedChar::kLigatureRight, "230"},    {NamedChar::kCommaHighOffCenter, "232"},
    {NamedChar::kAcuteDouble, "230"},      {NamedChar::kCandrabindu, "230"},
    {NamedChar::kCedilla, "202"},          {NamedChar::kHookRight, "202"},
    {NamedChar::kDotBelow, "220"},         {NamedChar::kDotBelowDouble, "220"},
    {NamedChar::kCircleBelow, "220"},      {NamedChar::kUnderscoreDouble, "220"},
    {NamedChar::kUnderscore, "220"},       {NamedChar::kHookLeft, "220"},
    {NamedChar::kCedillaRight, "220"},     {NamedChar::kUpadhmaniya, "220"},
    {NamedChar::kTildeDoubleLeft, "220"},  {NamedChar::kTildeDoubleRight, "220"},
    {NamedChar::kCommaHighCentered, "230"},
};

// Joins the tables into the long strings of MarkLists: two passes for the marks by place, a third
// for their classes. The Greek marks go into the UTF-8 strings alone, which leaves the MARC-8 ones
// with nothing but table marks.
recordstore::MarkLists build_mark_lists() {
  recordstore::MarkLists marks;
  for (const NamedChar mark : kMarksAbove) {
    marks.marc8_marks_above += charobject::named_character(mark).marc8;
    marks.utf8_marks_above += charobject::named_character(mark).utf8;
  }
  for (const NamedChar mark : kMarksBelow) {
    marks.marc8_marks_below += charobject::named_character(mark).marc8;
    marks.utf8_marks_below += charobject::named_character(mark).utf8;
  }
  // Greek marks that MARC-8 lacks: U+0342, U+0343 and U+0344 above, U+0345 below.
  marks.utf8_marks_above += "\xCD\x82\xCD\x83\xCD\x84";
  // The two octets are U+0345 in UTF-8: CD gives 0x340 and 85 adds 5. A mark added by hand here
  // also needs its class in the line that ends utf8_mark_classes.
  marks.utf8_marks_below += "\xCD\x85";
  for (const auto& [mark, combining_class] : kMarkClasses) {
    const auto& row = charobject::named_character(mark);
    // For the cedilla this appends its MARC-8 octets and then "202"; the next row follows
    // directly.
    marks.marc8_mark_classes.append(row.marc8).append(combining_class);
    marks.marc8_mark_list += row.marc8;
    marks.utf8_mark_classes.append(row.utf8).append(combining_class);
  }
  // Each literal is closed before its class because a hex escape takes in every hex digit after
  // it: "\x82230" would be one escape too large for a char. The pieces are joined only after the
  // escapes are read.
  marks.utf8_mark_classes += "\xCD\x82" "230" "\xCD\x83" "230" "\xCD\x84" "230" "\xCD\x85" "220";
  return marks;
}

}  // namespace

Utf8MarcRecordClass::Utf8MarcRecordClass() {
  auto& options = state_.options;
  // The fallbacks repeat the initial values in RecordOptions, so a changed default belongs in both
  // places. Options not read here keep those initial values.
  options.remove_duplicate_oclc_numbers = read_option("RemoveDuplicateOclcNumbers", "False");
  options.remove_duplicative_035_fields = read_option("RemoveDuplicate035Fields", "True");
  options.remove_oclc_alphabetic_prefix = read_option("RemoveOclcAlphabeticPrefix", "False");
  options.oclc_numbers_have_leading_zeroes = read_option("OclcNumbersHaveLeadingZeroes", "False");
  options.rda_recast_502_fields = read_option("RdaReCast502fields", "False");
  // Fields keep the order they are added in until a field order is set;
  // the order tables are prepared by the first record read.
  InitOrderTables();
  // RecordState starts with these same letters; the setters are called so that whatever else they
  // establish holds from the start.
  SetCharacterSetIn("U");
  SetCharacterSetOut("U");
  SetRecordFormatLetter("B");
  SetNormalizationScheme("V");
  state_.eight_bit_set_letter.assign(1, 'V');
  // Until this line the mark lists are empty, so no call above it can depend on them.
  state_.marks = build_mark_lists();
}

Utf8MarcRecordClass::~Utf8MarcRecordClass() = default;

// The key must be spelled as in the constructor's read_option call, or the value is stored where
// no new object looks for it. No result is returned to the setter.
void Utf8MarcRecordClass::SaveOption(const char* key, bool value) {
  WriteIniString(kSettingsFile, kOptionsSection, key, value ? "True" : "False", 0);
}

bool Utf8MarcRecordClass::RemoveDuplicateOclcNumbers() const {
  return state_.options.remove_duplicate_oclc_numbers;
}
// The object's own value is set before the file is written, so it holds even if the write fails.
// Other objects already constructed keep the value they have.
void Utf8MarcRecordClass::SetRemoveDuplicateOclcNumbers(bool vNewValue) {
  state_.options.remove_duplicate_oclc_numbers = vNewValue;
  SaveOption("RemoveDuplicateOclcNumbers", vNewValue);
}
bool Utf8MarcRecordClass::RemoveOclcAlphabeticPrefix() const {
  return state_.options.remove_oclc_alphabetic_prefix;
}
void Utf8MarcRecordClass::SetRemoveOclcAlphabeticPrefix(bool vNewValue) {
  state_.options.remove_oclc_alphabetic_prefix = vNewValue;
  SaveOption("RemoveOclcAlphabeticPrefix", vNewValue);
}
bool Utf8MarcRecordClass::OclcNumbersHaveLeadingZeroes() const {
  return state_.options.oclc_numbers_have_leading_zeroes;
}
void Utf8MarcRecordClass::SetOclcNumbersHaveLeadingZeroes(bool vNewValue) {
  state_.options.oclc_numbers_have_leading_zeroes = vNewValue;
  SaveOption("OclcNumbersHaveLeadingZeroes", vNewValue);
}
bool Utf8MarcRecordClass::RdaReCast502Fields() const {
  return state_.options.rda_recast_502_fields;
}
void Utf8MarcRecordClass::SetRdaReCast502Fields(bool vNewValue) {
  state_.options.rda_recast_502_fields = vNewValue;
  // The key has a small "f" in "fields", unlike the method's name; it matches the key the
  // constructor reads.
  SaveOption("RdaReCast502fields", vNewValue);
}
bool Utf8MarcRecordClass::RemoveDuplicative035Fields() const {
  return state_.options.remove_duplicative_035_fields;
}
void Utf8MarcRecordClass::SetRemoveDuplicative035Fields(bool vNewValue) {
  state_.options.remove_duplicative_035_fields = vNewValue;
}
bool Utf8MarcRecordClass::ForceInvalidIndicatorValues() const {
  return state_.options.force_invalid_indicator_values;
}
// Held by this object only: a new one starts with true again, from RecordOptions.
void Utf8MarcRecordClass::SetForceInvalidIndicatorValues(bool vNewValue) {
  state_.options.force_invalid_indicator_values = vNewValue;
}
bool Utf8MarcRecordClass::DisableUtf8Decomposition() const {
  return state_.options.disable_utf8_decomposition;
}
void Utf8MarcRecordClass::SetDisableUtf8Decomposition(bool vNewValue) {
  state_.options.disable_utf8_decomposition = vNewValue;
}
bool Utf8MarcRecordClass::PreserveLeadingNumericSubfields() const {
  return state_.options.preserve_leading_numeric_subfields;
}
void Utf8MarcRecordClass::SetPreserveLeadingNumericSubfields(bool vNewValue) {
  state_.options.preserve_leading_numeric_subfields = vNewValue;
}
bool Utf8MarcRecordClass::AustralianSubdivisionPractice() const {
  return state_.options.australian_subdivision_practice;
}
void Utf8MarcRecordClass::SetAustralianSubdivisionPractice(bool vNewValue) {
  state_.options.australian_subdivision_practice = vNewValue;
}
bool Utf8MarcRecordClass::IgnoreSfdOrder() const { return state_.options.ignore_sfd_order; }
void Utf8MarcRecordClass::SetIgnoreSfdOrder(bool vNewValue) {
  state_.options.ignore_sfd_order = vNewValue;
}

// One ASCII digit: it starts as "9", and the setter stores nothing longer or other than a digit.
std::string Utf8MarcRecordClass::SortingIndicatorFor653Field() const {
  return state_.options.sorting_indicator_for_653_field;
}
// Keeps the first character after trimming if it is a digit, and otherwise falls back to "9": "12"
// gives "1", while "x" or an empty text gives "9".
void Utf8MarcRecordClass::SetSortingIndicatorFor653Field(std::string_view vNewValue) {
  const std::string_view trimmed = recordstore::TrimBlanks(vNewValue);
  // The test for an empty text must come first, as front() of an empty view is undefined.
  const char first = trimmed.empty() ? '9' : trimmed.front();
  state_.options.sorting_indicator_for_653_field =
      std::string(1, first >= '0' && first <= '9' ? first : '9');
}

// After a set this gives the normalized text, which may differ from what the caller passed; the
// codes as given are held apart in national_authority_codes.
std::string Utf8MarcRecordClass::NationalAuthorityInstitutions() const {
  return state_.options.national_authority_institutions;
}
void Utf8MarcRecordClass::SetNationalAuthorityInstitutions(std::string_view vNewValue) {
  // The scheme is fixed at "V" here, whatever normalization scheme the record has been set to.
  // Both members must be set together, since they are two forms of one list.
  state_.options.national_authority_institutions = NormString(vNewValue, true, "V");
  state_.options.national_authority_codes = std::string(vNewValue);
}

bool Utf8MarcRecordClass::CharactersDecomposed() const { return state_.characters_decomposed; }

void Utf8MarcRecordClass::DisplayWithStack() {}
int Utf8MarcRecordClass::CountWithStack() const { return state_.count_with_stack; }

}  // namespace marc
