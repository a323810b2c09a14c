#pragma once

// The record object: one MARC record in memory with its field table, two
// cursors, order tables, options and character-set state. Every operation of
// the library on a record is a member of this one class; each group below is
// implemented in the folder its contents line names.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The installed headers include each other relative to themselves: so they
// find each other alike in the tree and installed, whatever the include
// path, and never a program's own header of the same name (util/...).
#include "../charobject/Utf8CharClass.h"
#include "../convert/convert_state.h"
#include "../util/marc_export.h"
#include "field_order.h"
#include "record_types.h"
#include "subfield_order.h"
#include "text_path.h"

namespace marc::charobject {
enum class NamedChar : std::uint8_t;
}
namespace marc::labels {
struct LabelSetting;
}

namespace marc {

class MARC_API Utf8MarcRecordClass {
  // Contents                                   Implemented in
  //   Construction and options                 recordstore/record_object.cpp
  //   Octet-string primitives                  recordstore/octet_string_members.cpp
  //   Comparison form of a string              recordstore/comparison_form.cpp
  //   Field table                              recordstore/field_table.cpp
  //   Field order: rules, keys, files          recordstore/order_members.cpp
  //   Subfield order: patterns, checks         recordstore/order_members.cpp
  //   NACO comparison form of a subfield       recordstore/character_members.cpp
  //   Institution codes and OCLC numbers       recordstore/institution_members.cpp
  //   Subfield model                           recordstore/subfield_model.cpp
  //   Subfield cursor                          recordstore/subfield_cursor.cpp
  //   Field cursor                             recordstore/field_cursor.cpp
  //   Adding fields                            recordstore/field_add.cpp
  //   Field access and editing                 recordstore/field_access.cpp
  //   ISO 2709 input and structure check       recordstore/iso2709_in.cpp
  //   ISO 2709 output                          recordstore/iso2709_out.cpp
  //   Character sets and record format         recordstore/charset_properties.cpp
  //   New records, leader and fixed fields     recordstore/leader_fixed_members.cpp
  //     The record's 008, for every member     recordstore/record_008.cpp
  //   Subfield shifting                        recordstore/subfield_shift.cpp
  //   Comparison forms of fields               recordstore/field_form_members.cpp
  //   Character tests, case, nonfiling         recordstore/character_members.cpp
  //   Inserting a bracketed 245 $h             recordstore/subfield_h_members.cpp
  //   Delimiter-aware text helpers             recordstore/order_members.cpp
  //   Order checks and summaries               recordstore/order_members.cpp
  //   Named characters (Marc<Name>)            charobject/record_named_characters.cpp
  //   Decomposition and substitution           decompose/
  //     Decomposition of a text                decompose/text_decomposition.cpp
  //     Plain letters, removal of diacritics   decompose/plain_letters.cpp
  //     Decomposition of records read          decompose/auto_decompose.cpp
  //   Character-set conversion                 convert/
  //   Cataloguing rules                        rules/
  //     Dissertation notes                     rules/thesis_note_members.cpp
  //     Heading and date sort keys             rules/sort_key_members.cpp
  //     Roman numerals, numbering patterns     rules/numbering_members.cpp
  //     Standard numbers                       rules/standard_number_members.cpp
  //     Series treatment and numbering keys    rules/series_members.cpp
  //   Display and text forms                   textforms/
  //     Hexadecimal, RTF, notations, code page textforms/textforms_members.cpp
  //     Field, subfield, record texts; printing textforms/record_text_members.cpp
  //   Character labels                         labels/label_members.cpp
  //   XML output                               xmlout/
  //
  // Every member that changes the record reads its text arguments as they
  // were when the call began: callers hand back what the accessors give,
  // and some give references and views into the record (FldTag, SfdCode,
  // SfdText) that an edit moves or overwrites.
 public:
  // Reads the options of "MarcRecordClass.INI" (section "Booleans") and sets
  // the character sets "U" and "U" and the normalization scheme "V".
  Utf8MarcRecordClass();
  ~Utf8MarcRecordClass();
  Utf8MarcRecordClass(const Utf8MarcRecordClass&) = delete;
  Utf8MarcRecordClass& operator=(const Utf8MarcRecordClass&) = delete;

  // --- Construction and options ---
  // The four saved options write "True" or "False" to the settings file at
  // every set, changed or not.
  bool RemoveDuplicateOclcNumbers() const;
  void SetRemoveDuplicateOclcNumbers(bool vNewValue);
  bool RemoveOclcAlphabeticPrefix() const;
  void SetRemoveOclcAlphabeticPrefix(bool vNewValue);
  bool OclcNumbersHaveLeadingZeroes() const;
  void SetOclcNumbersHaveLeadingZeroes(bool vNewValue);
  bool RdaReCast502Fields() const;
  void SetRdaReCast502Fields(bool vNewValue);
  bool RemoveDuplicative035Fields() const;
  void SetRemoveDuplicative035Fields(bool vNewValue);
  bool ForceInvalidIndicatorValues() const;
  void SetForceInvalidIndicatorValues(bool vNewValue);
  bool DisableUtf8Decomposition() const;
  void SetDisableUtf8Decomposition(bool vNewValue);
  bool PreserveLeadingNumericSubfields() const;
  void SetPreserveLeadingNumericSubfields(bool vNewValue);
  bool AustralianSubdivisionPractice() const;
  void SetAustralianSubdivisionPractice(bool vNewValue);
  bool IgnoreSfdOrder() const;
  void SetIgnoreSfdOrder(bool vNewValue);
  // Always one digit: trimmed, first character kept, "9" for anything else.
  std::string SortingIndicatorFor653Field() const;
  void SetSortingIndicatorFor653Field(std::string_view vNewValue);
  // A value set is held in comparison form.
  std::string NationalAuthorityInstitutions() const;
  void SetNationalAuthorityInstitutions(std::string_view vNewValue);
  // True when the automatic decomposition changed a field of the last read
  // (a field it would take past what ISO 2709 holds is left as it came).
  bool CharactersDecomposed() const;
  // Kept for callers; they do nothing and count nothing.
  void DisplayWithStack();
  int CountWithStack() const;

  // --- Octet-string primitives ---
  // SafeStuff counts octets; SafeMid, SafeRight, SafeLen, LengthInCharacters
  // and CLCL count UTF-8 characters while the output set is UTF-8.
  std::string SafeStuff(std::string_view sOriginalText, int lStartingPositionInOctets,
                        int iLengthToRemoveInOctets, std::string_view sReplacementText) const;
  int Rat(std::string_view sSourceString, std::string_view sStringToFind) const;
  int RatExtended(std::string_view sSourceString, std::string_view sStringToFind,
                  int ComparisonType) const;
  std::string SafeMid(std::string_view sSourceString, int lStart, int lLengthInCharacters = -1,
                      bool bStartIsGivenInUtf8CharactersNotOctets = false) const;
  std::string SafeRight(std::string_view sSourceString, int lLengthInCharacters) const;
  int SafeLen(std::string_view sString) const;
  int LengthInCharacters(std::string_view sString) const;
  int CLCL(std::string_view sString1, std::string_view sString2) const;
  int LesserNonZero(int lNumeral1, int lNumeral2) const;
  std::string ReplaceCharacters(std::string_view sIn, std::string_view sCharacterToRemove,
                                std::string_view sReplacementCharacter = "",
                                bool bReplaceMultipleSpacesWithSingle = false) const;
  std::string RemoveRepeatedCharacters(std::string_view sOriginalString,
                                       std::string_view sSingleCharToRemoveIfMultiple = " ") const;
  std::string RemoveLeadingCharacter(std::string_view sOriginalString,
                                     std::string_view sCharacterToRemove) const;
  std::string RemoveTrailingCharacter(std::string_view sOriginalString,
                                      std::string_view sCharacterToRemove) const;
  std::string LeftPad(std::string_view sIn, int iFinishedLengthInOctets,
                      std::string_view sPaddingCharacter = "0") const;
  std::string LeftPadNumber(int lIn, int iFinishedLengthInOctets,
                            std::string_view sPaddingCharacter = "0") const;
  std::string FindDateInString(std::string_view sText) const;

  // --- Comparison form of a string ---
  // The comparison form of a text in the output set: upper case, punctuation
  // blanked or dropped, diacritics dropped, blanks folded (and trimmed).
  std::string NormString(std::string_view sCharacterString, bool bTrim, std::string_view sScheme);
  // True for "TRUE", "YES", "Y", "T", "1" or "-1" in comparison form.
  bool IsTrue(std::string_view sInput);
  // Cuts from the front of the text the shortest part whose comparison form
  // equals that of `sTextToRemove`, then trims blanks (and, asked, further
  // characters whose form is empty). False, text unchanged, when there is no
  // such part or the output set is not UTF-8.
  bool RemoveTextFromFront(std::string_view sTextToRemove, std::string& sTextFromWhichToRemove,
                           bool bRemoveAdditionalNulls);

  // --- Field table ---
  // A trace of the links of the slots whose tag occurs in `sTagList` (all
  // when ""), written to the debug log when MARC_DUMP_ARRAY is set.
  void DumpArray(std::string_view sTagList, bool bIncludeSubfieldDetails) const;

