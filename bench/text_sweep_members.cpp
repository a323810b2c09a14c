// The table of the sweep: for every public member of the record object and
// of the character object that takes a text, how it is called with a text of
// each shape. A member whose text reaches it as the record's field is given
// that field; one that changes its argument gets a fresh copy before each
// call; one that refuses texts past a length is swept up to it.
//
// Every member named in the class declarations with a text parameter must
// stand here (see TextMembersDeclared); the runner checks it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text_sweep.h"

namespace marc::bench::sweep {
namespace {

using Shapes = std::vector<std::string_view>;

// Joins the groups in the order given and keeps duplicates: a shape named in two groups stands
// twice in the result. An inner list such as {"cp1252", "MARC-8 cp1252"} is accepted as a group
// too, because it converts to Shapes; that is how entries add a shape or two of their own to a
// shared list.
Shapes join(std::initializer_list<Shapes> groups) {
  Shapes all;
  for (const Shapes& group : groups) all.insert(all.end(), group.begin(), group.end());
  return all;
}

// UTF-8 text of every kind: runs of what members look for (delimiters,
// blanks, full stops, hyphens, slashes, marks, labels, digits), runs
// without any (a run of CJK without digits, one long word), characters of
// several octets, scripts mixed, octets at random. A member that takes
// text of a special form is given its shapes besides.
const Shapes kText = {"mixed",  "delimiters", "blanks",    "blank run", "full stops",  "hyphens",
                      "slashes", "marks",     "mark run",  "labels",    "digits",      "no digits",
                      "long word", "words",   "four octets", "scripts", "random"};
// MARC-8 text, read under "M": escapes to other sets, labels of Hebrew
// letters between them, marks before their letters, East Asian runs.
const Shapes kMarc8 = {"MARC-8 mixed", "MARC-8 escapes", "MARC-8 Hebrew labels", "MARC-8 marks", "MARC-8 CJK"};
// Built at start-up from the two lists above: 17 shapes of UTF-8 and 5 of MARC-8 give 22. Objects
// of one file are initialised in the order they are defined, so kText and kMarc8 have to stay
// above this line. Moved below it, they would be read before they are built.
const Shapes kAll = join({kText, kMarc8});
// MARC-8 data whose blanks at the edges the trim of a subfield weighs one
// by one, for the members that store subfields.
const Shapes kTrimmed = {"MARC-8 escapes and blanks", "MARC-8 subfields of escapes and blanks",
                         "MARC-8 East Asian spaces", "MARC-8 blanks around escapes",
                         "MARC-8 subfields opening with escapes and blanks"};
// Leaves out kMarc8 on purpose of its use: the members that store a subfield get the 17 UTF-8
// shapes and the 5 shapes of blanks and escapes at the edges, 22 in all. As with kAll, both parts
// must be defined above.
const Shapes kTextTrimmed = join({kText, kTrimmed});
// Letters and scripts for the members that change or classify characters.
const Shapes kLetters = {"two octets", "special letters", "Hebrew", "Hebrew subfields", "Arabic", "CJK"};
// Every shape of labels and the characters they stand for.
const Shapes kLabels = {"MARC-8 labels", "MARC-8 Greek symbols", "two octets", "Hebrew", "Arabic"};
// For a member that reads a character or two of its text, or only its
// length: a few shapes show that it does not depend on the rest.
const Shapes kFew = {"mixed", "blank run", "four octets"};
// Field texts: subfields of catalogue text, one subfield of one long word,
// marks, full stops, scripts, and the same under MARC-8.
const Shapes kFieldShapes = {"mixed", "long word", "marks", "full stops", "scripts", "MARC-8 mixed", "MARC-8 escapes"};
// The same, fewer, for the display forms, which are many.
const Shapes kFormShapes = {"mixed", "long word", "marks", "MARC-8 mixed", "MARC-8 escapes"};

// The caps, each with what refuses the text beyond it.
constexpr std::size_t kInt16Cap = 32'767;
// 32,767 is 2^15 - 1, the largest value of a signed 16-bit integer. This wording is for members
// that refuse the text for its own length. Where something else meets the limit the entry words
// its own reason: the position of a blank for RemoveSpaces, the number of pattern elements for
// SetSfdOrder.
constexpr std::string_view kInt16Why = "refuses a text over 32,767 octets (error 6)";
// Two indicators and the field terminator come with the text.
constexpr std::size_t kFieldCap = 9'996;
// An ISO 2709 directory entry gives a field's length in four digits, so 9,999 is the largest it
// can state. The cap on the text follows from it: 9,996 octets, 2 indicators and 1 terminator make
// 9,999.
constexpr std::string_view kFieldWhy = "a field over 9,999 octets is refused";
// The record length at the head of an ISO 2709 leader has five digits, hence 99,999. This cap goes
// with texts that are whole records, not with the text of one field.
constexpr std::size_t kRecordCap = 99'999;
// The record makes the comparison forms of a subfield when first asked and
// keeps them: a member that asks for them is given its field afresh before
// each call, or only its first call would make them.
constexpr std::string_view kFormsAfresh = "the field is made afresh before each call, with no comparison forms kept";
// Goes with eight_bit_cap, which is a cap apart from the plain one. It serves entries whose shapes
// mix UTF-8 and MARC-8, where the limit is on the 8-bit comparison form alone and should not hold
// back the UTF-8 shapes.
constexpr std::string_view kEightBitWhy = "the 8-bit comparison form of a subfield over 32,767 octets is refused (error 6)";
constexpr std::string_view kRecordWhy = "a record holds at most 99,999 octets";

// The octet that opens a subfield, before its code. In the literals below it stands as a string of
// its own, "\x1F" "a", because a hexadecimal escape takes in every hexadecimal digit after it:
// written in one string, the a, b or c of the code or the 6 of a link would become part of the
// escape. "\x1B(2" needs no such split, since "(" is no such digit.
constexpr char kDelimiter = '\x1F';

// Gives `to` the parts joined. Out of line: GCC 12 inlines std::string's
// copy into the lambdas below and then warns of overlapping copies of
// 2^63 octets (-Wrestrict), a range of its own making.
[[gnu::noinline]] void set_text(std::string& to, std::initializer_list<std::string_view> parts) {
  // The sizes are summed first so that one reserve covers the appends. For {"\x1F" "h", text,
  // "\x1F" "iX"} with a text of 100 octets that is 2 + 100 + 3 = 105.
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  // The parts are views, and from here on the old contents of `to` are gone, so no part may point
  // into `to` itself. Entries that need a string both as source and as target keep the source
  // elsewhere, as those that build c.out4 and copy it to c.work do.
  to.clear();
  to.reserve(size);
  for (const std::string_view part : parts) to.append(part);
}

// --- The record the members work on ---

// A new bibliographic record: leader, 005 and 008, no other field.
void new_record(Case& c) { c.record.NewRecord("a", "m"); }

// Adds a field `tag` with indicators "10" whose subfields are those of
// `text`: the text before its first delimiter as $a, then each delimiter's
// code and text (pieces without text left out). The field stays current on
// its first subfield.
void add_field(Case& c, std::string_view tag, std::string_view text) {
  // The field is added without text and its subfields follow one by one through SfdAdd. The loop
  // below therefore decides what becomes a subfield, and the text is not handed over as one string
  // with delimiters in it.
  c.record.FldAdd(tag, "10", "", false);
  // Noted while the new field is the current one and set again at the end, so that the callers
  // find this field current whatever adding the subfields did to the cursors.
  const int field = c.record.FldPointer();
  std::size_t at = 0;
  std::string_view code = "a";
  // Each round handles one piece: `at` is where its text begins and `code` the code it goes under.
  // In "\x1F" "aA title :\x1F" "bthe rest" the first delimiter is at 0, so the piece before it is
  // empty; then code a, text from 2 to 11, "A title :"; then code b, text from 13 on.
  while (at <= text.size()) {
    std::size_t end = text.find(kDelimiter, at);
    if (end == std::string_view::npos) end = text.size();
    // Two delimiters with just a code between them, or a delimiter at the very start, give end ==
    // at and add nothing. A text without any delimiter gives a single $a of the whole text.
    if (end > at) c.record.SfdAdd(code, text.substr(at, end - at));
    // Stops both at the end of the text and at a delimiter that is its last octet and so has no
    // code. Past this test end + 1 is inside the text, which keeps the substr for the code in
    // range and `at`, two further on, no greater than the size.
    if (end + 1 >= text.size()) break;
    // The code is one octet, whatever it is, and is a view into the text, which has to stay
    // unchanged while the loop runs. The next piece starts after the delimiter and the code, at
    // end + 2.
    code = text.substr(end + 1, 1);
    at = end + 2;
  }
  c.record.SetFldPointer(field);
}

// A new record holding the text as a field `tag`, current.
template <const char* tag>
void record_with_field(Case& c) {
  // Starting from a new record makes this usable both as setup and as prepare: called again, it
  // leaves one field of the text and not a second beside the first. The tag is a template
  // argument, so that each tag gives a plain function with the signature of a step.
  new_record(c);
  add_field(c, tag, c.text);
}

// A new record holding a short field `tag`, current.
template <const char* tag>
void record_with_short_field(Case& c) {
  // The same scheme with a fixed text of three subfields, $a, $b and $c. It serves the entries
  // whose swept text is an argument of the call, so that the length of the field does not grow
  // along with it.
  new_record(c);
  add_field(c, tag, "\x1F" "aA title :\x1F" "bthe rest /\x1F" "cby someone.");
}

// The tags are named arrays because a string literal cannot be a template argument for a const
// char* parameter, while an array of static storage can. A further tag for record_with_field needs
// an array of its own here.
constexpr char k100[] = "100";
constexpr char k110[] = "110";
constexpr char k111[] = "111";
constexpr char k245[] = "245";
constexpr char k500[] = "500";
constexpr char k010[] = "010";

// The text cut into pieces of about 64 octets, each cut before a lead octet
// (or any octet, where a run has none), for the members called piece by
// piece to build a field.
void cut_pieces(Case& c) {
  // The pieces of the text before are dropped first, since the loop only appends. An empty text
  // leaves the list empty, and the entries that call a member piece by piece then make no call.
  c.pieces.clear();
  const std::string& text = c.text;
  std::size_t at = 0;
  while (at < text.size()) {
    // A piece is at most 64 octets, and the last one takes what is left: 200 octets of ASCII are
    // cut into 64, 64, 64 and 8.
    std::size_t end = std::min(text.size(), at + 64);
    // `cut` walks back from the end while the octet there is a UTF-8 continuation octet (10 in its
    // top two bits). If a character of three octets starts at offset 63, offsets 64 and 65 are
    // continuations, so the cut moves from 64 to 63 and the character goes whole into the next
    // piece. At the end of the text there is nothing to look at and the cut stays.
    std::size_t cut = end;
    while (cut > at + 48 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The walk gives up after 16 octets. A run of continuation octets that long is no UTF-8
    // character, and the piece is then cut at its full 64. Pieces other than the last so have 49
    // to 64 octets, and the loop moves forward in every round.
    if (cut > at + 48) end = cut;
    std::string piece = text.substr(at, end - at);
    // A delimiter would start another subfield: the pieces are texts.
    for (char& octet : piece) {
      // One octet for another, so the length of the piece and the cuts already made stay as they
      // are.
      if (octet == kDelimiter) octet = '$';
    }
    c.pieces.push_back(std::move(piece));
    // The next piece begins where this one was cut, not 64 octets on, so no octet is lost or taken
    // twice when the cut moved back.
    at = end;
  }
}

// Used as a prepare step by members that are handed c.work. c.text stays as the source of each
// copy, so a call works on the same text as the call before it.
void copy_text(Case& c) { set_text(c.work, {c.text}); }

// The record's field as the members that build it leave it before each
// call: a new record, a short field current, and the pieces at hand.
void short_field_and_pieces(Case& c) {
  // The pieces themselves are not made here: cut_pieces makes them in setup, once for a text, and
  // this step renews only the record. Entries that add the text as a single subfield share this
  // step and leave c.pieces alone. The move to the first subfield fixes the place the insertions
  // start from.
  record_with_short_field<k245>(c);
  c.record.SfdMoveFirst();
}

// For a member that needs nothing but its text. The fields not named keep the defaults of Entry,
// so such an entry has no setup, no prepare step and no cap. An entry that needs one of these is
// written out in full or made by a helper further down.
Entry arg(std::string_view member, const Shapes& shapes, Step call) {
  return Entry{.member = member, .shapes = shapes, .call = call};
}

// `variant` tells apart the entries of one member, which can have several: other arguments,
// another role for the text, other shapes. `member` stays the bare name as the class declares it,
// since the table is held against the declared names.
Entry arg(std::string_view member, std::string_view variant, const Shapes& shapes, Step call) {
  return Entry{.member = member, .variant = variant, .shapes = shapes, .call = call};
}

// The variant is not optional here, so a member with a single capped entry passes "". The cap and
// its reason travel together: a cap without its reason would leave a reader of the results with no
// account of why the sweep ends there.
Entry capped(std::string_view member, std::string_view variant, const Shapes& shapes, std::size_t cap,
             std::string_view why, Step call) {
  return Entry{.member = member, .variant = variant, .shapes = shapes, .cap = cap, .why_capped = why, .call = call};
}

// --- The display forms ---

// Display form `kForm` (0 to 14) of the current field, or of the whole
// record; the RTF forms (10 to 14) in their document.
template <bool kWholeRecord, int kForm>
void display_form(Case& c) {
  // The form is a template argument and not a captured value, so each form is a function of its
  // own that can serve as a step. Forms 0 to 9 pass false for the document and 10 to 14 pass true.
  constexpr bool rtf = kForm >= 10;
  if constexpr (kWholeRecord) {
    Keep(c.record.TextFormatted(kForm, 0, "", rtf, 10));
  } else {
    Keep(c.record.FldTextFormatted(kForm, rtf, 10, "", ""));
  }
}

// Looked up by the number of the form, so the names have to stand in order and be at least as many
// as the index sequence given to add_display_forms. Both are 15 now; a longer sequence would read
// past the end of this array.
constexpr std::string_view kFormNames[] = {"form 0", "form 1", "form 2",  "form 3",  "form 4",  "form 5",  "form 6", "form 7",
                                           "form 8", "form 9", "form 10", "form 11", "form 12", "form 13", "form 14"};

// An entry for each display form, on a field of the text.
template <bool kWholeRecord, std::size_t... kForms>
void add_display_forms(std::vector<Entry>& entries, std::index_sequence<kForms...>) {
  // Makes one entry from the number of the form and its step. The fold below calls it for each
  // index from left to right, so the entries come in the order form 0 to form 14, for whichever of
  // the two members kWholeRecord chooses.
  const auto entry = [](std::size_t form, Step call) {
    // Forms 13 and 14 show the comparison forms of the subfields.
    const bool forms = form >= 13;
    // The field is made in one of two places. Forms 0 to 12 build it in setup and use it for all
    // their calls; forms 13 and 14 have no setup and build it in prepare, before each call, and
    // also carry the 8-bit cap and a note. Form 12, for one, has eight_bit_cap 0 and an empty
    // reason, form 13 has 32,767 and kEightBitWhy.
    return Entry{.member = kWholeRecord ? "TextFormatted" : "FldTextFormatted", .variant = kFormNames[form],
                 .input = Input::kField, .shapes = kFormShapes, .eight_bit_cap = forms ? kInt16Cap : 0,
                 .why_eight_bit_capped = forms ? kEightBitWhy : "", .note = forms ? kFormsAfresh : "",
                 .setup = forms ? nullptr : record_with_field<k245>,
                 .prepare = forms ? record_with_field<k245> : nullptr, .call = call};
  };
  (entries.push_back(entry(kForms, display_form<kWholeRecord, static_cast<int>(kForms)>)), ...);
}

// --- The record object ---

std::vector<Entry> record_entries() {
  // The steps capture nothing: whatever a call needs is in the Case, as the text, the record, the
  // working strings work and out1 to out4, the flags and the pieces. The member names must be
  // spelled as the class spells them, Sfdfindprev with its small letters included, because
  // TextMembersDeclared returns the declared spelling. It returns each name once, so overloads
  // share a name here.
  std::vector<Entry> entries;

  // Construction and options.
  entries.push_back(arg("SetSortingIndicatorFor653Field", kText,
                  [](Case& c) { c.record.SetSortingIndicatorFor653Field(c.text); }));
  entries.push_back(arg("SetNationalAuthorityInstitutions", kText,
                  [](Case& c) { c.record.SetNationalAuthorityInstitutions(c.text); }));
  // The same call as the entry above on MARC-8 shapes. They stand apart because the limit concerns
  // the 8-bit form alone: in one entry with a plain cap, the UTF-8 shapes would stop at 32,767
  // octets as well.
  entries.push_back(capped("SetNationalAuthorityInstitutions", "MARC-8", kMarc8, kInt16Cap,
                     "an 8-bit comparison form is refused over 32,767 octets (error 6)",
                     [](Case& c) { c.record.SetNationalAuthorityInstitutions(c.text); }));

  // Octet-string primitives.
  entries.push_back(arg("SafeStuff", "10 octets from the middle replaced", kText, [](Case& c) {
    // The place moves with the text while the replaced part stays at 10 octets: in a text of 1,000
    // octets it is 500, so the parts before and after it both grow as the text does.
    Keep(c.record.SafeStuff(c.text, static_cast<int>(c.text.size() / 2), 10, "xyz"));
  }));
  // What is looked for is meant to be missing, as in the other entries called "absent". A search
  // that meets no match cannot end early at one, so its work is that of the whole text and does
  // not hang on where a match happens to fall.
  entries.push_back(arg("Rat", "absent", kAll, [](Case& c) { Keep(c.record.Rat(c.text, "\x1F" "z")); }));
  entries.push_back(arg("RatExtended", "absent, binary", kAll,
                  [](Case& c) { Keep(c.record.RatExtended(c.text, "Zq", 0)); }));
  entries.push_back(arg("RatExtended", "absent, text compare", kAll,
                  [](Case& c) { Keep(c.record.RatExtended(c.text, "Zq", 1)); }));
  // The start counts characters here, and a UTF-8 character takes at most four octets. A quarter
  // of the size in octets is thus never more than the number of characters: 1,000 octets of
  // four-octet characters are 250 characters, and the start is 250. Half the size, 500, would lie
  // beyond such a text.
  entries.push_back(arg("SafeMid", "from the middle, start in characters", kAll, [](Case& c) {
    Keep(c.record.SafeMid(c.text, static_cast<int>(c.text.size() / 4), 100, true));
  }));
  // Counted in octets the start can be the real middle, 500 in a text of 1,000. The length asked
  // for is 100 in both entries, so what grows with the text is the way to the start and not the
  // result.
  entries.push_back(arg("SafeMid", "from the middle, start in octets", kAll, [](Case& c) {
    Keep(c.record.SafeMid(c.text, static_cast<int>(c.text.size() / 2), 100, false));
  }));
  entries.push_back(arg("SafeMid", "to the end", kAll, [](Case& c) { Keep(c.record.SafeMid(c.text, 2)); }));
  entries.push_back(arg("SafeRight", kAll, [](Case& c) { Keep(c.record.SafeRight(c.text, 100)); }));
  entries.push_back(arg("SafeLen", kAll, [](Case& c) { Keep(c.record.SafeLen(c.text)); }));
  entries.push_back(arg("LengthInCharacters", kAll, [](Case& c) { Keep(c.record.LengthInCharacters(c.text)); }));
  entries.push_back(Entry{.member = "CLCL",
                    .variant = "against a copy differing in its last octet",
                    .shapes = kAll,
                    .setup = [](Case& c) {
                      // The copy is made once, in setup, since the comparison gets it only to read
                      // and compare. It is as long as the text, so a difference in length cannot
                      // settle the comparison.
                      set_text(c.work, {c.text});
                      // The change sits in the last octet, so the two strings agree up to there
                      // and a comparison has to go the whole way. "abc" is held against "abx", and
                      // "abx" against "aby": the choice between x and y makes sure that the octet
                      // does change. back() needs a text of at least one octet.
                      c.work.back() = c.work.back() == 'x' ? 'y' : 'x';
                    },
                    .call = [](Case& c) { Keep(c.record.CLCL(c.text, c.work)); }});
  // The three entries differ in what happens to the length: blanks taken out make the result
  // shorter, a replacement of two blanks is longer than what it replaces, and a dollar sign for a
  // delimiter keeps the length.
  entries.push_back(arg("ReplaceCharacters", "blanks removed", kAll,
                  [](Case& c) { Keep(c.record.ReplaceCharacters(c.text, " ", "")); }));
  entries.push_back(arg("ReplaceCharacters", "blanks to two, runs folded", kAll,
                  [](Case& c) { Keep(c.record.ReplaceCharacters(c.text, " ", "  ", true)); }));
  entries.push_back(arg("ReplaceCharacters", "delimiters to a dollar sign", kAll,
                  [](Case& c) { Keep(c.record.ReplaceCharacters(c.text, "\x1F", "$")); }));
  entries.push_back(arg("RemoveRepeatedCharacters", "blanks", kAll,
                  [](Case& c) { Keep(c.record.RemoveRepeatedCharacters(c.text, " ")); }));
  entries.push_back(arg("RemoveRepeatedCharacters", "full stops", kAll,
                  [](Case& c) { Keep(c.record.RemoveRepeatedCharacters(c.text, ".")); }));
  entries.push_back(arg("RemoveLeadingCharacter", kAll, [](Case& c) { Keep(c.record.RemoveLeadingCharacter(c.text, " ")); }));
  entries.push_back(arg("RemoveTrailingCharacter", kAll, [](Case& c) { Keep(c.record.RemoveTrailingCharacter(c.text, " ")); }));
  // The width asked for is twice the size in octets, so the padding grows with the text: 500
  // octets ask for a width of 1,000. A fixed width would leave long texts with nothing to pad.
  entries.push_back(arg("LeftPad", "to twice its length", kAll, [](Case& c) {
    Keep(c.record.LeftPad(c.text, static_cast<int>(2 * c.text.size()), "0"));
  }));
  entries.push_back(arg("LeftPadNumber", "the text as the padding", kFew,
                  [](Case& c) { Keep(c.record.LeftPadNumber(7, 20, c.text)); }));
  // The text lends only its length here, as the width of the number. The entry before this one
  // does the reverse: the width stays at 20 and the text is the padding.
  entries.push_back(arg("LeftPadNumber", "to the length of the text", kFew,
                  [](Case& c) { Keep(c.record.LeftPadNumber(7, static_cast<int>(c.text.size()), "0")); }));
  entries.push_back(capped("FindDateInString", "", kAll, kInt16Cap, kInt16Why,
                     [](Case& c) { Keep(c.record.FindDateInString(c.text)); }));

  // Comparison form of a string.
  entries.push_back(arg("NormString", "scheme V", kText, [](Case& c) { Keep(c.record.NormString(c.text, true, "V")); }));
  entries.push_back(arg("NormString", "scheme P", kText, [](Case& c) { Keep(c.record.NormString(c.text, true, "P")); }));
  // Paired with the uncapped UTF-8 entries above in the same way as
  // SetNationalAuthorityInstitutions. A new member that makes a comparison form of its text needs
  // both entries if it is to be swept in UTF-8 beyond the limit of the 8-bit form.
  entries.push_back(capped("NormString", "MARC-8, scheme V", kMarc8, kInt16Cap,
                     "an 8-bit comparison form is refused over 32,767 octets (error 6)",
                     [](Case& c) { Keep(c.record.NormString(c.text, true, "V")); }));
  entries.push_back(arg("IsTrue", kText, [](Case& c) { Keep(c.record.IsTrue(c.text)); }));
  entries.push_back(capped("IsTrue", "MARC-8", kMarc8, kInt16Cap,
                     "an 8-bit comparison form is refused over 32,767 octets (error 6)",
                     [](Case& c) { Keep(c.record.IsTrue(c.text)); }));
  // The call works on c.work, which it may shorten, hence the copy before each call. Here nothing
  // in front matches, so this is the cost of finding that out.
  entries.push_back(Entry{.member = "RemoveTextFromFront",
                    .variant = "nothing to remove",
                    .shapes = kText,
                    .prepare = copy_text,
                    .call = [](Case& c) { Keep(c.record.RemoveTextFromFront("Zq zq", c.work, false)); }});
  // The title is put back before each call. Without that, the first call would take it off and the
  // later ones would measure the case of nothing to remove, which is the entry above.
  entries.push_back(Entry{.member = "RemoveTextFromFront",
                    .variant = "a title in front, characters of empty form after it removed too",
                    .shapes = kText,
                    .prepare = [](Case& c) { set_text(c.work, {"Title ", c.text}); },
                    .call = [](Case& c) { Keep(c.record.RemoveTextFromFront("title", c.work, true)); }});

  // Field table.
  entries.push_back(Entry{.member = "DumpArray",
                    .shapes = {"tags", "mixed"},
                    .note = "writes only when MARC_DUMP_ARRAY is set, which the sweep leaves unset",
                    .setup = record_with_short_field<k245>,
                    .call = [](Case& c) { c.record.DumpArray(c.text, true); }});

  // Subfield model.
  entries.push_back(Entry{.member = "SfdAdd",
                    .variant = "one subfield of the text",
                    .shapes = kTextTrimmed,
                    .prepare = short_field_and_pieces,
                    .call = [](Case& c) { c.record.SfdAdd("b", c.text); }});
  // Measures building a field from many small subfields, where each addition meets a field that
  // has already grown. The pieces are cut once in setup, as they do not change; the record is
  // renewed before each call, or the field would go on growing from one call to the next.
  entries.push_back(Entry{.member = "SfdAdd",
                    .variant = "a field built of the text in subfields of 64 octets",
                    .input = Input::kField,
                    .shapes = join({kFieldShapes, kTrimmed}),
                    .setup = cut_pieces,
                    .prepare = short_field_and_pieces,
                    .call = [](Case& c) {
                      // One call of the entry is as many calls of the member as there are pieces:
                      // 6,400 octets of ASCII give 100 pieces of 64 and so 100 additions to the
                      // same field.
                      for (const std::string& piece : c.pieces) c.record.SfdAdd("a", piece);
                    }});
  // Changing replaces the subfield and adds none, so one record from setup serves all calls. Only
  // the cursor is put back before each of them, so that it is the first subfield that is changed
  // each time.
  entries.push_back(Entry{.member = "SfdChange",
                    .shapes = kTextTrimmed,
                    .cap = kFieldCap,
                    .why_capped = kFieldWhy,
                    .setup = record_with_short_field<k245>,
                    .prepare = [](Case& c) { c.record.SfdMoveFirst(); },
                    .call = [](Case& c) { c.record.SfdChange("a", c.text); }});
  entries.push_back(Entry{.member = "SetSfdCode",
                    .variant = "in a field of the text",
                    .input = Input::kField,
                    .shapes = kFieldShapes,
                    .cap = kFieldCap,
                    .why_capped = kFieldWhy,
                    .setup = record_with_field<k245>,
                    .prepare = [](Case& c) { c.record.SfdMoveFirst(); },
                    .call = [](Case& c) {
                      // The flag turns with each call, so two calls in a row set different codes.
                      // With a constant code, all calls after the first would set the code that is
                      // there already, and a member that passes over an unchanged value would have
                      // nothing to do.
                      c.flag1 = !c.flag1;
                      c.record.SetSfdCode(c.flag1 ? "b" : "a");
                    }});
  entries.push_back(Entry{.member = "SetSfdCode",
                    .variant = "the text as the code",
                    .shapes = kFew,
                    .setup = record_with_short_field<k245>,
                    .call = [](Case& c) { c.record.SetSfdCode(c.text); }});
  entries.push_back(Entry{.member = "SetSfdText",
                    .shapes = kTextTrimmed,
                    .cap = kFieldCap,
                    .why_capped = kFieldWhy,
                    .setup = record_with_short_field<k245>,
                    .prepare = [](Case& c) { c.record.SfdMoveFirst(); },
                    .call = [](Case& c) { c.record.SetSfdText(c.text); }});
  entries.push_back(arg("SfdDelim", kFew, [](Case& c) { Keep(c.record.SfdDelim(c.text)); }));
  entries.push_back(Entry{.member = "SfdMake",
                    .variant = "the text as the subfield's text",
                    .shapes = kTextTrimmed,
                    .prepare = [](Case& c) {
                      // Both arguments are set anew before each call, the code in c.out1 and the
                      // text in c.work, so that nothing a call leaves in them reaches the next
                      // one. The entry after this swaps the roles: the swept text is the code and
                      // the subfield's text is fixed.
                      set_text(c.out1, {"a"});
                      set_text(c.work, {c.text});
                    },
                    .call = [](Case& c) { Keep(c.record.SfdMake(c.out1, c.work)); }});
  entries.push_back(Entry{.member = "SfdMake",
                    .variant = "the text as the code",
                    .shapes = kFew,
                    .prepare = [](Case& c) {
                      set_text(c.out1, {c.text});
                      set_text(c.work, {"text"});
                    },
                    .call = [](Case& c) { Keep(c.record.SfdMake(c.out1, c.work)); }});
  // Gives two entries for each direction. The steps capture nothing and so cannot ask `after` when
  // they run; the choice is made while the table is built, and each branch is converted to Step so
  // that the two have one type.
  for (const bool after : {true, false}) {
    const std::string_view member = after ? "SfdInsertAfter" : "SfdInsertBefore";
    entries.push_back(Entry{.member = member,
                      .variant = "one subfield of the text",
                      .shapes = kTextTrimmed,
                      .prepare = short_field_and_pieces,
                      .call = after ? Step([](Case& c) { c.record.SfdInsertAfter("b", c.text); })
                                    : Step([](Case& c) { c.record.SfdInsertBefore("b", c.text); })});
    // The counterpart of the SfdAdd entry that builds a field, with the pieces inserted beside a
    // subfield and not added to the field. Setup and prepare are shared with it, so the three
    // members start from the same record and the same pieces.
    entries.push_back(Entry{.member = member,
                      .variant = "a field built of the text in subfields of 64 octets",
                      .input = Input::kField,
                      .shapes = join({kFieldShapes, kTrimmed}),
                      .setup = cut_pieces,
                      .prepare = short_field_and_pieces,
                      .call = after ? Step([](Case& c) {
                        for (const std::string& piece : c.pieces) c.record.SfdInsertAfter("b", piece);
                      })
                                    : Step([](Case& c) {
                                        for (const std::string& piece : c.pieces) c.record.SfdInsertBefore("b", piece);
                                      })});
  }

  // Subfield cursor: finds and tests walk the subfields of a field of the
  // text; the code list may be the text too.
  entries.push_back(Entry{.member = "SfdFindFirst", .variant = "an absent code, in a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .setup = record_with_field<k245>,
                    .call = [](Case& c) { Keep(c.record.SfdFindFirst("z", "")); }});
  // The codes asked for do occur, $a among them, so the find has to weigh the texts of those
  // subfields and cannot dismiss them by their codes. This brings in the comparison forms, which
  // is why the field is built in prepare here, while the search for an absent code above builds it
  // in setup.
  entries.push_back(Entry{.member = "SfdFindFirst", .variant = "a comparison text that no subfield begins with",
                    .input = Input::kField, .shapes = kFieldShapes,
                    .eight_bit_cap = kInt16Cap, .why_eight_bit_capped = kEightBitWhy, .note = kFormsAfresh,
                    .prepare = record_with_field<k245>,
                    .call = [](Case& c) { Keep(c.record.SfdFindFirst("ax", "ZQZQ")); }});
  entries.push_back(Entry{.member = "SfdFindFirst", .variant = "the text as the code list",
                    .shapes = {"tags", "digits", "no digits"}, .setup = record_with_short_field<k245>,
                    .call = [](Case& c) { Keep(c.record.SfdFindFirst(c.text, "")); }});
  // The cursor goes above the first subfield before each call, so that each search has the whole
  // field before it. Without this a call would start from wherever the last one left the cursor.
  entries.push_back(Entry{.member = "SfdFindNext", .variant = "an absent code, in a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .setup = record_with_field<k245>,
                    .prepare = [](Case& c) { c.record.SfdMoveTop(); },
                    .call = [](Case& c) { Keep(c.record.SfdFindNext("z", "")); }});
  entries.push_back(Entry{.member = "SfdFindLast", .variant = "an absent code, in a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .setup = record_with_field<k245>,
                    .call = [](Case& c) { Keep(c.record.SfdFindLast("z", "")); }});
  // The mirror image of SfdFindNext: the search runs backwards, so the cursor is first put below
  // the last subfield.
  entries.push_back(Entry{.member = "Sfdfindprev", .variant = "an absent code, in a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .setup = record_with_field<k245>,
                    .prepare = [](Case& c) { c.record.SfdMoveBottom(); },
                    .call = [](Case& c) { Keep(c.record.Sfdfindprev("z", "")); }});
  entries.push_back(Entry{.member = "SfdTestFirst", .variant = "an absent code, in a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .setup = record_with_field<k245>,
                    .call = [](Case& c) { Keep(c.record.SfdTestFirst("z")); }});
  entries.push_back(Entry{.member = "SfdTestFirst", .variant = "the text as the code list",
                    .shapes = {"tags", "digits", "no digits"}, .setup = record_with_short_field<k245>,
                    .call = [](Case& c) { Keep(c.record.SfdTestFirst(c.text)); }});
  // The tests are prepared just as the finds are: next starts from the top, prev from the bottom,
  // first needs no start.
  entries.push_back(Entry{.member = "SfdTestNext", .variant = "an absent code, in a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .setup = record_with_field<k245>,
                    .prepare = [](Case& c) { c.record.SfdMoveTop(); },
                    .call = [](Case& c) { Keep(c.record.SfdTestNext("z")); }});
  entries.push_back(Entry{.member = "SfdTestPrev", .variant = "an absent code, in a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .setup = record_with_field<k245>,
                    .prepare = [](Case& c) { c.record.SfdMoveBottom(); },
                    .call = [](Case& c) { Keep(c.record.SfdTestPrev("z")); }});

  // Field cursor: the text as a tag list, or as the field whose comparison
  // form a find compares.
  entries.push_back(arg("TagCompare", "the text as the list", {"tags", "digits", "mixed", "blank run"},
                  [](Case& c) { Keep(c.record.TagCompare(c.text, "999", 3)); }));
  const auto tag_list = [](std::string_view member, Step call, Step prepare) {
    // For members that are given the text as a list of tags; the record holds a short 245 so that
    // there is a field to test. A null prepare step means that nothing is done between calls. The
    // steps are taken in the order call, prepare, while field_text further down takes prepare,
    // call: both have the type Step, so arguments in the wrong order still compile.
    return Entry{.member = member, .variant = "the text as the tag list", .shapes = {"tags", "digits", "blank run"},
                 .setup = record_with_short_field<k245>, .prepare = prepare, .call = call};
  };
  // Here the text is in the record, as a 500, and the calls ask for tag 500 with "ZQZQ". The tag
  // fits, so the outcome rests on the field's comparison form. The 8-bit cap touches the MARC-8
  // shapes alone; the UTF-8 ones have no cap from this entry.
  const auto field_form = [](std::string_view member, Step call, Step prepare) {
    return Entry{.member = member, .variant = "a comparison text that the field of the text does not begin with",
                 .input = Input::kField, .shapes = kFieldShapes, .eight_bit_cap = kInt16Cap,
                 .why_eight_bit_capped = kEightBitWhy, .setup = record_with_field<k500>,
                 .prepare = prepare, .call = call};
  };
  // The start for the members that go on from the cursor: next gets the top and prev the bottom,
  // so that the whole record lies ahead in the direction they go. First and last get a null step,
  // as they do not go on from where the cursor stands.
  const Step top = [](Case& c) { c.record.FldMoveTop(); };
  const Step bottom = [](Case& c) { c.record.FldMoveBottom(); };
  entries.push_back(tag_list("FldFindFirst", [](Case& c) { Keep(c.record.FldFindFirst(c.text, "")); }, nullptr));
  entries.push_back(field_form("FldFindFirst", [](Case& c) { Keep(c.record.FldFindFirst("500", "ZQZQ")); }, nullptr));
  entries.push_back(tag_list("FldFindNext", [](Case& c) { Keep(c.record.FldFindNext(c.text, "")); }, top));
  entries.push_back(field_form("FldFindNext", [](Case& c) { Keep(c.record.FldFindNext("500", "ZQZQ")); }, top));
  entries.push_back(tag_list("FldFindLast", [](Case& c) { Keep(c.record.FldFindLast(c.text, "")); }, nullptr));
  entries.push_back(field_form("FldFindLast", [](Case& c) { Keep(c.record.FldFindLast("500", "ZQZQ")); }, nullptr));
  entries.push_back(tag_list("FldFindPrev", [](Case& c) { Keep(c.record.FldFindPrev(c.text, "")); }, bottom));
  entries.push_back(field_form("FldFindPrev", [](Case& c) { Keep(c.record.FldFindPrev("500", "ZQZQ")); }, bottom));
  entries.push_back(tag_list("FldTestFirst", [](Case& c) { Keep(c.record.FldTestFirst(c.text)); }, nullptr));
  entries.push_back(tag_list("FldTestNext", [](Case& c) { Keep(c.record.FldTestNext(c.text)); }, top));
  entries.push_back(tag_list("FldTestPrev", [](Case& c) { Keep(c.record.FldTestPrev(c.text)); }, bottom));
  entries.push_back(tag_list("FldTestLast", [](Case& c) { Keep(c.record.FldTestLast(c.text)); }, nullptr));

  // Adding fields: each call on a new record (or one with a short field
  // current), the text as the field's.
  const auto field_text = [](std::string_view member, Step prepare, Step call) {
    // Each call adds a field, so prepare has to give it a record without the fields of the calls
    // before; otherwise the record would grow with every call, and the time with it. Note the
    // order of the steps, prepare before call, which is the reverse of tag_list and field_form.
    return Entry{.member = member, .shapes = kTextTrimmed, .cap = kFieldCap, .why_capped = kFieldWhy,
                 .prepare = prepare, .call = call};
  };
  entries.push_back(field_text("FldAdd", new_record, [](Case& c) { c.record.FldAdd("500", "  ", c.text, false); }));
  // An insertion needs a current field to go after or before, so these two start from the record
  // with a short 245. FldAdd above and FldAddGeneric below start from new_record, which has no
  // field of text.
  entries.push_back(field_text("FldInsertAfter", record_with_short_field<k245>,
                         [](Case& c) { c.record.FldInsertAfter("500", "  ", c.text); }));
  entries.push_back(field_text("FldInsertBefore", record_with_short_field<k245>,
                         [](Case& c) { c.record.FldInsertBefore("500", "  ", c.text); }));
  entries.push_back(field_text("FldAddGeneric", new_record,
                         [](Case& c) { c.record.FldAddGeneric("500", "  ", c.text, 3); }));

  // Field access and editing.
  const auto field_edit = [](std::string_view member, Step call) {
    // For members that change a small part, a tag or an indicator, of a field that holds the text:
    // the value is short and the field is what grows. The record is built once, since the change
    // leaves the field's text in place.
    return Entry{.member = member, .variant = "in a field of the text", .input = Input::kField,
                 .shapes = kFieldShapes, .cap = kFieldCap, .why_capped = kFieldWhy,
                 .setup = record_with_field<k500>, .call = call};
  };
  const auto value_as_text = [](std::string_view member, Step call) {
    // The reverse of field_edit: the field is the fixed short one and the value itself is the
    // swept text. The members with a tag or an indicator to set have an entry of each kind, so
    // that a cost from either side shows.
    return Entry{.member = member, .variant = "the text as the value", .shapes = kFew,
                 .setup = record_with_short_field<k500>, .call = call};
  };
  entries.push_back(field_edit("SetFldTag", [](Case& c) {
    // Turned for the same reason as in SetSfdCode: the tag goes to and fro between 500 and 501, so
    // that a call does not set the value the call before it set. The three indicator members below
    // do the same with 0 and 1.
    c.flag1 = !c.flag1;
    c.record.SetFldTag(c.flag1 ? "501" : "500");
  }));
  entries.push_back(value_as_text("SetFldTag", [](Case& c) { c.record.SetFldTag(c.text); }));
  entries.push_back(field_edit("SetFldInd", [](Case& c) {
    c.flag1 = !c.flag1;
    c.record.SetFldInd(c.flag1 ? "01" : "10");
  }));
  entries.push_back(value_as_text("SetFldInd", [](Case& c) { c.record.SetFldInd(c.text); }));
  entries.push_back(field_edit("SetFldInd1", [](Case& c) {
    c.flag1 = !c.flag1;
    c.record.SetFldInd1(c.flag1 ? "0" : "1");
  }));
  entries.push_back(value_as_text("SetFldInd1", [](Case& c) { c.record.SetFldInd1(c.text); }));
  entries.push_back(field_edit("SetFldInd2", [](Case& c) {
    c.flag1 = !c.flag1;
    c.record.SetFldInd2(c.flag1 ? "0" : "1");
  }));
  entries.push_back(value_as_text("SetFldInd2", [](Case& c) { c.record.SetFldInd2(c.text); }));
  // The text of the current field is replaced, not added to, so the record from setup holds one
  // such field throughout and needs no renewing. The same goes for FldChange and FldReset below,
  // in contrast to the members made by field_text.
  entries.push_back(Entry{.member = "SetFldText", .shapes = kTextTrimmed, .cap = kFieldCap, .why_capped = kFieldWhy,
                    .setup = record_with_short_field<k500>,
                    .call = [](Case& c) { c.record.SetFldText(c.text); }});
  entries.push_back(Entry{.member = "FldTextWithOnlyCertainSubfields", .variant = "a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .setup = record_with_field<k500>,
                    .call = [](Case& c) { Keep(c.record.FldTextWithOnlyCertainSubfields("abx", "c")); }});
  entries.push_back(Entry{.member = "FldTextWithOnlyCertainSubfields", .variant = "the text as the code lists",
                    .shapes = {"codes", "tags", "mixed"}, .setup = record_with_short_field<k500>,
                    .call = [](Case& c) { Keep(c.record.FldTextWithOnlyCertainSubfields(c.text, c.text)); }});
  const auto field_info = [](std::string_view member, Step call) {
    // These members are given no text to read: their arguments are the strings they fill, and the
    // text is the field in the record. They belong in the table all the same, because takes_text
    // counts any std::string parameter, an output as much as an input.
    return Entry{.member = member, .variant = "a field of the text", .input = Input::kField,
                 .shapes = kFieldShapes, .setup = record_with_field<k500>, .call = call};
  };
  entries.push_back(field_info("FldGetInfo", [](Case& c) { c.record.FldGetInfo(c.out1, c.out2, c.out3); }));
  entries.push_back(field_info("FldLoadInfo", [](Case& c) { c.record.FldLoadInfo(c.out1, c.out2, c.out3); }));
  entries.push_back(field_info("FldLoadInfoNormalizable",
                         [](Case& c) { c.record.FldLoadInfoNormalizable(c.out1, c.out2, c.out3); }));
  entries.push_back(Entry{.member = "FldChange", .shapes = kTextTrimmed, .cap = kFieldCap, .why_capped = kFieldWhy,
                    .setup = record_with_short_field<k500>,
                    .call = [](Case& c) { c.record.FldChange("500", "  ", c.text); }});
  entries.push_back(Entry{.member = "FldReset", .shapes = kTextTrimmed, .cap = kFieldCap, .why_capped = kFieldWhy,
                    .setup = record_with_short_field<k500>,
                    .call = [](Case& c) { c.record.FldReset("500", "  ", c.text); }});

  // Field order: the order tables change only while the record holds no
  // fields, which a new object's does not.
  entries.push_back(arg("ClearFldOrder", kFew, [](Case& c) { c.record.ClearFldOrder(c.text); }));
  entries.push_back(Entry{.member = "SetFldOrder", .variant = "the text as the format", .shapes = kFew,
                    .prepare = [](Case& c) { c.record.ClearFldOrder("B"); },
                    .call = [](Case& c) { c.record.SetFldOrder(c.text, "001", "999", 1); }});
  entries.push_back(Entry{.member = "SetFldOrderFolder", .variant = "the text as the folder", .shapes = kFew,
                    .note = "a folder that does not exist: the files are not found",
                    .prepare = [](Case& c) { c.record.SetFldOrderFolder(""); },
                    .call = [](Case& c) { c.record.SetFldOrderFolder(c.text); }});
  // The link is in the usual form up to the slash, field 245 and number 01, so the swept text
  // falls into the part after it. In the next entry the text comes without this front, so the
  // pieces are looked for in it from the first octet.
  entries.push_back(Entry{.member = "IdentifySubfield6Pieces", .variant = "a link with the text as its suffix",
                    .shapes = kText, .setup = [](Case& c) { set_text(c.work, {"245-01/", c.text}); },
                    .call = [](Case& c) { c.record.IdentifySubfield6Pieces(c.work, c.out1, c.out2, c.out3); }});
  entries.push_back(arg("IdentifySubfield6Pieces", "the text alone", kText,
                  [](Case& c) { c.record.IdentifySubfield6Pieces(c.text, c.out1, c.out2, c.out3); }));

  // Subfield order.
  entries.push_back(arg("ClearSfdOrder", kFew, [](Case& c) { c.record.ClearSfdOrder(c.text); }));
  // The limit is on the elements of the pattern while the cap counts octets. If an element takes
  // at least one octet, 32,767 octets cannot hold more than 32,767 elements, so the cap is never
  // too high, even for a pattern whose elements are single octets.
  entries.push_back(Entry{.member = "SetSfdOrder", .variant = "the text as the pattern",
                    .shapes = {"codes", "mixed", "tags", "digits", "long word"},
                    .cap = kInt16Cap, .why_capped = "a pattern of over 32,767 elements is refused (error 6)",
                    .call = [](Case& c) { c.record.SetSfdOrder("B", "245", c.text); }});

  // Delimiter-aware text helpers.
  entries.push_back(arg("AddSpacesAroundDelimiters", kAll, [](Case& c) { Keep(c.record.AddSpacesAroundDelimiters(c.text)); }));
  entries.push_back(capped("RemoveSpacesAroundDelimiters", "", kAll, kInt16Cap, kInt16Why,
                     [](Case& c) { Keep(c.record.RemoveSpacesAroundDelimiters(c.text)); }));
  entries.push_back(capped("RemoveSpaces", "", kAll, kInt16Cap, "refuses a blank past octet 32,767 (error 6)",
                     [](Case& c) { Keep(c.record.RemoveSpaces(c.text)); }));
  // What is refused is a blank far into the text and not the length itself, so shapes without
  // blanks can be swept past the cap of the entry above. A shape added to this list must therefore
  // hold no blank, or its long texts would be refused.
  entries.push_back(arg("RemoveSpaces", "no blank",
                        {"digits", "no digits", "long word", "hyphens", "slashes", "marks", "mark run", "labels",
                         "four octets", "MARC-8 marks"},
                        [](Case& c) { Keep(c.record.RemoveSpaces(c.text)); }));
  entries.push_back(arg("RemoveDelimiters", "to blanks", kAll, [](Case& c) { Keep(c.record.RemoveDelimiters(c.text, "")); }));
  entries.push_back(arg("RemoveDelimiters", "to \"--\"", kAll, [](Case& c) { Keep(c.record.RemoveDelimiters(c.text, "--")); }));
  entries.push_back(arg("ExtractSubfield", "an absent code", kAll,
                  [](Case& c) { Keep(c.record.ExtractSubfield(c.text, "z", c.out1, 1)); }));
  entries.push_back(arg("ExtractSubfield", "the last $a", kAll, [](Case& c) {
    // The search starts three quarters of the way in: at 750 in a text of 1,000 octets.
    // Multiplying before dividing keeps the fraction for small sizes, 3 octets giving 2 where
    // dividing first would give 0.
    Keep(c.record.ExtractSubfield(c.text, "a", c.out1, static_cast<int>(c.text.size() * 3 / 4)));
  }));
  entries.push_back(arg("SummarizeFieldOrderInstructions", kFew,
                  [](Case& c) { Keep(c.record.SummarizeFieldOrderInstructions(c.text)); }));

  // ISO 2709 input.
  entries.push_back(Entry{.member = "SetMarcRecordIn", .variant = "records", .input = Input::kRecordRead,
                    .shapes = {"records"}, .cap = kRecordCap, .why_capped = kRecordWhy,
                    .call = [](Case& c) { c.record.SetMarcRecordIn(c.text); }});
  // Held in MARC-8, whose read trims each subfield's edges by characters.
  entries.push_back(Entry{.member = "SetMarcRecordIn", .variant = "MARC-8 records", .input = Input::kRecordRead,
                    .shapes = {"MARC-8 records of escapes and blanks"}, .cap = kRecordCap, .why_capped = kRecordWhy,
                    .setup = [](Case& c) { c.record.SetCharacterSetIn("M"); },
                    .call = [](Case& c) { c.record.SetMarcRecordIn(c.text); }});
  // Measures the refusal: how much of a text is read before it is found to be no record. As the
  // text is not meant to be taken, the cap of a record does not apply. IsMarc below has the same
  // pair of entries, one on records and one on any text.
  entries.push_back(arg("SetMarcRecordIn", "any text (refused)", kText, [](Case& c) { c.record.SetMarcRecordIn(c.text); }));
  entries.push_back(Entry{.member = "IsMarc", .variant = "records", .input = Input::kRecordRead,
                    .shapes = {"records"}, .cap = kRecordCap, .why_capped = kRecordWhy,
                    .call = [](Case& c) { Keep(c.record.IsMarc(c.text)); }});
  entries.push_back(arg("IsMarc", "any text", kText, [](Case& c) { Keep(c.record.IsMarc(c.text)); }));

  // Character sets and record format: a letter and the text after it.
  entries.push_back(Entry{.member = "SetCharacterSetIn", .variant = "\"M\" and the text", .shapes = kFew,
                    .setup = [](Case& c) { set_text(c.work, {"M", c.text}); },
                    .call = [](Case& c) { c.record.SetCharacterSetIn(c.work); }});
  entries.push_back(Entry{.member = "SetCharacterSetOut", .variant = "\"U\" and the text", .shapes = kFew,
                    .setup = [](Case& c) { set_text(c.work, {"U", c.text}); },
                    .call = [](Case& c) { c.record.SetCharacterSetOut(c.work); }});
  // The text goes on both sides of the letter, so the member gets 2n + 1 octets: 1,000 blanks give
  // a string of 2,001 with the P in the middle. Only the run of blanks is used, since any other
  // shape would put characters other than the P into the scheme.
  entries.push_back(Entry{.member = "SetNormalizationScheme", .variant = "\"P\" among blanks", .shapes = {"blank run"},
                    .setup = [](Case& c) { set_text(c.work, {c.text, "P", c.text}); },
                    .call = [](Case& c) { c.record.SetNormalizationScheme(c.work); }});
  entries.push_back(arg("CharacterizeCharacterSet", join({kAll, {"cp1252", "MARC-8 cp1252"}}),
                  [](Case& c) { Keep(c.record.CharacterizeCharacterSet(c.text)); }));
  entries.push_back(arg("SetFormatCode", kFew, [](Case& c) { Keep(c.record.SetFormatCode(c.text)); }));
  entries.push_back(arg("SerialBibliographicRecord", kFew, [](Case& c) { Keep(c.record.SerialBibliographicRecord(c.text)); }));
  entries.push_back(Entry{.member = "NationalAuthorityRecord", .variant = "an 010 of the text",
                    .input = Input::kField, .shapes = kFieldShapes,
                    .setup = [](Case& c) {
                      // In MARC 21 the record type z is authority data. new_record makes a
                      // bibliographic record, which would not do for a question about authority
                      // records, so this entry makes its own and then gives it an 010 of the text.
                      c.record.NewRecord("z", "");
                      add_field(c, k010, c.text);
                    },
                    .call = [](Case& c) { Keep(c.record.NationalAuthorityRecord(c.out1)); }});

  // NACO comparison form.
  entries.push_back(arg("NormStringNaco", "a personal name's $a, scheme P", kText,
                  [](Case& c) { Keep(c.record.NormStringNaco(c.text, true, "P", "A", "100", "a")); }));
  entries.push_back(arg("NormStringNaco", "a personal name's $d, scheme P", kText,
                  [](Case& c) { Keep(c.record.NormStringNaco(c.text, true, "P", "A", "100", "d")); }));
  entries.push_back(capped("NormStringNaco", "MARC-8, scheme P", kMarc8, kInt16Cap,
                     "an 8-bit comparison form is refused over 32,767 octets (error 6)",
                     [](Case& c) { Keep(c.record.NormStringNaco(c.text, true, "P", "A", "100", "a")); }));

  // Institution codes.
  entries.push_back(arg("SetNuc", kText, [](Case& c) { c.record.SetNuc(c.text); }));

  // New records, leader and fixed fields.
  entries.push_back(arg("NewRecord", "the text as the type", kFew, [](Case& c) { c.record.NewRecord(c.text, "m"); }));
  entries.push_back(arg("Default008", "the text as the date", kFew, [](Case& c) { Keep(c.record.Default008("B", c.text)); }));
  entries.push_back(arg("Default008", "the text as the format", kFew, [](Case& c) { Keep(c.record.Default008(c.text, "")); }));
  entries.push_back(arg("SetLeader", kText, [](Case& c) { c.record.SetLeader(c.text); }));
  entries.push_back(arg("ChangeLeaderValue", kFew, [](Case& c) { c.record.ChangeLeaderValue(5, c.text); }));
  // The member works on the 008, which new_record supplies. The value is the swept text and the
  // position stays the same, so one record made in setup is enough.
  entries.push_back(Entry{.member = "Change008Value", .shapes = kFew, .setup = new_record,
                    .call = [](Case& c) { c.record.Change008Value(10, c.text); }});
  entries.push_back(Entry{.member = "ChangeFixedField", .shapes = kFew,
                    .setup = [](Case& c) {
                      new_record(c);
                      // ChangeFixedField works on the current field, unlike Change008Value above,
                      // which names its field. The 008 has to be made current first, and this must
                      // come after new_record, since a new record starts with cursors of its own.
                      c.record.FldFindFirst("008", "");
                    },
                    .call = [](Case& c) { c.record.ChangeFixedField(10, 5, c.text); }});

  // Comparison forms of fields.
  for (const std::string_view scheme : {"V", "P", "Q"}) {
    // The steps cannot capture the scheme, so it is compared here and written out in each step,
    // together with its record format and tag: V with a 245 of a bibliographic record, P and Q
    // with a 100 of an authority record. A scheme added to the loop needs a branch in both places;
    // without one it would get the name and the step of Q.
    entries.push_back(Entry{.member = "NormalizeWholeField",
                      .variant = scheme == "V" ? "scheme V" : scheme == "P" ? "scheme P" : "scheme Q",
                      .shapes = kText,
                      .call = scheme == "V"   ? Step([](Case& c) {
                        Keep(c.record.NormalizeWholeField("V", "B", "245", "10", c.text, c.out1));
                      })
                              : scheme == "P" ? Step([](Case& c) {
                                  Keep(c.record.NormalizeWholeField("P", "A", "100", "10", c.text, c.out1));
                                })
                                              : Step([](Case& c) {
                                                  Keep(c.record.NormalizeWholeField("Q", "A", "100", "10", c.text, c.out1));
                                                })});
  }
  entries.push_back(arg("ListSubfieldsForNormalization", kFew,
                  [](Case& c) { Keep(c.record.ListSubfieldsForNormalization("B", c.text)); }));

  // Character tests and case.
  entries.push_back(arg("CharCategory", kFew, [](Case& c) { Keep(c.record.CharCategory(c.text)); }));
  entries.push_back(arg("CharIsNumeric", join({kFew, {"digits"}}),
                  [](Case& c) { Keep(c.record.CharIsNumeric(c.text, c.number)); }));
  entries.push_back(arg("CharIsAlpha", kFew, [](Case& c) { Keep(c.record.CharIsAlpha(c.text)); }));
  entries.push_back(arg("CharIsUpper", kFew, [](Case& c) { Keep(c.record.CharIsUpper(c.text)); }));
  entries.push_back(arg("CharIsLower", kFew, [](Case& c) { Keep(c.record.CharIsLower(c.text)); }));
  entries.push_back(arg("StringIsNumeric", "the text tested", kAll,
                  [](Case& c) { Keep(c.record.StringIsNumeric(c.text, ".-")); }));
  entries.push_back(arg("StringIsNumeric", "the text as the characters allowed", {"codes", "mixed", "blank run"},
                  [](Case& c) { Keep(c.record.StringIsNumeric("12.34-5 x", c.text)); }));
  entries.push_back(arg("LastNondiacriticCharacter", join({kAll, kLetters}), [](Case& c) { Keep(c.record.LastNondiacriticCharacter(c.text)); }));
  entries.push_back(arg("SafeUCase", join({kAll, kLetters}), [](Case& c) { Keep(c.record.SafeUCase(c.text)); }));
  entries.push_back(arg("SafeLCase", join({kAll, kLetters}), [](Case& c) { Keep(c.record.SafeLCase(c.text)); }));
  entries.push_back(arg("UCaseFirstWord", "", kAll, [](Case& c) { Keep(c.record.UCaseFirstWord(c.text, false)); }));
  entries.push_back(arg("UCaseFirstWord", "at hyphens too", kAll, [](Case& c) { Keep(c.record.UCaseFirstWord(c.text, true)); }));
  entries.push_back(arg("LCaseFirstWord", kAll, [](Case& c) { Keep(c.record.LCaseFirstWord(c.text)); }));

  // Nonfiling characters.
  entries.push_back(Entry{.member = "RemoveNonfilingCharacters", .variant = "a title field of the text",
                    .shapes = join({kAll, {"nonfiling"}}), .setup = [](Case& c) { set_text(c.work, {"\x1F" "a", c.text}); },
                    .prepare = [](Case& c) { set_text(c.out1, {"04"}); },
                    .call = [](Case& c) { Keep(c.record.RemoveNonfilingCharacters("a", "245", c.out1, c.work, true)); }});
  entries.push_back(Entry{.member = "RemoveNonfilingZone", .shapes = join({kAll, {"nonfiling"}}), .prepare = copy_text,
                    .call = [](Case& c) { Keep(c.record.RemoveNonfilingZone(c.work)); }});

  // Inserting a bracketed 245 $h.
  entries.push_back(Entry{.member = "FldInsertSubfieldH", .shapes = kText,
                    .prepare = [](Case& c) {
                      // The record is made anew before each call because the call puts a $h into
                      // its 245. On a record used again, the second call would meet a field that
                      // already has one. The title has a $a and a $b, so there is a place between
                      // subfields as well as at the end.
                      new_record(c);
                      add_field(c, k245, "\x1F" "aA title\x1F" "bthe rest");
                    },
                    .call = [](Case& c) { c.record.FldInsertSubfieldH(c.text); }});

  // Decomposition and substitution.
  entries.push_back(arg("DecomposeUnicodeCharactersInString", join({kAll, kLetters}),
                  [](Case& c) { Keep(c.record.DecomposeUnicodeCharactersInString(c.text, c.flag1)); }));
  entries.push_back(arg("SubstituteRegularCharacters", join({kAll, kLetters}), [](Case& c) { Keep(c.record.SubstituteRegularCharacters(c.text)); }));
  entries.push_back(arg("RemoveDiacritics", join({kAll, kLetters}), [](Case& c) { Keep(c.record.RemoveDiacritics(c.text)); }));

  // Character-set conversion.
  entries.push_back(Entry{.member = "Translate880FieldTranslateThePiece", .variant = "MARC-8 to the variant O",
                    .shapes = join({kMarc8, {"MARC-8 Greek symbols"}}), .setup = [](Case& c) { c.record.SetUpTranslation(0); },
                    .prepare = copy_text,
                    .call = [](Case& c) { c.record.Translate880FieldTranslateThePiece(c.work, c.flag1); }});
  // The input set is put to MARC-8 once, in setup, as a call is not expected to change it; the
  // indicators and the text are what a call may rewrite, and these are renewed in prepare. The
  // shapes are all MARC-8, to match the set.
  entries.push_back(Entry{.member = "TranslateMarc2Utf8OneField", .variant = "a 245",
                    .shapes = join({kMarc8, {"MARC-8 Greek symbols", "MARC-8 references"}}),
                    .setup = [](Case& c) { c.record.SetCharacterSetIn("M"); },
                    .prepare = [](Case& c) {
                      set_text(c.out1, {"10"});
                      // The conversion works in place on c.work. Without this copy the second call
                      // would be given the result of the first, which is UTF-8 already, and would
                      // measure something else.
                      set_text(c.work, {c.text});
                    },
                    .call = [](Case& c) {
                      c.record.TranslateMarc2Utf8OneField("B", "245", c.out1, c.work, c.flag1, c.flag2);
                    }});
  entries.push_back(Entry{.member = "TranslateMarc2Utf8OneField", .variant = "an 880 linked to a 245",
                    .shapes = join({kMarc8, {"MARC-8 references", "MARC-8 Hebrew subfields"}}),
                    .setup = [](Case& c) {
                      c.record.SetCharacterSetIn("M");
                      // The whole field is put together once and kept in c.out4; prepare then
                      // copies it to c.work, which the call converts in place. In the $6 the link
                      // names field 245, occurrence 01, then the Hebrew set, "(2", and "r" for
                      // right to left. The front takes 15 octets: 13 for the $6 and 2 for the
                      // opening of the $a.
                      set_text(c.out4, {"\x1F" "6245-01/(2/r\x1F" "a", c.text});
                    },
                    .prepare = [](Case& c) {
                      set_text(c.out1, {"10"});
                      // Restores the field from c.out4, front and all. copy_text would not do
                      // here, as it would put the bare text into c.work, without the link that
                      // makes this an 880 with a 245 behind it.
                      set_text(c.work, {c.out4});
                    },
                    .call = [](Case& c) {
                      c.record.TranslateMarc2Utf8OneField("B", "880", c.out1, c.work, c.flag1, c.flag2);
                    }});
  // Under "ULC" an 880 in Hebrew or Arabic takes the right-to-left pattern
  // as the last step.
  entries.push_back(Entry{.member = "TranslateMarc2Utf8OneField", .variant = "an 880 linked to a 260, with the right-to-left pattern",
                    .shapes = join({kMarc8, {"MARC-8 references", "MARC-8 Hebrew subfields"}}), .output_set = "ULC",
                    .setup = [](Case& c) {
                      c.record.SetCharacterSetIn("M");
                      // Here the text has subfields on both sides: 15 octets of link and $a
                      // opening before it, and 7 for the $c with its date after it, so a text of
                      // 100 octets makes a field of 122. The $c gives the right-to-left pattern
                      // digits and a full stop to deal with after the text.
                      set_text(c.out4, {"\x1F" "6260-02/(2/r\x1F" "a", c.text, "\x1F" "c1990."});
                    },
                    .prepare = [](Case& c) {
                      set_text(c.out1, {"  "});
                      set_text(c.work, {c.out4});
                    },
                    .call = [](Case& c) {
                      c.record.TranslateMarc2Utf8OneField("B", "880", c.out1, c.work, c.flag1, c.flag2);
                    }});
  // The text is put behind one escape sequence, ESC ( 2, and prepare sets c.out1 to the same "(2",
  // the part of the sequence after the escape octet. Both strings are renewed before each call,
  // with c.out4 keeping the composed one.
  entries.push_back(Entry{.member = "TranslateMarc2Utf8OneFieldFindBreakAdjustCode", .variant = "an escape in front of the text",
                    .shapes = kFew, .setup = [](Case& c) { set_text(c.out4, {"\x1B(2", c.text}); },
                    .prepare = [](Case& c) {
                      set_text(c.out1, {"(2"});
                      set_text(c.work, {c.out4});
                    },
                    .call = [](Case& c) { c.record.TranslateMarc2Utf8OneFieldFindBreakAdjustCode(c.out1, 1, c.work); }});
  entries.push_back(Entry{.member = "TranslateMarc2Utf8Text", .shapes = join({kMarc8, {"MARC-8 Greek symbols", "MARC-8 references"}}),
                    .setup = [](Case& c) { c.record.SetCharacterSetIn("M"); },
                    .prepare = [](Case& c) {
                      // The two sets in force where the text begins: "s" for basic Latin and ")!E"
                      // for extended Latin, which are the MARC-8 defaults. They are set again
                      // before each call, since an escape in the text can switch sets and the next
                      // call must not begin in the sets where the last one ended.
                      set_text(c.out1, {"s"});
                      set_text(c.out2, {")!E"});
                      set_text(c.work, {c.text});
                    },
                    .call = [](Case& c) { c.record.TranslateMarc2Utf8Text(c.out1, c.out2, "245", c.work, c.flag1, c.flag2); }});
  entries.push_back(arg("Hex2CharString", {"hex", "digits", "mixed", "random"},
                  [](Case& c) { Keep(c.record.Hex2CharString(c.text)); }));
  entries.push_back(Entry{.member = "TranslateMarc2Utf8OneField_Save", .shapes = kFew,
                    .note = "kept for callers: does nothing", .prepare = copy_text,
                    .call = [](Case& c) {
                      c.record.TranslateMarc2Utf8OneField_Save("B", "245", c.out1, c.work, c.flag1, c.flag2);
                    }});
  entries.push_back(Entry{.member = "TranslateMarc2Utf8OneFieldFindBreak_Save", .shapes = kFew,
                    .note = "kept for callers: does nothing", .prepare = copy_text,
                    .call = [](Case& c) { c.record.TranslateMarc2Utf8OneFieldFindBreak_Save(c.work, c.out1, c.out2, c.out3); }});
  // The result comes back as the value of the call, so the field is composed once in setup and not
  // copied before each call. The two entries differ in the linked field and in where the text
  // stands: in the $a of a 245 here, in the $c of a 260 below.
  entries.push_back(Entry{.member = "TranslateMarc2Utf8OneFieldLcPattern", .variant = "an 880 linked to a 245",
                    .shapes = join({kText, kLetters}), .setup = [](Case& c) { set_text(c.work, {"\x1F" "6245-01/(2/r\x1F" "a", c.text}); },
                    .call = [](Case& c) { Keep(c.record.TranslateMarc2Utf8OneFieldLcPattern("880", c.work)); }});
  entries.push_back(Entry{.member = "TranslateMarc2Utf8OneFieldLcPattern", .variant = "an 880 linked to a 260",
                    .shapes = join({kText, kLetters}), .setup = [](Case& c) { set_text(c.work, {"\x1F" "6260-02/(2/r\x1F" "c", c.text}); },
                    .call = [](Case& c) { Keep(c.record.TranslateMarc2Utf8OneFieldLcPattern("880", c.work)); }});
  entries.push_back(arg("Utf8TextContainsOnlyMarc8Characters", join({kText, kLetters}),
                  [](Case& c) { Keep(c.record.Utf8TextContainsOnlyMarc8Characters(c.text)); }));
  entries.push_back(arg("MsoftAscii2Marc", {"cp1252", "mixed", "random", "digits", "MARC-8 cp1252"},
                  [](Case& c) { Keep(c.record.MsoftAscii2Marc(c.text)); }));
  entries.push_back(Entry{.member = "TranslateUtf82MarcOneField", .variant = "a 245, to MARC-8", .shapes = join({kText, kLetters}),
                    .output_set = "M", .prepare = copy_text,
                    .call = [](Case& c) { c.record.TranslateUtf82MarcOneField(c.out1, "245", c.work, c.flag1, c.flag2); }});
  entries.push_back(Entry{.member = "TranslateUtf82MarcOneField", .variant = "an 880, to MARC-8", .shapes = join({kText, kLetters}),
                    .output_set = "M", .setup = [](Case& c) { set_text(c.out4, {"\x1F" "6245-01\x1F" "a", c.text}); },
                    .prepare = [](Case& c) { set_text(c.work, {c.out4}); },
                    .call = [](Case& c) { c.record.TranslateUtf82MarcOneField(c.out1, "880", c.work, c.flag1, c.flag2); }});
  entries.push_back(Entry{.member = "TranslateUtf8Text2Marc", .shapes = kFew, .note = "kept for callers: does nothing",
                    .prepare = copy_text, .call = [](Case& c) { c.record.TranslateUtf8Text2Marc(c.work, c.out1); }});
  entries.push_back(arg("TranslateUtf82MarcShortCodeToLong", kFew,
                  [](Case& c) { Keep(c.record.TranslateUtf82MarcShortCodeToLong(c.text)); }));
  entries.push_back(arg("Marc2OclcScreenFont", kMarc8, [](Case& c) { Keep(c.record.Marc2OclcScreenFont(c.text)); }));
  entries.push_back(arg("OclcScreenFont2Marc", kMarc8, [](Case& c) { Keep(c.record.OclcScreenFont2Marc(c.text)); }));
  // c.out1 is an output, emptied so that each call starts from the same state and a string built
  // up by one call is not carried into the next.
  entries.push_back(Entry{.member = "VernacularDataCharacterize", .shapes = join({kText, kLetters}),
                    .prepare = [](Case& c) { c.out1.clear(); },
                    .call = [](Case& c) { Keep(c.record.VernacularDataCharacterize(c.text, c.out1)); }});
  entries.push_back(arg("VernacularDataPresent", join({kText, kLetters}), [](Case& c) { Keep(c.record.VernacularDataPresent(c.text)); }));
  entries.push_back(Entry{.member = "FldCharacterizeVernacularData", .variant = "a field of the text",
                    .input = Input::kField, .shapes = join({kFieldShapes, {"scripts"}}),
                    .setup = record_with_field<k245>, .prepare = [](Case& c) { c.out1.clear(); },
                    .call = [](Case& c) { Keep(c.record.FldCharacterizeVernacularData(c.out1)); }});
  entries.push_back(arg("ContainsRightToLeftCharacters", join({kText, kLetters}),
                  [](Case& c) { Keep(c.record.ContainsRightToLeftCharacters(c.text)); }));

  // Cataloguing rules.
  const auto call_number = [](std::string_view variant, Step call) {
    // The second argument of the calls below is the shelving scheme as the first indicator of a
    // MARC 21 holdings field 852 gives it: 0 for Library of Congress, 1 for Dewey, 3 for
    // Superintendent of Documents. The 9 stands for none of these and takes the path for other
    // numbers.
    return Entry{.member = "NormalizeCallNumber", .variant = variant,
                 .shapes = join({kText, {"call numbers"}}), .call = call};
  };
  entries.push_back(call_number("Dewey", [](Case& c) { Keep(c.record.NormalizeCallNumber(c.text, "1")); }));
  entries.push_back(call_number("Library of Congress", [](Case& c) { Keep(c.record.NormalizeCallNumber(c.text, "0")); }));
  entries.push_back(call_number("Superintendent of Documents", [](Case& c) { Keep(c.record.NormalizeCallNumber(c.text, "3")); }));
  entries.push_back(call_number("other", [](Case& c) { Keep(c.record.NormalizeCallNumber(c.text, "9")); }));
  // The text is the $h, with a $i of one letter after it, so the subfield ends at a delimiter and
  // not at the end of the field. Composed once: a text of 100 octets gives 2 + 100 + 3 = 105.
  entries.push_back(Entry{.member = "TestForCallNumber", .variant = "a holdings call-number field of the text",
                    .shapes = kText, .setup = [](Case& c) { set_text(c.work, {"\x1F" "h", c.text, "\x1F" "iX"}); },
                    .call = [](Case& c) { Keep(c.record.TestForCallNumber("  ", c.work, "TGLDB")); }});
  entries.push_back(Entry{.member = "TestRecordForEmptySubfields", .variant = "a field of the text",
                    .input = Input::kField, .shapes = kFieldShapes, .eight_bit_cap = kInt16Cap,
                    .why_eight_bit_capped = kEightBitWhy, .note = kFormsAfresh,
                    .prepare = [](Case& c) {
                      // Called as a function here, since prepare has two things to do: build the
                      // record without any comparison form kept, and empty the string that takes
                      // the findings. The entry therefore has no setup at all.
                      record_with_field<k500>(c);
                      c.out1.clear();
                    },
                    .call = [](Case& c) { Keep(c.record.TestRecordForEmptySubfields(c.out1)); }});
  const auto record_test = [](std::string_view member, Step call) {
    // The record is read in setup, so the reading is not part of what is called; the step tests a
    // record that is already there. The string for the findings is emptied before each call, or it
    // would hold those of the earlier calls too. The cap is that of a whole record, as the text
    // must be one.
    return Entry{.member = member, .variant = "records read", .input = Input::kRecordRead, .shapes = {"records"},
                 .cap = kRecordCap, .why_capped = kRecordWhy,
                 .setup = [](Case& c) { c.record.SetMarcRecordIn(c.text); },
                 .prepare = [](Case& c) { c.out1.clear(); }, .call = call};
  };
  entries.push_back(record_test("TestRecordForEmptySubfields", [](Case& c) { Keep(c.record.TestRecordForEmptySubfields(c.out1)); }));
  entries.push_back(record_test("TestRecordForLeadingSubfield", [](Case& c) { Keep(c.record.TestRecordForLeadingSubfield(c.out1)); }));
  entries.push_back(record_test("TestRecordForBlankSubfieldCodes",
                          [](Case& c) { Keep(c.record.TestRecordForBlankSubfieldCodes(c.out1)); }));
  entries.push_back(arg("SetFieldsToTestForEmptySubfieldsAuth", join({kFew, {"tags"}}),
                  [](Case& c) { c.record.SetFieldsToTestForEmptySubfieldsAuth(c.text); }));
  entries.push_back(arg("SetFieldsToTestForEmptySubfieldsBib", join({kFew, {"tags"}}),
                  [](Case& c) { c.record.SetFieldsToTestForEmptySubfieldsBib(c.text); }));
  entries.push_back(arg("SetFieldsToTestForEmptySubfieldsHold", join({kFew, {"tags"}}),
                  [](Case& c) { c.record.SetFieldsToTestForEmptySubfieldsHold(c.text); }));
  entries.push_back(arg("Convert533Sfd7To539", kText, [](Case& c) { Keep(c.record.Convert533Sfd7To539(c.text)); }));
  entries.push_back(arg("Convert539To533Sfd7", kText, [](Case& c) { Keep(c.record.Convert539To533Sfd7(c.text)); }));
  entries.push_back(arg("GenerateNacoFormFromRaw", kText, [](Case& c) { Keep(c.record.GenerateNacoFormFromRaw("100", c.text)); }));
  entries.push_back(Entry{.member = "IsTheFullStopAtTheEndProbablyIntegral", .variant = "the text ending in a full stop",
                    .shapes = kText,
                    .setup = [](Case& c) {
                      record_with_short_field<k245>(c);
                      // " ed." is added so that there is a full stop at the end to judge, whatever
                      // the shape ends in, and one that follows a short word. The added part is 4
                      // octets long. c.work is not renewed between calls, as the member answers a
                      // question about it.
                      set_text(c.work, {c.text, " ed."});
                    },
                    .call = [](Case& c) { Keep(c.record.IsTheFullStopAtTheEndProbablyIntegral(c.work)); }});
  entries.push_back(Entry{.member = "ExpandPlaceAbbreviation", .variant = "the text as the larger place", .shapes = kText,
                    .prepare = [](Case& c) {
                      // The first and third arguments are both set anew before each call, the
                      // larger place with the swept text and the other with a fixed $a, so that an
                      // expansion made by one call is not expanded again by the next.
                      set_text(c.out1, {c.text});
                      set_text(c.out2, {"\x1F" "aPlace"});
                    },
                    .call = [](Case& c) { c.record.ExpandPlaceAbbreviation(c.out1, "\x1F" "aPlace", c.out2); }});
  entries.push_back(arg("IndirectSubdivisionForm", kText, [](Case& c) { Keep(c.record.IndirectSubdivisionForm(c.text)); }));
  entries.push_back(arg("IndirectSubdivisionFormIsJurisdiction", kText,
                  [](Case& c) { Keep(c.record.IndirectSubdivisionFormIsJurisdiction(c.text)); }));
  entries.push_back(arg("AbbreviatePlaceName", kText, [](Case& c) { Keep(c.record.AbbreviatePlaceName(c.text, false)); }));
  // A text with a delimiter goes through the delimiter helpers, which
  // refuse one over 32,767 octets.
  entries.push_back(Entry{.member = "SafeTitleCase", .variant = "no delimiter",
                    .shapes = {"blanks", "blank run", "full stops", "hyphens", "slashes", "marks", "mark run", "labels",
                               "digits", "no digits", "long word", "words", "four octets", "scripts", "MARC-8 escapes",
                               "MARC-8 Hebrew labels", "MARC-8 marks", "MARC-8 CJK"},
                    .eight_bit_cap = kInt16Cap, .why_eight_bit_capped = "an 8-bit comparison form over 32,767 octets is refused (error 6)",
                    .call = [](Case& c) { Keep(c.record.SafeTitleCase(c.text, "*a*an*the*of*")); }});
  // The cap follows from the blanks that are put in. In a text of delimiters and codes alone, two
  // octets become four, so 16,000 octets grow to 32,000, which is still under 32,767; 16,384 would
  // grow to 32,768 and be refused. Texts with longer subfields grow by less, and the one cap
  // covers them too.
  entries.push_back(Entry{.member = "SafeTitleCase", .variant = "with delimiters",
                    .shapes = {"mixed", "delimiters", "random", "MARC-8 mixed"},
                    .cap = 16'000,
                    .why_capped = "puts blanks around its delimiters, and refuses a text that then passes 32,767 "
                                  "octets (error 6): one of delimiters and codes alone doubles",
                    .call = [](Case& c) { Keep(c.record.SafeTitleCase(c.text, "*a*an*the*of*")); }});
  entries.push_back(arg("SafeSentenceCase", kAll, [](Case& c) { Keep(c.record.SafeSentenceCase(c.text)); }));
  // The front is a complete thesis note with degree, institution and the date 1990, which is also
  // the date given to the call, so the swept text is what follows the date. In the next entry the
  // text stands alone and the parts have to be looked for in a text that need not have them.
  entries.push_back(Entry{.member = "ParseThesisNote", .variant = "a note ending in the text", .shapes = kText,
                    .setup = [](Case& c) { set_text(c.work, {"\x1F" "aThesis (Ph. D.)--University of Somewhere, 1990. ", c.text}); },
                    .call = [](Case& c) {
                      Keep(c.record.ParseThesisNote(c.work, "1990", c.out1, c.out2, c.out3, c.out4, false));
                    }});
  entries.push_back(arg("ParseThesisNote", "the text alone", kText, [](Case& c) {
    Keep(c.record.ParseThesisNote(c.text, "1990", c.out1, c.out2, c.out3, c.out4, true));
  }));
  entries.push_back(arg("SfdSortingFormD", kText, [](Case& c) { Keep(c.record.SfdSortingFormD(c.text)); }));
  entries.push_back(arg("SfdSortingFormDExtension", kText, [](Case& c) { Keep(c.record.SfdSortingFormDExtension(c.text)); }));
  entries.push_back(arg("SfdSortingFormY", kText, [](Case& c) { Keep(c.record.SfdSortingFormY(c.text)); }));
  entries.push_back(arg("RomanNumberValue", join({kText, {"roman"}}), [](Case& c) { Keep(c.record.RomanNumberValue(c.text)); }));
  entries.push_back(arg("IsThisARomanNumeral", join({kText, {"roman"}}), [](Case& c) { Keep(c.record.IsThisARomanNumeral(c.text)); }));
  entries.push_back(arg("ReduceSeriesNumberingToPattern1", kText,
                  [](Case& c) { Keep(c.record.ReduceSeriesNumberingToPattern1(c.text)); }));
  entries.push_back(arg("ReduceSeriesNumberingToPattern2", kText,
                  [](Case& c) { Keep(c.record.ReduceSeriesNumberingToPattern2(c.text)); }));
  entries.push_back(capped("ReduceSeriesNumberingToPattern1", "MARC-8", kMarc8, kInt16Cap,
                     "an 8-bit comparison form is refused over 32,767 octets (error 6)",
                     [](Case& c) { Keep(c.record.ReduceSeriesNumberingToPattern1(c.text)); }));
  entries.push_back(capped("ReduceSeriesNumberingToPattern2", "MARC-8", kMarc8, kInt16Cap,
                     "an 8-bit comparison form is refused over 32,767 octets (error 6)",
                     [](Case& c) { Keep(c.record.ReduceSeriesNumberingToPattern2(c.text)); }));
  for (const std::string_view tag : {"010", "020", "022", "035", "024"}) {
    // The tag itself serves as the variant, but the steps cannot capture it and write it out. The
    // last branch has no test: a tag added to the loop without a branch of its own would be listed
    // under its name and yet call the member with "024".
    entries.push_back(Entry{.member = "NormalizeStandardNumber", .variant = tag, .shapes = kText,
                      .call = tag == "010"   ? Step([](Case& c) { Keep(c.record.NormalizeStandardNumber("010", c.text)); })
                              : tag == "020" ? Step([](Case& c) { Keep(c.record.NormalizeStandardNumber("020", c.text)); })
                              : tag == "022" ? Step([](Case& c) { Keep(c.record.NormalizeStandardNumber("022", c.text)); })
                              : tag == "035" ? Step([](Case& c) { Keep(c.record.NormalizeStandardNumber("035", c.text)); })
                                             : Step([](Case& c) { Keep(c.record.NormalizeStandardNumber("024", c.text)); })});
  }
  entries.push_back(arg("CheckISXN", kText, [](Case& c) { Keep(c.record.CheckISXN(c.text)); }));
  entries.push_back(arg("ConvertISBN13To10", kText, [](Case& c) { Keep(c.record.ConvertISBN13To10(c.text)); }));
  entries.push_back(arg("ConvertISBN10To13", kText, [](Case& c) { Keep(c.record.ConvertISBN10To13(c.text)); }));
  // Mode 1 stands apart from the other three because it has no limit on the length of the
  // numbering, while the loop below gives modes 2 to 4 their cap.
  entries.push_back(arg("NormalizeSeriesNumberForSorting", "mode 1", kText, [](Case& c) {
    Keep(c.record.NormalizeSeriesNumberForSorting(1, "Bulletin", "BULLETIN", c.text));
  }));
  for (const std::int32_t mode : {2, 3, 4}) {
    // Mode 4 is the branch without a test, both in the variant and in the step, so a mode added to
    // the loop has to be added in both chains. Otherwise it would be a second entry called "mode
    // 4".
    entries.push_back(Entry{.member = "NormalizeSeriesNumberForSorting",
                      .variant = mode == 2 ? "mode 2" : mode == 3 ? "mode 3" : "mode 4",
                      .shapes = kText, .cap = kInt16Cap, .why_capped = "modes 2 to 4 refuse a numbering over 32,767 octets (error 6)",
                      .call = mode == 2   ? Step([](Case& c) {
                        Keep(c.record.NormalizeSeriesNumberForSorting(2, "Bulletin", "BULLETIN", c.text));
                      })
                              : mode == 3 ? Step([](Case& c) {
                                  Keep(c.record.NormalizeSeriesNumberForSorting(3, "Bulletin", "BULLETIN", c.text));
                                })
                                          : Step([](Case& c) {
                                              Keep(c.record.NormalizeSeriesNumberForSorting(4, "Bulletin", "BULLETIN", c.text));
                                            })});
  }

  // Display and text forms.
  entries.push_back(arg("Marc2HexDisplay", kAll, [](Case& c) { Keep(c.record.Marc2HexDisplay(c.text)); }));
  entries.push_back(arg("HexDisplay2Marc", join({kAll, {"hex display"}}), [](Case& c) { Keep(c.record.HexDisplay2Marc(c.text)); }));
  entries.push_back(arg("TranslateMarc2RTF", "", kAll, [](Case& c) { Keep(c.record.TranslateMarc2RTF(c.text, false, 10)); }));
  entries.push_back(arg("TranslateMarc2RTF", "in the document", kAll,
                  [](Case& c) { Keep(c.record.TranslateMarc2RTF(c.text, true, 10)); }));
  const Shapes rtf_shapes = {"rtf", "mixed", "words", "lines", "random", "Hebrew", "blank run", "MARC-8 mixed"};
  // The second argument is the number RTF uses for a font's character set: 0 for Western, 177 for
  // Hebrew, 178 for Arabic. It decides how octets above the ASCII range are read, so the same
  // shapes are run under each of the three.
  entries.push_back(arg("TranslateRTF2Marc", "Western", rtf_shapes, [](Case& c) { Keep(c.record.TranslateRTF2Marc(c.text, 0)); }));
  entries.push_back(arg("TranslateRTF2Marc", "Hebrew", rtf_shapes, [](Case& c) { Keep(c.record.TranslateRTF2Marc(c.text, 177)); }));
  entries.push_back(arg("TranslateRTF2Marc", "Arabic", rtf_shapes, [](Case& c) { Keep(c.record.TranslateRTF2Marc(c.text, 178)); }));
  entries.push_back(arg("Marc2SacoProposal", join({kAll, kLetters}), [](Case& c) { Keep(c.record.Marc2SacoProposal(c.text)); }));
  entries.push_back(arg("Marc2PlainText", join({kAll, kLetters}), [](Case& c) { Keep(c.record.Marc2PlainText(c.text)); }));
  entries.push_back(arg("Marc2MsoftAscii", "flavour 1", join({kAll, kLetters}), [](Case& c) { Keep(c.record.Marc2MsoftAscii(c.text, 1)); }));
  entries.push_back(arg("Marc2MsoftAscii", "flavour 2", join({kAll, kLetters}), [](Case& c) { Keep(c.record.Marc2MsoftAscii(c.text, 2)); }));
  entries.push_back(arg("Marc2MsoftAscii", "flavour 9", join({kAll, kLetters}), [](Case& c) { Keep(c.record.Marc2MsoftAscii(c.text, 9)); }));
  // Fifteen entries for the current field, then fifteen for the whole record, thirty in all. The
  // count must match kFormNames, which is indexed by it, and the range of forms that display_form
  // is written for.
  add_display_forms<false>(entries, std::make_index_sequence<15>());
  add_display_forms<true>(entries, std::make_index_sequence<15>());
  entries.push_back(Entry{.member = "FldTextFormatted", .variant = "the text as the code lists",
                    .shapes = {"codes", "tags", "mixed"}, .setup = record_with_short_field<k245>,
                    .call = [](Case& c) { Keep(c.record.FldTextFormatted(0, false, 10, c.text, c.text)); }});
  entries.push_back(Entry{.member = "TextFormatted", .variant = "the text as the tag list",
                    .shapes = {"tags", "mixed", "digits"}, .setup = record_with_short_field<k245>,
                    .call = [](Case& c) { Keep(c.record.TextFormatted(0, 0, c.text, false, 10)); }});
  entries.push_back(arg("BreakLongLinesForPrinter", join({kAll, {"lines"}}), [](Case& c) { Keep(c.record.BreakLongLinesForPrinter(c.text)); }));

  // Character labels.
  entries.push_back(arg("TranslateDiacriticsIntoLabels", join({kAll, kLabels}),
                  [](Case& c) { Keep(c.record.TranslateDiacriticsIntoLabels(c.text)); }));
  entries.push_back(arg("TranslateLabelsIntoDiacritics", join({kAll, kLabels}),
                  [](Case& c) { Keep(c.record.TranslateLabelsIntoDiacritics(c.text)); }));

  // XML output.
  entries.push_back(capped("XmlConditionText", "", kAll, kInt16Cap, kInt16Why,
                     [](Case& c) { Keep(c.record.XmlConditionText(c.text)); }));
  entries.push_back(arg("AddQuotes", kFew, [](Case& c) { Keep(c.record.AddQuotes(c.text)); }));
  entries.push_back(capped("XmlTags", "", kText, kInt16Cap, kInt16Why, [](Case& c) { Keep(c.record.XmlTags("note", c.text)); }));
  entries.push_back(arg("XmlUnconditionText", "", join({kText, {"entities"}}),
                  [](Case& c) { Keep(c.record.XmlUnconditionText(c.text, false)); }));
  entries.push_back(arg("XmlUnconditionText", "unknown references too", join({kText, {"entities"}}),
                  [](Case& c) { Keep(c.record.XmlUnconditionText(c.text, true)); }));
  // A local view, but of a literal, which lasts as long as the program; the entries that take it
  // over stay good after this function has returned. name_builder below holds it by reference,
  // which is sound because the helper is called only within this function.
  const std::string_view kJoinedWhy = "refuses a joined text over 32,767 octets (error 6)";
  const auto name_builder = [&](std::string_view member, Step setup, Step call) {
    // The three members that use this each take the kind of name its field holds in MARC: a person
    // in 100, a corporate body in 110, a conference in 111. So the setup passed in must agree with
    // the member. c.out1 is the document they add to, emptied before each call so that it does not
    // grow from one to the next.
    return Entry{.member = member, .variant = "a name field of the text", .input = Input::kField,
                 .shapes = kFieldShapes, .cap = kInt16Cap, .why_capped = kJoinedWhy,
                 .setup = setup, .prepare = [](Case& c) { c.out1.clear(); }, .call = call};
  };
  entries.push_back(name_builder("XmlModsAssembleNamePersonal", record_with_field<k100>, [](Case& c) {
    c.record.XmlModsAssembleNamePersonal(c.out1, "", "personal", "\r\n\t\t", "naf");
  }));
  entries.push_back(name_builder("XmlModsAssembleNameCorporate", record_with_field<k110>, [](Case& c) {
    c.record.XmlModsAssembleNameCorporate(c.out1, "", "corporate", "\r\n\t\t", "naf");
  }));
  entries.push_back(name_builder("XmlModsAssembleNameConference", record_with_field<k111>, [](Case& c) {
    c.record.XmlModsAssembleNameConference(c.out1, "", "conference", "\r\n\t\t", "naf");
  }));
  // Here the name is the short fixed field and the text is the document the name is added to,
  // which shows whether the cost depends on what has been written before. The copy is renewed
  // before each call for that reason: otherwise the document would be longer by one name each
  // time.
  entries.push_back(Entry{.member = "XmlModsAssembleNamePersonal", .variant = "the text as the document so far",
                    .shapes = kFew, .setup = record_with_short_field<k100>, .prepare = copy_text,
                    .call = [](Case& c) { c.record.XmlModsAssembleNamePersonal(c.work, "author", "personal", "\r\n\t\t", "naf"); }});
  entries.push_back(Entry{.member = "XmlModsAssembleNameGeneric", .variant = "the text as the name parts", .shapes = kText,
                    .prepare = [](Case& c) { c.out1.clear(); },
                    .call = [](Case& c) {
                      // Static, so that the two strings are made at the first call and not again
                      // for each one. The making of them would otherwise be counted with the
                      // member at every call.
                      static const std::string kCrlfTabTab = "\r\n\t\t";
                      static const std::string kAuthority = "naf";
                      c.record.XmlModsAssembleNameGeneric(c.out1, c.text, "personal", "author", kCrlfTabTab, kAuthority);
                    }});
  entries.push_back(Entry{.member = "XmlRecordOutGenreSection", .variant = "the text as the document so far",
                    .shapes = kFew, .setup = new_record, .prepare = copy_text,
                    .call = [](Case& c) { Keep(c.record.XmlRecordOutGenreSection(c.work, "\r\n\t\t")); }});
  return entries;
}

// --- The character object ---

#define MARC8_NAMED_WITH_SET(X)                                                                                      \
  X(ExclamationInverted) X(QuestionInverted) X(Copyright) X(Degree) X(LScript) X(Pressing) X(Sharp) X(Alpha) X(Beta) \
  X(Gamma) X(Superscript0) X(Superscript1) X(Superscript2) X(Superscript3) X(Superscript4) X(Superscript5)          \
  X(Superscript6) X(Superscript7) X(Superscript8) X(Superscript9) X(SuperscriptPlus) X(SuperscriptMinus)            \
  X(SuperscriptParensLeft) X(SuperscriptParensRight) X(Subscript0) X(Subscript1) X(Subscript2) X(Subscript3)        \
  X(Subscript4) X(Subscript5) X(Subscript6) X(Subscript7) X(Subscript8) X(Subscript9) X(SubscriptPlus)              \
  X(SubscriptMinus) X(SubscriptParensLeft) X(SubscriptParensRight)

std::vector<Entry> character_entries() {
  std::vector<Entry> entries;
  // Six shapes: the three of kFew and three more, characters of two octets, a run of marks, and
  // hexadecimal digits for the members that read a character's number. Most of these members are
  // meant for one character, so the sweep shows what they do with a text far longer.
  const Shapes kCharacters = join({kFew, {"two octets", "mark run", "hex"}});
  entries.push_back(arg("SetUtf8Char", kCharacters, [](Case& c) { c.character.SetUtf8Char(c.text); }));
  entries.push_back(arg("SetUcsChar", kCharacters, [](Case& c) { c.character.SetUcsChar(c.text); }));
  entries.push_back(arg("SetUcsHex", kCharacters, [](Case& c) { c.character.SetUcsHex(c.text); }));
  entries.push_back(arg("Utf8CharOctets", kCharacters, [](Case& c) { Keep(c.character.Utf8CharOctets(c.text)); }));
  entries.push_back(arg("Ucs2Utf8", kCharacters, [](Case& c) { Keep(Utf8CharClass::Ucs2Utf8(c.text)); }));
  entries.push_back(arg("Utf82Ucs", kCharacters, [](Case& c) { Keep(Utf8CharClass::Utf82Ucs(c.text)); }));
  entries.push_back(arg("Utf8Asc", kCharacters, [](Case& c) { Keep(Utf8CharClass::Utf8Asc(c.text)); }));
  entries.push_back(arg("UcsHex2Utf8", kCharacters, [](Case& c) { Keep(Utf8CharClass::UcsHex2Utf8(c.text)); }));
  entries.push_back(arg("Char2Hex", kCharacters, [](Case& c) { Keep(Utf8CharClass::Char2Hex(c.text)); }));
  entries.push_back(capped("Hex2Char", "", kCharacters, kInt16Cap, "refuses more than 32,767 characters (error 6)",
                     [](Case& c) { Keep(Utf8CharClass::Hex2Char(c.text)); }));
  entries.push_back(arg("Utf8CharFindFirstOctet", "from the last octet", join({kCharacters, {"marks", "random"}}), [](Case& c) {
    // The place to start from follows the size: 1,000 in a text of 1,000 octets, and 500 in the
    // next entry. The shapes with marks and with octets at random are added because what surrounds
    // the starting place decides how far back the first octet lies.
    Keep(Utf8CharClass::Utf8CharFindFirstOctet(c.text, static_cast<int>(c.text.size())));
  }));
  entries.push_back(arg("Utf8CharFindFirstOctet", "from the middle", join({kCharacters, {"marks", "random"}}), [](Case& c) {
    Keep(Utf8CharClass::Utf8CharFindFirstOctet(c.text, static_cast<int>(c.text.size() / 2)));
  }));
// Builds the name and the call from the same word, so the two cannot disagree: for Degree the
// entry is called "Marc8Degree" and its step calls Utf8CharClass::Marc8Degree. The list above has
// 38 such words. A further member of this kind needs only its X(...) in that list.
#define MARC8_NAMED_ENTRY(Name)                                                                            \
  entries.push_back(arg("Marc8" #Name, kFew, [](Case& c) { Keep(Utf8CharClass::Marc8##Name(c.text)); }));
  MARC8_NAMED_WITH_SET(MARC8_NAMED_ENTRY)
#undef MARC8_NAMED_ENTRY
  entries.push_back(Entry{.member = "Utf8CharNorm", .variant = "the text as the scheme", .shapes = kFew,
                    .setup = [](Case& c) { c.character.SetUtf8Char("\xC3\xA9"); },
                    .call = [](Case& c) { Keep(c.character.Utf8CharNorm(c.text)); }});
  // The record object has a member of this name as well, with an entry in the other table. What
  // tells the two apart is the owner, which CharacterEntries fills in.
  entries.push_back(arg("SetNormalizationScheme", kFew, [](Case& c) { c.character.SetNormalizationScheme(c.text); }));
  entries.push_back(arg("Utf8CharVal", join({kCharacters, {"digits"}}), [](Case& c) { Keep(c.character.Utf8CharVal(c.text)); }));
  entries.push_back(arg("SubstituteUtf8Char", kCharacters, [](Case& c) { Keep(c.character.SubstituteUtf8Char(c.text, c.out1)); }));
  entries.push_back(arg("TranslateMarc2Utf8OneCharacter", "the text as the MARC-8 character",
                  {"MARC-8 mixed", "MARC-8 CJK", "random"}, [](Case& c) {
                    Utf8CharClass::TranslateMarc2Utf8OneCharacter("M", "1", c.text, c.out1, c.flag1, c.flag2);
                  }));
  // The same member with the text in another argument: the entry above sweeps the character to be
  // translated under a fixed set, this one sweeps the name of the set for the one character "A".
  // The outputs c.out1 and the two flags are shared by both.
  entries.push_back(arg("TranslateMarc2Utf8OneCharacter", "the text as the set", kFew, [](Case& c) {
    Utf8CharClass::TranslateMarc2Utf8OneCharacter(c.text, "1", "A", c.out1, c.flag1, c.flag2);
  }));
  entries.push_back(arg("SetMarc8Char", join({kFew, {"MARC-8 mixed"}}), [](Case& c) { c.character.SetMarc8Char(c.text); }));
  entries.push_back(arg("Marc82Utf8", "set M", join({kMarc8, {"MARC-8 Greek symbols"}}), [](Case& c) { Keep(Utf8CharClass::Marc82Utf8(c.text, "M")); }));
  entries.push_back(arg("Marc82Utf8", "set V", join({kMarc8, {"MARC-8 Greek symbols"}}), [](Case& c) { Keep(Utf8CharClass::Marc82Utf8(c.text, "V")); }));
  entries.push_back(arg("TranslateUtf82MarcOneCharacter", "the text as the character", join({kCharacters, {"Hebrew", "CJK"}}),
                  [](Case& c) {
                    Utf8CharClass::TranslateUtf82MarcOneCharacter("M", c.out1, c.text, c.out2, c.flag1, c.flag2);
                  }));
  return entries;
}

}  // namespace

// Built at the first call and kept, so later calls give the same vector and references to its
// entries stay good. It must not be called from the static initialisation of another file: the
// shape lists it copies, such as kAll, are themselves built at start-up, and the order between
// files is not fixed.
const std::vector<Entry>& RecordEntries() {
  static const std::vector<Entry> entries = record_entries();
  return entries;
}

const std::vector<Entry>& CharacterEntries() {
  // A lambda called on the spot, so that the entries can still be changed while the vector they
  // end up in is const. After this they are not altered.
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> made = character_entries();
    // Set here once for all entries, so that character_entries need not repeat it and no entry can
    // be left without it. record_entries sets no owner, and its entries keep the default of Entry.
    for (Entry& entry : made) entry.owner = "Utf8CharClass";
    return made;
  }();
  return entries;
}

}  // namespace marc::bench::sweep
