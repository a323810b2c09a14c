// The README's table of what a read changes in a record ("What a read
// changes"), held to the library. Every row is taken from the README itself:
// its change, its example and its last column. For each row the test builds
// records with the case from the row's example, reads each with the defaults
// and finds the change the example shows; then it applies each setting the
// last column names, a member call or a key of a settings file parsed from the
// README's text and applied as written there, and finds the record kept as it
// came. A row marked "always" is read under every input set (or the one the
// row names) and every setting the table, the faithful round trip and the
// record object's switches give, alone and all at once, and the change must be
// made each time. How to build and look at each row's case is known here by
// the first words of its change; a row without a case here, or a case without
// its row, fails. The README's faithful round trip, run as the README writes
// it over every sample record, gives each back as it came but for changes of
// rows marked "always".

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/char_codec.h"
#include "record_builder.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/test_support.h"
#include "xmlout/xml_schemas.h"

namespace marc {
namespace {

using marc::testing::BuildRecord;
using marc::testing::TestField;

constexpr char kDelimiter = '\x1F';
// A record whose leader/09 says UTF-8, and one whose leader/09 is blank (a
// MARC-8 record, or an ASCII one whichever set reads it).
constexpr const char* kUtf8Leader = "00000nam a2200000 a 4500";
constexpr const char* kBlankLeader = "00000nam  2200000 a 4500";
// Every input set the record object takes.
const std::vector<std::string> kInputSets = {"U", "M", "O", "V", "L"};

// --- The README ---

std::vector<std::string> ReadmeLines() {
  std::istringstream readme(testing::ReadFileBytes(testing::TestsSourceDir().parent_path() / "README.md"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) lines.push_back(line);
  return lines;
}

// The README's lines from its heading `heading` up to the next heading (a
// "#" in a block of code, as of "#include", is none).
std::vector<std::string> ReadmeSection(const std::string& heading) {
  std::vector<std::string> lines;
  bool inside = false;
  bool in_code = false;
  for (const std::string& line : ReadmeLines()) {
    if (line.starts_with("```")) in_code = !in_code;
    if (!in_code && line.starts_with("#")) inside = line == heading;
    if (inside) lines.push_back(line);
  }
  return lines;
}

// `text` cut at each `separator` that stands outside a `code span`.
std::vector<std::string> SplitOutsideCode(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces(1);
  bool in_code = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!in_code && text.substr(i).starts_with(separator)) {
      pieces.emplace_back();
      i += separator.size() - 1;
      continue;
    }
    if (text[i] == '`') in_code = !in_code;
    pieces.back() += text[i];
  }
  return pieces;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

// What the `code spans` of `text` hold, in order.
std::vector<std::string> CodeSpans(std::string_view text) {
  std::vector<std::string> spans;
  for (std::size_t open = text.find('`'); open != std::string_view::npos;) {
    const std::size_t close = text.find('`', open + 1);
    if (close == std::string_view::npos) break;
    spans.emplace_back(text.substr(open + 1, close - open - 1));
    open = text.find('`', close + 1);
  }
  return spans;
}

// One row of the table, its three cells as the README writes them.
struct TableRow {
  std::string line;
  std::string change;
  std::string example;
  std::string turned_off_by;
  bool always() const { return turned_off_by.starts_with("always"); }
};

std::vector<TableRow> ReadmeTable() {
  std::vector<TableRow> rows;
  for (const std::string& line : ReadmeSection("### What a read changes")) {
    if (!line.starts_with("|")) continue;
    // A bar with a backslash before it (in a code span too) ends no cell
    // but is a bar of its cell: it stands aside, as octet 01, while the row
    // is cut.
    std::string row = line;
    for (std::size_t at = row.find("\\|"); at != std::string::npos; at = row.find("\\|", at)) {
      row.replace(at, 2, "\x01");
    }
    std::vector<std::string> cells = SplitOutsideCode(row, "|");
    // The text before the first bar and after the last is no cell.
    if (cells.size() != 5) {
      ADD_FAILURE() << "a row of the table without three cells:\n" << line;
      continue;
    }
    for (std::string& cell : cells) std::replace(cell.begin(), cell.end(), '\x01', '|');
    rows.push_back({line, Trimmed(cells[1]), Trimmed(cells[2]), Trimmed(cells[3])});
  }
  // The heading row and the rule under it.
  if (rows.size() >= 2) rows.erase(rows.begin(), rows.begin() + 2);
  return rows;
}

// --- Settings as the README names them ---

// A member call (`SetMakeNoChange(true)`) or a key of a settings file
// (`RemoveDuplicate035Fields=False`), as the README writes it.
struct Setting {
  std::string text;
  std::string member;    // the member called, or "" for a key
  std::string argument;  // as written: true, false, "M", or the round trip's `set`
  std::string key;
  std::string value;
};

std::optional<Setting> ParseSetting(const std::string& span) {
  static const std::regex call(R"(^(Set\w+)\((.*)\)$)");
  static const std::regex key(R"(^(\w+)=(\w+)$)");
  std::smatch match;
  if (std::regex_match(span, match, call)) return Setting{span, match[1], match[2], "", ""};
  if (std::regex_match(span, match, key)) return Setting{span, "", "", match[1], match[2]};
  return std::nullopt;
}

// Every setting a cell names; its other code spans (a command line, a
// member that is no setting) are none.
std::vector<Setting> SettingsNamedIn(std::string_view cell) {
  std::vector<Setting> settings;
  for (const std::string& span : CodeSpans(cell)) {
    if (auto setting = ParseSetting(span)) settings.push_back(*setting);
  }
  return settings;
}

bool IsInputSet(const Setting& setting) { return setting.member == "SetCharacterSetIn"; }
bool IsOutputSet(const Setting& setting) { return setting.member == "SetCharacterSetOut"; }

// The members a README setting may call, each with the argument that is not
// its default where it is a switch.
struct Member {
  std::function<void(Utf8MarcRecordClass&, const std::string& argument)> call;
  const char* not_the_default = nullptr;
};

std::function<void(Utf8MarcRecordClass&, const std::string&)> Switch(void (Utf8MarcRecordClass::*set)(bool)) {
  return [set](Utf8MarcRecordClass& record, const std::string& argument) {
    if (argument != "true" && argument != "false") {
      ADD_FAILURE() << "a switch set to " << argument << ", neither true nor false";
      return;
    }
    (record.*set)(argument == "true");
  };
}

std::function<void(Utf8MarcRecordClass&, const std::string&)> Letter(
    void (Utf8MarcRecordClass::*set)(std::string_view)) {
  return [set](Utf8MarcRecordClass& record, const std::string& argument) {
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"') {
      ADD_FAILURE() << "a character set given as " << argument << ", not a quoted letter";
      return;
    }
    (record.*set)(argument.substr(1, argument.size() - 2));
  };
}

const std::map<std::string, Member>& Members() {
  using R = Utf8MarcRecordClass;
  static const std::map<std::string, Member> members = {
      {"SetCharacterSetIn", {Letter(&R::SetCharacterSetIn)}},
      {"SetCharacterSetOut", {Letter(&R::SetCharacterSetOut)}},
      {"SetDisableUtf8Decomposition", {Switch(&R::SetDisableUtf8Decomposition), "true"}},
      {"SetForceInvalidIndicatorValues", {Switch(&R::SetForceInvalidIndicatorValues), "false"}},
      {"SetIgnoreSfdOrder", {Switch(&R::SetIgnoreSfdOrder), "true"}},
      {"SetMakeNoChange", {Switch(&R::SetMakeNoChange), "true"}},
      {"SetPreserveLeadingNumericSubfields", {Switch(&R::SetPreserveLeadingNumericSubfields), "true"}},
      {"SetRemoveDuplicative035Fields", {Switch(&R::SetRemoveDuplicative035Fields), "false"}},
      {"SetTestFieldOrder", {Switch(&R::SetTestFieldOrder), "false"}},
      {"SetTestSubfieldOrder", {Switch(&R::SetTestSubfieldOrder), "false"}},
  };
  return members;
}

// The file and section of each key the README's "Settings files" names: a
// bullet names its file (`Name.INI`) and section (`[Section]`), then its keys.
struct KeyPlace {
  std::string file;
  std::string section;
};

std::map<std::string, KeyPlace> ReadmeSettingsKeys() {
  std::map<std::string, KeyPlace> keys;
  std::vector<std::string> bullets;
  for (const std::string& line : ReadmeSection("### Settings files")) {
    if (line.starts_with("- ")) {
      bullets.push_back(line);
    } else if (!bullets.empty() && line.starts_with("  ")) {
      bullets.back() += line;
    } else if (!line.starts_with("  ")) {
      bullets.emplace_back();
    }
  }
  for (const std::string& bullet : bullets) {
    const std::vector<std::string> spans = CodeSpans(bullet);
    if (spans.size() < 2 || !spans[0].ends_with(".INI") || !spans[1].starts_with("[")) continue;
    const KeyPlace place{spans[0], spans[1].substr(1, spans[1].size() - 2)};
    static const std::regex key(R"(^(\w+)(=\w+)?$)");
    std::smatch match;
    for (std::size_t i = 2; i < spans.size(); ++i) {
      if (std::regex_match(spans[i], match, key)) keys.emplace(match[1], place);
    }
  }
  return keys;
}

// --- Reading a record under settings ---

// What a read of a record gives.
struct Read {
  std::string error;    // IsMarcErrorText after the read
  std::string losses;   // MarcRecordInLosses after the read
  std::string written;  // MarcRecordOut
  std::string marcxml;  // XMLRecordOut(0)
  std::string set_in;   // CharacterSetIn after the read: the set it was read as
  std::string set_out;  // CharacterSetOut: the set it is held and written in
};

std::string Describe(const std::vector<Setting>& settings) {
  if (settings.empty()) return "the defaults";
  std::string text;
  for (const Setting& setting : settings) text += (text.empty() ? "" : ", ") + setting.text;
  return text;
}

// Reads `record` with a fresh object in a settings folder of its own, holding
// the settings files the keys among `settings` name, after the member calls
// among them in their order.
Read ReadUnder(const std::string& record, const std::vector<Setting>& settings) {
  static const std::map<std::string, KeyPlace> places = ReadmeSettingsKeys();
  testing::TempSettingsFolder folder;
  std::map<std::string, std::map<std::string, std::string>> files;
  for (const Setting& setting : settings) {
    if (setting.key.empty()) continue;
    const auto place = places.find(setting.key);
    if (place == places.end()) {
      ADD_FAILURE() << "the key " << setting.key << " is in no settings file the README names";
      continue;
    }
    files[place->second.file][place->second.section] += setting.key + "=" + setting.value + "\r\n";
  }
  for (const auto& [file, sections] : files) {
    std::string text;
    for (const auto& [section, lines] : sections) text += "[" + section + "]\r\n" + lines;
    testing::WriteFileBytes(folder.path() / file, text);
  }
  Utf8MarcRecordClass object;
  for (const Setting& setting : settings) {
    if (setting.member.empty()) continue;
    const auto member = Members().find(setting.member);
    if (member == Members().end()) {
      ADD_FAILURE() << "the README names " << setting.text << ", a member this test does not know";
      continue;
    }
    member->second.call(object, setting.argument);
  }
  object.SetMarcRecordIn(record);
  Read read;
  read.error = object.IsMarcErrorText();
  read.losses = object.MarcRecordInLosses();
  read.written = object.MarcRecordOut();
  read.marcxml = object.XMLRecordOut(0);
  read.set_in = object.CharacterSetIn();
  read.set_out = object.CharacterSetOut();
  return read;
}

// --- The fields of a record ---

struct Field {
  std::string tag;
  std::string text;  // a control field's text; a data field's indicators and subfields, "$" for 1F
};

std::string ShownDelimiters(std::string text) {
  std::replace(text.begin(), text.end(), kDelimiter, '$');
  return text;
}

std::string WithDelimiters(std::string text) {
  std::replace(text.begin(), text.end(), '$', kDelimiter);
  return text;
}

// The directory of an ISO 2709 record, read here without the record store.
struct Entry {
  std::string tag;
  std::size_t length = 0;
  std::size_t start = 0;
};

struct Layout {
  std::string leader;
  std::vector<Entry> entries;
  std::size_t base = 0;
};

std::optional<std::size_t> Number(std::string_view digits) {
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoul(std::string(digits));
}

std::optional<Layout> LayoutOf(const std::string& record) {
  if (record.size() < 24) return std::nullopt;
  Layout layout;
  layout.leader = record.substr(0, 24);
  const auto base = Number(layout.leader.substr(12, 5));
  if (!base || *base > record.size()) return std::nullopt;
  layout.base = *base;
  for (std::size_t entry = 24; entry + 12 < layout.base; entry += 12) {
    const auto length = Number(std::string_view(record).substr(entry + 3, 4));
    const auto start = Number(std::string_view(record).substr(entry + 7, 5));
    if (!length || !start || layout.base + *start + *length > record.size() || *length == 0) return std::nullopt;
    layout.entries.push_back({record.substr(entry, 3), *length, *start});
  }
  return layout;
}

// The fields of an ISO 2709 record as its directory finds them.
std::vector<Field> FieldsOf(const std::string& record) {
  std::vector<Field> fields;
  const auto layout = LayoutOf(record);
  if (!layout) return fields;
  for (const Entry& entry : layout->entries) {
    fields.push_back({entry.tag, ShownDelimiters(record.substr(layout->base + entry.start, entry.length - 1))});
  }
  return fields;
}

std::string XmlText(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> entities = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), character);
    }
  }
  return text;
}

