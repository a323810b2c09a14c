#pragma once

// Field order: one table of rules per format group, the built-in orders, the
// reading of order instruction files, and the order key of a field, which the
// field table compares as text to place a field among the others.
//
// A rule covers a range of tags and says how fields in it are keyed. The
// first rule whose range holds a tag applies; the rule's three-digit number
// comes first in the key, so fields keep the order of the rules.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "order_groups.h"
#include "record_types.h"
#include "subfield_order.h"

namespace marc::recordstore {

// Order types: what a rule adds to the key after its number.
inline constexpr int kOrderByLcri = 1;             // "7T" with a subfield t, else "7 "
inline constexpr int kOrderGeneric = 2;            // first character of the tag
inline constexpr int kOrderBySecondIndicator = 3;  // second indicator, then the $2 source
inline constexpr int kOrderLocalFirst = 4;         // tag, then "5", "6" or "9" by the $5
inline constexpr int kOrderReference = 5;          // reference kind and comparison form
inline constexpr int kOrderByTag = 6;              // the tag
inline constexpr int kOrderByFieldLink = 7;        // $8 link number, then the tag
inline constexpr int kOrderPaired = 8;             // pairs 880 fields; never stored
inline constexpr int kOrderAsAdded = 9;            // every key is "*"
inline constexpr int kOrderPairedLc = 10;          // pairs, LC style; never stored
inline constexpr int kOrderByFirstIndicator = 11;  // first indicator
inline constexpr int kOrderRda33x = 12;            // comparison form of $3, then the tag
inline constexpr int kOrderBySubfieldC = 13;       // $c, or "00000000"

// Rules per table at most; one more is refused with error 6.
inline constexpr std::size_t kMaxFldOrderRules = 32765;

struct FldOrderRule {
  FldOrderRule() = default;
  FldOrderRule(std::string begin, std::string end, int type);

  std::string begin_tag;
  std::string end_tag;
  int order_type = 0;
  // Bounds of three octets each, as nearly all are, packed once as numbers
  // of their octets, so that a tag of three octets is looked up by numbers.
  std::uint32_t begin_number = 0;
  std::uint32_t end_number = 0;
  bool packed = false;
  friend bool operator==(const FldOrderRule& a, const FldOrderRule& b) {
    return a.begin_tag == b.begin_tag && a.end_tag == b.end_tag && a.order_type == b.order_type;
  }
};

struct FldOrderTable {
  std::vector<FldOrderRule> rules;  // rule n is rules[n - 1]
  // The other group's table exists only from its first rule on; until then
  // its fields get an empty key.
  bool ever_held_rule = false;
};

// The field-order state of the record object: four tables and the pairing
// flags of the authority, bibliographic and holdings groups (the other group
// reads and sets the holdings flags).
struct FieldOrderRules {
  std::array<FldOrderTable, kFormatGroupCount> tables;
  std::array<bool, 3> paired{};     // PairedFieldOrder
  std::array<bool, 3> paired_lc{};  // PairedLcFieldOrder
  // The pairing of a built-in order that a group's empty table took when a
  // record of the group was readied; read by that group alone, so that
  // readying one group never changes how another pairs.
  std::array<bool, kFormatGroupCount> readied_paired{};

