// The whole-record display text: first block, field lines, the RTF
// document, the tag filter and where the cursors end.

#include <gtest/gtest.h>

#include <string>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/test_support.h"
#include "util/marc_error.h"
#include "util/yield.h"

namespace marc {
namespace {

// Pins the exact text that TextRaw and TextFormatted give for small records built in memory, and
// what that call does to the cursors. A test has Read build and load a record, may then move the
// cursors or change, mark and delete fields, and compares the returned string with a literal. The
// arguments of TextFormatted are, in order, the form, the header style, the tag list, whether an
// RTF document is wrapped around the lines, and the font size in points. The cursors belong to the
// one record_ of the fixture, so a test that looks at them sets them first.
constexpr const char* kLeader = "00000cam a2200000 a 4500";
// Forty characters, counted from 0: the date entered at 0-5, "s" at 6, 1993 at 7-10, "cau" at
// 15-17, the audience "j" at 22 and "eng" at 35-37. The headers expected below are made of these
// and of the leader, whose positions 5, 6 and 7 give c, a and m.
constexpr const char* k008 = "920219s1993    caua   j      000 0 eng  ";

class RecordText : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros of GoogleTest need that. The built bytes stay in raw_,
  // where Leader() finds them.
  void Read(const std::vector<testing::TestField>& fields) {
    raw_ = testing::BuildRecord(kLeader, fields);
    record_.SetMarcRecordIn(raw_);
    ASSERT_FALSE(record_.Leader().empty());
  }
  // The fields stand at pointers 0 to 3, so the 245 is field 3, and its two subfields are 0 and 1.
  // The literals are split after \x1F because a hexadecimal escape would take a following "a" or
  // "c" as one more digit.
  void ReadSample() {
    Read({{"001", "92005291"},
          {"005", "19930521155141.9"},
          {"008", k008},
          {"245", "10\x1F" "aArithmetic /\x1F" "cCarl Sandburg."}});
  }
  // Taken from the built record and not from kLeader, so the expected texts hold whatever lengths
  // and addresses the builder writes into the leader.
  std::string Leader() const { return raw_.substr(0, 24); }