// The fields of a MARCXML document: its control fields, then its data fields.
std::vector<Field> FieldsOfMarcXml(const std::string& document) {
  static const std::regex field(
      R"re(<marc:controlfield tag="([^"]*)">([^<]*)</marc:controlfield>|)re"
      R"re(<marc:datafield tag="([^"]*)" ind1="([^"]*)" ind2="([^"]*)">([\s\S]*?)</marc:datafield>)re");
  static const std::regex subfield(R"re(<marc:subfield code="([^"]*)">([^<]*)</marc:subfield>)re");
  std::vector<Field> fields;
  for (std::sregex_iterator it(document.begin(), document.end(), field), end; it != end; ++it) {
    const std::smatch& match = *it;
    if (match[1].matched) {
      fields.push_back({match[1], XmlText(match[2])});
      continue;
    }
    std::string text = XmlText(match[4]) + XmlText(match[5]);
    const std::string subfields = match[6];
    for (std::sregex_iterator sub(subfields.begin(), subfields.end(), subfield); sub != end; ++sub) {
      text += "$" + XmlText((*sub)[1]) + XmlText((*sub)[2]);
    }
    fields.push_back({match[3], text});
  }
  return fields;
}

// The fields the object holds after the read, in UTF-8: those written when it
// writes UTF-8, else those of its MARCXML, which is always UTF-8.
std::vector<Field> HeldFields(const Read& read) {
  return read.set_out == "U" ? FieldsOf(read.written) : FieldsOfMarcXml(read.marcxml);
}

std::string TextOfField(const std::vector<Field>& fields, const std::string& tag) {
  std::string texts;
  for (const Field& field : fields) {
    if (field.tag == tag) texts += (texts.empty() ? "" : " | ") + field.text;
  }
  return texts;
}

std::string Tags(const std::vector<Field>& fields) {
  std::string tags;
  for (const Field& field : fields) tags += (tags.empty() ? "" : " ") + field.tag;
  return tags;
}

bool IsAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A leader for a record of these fields: leader/09 `a` for UTF-8 text, blank
// for ASCII, so that the input set decides how an ASCII record is read.
std::string LeaderFor(const std::vector<TestField>& fields) {
  return std::ranges::all_of(fields, [](const TestField& field) { return IsAscii(field.body); }) ? kBlankLeader
                                                                                                : kUtf8Leader;
}

std::string Record(const std::vector<TestField>& fields) { return BuildRecord(LeaderFor(fields), fields); }

// --- Texts of the examples ---

// A text as an example writes it: pieces, one after another, separated by
// ", ": `literal text`, a character U+hhhh, an octet ("octet FD") or "two
// blanks". nullopt for anything else.
std::optional<std::string> ExampleText(std::string_view words) {
  static const std::regex piece(R"(^\s*(`[^`]*`|U\+[0-9A-F]{4}|octet [0-9A-F]{2}|two blanks)\s*(,|$))");
  std::string text;
  std::string rest(words);
  std::smatch match;
  while (!Trimmed(rest).empty()) {
    if (!std::regex_search(rest, match, piece)) return std::nullopt;
    const std::string found = match[1];
    if (found.starts_with("`")) {
      text += found.substr(1, found.size() - 2);
    } else if (found.starts_with("U+")) {
      text += charobject::code_point_to_utf8(static_cast<std::uint32_t>(std::stoul(found.substr(2), nullptr, 16)));
    } else if (found.starts_with("octet ")) {
      text += static_cast<char>(std::stoul(found.substr(6), nullptr, 16));
    } else {
      text += "  ";
    }
    rest = match.suffix();
  }
  return text;
}

// One "[TAG ]TEXT -> TEXT" or "[TAG ]TEXT stays" of an example.
struct TextChange {
  std::string tag;  // "" where the example names none
  std::string before;
  std::string after;
};

std::vector<TextChange> TextChanges(const std::string& example) {
  std::vector<TextChange> parts;
  static const std::regex tagged(R"(^([0-9A-Za-z]{3}) (.*)$)");
  for (const std::string& part : SplitOutsideCode(example, "; ")) {
    std::string words = Trimmed(part);
    TextChange found;
    std::smatch match;
    if (std::regex_match(words, match, tagged)) {
      found.tag = match[1];
      words = match[2];
    }
    std::vector<std::string> sides = SplitOutsideCode(words, " -> ");
    const bool stays = sides.size() == 1 && words.ends_with(" stays");
    if (stays) sides = {words.substr(0, words.size() - 6)};
    const auto before = ExampleText(sides[0]);
    const auto after = stays ? before : sides.size() == 2 ? ExampleText(sides[1]) : std::nullopt;
    if (!before || !after) {
      ADD_FAILURE() << "a part of an example this test cannot read: " << part;
      continue;
    }
    found.before = *before;
    found.after = *after;
    parts.push_back(found);
  }
  return parts;
}

// A number written with a "," every three digits.
std::size_t NumberWithCommas(std::string digits) {
  std::erase(digits, ',');
  return std::stoul(digits);
}

// --- The cases of the rows ---

// One record of a row's example: what reading it shows with the change made,
// and (for a row with settings) what it shows with the change turned off.
struct Example {
  std::string name;
  std::string record;
  std::function<std::string(const Read&)> seen;
  std::string changed;
  std::string as_it_came;
  // Settings under which this record is read once, instead of as the row's
  // last column says; it then shows `changed`.
  std::optional<std::vector<Setting>> only_under;
};

// The field `tag` of a record of one field whose text is `text`; a field with
// no tag in its example is the 245's $a.
Example FieldTextExample(const std::string& name, const TextChange& part, const char* leader = nullptr) {
  const std::string tag = part.tag.empty() ? "245" : part.tag;
  const bool control = tag.starts_with("00");
  const std::string head = control ? "" : part.tag.empty() ? "10$a" : "  ";
  const std::vector<TestField> fields = {{tag, WithDelimiters(head + part.before)}};
  Example example;
  example.name = name + " " + tag + " " + ShownDelimiters(part.before);
  example.record = leader ? BuildRecord(leader, fields) : Record(fields);
  const bool octets = leader != nullptr;
  example.seen = [tag, octets](const Read& read) {
    return TextOfField(octets ? FieldsOf(read.written) : HeldFields(read), tag);
  };
  example.changed = head + part.after;
  example.as_it_came = head + part.before;
  return example;
}

std::vector<Example> FieldTexts(const TableRow& row) {
  std::vector<Example> examples;
  for (const TextChange& part : TextChanges(row.example)) examples.push_back(FieldTextExample("text", part));
  return examples;
}

// The example's texts are octets of a MARC-8 record, looked at as written.
std::vector<Example> Marc8Texts(const TableRow& row) {
  std::vector<Example> examples;
  for (const TextChange& part : TextChanges(row.example)) {
    examples.push_back(FieldTextExample("MARC-8", part, kBlankLeader));
  }
  return examples;
}

// "TAG `codes` -> `codes`": a field with a subfield of each code, in order.
std::vector<Example> SubfieldOrder(const TableRow& row) {
  std::vector<Example> examples;
  for (const TextChange& part : TextChanges(row.example)) {
    std::string body = "  ";
    for (std::size_t i = 1; i < part.before.size(); i += 2) {
      body += std::string(1, kDelimiter) + part.before[i] + "text";
    }
    const std::string tag = part.tag;
    const auto codes = [tag](const Read& read) {
      std::string seen;
      const std::string text = TextOfField(HeldFields(read), tag);
      for (std::size_t at = text.find('$'); at != std::string::npos && at + 1 < text.size();
           at = text.find('$', at + 1)) {
        seen += text.substr(at, 2);
      }
      return seen;
    };
    examples.push_back({"codes " + tag + " " + part.before, Record({{tag, body}}), codes, part.after, part.before,
                        std::nullopt});
  }
  return examples;
}

// "`TAG TAG ...` -> `TAG TAG ...`": fields of those tags, in that order.
std::vector<Example> TagOrder(const TableRow& row) {
  const std::vector<std::string> spans = CodeSpans(row.example);
  if (spans.size() != 2) {
    ADD_FAILURE() << "an example of tag order without two lists of tags: " << row.example;
    return {};
  }
  std::vector<TestField> fields;
  std::istringstream tags(spans[0]);
  for (std::string tag; tags >> tag;) {
    fields.push_back({tag, tag.starts_with("00") ? "ocm1" : "  \x1F" "atext"});
  }
  return {{"tags " + spans[0], Record(fields), [](const Read& read) { return Tags(FieldsOf(read.written)); },
           spans[1], spans[0], std::nullopt}};
}

// "TAG `ii` -> `ii`" (or "two blanks"): the indicators of a field.
std::vector<Example> Indicators(const TableRow& row) {
  std::vector<Example> examples;
  for (const TextChange& part : TextChanges(row.example)) {
    const std::string tag = part.tag;
    examples.push_back({"indicators " + tag + " " + part.before,
                        Record({{tag, part.before + "\x1F" "atext"}}),
                        [tag](const Read& read) { return TextOfField(HeldFields(read), tag).substr(0, 2); },
                        part.after, part.before, std::nullopt});
  }
  return examples;
}

// "an TAG and an TAG ..., a TAG of two blanks -> none of them written": the
// control fields with no data, the data fields of their indicators alone,
// beside a title that is kept.
std::vector<Example> EmptyFields(const TableRow& row) {
  const std::string before = SplitOutsideCode(row.example, " -> ")[0];
  std::vector<TestField> fields;
  static const std::regex tag(R"(\b(\d{3})\b)");
  for (std::sregex_iterator it(before.begin(), before.end(), tag), end; it != end; ++it) {
    const std::string found = (*it)[1];
    fields.push_back({found, found.starts_with("00") ? "" : "  "});
  }
  if (fields.empty()) ADD_FAILURE() << "an example that names no field: " << row.example;
  fields.push_back({"245", "10\x1F" "aTitle"});
  return {{"empty fields", Record(fields), [](const Read& read) { return Tags(FieldsOf(read.written)); }, "245",
           "", std::nullopt}};
}

// "`text`, leader/09 blank -> the same, leader/09 `a`; under
// `SetCharacterSetIn("X")` it is read as ...: `text`".
std::vector<Example> Utf8WithBlankLeader09(const TableRow& row) {
  const std::vector<std::string> spans = CodeSpans(row.example);
  const std::optional<Setting> under = spans.size() == 4 ? ParseSetting(spans[2]) : std::nullopt;
  if (!under || spans[1] != "a") {
    ADD_FAILURE() << "an example of leader/09 this test cannot read: " << row.example;
    return {};
  }
  const std::string record = BuildRecord(kBlankLeader, {{"245", "10\x1F" "a" + spans[0]}});
  return {
      {"read as UTF-8", record,
       [](const Read& read) -> std::string {
         if (read.set_in != "U") return "read as " + read.set_in;
         // A record held in another set is written in it, with that set's leader/09.
         if (read.set_out == "U" && read.written.substr(9, 1) != "a") {
           return "read as U, held in UTF-8, written with leader/09 \"" + read.written.substr(9, 1) + "\"";
         }
         return "read as U, written with leader/09 a if held in UTF-8";
       },
       "read as U, written with leader/09 a if held in UTF-8", "", std::nullopt},
      {"read as another set", record, [](const Read& read) { return TextOfField(HeldFields(read), "245"); },
       "10$a" + spans[3], "", std::vector<Setting>{*under}},
  };
}

// "001 `text` with 035 `text` -> no such 035".
std::vector<Example> Duplicate035(const TableRow& row) {
  const std::vector<std::string> spans = CodeSpans(row.example);
  if (spans.size() != 2) {
    ADD_FAILURE() << "an example of an 035 without the texts of the 001 and the 035: " << row.example;
    return {};
  }
  return {{"035", Record({{"001", spans[0]}, {"035", WithDelimiters("  " + spans[1])}}),
           [](const Read& read) { return TextOfField(HeldFields(read), "035"); }, "", "  " + spans[1],
           std::nullopt}};
}

// "066 `text` -> no 066": a MARC-8 record in the set its 066 names. What its
// last column says of MARCXML is seen too.
std::vector<Example> Marc8With066(const TableRow& row) {
  const std::vector<std::string> spans = CodeSpans(row.example);
  if (spans.size() != 1 || spans[0] != "$c(N") {
    ADD_FAILURE() << "an example of the 066 this test has no record for: " << row.example;
    return {};
  }
  // "Mir" in MARC-8's basic Cyrillic, which (N names.
  const std::string record = BuildRecord(
      kBlankLeader, {{"066", WithDelimiters("  " + spans[0])}, {"245", "10\x1F" "a\x1B(NmIR\x1B(B /"}});
  return {{"066", record,
           [](const Read& read) {
             const std::string seen = TextOfField(FieldsOf(read.written), "066");
             return (seen.empty() ? std::string("no 066") : "066 " + seen) + ", leader/09 " +
                    read.written.substr(9, 1) +
                    (read.marcxml.find("tag=\"066\"") == std::string::npos ? ", MARCXML without it"
                                                                            : ", MARCXML with it");
           },
           "no 066, leader/09 a, MARCXML without it", "066   " + spans[0] + ", leader/09  , MARCXML without it",
           std::nullopt}};
}

// "a TAG of N letters with a mark: M octets in UTF-8".
std::vector<Example> FieldPastTheLimit(const TableRow& row) {
  static const std::regex words(R"(^a (\d{3}) of ([\d,]+) letters with a mark: ([\d,]+) octets in UTF-8)");
  std::smatch match;
  if (!std::regex_search(row.example, match, words)) {
    ADD_FAILURE() << "an example of a long field without its tag, letters and octets: " << row.example;
    return {};
  }
  const std::string tag = match[1];
  const std::size_t letters = NumberWithCommas(match[2]);
  const std::string octets = std::to_string(NumberWithCommas(match[3]));
  std::string text = "10\x1F" "a";
  for (std::size_t letter = 0; letter < letters; ++letter) text += "\xE2" "e";  // e with an acute, MARC-8
  return {{"long field", BuildRecord(kBlankLeader, {{tag, text}}),
           [tag](const Read& read) {
             if (!read.error.empty()) return "refused: " + read.error;
             return "read: " + tag + " of " + std::to_string(TextOfField(FieldsOf(read.written), tag).size()) +
                    " octets";
           },
           "refused: Record could not be read: Field " + tag + " would be " + octets +
               " octets long in character set U; a field holds at most 9999",
           "read: " + tag + " of " + std::to_string(text.size()) + " octets", std::nullopt}};
}

// The leader/06 of a record of each format the 008 row names.
const std::map<std::string, char> kFormatTypes = {
    {"holdings", 'x'}, {"community-information", 'q'}, {"classification", 'w'}};

std::string LeaderOfFormat(const std::string& format) {
  std::string leader = kBlankLeader;
  if (!format.empty()) leader[6] = kFormatTypes.at(format);
  return leader;
}

// The length of the 008 in each format the row names ("" the default).
std::map<std::string, std::size_t> Lengths008(const TableRow& row) {
  std::map<std::string, std::size_t> lengths;
  const std::string list = row.change.substr(row.change.find(':') + 1);
  static const std::regex length(R"((\d+) (octets|in an? ([a-z-]+) record))");
  for (std::sregex_iterator it(list.begin(), list.end(), length), end; it != end; ++it) {
    const std::string format = (*it)[3];
    if (!format.empty() && !kFormatTypes.contains(format)) {
      ADD_FAILURE() << "a format of record this test does not know: " << format;
      continue;
    }
    lengths[format] = std::stoul((*it)[1]);
  }
  return lengths;
}

// What the 008 row says of records of `formats`: in each, a short 008 is
// filled to its length and a long one cut; then the row's own examples.
std::vector<Example> Fixed008Of(const TableRow& row, const std::set<std::string>& formats) {
  std::vector<Example> examples;
  const auto seen = [](const Read& read) { return TextOfField(FieldsOf(read.written), "008"); };
  for (const auto& [format, length] : Lengths008(row)) {
    if (!formats.contains(format)) continue;
    const std::string short_008 = "240101";
    const std::string long_008(length + 5, 'x');
    examples.push_back({"short 008 " + format, BuildRecord(LeaderOfFormat(format), {{"008", short_008}}), seen,
                        short_008 + std::string(length - short_008.size(), ' '), "", std::nullopt});
    examples.push_back({"long 008 " + format, BuildRecord(LeaderOfFormat(format), {{"008", long_008}}), seen,
                        long_008.substr(0, length), "", std::nullopt});
  }
  static const std::regex filled(R"(^`([^`]*)` \((\d+) octets\) -> the same and (\d+) blanks$)");
  static const std::regex stays(R"(^an? ([a-z-]+) record's `([^`]*)` stays (\d+) octets$)");
  for (const std::string& part : SplitOutsideCode(row.example, "; ")) {
    std::smatch match;
    const std::string words = Trimmed(part);
    if (std::regex_match(words, match, filled) && formats.contains("")) {
      EXPECT_EQ(std::to_string(match[1].length()), match[2].str()) << "the octets of " << match[1];
      examples.push_back({"008 " + match[1].str(), BuildRecord(kBlankLeader, {{"008", match[1]}}), seen,
                          match[1].str() + std::string(std::stoul(match[3]), ' '), "", std::nullopt});
    } else if (std::regex_match(words, match, stays)) {
      if (!kFormatTypes.contains(match[1])) {
        ADD_FAILURE() << "a format of record this test does not know: " << match[1];
      } else if (formats.contains(match[1])) {
        EXPECT_EQ(std::to_string(match[2].length()), match[3].str()) << "the octets of " << match[2];
        examples.push_back({"008 " + match[2].str(), BuildRecord(LeaderOfFormat(match[1]), {{"008", match[2]}}),
                            seen, match[2], "", std::nullopt});
      }
    } else if (!std::regex_match(words, match, filled)) {
      ADD_FAILURE() << "a part of the 008's example this test cannot read: " << part;
    }
  }
  return examples;
}

// The 008 of bibliographic and holdings records; that of community-information
// and classification records is held by a test of its own below,
// The008OfCommunityInformationAndClassificationRecords.
std::vector<Example> Fixed008(const TableRow& row) { return Fixed008Of(row, {"", "holdings"}); }

// "`Tag` stays `Tag`; `XMLRecordOut(0)` writes `tag="Tag"`": the tag is kept,
// MARCXML writes it, and its schema refuses it.
std::vector<Example> MixedCaseTag(const TableRow& row) {
  const std::vector<std::string> spans = CodeSpans(row.example);
  if (spans.size() != 4 || spans[2] != "XMLRecordOut(0)") {
    ADD_FAILURE() << "an example of a mixed-case tag this test cannot read: " << row.example;
    return {};
  }
  const std::string tag = spans[0];
  const std::string written = spans[3];
  return {{"tag " + tag, Record({{"245", "10\x1F" "aTitle"}, {tag, "  \x1F" "amixed"}}),
           [written](const Read& read) {
             std::string error;
             return "tags " + Tags(FieldsOf(read.written)) + "; MARCXML " +
                    (read.marcxml.find(written) == std::string::npos ? "without " : "with ") + written + ", " +
                    (testing::ValidatesAgainst(read.marcxml, testing::MarcXmlSchema(), error) ? "valid" : "refused");
           },
           "tags 245 " + spans[1] + "; MARCXML with " + written + ", refused", "", std::nullopt}};
}

// "leader/NN-MM `text` [or `text`] -> `text`", a blank leader's part "blank".
std::vector<Example> LeaderValues(const TableRow& row) {
  std::vector<Example> examples;
  static const std::regex part(R"(^leader/(\d\d)-(\d\d) (.*) -> `([^`]*)`$)");
  for (const std::string& words : SplitOutsideCode(row.example, "; ")) {
    std::smatch match;
    const std::string trimmed = Trimmed(words);
    if (!std::regex_match(trimmed, match, part)) {
      ADD_FAILURE() << "a part of the leader's example this test cannot read: " << words;
      continue;
    }
    const std::size_t from = std::stoul(match[1]);
    const std::size_t width = std::stoul(match[2]) + 1 - from;
    const std::string after = match[4];
    for (const std::string& value : SplitOutsideCode(match[3].str(), " or ")) {
      const std::string trimmed_value = Trimmed(value);
      const std::string before =
          trimmed_value == "blank" ? std::string(width, ' ') : CodeSpans(trimmed_value).at(0);
      std::string leader = kBlankLeader;
      leader.replace(from, width, before);
      examples.push_back({"leader/" + match[1].str() + " " + before,
                          BuildRecord(leader, {{"245", "10\x1F" "aTitle"}}),
                          [from, width](const Read& read) {
                            return read.written.size() < 24 ? "refused: " + read.error
                                                            : read.written.substr(from, width);
                          },
                          after, before, std::nullopt});
    }
  }
  return examples;
}

// A record whose data area holds its fields backwards.
std::vector<Example> DataAreaOrder(const TableRow&) {
  const std::vector<TestField> fields = {{"001", "ocm1"}, {"245", "10\x1F" "aTitle"}, {"500", "  \x1F" "aNote."}};
  std::string directory;
  std::string data;
  std::size_t start = 0;
  for (const TestField& field : fields) start += field.body.size() + 1;
  for (const TestField& field : fields) {
    start -= field.body.size() + 1;
    directory += field.tag + testing::Digits(field.body.size() + 1, 4) + testing::Digits(start, 5);
    data.insert(0, field.body + "\x1E");
  }
  std::string record = std::string(kBlankLeader) + directory + "\x1E" + data + "\x1D";
  record.replace(0, 5, testing::Digits(record.size(), 5));
  record.replace(12, 5, testing::Digits(24 + directory.size() + 1, 5));
  const auto seen = [](const Read& read) {
    const auto layout = LayoutOf(read.written);
    if (!layout) return "refused: " + read.error;
    std::size_t next = 0;
    bool in_order = true;
    for (const Entry& entry : layout->entries) {
      in_order = in_order && entry.start == next;
      next = entry.start + entry.length;
    }
    std::string fields_seen;
    for (const Field& field : FieldsOf(read.written)) fields_seen += " " + field.tag + " " + field.text;
    return (in_order ? "in directory order:" : "in another order:") + fields_seen;
  };
  return {{"data area backwards", record, seen,
           "in directory order: 001 ocm1 245 10$aTitle 500   $aNote.", "", std::nullopt}};
}

// "008 `text`, then 008 `text` -> the second alone; `MarcRecordInLosses()`
// gives `line`": a record of the two 008s and a title.
std::vector<Example> Two008s(const TableRow& row) {
  static const std::regex words(
      R"(^008 `([^`]*)`, then 008 `([^`]*)` -> the second alone; `MarcRecordInLosses\(\)` gives `([^`]*)`$)");
  std::smatch match;
  if (!std::regex_match(row.example, match, words)) {
    ADD_FAILURE() << "an example of two 008s this test cannot read: " << row.example;
    return {};
  }
  const std::string second = match[2];
  const std::string loss = match[3];
  return {{"two 008s", Record({{"008", match[1].str()}, {"008", second}, {"245", "10\x1F" "aTitle"}}),
           [](const Read& read) { return "008 " + TextOfField(HeldFields(read), "008") + "; losses " + read.losses; },
           "008 " + second + "; losses " + loss, "", std::nullopt}};
}

// "a `TAG` and a `TAG` between an 001 and a 245 -> the 001 and the 245;
// `MarcRecordInLosses()` gives `line` and `line`": the fields written, and
// a line of the losses for each field not kept, in the order read.
std::vector<Example> TagsNotKept(const TableRow& row) {
  static const std::regex words(
      R"(^an? `([^`]*)` and an? `([^`]*)` between an 001 and a 245 -> the 001 and the 245; )"
      R"(`MarcRecordInLosses\(\)` gives `([^`]*)` and `([^`]*)`$)");
  std::smatch match;
  if (!std::regex_match(row.example, match, words)) {
    ADD_FAILURE() << "an example of tags not kept this test cannot read: " << row.example;
    return {};
  }
  const std::vector<TestField> fields = {
      {"001", "ocm1"}, {match[1].str(), "  \x1F" "atext"}, {match[2].str(), "  \x1F" "atext"}, {"245", "10\x1F" "aTitle"}};
  return {{"tags " + match[1].str() + " and " + match[2].str(), Record(fields),
           [](const Read& read) { return "tags " + Tags(FieldsOf(read.written)) + "; losses " + read.losses; },
           "tags 001 245; losses " + match[3].str() + "\r\n" + match[4].str(), "", std::nullopt}};
}

// "TAG TEXT stays; `XMLRecordOut(0)` writes TEXT; under `SETTING` it is
// TEXT, and `XMLRecordOut(0)` writes TEXT": a UTF-8 record of the field,
// its text as ISO 2709 and MARCXML give it; held as the row's last column
// says, and once under the setting.
std::vector<Example> OctetsNotUtf8(const TableRow& row) {
  const std::vector<std::string> parts = SplitOutsideCode(row.example, "; ");
  static const std::regex marcxml(R"(^`XMLRecordOut\(0\)` writes (.+)$)");
  static const std::regex under(R"(^under `([^`]*)` it is (.+), and `XMLRecordOut\(0\)` writes (.+)$)");
  std::smatch in_marcxml;
  std::smatch in_other_set;
  const std::vector<TextChange> kept = parts.size() == 3 ? TextChanges(parts[0]) : std::vector<TextChange>();
  const std::string marcxml_part = parts.size() == 3 ? Trimmed(parts[1]) : "";
  const std::string under_part = parts.size() == 3 ? Trimmed(parts[2]) : "";
  if (kept.size() != 1 || kept[0].tag.empty() || kept[0].before != kept[0].after || kept[0].before.size() < 2 ||
      !std::regex_match(marcxml_part, in_marcxml, marcxml) ||
      !std::regex_match(under_part, in_other_set, under)) {
    ADD_FAILURE() << "an example of octets that are not UTF-8 this test cannot read: " << row.example;
    return {};
  }
  const auto setting = ParseSetting(in_other_set[1]);
  const auto xml_text = ExampleText(in_marcxml[1].str());
  const auto other_written = ExampleText(in_other_set[2].str());
  const auto other_xml_text = ExampleText(in_other_set[3].str());
  if (!setting || !xml_text || !other_written || !other_xml_text) {
    ADD_FAILURE() << "an example of octets that are not UTF-8 this test cannot read: " << row.example;
    return {};
  }
  const std::string tag = kept[0].tag;
  const std::string text = kept[0].before;
  const std::string code = text.substr(0, 2);
  const std::string record = BuildRecord(kUtf8Leader, {{tag, "10" + WithDelimiters(text)}});
  const auto seen = [tag](const Read& read) {
    return "ISO 2709 " + TextOfField(FieldsOf(read.written), tag) + "; MARCXML " +
           TextOfField(FieldsOfMarcXml(read.marcxml), tag);
  };
  return {{"not UTF-8", record, seen, "ISO 2709 10" + text + "; MARCXML 10" + code + *xml_text, "", std::nullopt},
          {"not UTF-8 " + setting->text, record, seen,
           "ISO 2709 10" + *other_written + "; MARCXML 10" + code + *other_xml_text, "",
           std::vector<Setting>{*setting}}};
}

// The first words of the rows marked "always" whose changes the faithful
// round trip below tells apart.
constexpr const char* kEmptySubfield = "An empty subfield after the first";
constexpr const char* kBlanks = "Blanks at both ends of a subfield";
constexpr const char* kLeadingText = "The text of a data field before its first subfield";
constexpr const char* kEmptyFields = "A control field with no data, or a data field of its indicators alone";
constexpr const char* kHalfRing = "U+02BE becomes U+02BC";
constexpr const char* k008 = "The 008 is cut or filled with blanks";
constexpr const char* kLeader = "Leader/10-11 are written";
constexpr const char* kDataArea = "The data area is written in the order of the directory";
constexpr const char* kBlankCode = "A subfield code that is a blank becomes";
constexpr const char* kTwo008s = "A record with two 008s keeps the last";
constexpr const char* kTagsNotKept = "A field whose tag is not three ASCII letters or digits is not kept";
constexpr const char* kIndicatorOctets = "An indicator that is not an ASCII graphic character or a blank";

// Each row's case, by the first words of its change.
struct Case {
  const char* first_words;
  std::vector<Example> (*examples)(const TableRow& row);
};

const std::vector<Case> kCases = {
    {"Subfields are put in the built-in subfield order", SubfieldOrder},
    {"Fields tagged with letters file after the numeric tags", TagOrder},
    {"Fields tagged with letters are put in tag order among themselves", TagOrder},
    {"An indicator that is an ASCII graphic character other than a digit", Indicators},
    {kIndicatorOctets, Indicators},
    {kEmptySubfield, FieldTexts},
    {kBlanks, FieldTexts},
    {"In a MARC-8 record, an escape sequence that ends a subfield", Marc8Texts},
    {"In a MARC-8 record, the trim takes blanks", Marc8Texts},
    {"In a MARC-8 record, the set that an escape sequence at the very end", FieldTexts},
    {kLeadingText, FieldTexts},
    {kBlankCode, FieldTexts},
    {kEmptyFields, EmptyFields},
    {"A record whose leader/09 is blank but whose octets are well-formed UTF-8", Utf8WithBlankLeader09},
    {"The precomposed letters of a UTF-8 record", FieldTexts},
    {kHalfRing, FieldTexts},
    {"An 035 whose text is that of the 001", Duplicate035},
    {"A 502 dissertation note is recast", FieldTexts},
    {"A MARC-8 record becomes UTF-8, and its 066 goes", Marc8With066},
    {"A MARC-8 record that UTF-8 would give a field past 9,999 octets", FieldPastTheLimit},
    {"An octet that MARC-8 does not define", Marc8Texts},
    {"MARC-8 EB and EC", Marc8Texts},
    {"In a record read as UTF-8 (leader/09 `a`), an octet", OctetsNotUtf8},
    {k008, Fixed008},
    {"An 007 written as subfields is rebuilt", FieldTexts},
    {kTwo008s, Two008s},
    {"A tag mixing upper and lower case", MixedCaseTag},
    {kTagsNotKept, TagsNotKept},
    {kLeader, LeaderValues},
    {kDataArea, DataAreaOrder},
};

const Case* CaseOf(const TableRow& row) {
  const Case* found = nullptr;
  for (const Case& c : kCases) {
    if (!row.change.starts_with(c.first_words)) continue;
    if (found) ADD_FAILURE() << "two cases for the row: " << row.change;
    found = &c;
  }
  return found;
}

// --- The settings a row is tried under ---

// The calls of the README's faithful round trip, before its read, as written
// there: `set` stands for the set the record is in.
std::vector<Setting> FaithfulCalls() {
  std::vector<Setting> calls;
  bool inside = false;
  static const std::regex call(R"(^\s*record\.(Set\w+\(.*\));)");
  for (const std::string& line : ReadmeSection("### What a read changes")) {
    if (line.starts_with("// faithful_round_trip.cpp")) inside = true;
    if (inside && line.starts_with("```")) break;
    std::smatch match;
    if (!inside || !std::regex_search(line, match, call)) continue;
    if (match[1].str().starts_with("SetMarcRecordIn")) break;
    if (auto setting = ParseSetting(match[1])) calls.push_back(*setting);
  }
  return calls;
}

// The set a record is in, for the faithful round trip: "U" where its
// leader/09 says so, else "M".
std::string SetOf(const std::string& record) { return record.size() > 9 && record[9] == 'a' ? "U" : "M"; }

std::vector<Setting> WithSet(std::vector<Setting> calls, const std::string& set) {
  for (Setting& call : calls) {
    if (call.argument == "set") {
      call.argument = "\"" + set + "\"";
      call.text = call.member + "(" + call.argument + ")";
    }
  }
  return calls;
}

// Every setting that could turn a change off: those the table names, the
// faithful round trip's (but its sets) and each switch the test knows at its
// other value; the input set is tried apart, and the default output set
// turns nothing off.
std::vector<Setting> EverySetting() {
  std::vector<Setting> settings;
  std::set<std::string> seen;
  const auto add = [&](const Setting& setting) {
    const bool default_output_set = IsOutputSet(setting) && setting.argument == "\"U\"";
    if (!IsInputSet(setting) && !default_output_set && setting.argument != "set" &&
        seen.insert(setting.text).second) {
      settings.push_back(setting);
    }
  };
  for (const TableRow& row : ReadmeTable()) {
    for (const Setting& setting : SettingsNamedIn(row.turned_off_by)) add(setting);
  }
  for (const Setting& setting : FaithfulCalls()) add(setting);
  for (const auto& [name, member] : Members()) {
    if (member.not_the_default) {
      add(*ParseSetting(name + "(" + member.not_the_default + ")"));
    }
  }
  return settings;
}

Setting InputSet(const std::string& set) { return *ParseSetting("SetCharacterSetIn(\"" + set + "\")"); }

// The input sets an "always" row holds under: those its last column names, or
// every one.
std::vector<std::string> InputSetsOf(const TableRow& row) {
  std::vector<std::string> sets;
  for (const Setting& setting : SettingsNamedIn(row.turned_off_by)) {
    if (IsInputSet(setting)) sets.push_back(setting.argument.substr(1, setting.argument.size() - 2));
  }
  return sets.empty() ? kInputSets : sets;
}

// The output set an "always" row holds in, where its last column names one:
// the row is then tried under no other. "" for every set.
std::string OutputSetOf(const TableRow& row) {
  for (const Setting& setting : SettingsNamedIn(row.turned_off_by)) {
    if (IsOutputSet(setting)) return setting.argument.substr(1, setting.argument.size() - 2);
  }
  return "";
}

// Whether the example shows `want` read under `settings`; a failure says so.
bool ExpectSeen(const Example& example, const std::vector<Setting>& settings, const std::string& want,
                const char* what) {
  const std::string seen = example.seen(ReadUnder(example.record, settings));
  EXPECT_EQ(seen, want) << example.name << ", read under " << Describe(settings) << ": " << what;
  return seen == want;
}

// The change made under each input set of `sets`, with every setting alone,
// all at once, and the faithful round trip's; with `output_set` not "", only
// those that hold the record in that set. The first set-up that fails the
// example is the one reported.
void ExpectMadeAlways(const Example& example, const std::vector<std::string>& sets,
                      const std::string& output_set = "") {
  std::vector<Setting> every = EverySetting();
  const auto holds_elsewhere = [&output_set](const Setting& setting) {
    return !output_set.empty() && IsOutputSet(setting) && setting.argument != "\"" + output_set + "\"";
  };
  std::erase_if(every, holds_elsewhere);
  std::vector<std::vector<Setting>> set_ups;
  for (const std::string& set : sets) {
    std::vector<Setting> all = {InputSet(set)};
    set_ups.push_back(all);
    for (const Setting& setting : every) set_ups.push_back({InputSet(set), setting});
    all.insert(all.end(), every.begin(), every.end());
    set_ups.push_back(all);
    const bool faithful_holds_here = output_set.empty() || output_set == set;
    if ((set == "U" || set == "M") && faithful_holds_here) set_ups.push_back(WithSet(FaithfulCalls(), set));
  }
  for (const std::vector<Setting>& set_up : set_ups) {
    if (!ExpectSeen(example, set_up, example.changed, "made always")) return;
  }
}

void HoldRow(const TableRow& row) {
  const Case* c = CaseOf(row);
  ASSERT_NE(c, nullptr) << "a row of the README without its case here:\n" << row.line;
  const std::vector<Example> examples = c->examples(row);
  ASSERT_FALSE(examples.empty()) << "no record with the row's case";
  const std::vector<Setting> turned_off_by = SettingsNamedIn(row.turned_off_by);
  if (!row.always()) {
    EXPECT_FALSE(turned_off_by.empty()) << "a row neither marked \"always\" nor naming a setting";
  } else {
    // It may name the input sets it is read under, the output set it is
    // held in, and keys of settings files that do not stop the change,
    // under which it is tried as under every other setting.
    for (const Setting& setting : turned_off_by) {
      EXPECT_TRUE(IsInputSet(setting) || IsOutputSet(setting) || !setting.key.empty())
          << "a row marked \"always\" that names " << setting.text;
    }
  }
  for (const Example& example : examples) {
    SCOPED_TRACE(example.name);
    if (example.only_under) {
      ExpectSeen(example, *example.only_under, example.changed, "as the example says");
      continue;
    }
    if (!row.always()) {
      ExpectSeen(example, {}, example.changed, "the change made");
      for (const Setting& setting : turned_off_by) {
        ExpectSeen(example, {setting}, example.as_it_came, "turned off, the record as it came");
      }
      // The faithful round trip turns off what is not made always.
      ExpectSeen(example, WithSet(FaithfulCalls(), SetOf(example.record)), example.as_it_came,
                 "the faithful round trip, the record as it came");
      continue;
    }
    ExpectMadeAlways(example, InputSetsOf(row), OutputSetOf(row));
  }
}

// --- The tests ---

TEST(ReadChangesTable, EveryRowOfTheReadmeHasItsCaseAndEveryCaseItsRow) {
  const std::vector<TableRow> rows = ReadmeTable();
  ASSERT_FALSE(rows.empty()) << "the README has no table under \"### What a read changes\"";
  for (const TableRow& row : rows) EXPECT_NE(CaseOf(row), nullptr) << "a row without its case here:\n" << row.line;
  for (const Case& c : kCases) {
    EXPECT_TRUE(std::ranges::any_of(rows, [&c](const TableRow& row) { return row.change.starts_with(c.first_words); }))
        << "a case whose row the README lacks: " << c.first_words;
  }
}

// The settings the README names are settings the record object has, each
// given a value it takes.
TEST(ReadChangesTable, EverySettingNamedIsOneTheRecordObjectHas) {
  const std::map<std::string, KeyPlace> keys = ReadmeSettingsKeys();
  std::vector<Setting> named = FaithfulCalls();
  EXPECT_FALSE(named.empty()) << "the README's faithful round trip calls no member";
  for (const TableRow& row : ReadmeTable()) {
    const std::vector<Setting> settings = SettingsNamedIn(row.turned_off_by);
    named.insert(named.end(), settings.begin(), settings.end());
  }
  for (const Setting& setting : named) {
    SCOPED_TRACE(setting.text);
    if (setting.member.empty()) {
      EXPECT_TRUE(keys.contains(setting.key)) << "a key in no settings file of the README";
    } else {
      EXPECT_TRUE(Members().contains(setting.member)) << "a member the record object has not, or this test lacks";
    }
  }
}

struct RowParam {
  std::string name;
  TableRow row;
};

void PrintTo(const RowParam& param, std::ostream* os) { *os << param.name; }

// The rows of the README, each named by its case's first words.
std::vector<RowParam> RowParams() {
  std::vector<RowParam> params;
  for (const TableRow& row : ReadmeTable()) {
    std::string name;
    const Case* c = CaseOf(row);
    bool next_upper = true;
    for (const char ch : std::string(c ? c->first_words : row.change.substr(0, 40))) {
      if (std::isalnum(static_cast<unsigned char>(ch)) == 0) {
        next_upper = true;
        continue;
      }
      name += next_upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      next_upper = false;
    }
    for (const RowParam& other : params) {
      if (other.name == name) name += std::to_string(params.size());
    }
    params.push_back({name, row});
  }
  return params;
}

class ReadChanges : public ::testing::TestWithParam<RowParam> {};

TEST_P(ReadChanges, AsTheReadmeRowSays) {
  SCOPED_TRACE(GetParam().row.line);
  HoldRow(GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(All, ReadChanges, ::testing::ValuesIn(RowParams()),
                         [](const auto& p) { return p.param.name; });

// The 008 lengths the row gives community-information and classification
// records, which the library takes from the record's format (leader/06 "q"
// and "w"); apart from the row's case so that they can be found at once.
TEST(ReadChangesTable, The008OfCommunityInformationAndClassificationRecords) {
  for (const TableRow& row : ReadmeTable()) {
    if (!row.change.starts_with(k008)) continue;
    SCOPED_TRACE(row.line);
    const std::vector<Example> examples = Fixed008Of(row, {"community-information", "classification"});
    EXPECT_EQ(examples.size(), 5U) << "a short and a long 008 of each, and the row's classification record";
    for (const Example& example : examples) {
      SCOPED_TRACE(example.name);
      ExpectMadeAlways(example, kInputSets);
    }
    return;
  }
  ADD_FAILURE() << "the README has no row of the 008";
}

// What the rows' changes leave as it came, beside their examples: each
// written out here.
TEST(ReadChangesTable, WhatTheChangesLeaveAsItCame) {
  struct Kept {
    const char* name;
    const char* leader;
    std::vector<TestField> fields;
    std::vector<std::string> want;  // the fields written, "$" for 1F
  };
  const std::string cyrillic_record = "245 10$a\xD0\x9C\xD0\xB8\xD1\x80 /";
  const Kept cases[] = {
      {"a first empty subfield", kUtf8Leader, {{"500", "  \x1F" "a\x1F" "bfirst empty"}}, {"500   $a$bfirst empty"}},
      {"blanks of a control field and the 010", kUtf8Leader,
       {{"001", "   11224466 "}, {"010", "  \x1F" "a   85000001 "}},
       {"001    11224466 ", "010   $a   85000001 "}},
      {"an 035 of another text", kUtf8Leader,
       {{"001", "ocm1"}, {"035", "  \x1F" "aocm1"}, {"035", "  \x1F" "a(OCoLC)1"}},
       {"001 ocm1", "035   $a(OCoLC)1"}},
      {"the numeric tags' order", kUtf8Leader,
       {{"001", "ocm1"}, {"CAT", "  \x1F" "aLOAD"}, {"245", "10\x1F" "aTitle"}, {"100", "1 \x1F" "aName"}},
       {"001 ocm1", "245 10$aTitle", "100 1 $aName", "CAT   $aLOAD"}},
      {"a MARC-8 record's text", kBlankLeader,
       {{"066", "  \x1F" "c(N"}, {"245", "10\x1F" "a\x1B(NmIR\x1B(B /"}}, {cyrillic_record}},
  };
  for (const Kept& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = ReadUnder(BuildRecord(c.leader, c.fields), {});
    std::vector<std::string> written;
    for (const Field& field : FieldsOf(read.written)) written.push_back(field.tag + " " + field.text);
    EXPECT_EQ(written, c.want);
  }
  // MARCXML holds a MARC-8 record's text in UTF-8, also where the record is
  // held in MARC-8.
  const std::string marc8 = BuildRecord(kBlankLeader, cases[4].fields);
  for (const Read& read : {ReadUnder(marc8, {}), ReadUnder(marc8, {*ParseSetting("SetCharacterSetOut(\"M\")")})}) {
    SCOPED_TRACE(read.set_out);
    EXPECT_NE(read.marcxml.find("<marc:subfield code=\"a\">\xD0\x9C\xD0\xB8\xD1\x80 /</marc:subfield>"),
              std::string::npos);
  }
  // A tag in one letter case is one the MARCXML schema takes.
  std::string error;
  const Read upper = ReadUnder(BuildRecord(kUtf8Leader, {{"245", "10\x1F" "aTitle"}, {"CAT", "  \x1F" "aLOAD"}}), {});
  EXPECT_TRUE(testing::ValidatesAgainst(upper.marcxml, testing::MarcXmlSchema(), error)) << error;
}

// A record with a case of every row, through the README's faithful round
// trip: what is not made always comes back as it came.
TEST(ReadChangesTable, FaithfulRoundTripOfARecordWithEveryCase) {
  const std::string first_fixed = "850101s1985    xx            000 0 eng d";
  const std::string fixed = "240101s2024    xx            000 0 eng d";
  const std::string utf8 = BuildRecord(
      kUtf8Leader, {{"001", "ocm1"},
                    {"008", first_fixed},
                    {"007", "\x1F" "av\x1F" "bf\x1F" "c \x1F" "dc\x1F" "eb\x1F" "fa\x1F" "gh\x1F" "ho\x1F" "iu"},
                    {"035", "  \x1F" "aocm1"},
                    {"040", "  \x1F" "aDLC\x1F" "beng\x1F" "erda\x1F" "cDLC\x1F" "dOCLC"},
                    {"CAT", "  \x1F" "aLOAD\x1F" "b\x1F" "c2024"},
                    {"019", "x \x1F" "a123"},
                    {"245", "10\x1F" "aM\xC3\xA4kel\xC3\xA4 Stra\xC3\x9F" "e \xE2\x80\x9C" "1\xE2\x80\x9D :"
                            "\x1F" "bAlif (\xCA\xBE)"},
                    {"100", "1 \x1F" "aName "},
                    {"30-", "  \x1F" "aLost"},
                    {"502", "  \x1F" "aThesis (Ph. D)--University of Virginia, 1983."},
                    {"500", "  \x1F" "aNot UTF-8: \xFF.\x1F" " text"},
                    {"SID", "  \x1F" "a1"},
                    {"LOW", "  \x1F" "a2"},
                    {"008", fixed}});
  const std::string utf8_back = BuildRecord(
      kUtf8Leader, {{"001", "ocm1"},
                    {"008", fixed},
                    {"007", "vf|cbahou"},
                    {"035", "  \x1F" "aocm1"},
                    {"040", "  \x1F" "aDLC\x1F" "beng\x1F" "erda\x1F" "cDLC\x1F" "dOCLC"},
                    {"CAT", "  \x1F" "aLOAD\x1F" "c2024"},
                    {"019", "x \x1F" "a123"},
                    {"245", "10\x1F" "aM\xC3\xA4kel\xC3\xA4 Stra\xC3\x9F" "e \xE2\x80\x9C" "1\xE2\x80\x9D :"
                            "\x1F" "bAlif (\xCA\xBC)"},
                    {"100", "1 \x1F" "aName"},
                    {"502", "  \x1F" "bPh. D\x1F" "cUniversity of Virginia\x1F" "d1983"},
                    {"500", "  \x1F" "aNot UTF-8: \xFF.\x1F" "9text"},
                    {"SID", "  \x1F" "a1"},
                    {"LOW", "  \x1F" "a2"}});
  const Read read = ReadUnder(utf8, WithSet(FaithfulCalls(), "U"));
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.written, utf8_back);
  EXPECT_EQ(read.losses, "Field not kept: tag '30-' is not three ASCII letters or digits\r\n"
                         "Field not kept: the 008 '" + first_fixed + "', which a later 008 of the record replaced");
  const std::string marc8 = BuildRecord(kBlankLeader, {{"001", "ocm2"},
                                                       {"066", "  \x1F" "c(N"},
                                                       {"245", "10\x1F" "a\x1B(NmIR\x1B(B /\x1F" "cM\xE8uller."},
                                                       {"500", "  \x1F" "aA\xFD" "B t\xEB" "s\xEC" "en"},
                                                       {"546", "  \x1F" "ax\x1B(S\x1F" "btab"}});
  const Read marc8_read = ReadUnder(marc8, WithSet(FaithfulCalls(), "M"));
  EXPECT_EQ(marc8_read.error, "");
  EXPECT_EQ(marc8_read.losses, "");
  EXPECT_EQ(marc8_read.written, marc8);
}

// --- The faithful round trip over the sample records ---

// How a record written differs from the record read: the rows whose changes
// explain it, by their cases' first words, and what none of them explains;
// and how lines of MarcRecordInLosses must begin for what the read did not
// keep.
struct Differences {
  std::set<std::string> rows;
  std::string unexplained;
  std::vector<std::string> losses;
};

std::string TrimBlanks(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // A blank before a combining mark (U+0300 to U+036F, CC 80 to CD AF in
  // UTF-8) carries it and stays.
  std::size_t from = first;
  const auto octet = [&text](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
  if (first > 0 && (octet(first) == 0xCC || (octet(first) == 0xCD && octet(first + 1) <= 0xAF))) {
    from = first - 1;
  }
  return text.substr(from, text.find_last_not_of(' ') + 1 - from);
}

// A data field's text with the always rows' changes of its subfields made,
// noting each row that changed it.
std::string DataFieldAsWritten(const std::string& tag, const std::string& text, bool utf8,
                               std::set<std::string>& rows) {
  std::string rest = text.size() > 2 ? text.substr(2) : "";
  if (!rest.empty() && rest[0] != kDelimiter) {
    rest.insert(0, "\x1F" "a");
    rows.insert(kLeadingText);
  }
  std::string written = text.substr(0, 2);
  for (char& indicator : written) {
    const auto octet = static_cast<unsigned char>(indicator);
    if (octet < 0x20 || octet > 0x7E) {
      indicator = ' ';
      rows.insert(kIndicatorOctets);
    }
  }
  bool first = true;
  for (std::size_t at = 0; at < rest.size();) {
    std::size_t next = rest.find(kDelimiter, at + 1);
    if (next == std::string::npos) next = rest.size();
    std::string subfield = rest.substr(at + 1, next - at - 1);
    at = next;
    if (subfield.size() == 1 && !first) {
      rows.insert(kEmptySubfield);
      continue;
    }
    first = false;
    if (subfield.starts_with(' ')) {
      subfield[0] = '9';
      rows.insert(kBlankCode);
    }
    if (subfield.size() > 1 && tag != "010") {
      const std::string trimmed = subfield.substr(0, 1) + TrimBlanks(subfield.substr(1));
      if (trimmed != subfield) rows.insert(kBlanks);
      subfield = trimmed;
    }
    if (utf8) {
      for (std::size_t ring = subfield.find("\xCA\xBE"); ring != std::string::npos; ring = subfield.find("\xCA\xBE")) {
        subfield.replace(ring, 2, "\xCA\xBC");
        rows.insert(kHalfRing);
      }
    }
    written += kDelimiter + subfield;
  }
  return written;
}

Differences DifferencesOf(const std::string& original, const std::string& written) {
  Differences differences;
  const auto before = LayoutOf(original);
  const auto after = LayoutOf(written);
  if (!before || !after) {
    differences.unexplained = "a record this test cannot lay out";
    return differences;
  }
  // Leader/00-04 and 12-16 are the record's length and base address.
  for (const std::size_t position : {5U, 6U, 7U, 8U, 9U, 17U, 18U, 19U}) {
    if (before->leader[position] != after->leader[position]) {
      differences.unexplained = "leader/" + std::to_string(position);
      return differences;
    }
  }
  if (before->leader.substr(10, 2) != after->leader.substr(10, 2) ||
      before->leader.substr(20, 4) != after->leader.substr(20, 4)) {
    differences.rows.insert(kLeader);
  }
  const bool utf8 = original[9] == 'a';
  std::vector<TestField> kept;
  std::optional<std::size_t> kept_008;
  for (const Entry& entry : before->entries) {
    const std::string text = original.substr(before->base + entry.start, entry.length - 1);
    const bool control = entry.tag.starts_with("00");
    const auto letter_or_digit = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (!IsAscii(entry.tag) || !std::ranges::all_of(entry.tag, letter_or_digit)) {
      differences.rows.insert(kTagsNotKept);
      differences.losses.push_back("Field not kept: tag '" + entry.tag + "' is not three ASCII letters or digits");
      continue;
    }
    if (control ? text.empty() : text.size() <= 2) {
      differences.rows.insert(kEmptyFields);
      continue;
    }
    if (entry.tag == "008" && kept_008) {
      // The later 008 stands where the first stood, with its own text.
      differences.rows.insert(kTwo008s);
      // The line quotes the first as it was held, cut or filled to the
      // length of the record's format: of 14 octets at least.
      if (kept[*kept_008].body != text) {
        differences.losses.push_back("Field not kept: the 008 '" + kept[*kept_008].body.substr(0, 14));
      }
      kept[*kept_008].body = text;
      continue;
    }
    if (entry.tag == "008") kept_008 = kept.size();
    kept.push_back({entry.tag, text});
  }
  if (kept.size() != after->entries.size()) {
    differences.unexplained = "fields " + std::to_string(kept.size()) + " -> " + std::to_string(after->entries.size());
    return differences;
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Entry& entry = after->entries[i];
    const std::string text = written.substr(after->base + entry.start, entry.length - 1);
    if (entry.tag != kept[i].tag) {
      differences.unexplained = "field " + kept[i].tag + " written as " + entry.tag;
      return differences;
    }
    if (text == kept[i].body) continue;
    if (entry.tag == "008") {
      const std::string& came = kept[i].body;
      const bool cut = came.starts_with(text);
      const bool filled = text.starts_with(came) && text.find_first_not_of(' ', came.size()) == std::string::npos;
      if (cut || filled) {
        differences.rows.insert(k008);
        continue;
      }
    } else if (!entry.tag.starts_with("00")) {
      std::set<std::string> rows;
      if (DataFieldAsWritten(entry.tag, kept[i].body, utf8, rows) == text) {
        differences.rows.insert(rows.begin(), rows.end());
        continue;
      }
    }
    differences.unexplained = "field " + entry.tag + ": " + ShownDelimiters(kept[i].body) + " -> " +
                              ShownDelimiters(text);
    return differences;
  }
  std::size_t next = 0;
  for (const Entry& entry : before->entries) {
    if (entry.start != next) differences.rows.insert(kDataArea);
    next = entry.start + entry.length;
  }
  if (differences.rows.empty()) differences.unexplained = "octets that no field holds";
  return differences;
}

// The README's faithful round trip, run as written there over every sample
// record under tests/, gives each back as it came, or differing only by the
// changes of rows marked "always".
TEST(ReadChangesTable, FaithfulRoundTripOfTheReadmeKeepsAllElse) {
  const std::vector<Setting> calls = FaithfulCalls();
  ASSERT_FALSE(calls.empty()) << "the README has no faithful round trip";
  std::map<std::string, bool> always;  // by the first words of each row's case
  for (const TableRow& row : ReadmeTable()) {
    if (const Case* c = CaseOf(row)) always[c->first_words] = row.always();
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(testing::TestsSourceDir())) {
    if (entry.path().extension() == ".mrc") files.push_back(entry.path());
  }
  std::ranges::sort(files);
  std::size_t records = 0;
  std::size_t identical = 0;
  std::vector<std::string> refused;
  for (const std::filesystem::path& file : files) {
    const std::vector<std::string> in_file = testing::SplitRecords(testing::ReadFileBytes(file));
    for (std::size_t i = 0; i < in_file.size(); ++i) {
      const std::string& original = in_file[i];
      const std::string name = file.filename().string() + " record " + std::to_string(i + 1);
      SCOPED_TRACE(name);
      ++records;
      const Read read = ReadUnder(original, WithSet(calls, SetOf(original)));
      if (!read.error.empty()) {
        refused.push_back(name + ": " + read.error);
        continue;
      }
      if (read.written == original) {
        ++identical;
        continue;
      }
      const Differences differences = DifferencesOf(original, read.written);
      EXPECT_EQ(differences.unexplained, "") << "a change no row marked \"always\" names";
      for (const std::string& row : differences.rows) {
        EXPECT_TRUE(always[row]) << "changed by a row not marked \"always\": " << row;
      }
      // What the read did not keep, it says.
      const std::string losses = "\r\n" + read.losses;
      for (const std::string& loss : differences.losses) {
        EXPECT_NE(losses.find("\r\n" + loss), std::string::npos) << loss << "\nbegins no line of:\n" << read.losses;
      }
    }
  }
  EXPECT_GT(files.size(), 10U);
  EXPECT_GT(identical, records / 2) << records << " records";
  // The one broken record among the samples, there to be refused.
  EXPECT_EQ(refused, (std::vector<std::string>{
                         "bad_record_in_middle.mrc record 3: Directory entry 3: length '00x4' is not a number"}));
}

}  // namespace
}  // namespace marc
