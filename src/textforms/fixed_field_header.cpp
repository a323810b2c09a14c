// The fixed-field header of the whole-record text: the values of the leader
// and the 008 under short codes, compact labels or labels in columns. Every
// layout is a table of items; only the choice of table is code.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "textforms/record_rtf.h"
#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

// One item of a layout: a label written as it stands, the leader or 008
// characters `first` to `last`, or the line end.
struct HeaderItem {
  // The kind decides which other fields count: kLabel reads `label`, kLeader and kFixed read
  // `first` and `last`, and kLineEnd reads none of them.
  enum class Kind : std::uint8_t { kLabel, kLeader, kFixed, kLineEnd };
  Kind kind;
  // A view of a string literal in the tables below, so the text lives as long as the program. It
  // is empty for the other kinds.
  std::string_view label;
  // `first` and `last` are 0-based and both inclusive, as in the usual MARC notation 008/15-17. A
  // single character has the same number in both.
  std::uint8_t first;
  std::uint8_t last;
};

// The one-letter helpers keep the tables readable as lines of output. Blanks inside a label are
// part of the output, since the writer puts nothing between items.
constexpr HeaderItem T(std::string_view label) { return {HeaderItem::Kind::kLabel, label, 0, 0}; }
constexpr HeaderItem L(std::uint8_t position) { return {HeaderItem::Kind::kLeader, {}, position, position}; }
// An inclusive range, so F(15, 17) yields three characters and F(7, 10) the four of a year.
constexpr HeaderItem F(std::uint8_t first, std::uint8_t last) { return {HeaderItem::Kind::kFixed, {}, first, last}; }
constexpr HeaderItem F(std::uint8_t position) { return F(position, position); }
// A constant rather than a function, so it stands in the tables without parentheses. The text it
// produces comes from the input's `line_end`, not from here.
constexpr HeaderItem E{HeaderItem::Kind::kLineEnd, {}, 0, 0};

// --- Coded style ---

constexpr HeaderItem kCodedAuthority[] = {
    T("RT "), L(6), T(" STAT "), L(5), T(" E/LVL "), L(17), T(" CHAR "), L(9), T(" FMT A  LANG "), F(8),
    T(" SUBD "), F(17), E,
    T("SRC "), F(39), T(" ROM "), F(7), T(" MOD "), F(38), T(" UNIQUE "), F(32), T(" GOVT "), F(28),
    T(" S/SYS "), F(11), T(" D/I "), F(6), T(" NUM "), F(13), T(" S/TYP "), F(12), E,
    T("NAME "), F(14), T(" SUBJ "), F(15), T(" SER "), F(16), T(" KIND "), F(9), T(" H/ESTAB "), F(33),
    T(" T/EVAL "), F(29), T(" IP "), F(31), T(" RULES "), F(10),
};

// The line every coded bibliographic layout starts from.
constexpr HeaderItem kCodedLeaderLine[] = {
    T(" RT "), L(6), T(" BL "), L(7), T(" STAT "), L(5), T(" E/LVL "), L(17), T(" DCF "), L(18),
    T(" CHAR "), L(9), E,
};

// Follows kCodedLeaderLine, so it holds 008 values alone. It closes with a line end, as do the
// serial and mixed layouts; the computer file, visual, music and map layouts leave their last line
// open.
constexpr HeaderItem kCodedBooks[] = {
    T("SRC "), F(39), T(" PLACE "), F(15, 17), T(" LANG "), F(35, 37), T(" MOD "), F(38), T(" T/AUD "), F(22),
    T(" REPRO "), F(23), T(" D/CODE "), F(6), T(" DT/1 "), F(7, 10), T(" DT/2 "), F(11, 14), E,
    T("CONT "), F(24, 27), T(" ILLUS "), F(18, 21), T(" GOVT "), F(28), T(" BIOG "), F(34), T(" FEST "), F(30),
    T(" CONF "), F(29), T(" LITF "), F(33), T(" INDX "), F(31), E,
};