  // Declared before record_, so it is constructed first and destroyed last: the record lives
  // wholly within the life of the settings folder.
  testing::TempSettingsFolder settings_;
  Utf8MarcRecordClass record_;
  std::string raw_;
};

TEST_F(RecordText, RawListing) {
  ReadSample();
  // Line ends stand before each field line and not after it, so the text ends without one. The
  // first column is the change marker, blank here; control fields have five blanks after the tag,
  // data fields their indicators between colons.
  EXPECT_EQ(record_.TextRaw(), " 000     " + Leader() +
                                   "\r\n 001     92005291"
                                   "\r\n 005     19930521155141.9"
                                   "\r\n 008     " + std::string(k008) +
                                   "\r\n 245:10: |a Arithmetic / |c Carl Sandburg.");
}

TEST_F(RecordText, ChangedFieldsAreMarkedButNeverThe008Line) {
  ReadSample();
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SetFldChanged(true);
  ASSERT_TRUE(record_.FldFindFirst("008", ""));
  // SetFldChanged acts on the field under the cursor, hence a find before each call. The 008 is
  // marked like the other two, yet its line keeps the blank in the first column.
  record_.SetFldChanged(true);
  ASSERT_TRUE(record_.FldFindFirst("001", ""));
  record_.SetFldChanged(true);
  EXPECT_EQ(record_.TextRaw(), " 000     " + Leader() +
                                   "\r\n*001     92005291"
                                   "\r\n 005     19930521155141.9"
                                   "\r\n 008     " + std::string(k008) +
                                   "\r\n*245:10: |a Arithmetic / |c Carl Sandburg.");
}

TEST_F(RecordText, TagListChoosesLinesLeaderAndHeader) {
  ReadSample();
  // No "000" in the list: no leader line, so the text begins with a line end.
  EXPECT_EQ(record_.TextFormatted(3, 2, "245", true, 10), "\r\n 245:10: |a Arithmetic / |c Carl Sandburg.");
  // Form 3 opens with the leader line and not with the header, so header style 2 leaves no trace
  // in these results. Lines come in the order of the record and not of the list, as "245,001"
  // shows.
  EXPECT_EQ(record_.TextFormatted(3, 2, "000 001", true, 10), " 000     " + Leader() + "\r\n 001     92005291");
  // Any separator, or none: "245001" also holds "450" and "500".
  EXPECT_EQ(record_.TextFormatted(3, 2, "245,001", true, 10),
            "\r\n 001     92005291\r\n 245:10: |a Arithmetic / |c Carl Sandburg.");
  // The header only when the list holds "008"; the 008 itself is no line.
  const std::string coded = record_.TextFormatted(0, 0, "008", false, 10);
  // A search backwards from position 0 can match only at the start, so this tests a prefix. The a
  // and the m come from leader positions 6 and 7.
  EXPECT_EQ(coded.rfind("FMT B  RT a BL m", 0), 0u) << coded;
  EXPECT_EQ(coded.find("008"), std::string::npos);
  EXPECT_EQ(record_.TextFormatted(0, 0, "245", false, 10), "\r\n 245:10: |a Arithmetic / |c Carl Sandburg.");
}

TEST_F(RecordText, PlainFormWithoutHeader) {
  ReadSample();
  // Style 5 gives no header, and form 0 lists neither the leader nor the 008, so the text begins
  // with the line end of the 001. Form 8 differs in the data fields, whose subfields run together
  // without delimiter and code.
  EXPECT_EQ(record_.TextFormatted(0, 5, "", false, 10),
            "\r\n 001     92005291"
            "\r\n 005     19930521155141.9"
            "\r\n 245:10: |a Arithmetic / |c Carl Sandburg.");
  // Form 8 with the compact header, which ends with its own line end.
  EXPECT_EQ(record_.TextFormatted(8, 1, "", false, 10),
            "Rec stat: c Entered: 920219 Char: a\r\n"
            "Type: a ELvl:   Srce:   Audn: j Ctrl:   Lang: eng\r\n"
            "BLvl: m Form:   Conf: 0 Biog:   MRec:   Ctry: cau\r\n"
            "Cont:      GPub:   LitF: 0 Indx: 0\r\n"
            "Desc: a Ills: a    Fest: 0 DtSt: s Dates: 1993,    \r\n"
            "\r\n 001     92005291"
            "\r\n 005     19930521155141.9"
            "\r\n 245:10: Arithmetic / Carl Sandburg.");
}

TEST_F(RecordText, RtfLinesWithoutTheWrapper) {
  ReadSample();
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SetFldChanged(true);
  // In RTF each line begins with \par in place of the line end, and the blank after it belongs to
  // the control word; the next character is the marker. 8225 is U+2021, the double dagger, and the
  // "?" is what a reader without Unicode shows instead.
  EXPECT_EQ(record_.TextFormatted(10, 9, "", false, 10),
            "\\par  001     92005291"
            "\\par  005     19930521155141.9"
            "\\par *245:10: \\u8225?a Arithmetic / \\u8225?c Carl Sandburg.");
}

TEST_F(RecordText, WholeRecordRtfDocument) {
  ReadSample();
  // Tag and indicators stand in \f1, the fixed-width font, and the text in \f0. The first of the
  // two blanks after \f1 ends the control word, the second is the marker of an unchanged field.
  const std::string body =
      "\\f0\\fs24 \\f0"
      "\\par  \\f1  001     \\f0 92005291"
      "\\par  \\f1  005     \\f0 19930521155141.9"
      "\\par  \\f1  245:10: \\f0 Arithmetic / Carl Sandburg.";
  const std::string stylesheet =
      "{\\stylesheet {\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
      "\\fs24\\lang1033\\langfe1033\\cgrid\\langnp1033\\langfenp1033 \\snext0 Normal;}{\\*\\cs10 \\additive "
      "\\ssemihidden Default Paragraph Font;}{\\*\\ts11\\tsrowd\\trftsWidthB3\\trpaddl108\\trpaddr108\\trpaddfl3"
      "\\trpaddft3\\trpaddfb3\\trpaddfr3\\trcbpat1\\trcfpat1\\tblind0\\tblindtype3\\tscellwidthfts0\\tsvertalt\\tsbrdrt"
      "\\tsbrdrl\\tsbrdrb\\tsbrdrr\\tsbrdrdgl\\tsbrdrdgr\\tsbrdrh\\tsbrdrv \\ql \\li0\\ri0\\widctlpar\\wrapdefault"
      "\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 \\fs20\\lang1024\\langfe1024\\cgrid\\langnp1024"
      "\\langfenp1024 \\snext11 \\ssemihidden Normal Table;}}";
  const std::string colours =
      "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
      "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
      "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
      "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;"
      "\\red225\\green255\\blue225;\\red225\\green255\\blue225;}";
  // The lengths are checked first, so that a slip in these long literals shows here and not as a
  // difference somewhere in the whole document.
  ASSERT_EQ(stylesheet.size(), 630u);
  ASSERT_EQ(colours.size(), 420u);
  // The size of 12 points enters twice: the hanging indent is 100 times the points, 1200, and \fs
  // counts half points, 24.
  const std::string want =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\formshade\\deflang1033" + stylesheet +
      "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}{\\f1\\fmodern\\frpq1\\fcharset0 Courier New;}}" +
      colours +
      "\\viewkind4\\uc1\\pard\\plain \\ql \\fi-1200\\li1200\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto"
      "\\adjustright\\rin0\\lin360\\itap0\\lang1033\\langfe1033\\cgrid\\langnp1033\\langfenp1033\\f1\\fs24 " +
      body + "\\par}";
  EXPECT_EQ(record_.TextFormatted(12, 9, "", true, 12), want);
  // The same frame for every RTF form.
  for (const int form : {10, 11, 13, 14}) {
    const std::string document = record_.TextFormatted(form, 9, "", true, 12);
    // The blank in "\\par " keeps the search from stopping at \pard, so the comparison covers
    // everything up to the first field line. The lines themselves differ between the forms and are
    // left out.
    EXPECT_EQ(document.substr(0, document.find("\\par ")), want.substr(0, want.find("\\par "))) << form;
    EXPECT_TRUE(document.ends_with("\\par}")) << form;
  }
  // The wrapper is asked only of the RTF forms.
  EXPECT_EQ(record_.TextFormatted(3, 9, "001", true, 12), "\r\n 001     92005291");
}

TEST_F(RecordText, FontSizeOfTheDocument) {
  ReadSample();
  struct Case {
    int points;
    const char* indent;
    const char* size;
  };
  // Sizes below 3 fall back to 10 points, so 2, 0 and -5 all give indent 1000 and \fs20. From 3 on
  // the size is used as given: 3 gives 300 and \fs6. 327 is the largest that works, with an indent
  // of 32700.
  const Case kCases[] = {
      {2, "\\fi-1000\\li1000", "\\f1\\fs20 "}, {0, "\\fi-1000\\li1000", "\\f1\\fs20 "},
      {-5, "\\fi-1000\\li1000", "\\f1\\fs20 "}, {3, "\\fi-300\\li300", "\\f1\\fs6 "},
      {12, "\\fi-1200\\li1200", "\\f1\\fs24 "}, {327, "\\fi-32700\\li32700", "\\f1\\fs654 "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.points);
    const std::string document = record_.TextFormatted(10, 0, "", true, c.points);
    EXPECT_NE(document.find(c.indent), std::string::npos);
    // The \f1 before and the blank after tie the match to the body's font switch; the stylesheet
    // holds an \fs20 of its own.
    EXPECT_NE(document.find(c.size), std::string::npos);
  }
}

TEST_F(RecordText, FontSizeTooLargeFailsBeforeAnythingMoves) {
  ReadSample();
  // 328 points would need an indent of 32800, past the 32767 of a signed 16-bit number. With 16384
  // the doubled size passes it as well, and 1 << 30 would overflow 32-bit arithmetic if multiplied
  // before the check.
  for (const int points : {328, 16384, 1 << 30}) {
    SCOPED_TRACE(points);
    ASSERT_TRUE(record_.FldFindFirst("245", ""));
    // Puts the cursor on subfield 1 because a finished text leaves it on 0: finding 1 after the
    // error shows that no walk began. The two calls at the end of the round do finish, so each
    // round sets the cursors again.
    ASSERT_TRUE(record_.SfdMoveNext());
    const int field = record_.FldPointer();
    try {
      record_.TextFormatted(10, 0, "", true, points);
      ADD_FAILURE() << "no error";
    } catch (const MarcError& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
      EXPECT_STREQ(e.what(), "Overflow");
    }
    EXPECT_EQ(record_.FldPointer(), field);
    EXPECT_EQ(record_.SfdPointer(), 1);
    // Without the wrapper the size is not used.
    EXPECT_NO_THROW(record_.TextFormatted(10, 0, "", false, points));
    EXPECT_NO_THROW(record_.TextFormatted(3, 0, "", true, points));
  }
}

TEST_F(RecordText, HexadecimalTextInsideRtfIsEscaped) {
  Read({{"001", "a\\b{c}"}, {"007", "Caf\xC3\xA9"}, {"245", "1 \x1F" "aT\\x"}});
  // Indicators are shown escaped as well (the change marks the field).
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.SetFldInd("}{");
  ASSERT_EQ(record_.FldInd(), "}{");
  const std::string want_lines =
      "\\par  001     a\\u92?b\\u123?c\\u125?"
      "\\par  007     Caf\\u92?&HC3\\u92?&HA9"
      "\\par *245:\\u125?\\u123?: \\u8225?a T\\u92?x";
  EXPECT_EQ(record_.TextFormatted(10, 0, "", false, 10), want_lines);
  const std::string document = record_.TextFormatted(10, 0, "", true, 10);
  // The wrapper also brings the font switches between tag and text, which the same form lacks
  // without it, so want_lines would not be found in the document.
  EXPECT_NE(document.find("\\f1  001     \\f0 a\\u92?b\\u123?c\\u125?"), std::string::npos) << document;
  // Plain forms show the text as it is.
  EXPECT_EQ(record_.TextFormatted(0, 0, "001 007", false, 10),
            "\r\n 001     a\\b{c}\r\n 007     Caf\\&HC3\\&HA9");
}

TEST_F(RecordText, FillCharactersShowAsQuestionMarksInTheHeaderOnly) {
  std::string fixed(k008);
  // Position 22 is the audience and position 0 the first digit of the date entered. The header
  // shows "?" for both, while the 008 line of form 3 below keeps the "|".
  fixed[22] = '|';
  fixed[0] = '|';
  Read({{"008", fixed}, {"245", "10\x1F" "aT"}});
  const std::string header = record_.TextFormatted(8, 1, "", false, 10);
  EXPECT_EQ(header.rfind("Rec stat: c Entered: ?20219 Char: a\r\n", 0), 0u) << header;
  EXPECT_NE(header.find(" Audn: ? "), std::string::npos) << header;
  EXPECT_EQ(record_.TextFormatted(3, 0, "008", false, 10), "\r\n 008     " + fixed);
}

TEST_F(RecordText, DeletedFieldsNeverShow) {
  ReadSample();
  ASSERT_TRUE(record_.FldFindFirst("245", ""));
  record_.FldDelete();
  ASSERT_TRUE(record_.FldFindFirst("001", ""));
  record_.FldDelete();
  EXPECT_EQ(record_.TextFormatted(3, 0, "", false, 10),
            " 000     " + Leader() + "\r\n 005     19930521155141.9\r\n 008     " + std::string(k008));
  // Both listed fields are deleted and the list has no "000" for the leader line, which leaves an
  // empty text without even a line end.
  EXPECT_EQ(record_.TextFormatted(3, 0, "245 001", false, 10), "");
}

TEST_F(RecordText, NoFieldsGiveTheFirstBlockAlone) {
  Read({{"008", k008}});
  EXPECT_EQ(record_.TextFormatted(3, 0, "", false, 10), " 000     " + Leader() + "\r\n 008     " + std::string(k008));
  const std::string header = record_.TextFormatted(0, 0, "", false, 10);
  // Form 0 gives the 008 no line of its own, so nothing follows the header, and the text ends with
  // the header's own line end.
  EXPECT_TRUE(header.ends_with(" INDX 0\r\n")) << header;
}

// The field cursor ends where it stood; setting it back puts the subfield
// cursor on that field's first subfield.
TEST_F(RecordText, WhereTheCursorsEnd) {
  ReadSample();
  for (const int form : {0, 3, 4, 8, 10, 11, 12, 13, 14}) {
    for (const bool wrapped : {false, true}) {
      SCOPED_TRACE(::testing::Message() << form << (wrapped ? " wrapped" : ""));
      ASSERT_TRUE(record_.FldFindFirst("245", ""));
      const int field = record_.FldPointer();
      // Starts from subfield 1, so that the 0 expected after the text is a change and not merely
      // where the cursor already was.
      ASSERT_TRUE(record_.SfdMoveNext());
      ASSERT_EQ(record_.SfdPointer(), 1);
      record_.TextFormatted(form, 1, "", wrapped, 10);
      EXPECT_EQ(record_.FldPointer(), field);
      EXPECT_EQ(record_.SfdPointer(), 0);
      EXPECT_EQ(record_.SfdText(), "Arithmetic /");
      // From no field to no field.
      record_.SetFldPointer(-1);
      record_.TextFormatted(form, 1, "", wrapped, 10);
      EXPECT_EQ(record_.FldPointer(), -1);
    }
  }
}

// A move to the top leaves a mark that the next move reads; the text walks
// the fields, so the mark is gone after it, and a field cursor that stood
// on no field still stands on none.
TEST_F(RecordText, TheTextClearsTheMarkOfAMoveToTheTop) {
  struct Case {
    const char* name;
    bool to_top;
    int field_after_next_move;
  };
  // Straight after FldMoveTop the next move would land on field 0, which is how a loop visits the
  // first field. With the text in between it lands on field 1, just as it does from the first
  // field.
  const Case kCases[] = {
      {"from the top", true, 1},
      {"from the first field", false, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ReadSample();
    if (c.to_top) {
      ASSERT_TRUE(record_.FldMoveTop());
    } else {
      ASSERT_TRUE(record_.FldMoveFirst(true));
    }
    record_.TextRaw();
    // The pointer is 0 in both cases, so it cannot tell whether the mark is still there; only the
    // move that follows can.
    EXPECT_EQ(record_.FldPointer(), 0);
    EXPECT_TRUE(record_.FldMoveNext(true));
    EXPECT_EQ(record_.FldPointer(), c.field_after_next_move);
  }
}

// The walk over the fields lets events in only where it passes a deleted
// field.
TEST_F(RecordText, EventsComeInOnlyAtDeletedFields) {
  struct Case {
    const char* name;
    const char* deleted_tag;
    int yields;
  };
  const Case kCases[] = {
      {"none deleted", "", 0},
      {"005 deleted", "005", 1},
      {"245 deleted", "245", 1},
  };
  int yields = 0;
  // The hook refers to the local counter and must not stay installed once that is gone, so the
  // hook it replaced is kept and put back at the end.
  const util::YieldHook before = util::SetYieldHook([&yields] { ++yields; });
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ReadSample();
    if (*c.deleted_tag != '\0') {
      ASSERT_TRUE(record_.FldFindFirst(c.deleted_tag, ""));
      record_.FldDelete();
    }
    // Field 2 is the 008, which no case deletes, so the cursor starts on a live field and must
    // come back to it.
    record_.SetFldPointer(2);
    // Set to zero only now, so that events let in while the record was read, searched or edited do
    // not count.
    yields = 0;
    record_.TextRaw();
    EXPECT_EQ(yields, c.yields);
    EXPECT_EQ(record_.FldPointer(), 2);
  }
  util::SetYieldHook(before);
}

// A code that begins a character of several octets is shown whole in the
// raw listing and the field lines, as the field forms show it.
TEST_F(RecordText, CodeThatBeginsACharacterOfSeveralOctetsIsShownWhole) {
  // Set before Read, so that it is in force when the record is taken in.
  record_.SetIgnoreSfdOrder(true);
  // The octet after the second delimiter, CE, is the code, and with B7 it forms one character,
  // U+03B7, which is 951 in the RTF line. The text shown after it is " x": its own blank follows
  // the one set after every code, which makes two.
  Read({{"001", "1"}, {"245", "10\x1F" "aText\x1F\xCE\xB7 x\x1F" "bMore"}});
  const std::string kLine = "245:10: |a Text |\xCE\xB7  x |b More";
  const std::string raw = record_.TextRaw();
  // Compares only the end of the listing, since the leader and the 001 come before this line.
  EXPECT_EQ(raw.substr(raw.size() - kLine.size()), kLine);
  EXPECT_EQ(record_.TextFormatted(10, 0, "245", false, 10),
            "\\par  245:10: \\u8225?a Text \\u8225?\\u951?  x \\u8225?b More");
}

}  // namespace
}  // namespace marc