  FldOrderTable& table(FormatGroup g) { return tables[static_cast<std::size_t>(g)]; }
  const FldOrderTable& table(FormatGroup g) const { return tables[static_cast<std::size_t>(g)]; }
};

// What a key needs from the record object besides the rules.
struct FieldKeyContext {
  // Comparison form of a text (trimmed, scheme "V"): norm(owner, text).
  std::string (*norm)(void* owner, std::string_view text) = nullptr;
  void* owner = nullptr;
  std::string_view nuc;           // the institution's codes
  std::string_view nuc_patterns;  // delimiter "5" code, blank-separated
  std::string_view sorting_indicator_653 = "9";
};

// True when the authority rule that `order_key` was made by (the number in
// its first three characters) puts fields with a local $5 first.
bool IsLocalInstitutionKey(const FieldOrderRules& rules, std::string_view order_key);

// Whether records of `group` (of `format_letter`) pair 880 fields: the flag
// the group reads, or the pairing its table took when readied.
bool PairedFieldOrder(const FieldOrderRules& rules, FormatGroup group);
bool PairedFieldOrder(const FieldOrderRules& rules, std::string_view format_letter);

// Empties the table of the group of `format_letter` and clears the pairing it
// took when readied; for the authority, bibliographic and holdings groups
// also clears their pairing flags.
void ClearFldOrder(FieldOrderRules& rules, std::string_view format_letter);

// Appends the rule (`begin_tag`, `end_tag`, `sort_method`). 8 and 10 set the
// group's pairing flags instead (10 also the LC flag) and add the range in
// generic order unless it is 880 alone. Throws error 6 past kMaxFldOrderRules.
void SetFldOrder(FieldOrderRules& rules, std::string_view format_letter, std::string_view begin_tag,
                 std::string_view end_tag, int sort_method);

// Replaces the group's table by its built-in order and sets its pairing flag.
void SetDefaultFldOrder(FieldOrderRules& rules, FormatGroup group);

// Appends the catch-all rule 001-999 in generic order, unless the last rule
// already covers 001-999.
void AppendGenericFldOrder(FldOrderTable& table);

// The order type an instruction word names (upper-cased, not trimmed); a word
// that is no keyword gives generic order.
int ParseFldOrderInstruction(std::string_view word);

// Replaces the table of `format_letter` by the rules of the instruction file
// `path` (section "ExtendedFieldOrder", else "FieldOrder"), always followed by
// the catch-all rule. A missing file or section leaves the catch-all rule alone.
void LoadFldOrderFromFile(FieldOrderRules& rules, std::string_view format_letter,
                          std::string_view path);

// Reads the field and subfield orders of the bibliographic, holdings and
// authority groups from "bibsup.cfg", "holdsup.cfg" and "authsup.cfg" in
// `folder` (which ends in "/"). A file without a section leaves that order
// empty (field order: the catch-all rule alone).
void LoadOrderInstructions(FieldOrderRules& rules, SfdOrderTables& sfd_tables,
                           std::string_view folder);

// Back to the built-in field orders of the authority, bibliographic and
// holdings groups; the subfield orders stay as they are.
void RestoreBuiltInFieldOrders(FieldOrderRules& rules);

// Readies the tables of `group` for a record: an empty field-order table
// gets the built-in order, whose pairing of 880 fields holds for this group
// alone and leaves the flags alone, any other the catch-all rule; an empty
// subfield-order table gets the built-in patterns, any other is completed.
// True when a built-in order was set, which counts as a change of the tables.
bool PrepareOrderTables(FieldOrderRules& rules, SfdOrderTables& sfd_tables, FormatGroup group);

// The field-order part of PrepareOrderTables, for a new record.
bool PrepareFieldOrder(FieldOrderRules& rules, FormatGroup group);

// Where the field's linkage subfield starts in `field_text`: the delimiter of
// its first subfield 6 with text other than blanks, or npos. A subfield 6
// without such text is no linkage: one behind the first subfield is not
// stored, and so not written, and a field must be keyed and tagged the same
// when its written text is read again.
std::size_t LinkageSubfieldAt(std::string_view field_text);

// The link of the linkage subfield whose delimiter stands at `at` in
// `field_text` (or the text of any subfield there): its text past leading
// blanks, up to the next delimiter. A link shorter than a tag takes nothing
// from the subfield after it, whose code a reading may change.
std::string_view LinkageText(std::string_view field_text, std::size_t at);

// Writes the key `value` (not a view into `key`) over `key`. A key mostly
// takes the place of one at least as long, which the read of a record
// before left in the same slot: its octets are copied over and the rest is
// cut, without the library's assign.
inline void OverwriteKey(std::string& key, std::string_view value) {
  if (key.size() >= value.size()) {
    if (!value.empty()) std::memcpy(key.data(), value.data(), value.size());
    key.erase(value.size());
  } else {
    key.assign(value);
  }
}

// The key that rule `rule_number` of type `order_type` gives a field.
// Throws error 6 when a subfield it needs starts beyond octet 32,765.
std::string FldOrderSortKey(const FieldKeyContext& context, int rule_number, int order_type,
                            std::string_view tag, std::string_view indicators,
                            std::string_view field_text);

// Whether the as-added rule 000-999 keys a field of `tag` "*" whatever its
// text: a tag of three octets from "000" to "999" as text (compared as
// unsigned octets), but an 880, which a pairing keys by its link, and a tag
// with a letter ("0A0"), which FldOrderKey rules otherwise. Asked for every
// field decomposed, so it is inline.
inline bool TagKeyedAsAdded(std::string_view tag) {
  if (tag.size() != 3) return false;
  const std::uint32_t octets = static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2]));
  return octets >= 0x303030 && octets <= 0x393939 && octets != 0x383830 && !IsLetterTag(tag);
}

// FldOrderKey of a field whose text holds no delimiter followed by "6", and
// so no linkage subfield, written over `key`, when the rule that applies
// keys by the tag and indicators alone (yielding as FldOrderKey does).
// False, with `key` as it was and no yield, when the key needs the text or
// the tag holds a letter.
bool FldOrderKeyWithoutLink(const FieldOrderRules& rules, std::string_view format_letter,
                            std::string_view tag, std::string_view indicators, std::string& key);

// FldOrderKey yields once for every field of a record of the other group
// it keys; a key found another way yields so too.
void YieldAsFieldKeyed(FormatGroup group);

