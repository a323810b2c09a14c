#pragma once

// Tests of a record as it was read: the ISO 2709 text held by MarcRecordIn,
// not the field table, so that a field edited after the read is judged as
// it came in. Findings are lines joined by CR LF, with none after the last.

#include <string>
#include <string_view>
#include <vector>

namespace marc::rules {

struct RawField {
  std::string_view tag;
  long length = 0;                 // as the directory gives it
  std::string_view subfield_text;  // past both indicators, without the terminator
};

// The directory entries of an ISO 2709 record in order, each with its
// field's subfield text. Numbers are read as far as they are digits;
// positions beyond the record give empty texts.
std::vector<RawField> ParseRawRecord(std::string_view raw);

// One line per heading or title field that does not begin with the subfield
// it should begin with: "245 began with unexpected subfield $6". Only
// authority ("A") and bibliographic ("BDFMPSU") records are tested.
std::string LeadingSubfieldFindings(std::string_view raw, std::string_view format_letter);

// One line per field with a subfield code that is a blank:
// "650 has 'blank' subfield".
std::string BlankSubfieldCodeFindings(std::string_view raw);

// Appends `line` to a CR LF separated list.
void AppendFinding(std::string& findings, std::string_view line);

}  // namespace marc::rules
