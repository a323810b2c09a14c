// The record object's field order, subfield order, order checks and
// delimiter-aware text helpers: thin members over the order tables, whose
// work is done by the free functions of field_order, subfield_order,
// order_checks and delimited_text.

#include <memory>
#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/delimited_text.h"
#include "recordstore/field_order.h"
#include "recordstore/order_checks.h"
#include "recordstore/recordstore_internal.h"
#include "recordstore/subfield_order.h"

namespace marc {

using recordstore::FormatGroup;
using recordstore::FormatGroupOf;

// --- Field order ---

recordstore::FieldOrderRules& Utf8MarcRecordClass::ChangeFieldOrder() {
  // The way to the field order rules for the members that change them. What the key cache holds
  // was worked out under the rules as they stood, so it is forgotten before the rules are handed
  // out. A new member that changes the rules has to come through here too.
  if (read_keys_ == nullptr) {
    read_keys_ = std::make_unique<recordstore::ReadKeyCache>();
  } else {
    read_keys_->Forget();
  }
  return field_order_;
}

// Gives the three named field order groups a single rule from 000 to 999 that keeps fields as
// added, the very shape GroupKeysAsAdded looks for. Subfield orders get their defaults in all four
// groups.
void Utf8MarcRecordClass::InitOrderTables() {
  for (const char* letter : {"A", "B", "H"}) {
    recordstore::ClearFldOrder(ChangeFieldOrder(), letter);
    recordstore::SetFldOrder(ChangeFieldOrder(), letter, "000", "999", recordstore::kOrderAsAdded);
  }
  for (const FormatGroup group : {FormatGroup::kAuthority, FormatGroup::kBibliographic,
                                  FormatGroup::kHoldings, FormatGroup::kOther})
    recordstore::SetDefaultSfdOrder(recordstore::TableOf(sfd_order_, group), group);
  state_.order_tables_changed = true;
}

void Utf8MarcRecordClass::ClearFldOrder(std::string_view sMarcFormat) {
  // Once the record holds fields the call does nothing: those fields were placed by the rules in
  // force, and other rules would no longer agree with their places.
  if (table_.field_count != 0) return;
  state_.order_tables_changed = true;
  recordstore::ClearFldOrder(ChangeFieldOrder(), sMarcFormat);
}

void Utf8MarcRecordClass::SetFldOrder(std::string_view sMarcFormat, std::string_view sBeginTag,
                                      std::string_view sEndTag, int iSortMethod) {
  if (table_.field_count != 0) return;
  recordstore::SetFldOrder(ChangeFieldOrder(), sMarcFormat, sBeginTag, sEndTag, iSortMethod);
}

// Shared by the three public members below, which differ only in the group they pass.
void Utf8MarcRecordClass::SetDefaultFldOrder(FormatGroup group) {
  if (table_.field_count != 0) return;
  state_.order_tables_changed = true;
  recordstore::SetDefaultFldOrder(ChangeFieldOrder(), group);
}

void Utf8MarcRecordClass::SetDefaultFldOrderAuth() { SetDefaultFldOrder(FormatGroup::kAuthority); }
void Utf8MarcRecordClass::SetDefaultFldOrderBib() { SetDefaultFldOrder(FormatGroup::kBibliographic); }
void Utf8MarcRecordClass::SetDefaultFldOrderHold() { SetDefaultFldOrder(FormatGroup::kHoldings); }

// Gives the folder as stored, with its closing slash: after "cfg" is set, "cfg/" is read back.
std::string Utf8MarcRecordClass::FldOrderFolder() const { return fld_order_folder_; }

void Utf8MarcRecordClass::SetFldOrderFolder(std::string_view vNewValue) {
  if (table_.field_count != 0) return;
  std::string folder(vNewValue);
  // InstructionFilePath joins folder and file name without adding anything, so the slash has to be
  // part of the folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Compared after the slash is added, so "cfg" and "cfg/" count as the same folder. Setting the
  // same folder again does not read its files again.
  if (folder == fld_order_folder_) return;
  fld_order_folder_ = folder;
  state_.order_tables_changed = true;
  // The current subfield order may point into a table that the load below refills, so it is copied
  // out first.
  DetachCurrentSfdOrder();
  if (folder.empty()) {
    recordstore::RestoreBuiltInFieldOrders(ChangeFieldOrder());
  } else {
    recordstore::LoadOrderInstructions(ChangeFieldOrder(), sfd_order_, folder);
  }
}

void Utf8MarcRecordClass::IdentifySubfield6Pieces(std::string_view sIncomingSubfield6Text,
                                                  std::string& sReturnTag,
                                                  std::string& sReturnSequence,
                                                  std::string& sReturnSuffix) const {
  recordstore::IdentifySubfield6Pieces(sIncomingSubfield6Text, sReturnTag, sReturnSequence,
                                       sReturnSuffix);
}

std::string Utf8MarcRecordClass::FldOrderKey(std::string_view tag, std::string_view indicators,
                                             std::string_view field_text) {
  // Needed even when the key turns out to be "*": the subfield operations that follow rely on this
  // tag having been selected.
  SelectSfdOrderForTag(tag);
  // Until another order is set the one rule of each group keys every field
  // alike; this is the order key of nearly every field read.
  if (KeyedAsAdded(tag)) return "*";
  return RuleFldOrderKey(tag, indicators, field_text);
}

bool Utf8MarcRecordClass::KeyedAsAdded(std::string_view tag) const {
  return GroupKeysAsAdded() && TagKeyedAsAdded(tag);
}

// Recognizes the single catch-all rule that InitOrderTables sets, by looking at the first rule
// alone. The test for an empty list must stay ahead of the calls to front(). The other group does
// not qualify, so its fields go through RuleFldOrderKey.
bool Utf8MarcRecordClass::GroupKeysAsAdded() const {
  const FormatGroup group = FormatGroupOf(state_.record_format_letter);
  const recordstore::FldOrderTable& table = field_order_.table(group);
  return group != FormatGroup::kOther && !table.rules.empty() &&
         table.rules.front().order_type == recordstore::kOrderAsAdded &&
         recordstore::TagIs(table.rules.front().begin_tag, "000") &&
         recordstore::TagIs(table.rules.front().end_tag, "999");
}

std::string Utf8MarcRecordClass::RuleFldOrderKey(std::string_view tag, std::string_view indicators,
                                                 std::string_view field_text) {
  // Lets the free function normalize text without knowing this class: the lambda captures nothing,
  // and the object travels beside it as `owner`, to be cast back here. That pointer must therefore
  // be this object and nothing else.
  const recordstore::FieldKeyContext context{
      [](void* owner, std::string_view text) {
        return static_cast<Utf8MarcRecordClass*>(owner)->NormString(text, true, "V");
      },
      this, state_.options.nuc, state_.options.nuc_patterns,
      state_.options.sorting_indicator_for_653_field};
  return recordstore::FldOrderKey(field_order_, context, state_.record_format_letter, tag,
                                  indicators, field_text);
}

bool Utf8MarcRecordClass::PairedFieldOrderOfGroup() const {
  return recordstore::PairedFieldOrder(field_order_, state_.record_format_letter);
}

void Utf8MarcRecordClass::PrepareOrderTables() {
  // Settles the current subfield order before the tables it may point into are set up again.
  DetachCurrentSfdOrder();
  // Built-in tables set here are the preparation itself, not a change that
  // would call for preparing the group again.
  recordstore::PrepareOrderTables(ChangeFieldOrder(), sfd_order_,
                                  FormatGroupOf(state_.record_format_letter));
}

void Utf8MarcRecordClass::PrepareFldOrderForNewRecord() {
  const FormatGroup group = FormatGroupOf(state_.record_format_letter);
  // Unlike PrepareOrderTables above, a change made here is noted in order_tables_changed.
  if (recordstore::PrepareFieldOrder(ChangeFieldOrder(), group)) state_.order_tables_changed = true;
}

// Works on the current field, which must be the one the $5 belongs to. The code is the text up to
// the next delimiter, and the field is filed again only if the options name that code as one of
// their own.
void Utf8MarcRecordClass::PlaceAgainForLocalCode(std::string_view code_text) {
  std::string_view code = code_text;
  if (const std::size_t d = code.find(recordstore::kSubfieldDelimiter); d != std::string_view::npos)
    code = recordstore::TrimBlanks(code.substr(0, d));
  // The closing parenthesis is left out, so "ABC" is looked for as "(ABC" and may be followed by
  // anything in the list.
  std::string in_parentheses = "(";
  in_parentheses.append(code);
  // The literal is split because a hex escape takes in every hex digit that follows: written as
  // one, the 5 would become part of the escape.
  std::string pattern = "\x1F" "5";
  pattern.append(code);
  const bool own = state_.options.nuc.find(in_parentheses) != std::string::npos ||
                   state_.options.nuc_patterns.find(pattern) != std::string::npos;
  if (!own) return;
  // The field's key now depends on its $5: it is filed again, as it is, at
  // the place that key gives it, and splitting its text does not repeat
  // this.
  std::string tag, indicators, text;
  FldLoadInfo(tag, indicators, text);
  // A field the $5 took past what a field holds is not filed again: it
  // stays where it is, as a subfield added to any field that long does,
  // and the record's write says why it cannot be written.
  if (recordstore::EncodedFieldLength(indicators, text) > recordstore::kMaxFieldLength) return;
  // Worked out through FldOrderKey and not the rules directly, so that the subfield order for the
  // tag is selected as well.
  const std::string key = FldOrderKey(tag, indicators, text);
  FileCurrentFieldAgain(tag, indicators, text, key);
}

// --- Subfield order ---

void Utf8MarcRecordClass::ClearSfdOrder(std::string_view sMarcFormat) {
  // Must precede the clearing: the current field goes on using its entry, which from here on is a
  // copy outside the table. This member has no test for fields already present, so that case does
  // occur.
  DetachCurrentSfdOrder();
  state_.order_tables_changed = true;
  recordstore::ClearSfdOrderTable(recordstore::TableOf(sfd_order_, FormatGroupOf(sMarcFormat)));
}

void Utf8MarcRecordClass::SetSfdOrder(std::string_view sMarcFormat, std::string_view sTag,
                                      std::string_view sInstruction) {
  // An instruction that comes after the first field is ignored.
  if (table_.field_count != 0) return;
  DetachCurrentSfdOrder();
  recordstore::CompileSfdOrderPattern(recordstore::TableOf(sfd_order_, FormatGroupOf(sMarcFormat)),
                                      sTag, sInstruction);
}

// Counts the entries of the bibliographic table, whichever format the record has.
int Utf8MarcRecordClass::SfdMax() const {
  return static_cast<int>(
      recordstore::TableOf(sfd_order_, FormatGroup::kBibliographic).entries.size());
}

void Utf8MarcRecordClass::SelectSfdOrderInOtherTable(std::string_view tag, FormatGroup group) {
  // The entry itself is looked up only when a subfield operation asks for it.
  recordstore::SfdOrderTable& table = recordstore::TableOf(sfd_order_, group);
  // A table completed once stays complete until it changes.
  recordstore::CompleteSfdOrderTable(table);
  // Read after the table is completed, so that it describes the table the lookup will see.
  selected_sfd_order_generation_ = table.generation;
  selected_sfd_order_group_ = group;
  // The tag is copied because the view need not outlive this call, while the lookup may come much
  // later.
  selected_sfd_order_tag_.assign(tag);
  sfd_order_lookup_pending_ = true;
}

// Resolves a selection made earlier, at most once, and returns the same entry until another tag is
// selected. The reference may lead into a table, so it should not be held across a change of the
// subfield orders; DetachCurrentSfdOrder exists for the pointer kept here.
const recordstore::SfdOrderEntry& Utf8MarcRecordClass::LookUpCurrentSfdOrder() {
  if (sfd_order_lookup_pending_) {
    sfd_order_lookup_pending_ = false;
    recordstore::SfdOrderTable& table = recordstore::TableOf(sfd_order_, selected_sfd_order_group_);
    // The entry noted at the tag's position answers; fields of one tag in a
    // row find the same entry there.
    const recordstore::SfdOrderEntry* noted =
        recordstore::NotedSfdOrderEntry(table, selected_sfd_order_tag_);
    // An entry already noted for the tag saves the full selection, which is made only when there
    // is none.
    current_sfd_order_ =
        noted != nullptr ? noted : &recordstore::SelectSfdOrderEntry(table, selected_sfd_order_tag_);
  }
  // Answers while no entry has been selected at all. It is compiled on the first call and shared
  // by all record objects.
  static const recordstore::SfdOrderEntry kCatchAll = recordstore::CompileSfdOrderEntry(
      recordstore::kCatchAllSfdOrderTag, "{#abcdefghijklmnopqrstuvwxyz0123456789}");
  return current_sfd_order_ != nullptr ? *current_sfd_order_ : kCatchAll;
}

// Copies the current entry into the object and points at the copy, so that a table can be cleared,
// refilled or extended without taking the entry away. Call it before the table is touched, not
// after.
void Utf8MarcRecordClass::DetachCurrentSfdOrder() {
  CurrentSfdOrder();  // a pending selection sees the table as it was
  // With nothing selected there is nothing to save, and an entry already detached must not be
  // copied onto itself.
  if (current_sfd_order_ == nullptr || current_sfd_order_ == &detached_sfd_order_) return;
  detached_sfd_order_ = *current_sfd_order_;
  current_sfd_order_ = &detached_sfd_order_;
}

// --- Order checks ---

bool Utf8MarcRecordClass::TestFieldOrder() const { return state_.test_field_order; }
void Utf8MarcRecordClass::SetTestFieldOrder(bool vNewValue) { state_.test_field_order = vNewValue; }
bool Utf8MarcRecordClass::TestSubfieldOrder() const { return state_.test_subfield_order; }
void Utf8MarcRecordClass::SetTestSubfieldOrder(bool vNewValue) {
  state_.test_subfield_order = vNewValue;
}
bool Utf8MarcRecordClass::MakeNoChange() const { return state_.make_no_change; }
// Outweighs both order tests: with it set, MovesFieldsIntoPlace and MovesSubfieldsIntoPlace are
// false even when the tests are on.
void Utf8MarcRecordClass::SetMakeNoChange(bool vNewValue) { state_.make_no_change = vNewValue; }
bool Utf8MarcRecordClass::FldsOutOfOrder() const { return state_.flds_out_of_order; }
bool Utf8MarcRecordClass::SubfieldsOutOfOrder() const { return state_.subfields_out_of_order; }
std::string Utf8MarcRecordClass::FldsWithSfdsOutOfOrder() const {
  return state_.flds_with_sfds_out_of_order;
}
bool Utf8MarcRecordClass::MarcRecordModified() const { return state_.marc_record_modified; }
bool Utf8MarcRecordClass::FldOrderChanged() const { return state_.fld_order_changed; }
bool Utf8MarcRecordClass::SfdOrderChanged() const { return state_.sfd_order_changed; }

std::string Utf8MarcRecordClass::SummarizeFieldOrderInstructions(std::string_view sType) const {
  return recordstore::SummarizeFieldOrderInstructions(field_order_, sType);
}

// --- Delimiter-aware text helpers ---

std::string Utf8MarcRecordClass::AddSpacesAroundDelimiters(std::string_view sInputMarcString) const {
  // From here to the end the members use nothing of the record's state. They work on the text
  // passed in, which need not come from this record.
  return recordstore::AddSpacesAroundDelimiters(sInputMarcString);
}

std::string Utf8MarcRecordClass::RemoveSpacesAroundDelimiters(std::string_view sText) const {
  return recordstore::RemoveSpacesAroundDelimiters(sText);
}

std::string Utf8MarcRecordClass::RemoveSpaces(std::string_view sText) const {
  return recordstore::RemoveSpaces(sText);
}

std::string Utf8MarcRecordClass::RemoveDelimiters(std::string_view sMarcText,
                                                  std::string_view sDelimiterReplacement) const {
  return recordstore::RemoveDelimiters(sMarcText, sDelimiterReplacement);
}

// Answers in two ways, the returned int and the text put into `sReturnedSubfieldText`. The code is
// passed without its delimiter, "a" and not the delimiter followed by "a".
int Utf8MarcRecordClass::ExtractSubfield(std::string_view sOriginalField,
                                         std::string_view sSubfieldCodeWithoutDelimiter,
                                         std::string& sReturnedSubfieldText,
                                         int lStartingPosition) const {
  return recordstore::ExtractSubfield(sOriginalField, sSubfieldCodeWithoutDelimiter,
                                      sReturnedSubfieldText, lStartingPosition);
}

}  // namespace marc
