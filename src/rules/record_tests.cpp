// Record tests: subfields whose comparison form is empty, heading and title
// fields that begin with the wrong subfield, and blank subfield codes.

#include "rules/record_tests.h"

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"
#include "rules/rule_text.h"

namespace marc::rules {

namespace {

using recordstore::kSubfieldDelimiter;

// The number the text begins with (after blanks), 0 when it begins with none.
long leading_number(std::string_view text) {
  text = TrimLeft(text);
  long value = 0;
  // The cap ends the loop once the value has nine digits, so it stays below 1,000,000,000 and fits
  // a 32-bit long however many digits follow.
  for (std::size_t p = 0; p < text.size() && IsDigit(text[p]) && value < 100'000'000; ++p) {
    value = value * 10 + (text[p] - '0');
  }
  return value;
}

// `text` from 0-based `start` for `length` octets, clamped to the text.
std::string_view clamped(std::string_view text, long start, long length) {
  // A length can come out negative, as base - 25 does when the leader gives no number. It is
  // stopped here because as a size_t it would take the whole rest of the text. A start beyond the
  // end would make substr throw, while a length that runs past the end is cut by substr itself.
  if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= text.size()) return {};
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

// `allowed` holds the codes that may stand ahead of `expected`, not codes that may replace it: a
// field with $6 and no $a still fails.
struct LeadingRule {
  char expected = 'a';
  std::string_view allowed;
};

// The comparison is textual, which agrees with numeric order as long as the tags are three digits.
bool in_range(std::string_view tag, std::string_view low, std::string_view high) {
  return tag >= low && tag <= high;
}

// The rule for a field, or none (expected '\0') when the field is not tested.
LeadingRule leading_rule(std::string_view tag, long length, bool authority) {
  if (authority) {
    if (tag.empty() || std::string_view("145").find(tag[0]) == std::string_view::npos ||
        length < 4) {
      return {'\0', {}};
    }
    // The last two digits choose the code, so 180, 480 and 580 all expect $x; endings not listed
    // here keep $a.
    const std::string_view last = tag.size() >= 2 ? tag.substr(tag.size() - 2) : tag;
    char expected = 'a';
    if (last == "80") expected = 'x';
    if (last == "81") expected = 'z';
    if (last == "82") expected = 'y';
    if (last == "85") expected = 'v';
    // References (4XX, 5XX) may also have $w and $i ahead of the heading; a 1XX may not.
    return {expected, tag[0] == '1' ? "68" : "wi68"};
  }
  // The directory length counts two indicators and the field terminator, so anything below 4
  // leaves no subfield text to judge.
  if (tag.substr(0, 2) == "00" || length < 4) return {'\0', {}};
  const bool tested = in_range(tag, "100", "130") || tag == "222" || tag == "240" ||
                      tag == "245" || in_range(tag, "400", "440") || in_range(tag, "600", "651") ||
                      tag == "655" || in_range(tag, "700", "740") || in_range(tag, "800", "830");
  if (!tested) return {'\0', {}};
  return {'a', in_range(tag, "700", "740") ? "68i" : "68"};
}

// The code the field is blamed for, or '\0' when it passes. A missing code
// (a field of one octet) is blamed as "".
std::string blamed_code(std::string_view text, const LeadingRule& rule) {
  // Octet 0 is taken to be the delimiter, which makes octet 1 the first subfield's code.
  const std::string_view second = clamped(text, 1, 1);
  if (second.size() == 1 && second[0] == rule.expected) return {};
  const std::string wanted{kSubfieldDelimiter, rule.expected};
  const std::size_t at = text.find(wanted);
  // An empty result means the field passed, so a missing code is returned as one NUL octet, which
  // LeadingSubfieldFindings leaves out of its line.
  if (at == std::string_view::npos) return second.empty() ? std::string(1, '\0') : std::string(second);
  // Each code ahead of the expected one must be allowed, and the first that is not gets the blame.
  // A 245 with $6 then $a passes; with $6, $b, $a it is blamed for "b". The walk ends because `at`
  // is itself a delimiter position, which also keeps p + 1 inside the text.
  for (std::size_t p = text.find(kSubfieldDelimiter); p < at; p = text.find(kSubfieldDelimiter, p + 1)) {
    const char code = text[p + 1];
    if (rule.allowed.find(code) == std::string_view::npos) return std::string(1, code);
  }
  return {};
}

}  // namespace

void AppendFinding(std::string& findings, std::string_view line) {
  if (!findings.empty()) findings += "\r\n";
  findings += line;
}

// The tags and texts are views into `raw`, which must outlive the returned fields.
std::vector<RawField> ParseRawRecord(std::string_view raw) {
  std::vector<RawField> fields;
  const long base = leading_number(clamped(raw, 12, 5));
  // The directory runs from octet 24 up to its terminator at base - 1. A base of 61 gives 36
  // octets, so three entries; a base of 0 gives an empty directory and no fields.
  const std::string_view directory = clamped(raw, 24, base - 25);
  const std::string_view data =
      clamped(raw, base, static_cast<long>(raw.size()) - base - 1);
  for (std::size_t p = 0; p < directory.size(); p += 12) {
    const std::string_view entry = directory.substr(p, 12);
    RawField field;
    field.tag = entry.substr(0, 3);
    field.length = leading_number(clamped(entry, 3, 4));
    const long start = leading_number(clamped(entry, 7, 5));
    // Field starts count from the base address. Two octets of indicators are skipped, and 3 comes
    // off the length for them and the terminator. Fields 00X have no indicators, so this text is
    // not their full content; the tests pass over them.
    field.subfield_text = clamped(data, start + 2, field.length - 3);
    fields.push_back(field);
  }
  return fields;
}

std::string LeadingSubfieldFindings(std::string_view raw, std::string_view format_letter) {
  std::string findings;
  // The size check is needed because find looks for a substring: an empty text or "BD" would
  // otherwise count as a format letter.
  if (raw.empty() || format_letter.size() != 1 ||
      std::string_view("ABDFMPSU").find(format_letter) == std::string_view::npos) {
    return findings;
  }
  const bool authority = format_letter == "A";
  for (const RawField& field : ParseRawRecord(raw)) {
    const LeadingRule rule = leading_rule(field.tag, field.length, authority);
    if (rule.expected == '\0') continue;
    const std::string code = blamed_code(field.subfield_text, rule);
    if (code.empty()) continue;
    std::string line(field.tag);
    line += " began with unexpected subfield $";
    if (code[0] != '\0') line += code;
    AppendFinding(findings, line);
  }
  return findings;
}

std::string BlankSubfieldCodeFindings(std::string_view raw) {
  std::string findings;
  if (raw.empty()) return findings;
  for (const RawField& field : ParseRawRecord(raw)) {
    if (field.tag.substr(0, 2) == "00" || field.length < 3) continue;
    const std::string blank_code{kSubfieldDelimiter, ' '};
    if (field.subfield_text.find(blank_code) != std::string_view::npos) {
      AppendFinding(findings, std::string(field.tag) + " has 'blank' subfield");
    }
  }
  return findings;
}

}  // namespace marc::rules