// FldOrderKeyWithoutLink in two steps: the rule, then the key it gives.
// (A read keeps each tag's key in a ReadKeyCache instead.) The rule that
// keys such a field: its number and order type, or none where the other
// group's table never held a rule (an empty key).
struct TagAloneRule {
  int number = 0;
  int order_type = 0;
  bool ruled = false;
};
// The rule, yielding as FldOrderKey does; false, with no yield, when the
// key needs the text or the tag holds a letter (FldOrderKey keys those).
bool TagAloneKeyRule(const FieldOrderRules& rules, std::string_view format_letter,
                     std::string_view tag, TagAloneRule& rule);
// The key that rule gives, written over `key`.
void WriteTagAloneKey(const TagAloneRule& rule, std::string_view tag, std::string_view indicators,
                      std::string& key);
// TagAloneKeyRule of a record of `group`, without the yield.
bool TagAloneRuleOf(const FieldOrderRules& rules, FormatGroup group, std::string_view tag,
                    TagAloneRule& rule);

// What the tag-alone rule of one tag gives the fields read of that tag: the
// key written for a field without indicators, which a field's first
// indicator follows under a rule by the first indicator. Kept in a
// ReadKeyCache.
struct ReadTagKey {
  std::uint64_t version = 0;  // the cache's when made; 0 for none
  std::uint32_t tag = 0;      // the tag's three octets and the format group
  bool tag_alone = false;     // false: the key needs the field's text
  bool first_indicator = false;
  std::uint8_t size = 0;
  char text[7] = {};
};

// The ReadTagKey of each tag lately read, by format group and tag. The rules
// change seldom while thousands of fields of a few tags are read: each tag
// is looked up in them once. Forget() must follow every change of the rules.
class ReadKeyCache {
 public:
  void Forget() { ++version_; }
  // The ReadTagKey of `tag`, of three octets, in `group`'s table of `rules`.
  const ReadTagKey& Find(const FieldOrderRules& rules, FormatGroup group, std::string_view tag) {
    const std::uint32_t keyed = static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16 |
                                static_cast<std::uint32_t>(group) << 24;
    ReadTagKey& entry = entries_[(keyed * 0x9E3779B1u) >> (32 - kEntryBits)];
    if (entry.version == version_ && entry.tag == keyed) return entry;
    return Make(entry, keyed, version_, rules, group, tag);
  }

 private:
  static constexpr int kEntryBits = 6;
  // Fills `entry` for the tag and gives it.
  static const ReadTagKey& Make(ReadTagKey& entry, std::uint32_t keyed, std::uint64_t version,
                                const FieldOrderRules& rules, FormatGroup group, std::string_view tag);
  std::array<ReadTagKey, std::size_t{1} << kEntryBits> entries_{};
  std::uint64_t version_ = 1;
};

// The key of a field read of `indicators` under `entry`, whose rule keys by
// the tag alone, written over `key`: the key WriteTagAloneKey writes.
inline void WriteReadTagKey(const ReadTagKey& entry, std::string_view indicators, std::string& key) {
  const bool indicator = entry.first_indicator && !indicators.empty();
  const std::size_t size = entry.size + (indicator ? 1u : 0u);
  // A slot taken again mostly holds a key of that length already.
  if (key.size() != size) key.resize(size);
  std::memcpy(key.data(), entry.text, entry.size);
  if (indicator) key[entry.size] = indicators.front();
}

// The order key of a field of a record of `format_letter`: the key of the rule
// that applies ("*" alone under the as-added rule), followed for a paired
// field with a subfield 6 by its linkage part: the delimiter, "6", the
// occurrence number in three digits ("00" for 0), and " G" for an 880. A tag
// with a letter is held only by a rule with a letter in a bound; held by
// none, a data field's key is "~" and the tag, above the key of every rule,
// and a control field's ("00A") is keyed by the rule of 009.
// Yields to the event queue once for a record of the other group.
std::string FldOrderKey(const FieldOrderRules& rules, const FieldKeyContext& context,
                        std::string_view format_letter, std::string_view tag,
                        std::string_view indicators, std::string_view field_text);

// The rules of `table` as lines "001-852 by tag", joined with CR LF.
std::string DescribeFldOrderTable(const FldOrderTable& table);

// DescribeFldOrderTable of the group named exactly "A", "B" or "H"; "" for
// any other text.
std::string SummarizeFieldOrderInstructions(const FieldOrderRules& rules, std::string_view type);

// The pieces of the text of a subfield 6: the linked tag (its first three
// characters), the occurrence number (at least two digits, "00" without
// digits) and the suffix (what follows the number, trimmed, behind "/").
void IdentifySubfield6Pieces(std::string_view subfield6_text, std::string& tag,
                             std::string& sequence, std::string& suffix);

}  // namespace marc::recordstore
