// The fixed-field header: every layout family once in full, against an 008
// whose every position holds a character of its own ("0" to "9", "A" to "Z",
// "a" to "d"), so that each value shows where it came from.

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"
#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

// Forty characters, the length of an 008, so a value can be turned back into its position: digits
// stand for themselves, A is 10, Z is 35 and a is 36. FGH in an expected text therefore means
// positions 15 to 17, and Zab means 35 to 37. Capital and small letters must not be confused,
// since A is 10 but a is 36.
constexpr std::string_view kFixed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";

// Leader/05 "c", /06 the type, /07 the level, /08 "x", /09 "a", /17 "E", /18 "D".
std::string leader(char type, char level) {
  // The a and m in the literal only hold positions 6 and 7 until the two arguments replace them.
  // The other positions stay the same for all callers, so c, x, a, E and D in a header can be
  // traced to the leader.
  std::string l = "00000camxa2200000ED 4500";
  l[6] = type;
  l[7] = level;
  return l;
}

// Builds a plain-text header with carriage return and line feed as line end. The serial flag comes
// from the caller and is not worked out from the leader here; the compact and aligned serial cases
// leave it false and still get their layout through the format letter S.
std::string header(int style, std::string_view format, std::string_view lead, std::string_view fixed = kFixed,
                   bool serial = false) {
  // Designated initializers must follow the order in which the members are declared, so a new
  // option has to be put in at its own place.
  return FixedFieldHeader({.style = style,
                           .format_letter = format,
                           .leader = lead,
                           .fixed_field = fixed,
                           .line_end = "\r\n",
                           .rtf_output = false,
                           .rtf_wrapper = false,
                           .serial = serial});
}

// Guards the helper itself: one character too many or too few in its literal would shift the later
// positions and make the layout cases fail for a reason that has nothing to do with the header.
TEST(FixedFieldHeader, LeaderOfTheTests) {
  const std::string l = leader('a', 'm');
  ASSERT_EQ(l.size(), 24u);
  EXPECT_EQ(l, "00000camxa2200000ED 4500");
}