namespace marc {

namespace {

// An empty stored list stands for every field and is shown to callers as "*". stored_list turns
// "*" back into empty, so setting a property to the value just read changes nothing.
std::string list_or_star(const std::string& list) { return list.empty() ? "*" : list; }
std::string stored_list(std::string_view value) {
  return value == "*" ? std::string() : std::string(value);
}

}  // namespace

std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsAuth() const {
  return list_or_star(fields_to_test_auth_);
}
void Utf8MarcRecordClass::SetFieldsToTestForEmptySubfieldsAuth(std::string_view vNewValue) {
  fields_to_test_auth_ = stored_list(vNewValue);
}
std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsBib() const {
  return list_or_star(fields_to_test_bib_);
}
void Utf8MarcRecordClass::SetFieldsToTestForEmptySubfieldsBib(std::string_view vNewValue) {
  fields_to_test_bib_ = stored_list(vNewValue);
}
std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsHold() const {
  return list_or_star(fields_to_test_hold_);
}
void Utf8MarcRecordClass::SetFieldsToTestForEmptySubfieldsHold(std::string_view vNewValue) {
  fields_to_test_hold_ = stored_list(vNewValue);
}

// Walks the live fields through the record's own pointers, unlike the two tests below, which read
// MarcRecordIn. True means that something was found.
bool Utf8MarcRecordClass::TestRecordForEmptySubfields(std::string& sReturnMessages) {
  sReturnMessages.clear();
  const int saved_field = FldPointer();
  const int saved_subfield = SfdPointer();
  const std::string format = MarcRecordFormat();
  const std::string list = format == "A"   ? FieldsToTestForEmptySubfieldsAuth()
                           : format == "H" ? FieldsToTestForEmptySubfieldsHold()
                                           : FieldsToTestForEmptySubfieldsBib();
  // A list too short to hold one tag, such as "*", selects every field.
  const bool every_field = list.size() < 3;
  for (bool field = FldMoveTop() && FldMoveNext(true); field; field = FldMoveNext(true)) {
    if (FldDeleted()) continue;
    const std::string tag = FldTag();
    if (tag.substr(0, 2) == "00") continue;
    // The tag is matched as a substring, so the list needs separators between tags: "100245" would
    // also select 024.
    if (!every_field && list.find(tag) == std::string::npos) continue;
    // From the field's first subfield on; a deleted one is no finding.
    for (bool subfield = SfdPointer() >= 0; subfield; subfield = SfdMoveNext()) {
      if (!SfdDeleted() && SfdNorm().empty()) {
        rules::AppendFinding(sReturnMessages, tag + " $" + SfdCode() + " normalizes to nothing");
      }
    }
  }
  // The walk moved both pointers, so the caller's position is put back, field first and then
  // subfield.
  SetFldPointer(saved_field);
  SetSfdPointer(saved_subfield);
  return !sReturnMessages.empty();
}

bool Utf8MarcRecordClass::TestRecordForLeadingSubfield(std::string& sReturnMessages) const {
  sReturnMessages = rules::LeadingSubfieldFindings(MarcRecordIn(), MarcRecordFormat());
  return !sReturnMessages.empty();
}

bool Utf8MarcRecordClass::TestRecordForBlankSubfieldCodes(std::string& sReturnMessages) const {
  sReturnMessages = rules::BlankSubfieldCodeFindings(MarcRecordIn());
  return !sReturnMessages.empty();
}

}  // namespace marc