  // --- Subfield model ---
  // Adds a subfield to the current field; error 9 without a current field.
  void SfdAdd(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  // Replaces code and text of the current subfield and rebuilds the field; a
  // code that is not one octet, or a structural character, changes nothing.
  // A field that would pass 9,999 octets is left as it was, the reason in
  // IsMarcErrorText ("Field could not be changed: ...", see there); so with
  // SetSfdText, SetSfdCode, SetFldTag, the indicator setters, SetFldText,
  // FldChange and FldReset.
  void SfdChange(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  // "" without a current subfield, or right after SfdMoveTop. Code and text
  // are given as held (the text as a view): both stay good until the record
  // changes.
  const std::string& SfdCode() const;
  void SetSfdCode(std::string_view vNewValue);
  std::string_view SfdText() const;
  // A value beginning with the delimiter gives code and text.
  void SetSfdText(std::string_view vNewValue);
  // Comparison forms of the current subfield; "" without one.
  std::string SfdNorm();
  std::string SfdNormNaco();
  void SfdDelete(bool bConsider245HPunctuation);
  void SfdUndelete();
  // True without a current subfield.
  bool SfdDeleted() const;
  bool SfdBoolean1() const;
  void SetSfdBoolean1(bool vNewValue);
  bool Sfdboolean2() const;
  void SetSfdboolean2(bool vNewValue);
  // The delimiter and the first octet of the code.
  std::string SfdDelim(std::string_view sSubfieldCode) const;
  // Delimiter, code and text; "" for an empty code or text. Trims the code
  // and cuts it to one octet in place.
  std::string SfdMake(std::string& sSubfieldCode, std::string& sSubfieldText) const;
  // Store a subfield behind or in front of the current one; nothing for a
  // control field, an empty code or an empty text (an 853 $a excepted
  // behind). Error 9 without a current field or, when the field has
  // subfields, without a current subfield.
  void SfdInsertAfter(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  void SfdInsertBefore(std::string_view sSubfieldCode, std::string_view sSubfieldText);

  // --- Subfield cursor ---
  int SfdPointer() const;
  // An index out of range, or no current field, gives -1.
  void SetSfdPointer(int vNewValue);
  bool SfdWasFound() const;
  bool SfdMoveFirst();
  bool SfdMoveLast();
  bool SfdMoveNext();
  bool SfdMovePrev();
  bool SfdMoveTop();
  bool SfdMoveBottom();
  // Finds by a list of codes and a prefix of the comparison form; empty
  // arguments go on with the remembered list.
  bool SfdFindFirst(std::string_view sSubfieldCode, std::string_view sNormalizedSubfieldText);
  bool SfdFindNext(std::string_view sSubfieldCode, std::string_view sNormalizedSubfieldText);
  bool SfdFindLast(std::string_view sSubfieldCode, std::string_view sNormalizedSubfieldText);
  bool Sfdfindprev(std::string_view sSubfieldCode, std::string_view sNormalizedSubfieldText);
  // Whether such a subfield exists; the cursor stays.
  bool SfdTestFirst(std::string_view sSubfieldCode);
  bool SfdTestNext(std::string_view sSubfieldCode);
  bool SfdTestPrev(std::string_view sSubfieldCode);

  // --- Field cursor ---
  bool FldMoveFirst(bool bSkipDeletedFields);
  bool FldMoveNext(bool bSkipDeletedFields);
  bool FldMovePrev(bool bSkipDeletedFields);
  bool FldMoveLast(bool bSkipDeletedFields);
  // On the first (last) undeleted field, marked before (after) it.
  bool FldMoveTop();
  bool FldMoveBottom();
  int FldPointer() const;
  // An index out of range gives -1 and leaves the subfield cursor alone.
  void SetFldPointer(int vNewValue);
  bool FldWasFound() const;
  // True when an item of the blank-separated list matches the tag; "X"
  // on either side matches any character, a short item every tag it begins.
  bool TagCompare(std::string_view sTagWantedOrListOfTags, std::string_view sComparisonTag,
                  int iTagWantedLength) const;
  // Finds by a tag list and a prefix of the field's comparison form; an
  // empty tag list goes on with the remembered one.
  bool FldFindFirst(std::string_view sTagToFind, std::string_view sNormalizedFieldText);
  bool FldFindNext(std::string_view sTagToFind, std::string_view sNormalizedFieldText);
  bool FldFindLast(std::string_view sTagToFind, std::string_view sNormalizedFieldText);
  bool FldFindPrev(std::string_view sTagToFind, std::string_view sNormalizedFieldText);
  // Whether such a field exists; the cursor stays.
  bool FldTestFirst(std::string_view sTag);
  bool FldTestNext(std::string_view sTag);
  bool FldTestPrev(std::string_view sTag);
  bool FldTestLast(std::string_view sTag);
  // Tag of the neighbour by the links, deleted or not; "" for none.
  std::string FldNextTag() const;
  std::string FldPrevTag() const;

  // --- Adding fields ---
  // Adds a field at its place by order key and makes it current. Nothing for
  // a tag that is not three ASCII letters or digits, an indicator that is not
  // an ASCII graphic character or a blank, or a field longer than ISO 2709
  // allows, which IsMarcErrorText then says ("Field could not be added:
  // ...", see there); a second 008 changes the live one (a deleted
  // 008, or one without text, is none: another 008 is then added). An 008
  // is cut or filled with blanks to the length of the record's format, and
  // begins with no subfield delimiter (see ChangeFixedField); one whose link
  // names the 008 is added as an 880.
  // Where the table holds 32767 slots the field takes that of a copy a move
  // left (see FldChange); error 6 when none is left.
  void FldAdd(std::string_view sNewTag, std::string_view sNewIndicators,
              std::string_view sNewFieldText, bool bForceToFirstPosition);
  // Right after (before) the current field when the order keys allow it,
  // otherwise as FldAdd; refused alike.
  void FldInsertAfter(std::string_view sNewTag, std::string_view sNewInd,
                      std::string_view sNewFieldText);
  void FldInsertBefore(std::string_view sNewTag, std::string_view sNewInd,
                       std::string_view sNewFieldText);
  void FldAddGeneric(std::string_view sNewTag, std::string_view sNewIndicators,
                     std::string_view sNewFieldText, int iForceTagLength);

  // --- Field access and editing ---
  // Getters give "" (False) without a current field, FldDeleted error 9.
  // A change of tag, indicators or text stores the field alike in its slot
  // or filed again where its new order key puts it: the indicators as
  // given (an indicator that is not an ASCII graphic character or a blank
  // is refused, with the reason in IsMarcErrorText, as a tag no read
  // keeps), an 008 at the length of the record's format, a deleted field
  // still deleted. A change to the tag, indicators and text the field has is
  // no edit taken (IsMarcErrorText), also where the rebuild drops the
  // field's deleted subfields, which its text leaves out. Filed again, the
  // field takes a new slot and leaves a deleted copy in its own, out of
  // record order: no walk comes to it, no placement counts it, a step from
  // it goes on where the field stood, and FldUndelete leaves it deleted.
  // Where the table holds 32767 slots the field is filed again in its own
  // and leaves none; the same edits give the same record either way.
  // The tag as held: the reference stays good until the record changes.
  const std::string& FldTag() const;
  void SetFldTag(std::string_view vNewValue);
  // The indicators as held, "" for a control field: the reference stays good
  // until the record changes.
  const std::string& FldInd() const;
  void SetFldInd(std::string_view vNewValue);
  std::string FldInd1() const;
  void SetFldInd1(std::string_view vNewValue);
  std::string FldInd2() const;
  void SetFldInd2(std::string_view vNewValue);
  // Delimiter, code and text of every undeleted subfield; a control field's
  // bare text.
  std::string FldText() const;
  // An empty value deletes every subfield and keeps the field. A data
  // field's value without a leading delimiter gets "$a" in front; so does a
  // data field's text from SetFldTag or FldChange, unless only blanks stand
  // before its first delimiter.
  void SetFldText(std::string_view vNewValue);
  std::string FldTextWithOnlyCertainSubfields(std::string_view sSubfieldsToInclude,
                                              std::string_view sSubfieldsToExclude) const;
  void FldGetInfo(std::string& sTag, std::string& sIndicators, std::string& sField) const;
  void FldLoadInfo(std::string& sTag, std::string& sIndicators, std::string& sField) const;
  bool FldIsControl() const;
  bool FldChanged() const;
  void SetFldChanged(bool vNewValue);
  bool FldBoolean1() const;
  void SetFldBoolean1(bool vNewValue);
  bool FldBoolean2() const;
  void SetFldBoolean2(bool vNewValue);
  bool FldDeleted() const;
  void FldDelete();
  void FldUndelete();
  void FldChange(std::string_view sTag, std::string_view sIndicators, std::string_view sField);
  // As FldChange, with error 9 when there is no current field.
  void FldReset(std::string_view sTag, std::string_view sIndicators, std::string_view sField);
  void FldChangedClearAll();
  // Swap with the neighbour when both have the same order key.
  void FldShiftUp();
  void FldShiftDown();

  // --- Field order: rules, keys, files ---
  // The order tables change only while the record holds no fields; at any
  // other time these do nothing. Letters: "A" authority; "B", "D", "F", "M",
  // "P", "S", "U" bibliographic; "H" holdings; any other the other group.
  // Empties the group's field-order table (and its pairing flags).
  void ClearFldOrder(std::string_view sMarcFormat);
  // Appends a rule: tags from `sBeginTag` to `sEndTag` keyed by
  // `iSortMethod`; 8 and 10 pair 880 fields with their partners instead.
  // Error 6 beyond 32,765 rules.
  void SetFldOrder(std::string_view sMarcFormat, std::string_view sBeginTag,
                   std::string_view sEndTag, int iSortMethod);
  // The built-in orders of the authority, bibliographic and holdings groups.
  void SetDefaultFldOrderAuth();
  void SetDefaultFldOrderBib();
  void SetDefaultFldOrderHold();
  // The folder of "bibsup.cfg", "holdsup.cfg" and "authsup.cfg", ending in
  // "/"; "" while the built-in orders are in force.
  std::string FldOrderFolder() const;
  // A new folder reads the three files' field and subfield orders; "" goes
  // back to the built-in field orders. The same folder again does nothing.
  void SetFldOrderFolder(std::string_view vNewValue);
  // Linked tag, occurrence number (at least two digits) and suffix (behind
  // "/") of the text of a subfield 6: "245-01/(N" gives 245, 01 and /(N.
  void IdentifySubfield6Pieces(std::string_view sIncomingSubfield6Text, std::string& sReturnTag,
                               std::string& sReturnSequence, std::string& sReturnSuffix) const;

  // --- Subfield order: patterns, checks ---
  // Empties the group's subfield-order table, with or without fields held;
  // its tags are then free until it is filled again.
  void ClearSfdOrder(std::string_view sMarcFormat);
  // Sets the pattern of a tag, replacing the tag's earlier one; only while
  // the record holds no fields.
  void SetSfdOrder(std::string_view sMarcFormat, std::string_view sTag,
                   std::string_view sInstruction);
  // Entries of the bibliographic table, the catch-all one included once a
  // bibliographic field has selected one.
  int SfdMax() const;

  // --- Subfield shifting ---
  // Swap the current subfield with its predecessor (successor), then move it
  // on while the subfield order asks for it. Nothing without a current
  // subfield or without that neighbour.
  void SfdShiftLeft();
  void SfdShiftRight();

  // --- Delimiter-aware text helpers ---
  // Positions count octets whatever the output set.
  std::string AddSpacesAroundDelimiters(std::string_view sInputMarcString) const;
  // Error 6 beyond 32,767 octets.
  std::string RemoveSpacesAroundDelimiters(std::string_view sText) const;
  // Error 6 for a blank beyond octet 32,767.
  std::string RemoveSpaces(std::string_view sText) const;
  // "" or " ": each delimiter and its code become a blank; any other
  // replacement stands for the delimiter and the codes stay.
  std::string RemoveDelimiters(std::string_view sMarcText,
                               std::string_view sDelimiterReplacement) const;
  // The position of the subfield's text, 0 when not found; error 5 for a
  // start below 1.
  int ExtractSubfield(std::string_view sOriginalField, std::string_view sSubfieldCodeWithoutDelimiter,
                      std::string& sReturnedSubfieldText, int lStartingPosition) const;

  // --- Order checks and summaries ---
  // Switches: a field or subfield added out of order is moved into place
  // while its test switch is on and MakeNoChange off; otherwise it is
  // only reported.
  bool TestFieldOrder() const;
  void SetTestFieldOrder(bool vNewValue);
  bool TestSubfieldOrder() const;
  void SetTestSubfieldOrder(bool vNewValue);
  bool MakeNoChange() const;
  void SetMakeNoChange(bool vNewValue);
  // Results, cleared when a record is read.
  bool FldsOutOfOrder() const;
  bool SubfieldsOutOfOrder() const;
  // Tags of the fields whose subfields were out of order, each behind a blank.
  std::string FldsWithSfdsOutOfOrder() const;
  bool MarcRecordModified() const;
  bool FldOrderChanged() const;
  bool SfdOrderChanged() const;
  // The field-order rules of "A", "B" or "H" as lines ("001-852 by tag")
  // joined with CR LF; "" for any other letter.
  std::string SummarizeFieldOrderInstructions(std::string_view sType) const;

  // --- ISO 2709 input and structure check ---
  // The text last assigned, "" after an empty or refused one.
  std::string MarcRecordIn() const;
  // Reads a record. A refused one leaves no fields and no record texts, the
  // reason in IsMarcErrorText, and the first 24 octets of the text as the
  // leader, which alone gives MarcRecordFormat and IsAuthority; the
  // character sets, Fld008Length and MarcRecordTranslated stay as they were.
  // A record taken can be written: one that filing or the translation into
  // the output set would take past what ISO 2709 holds is refused.
  void SetMarcRecordIn(std::string_view sMarcRecord);
  bool IsMarc(std::string_view sSuspect);
  // Why the last read (or IsMarc), change of set or write was refused, or
  // why the last edit was: "Field could not be changed: " or "Field could
  // not be added: " and the reason (a field past 9,999 octets, a tag that is
  // not three ASCII letters or digits, a second 008, an 008 that would
  // begin with a subfield delimiter or link to itself). An edit's reason stays until the
  // next edit that is taken (a change of a field, a subfield, the leader or
  // the 008 through any public member that makes one; setting a flag or
  // moving a cursor is none), a write that succeeds, or a read; an edit
  // refused, or one that changes nothing, leaves it there, but for one
  // refused with a reason of its own, which says that one. A write's
  // reason goes only with a write that succeeds, or a read. "" when nothing
  // was refused.
  std::string IsMarcErrorText() const;
  // What the last read could not keep of the record as it came, a line for
  // each field it did not keep and each text it cut off, naming the field
  // and the text lost; the lines joined with CR LF. "" when it kept all of
  // it, and after a refused read or an empty one. A record read with
  // losses is taken (IsMarcErrorText stays ""); edits leave this as it is.
  std::string MarcRecordInLosses() const;
  std::string Directory() const;
  // The directory entry the current field was read from; "" otherwise.
  std::string FldDirectory() const;

  // --- ISO 2709 output ---
  // The record from the live fields; "" when it has none, or when it cannot
  // be written (a field over 9,999 octets, a record over 99,999), which
  // IsMarcErrorText then says ("Record could not be written: ..." until a
  // write succeeds).
  std::string MarcRecordOut();

  // --- Character sets and record format ---
  // The set the record read last came in: under "U", "U" for a record whose
  // leader/09 is "a" or whose octets are well-formed UTF-8 with a character
  // of several octets, else the guessed 8-bit set; the declared set before
  // any read.
  std::string CharacterSetIn() const;
  // "V", "O", "M", "U" or "L" (first character, as given); error 380 else.
  void SetCharacterSetIn(std::string_view vNewValue);
  std::string CharacterSetOut() const;
  // "V", "O", "M", "L", "U" ("ULC" for the LC flag), "Y" as "M"; error 380
  // else. Translates a record held when the letter changes; a translation
  // that would make a field or the record longer than ISO 2709 holds is
  // refused, the record and the set as they were, the reason in
  // IsMarcErrorText.
  void SetCharacterSetOut(std::string_view vNewValue);
  // Leader/09 of the record read last as it came (also where it was read as
  // UTF-8 without saying so); one blank after an empty or refused read.
  std::string CharacterEncodingScheme() const;
  std::string NormalizationScheme() const;
  // "P" or "V" (trimmed, any case); error 380 else, value kept.
  void SetNormalizationScheme(std::string_view vNewValue);
  std::string MarcRecordFormat() const;
  bool MarcRecordTranslated() const;
  bool IsAuthority() const;
  // Letter of the 8-bit set the octets suggest, with the illegal octets;
  // "U" only for a leader/09 of "a" (a read takes well-formed UTF-8 as UTF-8
  // before it guesses).
  std::string CharacterizeCharacterSet(std::string_view sMarcRecord) const;
  std::string SetFormatCode(std::string_view sMarcLeader) const;
  bool SerialBibliographicRecord(std::string_view sLeader) const;
  bool NationalAuthorityRecord(std::string& sReturnedAuthorityStandardNumber);

  // --- NACO comparison form of a subfield ---
  // The comparison form, keeping in heading fields of UTF-8 records under the
  // scheme "P" the first comma of $a and the hyphens of an open date in the
  // $d of a personal name. Always trimmed in the end.
  std::string NormStringNaco(std::string_view sCharacterString, bool bTrim,
                             std::string_view sScheme, std::string_view sRecordFormat,
                             std::string_view sTag, std::string_view sSfdCode);

  // --- Institution codes and OCLC numbers ---
  // The institution's own codes, blank-separated; "" at start.
  std::string Nuc() const;
  // Trimmed, blanks folded; the "$5" patterns follow the codes (none when
  // the value is empty).
  void SetNuc(std::string_view vNewValue);

  // --- New records and default 008 ---
  // The default leader with the type, level and coding scheme, an 005 and
  // the default 008 of the format, both from one reading of the clock.
  void NewRecord(std::string_view sRecordType, std::string_view sBibliographicLevel);
  // The template of a format letter behind the date (a supplied six-octet
  // date, else today's); "" for a letter without a template.
  std::string Default008(std::string_view sSingleCharacterMarcFormatCode,
                         std::string_view sSuppliedDateOfCreation) const;

  // --- Leader and 008 values (positions 0-based) ---
  std::string Leader() const;
  // Fewer than 24 octets: ignored. Otherwise the positions with effects go
  // through ChangeLeaderValue, then the value is stored whole.
  void SetLeader(std::string_view vNewValue);
  // "" outside leader/00-23; error 5 for a negative position or length.
  std::string GetLeaderValue(int MarcLeaderPosition, int MarcLeaderLength) const;
  // Nothing outside the 24 octets or for a type of record outside the group
  // of the current one. Leader/09 switches the output set; leader/06 and
  // /07 derive the format letter again.
  void ChangeLeaderValue(int iStartingPosition, std::string_view sNewLeaderValue);
  // "" without an 008 (a deleted one is none) or outside 008/00-39.
  std::string Get008Value(int Marc008Position, int Marc008Length) const;
  // Overwrites the 008 from `iStartingPosition`, a short 008 padded with
  // blanks up to it; nothing without an 008, for an empty value or a
  // negative position. Refused with the reason in IsMarcErrorText while the
  // 008 is deleted, and for a value that reaches past the length of the
  // record's 008 (40 octets, 32 in a holdings record, 15 in a
  // community-information record, 14 in a classification record), which
  // the record read again would not hold, or that would put a subfield
  // delimiter into it (see ChangeFixedField).
  void Change008Value(int iStartingPosition, std::string_view sNew008Value);
  // Length of the 008 of the last record read that had one, as read.
  int Fld008Length() const;

  // --- Fixed-field positions of the current 006, 007, 008 ---
  // "" when the current field is none of them; error 5 for a negative
  // position or length, error 9 for such a field without its text.
  std::string GetFixedField(int iMarcStartingPosition, int iLength) const;
  // An empty field first gets its default content; the value is fitted to
  // `iLength` octets, so the field keeps its length. On the record's 008 a
  // range past its length is refused with the reason, as by Change008Value.
  // On any 008, so is a value that would make it begin with a subfield
  // delimiter or hold a link naming the 008: the record read again would
  // drop the delimiter with the octet behind it, or file the 008 as an 880.
  // So with every member that gives an 008 text: SfdAdd, SetFldText, FldChange, FldReset,
  // SetFldTag, FldAdd, FldInsertAfter and FldInsertBefore, but for the
  // subfield starts in front that a control field's text given whole loses.
  void ChangeFixedField(int iMarcStartingPosition, int iLength, std::string_view sNewValue);

  // --- Comparison forms of fields ---
  // The form of a field under "V" (taking-part subfields joined by blanks),
  // "P" or "Q" (delimiter, code and NACO form of each).
  std::string NormalizeWholeField(std::string_view sNormalizationScheme,
                                  std::string_view sMarcFormat, std::string_view sTag,
                                  std::string_view sIndicators, std::string_view sInputText,
                                  std::string& sReturnedSubfieldsOfInterestButNotNormalized);
  std::string ListSubfieldsForNormalization(std::string_view sFormat, std::string_view sTag) const;
  // Forms of the current field; "" without one.
  std::string FldNorm();
  std::string FldNormNaco();
  std::string FldNormNacoAlmost();
  // The taking-part subfields of the current field as they stand.
  std::string FldTextNormalizable() const;
  void FldLoadInfoNormalizable(std::string& sTag, std::string& sIndicators,
                               std::string& sField) const;

  // --- Character tests and case ---
  // By the general category in UTF-8, by the octet in the 8-bit sets. A
  // delimiter and its code never change case.
  std::string CharCategory(std::string_view sChar) const;
  // `iReturnValue` receives the digit's value unless it holds -99.
  bool CharIsNumeric(std::string_view sInChar, int& iReturnValue) const;
  bool CharIsAlpha(std::string_view sInChar) const;
  bool CharIsUpper(std::string_view sInChar) const;
  bool CharIsLower(std::string_view sInChar) const;
  bool StringIsNumeric(std::string_view sInString,
                       std::string_view sAdditionalAllowedCharacters) const;
  std::string LastNondiacriticCharacter(std::string_view sMarcString) const;
  std::string SafeUCase(std::string_view sSourceString) const;
  std::string SafeLCase(std::string_view sSourceString) const;
  std::string UCaseFirstWord(std::string_view sString, bool bUppercaseAtHyphens) const;
  std::string LCaseFirstWord(std::string_view sString) const;

  // --- Nonfiling characters ---
  // The field text without its nonfiling characters (marked zones, else the
  // indicator's count after the first $a); the indicator becomes "0".
  std::string RemoveNonfilingCharacters(std::string_view sRecordType, std::string_view sTag,
                                        std::string& sIndicators, std::string_view sField,
                                        bool bUppercaseFirstWord) const;
  bool RemoveNonfilingZone(std::string& sTextIn) const;

  // --- Inserting a bracketed 245 $h ---
  // Nothing without a current field, when it has an undeleted $h, or when
  // no subfield precedes the place of the $h.
  void FldInsertSubfieldH(std::string_view sSubfieldHText);

  // --- Named characters (Marc<Name>) ---
  // Each gives the character in the output set: its UTF-8 octets while the
  // output is UTF-8, its MARC-8 octets otherwise ("" for the directional
  // marks, which MARC-8 lacks). Delimiter, terminators, fill and the non-sort
  // marks are the same octets in every set; MarcEscape is 0x1B.
  std::string MarcUmlaut() const;
  std::string MarcCircumflex() const;
  std::string MarcHacek() const;
  std::string MarcOEUpper() const;
  std::string MarcAEUpper() const;
  std::string MarcGrave() const;
  std::string MarcMiagkiiZnak() const;
  std::string MarcTverdiiZnak() const;
  std::string MarcTilde() const;
  std::string MarcOELower() const;
  std::string MarcAELower() const;
  std::string MarcExclamationInverted() const;
  std::string MarcQuestionInverted() const;
  std::string MarcBritishPound() const;
  std::string MarcDSlashUpper() const;
  std::string MarcThornUpper() const;
  std::string MarcCopyright() const;
  std::string MarcRegistered() const;
  std::string MarcOSlashUpper() const;
  std::string MarcBeta() const;
  std::string MarcEth() const;
  std::string MarcOSlashLower() const;
  std::string MarcThornLower() const;
  std::string MarcDegree() const;
  std::string MarcPlusMinus() const;
  std::string MarcSuperscript2() const;
  std::string MarcSuperscript1() const;
  std::string MarcSuperscript3() const;
  std::string MarcSuperscript0() const;
  std::string MarcAcute() const;
  std::string MarcAngstrom() const;
  std::string MarcCedilla() const;
  std::string MarcLSlashUpper() const;
  std::string MarcLSlashLower() const;
  std::string MarcFlat() const;
  std::string MarcDotMiddle() const;
  std::string MarcOHookUpper() const;
  std::string MarcUHookUpper() const;
  std::string MarcUHookLower() const;
  std::string MarcOHookLower() const;
  std::string MarcAlif() const;
  std::string MarcAyn() const;
  std::string MarcIDotless() const;
  std::string MarcLScript() const;
  std::string MarcPressing() const;
  std::string MarcSharp() const;
  std::string MarcQuestionPseudo() const;
  std::string MarcMacron() const;
  std::string MarcBreve() const;
  std::string MarcDotAbove() const;
  std::string MarcLigatureLeft() const;
  std::string MarcLigatureRight() const;
  std::string MarcCommaHighOffCenter() const;
  std::string MarcAcuteDouble() const;
  std::string MarcCandrabindu() const;
  std::string MarcHookRight() const;
  std::string MarcDotBelow() const;
  std::string MarcDotBelowDouble() const;
  std::string MarcCircleBelow() const;
  std::string MarcUnderscoreDouble() const;
  std::string MarcUnderscore() const;
  std::string MarcHookLeft() const;
  std::string MarcCedillaRight() const;
  std::string MarcUpadhmaniya() const;
  std::string MarcTildeDoubleLeft() const;
  std::string MarcTildeDoubleRight() const;
  std::string MarcCommaHighCentered() const;
  std::string MarcSuperscript4() const;
  std::string MarcSuperscript5() const;
  std::string MarcSuperscript6() const;
  std::string MarcSuperscript7() const;
  std::string MarcSuperscript8() const;
  std::string MarcSuperscript9() const;
  std::string MarcSuperscriptPlus() const;
  std::string MarcSuperscriptMinus() const;
  std::string MarcSuperscriptParensLeft() const;
  std::string MarcSuperscriptParensRight() const;
  std::string MarcSubscript0() const;
  std::string MarcSubscript1() const;
  std::string MarcSubscript2() const;
  std::string MarcSubscript3() const;
  std::string MarcSubscript4() const;
  std::string MarcSubscript5() const;
  std::string MarcSubscript6() const;
  std::string MarcSubscript7() const;
  std::string MarcSubscript8() const;
  std::string MarcSubscript9() const;
  std::string MarcSubscriptPlus() const;
  std::string MarcSubscriptMinus() const;
  std::string MarcSubscriptParensLeft() const;
  std::string MarcSubscriptParensRight() const;
  std::string MarcNonSortBegin() const;
  std::string MarcNonSortEnd() const;
  std::string MarcJoinerZeroWidth() const;
  std::string MarcNonJoinerZeroWidth() const;
  std::string MarcDSlashLower() const;
  std::string MarcAlpha() const;
  std::string MarcGamma() const;
  std::string MarcEscape() const;
  std::string MarcDelimiter() const;
  std::string MarcEndOfField() const;
  std::string MarcEndOfRecord() const;
  std::string MarcFill() const;
  std::string MarcRightToLeftMarker() const;
  std::string MarcLeftToRightMarker() const;
  std::string MarcLeftToRightEmbedding() const;
  std::string MarcPopDirectionalFormatting() const;
  std::string MarcRightToLeftEmbedding() const;
  std::string MarcLeftToRightOverride() const;
  std::string MarcRightToLeftOverride() const;
  std::string MarcSpacingUnderscore() const;

  // --- Decomposition and substitution (decompose/) ---
  // `sField` with every precomposed Latin letter split into its base letter
  // and combining marks and a few typographic characters in plain form;
  // every other octet, ill-formed ones included, as it was. `bChanged` tells
  // whether anything was replaced. "" gives "".
  std::string DecomposeUnicodeCharactersInString(std::string_view sField, bool& bChanged) const;
  // `sIn` with the special Latin and IPA letters (U+014A, U+014B, U+0180 to
  // U+02AF) replaced by the ASCII letters they are built on; precomposed
  // letters of the other Latin blocks stay. Yields once per character and
  // once more at the end.
  std::string SubstituteRegularCharacters(std::string_view sIn) const;
  // `sIn` without its nonspacing marks (category "Mn"); a precomposed letter
  // stays whole, so decompose first to get "e" from U+00E9.
  std::string RemoveDiacritics(std::string_view sIn) const;

  // --- Character-set conversion (convert/) ---
  // Fills the single-octet table for direction 0 "M2O", 1 "M2V", 2 "O2M",
  // 3 "O2V", 4 "V2M" or 5 "V2O"; any other number changes nothing, and the
  // direction already held is not built again.
  void SetUpTranslation(int Translation);
  // One piece of an 880 field (a text without escapes) by the table of the
  // direction set up; `bChanged` is only ever set.
  void Translate880FieldTranslateThePiece(std::string& sPiece, bool& bChanged);
  // One field from the record's 8-bit set to UTF-8: the text in the record's
  // MARC form, the indicators with a recounted nonfiling indicator. `bChanged`
  // and `bError` (octets without a UTF-8 form, left as "[MARC+hh]") are only
  // ever set.
  void TranslateMarc2Utf8OneField(std::string_view sMarcRecordFormat, std::string_view sTag,
                                  std::string& sIndicators, std::string& sField, bool& bChanged,
                                  bool& bError);
  // Normalizes the set code read after the escape at 1-based `iEscape` of
  // `sWork` and cuts the sequence off the front of `sWork`.
  void TranslateMarc2Utf8OneFieldFindBreakAdjustCode(std::string& sNextCharacterSet, int iEscape,
                                                     std::string& sWork) const;
  // One piece read with the G0 and G1 codes given, to UTF-8 in place; an
  // empty piece clears `bChanged`. The codes are not changed.
  void TranslateMarc2Utf8Text(std::string& sMarc8CharacterSetCode0,
                              std::string& sMarc8CharacterSetCode1, std::string_view sTag,
                              std::string& sText, bool& bChanged, bool& bError);
  // Hexadecimal digit pairs to octets; "" for "".
  std::string Hex2CharString(std::string_view sIn) const;
  // Kept for callers; they change nothing.
  void TranslateMarc2Utf8OneField_Save(std::string_view sMarcRecordFormat, std::string_view sTag,
                                       std::string& sIndicators, std::string& sField,
                                       bool& bChanged, bool& bError) const;
  void TranslateMarc2Utf8OneFieldFindBreak_Save(std::string& sWork, std::string& sPiece,
                                                std::string& sCharacterSet,
                                                std::string& sNextCharacterSet) const;
  // An 880 field holding Hebrew or Arabic with its right-to-left marks (and a
  // left-to-right date in an 880 linked to a 260); any other text unchanged.
  std::string TranslateMarc2Utf8OneFieldLcPattern(std::string_view sTag,
                                                  std::string_view sOut) const;
  // True when every character of the UTF-8 text is of MARC-8 Latin (class
  // "1" or "3"); true for "".
  bool Utf8TextContainsOnlyMarc8Characters(std::string_view sText);
  // A code page 1252 text in the form of the output set: base letters and
  // marks, named characters, ASCII substitutes, in UTF-8 while the output is
  // "U" and in MARC-8 of the output letter otherwise. ASCII stays; "" for "".
  std::string MsoftAscii2Marc(std::string_view sIn) const;
  // One field of a UTF-8 record (the text in the record's MARC form) in
  // MARC-8 of the output letter; a character without a MARC-8 form becomes
  // its numeric reference and sets `bError`. For an 880 field the subfield 6
  // gets the script code and `sMarc8CharacterSetCodes` (" 5 " and the like)
  // the sets met. `bChanged` and `bError` are only ever set.
  void TranslateUtf82MarcOneField(std::string& sMarc8CharacterSetCodes, std::string_view sTag,
                                  std::string& sText, bool& bChanged, bool& bError);
  // Kept for callers; it changes nothing.
  void TranslateUtf8Text2Marc(std::string& sIn, std::string& sOut) const;
  // The escape designation of a one-character set code ("6" gives "(N");
  // any other code as it is.
  std::string TranslateUtf82MarcShortCodeToLong(std::string_view sShortCharacterSetCode) const;
  // A field text of the output set in the form of the OCLC 8-bit screen font,
  // and back; the text unchanged when the output is "U" or "L". Both leave
  // the single-octet table set up for their direction.
  std::string Marc2OclcScreenFont(std::string_view sField);
  std::string OclcScreenFont2Marc(std::string_view sField);
  // Script detection on UTF-8 text. True when the text holds a character of a
  // script other than Latin; appends each script's letter ("G", "R", "H",
  // "A", "K", "J", "C", "Z") not yet in the list.
  bool VernacularDataCharacterize(std::string_view sIn, std::string& sCharacterSetsContained) const;
  bool VernacularDataPresent(std::string_view sIn) const;
  // False without a current field (subfield); deleted subfields are passed
  // over. The list holds the scripts of the whole field in the order met.
  bool FldContainsVernacularData() const;
  bool SfdContainsVernacularData() const;
  bool FldCharacterizeVernacularData(std::string& sCharacterSetsPresent) const;
  // Hebrew, Arabic or a direction control other than U+202C.
  bool ContainsRightToLeftCharacters(std::string_view sIn) const;
  // The tag an 880 field stands for (its first subfield 6), any other
  // field's own tag; "880" without a subfield 6, "" without a current field.
  std::string FldTagTrue() const;

  // --- Cataloguing rules (rules/) ---
  // Call numbers                               rules/call_numbers.cpp
  // The sorting key of a call number under the scheme code: "1"/"D" Dewey,
  // "0"/"2"/"L"/"N" Library of Congress, "3"/"S" Superintendent of
  // Documents, any other the text upper-cased with blanks folded; "" when
  // the key's arithmetic runs past its limits.
  std::string NormalizeCallNumber(std::string_view sCallNumber, std::string_view sCallNumbertype);
  // False for a holdings call-number field without a $h or $i, or whose $h
  // is a placeholder of the catalogue "TGLDB".
  bool TestForCallNumber(std::string_view sIndicators, std::string_view sField,
                         std::string_view sTnp);
  // Record tests                               rules/record_tests.cpp
  // Findings as lines joined by CR LF; True when there is one. The empty
  // subfield test walks the live fields (cursors kept); the other two read
  // the record as MarcRecordIn holds it, and find nothing without one.
  bool TestRecordForEmptySubfields(std::string& sReturnMessages);
  bool TestRecordForLeadingSubfield(std::string& sReturnMessages) const;
  bool TestRecordForBlankSubfieldCodes(std::string& sReturnMessages) const;
  // The tags the empty subfield test looks at, per format group; "*" (and
  // any value shorter than three octets) for every field.
  std::string FieldsToTestForEmptySubfieldsAuth() const;
  void SetFieldsToTestForEmptySubfieldsAuth(std::string_view vNewValue);
  std::string FieldsToTestForEmptySubfieldsBib() const;
  void SetFieldsToTestForEmptySubfieldsBib(std::string_view vNewValue);
  std::string FieldsToTestForEmptySubfieldsHold() const;
  void SetFieldsToTestForEmptySubfieldsHold(std::string_view vNewValue);
  // Authority references and RDA               rules/reference_tests.cpp
  // False outside authority records and without a current field. $w/2 (an
  // earlier form of heading) of the first live $w, trimmed, in any field.
  bool FldFormerHeading() const;
  // $w/2 and $w/3 (reference not displayed) of the first live $w of a 4XX
  // or 5XX field; a short $w reads "n" beyond its end.
  bool FldIsFormerHeading();
  bool FldIsSuppressedReference();
  // True when the first 040 has a $e "rda" after its first live subfield;
  // an authority record also needs 008/10 "z". Cursors kept.
  bool RdaRecord();
  // Reproduction notes                         rules/reproduction_note.cpp
  // 533 $7 (with or without its delimiter and code) to the 539 subfields
  // $a to $g, leaving out parts that are short or blank. Positions count
  // octets; in UTF-8 a part that would cut a character is left out.
  std::string Convert533Sfd7To539(std::string_view s533Subfield7) const;
  // The 15-octet 533 $7 of a 539's subfields; positions no subfield fills
  // stay blank. In UTF-8 a value keeps only the characters that fit whole.
  std::string Convert539To533Sfd7(std::string_view sWhole539Field) const;
  // NACO raw text and the final full stop       rules/naco_raw_text.cpp
  enum FullStopJudgement : std::int16_t {
    FullStopIntegral = 1,     // part of the data, or no final full stop
    FullStopNotIntegral = 2,  // punctuation after a numeral or a known word
    FullStopUndecided = 3,
  };
  // Delimiter, code and comparison form of each subfield but $0-$9 and $w;
  // $a keeps its first comma, the others take their NACO form.
  std::string GenerateNacoFormFromRaw(std::string_view sTag, std::string_view sField);
  // Cursors kept when the record is searched for the last word.
  std::int16_t IsTheFullStopAtTheEndProbablyIntegral(std::string_view sHeadingOrWordToTest);
  // Place names                                rules/place_names.cpp
  // An abbreviated larger place in `sZ2` becomes its heading form; an
  // Australian place without the Australian practice becomes "Australia",
  // and the District of Columbia "", both giving `sField` `sOldField`.
  void ExpandPlaceAbbreviation(std::string& sZ2, std::string_view sOldField, std::string& sField);
  // Delimiter, "z", the larger place, delimiter, "z", the place; a heading
  // qualified by a jurisdiction word comes back as it stands.
  std::string IndirectSubdivisionForm(const std::string& sHeading);
  bool IndirectSubdivisionFormIsJurisdiction(const std::string& sIn) const;
  // The abbreviation of a full place name; the text as given when there is
  // none.
  std::string AbbreviatePlaceName(std::string_view sIn, bool bOnlyReturnAbbreviations);
  // Case changes                               rules/case_changes.cpp
  // Each word with a capital first letter, the rest small, except the words
  // of the "*"-separated list; delimiters and codes untouched. The text
  // unchanged for a list shorter than two octets.
  std::string SafeTitleCase(std::string_view sSourceString,
                            std::string_view sWordsNotToBeUppercased);
  // A capital at the start and after each ". ", everything else small.
  std::string SafeSentenceCase(std::string_view sSourceString);
  // Dissertation notes. The status: 1 parsed, 99 already recast, a negative
  // number for the reason of a refusal. Degree, institution and date are set
  // only for status 1; the miscellaneous part may be set on a refusal too.
  int ParseThesisNote(std::string_view sIncomingWhole502Field, std::string_view sDateFrom008_07,
                      std::string& sReturnedDegreeType, std::string& sReturnedInstitution,
                      std::string& sReturnedDate, std::string& sReturnedMiscellaneous,
                      bool bUppercaseDegreeType);
  // Heading sort keys of the current field (of its live subfields) and
  // subfield; the subfield cursor stays. "" without a current subfield.
  std::string FldSortingForm(bool bIncludeRedundantSubfieldC);
  std::string SfdSortingForm(bool bSubfieldComesFromPersonalNameHeading);
  // Date keys of a $d and a $y text; SfdSortingFormDExtension gives the
  // month-day piece, "" for an empty text.
  std::string SfdSortingFormD(std::string_view sSfdText) const;
  std::string SfdSortingFormDExtension(std::string_view sMonthAndDay) const;
  std::string SfdSortingFormY(std::string_view sSfdText) const;
  // Roman numerals: 0 for a text that is none; the form is tested by
  // IsThisARomanNumeral on the comparison form.
  std::int32_t RomanNumberValue(std::string_view sNormalizedPutativeRomanNumeral) const;
  bool IsThisARomanNumeral(std::string_view sPotentialRomanNumeral) const;
  // Series numbering patterns; "" for an empty numbering.
  std::string ReduceSeriesNumberingToPattern1(std::string_view sSeriesNumbering) const;
  std::string ReduceSeriesNumberingToPattern2(std::string_view sSeriesNumbering) const;
  // Standard numbers: the comparison form by tag (the text trimmed for a
  // tag other than 010, 020, 022, 035); the check-character test; the ISBN
  // conversions, which give the text back when they cannot convert.
  std::string NormalizeStandardNumber(std::string_view sStandardNumberTag,
                                      std::string_view sStandardNumberText) const;
  bool CheckISXN(std::string_view sIsbnOrIssn) const;
  std::string ConvertISBN13To10(std::string_view s13CharacterISBN) const;
  std::string ConvertISBN10To13(std::string_view s10CharacterISBN) const;
  // Series treatment policies of a series authority record: what the
  // Library of Congress ("DLC" in $5), "DPCC" or the institution itself
  // (the codes of Nuc) decided on analysis (644), classification (646) and
  // tracing (645), as the first character of the answering field's first
  // live subfield; the numbering patterns give the text of its 642 $a. The
  // argument receives the field's index. The DLC and DPCC properties answer
  // only for a series record (008/12 "a", "b", "c" or "z", or no 008, and
  // an 010). "" when no field answers: the pointer is left as passed, or
  // set to 0 by the DPCC properties of a series record. Cursors are kept.
  std::string SeriesAnalysisPolicyDlc(std::int32_t& lReturnFieldPointer);
  std::string SeriesClassificationPolicyDlc(std::int32_t& lReturnFieldPointer);
  std::string SeriesTracingPolicyDlc(std::int32_t& lReturnFieldPointer);
  std::string SeriesAnalysisPolicyLocal(std::int32_t& lReturnFieldPointer);
  std::string SeriesClassificationPolicyLocal(std::int32_t& lReturnFieldPointer);
  // The field for the institution's first code, else the first for any.
  std::string SeriesTracingPolicyLocal(std::int32_t& lReturnFieldPointer);
  // Always "", pointer 0.
  std::string SeriesAnalysisPolicyDpcc(std::int32_t& lReturnFieldPointer);
  std::string SeriesClassificationPolicyDpcc(std::int32_t& lReturnFieldPointer);
  // Without a DPCC field: "n" (pointer 0) for 008/12 "c", else the whole
  // first subfield of a 645 beginning "t" for another institution.
  std::string SeriesTracingPolicyDpcc(std::int32_t& lReturnFieldPointer);
  std::string SeriesNumberingPatternDlc(std::int32_t& lReturnFieldPointer);
  // Without a DPCC field: the first subfield of a 642 for an institution
  // other than DLC and this one.
  std::string SeriesNumberingPatternDpcc(std::int32_t& lReturnFieldPointer);
  std::string SeriesNumberingPatternLocal(std::int32_t& lReturnFieldPointer);
  // The sort key of a series numbering ($v): mode 1 its comparison form, 2
  // its numbers widened to eight digits, 3 the same from its first number,
  // 4 the full key, which also leaves out words that repeat the heading
  // (`sHeading` in its filing form, `sOriginalHeading` as in the record).
  // "" for any other mode; error 6 for a numbering over 32,767 octets in
  // modes 2 to 4. The word lists of modes 3 and 4 take the output set of
  // their first use.
  std::string NormalizeSeriesNumberForSorting(std::int32_t NormalizationMode,
                                              std::string_view sOriginalHeading,
                                              std::string_view sHeading,
                                              std::string_view sSeriesSubfieldV);

  // --- Display and text forms (textforms/) ---
  // Hexadecimal display                        textforms/textforms_members.cpp
  // "\&H" and two digits for each octet a display cannot show, the
  // delimiter as "|"; "" for "". The reverse reads every "|" as a delimiter.
  std::string Marc2HexDisplay(std::string_view sField) const;
  std::string HexDisplay2Marc(std::string_view sField) const;
  // Record RTF                                 textforms/textforms_members.cpp
  // The RTF body of record text in the output set (an 8-bit text converted
  // to UTF-8 first, as a field of the current tag), in the one-field
  // document when asked; error 6 when twice the size does not fit 16 bits.
  std::string TranslateMarc2RTF(std::string_view sIn, bool bIncludeRtfWrapper,
                                int iFontSizeForRtfInPoints);
  // Record text from the RTF of one display line; escapes decoded only when
  // the output set is UTF-8, "\'hh" in the code page of the font character
  // set `lfCharSet` (177 Hebrew, 178 Arabic, else Western). Error 5 for a
  // "\uN" outside -32768 to 65535.
  std::string TranslateRTF2Marc(std::string_view sIn, int lfCharSet) const;
  // Notations                                  textforms/textforms_members.cpp
  // Subject-proposal and plain ASCII notations of field or subfield text;
  // "" for "".
  std::string Marc2SacoProposal(std::string_view sIn);
  std::string Marc2PlainText(std::string_view sIn);
  // Code page 1252 text of record text; `sFlavor` 1 drops what no table
  // covers, 2 and 9 show a bullet, 9 composes no letters. "" for "".
  std::string Marc2MsoftAscii(std::string_view sIn, int sFlavor) const;
  // Field, subfield and record texts         textforms/record_text_members.cpp
  // The current field in display form `iOutput` (0 to 14, "" for any other
  // and without a current field); the subfield codes choose what the forms
  // built on the selected text show. Forms 10 to 14 are RTF, in the one-field
  // document with `bIncludeRtfWrapper` (error 6 when twice the size does not
  // fit 16 bits, before anything moves). Forms 4, 13 and 14 leave the
  // subfield cursor past the last subfield; the others move no cursor.
  std::string FldTextFormatted(int iOutput, bool bIncludeRtfWrapper, int iRtfFontSizeInPoints,
                               std::string_view sSubfieldsToInclude, std::string_view sSubfieldsToExclude);
  // The current subfield in display form `iOutput` (0 to 9); "" without a
  // current subfield or right after SfdMoveTop. Form 4 is that of the whole
  // field and leaves the subfield cursor past the last subfield.
  std::string SfdTextFormatted(int iOutput);
  // The whole record: a first block (the leader line for form 3, else the
  // fixed-field header of style `iFixedFieldFormat` when there is an 008),
  // then one line per field whose tag occurs in `sTagList` ("" for all),
  // each after a line end (CR LF, or "\par " for forms 10 to 14). With
  // `bIncludeRtfWrapper` and an RTF form, the whole-record RTF document at
  // `iRtfFontSizeInPoints` (below 3: 10); error 6 above 327 points, before
  // anything moves. Sets the field cursor back, which puts the subfield
  // cursor on that field's first subfield.
  std::string TextFormatted(int iOutput, int iFixedFieldFormat, std::string_view sTagList,
                            bool bIncludeRtfWrapper, int iRtfFontSizeInPoints);
  // The raw listing: form 3 with the leader line, every field, no header.
  std::string TextRaw();
  // `sIn` cut into lines joined by CR LF that the installed printer metrics
  // print within the page; "" for "".
  std::string BreakLongLinesForPrinter(std::string_view sIn) const;

  // --- Character labels (labels/) ---
  // Character labels                           labels/label_members.cpp
  // Special characters as "<-" name "->": under UTF-8 every character of the
  // label table, in an 8-bit set only the spacing marks and the special
  // characters and diacritics.
  std::string TranslateDiacriticsIntoLabels(std::string_view sText) const;
  // The label of the Hebrew or Arabic character held; its own octets when it
  // has none ("" when nothing is held).
  std::string TranslateDiacriticsIntoLabels_OneHebrewCharacter(
      const Utf8CharClass& LocalCharacterObject) const;
  std::string TranslateDiacriticsIntoLabels_OneArabicCharacter(
      const Utf8CharClass& LocalCharacterObject) const;
  // Every label of the table as its character in the output set; anything
  // else unchanged.
  std::string TranslateLabelsIntoDiacritics(std::string_view sText) const;

  // --- XML output (xmlout/) ---
  // The record as one UTF-8 XML document: 0 MARCXML, 1 and 3 MADS for an
  // authority record or MODS for a bibliographic one, 2 Dublin Core in RDF, 4
  // OAI Dublin Core, 5 as 1 with the MODS profile. "" for any other form,
  // for a record format the form does not take, and when the object holds
  // no record (MarcRecordOut gives "" for the same reason). MARCXML writes
  // the control fields before the data fields, each in record order, as its
  // schema asks, whatever order the record holds them in. Cursors, output
  // set and stored fields stay as they were.
  std::string XMLRecordOut(int sForm);
  // "<", ">", "&", the double quote and "'" as entities; characters XML 1.0
  // cannot hold dropped (ill-formed UTF-8 too while the output set is UTF-8;
  // in an 8-bit set the escape stays for the conversion). Error 6 beyond
  // 32,767 octets.
  std::string XmlConditionText(std::string_view sText) const;
  // The value between double quotes, not escaped.
  std::string AddQuotes(std::string_view sInputString) const;
  // Start tag, text, end tag of the name before the first blank of `sTag`;
  // neither text escaped. Error 6 when either is longer than 32,767 octets.
  std::string XmlTags(std::string_view sTag, std::string_view sText) const;
  // XML and HTML character entities back into characters as a UTF-8 record
  // holds them (combining marks after their letter, ASCII substitutes for
  // typographic marks); CR and LF removed, no-break spaces as blanks. With
  // the flag, numeric references the table lacks are decoded too. The text
  // unchanged while the output set is 8-bit. Never makes NUL, a structural
  // character, a surrogate or ill-formed UTF-8 out of a reference.
  std::string XmlUnconditionText(std::string_view sTextIn,
                                 bool bTranslateUnknownAmpsersandNotations);
  // The MODS name element of the current field, appended to `sOut` after
  // `sCrlfTabTab`; `sOut` unchanged when the field has no $a or its name
  // parts are all empty. The role ("" for none; the personal builder then
  // takes the first $e) and the type are escaped; `sAuthority` is an
  // authority code, or a ready attribute text when it holds a double quote.
  // The subfield cursor is left where the last run ended.
  void XmlModsAssembleNamePersonal(std::string& sOut, std::string_view sRole,
                                   std::string_view sType, std::string_view sCrlfTabTab,
                                   const std::string& sAuthority);
  void XmlModsAssembleNameCorporate(std::string& sOut, std::string_view sRole,
                                    std::string_view sType, std::string_view sCrlfTabTab,
                                    const std::string& sAuthority);
  void XmlModsAssembleNameConference(std::string& sOut, std::string_view sRole,
                                     std::string_view sType, std::string_view sCrlfTabTab,
                                     const std::string& sAuthority);
  // Wraps the ready name parts `sField` in a name element with its role;
  // nothing for an empty `sField`.
  void XmlModsAssembleNameGeneric(std::string& sOut, std::string_view sField,
                                  std::string_view sType, std::string_view sRole,
                                  const std::string& sCrlfTabTab, const std::string& sAuthority);
  // Appends the MODS genre terms of the leader's format and the 008 (the 007
  // fields for a map) to `sOut`, each after `sCrlfTabTab`, and gives the
  // whole of `sOut`. Nothing for formats "U" and other. A map that reaches
  // its 007 fields leaves the field cursor on no field.
  std::string XmlRecordOutGenreSection(std::string& sOut, std::string_view sCrlfTabTab);

 private:
  std::string NamedInOutputSet(charobject::NamedChar id) const;
  // What SetCharacterSetOut does when there is no record to translate:
  // notes the set out (a letter it takes) and the LC flag.
  void NoteCharacterSetOut(char letter, bool lc);
  // SetFormatCode's letter.
  char FormatCodeLetter(std::string_view sMarcLeader) const;

  // --- Octet-string primitives ---
  // Keeps only the octets of `text` that occur in `keep`.
  void KeepOnlyCharacters(std::string& text, std::string_view keep) const;

  // --- Field table ---
  int FldNextIndex() const;
  int FldPrevIndex() const;
  void EmptyFieldTable();
  // A slot for a field added: the next one, or, where the table holds as
  // many as it can, the slot of a copy a move left; error 6 when there is
  // neither.
  int GrowFieldTable();
  // GrowFieldTable without the emptying of the slot's texts: the caller
  // gives each of them its value (a reused slot holds its last field's).
  recordstore::FieldSlot& TakeFieldSlot();
  // TakeFieldSlot of a slot not yet made, or of one a selection is due for.
  recordstore::FieldSlot& TakeFieldSlotTheLongWay();
  // Where the table is full, the slot of a copy a move left, made afresh;
  // error 6 when there is none.
  recordstore::FieldSlot& TakeSlotOfACopy();
  // Whether TakeFieldSlot takes the next slot inline, as it stands: one made
  // already that no selection is due for.
  bool NextSlotReusable() const;
  int GrowSubfields(recordstore::FieldSlot& slot);
  // Room in `slot` for `count` elements behind its top, as GrowSubfields
  // takes it for one.
  void RoomForSubfields(recordstore::FieldSlot& slot, int count);
  // An element taken for a new subfield, its links and flags cleared.
  static void StartSubfieldAfresh(recordstore::FieldSlot& slot, int index);
  // Room for five more subfield elements in `slot`; error 6 past the most a
  // field holds.
  void WidenSubfields(recordstore::FieldSlot& slot);
  // FldText of a data field's slot: delimiter, code and text of every
  // undeleted subfield.
  std::string DataFieldText(const recordstore::FieldSlot& slot) const;
  // The current field's slot; error 9 without a current field.
  recordstore::FieldSlot& CurrentSlot();
  [[noreturn]] static void SlotOutOfRange();
  const recordstore::FieldSlot* CurrentSlotOrNull() const;
  recordstore::SubfieldElement* CurrentElementOrNull();
  const recordstore::SubfieldElement* CurrentElementOrNull() const;
  // CurrentElementOrNull and SetSfdPointer with the current field's slot
  // (CurrentSlotOrNull) looked up already.
  const recordstore::SubfieldElement* CurrentElementIn(const recordstore::FieldSlot* slot) const;
  // The current subfield's element, for SfdCode and SfdText: false without
  // one, or right after SfdMoveTop. Each check is one branch.
  bool CurrentSubfieldElement(const recordstore::SubfieldElement*& element) const;
  // SfdCode of any subfield but a plain one kept by a walk: the kept element
  // not plain, or the current subfield's element looked up. Out of line: the
  // long code it may read is kept inside a shared library.
  const std::string& SfdCodeLookedUp() const;
  // SfdText without an element kept: the current subfield's element looked up.
  [[gnu::noinline]] std::string_view SfdTextLookedUp() const {
    const recordstore::SubfieldElement* element = nullptr;
    return CurrentSubfieldElement(element) ? subfield_store_.Text(*element) : recordstore::kNoText;
  }
  // Forgets the element a subfield step found (walk_element_) and the
  // current field's slot (walk_slot_). Called wherever the cursor moves, the
  // field count falls, a slot moves, or the current field's top falls or its
  // elements move.
  void ForgetWalkElement() {
    walk_element_ = nullptr;
    walk_slot_ = nullptr;
  }
  // Forgets the element, not the slot: the subfield cursor moves within the
  // current field.
  void ForgetWalkSubfield() { walk_element_ = nullptr; }
  // Keeps element `index` (0 to the top) of the current field, `slot`, when
  // the array holds it.
  void KeepWalkElement(const recordstore::FieldSlot& slot, int index) {
    const recordstore::SubfieldElement* const element = slot.subfields.data() + index;
    walk_element_ = element < std::to_address(slot.subfields.end()) ? element : nullptr;
    walk_slot_ = &slot;
  }
  void SetSfdPointerIn(const recordstore::FieldSlot* slot, int vNewValue);
  // What FldChangedClearAll does, the cursor left alike; it yields to the
  // event queue as that walk does only with `yield_per_field`. A record read
  // ends with it, without a yield for each of its fields.
  void ClearChangedFlags(bool yield_per_field);
  // Leaves the cursor as a walk over the fields with FldMoveNext leaves it
  // when `last` (kNone for none) was the last field it stood on: past the
  // end, with the subfield cursor and order of that field.
  void LeaveFieldWalkAt(int last);

  // --- Comparison forms ---
  std::string NormStringIn(std::string_view text, bool trim, std::string_view scheme,
                           char set_letter, char char_scheme) const;
  void StoreForms(recordstore::SubfieldElement& element, recordstore::FormRecipe recipe,
                  char char_scheme) {
    StoreForms(element, recipe, char_scheme, FormsMomentNow());
  }
  // StoreForms with the moment taken once for subfields stored in a row.
  void StoreForms(recordstore::SubfieldElement& element, recordstore::FormRecipe recipe,
                  char char_scheme, const recordstore::FormsMoment& moment);
  // The moment a subfield stored now notes for its forms.
  recordstore::FormsMoment FormsMomentNow() const;
  // The comparison forms of `element`, an element of `slot`, made now
  // unless made already.
  const recordstore::SubfieldForms& MakeForms(recordstore::FieldSlot& slot,
                                              recordstore::SubfieldElement& element);
  // leader/06, or "" without a leader.
  std::string GetLeaderType() const;

  // --- Links into the field order, subfield order and NACO forms ---
  // Every group's rule keys every field "*" and every tag's subfields have
  // their built-in order: the state of a new object.
  void InitOrderTables();
  void SetDefaultFldOrder(recordstore::FormatGroup group);
  // field_order_ to be changed: every change goes through here, which
  // forgets the keys of the fields read kept in read_keys_.
  recordstore::FieldOrderRules& ChangeFieldOrder();
  // The order key of a field under the rules of the record's format group;
  // selects the subfield order of `tag` on the way.
  std::string FldOrderKey(std::string_view tag, std::string_view indicators,
                          std::string_view field_text);
  // Whether the one rule of the record's format group keys every field of
  // tags 000 to 999 "*", but an 880.
  bool GroupKeysAsAdded() const;
  // Whether that rule keys a field of this tag "*", whatever its text.
  bool KeyedAsAdded(std::string_view tag) const;
  // Whether the tag is one that rule keys "*", when the group keys so.
  static bool TagKeyedAsAdded(std::string_view tag) { return recordstore::TagKeyedAsAdded(tag); }
  // FldOrderKey past the as-added rule that keys nearly every field read.
  std::string RuleFldOrderKey(std::string_view tag, std::string_view indicators,
                              std::string_view field_text);
  // Readies the field-order and subfield-order tables of the record's
  // format group for a record read.
  void PrepareOrderTables();
  // Whether the 880 fields of the record's format group are keyed by their
  // partner.
  bool PairedFieldOrderOfGroup() const;
  // After a $5 was added to an authority field whose rule puts local fields
  // first: when it names the institution itself, the field is deleted and
  // added again at its new place.
  void PlaceAgainForLocalCode(std::string_view code_text);
  // Makes the subfield-order entry of `tag` the current one. The table is
  // completed at once; the entry is looked up when first asked for.
  void SelectSfdOrderForTag(std::string_view tag) {
    SelectDueSfdOrder();
    SelectSfdOrderOf(tag);
  }
  // A move of the field cursor leaves the selection for the tag of the
  // field it came to due (sfd_order_due_field_): a walk that asks for no
  // subfield order selects nothing. Made before anything the selection
  // depends on or gives is asked for or changed.
  void SelectDueSfdOrder() {
    if (sfd_order_due_field_ == recordstore::kNone) return;
    const auto due = static_cast<std::size_t>(sfd_order_due_field_);
    sfd_order_due_field_ = recordstore::kNone;
    SelectSfdOrderOf(table_.slots[due].tag);
  }
  // A selection that changes nothing is told apart inline.
  void SelectSfdOrderOf(std::string_view tag) {
    const recordstore::FormatGroup group = record_format_group_;
    const std::uint64_t generation = recordstore::TableOf(sfd_order_, group).generation;
    // Generations are unique across the tables: the same one means the same
    // table, completed by an earlier selection and unchanged since.
    if (generation != selected_sfd_order_generation_ || generation == 0) {
      SelectSfdOrderInOtherTable(tag, group);
    } else if (tag.size() == 3 && selected_sfd_order_tag_.size() == 3) {
      // Whether the tag changed from field to field cannot be foretold:
      // three-octet tags are compared and written over without a library
      // call or a branch for each octet.
      char* const to = selected_sfd_order_tag_.data();
      const int differs = (to[0] ^ tag[0]) | (to[1] ^ tag[1]) | (to[2] ^ tag[2]);
      to[0] = tag[0];
      to[1] = tag[1];
      to[2] = tag[2];
      sfd_order_lookup_pending_ = sfd_order_lookup_pending_ | (differs != 0);
    } else if (tag != selected_sfd_order_tag_) {
      selected_sfd_order_tag_.assign(tag);
      sfd_order_lookup_pending_ = true;
    }
  }
  void SelectSfdOrderInOtherTable(std::string_view tag, recordstore::FormatGroup group);
  // Gives the current entry its own copy; called before any table changes.
  void DetachCurrentSfdOrder();
  // The current entry; the catch-all entry before any selection.
  const recordstore::SfdOrderEntry& CurrentSfdOrder() {
    SelectDueSfdOrder();
    if (!sfd_order_lookup_pending_ && current_sfd_order_ != nullptr) return *current_sfd_order_;
    return LookUpCurrentSfdOrder();
  }
  const recordstore::SfdOrderEntry& LookUpCurrentSfdOrder();
  // The element of the current entry a new subfield with `code` falls in;
  // index 1, type 2 and no codes while IgnoreSfdOrder is set.
  recordstore::SfdOrderPlace SfdOrderLookup(std::string_view code, bool title) {
    if (state_.options.ignore_sfd_order) return {};
    return recordstore::SfdOrderLookup(CurrentSfdOrder(), code, title);
  }
  // -1, 0 or 1: the current subfield belongs before its predecessor, stands
  // in order, or belongs after its successor. Always 0 while IgnoreSfdOrder
  // is set.
  int SfdOrderCheck();
  // The NACO form of a text held in `set_letter`, delimiters kept when
  // `char_scheme` is "P".
  std::string NormStringNacoIn(std::string_view text, bool trim, std::string_view scheme,
                               std::string_view format_letter, std::string_view tag,
                               std::string_view code, char set_letter, char char_scheme) const;
  // Comparison form of the current field, which field finds compare.
  std::string FldNormForFind();
  // Readies the field order of the format group for a new record: the
  // built-in order for an empty table, the catch-all rule appended
  // otherwise.
  void PrepareFldOrderForNewRecord();

  // --- Character work along the output set ---
  recordstore::TextPath PathFor(recordstore::CharacterJudge& judge, char set_letter) const;
  recordstore::TextPath OutputPath(recordstore::CharacterJudge& judge) const;
  std::string FieldFormOfCurrent(std::string_view scheme);

  // --- Institution codes and OCLC numbers ---
  bool OclcNumberRecognize(std::string_view text, std::string& normalized) const;
  // An 035 $a that is an OCLC number: `text` becomes its normalized form,
  // and the receiving field is deleted when another 035 has the number.
  void TakeOclcNumberOf035(std::string& text);
  // After a read: the rule for duplicate OCLC numbers judged again in the
  // order the 035s are written in, when it differs from the order they came
  // in, and with `even_in_order` in any order: after a judgement that
  // changed which 035s stand, or texts rewritten in place (see the
  // definition). True when it was judged again in another order or another
  // 035 stands than before; `changed` tells the latter.
  bool JudgeOclcDuplicatesAsWritten(bool even_in_order, bool& changed);

  // --- Links into later subsystems, empty until they exist ---
  // Decomposes the fields of a UTF-8 record just read.
  void AutoDecomposeRecord();
  // Translates every field from the input letter to the output set.
  void TranslateRecordCharacterSet();
  // Recasts the dissertation notes (502) before every output.
  void RecastAllThesisNotes();

  // --- Subfield model ---
  // SfdAdd on texts that nothing the add does can move: those of a field
  // being split, or the copies SfdAdd takes. Whether a subfield was stored.
  bool AddSubfield(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  void FldSplitIntoSubfields(int field_index, std::string_view field_text);
  // Files the subfields a data field's text split into as
  // FldSplitIntoSubfields does with that text.
  void FileSplitSubfields(int field_index, const std::vector<recordstore::SplitSubfield>& subfields);
  // Files one subfield of a field being split behind its last subfield as
  // SfdAdd would; false, with nothing done, for a case left to SfdAdd.
  bool FileSplitSubfield(recordstore::FieldSlot& slot, std::string_view code, std::string_view text);
  // Whether MarcRecordOut has a record to write: fields in the table, or a
  // record read (one read without fields is written back as it came).
  bool HoldsARecordToWrite() const {
    return (table_.field_count >= 1 && table_.first_field != recordstore::kNone) || !state_.raw_record.empty();
  }
  // Writes the record held into written_record_room_ as MarcRecordOut
  // writes it, its dissertation notes recast first, but for the leader's
  // numbers: where it ends (its terminator included), `base` its base
  // address, `size` its length and first field too long.
  std::size_t WriteRecordIntoRoom(std::size_t& base, recordstore::WrittenSize& size);
  // What writing the record held as it stands would come to, its notes as
  // they are: a length of 0 when there is nothing to write. Changes nothing,
  // and holds no copy of the record.
  recordstore::WrittenSize HeldRecordWrittenSize() const;
  // A length the record held, written as it stands, does not pass: what its
  // live fields hold, at a walk of their subfield elements without writing
  // them.
  std::size_t HeldRecordLengthBound() const;
  // Files the subfields of a field being split, `slot` (field
  // `field_index`) the current one, all at once when each takes the plain
  // way, and puts them in order; false, with nothing done, when one does
  // not take the plain way.
  bool FileSplitSubfieldsInRow(recordstore::FieldSlot& slot, int field_index,
                               const std::vector<recordstore::SplitSubfield>& subfields);
  // What FileSplitSubfieldsInRow does with nearly every field of a read,
  // once kReadRowNotes tells what the read fixes for all its fields; false
  // when it leaves the field to FileSplitSubfieldsInRow.
  bool FileReadSubfieldsInRow(recordstore::FieldSlot& slot, int field_index,
                              const std::vector<recordstore::SplitSubfield>& subfields);
  // Asks for the notes of the first and the later subfields split from a
  // field, kept for the fields after it while `reading`.
  void AskSplitNotes(bool reading);
  // Ends the filing of the `count` subfields of `slot` in a row: their
  // order and the cursor, and whether they came as they are filed.
  // `read_row`, the entry of a row FileReadSubfieldsInRow filed, lets
  // PutReadRowInOrder put it in order.
  void EndSplitRow(recordstore::FieldSlot& slot, int count, int titles, bool in_order,
                   bool regroup, bool as_they_came, const recordstore::SfdOrderEntry* read_row);
  // Whether a field's split subfields are put in subfield order once filed.
  bool PutsSplitSubfieldsInOrder() const {
    return !state_.options.ignore_sfd_order && state_.test_subfield_order && !state_.make_no_change;
  }
  // FileSplitSubfields of any field FileReadSubfieldsInRow leaves.
  [[gnu::noinline]] void FileSplitSubfieldsApart(recordstore::FieldSlot& slot, int field_index,
                                                 const std::vector<recordstore::SplitSubfield>& subfields);
  // Readies the filing of the fields of the record being read: whatever
  // the read fixes for all its fields is asked for once (see
  // FileSplitSubfieldsInRow), or kept from the reads before it while
  // ReadNotesKey stays.
  void StartReadFiling() {
    read_filing_end_ = read_data_end_;
    const std::uint64_t key = ReadNotesKey();
    if (key != read_notes_key_) {
      read_notes_key_ = key;
      read_notes_kept_ = 0;
    }
    read_notes_ready_ = read_notes_kept_;
  }
  // Everything the notes a read asks for, and how far a read may file its
  // fields in rows under them (read_notes_ready_), depend on: the
  // normalization scheme, the moment, the OCLC rule, whether subfields are
  // put in order, whether the record fits an element's offset, and the
  // numbering of the store's notes. Never 0.
  std::uint64_t ReadNotesKey() const;
  // read_notes_ready_ raised to `ready` by the read, kept for the reads
  // after it.
  void NoteReadNotesReady(std::uint8_t ready) {
    read_notes_ready_ = ready;
    read_notes_kept_ = ready;
  }
  // Whether the fields filed now are those of the read StartReadFiling
  // readied.
  bool FilingTheRead() const {
    return read_filing_end_ == read_data_end_ && read_data_end_ != nullptr;
  }
  // CurrentSfdOrder for `slot`, field `field_index`, the current one.
  const recordstore::SfdOrderEntry& SfdOrderOfFiledField(const recordstore::FieldSlot& slot,
                                                         int field_index);
  // Files the first subfield of `slot`, the current field, and makes it
  // current.
  void FileFirstSubfield(recordstore::FieldSlot& slot, std::string_view code, std::string_view text);
  // A new subfield element of `slot`, made current and filled, its forms
  // stored; not yet linked into subfield order. Its index.
  int NewSubfield(recordstore::FieldSlot& slot, const recordstore::SfdOrderPlace& order,
                  std::string_view code, std::string_view text, recordstore::FormRecipe recipe);
  // SfdInsertAfter (SfdInsertBefore); whether a subfield was stored.
  bool SfdInsert(std::string_view code, std::string_view text, bool after);
  bool TitleSubfieldBefore(const recordstore::FieldSlot& slot, int place, bool after);

  // --- Subfield shifting ---
  // Moves the subfield just inserted (the current one) while the order
  // check finds it out of order, or reports it.
  void KeepInsertedSubfieldInOrder(bool after);
  void NoteSubfieldOrder(std::string_view code, std::string_view tag, bool moved,
                         bool trim_list);
  // Moves the subfield just inserted (the current one) to its place by order
  // key, when no title subfield can change the group of its code.
  void PlaceInsertedByKey(bool after);
  // Puts the subfields of the current field, just split and linked in the
  // order they came, in subfield order as inserting them one by one would.
  void PutSplitSubfieldsInOrder();
  // PutSplitSubfieldsInOrder of a row FileReadSubfieldsInRow filed under
  // `entry`, the current selection (each code of one octet keyed in the
  // entry's index, no title subfield before a repeated code), whose keys
  // fall somewhere.
  void PutReadRowInOrder(recordstore::FieldSlot& slot, const recordstore::SfdOrderEntry& entry);
  // The most subfields of a row sorted in the frame's room.
  static constexpr std::size_t kFewRowSubfields = 32;
  // Keeps the row of `slot` in the order of `keys` (each an index key
  // above its element), which it sorts.
  void KeepRowInKeyOrder(recordstore::FieldSlot& slot, std::span<std::uint32_t> keys);
  // SfdShiftLeft (SfdShiftRight); whether the subfield moved.
  bool SfdShift(bool towards_start);
  // SfdShift; whether the field's subfields then stand otherwise than before.
  bool ShiftChangesSubfieldOrder(bool towards_start);

  // --- Adding fields ---
  // Links the field n, out of record order, behind the last field and
  // places it as its keys ask: by its link, behind its partner, or by its
  // order key (a deleted field stays behind the last); notes its key.
  void FileAtEnd(int n, bool paired, bool from_record, bool force_first);
  // FileAtEnd of a field linked last that does not stay there, past the
  // link.
  [[gnu::noinline]] void PlaceFiledAtEnd(int n, bool paired, bool from_record, bool force_first);
  // Files the fields again in their record order, each placed by its
  // present keys as a read places it: after a read rewrote texts in place,
  // a field whose key changed (a field with a link keeps its place when its
  // text changes) stands where the written record, read again, puts it.
  void FileFieldsAgain();
  // Keys the field n just filed by its indicators and text as written (see
  // AppendSlotFieldText), when they are not those it was keyed by, and
  // places it again if its keys change: a written record reads back in the
  // order it has.
  void KeyAsWritten(int n, bool paired, std::string_view keyed_indicators,
                    std::string_view keyed_text);
  // Files the subfields of the field n just read again from its text as
  // written, when a title subfield without text that is not written was filed.
  void FileAgainAsWritten(int n);
  // Takes the field in the last slot out of the table, as if it had never
  // been added; the fields filed before it stay where they stand.
  void TakeBackLastField();
  // After a read rewrote texts in place, or read a field whose text holds a
  // delimiter taken as a code: files again, as 880s, the fields whose link
  // as written names their own tag. True when it filed one again.
  bool FileAgainAs880sOfTheirOwnTag();
  // After a read translated or decomposed the texts: deletes the 035s that
  // repeat the 001 as both are written (repeats_of_001_read_).
  void DeleteThe035sThatRepeatThe001AsWritten();
  // Files an 035 being read, unless it repeats the 001 as it is stored;
  // `the_001` is the record's 001 as the read finds it, or nullptr.
  void FileUnlessItRepeatsThe001(const recordstore::Iso2709Field& field,
                                 std::string_view indicators, std::string_view rest,
                                 const std::vector<recordstore::SplitSubfield>* split,
                                 const recordstore::Iso2709Field* the_001);
  void PlaceByKey(int n, bool force_first);
  void PlaceByPartner(int n, bool from_record);
  void PlaceByLinkage(int n, bool from_record);
  void LinkBefore(int n, int f);
  void LinkAfter(int n, int f);
  void FldInsert(std::string_view tag, std::string_view indicators, std::string_view text,
                 bool after);
  void NoteOrderKey(const std::string& key);

  // --- Field access ---
  // What a rebuild of a field came to: refused, with nothing changed (a
  // tag that is not three ASCII letters or digits, a field too long, a text
  // holding a terminator, a second live 008); rebuilt in its slot with the
  // tag, indicators and undeleted subfields it held (the deleted ones, not
  // shown, are dropped); or changed.
  enum class Rebuilt { kRefused, kUnchanged, kChanged };
  // Rebuilds the current field from a tag, indicators and text (an empty
  // tag keeps the field's own tag, indicators and text). `own_text`, when
  // given, is the caller's own copy of `text`, which the rewrite may take
  // (it is left unspecified). Whether a rebuild taken changed anything is
  // judged only when `judge` asks: otherwise it counts as changed. The
  // members that edit a field as their caller asks judge; only their texts
  // of an 008 are judged by May008Hold.
  // `when_taken`, when given, is called once the rebuild is taken, before
  // the field changes.
  Rebuilt RebuildCurrentField(std::string_view tag, std::string_view indicators, std::string_view text,
                              std::string* own_text, bool judge, const std::function<void()>& when_taken = {});
  // RebuildCurrentField; false where it was refused.
  bool ReplaceCurrentField(std::string_view tag, std::string_view indicators,
                           std::string_view text);
  bool ReplaceCurrentField(std::string_view tag, std::string_view indicators, std::string_view text,
                           std::string* own_text);
  // Gives slot `n` the rebuilt field's tag, indicators (as stored) and
  // order key, without subfields yet.
  void HoldRebuiltField(int n, std::string_view tag, std::string_view indicators, std::string_view key);
  // Files the current field again, as decided (tag, indicators and text
  // as stored) and keyed by `key`, where that key puts it: its slot is
  // deleted and the field added in a new one, or in its own slot when the
  // table can take no more. The cursor stands on it.
  void FileCurrentFieldAgain(std::string_view tag, std::string_view indicators, std::string_view text,
                             std::string_view key);
  // Whether the field table holds as many slots as it can.
  bool FieldTableFull() const;
  // SetFldText, as RebuildCurrentField: refused where the text was (a
  // field too long, a text holding a terminator) and the field is as it
  // was. An empty text, which deletes every subfield, is unchanged where
  // it found none to delete.
  Rebuilt StoreFldText(std::string_view text, bool judge = false);

  // SfdChange, as RebuildCurrentField: refused where the change was (no
  // current subfield of a data field, a code that cannot stand, a text
  // holding a terminator, a field that would be too long) and the subfield
  // is as it was.
  Rebuilt ChangeSubfield(std::string_view code, std::string_view text, bool judge);
  // SetSfdText, as ChangeSubfield.
  Rebuilt StoreSfdText(std::string_view text, bool judge);
  // SfdDelete; whether the record changed (a subfield deleted, or its
  // punctuation given to the subfield before it).
  bool DeleteSubfield(bool bConsider245HPunctuation);
  // FldDelete; whether a field was deleted.
  bool DeleteCurrentField();
  // FldShiftUp; whether the field changed places.
  bool ShiftCurrentFieldUp();
  // FldInsertSubfieldH; whether the record changed.
  bool InsertSubfieldH(std::string_view text);
  // SetLeader and ChangeLeaderValue of a value they accept, inside the edit.
  void StoreLeader(const std::string& value);
  void StoreLeaderValue(int iStartingPosition, std::string_view sNewLeaderValue);

  // --- Edits and the reasons of those refused ---
  // Every public member that changes the record's fields, subfields,
  // leader or fixed fields runs as one edit: `edit`, which makes the change
  // and gives whether it was taken (the record changed). A taken edit takes
  // back what an earlier refused edit said in IsMarcErrorText; one refused
  // with a reason noted (NoteRefusedFieldLength and its kin) says it
  // there behind `prefix` (recordstore::kUnchangedField, kUnaddedField);
  // one refused without a reason, or one that changed nothing, leaves the
  // text as it is. An edit made inside another (FldShiftDown's shift,
  // SfdAdd's re-placing of its field) is part of that one, which alone
  // decides. No member sets or takes back a reason but through here.
  template <typename Edit>
  void MakeEdit(std::string_view prefix, const Edit& edit);
  void EndEdit(bool taken, std::string_view prefix);
  // Why the edit under way is refused: a field longer than a field can
  // hold, a tag no read keeps, indicators no record can be written with, a
  // second 008. ReplaceCurrentField, AddField, FldInsert and FldUndelete
  // note it where they refuse.
  void NoteRefusedFieldLength(std::string_view tag, std::size_t length);
  void NoteRefusedTag(std::string_view tag);
  // Of the first two octets of `indicators`, blanks for those not given.
  void NoteRefusedIndicators(std::string_view indicators);
  void NoteRefusedSecond008();
  // MakeEdit of an addition (`add` adds a field tagged `tag`): taken when a
  // field was added or the live 008 was changed in its place.
  template <typename Add>
  void AddFieldAsAnEdit(std::string_view tag, const Add& add);

  // --- The record's 008 (recordstore/record_008.cpp) ---
  // Every member that reads, changes, adds, rebuilds or brings back an 008
  // asks here which slot is the record's 008, how long an 008 of the
  // record's format is, and what an edit of it may do. An 008 with text is
  // held at that length wherever it comes from (a read, an addition, a
  // rebuild, a subfield added), and no change by position takes it past it.
  //
  // The slot of the record's 008: the one table_.fld008_index names unless
  // it is deleted, which is no 008, as one given another tag is not; kNone
  // when there is none. Its text may be empty (an 008 added without text).
  int Held008Index() const;
  // The held 008 when it has text, and so is written; kNone otherwise. An
  // 008 added while the record has none live is a field of its own, and
  // another field may become the 008.
  int Live008Index() const;
  // Whether the control field in slot `n` has text, and so is written.
  bool ControlFieldHasText(int n) const;
  // Whether the 008 in slot `n` may come to be written (undeleted, given
  // text, or made an 008): false, with the reason noted, while another 008
  // is the record's, which would be written beside it.
  bool May008BeWritten(int n);
  // May008BeWritten, and where it may, slot `n` becomes the record's 008.
  bool Make008TheRecords(int n);
  // The length of the record's 008, by its format (recordstore::Fixed008Length).
  std::size_t Fixed008Length() const { return fixed_008_length_; }
  static std::size_t Fixed008LengthOf(std::string_view format_letter);
  // `text` cut to the 008's length, a UTF-8 character whole. In a read
  // (`read`), what the cut drops that is not blanks is said in
  // MarcRecordInLosses.
  std::string_view Cut008(std::string_view text, bool read);
  // `text` as an 008 of the record is held: as it is when of that length,
  // else Cut008 and filled with blanks to it in `room`.
  std::string_view Fitted008(std::string_view text, std::string& room, bool read);
  // An 008 given while the record has a live one changes that one in its
  // place: its text, without subfield starts in front and cut (Cut008),
  // overwrites the 008 from its first position. A read says what of the
  // 008 it held went.
  void Give008Text(std::string_view text, bool read);
  // Whether `octets` octets from `position` lie inside the 008's length;
  // false, with the reason noted, where they reach past it.
  bool Fixed008RangeFits(int position, std::size_t octets);
  // Whether an edit may store `text` as the text of an 008: false, with
  // the reason noted, for a text that begins with a subfield delimiter or
  // holds a link naming the 008 (recordstore::Fixed008TextProblem). Asked
  // of every 008, deleted or not, the record's or not: any may come to be
  // written.
  bool May008Hold(std::string_view text);
  // Change008Value inside its edit: whether the record changed. An 008 a
  // read gives (`read`) is not judged by May008Hold.
  bool Change008Text(int position, std::string_view value, bool read = false);

  // --- Subfield and field cursors ---
  int SfdNextIndex() const;
  int SfdPrevIndex() const;
  bool SfdMatches(std::string_view text_filter);
  bool SfdFindStep(std::string_view codes, std::string_view text, bool forward);
  bool TakeCodeList(std::string_view codes);
  bool SfdTest(std::string_view codes, int direction);
  void TakeTagList(std::string_view tags);
  // Whether an item of the tag list `tags` (upper case, as a find holds it)
  // matches the tag of a field: TagCompare, but for the field's tag, which
  // is read as it stands, its letters in either case and an "X" as itself.
  static bool FieldTagListed(std::string_view tags, std::string_view field_tag);
  bool FldPassesTests(std::string_view text_in_force);
  void ClearFieldMarks();
  void SkipDeleted(bool forward);
  // FldMoveNext past its step to an undeleted next field: before the first
  // field, on no field, at the end, or onto a deleted field to pass over.
  bool FldMoveNextOther(bool skip_deleted);
  bool FldFindStep(std::string_view tags, std::string_view text, bool forward);
  bool FldTest(std::string_view tag, int direction);
  // FldFindFirst(tag, "") in every effect. For a tag of three digits, a
  // record whose live fields hold no other tag that could match is known to
  // be without one from its table, without moving the cursor field by field.
  bool FldFindFirstOfTag(std::string_view tag);
  // The tests of the field searches reach the private ones through this class.
  friend class FieldSearchTestAccess;

  // --- ISO 2709 input ---
  void ResetForRead();
  // Adds a line to MarcRecordInLosses ("Field not kept: ...", "Field 008
  // cut ...": what went, with its text quoted as QuotedText quotes it).
  void NoteReadLoss(std::string_view line);
  // What a refused text leaves besides the reset: its leader.
  void HoldRefusedLeader(std::string_view text);
  // FldAdd on texts that the new slot cannot move: the record read, or
  // texts of the caller's own (FldAdd takes copies). `from_record` for a
  // field of a record being read, whose text the structure check has seen
  // free of terminators. `split`, when given, holds the subfields of that
  // text, which begins with a delimiter, none of them coded with a
  // delimiter.
  void AddField(std::string_view tag, std::string_view indicators, std::string_view text,
                bool force_first, bool from_record,
                const std::vector<recordstore::SplitSubfield>* split);
  // AddField of a field FileReadDataField does not take.
  void AddFieldAsked(std::string_view tag, std::string_view indicators, std::string_view text,
                     bool force_first, bool from_record,
                     const std::vector<recordstore::SplitSubfield>* split);
  // AddField of a data field read, split, without a link that names its own
  // tag, and not an 880 but under the as-added rule where 880s are not
  // paired: keyed "*" under the as-added rule (see reading_keys_as_added_),
  // else by its text, and filed behind the others.
  // `text` is the text the split was made of. False, with nothing done, for
  // any other.
  bool FileReadDataField(std::string_view tag, std::string_view indicators, std::string_view text,
                         const std::vector<recordstore::SplitSubfield>& split);
  // FileReadDataField of any field its inline filing leaves.
  [[gnu::noinline]] bool FileReadDataFieldTheLongWay(std::string_view tag, std::string_view indicators,
                                                     std::string_view text,
                                                     const std::vector<recordstore::SplitSubfield>& split);
  // FileReadDataField of a field read under an order that keys fields by
  // their texts, kept out of the way of those read under the as-added one.
  [[gnu::noinline]] void FileReadKeyedDataField(std::string_view tag, std::string_view indicators,
                                                std::string_view text,
                                                const std::vector<recordstore::SplitSubfield>& split);
  // AddField of a control field read whose text holds no delimiter,
  // likewise; not a second 008. An 008 of another length is fitted to its
  // own as AddField fits it.
  bool FileReadControlField(std::string_view tag, std::string_view text);
  // FileReadControlField of any field its inline filing leaves.
  [[gnu::noinline]] bool FileReadControlFieldTheLongWay(std::string_view tag, std::string_view text);
  // The slot of a field read, with its tag, made current; its index. The
  // caller keys and places it.
  int TakeReadSlot(std::string_view tag);
  // TakeReadSlot of the slot just taken.
  int HoldReadSlot(recordstore::FieldSlot& slot, std::string_view tag);
  // The inline filings' TakeReadSlot and FileReadAsAdded of the slot at the
  // count of fields, reused as it stands; its index.
  int FileReadIntoReusedSlot(recordstore::FieldSlot& reused, std::string_view tag);
  // Keys the field read in slot n "*" and places it.
  void FileReadAsAdded(int n);
  // TakeReadSlot of a field read under an order that keys fields by their
  // texts, keyed (see FldOrderKey) and placed. Without `may_link` the text
  // holds no delimiter followed by "6".
  int TakeKeyedReadSlot(std::string_view tag, std::string_view indicators, std::string_view text,
                        bool may_link);
  // Whether the text of a field read, split into `split`, may hold a link:
  // a split whose codes are no delimiters has a subfield at each of them.
  bool SplitMayLink(const std::vector<recordstore::SplitSubfield>& split) const {
    return &split != &split_scratch_ || split_codes_6_;
  }
  // Files the fields of the record being read; their entries are views into
  // state_.directory_text.
  void ParseDirectory(const std::vector<recordstore::Iso2709Field>& fields);
  // Ends the read of a record whose field tagged `tag` would be `length`
  // octets long once filed, more than a field can hold: throws the reason,
  // which refuses the record. Defined with the read.
  [[noreturn]] void RefuseFieldRead(std::string_view tag, std::size_t length);
  // IsMarc for the record being read: also gives its fields in read_fields_.
  bool IsMarcRead(std::string_view text);
  void CheckSequenceNumbers();

  // --- Construction ---
  void SaveOption(const char* key, bool value);

  // --- Decomposition and substitution: private helpers ---
  // What DecomposeFieldTexts did with a field, or left to the cursor's way.
  enum class DecomposedField : unsigned char {
    kUnchanged,         // nothing to replace
    kChanged,           // its texts changed in place
    kRebuildWhole,      // to be rebuilt from its whole text (RebuildDecomposedField)
    kRebuildFromTexts,  // to be rebuilt from the texts decomposed
    kKeyAsked,          // its order key, made from the texts decomposed, decides
  };
  // Decomposes the current field as DecomposeFieldTexts `decided`, with the
  // texts it decomposed in the room; true when the field changed.
  bool DecomposeCurrentField(DecomposedField decided);
  // Decomposes the texts of the field at `index` into the decomposition's
  // room, and changes them in place where that is all the rebuild would
  // do and the field's key cannot change; what is left to the rebuild is
  // not touched. Never moves the cursor.
  DecomposedField DecomposeFieldTexts(int index);
  // Leaves the texts DecomposeFieldTexts decomposed for the field at
  // `index`, of `facts`, to be taken, with those of the fields left before it.
  struct DecomposedFieldFacts;
  void PendDecomposedTexts(int index, const DecomposedFieldFacts& facts);
  // Stores the texts left to be taken as those of their fields.
  void TakeDecomposedTexts();
  // Decomposes the current field's whole text and stores it back through
  // SetFldText; true when it changed.
  bool RebuildDecomposedField();

  // --- Character-set conversion: private helpers ---
  // The translators the dispatch chooses between.
  void TranslateRecordToUtf8();
  void TranslateRecordFromUtf8();
  void TranslateRecordMsoftAscii2Marc();
  void TranslateRecordMsoftAscii2Utf8();
  void TranslateRecordM2O();
  void TranslateRecordM2V();
  void TranslateRecordO2M();
  void TranslateRecordO2V();
  void TranslateRecordV2M();
  void TranslateRecordV2O();
  // The field pass of the translations between "M", "O" and "V".
  void TranslateRecordFields();
  void TranslateStringByMode(std::string& text, bool& changed);
  void Translate880Pieces(std::string& text, bool& changed);
  // Adds a mark of the class list to the pending marks (a mark the list does
  // not hold is ignored); the flush gives them in output order and empties
  // the list.
  void CombiningMarkCollect(std::string_view mark, std::string_view class_list);
  std::string CombiningMarkFlush();
  // The classes of the record's UTF-8 combining marks, read on first use.
  const convert::MarkClasses& Utf8MarkClasses();
  // From "M", "O" or "V" to code page 1252, through UTF-8.
  void TranslateRecordMarc8ToMsoftAscii();
  // From the record's 8-bit set to UTF-8, or through UTF-8 to code page 1252.
  void TranslateMarc8Record(bool code_page);
  // Visits every live field that the record held when the walk began, in
  // record order, with the cursor on it. A visit may rewrite its field, which
  // may move to a new slot: the walk goes on from where the field stood, and
  // never visits a field that a visit added. Defined, with RewriteHeldFields,
  // in convert/held_fields.h: the visit is called directly.
  template <class Visit>
  void ForEachHeldField(Visit&& visit);
  // Rewrites the fields a record translation changes: `translate`(slot,
  // field) gives the new form of the field the cursor is on, or false to
  // keep it. Every new form is made before any is written. When one would be
  // longer than a field can hold, or the record written would be longer
  // than a record can hold, none is written, untranslated_field_ says why,
  // and the result is false.
  template <class Translate>
  bool RewriteHeldFields(Translate&& translate);
  // RewriteHeldFields of a translation that, once its rewrites are written,
  // deletes the fields tagged `dropped_tag`, so that the record has their
  // room too.
  template <class Translate>
  bool RewriteHeldFields(Translate&& translate, std::string_view dropped_tag);
  // RewriteHeldFields of a translation that, once its rewrites are written,
  // deletes the fields tagged `dropped_tag` and adds fields of `added`()
  // octets (directory entries included) to the record; `added` is asked
  // once, after every field was translated.
  template <class Translate, class Added>
  bool RewriteHeldFields(Translate&& translate, std::string_view dropped_tag, Added&& added);
  // The writing part of RewriteHeldFields. When the record, the rewrites
  // written, the fields tagged `dropped_tag` ("" none) deleted and `added`
  // octets more, would be longer than a record can hold, none is written
  // and untranslated_field_ says so.
  bool WriteHeldFieldRewrites(std::vector<convert::TranslatedField>& rewrites, std::string_view dropped_tag,
                              std::size_t added);
  // What the live fields tagged `tag` take in the record written, their
  // directory entries included, but for those `rewrites` rewrite.
  std::size_t HeldFieldsWrittenLength(std::string_view tag,
                                      const std::vector<convert::TranslatedField>& rewrites) const;
  // The length of the text of the field at `index` as FldText gives it; 0
  // where its links run outside its subfields.
  std::size_t HeldFieldTextLength(int index) const;
  // What the field at `index` takes in the record written, its directory
  // entry and terminator included; 0 for one the record written leaves out.
  std::size_t HeldFieldWrittenLength(int index) const;
  // A text of the record, held in its 8-bit output set, to UTF-8 in place
  // octet by octet; `changed` is set when anything was translated.
  void TranslateSpecialScriptCharacters(std::string& text, bool& changed);

  // --- Cataloguing rules: private helpers ---
  // Whether $w/`position` of the current 4XX or 5XX field of an authority
  // record is set (not "n"); the subfield cursor is kept.
  bool ReferenceWPositionSet(int position);
  // Recasts the current field, an undeleted 502, when its note parses.
  void RecastThesisNoteField();

  // --- Display and text forms: private helpers ---
  // Whether the notations read the octets BE and C0 to CD as the variant "V".
  bool TextformsVariantV() const;
  // Record text in UTF-8: an 8-bit text converted as a field of the current tag.
  std::string TextformsInUtf8(std::string_view text);
  // The MARC-8 text the notations read: UTF-8 text turned into the variant "V".
  std::string TextformsNotationMarc8(std::string_view text);
  // The proposal text of the current field (form 4), walking its subfields.
  std::string TextformsProposalText();
  // Blank, delimiter, code, blank and the NACO (`naco`) or plain comparison
  // form of each subfield taken, trimmed (forms 13 and 14).
  std::string TextformsNormalizedSubfields(bool naco, std::string_view include, std::string_view exclude);
  // The selected text of the field forms: AddSpacesAroundDelimiters of
  // FldTextWithOnlyCertainSubfields, except that in UTF-8 a code that is the
  // first octet of a character its text completes shows as that character,
  // whole, and lists that take every code take it too.
  std::string TextformsSelectedText(std::string_view include, std::string_view exclude);

  // --- Character labels: private helpers ---
  // How the labels meet the output set.
  labels::LabelSetting LabelSettingOfOutput() const;

  // --- XML output: private helpers ---
  // One element from the run of subfields that starts at the current
  // subfield; "" when no text was taken. Moves the subfield cursor to where
  // the run ended. Error 6 when a text handed in or the joined text is
  // longer than 32,767 octets.
  std::string XmlElementFromSubfields(std::string_view sElementName, int iNonfilingCount,
                                      std::string_view sTakeCodes, std::string_view sStopCodes,
                                      std::string_view sSeparatorSpec, bool bTrimTitle,
                                      bool bNoDisplayLabel);
  // A text of the record (in the output set) in UTF-8, without what XML
  // cannot hold; XmlText escapes it as well. Every text taken from the record
  // reaches a document through one of them, after any cutting.
  std::string XmlTextInUtf8(std::string_view text);
  std::string XmlText(std::string_view text);
  // A text of the record written where the schemas want a URI (a URL, a
  // link): as XmlText gives it, made a URI reference first.
  std::string XmlUri(std::string_view text);
  // The bodies of the forms, appended to the document after its declaration.
  void XmlMarcXmlBody(std::string& document);
  void XmlDublinCoreBody(std::string& document, bool oai);
  void XmlMadsBody(std::string& document);
  void XmlModsBody(std::string& document, bool form5_profile);
  // The sections of the MODS document, in the order written; each appends
  // its elements to the document and may leave the cursors anywhere.
  void XmlModsTitles(std::string& document, bool form5_profile);
  void XmlModsNames(std::string& document, bool form5_profile);
  void XmlModsTypeOfResourceAndGenre(std::string& document);
  void XmlModsOriginInfo(std::string& document, bool form5_profile);
  void XmlModsLanguage(std::string& document);
  void XmlModsPhysicalDescription(std::string& document, bool form5_profile);
  void XmlModsNotes(std::string& document, bool form5_profile);
  void XmlModsSubjects(std::string& document);
  void XmlModsClassification(std::string& document);
  void XmlModsRelatedItems(std::string& document);
  // The content of the related item of a linking entry field (76X to 78X);
  // without `title_label` a Tab in $t ends the title and labels nothing.
  std::string XmlModsLinkingEntry(std::string_view tag, bool title_label);
  void XmlModsIdentifiers(std::string& document);
  void XmlModsLocationsAndAccess(std::string& document, bool form5_profile);
  void XmlModsRecordInfo(std::string& document, bool form5_profile);
  // The live fields whose tag the blank-separated list `tags` matches as
  // the finds match it ("" matches every field), by index in record order.
  // The walks of the MODS form go over these instead of finding field after
  // field, which tests every field on the way; nothing a caller's earlier
  // find remembered plays a part.
  std::vector<int> XmlFieldsTagged(std::string_view tags) const;
  // The first of them after field `after` (-1: from the first); -1 for none.
  int XmlNextLiveField(std::string_view tags, int after) const;
  // Puts the field cursor where a find that reached field `index` leaves it
  // (its first subfield current); -1 for no field.
  void XmlGoToField(int index);
  // The field cursor on the first live field `tags` matches, or on none.
  bool XmlFindField(std::string_view tags);
  // XmlElementFromSubfields as most MODS elements call it: no nonfiling
  // count, a blank between subfields, no title trimming, labels on.
  std::string XmlModsElement(std::string_view name, std::string_view take,
                             std::string_view stop = {});
  // The content of the heading element of the current field; "" for a tag
  // group without a heading kind.
  std::string XmlMadsAssembleHeading(std::string_view sHeadingAuthority);
  // The subdivisions of the current field as MADS elements, every $v, then
  // every $x, $y and $z; "" for none.
  std::string XmlMadsSubdivisions();
  // The text of the current field's first live subfield; "" when none.
  std::string XmlFirstLiveSubfieldText();
  // The tests of the XML forms reach the private builders through this class.
  friend class XmlOutTestAccess;

  // The room MarcRecordOut writes a record in, kept from record to record.
  std::string written_record_room_;
  recordstore::RecordState state_;
  // The group of state_.record_format_letter, which every move of the field
  // cursor asks for; both change only through SetRecordFormatLetter.
  recordstore::FormatGroup record_format_group_ = recordstore::FormatGroup::kBibliographic;
  // The length of an 008 of the record's format letter (Fixed008Length),
  // kept with the letter: every 008 a read files asks for it.
  std::size_t fixed_008_length_ = 40;
  void SetRecordFormatLetter(std::string letter) {
    SelectDueSfdOrder();
    state_.record_format_letter = std::move(letter);
    record_format_group_ = recordstore::FormatGroupOf(state_.record_format_letter);
    fixed_008_length_ = Fixed008LengthOf(state_.record_format_letter);
  }
  // The one character object of the record, for all its character work.
  Utf8CharClass char_helper_;
  recordstore::FieldTable table_;
  recordstore::FieldCursor field_cursor_;
  recordstore::SubfieldCursor subfield_cursor_;
  // The current subfield's element as SfdMoveNext found it, or null: what
  // CurrentSubfieldElement would give, kept for SfdCode and SfdText until
  // ForgetWalkElement. While one is kept, the subfield cursor is on it,
  // found, neither before the first nor after the last: only SfdMoveTop and
  // SfdMoveBottom set those marks, SfdTest the found flag, and the cursors
  // are put back whole only after SetFldPointer, each after a move that
  // forgets the element.
  const recordstore::SubfieldElement* walk_element_ = nullptr;
  // The current field's slot, or null: a walk's steps read it without
  // working it out from the field pointer again. Kept by the moves that set
  // the field pointer to a field (FldMoveNext, SetFldPointer) and by
  // KeepWalkElement; never null while walk_element_ is kept. Forgotten by
  // ForgetWalkElement, so wherever the pointer is set otherwise, the field
  // count falls or a slot moves (TakeFieldSlotTheLongWay forgets before it
  // makes a slot): one kept is always the slot the pointer gives.
  const recordstore::FieldSlot* walk_slot_ = nullptr;
  friend class WalkSlotTestAccess;
  recordstore::FieldOrderRules field_order_;
  recordstore::SfdOrderTables sfd_order_;
  // The entry selected for the current field's tag. It points into its
  // table; before a table changes it is copied into detached_sfd_order_, so
  // a change leaves the current entry alone until the next selection.
  const recordstore::SfdOrderEntry* current_sfd_order_ = nullptr;
  recordstore::SfdOrderEntry detached_sfd_order_;
  // The last selection: its group, tag and table state (generations are
  // unique across tables), and whether its entry is still to be looked up.
  recordstore::FormatGroup selected_sfd_order_group_ = recordstore::FormatGroup::kBibliographic;
  std::string selected_sfd_order_tag_;
  std::uint64_t selected_sfd_order_generation_ = 0;
  bool sfd_order_lookup_pending_ = false;
  // The field whose tag the selection is due for (see SelectDueSfdOrder);
  // kNone when none is.
  int sfd_order_due_field_ = recordstore::kNone;
  // While a field is split, its subfields are linked in the order they come
  // and put in subfield order at the end.
  bool defer_subfield_order_ = false;
  // Room for putting a field's subfields in order, kept from field to field.
  std::vector<int> order_scratch_;
  std::vector<std::pair<std::uint64_t, int>> keyed_scratch_;
  // The elements of a field read, sorted into subfield order before the
  // field keeps them as its order list.
  std::vector<std::uint16_t> order_list_scratch_;
  // Room for the subfields of a field being split, kept from field to
  // field; `split_scratch_busy_` while a split files from it.
  std::vector<recordstore::SplitSubfield> split_scratch_;
  bool split_scratch_busy_ = false;
  // The texts of that room that the trim wrote afresh (ForEachSplitSubfield).
  std::string split_rewritten_;
  // The codes and texts of the subfield elements.
  recordstore::SubfieldStore subfield_store_{state_.raw_record, table_};
  // Whether the split of a field read covers its text as it came: no blanks
  // trimmed, no subfield without text left out, no blank code emptied.
  bool split_whole_ = false;
  // Whether a subfield of that split is coded 6: only then can it link.
  bool split_codes_6_ = true;
  // Whether every subfield of that split has a code of one octet other
  // than a blank, and every one but the first a text (see
  // FileSplitSubfieldsInRow); false once another split fills the room.
  bool split_plain_ = false;
  // The fields of the record being read, views into it; kept between reads
  // only for their storage.
  std::vector<recordstore::Iso2709Field> read_fields_;
  // Where the views of read_fields_ were made to point: the room of the
  // kept record and of its directory when they were given.
  const char* read_record_at_ = nullptr;
  const char* read_directory_at_ = nullptr;
  // While the fields of a record are filed: the end of the text their texts
  // are views into, all of whose octets may be read.
  const char* read_data_end_ = nullptr;
  // The read_data_end_ of the read StartReadFiling readied: while it is
  // still the one in force, that read goes on. Nothing a read does changes
  // the normalization scheme, the output set, the format or the leader, so
  // the notes of a field's subfields split from it stay those of its first
  // (read_notes_ready_ once they are asked for: kReadFirstNote once the
  // note of a first subfield is, kReadBothNotes once both are,
  // kReadRowNotes once both are and the read also keeps the subfield order,
  // takes no OCLC number and can file every text within the record under
  // either note: see FileReadSubfieldsInRow).
  const char* read_filing_end_ = nullptr;
  static constexpr std::uint8_t kReadFirstNote = 1;
  static constexpr std::uint8_t kReadBothNotes = 2;
  static constexpr std::uint8_t kReadRowNotes = 3;
  std::uint8_t read_notes_ready_ = 0;
  std::uint16_t read_first_note_ = 0;
  std::uint16_t read_later_note_ = 0;
  // The ReadNotesKey of the last read, and how far the notes were asked
  // for under it (a read_notes_ready_): a read under the same key starts
  // from there. 0, none kept, once the notes above are asked for outside a
  // read.
  std::uint64_t read_notes_key_ = 0;
  std::uint8_t read_notes_kept_ = 0;
  // The record order of the fields filed again (FileFieldsAgain).
  std::vector<int> refile_order_;
  // While a record is read: 1 for each slot whose field the translation of
  // its set left as it was, with no subfield coded 6 and every code of one
  // octet (its text as written links to no tag), 0 for the others; empty
  // when no translation noted them (FileAgainAs880sOfTheirOwnTag). Emptied
  // when a read starts or fails (ResetForRead).
  std::vector<std::uint8_t> read_fields_left_unlinked_;
  // Whether the translation of a read notes them (off, every field is asked).
  bool noting_unlinked_read_fields_ = true;
  // The text of a field read as it is written (an 035 to compare with the
  // 001, a field to key); kept from field to field for its room.
  std::string written_field_text_;
  // Why the edit under way was refused, as FieldLengthProblem or
  // FieldTagProblem says it; "" when no reason was noted.
  std::string refused_edit_reason_;
  // How many edits (MakeEdit) are under way, one inside another.
  int open_edits_ = 0;
  // Whether the last split filed every subfield as it came: untrimmed and in
  // the order of the text (FileSplitSubfields).
  bool filed_as_they_came_ = false;
  // While a record's fields are filed: the rules of its format group key
  // every field "*" but an 880 (GroupKeysAsAdded), as nearly always.
  bool reading_keys_as_added_ = false;
  // Set while a record is read when a later 008 gave its text to the first,
  // which keeps the keys and place of its own text.
  bool later_008_read_ = false;
  // Set while a record is read when a data field's text holds a delimiter
  // taken as a code: its text as it came can show another link first than
  // its text as written.
  bool delimiter_code_read_ = false;
  // While a record is read: the 035s the rule for duplicate OCLC numbers
  // deleted, by slot, as their fields were filed or as the translation
  // rewrote their texts through the editing operations.
  bool noting_read_deletions_ = false;
  std::vector<int> oclc_duplicates_read_;
  // After a translation of the record into another set: the first field
  // whose translated text a field cannot hold, as a message; "" when every
  // field was translated. Such a translation writes no field, as one field
  // left in the set it came in would be written under the name of the other.
  std::string untranslated_field_;
  // While a record is read: a length in octets that the record held does
  // not pass once written (its fields as its directory gives them, with
  // room for what filing them may add, and what the decomposition and the
  // translation have added since); recordstore::kUnknownLength outside a
  // read, where edits may have changed anything. Lets the read and the
  // translation ask how long the record is only of a record that may be
  // near the most a record holds.
  std::size_t read_length_bound_ = recordstore::kUnknownLength;
  // Whether the fields of the record being read were found to lie end to
  // end over its data (see recordstore::Iso2709Problem).
  bool read_end_to_end_ = false;
  // The 035s a read deleted as repeating the 001 once their texts were
  // rewritten in place: the written record, read again, never files them.
  std::vector<int> repeats_of_001_read_;
  std::string fld_order_folder_;

  // --- Decomposition and substitution: state ---
  // The sibling tool's preference is read on the first decomposition of the
  // object; "TRUE" then switches the decomposition off for the object's life.
  bool decompose_preference_read_ = false;
  bool decompose_bypass_ = false;
  // Room for a field's decomposed text, and for the decomposed texts of its
  // subfields one after the other, kept from field to field.
  std::string decompose_field_text_;
  std::string decompose_subfield_room_;
  struct DecomposedText {
    std::size_t element;
    std::size_t at;
    std::size_t length;
  };
  // Where each text replaced stands in that room (offset, length), by
  // element in order, and what was learned of the field along the way.
  std::vector<DecomposedText> decompose_subfield_places_;
  struct DecomposedFieldFacts {
    std::size_t elements = 0;
    std::size_t room_used = 0;
    bool fits = false;  // the field, and the record with it, can be written
    bool texts_kept_whole = false;
    bool link_changed = false;
  };
  DecomposedFieldFacts decompose_facts_;
  // The fields whose texts, decomposed into the room one field after the
  // other, are left to be taken together: each field's index, the end of
  // its texts among the places and its number of elements; and the room's
  // octets they fill. Taken before anything else is done with the record.
  struct PendingDecomposedField {
    int index;
    std::size_t places_end;
    std::size_t elements;
  };
  std::vector<PendingDecomposedField> decompose_pending_fields_;
  std::size_t decompose_pending_used_ = 0;
  // Learned once for the fields a record's decomposition changes in place,
  // and learned again after anything else it does: whether the record's
  // group keys its fields as added (-1 for not known), and the two notes
  // its subfields were last noted under, each with the one they are noted
  // under now, at the moment they were learned.
  int decompose_group_keys_as_added_ = -1;
  int decompose_noted_ = -1;
  std::uint16_t decompose_renoted_ = 0;
  int decompose_other_noted_ = -1;
  std::uint16_t decompose_other_renoted_ = 0;
  recordstore::FormsMoment decompose_noted_moment_;
  // Set by AutoDecomposeRecord when it rebuilt a field, or rewrote a link in
  // place. Texts changed in place otherwise keep their fields' keys, so the
  // fields stand where the written record, read again, places them.
  bool decomposition_rebuilt_field_ = false;
  // Set while a read decomposes the fields it filed: until a field is
  // rebuilt, a field noted FieldSlot::ascii_as_read holds nothing to
  // decompose.
  bool fields_as_read_ = false;
  // Set by AutoDecomposeRecord for a record the decomposition may take near
  // the most a record holds: each field's growth is then counted against
  // read_length_bound_ as the field is decomposed.
  bool decompose_near_limit_ = false;

  // --- Character-set conversion: state ---
  convert::TranslationState translation_;
  convert::PendingMarks pending_marks_;
  convert::MarkClasses utf8_mark_classes_;

  // --- Cataloguing rules: state ---
  // Tag lists of the empty subfield test: authority, bibliographic,
  // holdings; "" stands for every field.
  std::string fields_to_test_auth_;
  std::string fields_to_test_bib_;
  std::string fields_to_test_hold_;
  // The call-number keys hold the previous character in one and look at
  // the next in the other; each is made on first use.
  std::optional<Utf8CharClass> call_number_previous_char_;
  std::optional<Utf8CharClass> call_number_next_char_;
  // The series-numbering strings that hold named characters, made in the
  // output set of their first use and kept for the object's life.
  bool series_lists_filled_ = false;
  std::string series_number_marker_;
  std::string series_superscript_digits_;
  std::string series_subscript_digits_;

  // --- Display and text forms: state ---
  // (data members of this group are declared here)

  // --- Character labels: state ---
  // (data members of this group are declared here)

  // --- XML output: state ---
  // (data members of this group are declared here)

  // --- Field order: kept keys ---
  // The keys the rules of field_order_ give the fields read of each tag;
  // made by the first ChangeFieldOrder, which the constructor makes, and
  // forgotten by every later one. Held apart, so that the room it takes
  // leaves the object as compact as the walks and reads found it.
  std::unique_ptr<recordstore::ReadKeyCache> read_keys_;
};

// The cursor accessors run for every field and subfield touched; they are
// defined here so that every member can inline them.
inline const recordstore::FieldSlot* Utf8MarcRecordClass::CurrentSlotOrNull() const {
  // One comparison for both ends: a pointer below 0 is above any count.
  const auto p = static_cast<unsigned>(field_cursor_.fld_pointer);
  if (p >= static_cast<unsigned>(table_.field_count)) return nullptr;
  const recordstore::FieldSlot* const slot = &table_.slots[p];
  // A slot below the count is never null: callers' tests of it fall away.
  if (slot == nullptr) __builtin_unreachable();
  return slot;
}

inline recordstore::FieldSlot& Utf8MarcRecordClass::CurrentSlot() {
  const int p = field_cursor_.fld_pointer;
  if (p < 0 || p >= table_.field_count) SlotOutOfRange();
  return table_.slots[static_cast<std::size_t>(p)];
}

inline const recordstore::SubfieldElement* Utf8MarcRecordClass::CurrentElementOrNull() const {
  return CurrentElementIn(CurrentSlotOrNull());
}

inline const recordstore::SubfieldElement* Utf8MarcRecordClass::CurrentElementIn(
    const recordstore::FieldSlot* slot) const {
  if (slot == nullptr) return nullptr;
  // One comparison for both ends: the top is -1 at the least, and a pointer
  // below 0 is above any top. The array end is compared as a pointer.
  const auto s = static_cast<unsigned>(subfield_cursor_.sfd_pointer);
  if (s >= static_cast<unsigned>(slot->subfield_top + 1)) return nullptr;
  const recordstore::SubfieldElement* const element = slot->subfields.data() + s;
  return element < std::to_address(slot->subfields.end()) ? element : nullptr;
}

inline recordstore::SubfieldElement* Utf8MarcRecordClass::CurrentElementOrNull() {
  return const_cast<recordstore::SubfieldElement*>(std::as_const(*this).CurrentElementOrNull());
}

// The walk accessors, likewise: a walk calls them for every field and
// subfield.
inline const std::string& Utf8MarcRecordClass::FldTag() const {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  return slot == nullptr ? recordstore::kNoText : slot->tag;
}

inline const std::string& Utf8MarcRecordClass::FldInd() const {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  // A tag beginning "00" is a control field's, whatever the slot says.
  if (slot == nullptr || slot->is_control || slot->tag.starts_with("00")) return recordstore::kNoText;
  return slot->indicators;
}

inline bool Utf8MarcRecordClass::CurrentSubfieldElement(
    const recordstore::SubfieldElement*& element) const {
  const auto p = static_cast<unsigned>(field_cursor_.fld_pointer);
  if (p >= static_cast<unsigned>(table_.field_count) || subfield_cursor_.before_first_subfield) {
    return false;
  }
  const recordstore::FieldSlot& slot = table_.slots[p];
  const auto s = static_cast<unsigned>(subfield_cursor_.sfd_pointer);
  if (s >= static_cast<unsigned>(slot.subfield_top + 1)) return false;
  element = slot.subfields.data() + s;
  return element < std::to_address(slot.subfields.end());
}

// Nearly every element a walk reads has a code of one octet and is neither
// deleted nor wide: SfdCode and SfdText read it with the same one test of
// its flags (PlainSubfield), so that the compiler makes it once for both.
// Any other element is read as before; SfdCode reads it out of line.
inline const std::string& Utf8MarcRecordClass::SfdCode() const {
  if (const recordstore::SubfieldElement* const element = walk_element_; element != nullptr) [[likely]] {
    char code = 0;
    std::string_view text;
    if (subfield_store_.PlainSubfield(*element, code, text)) [[likely]] {
      return recordstore::kOneOctetTexts[static_cast<unsigned char>(code)];
    }
  }
  return SfdCodeLookedUp();
}

inline std::string_view Utf8MarcRecordClass::SfdText() const {
  if (const recordstore::SubfieldElement* const element = walk_element_; element != nullptr) [[likely]] {
    char code = 0;
    std::string_view text;
    if (subfield_store_.PlainSubfield(*element, code, text)) [[likely]] return text;
    return subfield_store_.Text(*element);
  }
  return SfdTextLookedUp();
}

// A walk reads every control field's text.
inline std::string Utf8MarcRecordClass::FldText() const {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  if (slot == nullptr) return std::string();
  // A tag beginning "00" is a control field's: its text is its first
  // element's, taken as it is.
  if (!slot->tag.starts_with("00")) return DataFieldText(*slot);
  const auto first = static_cast<std::size_t>(slot->first_subfield);
  return first < slot->subfields.size() ? std::string(subfield_store_.Text(slot->subfields[first]))
                                        : std::string();
}

inline bool Utf8MarcRecordClass::FldIsControl() const {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  return slot != nullptr && slot->is_control;
}

inline bool Utf8MarcRecordClass::FldMoveNext(bool bSkipDeletedFields) {
  // A walk over the fields steps here: from a field to its next one, when
  // that one is undeleted (or deleted ones are not passed over), straight
  // on; everything else takes the longer way.
  const recordstore::FieldSlot* current = walk_slot_;
  if (current == nullptr) current = CurrentSlotOrNull();
  if (current != nullptr && !field_cursor_.before_first_field) {
    const auto next = static_cast<unsigned>(current->next_field);
    if (next < static_cast<unsigned>(table_.field_count)) {
      const recordstore::FieldSlot& slot = table_.slots[next];
      if (!bSkipDeletedFields || !slot.deleted) {
        field_cursor_.fld_pointer = static_cast<int>(next);
        walk_slot_ = &slot;
        // What SetSfdPointerIn does with the field's first subfield.
        ForgetWalkSubfield();
        const int first = slot.first_subfield;
        // One comparison for both ends, as in CurrentElementIn.
        const bool on_first = static_cast<unsigned>(first) < static_cast<unsigned>(slot.subfield_top + 1);
        subfield_cursor_.sfd_pointer = on_first ? first : recordstore::kNone;
        subfield_cursor_.sfd_was_found = on_first;
        field_cursor_.fld_was_found = true;
        // The field whose tag a subfield order is selected for when asked.
        sfd_order_due_field_ = static_cast<int>(next);
        // The field cursor is not before the first field: the step is taken
        // only then.
        field_cursor_.after_last_field = false;
        subfield_cursor_.before_first_subfield = false;
        subfield_cursor_.after_last_subfield = false;
        return true;
      }
    }
  }
  return FldMoveNextOther(bSkipDeletedFields);
}

inline bool Utf8MarcRecordClass::SfdMoveTop() {
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  SetSfdPointerIn(slot, slot == nullptr ? recordstore::kNone : slot->first_subfield);
  subfield_cursor_.before_first_subfield = slot != nullptr;
  subfield_cursor_.after_last_subfield = false;
  return slot != nullptr;
}

inline bool Utf8MarcRecordClass::SfdMoveNext() {
  // From a subfield that a step found (walk_element_), in a field that
  // keeps no links: the current field holds it, and the cursor is on it,
  // found, neither before the first nor after the last, so the step stores
  // only what it changes. It goes along the row or ends.
  if (const recordstore::SubfieldElement* const element = walk_element_; element != nullptr) {
    const recordstore::FieldSlot& slot = *walk_slot_;
    if (!slot.subfield_links_kept) {
      const int at = subfield_cursor_.sfd_pointer;
      if (at < slot.subfield_row_last && at < slot.subfield_top) {
        if (element + 1 < std::to_address(slot.subfields.end())) {
          walk_element_ = element + 1;
          subfield_cursor_.sfd_pointer = at + 1;
          return true;
        }
      } else {
        ForgetWalkSubfield();
        subfield_cursor_.sfd_pointer = recordstore::kNone;
        subfield_cursor_.sfd_was_found = false;
        return false;
      }
    }
  }
  // The field is looked up once for the step.
  const recordstore::FieldSlot* slot = CurrentSlotOrNull();
  const int at = subfield_cursor_.sfd_pointer;
  int next = recordstore::kNone;
  // A cursor on no subfield (kNone) finds none: the row's step and
  // CurrentElementIn ask for a pointer of 0 or more anyway.
  if (slot != nullptr) {
    if (subfield_cursor_.before_first_subfield) {
      if (at != recordstore::kNone) next = slot->first_subfield;
    } else if (!slot->subfield_links_kept) {
      // Subfields in a row, as a read files them: the next is the element
      // behind, up to the row's last and the top.
      if (at >= 0 && at < slot->subfield_row_last && at < slot->subfield_top) {
        subfield_cursor_.sfd_pointer = at + 1;
        subfield_cursor_.sfd_was_found = true;
        subfield_cursor_.after_last_subfield = false;
        KeepWalkElement(*slot, at + 1);
        return true;
      }
    } else if (CurrentElementIn(slot) != nullptr) {
      next = recordstore::NextSubfield(*slot, at);
    }
  }
  subfield_cursor_.before_first_subfield = false;
  subfield_cursor_.after_last_subfield = false;
  // What SetSfdPointerIn does, the element found kept for SfdCode and
  // SfdText when the array holds it.
  if (slot == nullptr || next < 0 || next > slot->subfield_top) {
    SetSfdPointerIn(slot, recordstore::kNone);
    return false;
  }
  subfield_cursor_.sfd_pointer = next;
  subfield_cursor_.sfd_was_found = true;
  KeepWalkElement(*slot, next);
  return true;
}

inline void Utf8MarcRecordClass::StoreForms(recordstore::SubfieldElement& element,
                                            recordstore::FormRecipe recipe, char char_scheme,
                                            const recordstore::FormsMoment& moment) {
  subfield_store_.SetNote(element, recipe, char_scheme, moment);
}

// Asked for every field filed.
inline recordstore::FormsMoment Utf8MarcRecordClass::FormsMomentNow() const {
  recordstore::FormsMoment moment;
  moment.set = state_.charset.character_set_out.front();
  moment.format = state_.record_format_letter.empty() ? '\0' : state_.record_format_letter.front();
  moment.authority = state_.leader_text.size() > 6 && state_.leader_text[6] == 'z';
  return moment;
}

// Every subfield filed takes its element here.
inline int Utf8MarcRecordClass::GrowSubfields(recordstore::FieldSlot& slot) {
  RoomForSubfields(slot, 1);
  const int top = ++slot.subfield_top;
  // A rebuilt field reuses the elements from 0 on: start this one afresh.
  StartSubfieldAfresh(slot, top);
  return top;
}

inline bool Utf8MarcRecordClass::NextSlotReusable() const {
  // Asked by the address of the slot at the count of fields, without a
  // division of the table's length by the size of a slot: the count never
  // passes the slots made, so that slot is made unless its address is the
  // end of the table. Every field read asks it.
  return table_.slots.data() + table_.field_count < std::to_address(table_.slots.end()) &&
         sfd_order_due_field_ != table_.field_count;
}

inline recordstore::FieldSlot& Utf8MarcRecordClass::TakeFieldSlot() {
  // Nearly every field of a read reuses a slot no selection is due for:
  // taken inline, without a call.
  if (!NextSlotReusable()) return TakeFieldSlotTheLongWay();
  // No more slots are made than the most a table holds: a reused one is
  // below it.
  return recordstore::StartSlotAfresh(table_.slots[static_cast<std::size_t>(table_.field_count++)]);
}

inline void Utf8MarcRecordClass::RoomForSubfields(recordstore::FieldSlot& slot, int count) {
  while (slot.subfield_top + count > slot.subfield_bound || slot.subfield_bound < 1) {
    WidenSubfields(slot);
  }
}

inline void Utf8MarcRecordClass::StartSubfieldAfresh(recordstore::FieldSlot& slot, int index) {
  // An element past a row is linked to none already.
  if (slot.subfield_links_kept || index <= slot.subfield_row_last) {
    recordstore::SetNextSubfield(slot, index, recordstore::kNone);
    recordstore::SetPrevSubfield(slot, index, recordstore::kNone);
  }
  recordstore::SubfieldElement& element = slot.subfields[static_cast<std::size_t>(index)];
  element.SetDeleted(false);
  element.SetBoolean1(false);
  element.SetBoolean2(false);
}

// A read sets the field pointer for every field it files.
inline void Utf8MarcRecordClass::SetFldPointer(int vNewValue) {
  ForgetWalkElement();
  if (vNewValue < 0 || vNewValue >= table_.field_count) {
    field_cursor_.fld_pointer = recordstore::kNone;
    field_cursor_.fld_was_found = false;
    return;
  }
  field_cursor_.fld_pointer = vNewValue;
  const recordstore::FieldSlot& slot = table_.slots[static_cast<std::size_t>(vNewValue)];
  SetSfdPointerIn(&slot, slot.first_subfield);
  walk_slot_ = &slot;
  field_cursor_.fld_was_found = true;
  // Selected for the field's tag when first needed. A selection due for an
  // earlier field is passed over: selected then, it would be replaced now.
  sfd_order_due_field_ = vNewValue;
}

// Every public edit runs through here. An edit that throws (error 9
// without a current field) leaves IsMarcErrorText as it was; the count of
// edits under way is given back either way.
template <typename Edit>
void Utf8MarcRecordClass::MakeEdit(std::string_view prefix, const Edit& edit) {
  if (open_edits_ > 0) {
    edit();
    return;
  }
  struct Open {
    explicit Open(int& count) : count_(count) { ++count_; }
    ~Open() { --count_; }
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;
    int& count_;
  };
  refused_edit_reason_.clear();
  bool taken = false;
  {
    const Open open(open_edits_);
    taken = edit();
  }
  EndEdit(taken, prefix);
}

inline void Utf8MarcRecordClass::SetSfdPointer(int vNewValue) {
  SetSfdPointerIn(CurrentSlotOrNull(), vNewValue);
}

inline void Utf8MarcRecordClass::SetSfdPointerIn(const recordstore::FieldSlot* slot,
                                                 int vNewValue) {
  if (slot == nullptr || vNewValue < 0 || vNewValue > slot->subfield_top) {
    ForgetWalkSubfield();
    subfield_cursor_.sfd_pointer = recordstore::kNone;
    subfield_cursor_.sfd_was_found = false;
    return;
  }
  ForgetWalkSubfield();
  subfield_cursor_.sfd_pointer = vNewValue;
  subfield_cursor_.sfd_was_found = true;
}

}  // namespace marc