// Compares whole headers, so blanks, label order and line ends count as much as the values. The
// coded books layout, for example, closes with a line end, while the coded authority layout does
// not.
TEST(FixedFieldHeader, Layouts) {
  struct Case {
    const char* name;
    // 0 is the coded style, 1 the compact one and 2 the one with aligned columns.
    int style;
    // Picks the layout within a style. A letter without a layout, such as Q or W, gets the raw
    // fixed field after an empty line.
    const char* format;
    std::string lead;
    // Set to true in the coded serial case only.
    bool serial;
    std::string want;
  };
  // To trace a row, take coded books: RT, BL, STAT, E/LVL, DCF and CHAR come from leader positions
  // 6, 7, 5, 17, 18 and 9. DT/1 789A is positions 7 to 10 of the fixed field, DT/2 BCDE is 11 to
  // 14, and ILLUS IJKL is 18 to 21. The same position can carry different labels: 17 ends PLACE in
  // books but is SUBD in an authority. With a blank record type, the coded style leaves out FMT
  // and stops after the first line.
  const Case kCases[] = {
      {"coded authority", 0, "A", leader('z', 'n'), false,
       "RT z STAT c E/LVL E CHAR a FMT A  LANG 8 SUBD H\r\n"
       "SRC d ROM 7 MOD c UNIQUE W GOVT S S/SYS B D/I 6 NUM D S/TYP C\r\n"
       "NAME E SUBJ F SER G KIND 9 H/ESTAB X T/EVAL T IP V RULES A"},
      {"coded books", 0, "B", leader('a', 'm'), false,
       "FMT B  RT a BL m STAT c E/LVL E DCF D CHAR a\r\n"
       "SRC d PLACE FGH LANG Zab MOD c T/AUD M REPRO N D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
       "CONT OPQR ILLUS IJKL GOVT S BIOG Y FEST U CONF T LITF X INDX V\r\n"},
      {"coded serial", 0, "S", leader('a', 's'), true,
       "FMT S  RT a BL s STAT c E/LVL E DCF D CHAR a\r\n"
       "SRC d PLACE FGH LANG Zab MOD c OA X REPRO N D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
       "CONT OPQR S/T L FREQ I REG J MED M GOVT S ISDS K CONF T SLE Y\r\n"},
      {"coded computer file", 0, "D", leader('m', 'm'), false,
       "FMT D  RT m BL m STAT c E/LVL E DCF D CHAR a\r\n"
       "SRC d PLACE FGH LANG Zab MOD c T/AUD M D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
       "DF/TYP Q GOVT S"},
      {"coded visual", 0, "F", leader('g', 'm'), false,
       "FMT F  RT g BL m STAT c E/LVL E DCF D CHAR a\r\n"
       "SRC d PLACE FGH LANG Zab MOD cT/AUD L D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
       "T/MAT X TECH Y GOVT S A/MAT MNOPQ R/TIME IJK"},
      {"coded music", 0, "M", leader('j', 'm'), false,
       "FMT M  RT j BL m STAT c E/LVL E DCF D CHAR a\r\n"
       " SRC d PLACE FGH LANG Zab MOD c T/AUD M REPRO N D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
       "F/COMP IJ SCORE K A/MAT OPQRST L/TEXT UV"},
      {"coded map", 0, "P", leader('e', 'm'), false,
       "FMT P  RT e BL m STAT c E/LVL E DCF D CHAR a\r\n"
       " SRC d PLACE FGH LANG Zab MOD cCM/TYP O D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
       "BME MNO RELIEF IJKL SP/FORM XY GOVT S INDX V"},
      {"coded mixed", 0, "U", leader('p', 'c'), false,
       "FMT U  RT p BL c STAT c E/LVL E DCF D CHAR a\r\n"
       " SRC d PLACE FGH LANG Zab MOD c REPRO N D/CODE 6 DT/1 789A DT/2 BCDE\r\n"},
      {"coded type outside the list", 0, "B", leader(' ', 'm'), false,
       " RT   BL m STAT c E/LVL E DCF D CHAR a\r\n"},
      {"coded holdings", 0, "H", leader('v', ' '), false,
       "FMT H RT v STAT c E/LVL E CHAR a\r\n"
       "R/STAT 6 MTHD 7 DT/CAN 89AB G/RTN C S/RTN DEF CMPLT G LEND K REPOL L LAN MNO\r\n"
       "SEP/COMP P RPT/DT QRSTUV"},
      {"coded other", 0, "Q", leader('q', ' '), false, "\r\n\n" + std::string(kFixed)},
      {"compact authority", 1, "A", leader('z', 'n'), false,
       "Rec stat: c Entered: 012345 Char: a\r\n"
       "Type: z Upd status: V Enc lvl: E Source: d\r\n"
       "Roman: 7 Ref status: T Mod rec: c Name use: E\r\n"
       "Govt agn: S Auth status: X Subj: B Subj use: F\r\n"
       "Series: C Auth/ref: 9 Geo subd: 6 Ser use: G\r\n"
       "Ser num: D Name: W Subdiv tp: H Rules: A\r\n"},
      {"compact books", 1, "B", leader('a', 'm'), false,
       "Rec stat: c Entered: 012345 Char: a\r\n"
       "Type: a ELvl: E Srce: d Audn: M Ctrl: x Lang: Zab\r\n"
       "BLvl: m Form: N Conf: T Biog: Y MRec: c Ctry: FGH\r\n"
       "Cont: OPQR GPub: S LitF: X Indx: V\r\n"
       "Desc: D Ills: IJKL Fest: U DtSt: 6 Dates: 789A,BCDE\r\n"},
      {"compact computer file", 1, "D", leader('m', 'm'), false,
       "Rec stat: c Entered: 012345\r\n"
       "Type: m ELvl: E Srce: d Audn:  M Ctrl: x Lang: Zab\r\n"
       "BLvl: m File: Q GPub: S MRec:  c Ctry:  FGH\r\n"
       "Desc: D DtSt: 6 Dates: 789A,BCDE\r\n"},
      {"compact map", 1, "P", leader('e', 'm'), false,
       "Rec stat: c Entered: 012345\r\n"
       "Type: e ELvl: E Srce: d Relf: IJKL Ctrl: x Lang: Zab\r\n"
       "BLvl: m Form: N GPub: S SpFm:  XY MRec: c Ctry: FGHCrTp: O Indx: V Proj: MN DtSt: 6 Dates: 789A,BCDE\r\n"
       "Desc: D\r\n"},
      {"compact serial", 1, "S", leader('a', 's'), false,
       "Rec stat: c Entered: 012345\r\n"
       "Type: a ELvl: E Srce: d GPub: S Ctrl: xLang: Zab\r\n"
       "BLvl: s Form: N Conf: T Freq:  I MRec: c Ctry: FGH\r\n"
       "S/L: Y Orig: MEntW: O Regl: J ISSN: K Alph: X\r\n"
       "Desc: D SrTp: L Cont: PQR DtSt: 6 Dates: 789A,BCDE\r\n"},
      {"compact mixed", 1, "U", leader('p', 'c'), false,
       "FMT U  SRC d PLACE FGH LANG Zab MOD c REPRO N D/CODE 6 DT/1 789A DT/2 BCDE\r\n"},
      {"compact holdings", 1, "H", leader('v', ' '), false,
       "FMT H RT v STAT c E/LVL E CHAR a\r\n"
       "R/STAT 6 MTHD 7 DT/CAN 89AB G/RTN C S/RTN DEF CMPLT G LEND K REPOL L LAN MNO\r\n"
       "SEP/COMP P RPT/DT QRSTUV"},
      {"labelled other", 1, "W", leader('w', ' '), false, "\r\n\r\n" + std::string(kFixed) + "\r\n"},
      {"aligned authority", 2, "A", leader('z', 'n'), false,
       "Rec stat: c  Entered: 012345 Char:      a\r\n"
       "Type:     z  Upd status:  V  Enc lvl:   E  Source:   d\r\n"
       "Roman:    7  Ref status:  T  Mod rec:   c  Name use: E\r\n"
       "Govt agn: S  Auth status: X  Subj:      B  Subj use: F\r\n"
       "Series:   C  Auth/ref:    9  Geo subd:  6  Ser use:  G\r\n"
       "Ser num:  D  Name:        W  Subdiv tp: H  Rules:    A\r\n"},
      {"aligned books", 2, "B", leader('a', 'm'), false,
       "Rec stat: c  Entered: 012345  Char:    a\r\n"
       "Type: a  ELvl: E     Srce: d  Audn: M  Ctrl: x  Lang: Zab\r\n"
       "BLvl: m  Form: N     Conf: T  Biog: Y  MRec: c  Ctry: FGH\r\n"
       "         Cont: OPQR  GPub: S  LitF: X  Indx: V\r\n"
       "Desc: D  Ills: IJKL  Fest: U  DtSt: 6  Dates: 789A,BCDE\r\n"},
      {"aligned visual", 2, "F", leader('g', 'm'), false,
       "Rec stat: c  Entered: 012345  Char:    a\r\n"
       "Type: g  ELvl: E  Srce: d  Audn: M    Ctrl: x  Lang: Zab\r\n"
       "BLvl: m  Form: T  GPub: S  Time: IJK  MRec: c  Ctry: FGH\r\n"
       "Desc: D  TMat: X  Tech: Y  DtSt: 6    Dates: 789A,BCDE\r\n"},
      {"aligned music", 2, "M", leader('j', 'm'), false,
       "Rec stat: c  Entered: 012345  Char:    a\r\n"
       "Type: j  ELvl: E  Srce: d   Audn: M       Ctrl: x  Lang: Zab\r\n"
       "BLvl: m  Form: T  Comp: IJ  AccM: OPQRST  MRec: c  Ctry: FGH\r\n"
       "         Part: L  TrAr: X\r\n"
       "Desc: D  FMus: K  LTxt: UV  DtSt: 6       Dates: 789A,BCDE\r\n"},
      {"aligned map", 2, "P", leader('e', 'm'), false,
       "Rec stat: c  Entered: 012345  Char:    a\r\n"
       "Type: e  ELvl: E  Srce: d   Relf: IJKL  Ctrl: x  Lang: Zab\r\n"
       "BLvl: m  Form: T  GPub: S   SpFm: XY    MRec: c  Ctry: FGH\r\n"
       "CrTp: P  Indx: V  Proj: MN  DtSt: 6     Dates: 789A,BCDE\r\n"},
      {"aligned serial", 2, "S", leader('a', 's'), false,
       "Rec stat: c  Entered: 012345  Char:    a\r\n"
       "Type: a  ELvl: E  Srce: d    GPub: S  Ctrl: x  Lang: Zab\r\n"
       "BLvl: s  Form: N  Conf: T    Freq: I  MRec: c  Ctry: FGH\r\n"
       "S/L:  Y  Orig: M  EntW: O    Regl: J  Alph: X\r\n"
       "Desc: D  SrTp: L  Cont: PQR  DtSt: 6  Dates: 789A,BCDE\r\n"},
      {"aligned other", 2, "?", leader('w', ' '), false, "\r\n\r\n" + std::string(kFixed) + "\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The fixed field is named here only because the serial flag comes after it in the parameter
    // list.
    EXPECT_EQ(header(c.style, c.format, c.lead, kFixed, c.serial), c.want);
  }
}

// Compares two calls instead of repeating the text, so a change to a borrowed compact layout has
// to reach the aligned style as well. The compact wording for D, U and H is spelled out in the
// table above; Q stands for the letters without a layout.
TEST(FixedFieldHeader, AlignedStyleBorrowsTheCompactLayoutsItLacks) {
  for (const char* format : {"D", "U", "H", "Q"}) {
    SCOPED_TRACE(format);
    // The D layout gets the computer file type m, and the other letters share type p. Both calls
    // receive the same leader, so the comparison does not depend on the type fitting the letter.
    const std::string lead = leader(format[0] == 'D' ? 'm' : 'p', 'm');
    EXPECT_EQ(header(2, format, lead), header(1, format, lead));
  }
  // For holdings, the compact style in turn gives the coded layout.
  EXPECT_EQ(header(1, "H", leader('v', ' ')), header(0, "H", leader('v', ' ')));
}

// An unknown style, negative ones included, gives an empty text and not an error.
TEST(FixedFieldHeader, NoHeaderForOtherStyles) {
  for (const int style : {3, -1, 99}) EXPECT_EQ(header(style, "B", leader('a', 'm')), "") << style;
}

// Labels and separators stay when a value is missing. Six characters fill positions 0 to 5, so
// Entered is complete, everything from position 6 on is empty, and Dates keeps its bare comma.
TEST(FixedFieldHeader, ShortTextsLeaveValuesOut) {
  EXPECT_EQ(header(1, "B", leader('a', 'm'), "012345"),
            "Rec stat: c Entered: 012345 Char: a\r\n"
            "Type: a ELvl: E Srce:  Audn:  Ctrl: x Lang: \r\n"
            "BLvl: m Form:  Conf:  Biog:  MRec:  Ctry: \r\n"
            "Cont:  GPub:  LitF:  Indx: \r\n"
            "Desc: D Ills:  Fest:  DtSt:  Dates: ,\r\n");
  // A range running past the end gives what there is.
  EXPECT_EQ(header(1, "B", leader('a', 'm'), "01234567").substr(0, 36), "Rec stat: c Entered: 012345 Char: a\r");
  // The first date covers positions 7 to 10, but the text ends at 7, so one character is shown.
  // The second date starts at 11, past the end, and adds nothing after the comma.
  EXPECT_NE(header(1, "B", leader('a', 'm'), "01234567").find("Dates: 7,"), std::string::npos);
  // Here the leader is the short text. It ends at position 5, so STAT still has its c while RT,
  // E/LVL and CHAR are empty; the fixed field is complete, and the lines after the first are
  // unchanged.
  EXPECT_EQ(header(0, "H", "00000c"), "FMT H RT  STAT c E/LVL  CHAR \r\nR/STAT 6 MTHD 7 DT/CAN 89AB G/RTN C S/RTN DEF "
                                      "CMPLT G LEND K REPOL L LAN MNO\r\nSEP/COMP P RPT/DT QRSTUV");
}

TEST(FixedFieldHeader, RtfOutput) {
  std::string fixed(kFixed);
  // Position 8 is LANG and position 17 is SUBD in the coded authority layout. A brace and a
  // backslash would both act as RTF syntax if they were written as they stand.
  fixed[8] = '{';
  fixed[17] = '\\';
  // The caller supplies the line end, here an RTF paragraph mark in place of carriage return and
  // line feed. The temporary leader lives until the call has returned, which is long enough for
  // the header to be built from it.
  const std::string rtf = FixedFieldHeader({.style = 0,
                                            .format_letter = "A",
                                            .leader = leader('z', 'n'),
                                            .fixed_field = fixed,
                                            .line_end = "\\par ",
                                            .rtf_output = true,
                                            .rtf_wrapper = true,
                                            .serial = false});
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix. The brace must appear as its decimal code 123 and the backslash as 92, while the
  // paragraph mark passes through unescaped.
  EXPECT_EQ(rtf.rfind("\\f1RT z STAT c E/LVL E CHAR a FMT A  LANG \\u123? SUBD \\u92?\\par SRC d ", 0), 0u) << rtf;
  // Without the wrapper the authority header selects no font.
  const std::string unwrapped = FixedFieldHeader({.style = 0,
                                                  .format_letter = "A",
                                                  .leader = leader('z', 'n'),
                                                  .fixed_field = kFixed,
                                                  .line_end = "\\par ",
                                                  .rtf_output = true,
                                                  .rtf_wrapper = false,
                                                  .serial = false});
  // RTF output is still on here, so the font switch depends on the wrapper flag and not on the
  // output kind.
  EXPECT_EQ(unwrapped.substr(0, 8), "RT z STA");
}

// Through the record: the leader decides books or serials.
TEST(FixedFieldHeader, SerialsByTheRecordsLeader) {
  // Must come before the record, so that it exists for as long as the record does.
  testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  struct Case {
    char type;
    char level;
    const char* first_line;
  };
  // Level s or b gives the serial layout only together with type a. The last row has level s but
  // type t and stays with books, so testing the level alone would not be enough.
  const Case kCases[] = {{'a', 's', "FMT S  RT a BL s"}, {'a', 'b', "FMT S  RT a BL b"},
                         {'a', 'm', "FMT B  RT a BL m"}, {'t', 's', "FMT B  RT t BL s"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first_line);
    // The record carries an 008 filled with the same position letters; no other field is needed
    // for the header to appear.
    record.SetMarcRecordIn(testing::BuildRecord(leader(c.type, c.level), {{"008", std::string(kFixed)}}));
    // Sixteen characters reach exactly to the end of the BL value, as in "FMT S  RT a BL s", so
    // the row checks the chosen layout and the two leader values and leaves the rest of the header
    // to the tests above.
    EXPECT_EQ(record.TextFormatted(0, 0, "", false, 10).substr(0, 16), c.first_line);
  }
}

}  // namespace
}  // namespace marc::textforms