// The same 008 positions mean other things than for books: 18 and 19 are frequency and regularity
// here, where the book layout shows 18 to 21 together as illustrations. A change to one table
// therefore does not carry over to the other.
constexpr HeaderItem kCodedSerials[] = {
    T("SRC "), F(39), T(" PLACE "), F(15, 17), T(" LANG "), F(35, 37), T(" MOD "), F(38), T(" OA "), F(33),
    T(" REPRO "), F(23), T(" D/CODE "), F(6), T(" DT/1 "), F(7, 10), T(" DT/2 "), F(11, 14), E,
    T("CONT "), F(24, 27), T(" S/T "), F(21), T(" FREQ "), F(18), T(" REG "), F(19), T(" MED "), F(22),
    T(" GOVT "), F(28), T(" ISDS "), F(20), T(" CONF "), F(29), T(" SLE "), F(34), E,
};

// The last line has no line end, so whatever is appended after the header continues on that line
// unless the caller breaks it.
constexpr HeaderItem kCodedComputerFiles[] = {
    T("SRC "), F(39), T(" PLACE "), F(15, 17), T(" LANG "), F(35, 37), T(" MOD "), F(38), T(" T/AUD "), F(22),
    T(" D/CODE "), F(6), T(" DT/1 "), F(7, 10), T(" DT/2 "), F(11, 14), E,
    T("DF/TYP "), F(26), T(" GOVT "), F(28),
};

constexpr HeaderItem kCodedVisual[] = {
    T("SRC "), F(39), T(" PLACE "), F(15, 17), T(" LANG "), F(35, 37), T(" MOD "), F(38), T("T/AUD "), F(21),
    T(" D/CODE "), F(6), T(" DT/1 "), F(7, 10), T(" DT/2 "), F(11, 14), E,
    T("T/MAT "), F(33), T(" TECH "), F(34), T(" GOVT "), F(28), T(" A/MAT "), F(22, 26), T(" R/TIME "), F(18, 20),
};

constexpr HeaderItem kCodedMusic[] = {
    T(" SRC "), F(39), T(" PLACE "), F(15, 17), T(" LANG "), F(35, 37), T(" MOD "), F(38), T(" T/AUD "), F(22),
    T(" REPRO "), F(23), T(" D/CODE "), F(6), T(" DT/1 "), F(7, 10), T(" DT/2 "), F(11, 14), E,
    T("F/COMP "), F(18, 19), T(" SCORE "), F(20), T(" A/MAT "), F(24, 29), T(" L/TEXT "), F(30, 31),
};

constexpr HeaderItem kCodedMaps[] = {
    T(" SRC "), F(39), T(" PLACE "), F(15, 17), T(" LANG "), F(35, 37), T(" MOD "), F(38), T("CM/TYP "), F(24),
    T(" D/CODE "), F(6), T(" DT/1 "), F(7, 10), T(" DT/2 "), F(11, 14), E,
    T("BME "), F(22, 24), T(" RELIEF "), F(18, 21), T(" SP/FORM "), F(33, 34), T(" GOVT "), F(28), T(" INDX "),
    F(31),
};

// Has a single line of 008 values, with no second line of format-specific codes as the other
// bibliographic layouts have.
constexpr HeaderItem kCodedMixed[] = {
    T(" SRC "), F(39), T(" PLACE "), F(15, 17), T(" LANG "), F(35, 37), T(" MOD "), F(38), T(" REPRO "), F(23),
    T(" D/CODE "), F(6), T(" DT/1 "), F(7, 10), T(" DT/2 "), F(11, 14), E,
};

// Every style shows holdings this way.
constexpr HeaderItem kCodedHoldings[] = {
    T("FMT H RT "), L(6), T(" STAT "), L(5), T(" E/LVL "), L(17), T(" CHAR "), L(9), E,
    T("R/STAT "), F(6), T(" MTHD "), F(7), T(" DT/CAN "), F(8, 11), T(" G/RTN "), F(12), T(" S/RTN "), F(13, 15),
    T(" CMPLT "), F(16), T(" LEND "), F(20), T(" REPOL "), F(21), T(" LAN "), F(22, 24), E,
    T("SEP/COMP "), F(25), T(" RPT/DT "), F(26, 31),
};

