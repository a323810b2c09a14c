#include "recordstore/field_order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "recordstore/delimited_text.h"
#include "recordstore/octet_string.h"
#include "recordstore/recordstore_internal.h"
#include "util/ini.h"
#include "util/marc_error.h"
#include "util/text_utils.h"
#include "util/yield.h"

namespace marc::recordstore {
namespace {

// The three octets at `octets` as one number, in the order std::string_view
// compares them.
std::uint32_t octets_number(const char* octets) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(octets[0])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(octets[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(octets[2]));
}

constexpr const char* kErrorSource = "FieldOrder";
// Leads the key of a data field whose tag holds a letter and that no rule
// holds: every other key begins with a rule's digits, or is "*" or empty.
constexpr char kPastEveryRuleKey = '~';
constexpr char kDelimiter = '\x1F';
// Subfield positions past this cannot be counted by the 16-bit positions the
// keys are defined with.
constexpr std::size_t kLastCountablePosition = 32765;

struct Keyword {
  std::string_view word;
  int order_type;
};

// Instruction words of the order files; the first match wins.
constexpr Keyword kKeywords[] = {
    {"7", kOrderByLcri},
    {"INDICATOR2", kOrderBySecondIndicator}, {"2", kOrderBySecondIndicator},
    {"IND2", kOrderBySecondIndicator}, {"INDIC2", kOrderBySecondIndicator},
    {"LOCAL", kOrderLocalFirst}, {"5", kOrderLocalFirst}, {"NUC", kOrderLocalFirst},
    {"REFERENCE", kOrderReference}, {"REF", kOrderReference},
    {"TAG", kOrderByTag}, {"T", kOrderByTag},
    {"SFD8", kOrderByFieldLink},
    {"PAIRED", kOrderPaired}, {"P", kOrderPaired}, {"PAIR", kOrderPaired},
    {"PAIRED LC", kOrderPairedLc}, {"PAIREDLC", kOrderPairedLc}, {"PLC", kOrderPairedLc},
    {"P LC", kOrderPairedLc}, {"PAIRLC", kOrderPairedLc}, {"PAIR LC", kOrderPairedLc},
    {"INDICATOR1", kOrderByFirstIndicator}, {"1", kOrderByFirstIndicator},
    {"IND1", kOrderByFirstIndicator}, {"INDIC1", kOrderByFirstIndicator},
    {"RDA33X", kOrderRda33x},
    {"SUBFIELDC", kOrderBySubfieldC},
};

struct Wording {
  int order_type;
  std::string_view text;
};

// How the summary words each order type; every other type reads as generic.
constexpr Wording kWordings[] = {
    {kOrderByLcri, " by LCRI 21.30J"},
    {kOrderBySecondIndicator, " by second indicator"},
    {kOrderLocalFirst, " local $5 comes first"},
    {kOrderReference, " in reference order"},
    {kOrderByTag, " by tag"},
    {kOrderByFirstIndicator, " by first indicator"},
};
constexpr std::string_view kGenericWording = " in generic order";

struct BuiltInRule {
  std::string_view begin_tag;
  std::string_view end_tag;
  int order_type;
};

// The built-in orders. Each ends by pairing 880 fields with their partners.
constexpr BuiltInRule kAuthorityOrder[] = {
    {"001", "399", kOrderByTag},     {"400", "499", kOrderReference}, {"500", "599", kOrderReference},
    {"600", "641", kOrderByTag},     {"642", "642", kOrderLocalFirst}, {"643", "643", kOrderByTag},
    {"644", "644", kOrderLocalFirst}, {"645", "645", kOrderLocalFirst},
    {"646", "646", kOrderLocalFirst}, {"647", "699", kOrderByTag},
    {"700", "799", kOrderBySecondIndicator}, {"800", "999", kOrderByTag},
};
// 600-655 and 652-699 overlap: 652 to 655 take the earlier rule.
constexpr BuiltInRule kBibliographicOrder[] = {
    {"001", "399", kOrderByTag},   {"400", "599", kOrderGeneric},
    {"600", "655", kOrderBySecondIndicator}, {"652", "699", kOrderByTag},
    {"700", "700", kOrderByLcri},  {"710", "711", kOrderByLcri},
    {"730", "740", kOrderByTag},   {"741", "799", kOrderGeneric},
    {"800", "840", kOrderGeneric}, {"850", "999", kOrderGeneric},
};
constexpr BuiltInRule kHoldingsOrder[] = {
    {"001", "852", kOrderByTag}, {"853", "869", kOrderByFieldLink}, {"870", "999", kOrderByTag},
};
constexpr BuiltInRule kOtherOrder[] = {
    {"001", "009", kOrderByTag}, {"010", "999", kOrderGeneric},
};

// text.find(kLinkageMarker, from), without a compare of the marker at every
// delimiter: the octet behind it is looked at.
std::size_t find_linkage_marker(std::string_view text, std::size_t from) {
  while (from < text.size()) {
    const void* const found = std::memchr(text.data() + from, kDelimiter, text.size() - from);
    if (found == nullptr) return std::string_view::npos;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    if (at + 1 < text.size() && text[at + 1] == kLinkageMarker[1]) return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

std::string upper_ascii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string_view first_char(std::string_view text) { return text.substr(0, 1); }
std::string_view second_char(std::string_view text) {
  return text.size() >= 2 ? text.substr(1, 1) : std::string_view();
}

// Index into the pairing flags: the other group shares the holdings flags.
std::size_t pairing_slot(FormatGroup group) {
  return group == FormatGroup::kOther ? static_cast<std::size_t>(FormatGroup::kHoldings)
                                      : static_cast<std::size_t>(group);
}

}  // namespace

FldOrderRule::FldOrderRule(std::string begin, std::string end, int type)
    : begin_tag(std::move(begin)), end_tag(std::move(end)), order_type(type) {
  if (begin_tag.size() == 3 && end_tag.size() == 3) {
    begin_number = octets_number(begin_tag.data());
    end_number = octets_number(end_tag.data());
    packed = true;
  }
}

namespace {

void append_rule(FldOrderTable& table, std::string_view begin_tag, std::string_view end_tag,
                 int order_type) {
  if (table.rules.size() >= kMaxFldOrderRules)
    throw MarcError(kErrOverflow, kErrorSource, "Overflow");
  table.rules.push_back({std::string(begin_tag), std::string(end_tag), order_type});
  table.ever_held_rule = true;
}

// Offset of the first delimiter followed by `code`, checked against the
// positions a key can count.
std::size_t find_subfield(std::string_view text, char code) {
  const char marker[2] = {kDelimiter, code};
  const std::size_t at = text.find(std::string_view(marker, 2));
  if (at != std::string_view::npos && at + 1 > kLastCountablePosition)
    throw MarcError(kErrOverflow, kErrorSource, "Overflow");
  return at;
}

// The text of the first subfield `code`: after the code up to the next
// delimiter; nothing when the field has no such subfield.
std::optional<std::string_view> subfield_text(std::string_view text, char code) {
  const std::size_t at = find_subfield(text, code);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(at + 2);
  return rest.substr(0, rest.find(kDelimiter));
}

// The text after the code of the subfield at `at` to the end of the field,
// trimmed, cut before the next delimiter and trimmed again.
std::string_view trimmed_subfield_at(std::string_view text, std::size_t at) {
  return TrimBlanks(LinkageText(text, at));
}

// "000" to "999", one after the other: every key made starts with three of
// them, which are copied, not worked out.
constexpr std::array<char, 3000> kThreeDigits = [] {
  std::array<char, 3000> digits{};
  for (std::size_t n = 0; n < 1000; ++n) {
    digits[3 * n] = static_cast<char>('0' + n / 100);
    digits[3 * n + 1] = static_cast<char>('0' + n / 10 % 10);
    digits[3 * n + 2] = static_cast<char>('0' + n % 10);
  }
  return digits;
}();

// Writes the last three decimal digits of a rule number (never negative) to
// `out`.
void write_three_digits(char* out, int number) {
  const auto n = static_cast<unsigned>(number < 0 ? -number : number) % 1000;
  std::memcpy(out, kThreeDigits.data() + 3 * n, 3);
}

void append_three_digits(std::string& key, int number) {
  char digits[3];
  write_three_digits(digits, number);
  key.append(digits, sizeof digits);
}

// Whether order type `order_type` keys a field by its tag and indicators
// alone, with nothing taken from its text or the record object's settings.
bool keys_by_tag_alone(int order_type) {
  switch (order_type) {
    case kOrderByLcri:
    case kOrderBySecondIndicator:
    case kOrderLocalFirst:
    case kOrderReference:
    case kOrderByFieldLink:
    case kOrderRda33x:
    case kOrderBySubfieldC:
      return false;
    default:
      return true;
  }
}

// What such a type adds to the key after the rule number.
std::string_view tag_part(int order_type, std::string_view tag, std::string_view indicators) {
  switch (order_type) {
    case kOrderGeneric:
      return first_char(tag);
    case kOrderByTag:
      return tag;
    case kOrderByFirstIndicator:
      return first_char(indicators);
    default:
      return {};
  }
}

// The occurrence number at the start of `text` (blanks, a sign, digits) as
// three digits, or "00" when it is 0 or absent. Only the last three digits of
// a longer number are kept.
std::string linkage_number(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return "00";
  if (text[i] == '+' || text[i] == '-') ++i;
  std::size_t end = i;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  std::string_view digits = text.substr(i, end - i);
  const std::size_t nonzero = digits.find_first_not_of('0');
  if (nonzero == std::string_view::npos) return "00";
  digits.remove_prefix(nonzero);
  std::string number(digits);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return number.substr(number.size() - 3);
}

// The source code of a subject heading's $2 as it sorts among sources.
std::string_view source_code_key(std::string_view code) {
  struct Source {
    std::string_view code;
    std::string_view key;
  };
  constexpr Source kSources[] = {{"lcsh", "0"}, {"lcshac", "1"}, {"mesh", "2"},
                                 {"nal", "3"},  {"cash", "5"},   {"rvm", "6"}};
  for (const Source& s : kSources)
    if (s.code == code) return s.key;
  return code;
}

// Whether a rule holds the tag, the bounds compared as text as
// std::string_view compares them. Every field keyed walks the rules: a tag
// of three octets is compared as the number of its octets with the numbers
// its rule packed its bounds of three octets into.
bool rule_holds_by_text(const FldOrderRule& rule, std::string_view tag) {
  return std::string_view(rule.begin_tag) <= tag && tag <= std::string_view(rule.end_tag);
}

bool rule_holds_number(const FldOrderRule& rule, std::string_view tag, std::uint32_t keyed) {
  if (rule.packed) return rule.begin_number <= keyed && keyed <= rule.end_number;
  return rule_holds_by_text(rule, tag);
}

bool rule_holds(const FldOrderRule& rule, std::string_view tag) {
  if (tag.size() == 3) return rule_holds_number(rule, tag, octets_number(tag.data()));
  return rule_holds_by_text(rule, tag);
}

void append_local_institution(std::string& key, const FieldKeyContext& context,
                              std::string_view text) {
  if (context.nuc.empty()) return;
  const int last = Rat(text, std::string_view("\x1F" "5"));
  if (last == 0) {
    key += '9';
    return;
  }
  const auto at = static_cast<std::size_t>(last - 1);
  if (at + 1 > kLastCountablePosition) throw MarcError(kErrOverflow, kErrorSource, "Overflow");
  std::string_view code = trimmed_subfield_at(text, at);
  if (context.nuc.find(std::string("(").append(code).append(")")) != std::string_view::npos) {
    key += '5';
    return;
  }
  code = code.substr(0, code.find('-'));
  const bool listed =
      context.nuc_patterns.find(std::string("\x1F" "5").append(code)) != std::string_view::npos;
  key += listed ? '6' : '9';
}

void append_reference(std::string& key, const FieldKeyContext& context, std::string_view tag,
                      std::string_view text) {
  key += first_char(tag);
  const std::size_t w = find_subfield(text, 'w');
  std::string_view rest = text;
  if (w == std::string_view::npos) {
    key += 'n';
  } else {
    key += text.substr(std::min(w + 2, text.size()), 1);
    if (w == 0) {
      rest = text.substr(std::min<std::size_t>(2, text.size()));
      if (const std::size_t next = rest.find(kDelimiter); next != std::string_view::npos)
        rest = rest.substr(next);
    } else {
      rest = text.substr(0, w);
    }
  }
  // A $5 past the start is left out.
  if (const std::size_t local = rest.find("\x1F" "5");
      local != std::string_view::npos && local > 0)
    rest = rest.substr(0, local);
  key += context.norm(context.owner, RemoveDelimiters(rest, ""));
}

void append_field_link(std::string& key, std::string_view tag, std::string_view text) {
  const std::size_t at = find_subfield(text, '8');
  std::string link = at == std::string_view::npos ? std::string("0")
                                                  : std::string(trimmed_subfield_at(text, at));
  const std::size_t dot = link.find('.');
  if (dot == std::string::npos) {
    if (link.size() < 3) link.insert(0, 3 - link.size(), '0');
    key += link;
    return;
  }
  // The whole number gets three digits, so 1 and 1.1 sort as 001 and 001.1.
  if (dot < 3) key.append(3 - dot, '0');
  key.append(link).append(tag);
}

// Where no rule holds the tag: the last rule's type, numbered as the last
// rule (one further for the other group); an emptied table gives type 0.
// False when the other group's table never held a rule.
bool rule_past_the_last(const FldOrderTable& table, FormatGroup group, int& number,
                        int& order_type) {
  if (group == FormatGroup::kOther && !table.ever_held_rule) return false;
  const int count = static_cast<int>(table.rules.size());
  order_type = table.rules.empty() ? 0 : table.rules.back().order_type;
  number = group == FormatGroup::kOther ? count + 1 : count;
  return true;
}

// rule_for_tag walking every rule, its bounds compared as numbers where it
// packed them and the tag is of three octets, else as text.
[[gnu::noinline]] bool rule_for_tag_by_walk(const FldOrderTable& table, FormatGroup group,
                                            std::string_view tag, int& number, int& order_type) {
  const auto it =
      tag.size() == 3
          ? std::ranges::find_if(table.rules,
                                 [tag, keyed = octets_number(tag.data())](const FldOrderRule& r) {
                                   return rule_holds_number(r, tag, keyed);
                                 })
          : std::ranges::find_if(
                table.rules, [tag](const FldOrderRule& r) { return rule_holds_by_text(r, tag); });
  if (it != table.rules.end()) {
    number = static_cast<int>(it - table.rules.begin()) + 1;
    order_type = it->order_type;
    return true;
  }
  return rule_past_the_last(table, group, number, order_type);
}

// The rule that keys a field of `tag` in `group`'s table: its number and
// order type, the first rule that holds the tag. Where none holds it, see
// rule_past_the_last; false when the other group's table never held a rule:
// its fields get an empty key. Every field keyed asks it: a tag of three
// octets is looked up in the rules whose bounds are packed, as nearly all
// are, with nothing else in the walk; a rule not packed sends it to the
// whole walk.
[[gnu::always_inline]] inline bool rule_for_tag(const FldOrderTable& table, FormatGroup group,
                                                std::string_view tag, int& number,
                                                int& order_type) {
  if (tag.size() == 3) {
    const std::uint32_t keyed = octets_number(tag.data());
    const FldOrderRule* const first = table.rules.data();
    const FldOrderRule* const end = first + table.rules.size();
    const FldOrderRule* rule = first;
    for (; rule != end && rule->packed; ++rule) {
      if (rule->begin_number <= keyed && keyed <= rule->end_number) {
        number = static_cast<int>(rule - first) + 1;
        order_type = rule->order_type;
        return true;
      }
    }
    if (rule == end) return rule_past_the_last(table, group, number, order_type);
  }
  return rule_for_tag_by_walk(table, group, tag, number, order_type);
}

// Whether a bound of the rule holds a letter: a rule written for tags with
// letters.
bool names_letter_tags(const FldOrderRule& rule) {
  return std::ranges::any_of(rule.begin_tag, IsAsciiLetter) || std::ranges::any_of(rule.end_tag, IsAsciiLetter);
}

// The rule with a letter in a bound that holds `tag`, the first in table
// order: its number, or 0 for none.
int rule_naming_letter_tag(const FldOrderTable& table, std::string_view tag) {
  for (std::size_t i = 0; i < table.rules.size(); ++i) {
    const FldOrderRule& rule = table.rules[i];
    if (names_letter_tags(rule) && rule_holds_by_text(rule, tag)) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

bool IsLocalInstitutionKey(const FieldOrderRules& rules, std::string_view order_key) {
  std::size_t number = 0;
  for (const char c : order_key.substr(0, 3)) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  const auto& authority = rules.table(FormatGroup::kAuthority).rules;
  return number >= 1 && number <= authority.size() &&
         authority[number - 1].order_type == kOrderLocalFirst;
}

bool PairedFieldOrder(const FieldOrderRules& rules, FormatGroup group) {
  return rules.paired[pairing_slot(group)] || rules.readied_paired[static_cast<std::size_t>(group)];
}

bool PairedFieldOrder(const FieldOrderRules& rules, std::string_view format_letter) {
  return PairedFieldOrder(rules, FormatGroupOf(format_letter));
}

void ClearFldOrder(FieldOrderRules& rules, std::string_view format_letter) {
  const FormatGroup group = FormatGroupOf(format_letter);
  rules.table(group).rules.clear();
  rules.readied_paired[static_cast<std::size_t>(group)] = false;
  if (group == FormatGroup::kOther) return;
  rules.paired[static_cast<std::size_t>(group)] = false;
  rules.paired_lc[static_cast<std::size_t>(group)] = false;
}

void SetFldOrder(FieldOrderRules& rules, std::string_view format_letter, std::string_view begin_tag,
                 std::string_view end_tag, int sort_method) {
  const FormatGroup group = FormatGroupOf(format_letter);
  if (sort_method == kOrderPaired || sort_method == kOrderPairedLc) {
    rules.paired[pairing_slot(group)] = true;
    if (sort_method == kOrderPairedLc) rules.paired_lc[pairing_slot(group)] = true;
    if (begin_tag == "880" && (end_tag == "880" || end_tag.empty())) return;
    append_rule(rules.table(group), begin_tag, end_tag, kOrderGeneric);
    return;
  }
  append_rule(rules.table(group), begin_tag, end_tag, sort_method);
}

namespace {

// Fills the group's table with its built-in order, the pairing of 880 fields
// aside; gives the letter the group's rules go by.
std::string_view FillBuiltInFldOrder(FieldOrderRules& rules, FormatGroup group) {
  std::span<const BuiltInRule> order;
  std::string_view letter;
  switch (group) {
    case FormatGroup::kAuthority: order = kAuthorityOrder; letter = "A"; break;
    case FormatGroup::kBibliographic: order = kBibliographicOrder; letter = "B"; break;
    case FormatGroup::kHoldings: order = kHoldingsOrder; letter = "H"; break;
    case FormatGroup::kOther: order = kOtherOrder; letter = "O"; break;
  }
  ClearFldOrder(rules, letter);
  for (const BuiltInRule& rule : order) SetFldOrder(rules, letter, rule.begin_tag, rule.end_tag, rule.order_type);
  return letter;
}

}  // namespace

void SetDefaultFldOrder(FieldOrderRules& rules, FormatGroup group) {
  const std::string_view letter = FillBuiltInFldOrder(rules, group);
  // The other group pairs through the holdings flag, which it reads.
  SetFldOrder(rules, group == FormatGroup::kOther ? "H" : letter, "880", "880", kOrderPaired);
}

void AppendGenericFldOrder(FldOrderTable& table) {
  if (!table.rules.empty() && table.rules.back().begin_tag == "001" &&
      table.rules.back().end_tag == "999")
    return;
  append_rule(table, "001", "999", kOrderGeneric);
}

int ParseFldOrderInstruction(std::string_view word) {
  const std::string upper = upper_ascii(word);
  for (const Keyword& k : kKeywords)
    if (k.word == upper) return k.order_type;
  return kOrderGeneric;
}

void LoadFldOrderFromFile(FieldOrderRules& rules, std::string_view format_letter,
                          std::string_view path) {
  ClearFldOrder(rules, format_letter);
  std::vector<std::string> lines = ReadInstructionSection(path, "ExtendedFieldOrder");
  const bool extended = !lines.empty();
  if (!extended) lines = ReadInstructionSection(path, "FieldOrder");
  for (const std::string& line : lines) {
    int equals = 0;
    if (!IsIniKeyLine(line, equals)) continue;
    std::string value = line.substr(static_cast<std::size_t>(equals));
    if (extended) {
      // "600-655 INDICATOR2": a range, a blank, an instruction word.
      std::string range;
      SplitAtDelimiter(value, range, " ");
      const bool one_tag = range.find('-') == std::string::npos;
      std::string begin_tag;
      SplitAtDelimiter(range, begin_tag, "-");
      const std::string end_tag = one_tag ? begin_tag : range;
      SetFldOrder(rules, format_letter, begin_tag, end_tag, ParseFldOrderInstruction(value));
      continue;
    }
    // "2=REFERENCE": the key's first character names a hundred of tags; the
    // control fields of the zero hundred always go by tag.
    const char hundred = line.front();
    if (hundred == '0') {
      SetFldOrder(rules, format_letter, "001", "009", kOrderByTag);
      SetFldOrder(rules, format_letter, "010", "099", ParseFldOrderInstruction(value));
    } else {
      SetFldOrder(rules, format_letter, std::string(1, hundred) + "00",
                  std::string(1, hundred) + "99", ParseFldOrderInstruction(value));
    }
  }
  SetFldOrder(rules, format_letter, "001", "999", kOrderGeneric);
}

void LoadOrderInstructions(FieldOrderRules& rules, SfdOrderTables& sfd_tables,
                           std::string_view folder) {
  struct Source {
    std::string_view letter;
    FormatGroup group;
    std::string_view file_name;
  };
  constexpr Source kSources[] = {
      {"B", FormatGroup::kBibliographic, kBibliographicInstructionFile},
      {"H", FormatGroup::kHoldings, kHoldingsInstructionFile},
      {"A", FormatGroup::kAuthority, kAuthorityInstructionFile},
  };
  for (const Source& source : kSources) {
    const std::string path = InstructionFilePath(folder, source.file_name);
    LoadFldOrderFromFile(rules, source.letter, path);
    LoadSfdOrderFromFile(TableOf(sfd_tables, source.group), path);
  }
}

void RestoreBuiltInFieldOrders(FieldOrderRules& rules) {
  for (const FormatGroup group :
       {FormatGroup::kAuthority, FormatGroup::kBibliographic, FormatGroup::kHoldings})
    SetDefaultFldOrder(rules, group);
}

bool PrepareFieldOrder(FieldOrderRules& rules, FormatGroup group) {
  FldOrderTable& table = rules.table(group);
  if (!table.rules.empty()) {
    AppendGenericFldOrder(table);
    return false;
  }
  // The pairing flag the caller set stands; the built-in order pairs this
  // group alone. Readying an other-group record must not pair the holdings
  // records read after it, nor a holdings record the other-group ones.
  const bool paired = rules.paired[pairing_slot(group)];
  FillBuiltInFldOrder(rules, group);
  rules.paired[pairing_slot(group)] = paired;
  rules.readied_paired[static_cast<std::size_t>(group)] = true;
  return true;
}

bool PrepareOrderTables(FieldOrderRules& rules, SfdOrderTables& sfd_tables, FormatGroup group) {
  bool built_in = PrepareFieldOrder(rules, group);
  SfdOrderTable& table = TableOf(sfd_tables, group);
  if (table.entries.empty()) {
    SetDefaultSfdOrder(table, group);
    built_in = true;
  } else {
    CompleteSfdOrderTable(table);
  }
  return built_in;
}

std::string FldOrderSortKey(const FieldKeyContext& context, int rule_number, int order_type,
                            std::string_view tag, std::string_view indicators,
                            std::string_view field_text) {
  if (order_type == kOrderAsAdded) return "*";  // the rule number is dropped too
  std::string key;
  append_three_digits(key, rule_number);
  if (keys_by_tag_alone(order_type)) {
    key += tag_part(order_type, tag, indicators);
    return key;
  }
  switch (order_type) {
    case kOrderByLcri:
      key += find_subfield(field_text, 't') != std::string_view::npos ? "7T" : "7 ";
      break;
    case kOrderBySecondIndicator: {
      const std::string_view second = second_char(indicators);
      if (second == " ")
        key += tag == "653" ? std::string(context.sorting_indicator_653) : std::string(1, '\xFF');
      else
        key += second;
      if (second == "7" || tag == "654") {
        if (const auto source = subfield_text(field_text, '2')) key += source_code_key(*source);
      }
      break;
    }
    case kOrderLocalFirst:
      key += tag;
      append_local_institution(key, context, field_text);
      break;
    case kOrderReference:
      append_reference(key, context, tag, field_text);
      break;
    case kOrderByFieldLink:
      append_field_link(key, tag, field_text);
      break;
    case kOrderRda33x: {
      const auto materials = subfield_text(field_text, '3');
      key += materials ? context.norm(context.owner, *materials) : std::string("*");
      key += tag;
      break;
    }
    case kOrderBySubfieldC: {
      const auto c = subfield_text(field_text, 'c');
      key += c ? std::string(*c) : std::string("00000000");
      break;
    }
    default:
      break;
  }
  return key;
}

std::size_t LinkageSubfieldAt(std::string_view field_text) {
  for (std::size_t at = find_linkage_marker(field_text, 0); at != std::string_view::npos;
       at = find_linkage_marker(field_text, at + 1)) {
    const std::string_view rest = field_text.substr(at + kLinkageMarker.size());
    if (!TrimBlanks(rest.substr(0, rest.find(kDelimiter))).empty()) return at;
  }
  return std::string_view::npos;
}

std::string_view LinkageText(std::string_view field_text, std::size_t at) {
  const std::string_view rest =
      TrimBlanks(field_text.substr(std::min(at + kLinkageMarker.size(), field_text.size())));
  return rest.substr(0, rest.find(kDelimiter));
}

std::string FldOrderKey(const FieldOrderRules& rules, const FieldKeyContext& context,
                        std::string_view format_letter, std::string_view tag,
                        std::string_view indicators, std::string_view field_text) {
  const FormatGroup group = FormatGroupOf(format_letter);
  std::string_view keyed_tag = tag;
  std::string_view keyed_indicators = indicators;
  std::string paired_indicators;
  std::string linkage;
  const std::size_t link = PairedFieldOrder(rules, group) ? LinkageSubfieldAt(field_text)
                                                         : std::string_view::npos;
  if (!field_text.empty() && link != std::string_view::npos) {
    if (link + 1 > kLastCountablePosition) throw MarcError(kErrOverflow, kErrorSource, "Overflow");
    const std::string_view linkage_text = LinkageText(field_text, link);
    std::string_view occurrence = linkage_text.substr(std::min<std::size_t>(3, linkage_text.size()));
    const bool is_880 = tag == "880";
    if (is_880) {
      // An 880 is keyed as the field it is linked to.
      keyed_tag = linkage_text.substr(0, 3);
      if (group == FormatGroup::kBibliographic &&
          rules.paired_lc[static_cast<std::size_t>(FormatGroup::kBibliographic)] &&
          keyed_tag.starts_with('6') && second_char(indicators) == "4") {
        paired_indicators = std::string(first_char(indicators)) + "0";
        keyed_indicators = paired_indicators;
      }
    }
    occurrence = occurrence.substr(0, occurrence.find(kDelimiter));
    if (!occurrence.empty()) {
      linkage = std::string(kLinkageMarker) + linkage_number(occurrence);
      // " G" after the number puts an 880 right after its partner.
      if (is_880) linkage += " G";
    }
  }

  const FldOrderTable& table = rules.table(group);
  YieldAsFieldKeyed(group);
  // The tag the rule is found for: the field's own, but for a tag with a
  // letter. As text such a tag can lie among tags of digits ("0A0" between
  // 001 and 399), but the rules of tags of digits, the built-in ones and the
  // catch-all among them, were not made for it: it is held by the first rule
  // with a letter in a bound that holds it. Held by none, a data field's is
  // keyed past every rule's key by the tag itself, so that such fields go
  // after every field of a tag of digits, in the order of their tags'
  // octets. A control field's ("00A") is ruled as the last control field of
  // digits, 009, and keyed by that rule with its own tag: it goes among the
  // control fields, which come before the data fields as MARCXML has them.
  std::string_view ruled_tag = keyed_tag;
  int number = 0;
  int order_type = 0;
  bool ruled = false;
  if (IsLetterTag(keyed_tag)) [[unlikely]] {
    number = rule_naming_letter_tag(table, keyed_tag);
    if (number > 0) {
      order_type = table.rules[static_cast<std::size_t>(number - 1)].order_type;
      ruled = true;
    } else if (!IsControlTag(keyed_tag)) {
      return std::string(1, kPastEveryRuleKey).append(keyed_tag).append(linkage);
    } else {
      ruled_tag = "009";
    }
  }
  if (!ruled) {
    // Until another order is set one rule keys every field "*": spare the walk.
    if (!table.rules.empty() && table.rules.front().order_type == kOrderAsAdded &&
        rule_holds(table.rules.front(), ruled_tag))
      return "*";
    ruled = rule_for_tag(table, group, ruled_tag, number, order_type);
  }
  std::string key;
  if (ruled) key = FldOrderSortKey(context, number, order_type, keyed_tag, keyed_indicators, field_text);
  if (key == "*") return key;
  return key.append(linkage);
}

void YieldAsFieldKeyed(FormatGroup group) {
  if (group == FormatGroup::kOther) util::YieldToEvents();
}

bool TagAloneRuleOf(const FieldOrderRules& rules, FormatGroup group, std::string_view tag,
                    TagAloneRule& rule) {
  // FldOrderKey without a link: the tag and indicators are keyed as they
  // are, and nothing follows the rule's key. A tag with a letter is ruled
  // otherwise: FldOrderKey keys it.
  if (IsLetterTag(tag)) return false;
  const FldOrderTable& table = rules.table(group);
  int number = 0;
  int order_type = 0;
  const bool ruled = rule_for_tag(table, group, tag, number, order_type);
  if (ruled && !keys_by_tag_alone(order_type)) return false;
  rule.number = number;
  rule.order_type = order_type;
  rule.ruled = ruled;
  return true;
}

bool TagAloneKeyRule(const FieldOrderRules& rules, std::string_view format_letter,
                     std::string_view tag, TagAloneRule& rule) {
  const FormatGroup group = FormatGroupOf(format_letter);
  if (!TagAloneRuleOf(rules, group, tag, rule)) return false;
  YieldAsFieldKeyed(group);
  return true;
}

const ReadTagKey& ReadKeyCache::Make(ReadTagKey& entry, std::uint32_t keyed, std::uint64_t version,
                                     const FieldOrderRules& rules, FormatGroup group,
                                     std::string_view tag) {
  entry = ReadTagKey{};
  entry.version = version;
  entry.tag = keyed;
  TagAloneRule rule;
  entry.tag_alone = TagAloneRuleOf(rules, group, tag, rule);
  if (!entry.tag_alone) return entry;
  // Without indicators the key is the rule's all but the first indicator
  // that a rule by the first indicator puts behind its number.
  std::string key;
  WriteTagAloneKey(rule, tag, "", key);
  entry.first_indicator = rule.ruled && rule.order_type == kOrderByFirstIndicator;
  entry.size = static_cast<std::uint8_t>(key.size());
  std::memcpy(entry.text, key.data(), key.size());
  return entry;
}

void WriteTagAloneKey(const TagAloneRule& rule, std::string_view tag, std::string_view indicators,
                      std::string& key) {
  if (!rule.ruled) {
    key.clear();
    return;
  }
  if (rule.order_type == kOrderAsAdded) {
    key.assign(1, '*');
    return;
  }
  // The rule's number and the part of the tag or indicators are written
  // over the key octet by octet. A slot taken again mostly holds a key of
  // that length already, which is not resized.
  const std::string_view part = tag_part(rule.order_type, tag, indicators);
  if (key.size() != 3 + part.size()) key.resize(3 + part.size());
  char* const out = key.data();
  write_three_digits(out, rule.number);
  // The part is a tag, an octet or nothing.
  switch (part.size()) {
    case 3:
      out[5] = part[2];
      [[fallthrough]];
    case 2:
      out[4] = part[1];
      [[fallthrough]];
    case 1:
      out[3] = part[0];
      [[fallthrough]];
    case 0:
      break;
    default:
      std::memcpy(out + 3, part.data(), part.size());
  }
}

bool FldOrderKeyWithoutLink(const FieldOrderRules& rules, std::string_view format_letter,
                            std::string_view tag, std::string_view indicators, std::string& key) {
  TagAloneRule rule;
  if (!TagAloneKeyRule(rules, format_letter, tag, rule)) return false;
  WriteTagAloneKey(rule, tag, indicators, key);
  return true;
}

std::string DescribeFldOrderTable(const FldOrderTable& table) {
  std::string lines;
  for (const FldOrderRule& rule : table.rules) {
    if (!lines.empty()) lines += "\r\n";
    std::string_view wording = kGenericWording;
    for (const Wording& w : kWordings)
      if (w.order_type == rule.order_type) wording = w.text;
    lines.append(rule.begin_tag).append("-").append(rule.end_tag).append(wording);
  }
  return lines;
}

std::string SummarizeFieldOrderInstructions(const FieldOrderRules& rules, std::string_view type) {
  if (type == "A") return DescribeFldOrderTable(rules.table(FormatGroup::kAuthority));
  if (type == "B") return DescribeFldOrderTable(rules.table(FormatGroup::kBibliographic));
  if (type == "H") return DescribeFldOrderTable(rules.table(FormatGroup::kHoldings));
  return "";
}

void IdentifySubfield6Pieces(std::string_view subfield6_text, std::string& tag,
                             std::string& sequence, std::string& suffix) {
  sequence.clear();
  tag = std::string(subfield6_text.substr(0, 3));
  std::string_view rest = subfield6_text.substr(std::min<std::size_t>(3, subfield6_text.size()));
  const std::size_t digit = rest.find_first_of("0123456789");
  rest = digit == std::string_view::npos ? std::string_view() : rest.substr(digit);
  const std::size_t end = std::min(rest.find_first_not_of("0123456789"), rest.size());
  sequence = std::string(rest.substr(0, end));
  if (sequence.size() < 2) sequence.insert(0, 2 - sequence.size(), '0');
  suffix = std::string(TrimBlanks(rest.substr(end)));
  if (!suffix.empty() && suffix.front() != '/') suffix.insert(0, 1, '/');
}

}  // namespace marc::recordstore