// --- Compact labels ---

constexpr HeaderItem kCompactA[] = {
    T("Rec stat: "), L(5), T(" Entered: "), F(0, 5), T(" Char: "), L(9), E,
    T("Type: "), L(6), T(" Upd status: "), F(31), T(" Enc lvl: "), L(17), T(" Source: "), F(39), E,
    T("Roman: "), F(7), T(" Ref status: "), F(29), T(" Mod rec: "), F(38), T(" Name use: "), F(14), E,
    T("Govt agn: "), F(28), T(" Auth status: "), F(33), T(" Subj: "), F(11), T(" Subj use: "), F(15), E,
    T("Series: "), F(12), T(" Auth/ref: "), F(9), T(" Geo subd: "), F(6), T(" Ser use: "), F(16), E,
    T("Ser num: "), F(13), T(" Name: "), F(32), T(" Subdiv tp: "), F(17), T(" Rules: "), F(10), E,
};

// The compact layouts carry their own leader values, so they are written alone, without
// kCodedLeaderLine. The two dates are joined by a comma label: 008/07-14 of "19992001" shows as
// "Dates: 1999,2001", and the comma stays when the second date is blank.
constexpr HeaderItem kCompactB[] = {
    T("Rec stat: "), L(5), T(" Entered: "), F(0, 5), T(" Char: "), L(9), E,
    T("Type: "), L(6), T(" ELvl: "), L(17), T(" Srce: "), F(39), T(" Audn: "), F(22), T(" Ctrl: "), L(8),
    T(" Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T(" Form: "), F(23), T(" Conf: "), F(29), T(" Biog: "), F(34), T(" MRec: "), F(38),
    T(" Ctry: "), F(15, 17), E,
    T("Cont: "), F(24, 27), T(" GPub: "), F(28), T(" LitF: "), F(33), T(" Indx: "), F(31), E,
    T("Desc: "), L(18), T(" Ills: "), F(18, 21), T(" Fest: "), F(30), T(" DtSt: "), F(6), T(" Dates: "), F(7, 10),
    T(","), F(11, 14), E,
};

// Also serves the aligned style, which has no table of its own for this format.
constexpr HeaderItem kCompactD[] = {
    T("Rec stat: "), L(5), T(" Entered: "), F(0, 5), E,
    T("Type: "), L(6), T(" ELvl: "), L(17), T(" Srce: "), F(39), T(" Audn:  "), F(22), T(" Ctrl: "), L(8),
    T(" Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T(" File: "), F(26), T(" GPub: "), F(28), T(" MRec:  "), F(38), T(" Ctry:  "), F(15, 17), E,
    T("Desc: "), L(18), T(" DtSt: "), F(6), T(" Dates: "), F(7, 10), T(","), F(11, 14), E,
};

constexpr HeaderItem kCompactF[] = {
    T("Rec stat: "), L(5), T(" Entered: "), F(0, 5), E,
    T("Type: "), L(6), T(" ELvl: "), L(17), T(" Srce: "), F(39), T(" Audn:  "), F(22), T(" Ctrl: "), L(8),
    T(" Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T(" Form: "), F(29), T(" GPub: "), F(28), T(" Time: "), F(18, 20), T(" MRec: "), F(38),
    T(" Ctry: "), F(15, 17), E,
    T("Desc: "), L(18), T(" TMat: "), F(33), T(" Tech:  "), F(34), T(" DtSt: "), F(6), T(" Dates: "), F(7, 10),
    T(","), F(11, 14), E,
};

constexpr HeaderItem kCompactM[] = {
    T("Rec stat: "), L(5), T(" Entered: "), F(0, 5), E,
    T("Type: "), L(6), T(" ELvl: "), L(17), T(" Srce: "), F(39), T(" Audn:  "), F(22), T(" Ctrl: "), L(8),
    T(" Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T(" Form: "), F(20), T(" Comp:  "), F(18, 19), T(" AccM: "), F(24, 29), T(" MRec: "), F(38),
    T(" Ctry: "), F(15, 17), E,
    T("Desc: "), L(18), T(" FMus: "), F(20), T(" LTxt: "), F(30, 31), T(" DtSt: "), F(6), T(" Dates: "), F(7, 10),
    T(","), F(11, 14), E,
};

constexpr HeaderItem kCompactP[] = {
    T("Rec stat: "), L(5), T(" Entered: "), F(0, 5), E,
    T("Type: "), L(6), T(" ELvl: "), L(17), T(" Srce: "), F(39), T(" Relf: "), F(18, 21), T(" Ctrl: "), L(8),
    T(" Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T(" Form: "), F(23), T(" GPub: "), F(28), T(" SpFm:  "), F(33, 34), T(" MRec: "), F(38),
    T(" Ctry: "), F(15, 17), T("CrTp: "), F(24), T(" Indx: "), F(31), T(" Proj: "), F(22, 23), T(" DtSt: "), F(6),
    T(" Dates: "), F(7, 10), T(","), F(11, 14), E,
    T("Desc: "), L(18), E,
};

// ISSN (008/20) is shown here but not in kAlignedS, so the two serial layouts differ in content as
// well as in spacing.
constexpr HeaderItem kCompactS[] = {
    T("Rec stat: "), L(5), T(" Entered: "), F(0, 5), E,
    T("Type: "), L(6), T(" ELvl: "), L(17), T(" Srce: "), F(39), T(" GPub: "), F(28), T(" Ctrl: "), L(8),
    T("Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T(" Form: "), F(23), T(" Conf: "), F(29), T(" Freq:  "), F(18), T(" MRec: "), F(38),
    T(" Ctry: "), F(15, 17), E,
    T("S/L: "), F(34), T(" Orig: "), F(22), T("EntW: "), F(24), T(" Regl: "), F(19), T(" ISSN: "), F(20),
    T(" Alph: "), F(33), E,
    T("Desc: "), L(18), T(" SrTp: "), F(21), T(" Cont: "), F(25, 27), T(" DtSt: "), F(6), T(" Dates: "), F(7, 10),
    T(","), F(11, 14), E,
};

// Keeps the labels of the coded style and shows no leader values. It writes its own "FMT U", which
// in the coded style FixedFieldHeader adds instead. The aligned style falls back to it too.
constexpr HeaderItem kCompactU[] = {
    T("FMT U  SRC "), F(39), T(" PLACE "), F(15, 17), T(" LANG "), F(35, 37), T(" MOD "), F(38), T(" REPRO "),
    F(23), T(" D/CODE "), F(6), T(" DT/1 "), F(7, 10), T(" DT/2 "), F(11, 14), E,
};

// --- Aligned labels ---

constexpr HeaderItem kAlignedA[] = {
    T("Rec stat: "), L(5), T("  Entered: "), F(0, 5), T(" Char:      "), L(9), E,
    T("Type:     "), L(6), T("  Upd status:  "), F(31), T("  Enc lvl:   "), L(17), T("  Source:   "), F(39), E,
    T("Roman:    "), F(7), T("  Ref status:  "), F(29), T("  Mod rec:   "), F(38), T("  Name use: "), F(14), E,
    T("Govt agn: "), F(28), T("  Auth status: "), F(33), T("  Subj:      "), F(11), T("  Subj use: "), F(15), E,
    T("Series:   "), F(12), T("  Auth/ref:    "), F(9), T("  Geo subd:  "), F(6), T("  Ser use:  "), F(16), E,
    T("Ser num:  "), F(13), T("  Name:        "), F(32), T("  Subdiv tp: "), F(17), T("  Rules:    "), F(10), E,
};

// Columns come from blanks counted against the width of the values. "BLvl: " and its one character
// take 7 columns and two blanks make 9, so the nine blanks before "Cont: " put it under "Form: ".
// The four characters of Cont then bring GPub to column 21, the same as Conf, which has five
// blanks before it. A changed range or label needs its blanks recounted.
constexpr HeaderItem kAlignedB[] = {
    T("Rec stat: "), L(5), T("  Entered: "), F(0, 5), T("  Char:    "), L(9), E,
    T("Type: "), L(6), T("  ELvl: "), L(17), T("     Srce: "), F(39), T("  Audn: "), F(22), T("  Ctrl: "), L(8),
    T("  Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T("  Form: "), F(23), T("     Conf: "), F(29), T("  Biog: "), F(34), T("  MRec: "), F(38),
    T("  Ctry: "), F(15, 17), E,
    T("         Cont: "), F(24, 27), T("  GPub: "), F(28), T("  LitF: "), F(33), T("  Indx: "), F(31), E,
    T("Desc: "), L(18), T("  Ills: "), F(18, 21), T("  Fest: "), F(30), T("  DtSt: "), F(6), T("  Dates: "),
    F(7, 10), T(","), F(11, 14), E,
};

// The four blanks before "Ctrl: " make up for Time on the next line, which has three characters
// where Audn has one. Ctrl, MRec and Dates all begin at column 38.
constexpr HeaderItem kAlignedF[] = {
    T("Rec stat: "), L(5), T("  Entered: "), F(0, 5), T("  Char:    "), L(9), E,
    T("Type: "), L(6), T("  ELvl: "), L(17), T("  Srce: "), F(39), T("  Audn: "), F(22), T("    Ctrl: "), L(8),
    T("  Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T("  Form: "), F(29), T("  GPub: "), F(28), T("  Time: "), F(18, 20), T("  MRec: "), F(38),
    T("  Ctry: "), F(15, 17), E,
    T("Desc: "), L(18), T("  TMat: "), F(33), T("  Tech: "), F(34), T("  DtSt: "), F(6), T("    Dates: "),
    F(7, 10), T(","), F(11, 14), E,
};

// The widest value is AccM with six characters, so the one-character Audn and DtSt above and below
// it are followed by seven blanks. Ctrl, MRec and Dates then all begin at column 42.
constexpr HeaderItem kAlignedM[] = {
    T("Rec stat: "), L(5), T("  Entered: "), F(0, 5), T("  Char:    "), L(9), E,
    T("Type: "), L(6), T("  ELvl: "), L(17), T("  Srce: "), F(39), T("   Audn: "), F(22), T("       Ctrl: "), L(8),
    T("  Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T("  Form: "), F(29), T("  Comp: "), F(18, 19), T("  AccM: "), F(24, 29), T("  MRec: "),
    F(38), T("  Ctry: "), F(15, 17), E,
    T("         Part: "), F(21), T("  TrAr: "), F(33), E,
    T("Desc: "), L(18), T("  FMus: "), F(20), T("  LTxt: "), F(30, 31), T("  DtSt: "), F(6), T("       Dates: "),
    F(7, 10), T(","), F(11, 14), E,
};

// Relf takes four characters, SpFm two and DtSt one, so two, four and five blanks follow them to
// bring Ctrl, MRec and Dates to column 40.
constexpr HeaderItem kAlignedP[] = {
    T("Rec stat: "), L(5), T("  Entered: "), F(0, 5), T("  Char:    "), L(9), E,
    T("Type: "), L(6), T("  ELvl: "), L(17), T("  Srce: "), F(39), T("   Relf: "), F(18, 21), T("  Ctrl: "), L(8),
    T("  Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T("  Form: "), F(29), T("  GPub: "), F(28), T("   SpFm: "), F(33, 34), T("    MRec: "),
    F(38), T("  Ctry: "), F(15, 17), E,
    T("CrTp: "), F(25), T("  Indx: "), F(31), T("  Proj: "), F(22, 23), T("  DtSt: "), F(6), T("     Dates: "),
    F(7, 10), T(","), F(11, 14), E,
};

// Cont takes three characters where Srce, Conf and EntW take one, hence two blanks after it and
// four after those. GPub, Freq, Regl and DtSt all begin at column 29.
constexpr HeaderItem kAlignedS[] = {
    T("Rec stat: "), L(5), T("  Entered: "), F(0, 5), T("  Char:    "), L(9), E,
    T("Type: "), L(6), T("  ELvl: "), L(17), T("  Srce: "), F(39), T("    GPub: "), F(28), T("  Ctrl: "), L(8),
    T("  Lang: "), F(35, 37), E,
    T("BLvl: "), L(7), T("  Form: "), F(23), T("  Conf: "), F(29), T("    Freq: "), F(18), T("  MRec: "), F(38),
    T("  Ctry: "), F(15, 17), E,
    T("S/L:  "), F(34), T("  Orig: "), F(22), T("  EntW: "), F(24), T("    Regl: "), F(19), T("  Alph: "), F(33), E,
    T("Desc: "), L(18), T("  SrTp: "), F(21), T("  Cont: "), F(25, 27), T("  DtSt: "), F(6), T("  Dates: "),
    F(7, 10), T(","), F(11, 14), E,
};

using Layout = std::span<const HeaderItem>;

// Characters `first` to `last` of `text`, as many as it holds.
std::string_view characters(std::string_view text, std::size_t first, std::size_t last) {
  // `substr` throws when the start lies beyond the end, so a leader or 008 that is too short gives
  // an empty value here instead.
  if (first >= text.size()) return {};
  // The count includes both ends, and `substr` cuts it at the end of the text: positions 7 to 10
  // of a 10-octet text give the three octets 7 to 9. Nothing is padded, so a short field pulls
  // later columns to the left.
  return text.substr(first, last - first + 1);
}

// Turns a layout into text by appending to a string the caller owns. FixedFieldHeader also appends
// to that string directly between calls, so the order of the statements there is the order of the
// output.
class HeaderWriter {
 public:
  HeaderWriter(const FixedFieldHeaderInput& in, std::string& out) : in_(in), out_(out) {}

  // Appends without clearing, so layouts written one after the other join up. An empty layout
  // writes nothing.
  void Write(Layout layout) {
    for (const HeaderItem& item : layout) {
      switch (item.kind) {
        case HeaderItem::Kind::kLabel:
          // Labels skip the escaping in Value, which holds as long as no table label contains a
          // backslash or a brace.
          out_ += item.label;
          break;
        case HeaderItem::Kind::kLeader:
          Value(characters(in_.leader, item.first, item.last));
          break;
        case HeaderItem::Kind::kFixed:
          Value(characters(in_.fixed_field, item.first, item.last));
          break;
        case HeaderItem::Kind::kLineEnd:
          // Written without escaping, so the input must supply it in the form the output needs,
          // including any RTF control words.
          out_ += in_.line_end;
          break;
      }
    }
  }

  // Record text in an RTF output is escaped like every other record text
  // there, so that a "\", "{" or "}" in the data cannot end or open a group.
  void Value(std::string_view value) {
    // The value was cut from the record before it gets here. Escaping the whole field first would
    // lengthen it and shift the positions the tables count.
    if (in_.rtf_output) {
      out_ += EscapeRtfSpecials(value);
    } else {
      out_ += value;
    }
  }

  void LineEnd() { out_ += in_.line_end; }

 private:
  // Both members are references: the input and the output string must outlive the writer.
  const FixedFieldHeaderInput& in_;
  std::string& out_;
};

// The coded layout of a bibliographic format, chosen by leader/06. Null
// with `group` 0 for a type outside the list: the leader line alone.
Layout coded_bibliographic(char type, bool serial, char& group) {
  // `serial` matters for types 'a' and 't' alone; an 'm' record gives group 'D' whatever its
  // value. The layouts view constant arrays of static storage, so returning a span of them is
  // sound.
  switch (type) {
    case 'a':
    case 't':
      group = serial ? 'S' : 'B';
      return serial ? Layout(kCodedSerials) : Layout(kCodedBooks);
    case 'm':
      group = 'D';
      return kCodedComputerFiles;
    case 'g': case 'k': case 'o': case 'r':
      group = 'F';
      return kCodedVisual;
    case 'c': case 'd': case 'i': case 'j':
      group = 'M';
      return kCodedMusic;
    case 'e': case 'f':
      group = 'P';
      return kCodedMaps;
    case 'b': case 'p':
      group = 'U';
      return kCodedMixed;
    default:
      // The caller tests `group`, not the layout, to decide whether to write "FMT ".
      group = 0;
      return {};
  }
}

// An empty layout means the format letter is unknown, and FixedFieldHeader then shows the bare
// 008. Holdings use the coded table in this style as well.
Layout compact_layout(char format) {
  switch (format) {
    case 'A': return kCompactA;
    case 'B': return kCompactB;
    case 'D': return kCompactD;
    case 'F': return kCompactF;
    case 'M': return kCompactM;
    case 'P': return kCompactP;
    case 'S': return kCompactS;
    case 'U': return kCompactU;
    case 'H': return kCodedHoldings;
    default: return {};
  }
}

// Formats without an aligned table, such as 'D', 'U' and 'H', take the compact one. An unknown
// letter passes through to the empty layout there.
Layout aligned_layout(char format) {
  switch (format) {
    case 'A': return kAlignedA;
    case 'B': return kAlignedB;
    case 'F': return kAlignedF;
    case 'M': return kAlignedM;
    case 'P': return kAlignedP;
    case 'S': return kAlignedS;
    default: return compact_layout(format);
  }
}

// In the coded style this merely admits the format; which table is used depends on leader/06, not
// on the letter tested here.
bool is_bibliographic(char format) {
  return std::string_view("BDFMPSU").find(format) != std::string_view::npos;
}

}  // namespace

// Style 0 is coded, 1 compact and 2 aligned; another number gives an empty string. Styles 1 and 2
// pick the table by format letter, while style 0 picks bibliographic tables by record type.
std::string FixedFieldHeader(const FixedFieldHeaderInput& in) {
  std::string header;
  HeaderWriter writer(in, header);
  // An empty or longer format text becomes '?', which matches no format and so leads to the
  // unlabelled output of the 008.
  const char format = in.format_letter.size() == 1 ? in.format_letter[0] : '?';
  if (in.style == 0) {
    if (format == 'A') {
      // Selects font 1 of the RTF font table. The number ends at the first non-digit, so the "RT"
      // that follows is read as text and needs no blank before it.
      if (in.rtf_wrapper) header += "\\f1";
      writer.Write(kCodedAuthority);
    } else if (format == 'H') {
      writer.Write(kCodedHoldings);
    } else if (is_bibliographic(format)) {
      // A leader of fewer than seven octets gives '\0', which coded_bibliographic treats as a type
      // outside its list.
      const char type = in.leader.size() > 6 ? in.leader[6] : '\0';
      char group = 0;
      const Layout lines = coded_bibliographic(type, in.serial, group);
      // For a book of type 'a' the line starts "FMT B  RT a", with two blanks, because
      // kCodedLeaderLine brings a leading blank of its own. Without a group it starts at that
      // blank.
      if (group != 0) {
        header += "FMT ";
        header += group;
        header += ' ';
      }
      writer.Write(kCodedLeaderLine);
      writer.Write(lines);
    } else {
      // A format letter outside the known ones shows the whole 008 without labels, on a line of
      // its own.
      writer.LineEnd();
      header += '\n';
      writer.Value(in.fixed_field);
    }
    return header;
  }
  if (in.style != 1 && in.style != 2) return header;
  const Layout layout = in.style == 1 ? compact_layout(format) : aligned_layout(format);
  if (!layout.empty()) {
    writer.Write(layout);
  } else {
    // No table for this format: the whole 008 is written as one value, set off by two line ends
    // before it and one after.
    writer.LineEnd();
    writer.LineEnd();
    writer.Value(in.fixed_field);
    writer.LineEnd();
  }
  return header;
}

}  // namespace marc::textforms
