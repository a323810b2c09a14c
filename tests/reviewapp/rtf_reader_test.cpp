/*
 * Checks the conversion of one RTF record line to plain text, to parsed paragraphs and runs and to
 * HTML, plus the escaping of UTF-8 text into RTF and a quick test of whether a line may hold a
 * word. Most tests walk a table of input and wanted output, with SCOPED_TRACE naming the row that
 * failed, so a new case is usually one more row. Two sample lines built on a common preamble serve
 * the tests that need realistic input. The functions are also checked against each other: escaped
 * text must read back unchanged, and the word test must agree with the folded decoding. Code page
 * 1252 decoding is compared with iconv.
 */
#include "reviewapp/rtf_reader.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace marc::reviewapp {
namespace {

// The frame of a whole-record line as the conversion writes it: style sheet,
// the two fonts, the colour table, then the paragraph and tag-font settings.
const std::string kPreamble =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\formshade\\deflang1033"
    "{\\stylesheet {\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto"
    "\\adjustright\\rin0\\lin0\\itap0 \\fs24\\lang1033\\langfe1033\\cgrid\\langnp1033"
    "\\langfenp1033 \\snext0 Normal;}{\\*\\cs10 \\additive \\ssemihidden Default Paragraph "
    "Font;}{\\*\\ts11\\tsrowd\\trftsWidthB3\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddft3"
    "\\trpaddfb3\\trpaddfr3\\trcbpat1\\trcfpat1\\tblind0\\tblindtype3\\tscellwidthfts0"
    "\\tsvertalt\\tsbrdrt\\tsbrdrl\\tsbrdrb\\tsbrdrr\\tsbrdrdgl\\tsbrdrdgr\\tsbrdrh\\tsbrdrv "
    "\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0"
    "\\lin0\\itap0 \\fs20\\lang1024\\langfe1024\\cgrid\\langnp1024\\langfenp1024 \\snext11 "
    "\\ssemihidden Normal Table;}}"
    "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}"
    "{\\f1\\fmodern\\frpq1\\fcharset0 Courier New;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
    "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;}"
    "\\viewkind4\\uc1\\pard\\plain \\ql \\fi-1000\\li1000\\ri0\\widctlpar\\wrapdefault"
    "\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin360\\itap0\\lang1033\\langfe1033"
    "\\cgrid\\langnp1033\\langfenp1033\\f1\\fs20 ";

// A before line: header in the tag font, then a control field and two data
// fields with a delimiter, a Hebrew title and a brace in the text.
const std::string kBeforeLine =
    kPreamble +
    "\\par Type:     a  ELvl: 7\\par "
    "\\f0\\fs20 \\f0"
    "\\par  \\f1  001     \\f0 12345\\par "
    " \\f1  245:10: \\f0 \\u8225?a\\u1513?\\u1500?\\u1493?\\u1501? "
    "\\u8225?bx\\u123 y\\u125 \\par "
    " \\f1  650: 0: \\f0 \\u8225?aCaf\\u233?\\par}";

// The before line as the review file writes it, with a reviewer comment.
const std::string kBeforeLineWithComment =
    kPreamble +
    "\\par Type:     a  ELvl: 7\\par "
    "\\f0\\fs20 \\f0"
    "\\par\\b1 REVIEWER COMMENT: 245 lost \\u123?b\\u125?\\b0"
    "\\f0\\par  \\f1  001     \\f0 12345\\par}";

// The wanted CSS for runs in the text font and in the tag font under default options. The names
// Arial Unicode MS and Courier New don't appear in it: the two known fonts are replaced by these
// faces, whereas another font name is put in front of them. A change to the default families has
// to be made here too.
const std::string kSans = "font-family:'Noto Sans', 'DejaVu Sans', sans-serif;";
const std::string kMono = "font-family:'DejaVu Sans Mono', 'Liberation Mono', monospace;";

// One row of a text table. The input is a std::string and not a C string because some rows are
// built by repetition and one holds a NUL octet. In the RtfEscape table the rtf member carries the
// plain UTF-8 input and want carries the RTF.
struct TextCase {
  const char* name;
  std::string rtf;
  std::string want;
};

// ---------------------------------------------------------------- plain text

TEST(RtfToPlainText, ReadsTheTextOfRecordLines) {
  // A blank that ends a control word belongs to the word, and a second one is text: in "\par  \f1
  // 245" the first blank closes \par, the second is shown, and the one after \f1 is swallowed,
  // which leaves a line end and " 245". A \par ends a paragraph, so two in a row keep an empty
  // one, but the last adds no line end. Literals such as "\xA0" "b" are split because a hex escape
  // in C++ takes every hex digit that follows, and b is one.
  const TextCase kCases[] = {
      {"empty", "", ""},
      {"bare text", "plain", "plain"},
      {"document", "{\\rtf1 Hello}", "Hello"},
      {"font table skipped",
       "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}}\\f0 x}", "x"},
      {"colour table skipped", "{\\colortbl;\\red255\\green0\\blue0;}x", "x"},
      {"style sheet with starred groups skipped",
       "{\\stylesheet{\\s0 Normal;}{\\*\\cs10 \\additive Default;}}x", "x"},
      {"paragraphs", "a\\par b\\par c", "a\nb\nc"},
      {"last par makes no empty paragraph", "{\\rtf1 a\\par}", "a"},
      {"empty paragraph kept", "a\\par\\par b", "a\n\nb"},
      {"blank ends a control word only once", "\\par  \\f1 245", "\n 245"},
      {"line and tab", "a\\line b\\tab c", "a\nb\tc"},
      {"control symbols", "\\\\\\{\\}", "\\{}"},
      {"non-breaking space", "a\\~b", "a\xC2\xA0" "b"},
      {"optional hyphen", "a\\-b", "ab"},
      {"non-breaking hyphen", "a\\_b", "a\xE2\x80\x91" "b"},
      {"symbol word", "a\\emdash b", "a\xE2\x80\x94" "b"},
      {"unknown control words", "\\zzz12 x\\qqq y", "xy"},
      {"unknown starred group", "{\\*\\unknown stuff}x", "x"},
      {"info group", "{\\info{\\title T}{\\author A}}x", "x"},
      {"binary data", "\\bin3 abcX", "X"},
      {"line ends in the RTF are not text", "a\r\nb", "ab"},
      {"backslash line end is a paragraph", "a\\\nb", "a\nb"},
      {"formatting words show nothing", "\\b bold\\b0 \\i it\\i0 \\ul u\\ulnone ", "bolditu"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RtfToPlainText(c.rtf), c.want);
  }
}

TEST(RtfToPlainText, DecodesUnicodeEscapes) {
  const TextCase kCases[] = {
      {"delimiter", "\\u8225?a", "\xE2\x80\xA1" "a"},
      {"latin", "Caf\\u233?", "Caf\xC3\xA9"},
      {"blank-closed", "x\\u123 y\\u125 ", "x{y}"},
      {"blank-closed keeps the next character", "\\u233 x", "\xC3\xA9x"},
      {"hebrew", "\\u1513?\\u1500?\\u1493?\\u1501?", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
      {"arabic", "\\u1587?\\u1604?\\u1575?\\u1605?", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
      {"cjk", "\\u26085?\\u26412?", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"above 32767 unsigned", "\\u40845?", "\xE9\xBE\x8D"},
      {"above 32767 negative", "\\u-24691?", "\xE9\xBE\x8D"},
      {"lowest negative", "\\u-32768?", "\xE8\x80\x80"},
      {"surrogate pair", "\\u55348?\\u56606?", "\xF0\x9D\x84\x9E"},
      {"surrogate pair negative", "\\u-10188?\\u-8930?", "\xF0\x9D\x84\x9E"},
      {"lone high surrogate", "\\u55348?x", "\xEF\xBF\xBDx"},
      {"high surrogate at the end", "x\\u55348?", "x\xEF\xBF\xBD"},
      {"two high surrogates", "\\u55348?\\u55348?\\u56606?", "\xEF\xBF\xBD\xF0\x9D\x84\x9E"},
      {"lone low surrogate", "\\u56606?", "\xEF\xBF\xBD"},
      {"out of range", "\\u65536?x\\u-32769?", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
      {"huge number", "\\u99999999999999999999?", "\xEF\xBF\xBD"},
      {"nul dropped", "a\\u0?b", "ab"},
      {"hex stand-in skipped", "\\u233\\'e9x", "\xC3\xA9x"},
      {"stand-in stops at a control word", "\\u233\\par x", "\xC3\xA9\nx"},
      {"stand-in stops at a brace", "{\\u233}x", "\xC3\xA9x"},
      {"uc0 skips nothing", "\\uc0\\u233?", "\xC3\xA9?"},
      {"uc2 skips two", "\\uc2\\u233??x", "\xC3\xA9x"},
      {"uc is kept per group", "{\\uc0 a}\\u233?b", "a\xC3\xA9" "b"},
      {"u without number", "\\u?", "?"},
      {"u with a lone minus", "\\u-x", "-x"},
      {"underline is no escape", "\\ul text", "text"},
      {"cut at the end", "a\\u", "a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RtfToPlainText(c.rtf), c.want);
  }
}

TEST(RtfToPlainText, DecodesCodePageEscapes) {
  // The octets are read as code page 1252, so 0x80 is the euro sign and not a control character. A
  // raw octet in the line decodes the same way as its \'hh form. When the second hex digit is
  // missing, the one digit is dropped with the escape and reading goes on at the next character;
  // with no hex digit at all, the characters after the quote stay text.
  const TextCase kCases[] = {
      {"latin-1 half", "\\'e9", "\xC3\xA9"},
      {"upper-case digits", "\\'E9", "\xC3\xA9"},
      {"euro", "\\'80", "\xE2\x82\xAC"},
      {"double dagger", "\\'87", "\xE2\x80\xA1"},
      {"unassigned", "\\'81", "\xEF\xBF\xBD"},
      {"octet in the line", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
      {"one digit then text", "\\'ez", "z"},
      {"one digit at the end", "a\\'e", "a"},
      {"no digits", "a\\'", "a"},
      {"not hex", "\\'zz", "zz"},
      {"control octet dropped", "a\\'00\\'01b", "ab"},
      {"tab octet kept", "a\\'09b", "a\tb"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RtfToPlainText(c.rtf), c.want);
  }
}

TEST(RtfToPlainText, MalformedLinesGiveWhatCanBeRead) {
  // Bad nesting must not lose text or show hidden text. With "{\info", 300 more opening braces and
  // 301 closing ones, the skipped group ends at the last closing brace, so the y behind it is
  // shown; a reader that stopped counting at some depth would end the skip at the wrong brace. A
  // binary length past the end takes the rest of the line, and a negative one takes nothing.
  const TextCase kCases[] = {
      {"closing braces first", "}}a{b", "ab"},
      {"document never closed", "{\\rtf1 a", "a"},
      {"font table never closed", "{\\fonttbl{\\f0 Arial;", ""},
      {"deep nesting", std::string(5000, '{') + "x" + std::string(10, '}') + "y", "xy"},
      {"deep nesting closed", std::string(300, '{') + "x" + std::string(300, '}') + "y", "xy"},
      {"skipped group closed deep", "{\\info" + std::string(300, '{') + "t" +
                                        std::string(301, '}') + "y", "y"},
      {"backslash at the end", "a\\", "a"},
      {"parameter at the end", "a\\fs2", "a"},
      {"binary data longer than the line", "a\\bin99 bc", "a"},
      {"negative binary length", "a\\bin-5 bc", "abc"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RtfToPlainText(c.rtf), c.want);
  }
}

TEST(RtfToPlainText, ReadsARecordLine) {
  // The leading line end comes from the \par that opens the line and ends an empty paragraph. The
  // blank third line is the paragraph holding nothing but font words. In "\par  \f1  001" each
  // control word swallows one blank and one is left over from each, hence two blanks before 001.
  // The last \par adds no line end.
  EXPECT_EQ(RtfToPlainText(kBeforeLine),
            "\n"
            "Type:     a  ELvl: 7\n"
            "\n"
            "  001     12345\n"
            "  245:10: \xE2\x80\xA1" "a\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE2\x80\xA1" "bx{y}\n"
            "  650: 0: \xE2\x80\xA1" "aCaf\xC3\xA9");
}

TEST(RtfToPlainText, ReadsAReviewerComment) {
  // The escaped braces around b come back as plain characters, and \b1 and \b0 leave no trace in
  // the text. The comment stands between the empty paragraph and the first field.
  EXPECT_EQ(RtfToPlainText(kBeforeLineWithComment),
            "\n"
            "Type:     a  ELvl: 7\n"
            "\n"
            "REVIEWER COMMENT: 245 lost {b}\n"
            "  001     12345");
}

// Every octet through "\'hh" against glibc's code page 1252, except where we
// mean to differ: control characters show nothing (a TAB stays a TAB) and the
// five unassigned octets, which iconv refuses, show U+FFFD.
TEST(RtfToPlainText, CodePageEscapesMatchIconv) {
  // The arguments are the target encoding first and the source second. On failure iconv_open
  // returns -1 cast to iconv_t, not null.
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int octet = 0; octet < 256; ++octet) {
    // The escape takes four characters and a closing NUL: for octet 233 it is \'e9. Zero padding
    // in the format matters, since a single digit would be read as a cut escape and give nothing.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\'%02x", octet);
    SCOPED_TRACE(escape);
    const std::string got = RtfToPlainText(escape);
    // TAB is let through to the comparison with iconv, which gives it back as the same octet. Line
    // feed and carriage return show nothing here, although as characters they are white space.
    if ((octet < 0x20 && octet != 0x09) || octet == 0x7F) {
      EXPECT_EQ(got, "");
      continue;
    }
    // These must be sorted out before the conversion below, because iconv reports an error for
    // them and the ASSERT would end the test.
    if (octet == 0x81 || octet == 0x8D || octet == 0x8F || octet == 0x90 || octet == 0x9D) {
      EXPECT_EQ(got, "\xEF\xBF\xBD");
      continue;
    }
    // iconv moves both pointers forward and lowers both counts as it converts, so they are set up
    // afresh for each octet. Eight octets of output are ample, as one UTF-8 character takes at
    // most four.
    char in[1] = {static_cast<char>(octet)};
    char out[8] = {};
    char* in_ptr = in;
    char* out_ptr = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    ASSERT_NE(iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<std::size_t>(-1));
    // The output is not NUL-terminated by iconv; its length is the distance out_ptr has moved. For
    // 0x80 that is three octets, E2 82 AC.
    EXPECT_EQ(got, std::string(out, static_cast<std::size_t>(out_ptr - out)));
  }
  iconv_close(cd);
}

// Every prefix of a real line is a truncated line; each must read without
// fault and never give more text than the whole line.
TEST(RtfToPlainText, EveryPrefixOfARecordLineReads) {
  // The decoding of the complete line is the yardstick for the length of what its prefixes give.
  const std::string whole = RtfToPlainText(kBeforeLine);
  // Both ends are included: length 0 is the empty line and the last round is the whole one.
  for (std::size_t length = 0; length <= kBeforeLine.size(); ++length) {
    // The view shares the line's memory and has no NUL where it ends, so the reader has to go by
    // the length. A prefix can end inside a control word, a number or an open group.
    const std::string_view prefix(kBeforeLine.data(), length);
    const std::string text = RtfToPlainText(prefix);
    EXPECT_LE(text.size(), whole.size() + 3) << "length " << length;
    // The result is dropped; what counts is that the call returns for every prefix.
    RtfToHtml(prefix);
  }
}

// ---------------------------------------------------------------- parse

TEST(ParseRtfLine, RecordLineRunsCarryFontsAndSizes) {
  // The six paragraphs are an empty one before the first \par, the header, the one with nothing
  // but font words, and the fields 001, 245 and 650. The closing \par does not open a seventh.
  // ASSERT is used for sizes because the indexing after it relies on them.
  const RtfDocument document = ParseRtfLine(kBeforeLine);
  ASSERT_EQ(document.paragraphs.size(), 6u);

  // The header takes its font and size from the \f1\fs20 that ends the preamble. Courier New
  // counts as fixed pitch through \fmodern in its font table entry. The indents stay in twips with
  // their sign, and they survive the \par before the header because no \pard follows.
  const RtfParagraph& header = document.paragraphs[1];
  ASSERT_EQ(header.runs.size(), 1u);
  EXPECT_EQ(header.runs[0].text, "Type:     a  ELvl: 7");
  EXPECT_EQ(header.runs[0].font_name, "Courier New");
  EXPECT_TRUE(header.runs[0].fixed_pitch);
  EXPECT_EQ(header.runs[0].half_points, 20);
  EXPECT_EQ(header.left_indent_twips, 1000);
  EXPECT_EQ(header.first_line_indent_twips, -1000);
  EXPECT_EQ(header.alignment, RtfAlignment::kLeft);

  // A font change starts a new run, so the two blanks before 001 land in different ones. The first
  // still has the \f0 set in the paragraph before, and the second comes after \f1. Code that looks
  // for a tag at the start of a run has to expect this.
  const RtfParagraph& field = document.paragraphs[3];
  ASSERT_EQ(field.runs.size(), 3u);
  EXPECT_EQ(field.runs[0].text, " ");
  EXPECT_EQ(field.runs[0].font_name, "Arial Unicode MS");
  EXPECT_FALSE(field.runs[0].fixed_pitch);
  EXPECT_EQ(field.runs[1].text, " 001     ");
  EXPECT_EQ(field.runs[1].font_name, "Courier New");
  EXPECT_EQ(field.runs[2].text, "12345");
  EXPECT_EQ(field.runs[2].font_name, "Arial Unicode MS");
  for (const RtfRun& run : field.runs) {
    EXPECT_EQ(run.half_points, 20);
    EXPECT_FALSE(run.bold);
    // An empty colour means that none was chosen, which is different from black.
    EXPECT_EQ(run.color, "");
  }
}

// The comment is the fourth paragraph, behind the same three that open the line without one. It is
// in Arial Unicode MS because the \f0 before it still holds, and \b0 has to end the bold before
// the field that follows.
TEST(ParseRtfLine, ReviewerCommentIsBold) {
  const RtfDocument document = ParseRtfLine(kBeforeLineWithComment);
  ASSERT_EQ(document.paragraphs.size(), 5u);
  const RtfParagraph& comment = document.paragraphs[3];
  ASSERT_EQ(comment.runs.size(), 1u);
  EXPECT_EQ(comment.runs[0].text, "REVIEWER COMMENT: 245 lost {b}");
  EXPECT_TRUE(comment.runs[0].bold);
  EXPECT_EQ(comment.runs[0].font_name, "Arial Unicode MS");
  const RtfParagraph& field = document.paragraphs[4];
  ASSERT_FALSE(field.runs.empty());
  EXPECT_FALSE(field.runs[0].bold);
}

TEST(ParseRtfLine, FormatsFollowGroupsPlainAndPard) {
  // Colour table entries are separated by semicolons and entry 0 is the empty one at the front, so
  // \cf1 is the red and \cf2 is 0, 128, 255, written #0080ff. The closing brace takes back
  // everything set inside the group. \plain resets the character formats but leaves the paragraph
  // centred; alignment and indent go back to their defaults at \pard.
  const RtfDocument document = ParseRtfLine(
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
      "\\qc\\li720 a{\\b\\i\\ul\\cf1\\fs21 b}c\\cf2 d\\plain e\\par\\pard f");
  ASSERT_EQ(document.paragraphs.size(), 2u);
  const RtfParagraph& first = document.paragraphs[0];
  EXPECT_EQ(first.alignment, RtfAlignment::kCenter);
  EXPECT_EQ(first.left_indent_twips, 720);
  ASSERT_EQ(first.runs.size(), 5u);
  EXPECT_EQ(first.runs[0].text, "a");
  // Without an \fs word a run is 24 half points, that is 12 points. The same value has to come
  // back after \plain, even though \fs21 was used earlier.
  EXPECT_EQ(first.runs[0].half_points, 24);
  EXPECT_EQ(first.runs[1].text, "b");
  EXPECT_TRUE(first.runs[1].bold);
  EXPECT_TRUE(first.runs[1].italic);
  EXPECT_TRUE(first.runs[1].underline);
  EXPECT_EQ(first.runs[1].color, "#ff0000");
  EXPECT_EQ(first.runs[1].half_points, 21);
  EXPECT_EQ(first.runs[2].text, "c");
  EXPECT_EQ(first.runs[2].color, "");
  EXPECT_FALSE(first.runs[2].bold);
  EXPECT_EQ(first.runs[3].text, "d");
  EXPECT_EQ(first.runs[3].color, "#0080ff");
  EXPECT_EQ(first.runs[4].text, "e");
  EXPECT_EQ(first.runs[4].color, "");
  EXPECT_FALSE(first.runs[4].bold);
  EXPECT_EQ(first.runs[4].half_points, 24);
  const RtfParagraph& second = document.paragraphs[1];
  EXPECT_EQ(second.alignment, RtfAlignment::kLeft);
  EXPECT_EQ(second.left_indent_twips, 0);
  ASSERT_EQ(second.runs.size(), 1u);
  EXPECT_EQ(second.runs[0].text, "f");
}

TEST(ParseRtfLine, PlainAfterColourGivesAFreshRun) {
  // The same colour is chosen before and after \plain. The text must split into three runs, so the
  // plain one in the middle can't be joined to a coloured neighbour, and \cf1 works again after
  // the reset.
  const RtfDocument document =
      ParseRtfLine("{\\colortbl;\\red1\\green2\\blue3;}\\cf1 d\\plain e\\cf1 f");
  ASSERT_EQ(document.paragraphs.size(), 1u);
  const auto& runs = document.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].color, "#010203");
  EXPECT_EQ(runs[1].text, "e");
  EXPECT_EQ(runs[1].color, "");
  EXPECT_EQ(runs[2].text, "f");
}

TEST(ParseRtfLine, FontsResolveThroughTheTable) {
  struct Case {
    const char* name;
    std::string rtf;
    const char* font;
    bool fixed_pitch;
  };
  // A name ends at its semicolon or, where that is lacking, at the end of its group. Either
  // \fmodern or \fprq1 makes a font fixed pitch. Fonts 0 and 1 have built-in names when the table
  // doesn't declare them, any other undeclared number gives an empty name, and text without a font
  // word uses the font from \deff, or font 0. The starred panose group must be skipped, or its 0
  // would end up in the name.
  const Case kCases[] = {
      {"declared", "{\\fonttbl{\\f2\\froman Times New Roman;}}\\f2 x", "Times New Roman", false},
      {"declared fixed pitch", "{\\fonttbl{\\f3\\fmodern Consolas;}}\\f3 x", "Consolas", true},
      {"fprq1 is fixed pitch", "{\\fonttbl{\\f3\\fprq1 Lucida;}}\\f3 x", "Lucida", true},
      {"entries without groups", "{\\fonttbl\\f0 Alpha;\\f1 Beta;}\\f1 x", "Beta", false},
      {"entry closed by its group", "{\\fonttbl{\\f4 Gamma}}\\f4 x", "Gamma", false},
      {"name escapes", "{\\fonttbl{\\f5 Caf\\'e9;}}\\f5 x", "Caf\xC3\xA9", false},
      {"default font by deff", "{\\fonttbl{\\f7 Seven;}}\\deff7 x", "Seven", false},
      {"font 0 undeclared", "\\f0 x", "Arial Unicode MS", false},
      {"font 1 undeclared", "\\f1 x", "Courier New", true},
      {"other font undeclared", "\\f9 x", "", false},
      {"no font word", "x", "Arial Unicode MS", false},
      {"panose group skipped", "{\\fonttbl{\\f2{\\*\\panose 0}Delta;}}\\f2 x", "Delta", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RtfDocument document = ParseRtfLine(c.rtf);
    ASSERT_EQ(document.paragraphs.size(), 1u);
    ASSERT_EQ(document.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].runs[0].text, "x");
    // The parsed name is a std::string, so this compares characters and not pointers.
    EXPECT_EQ(document.paragraphs[0].runs[0].font_name, c.font);
    EXPECT_EQ(document.paragraphs[0].runs[0].fixed_pitch, c.fixed_pitch);
  }
}

TEST(ParseRtfLine, FontSizesAreClamped) {
  struct Case {
    const char* rtf;
    int half_points;
  };
  // Accepted sizes run from 2 to 3276 half points, or 1 to 1638 points. A value of 1 is raised and
  // 99999 is lowered to those limits, but a missing, zero or negative number counts as no size and
  // gives the default of 24.
  const Case kCases[] = {
      {"\\fs20 x", 20}, {"\\fs17 x", 17}, {"\\fs x", 24},   {"\\fs0 x", 24},
      {"\\fs-4 x", 24}, {"\\fs1 x", 2},   {"\\fs99999 x", 3276},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rtf);
    const RtfDocument document = ParseRtfLine(c.rtf);
    ASSERT_EQ(document.paragraphs.size(), 1u);
    ASSERT_EQ(document.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].runs[0].half_points, c.half_points);
  }
}

// A paragraph comes into being through text or through a \par that ends it. Control words alone,
// as in the second line, make none, while a single \par makes one that is empty.
TEST(ParseRtfLine, EmptyLineHasNoParagraphs) {
  EXPECT_TRUE(ParseRtfLine("").paragraphs.empty());
  EXPECT_TRUE(ParseRtfLine("{\\rtf1\\ansi}").paragraphs.empty());
  EXPECT_EQ(ParseRtfLine("\\par").paragraphs.size(), 1u);
}

// ---------------------------------------------------------------- font size

TEST(ApplyFontSize, ReplacesTheFirstMarkerOfEachFont) {
  struct Case {
    const char* name;
    const char* line;
    int font_size;
    const char* want;
  };
  // The change is made in the RTF itself, not in parsed runs. The first \f0\fs20 and the first
  // \f1\fs20 are rewritten, in whichever order they stand; later ones stay. The match must be
  // exact: \fs200 is passed over and the search goes on to the next candidate. In "\\f0\fs20" with
  // a doubled backslash, the pair is one escaped backslash and f0 is text, so a bare substring
  // search would change the wrong place.
  const Case kCases[] = {
      {"both markers", "\\f0\\fs20 a\\f1\\fs20 b\\f0\\fs20 c", 24,
       "\\f0\\fs24 a\\f1\\fs24 b\\f0\\fs20 c"},
      {"tag font first", "\\f1\\fs20 h\\f0\\fs20 \\f0 t", 24, "\\f1\\fs24 h\\f0\\fs24 \\f0 t"},
      {"setting 20 changes nothing", "\\f0\\fs20 a\\f1\\fs20 b", 20, "\\f0\\fs20 a\\f1\\fs20 b"},
      {"shorter replacement", "\\f0\\fs20 a\\f1\\fs20 b", 8, "\\f0\\fs8 a\\f1\\fs8 b"},
      {"largest setting", "\\f0\\fs20 a", 36, "\\f0\\fs36 a"},
      {"other size is no marker", "\\f0\\fs22 a", 24, "\\f0\\fs22 a"},
      {"longer number is no marker", "\\f0\\fs200 a\\f0\\fs20 b", 24, "\\f0\\fs200 a\\f0\\fs24 b"},
      {"escaped backslash is no marker", "\\\\f0\\fs20 a\\f0\\fs20 b", 24,
       "\\\\f0\\fs20 a\\f0\\fs24 b"},
      {"marker at the very end", "a\\f1\\fs20", 24, "a\\f1\\fs24"},
      {"no marker", "plain", 24, "plain"},
      {"empty", "", 24, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplyFontSize(c.line, c.font_size), c.want);
  }
}

// ---------------------------------------------------------------- HTML

TEST(RtfToHtml, WritesParagraphsAndRuns) {
  // The opening tag of a paragraph with no indents and default alignment. White space is kept by
  // pre-wrap, which is why blanks in a run are written as they are.
  const std::string kParagraph =
      "<p style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
      "text-indent:0px; white-space:pre-wrap;\">";
  struct Case {
    const char* name;
    std::string rtf;
    std::string want;
  };
  // Font sizes are half points divided by two, so \fs21 gives 10.5pt. Indents go from twips to
  // pixels at 15 twips each and are cut towards zero: 1000 becomes 66, -1000 becomes -66 and 150
  // becomes 10. An empty paragraph gets its own style mark and a line break. Text is escaped once,
  // so an ampersand that is already part of an entity is escaped again and shows as typed. Quotes
  // and angle brackets are left out of font names, since the name stands inside a quoted style
  // attribute.
  const Case kCases[] = {
      {"empty", "", ""},
      {"text font", "\\f0\\fs20 a  b",
       kParagraph + "<span style=\"" + kSans + " font-size:10pt;\">a  b</span></p>"},
      {"tag font", "\\f1\\fs20 245",
       kParagraph + "<span style=\"" + kMono + " font-size:10pt;\">245</span></p>"},
      {"escaped", "\\fs20 <a href=\"x\">&amp;</a>",
       kParagraph + "<span style=\"" + kSans +
           " font-size:10pt;\">&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;</span></p>"},
      {"bold italic underline colour half point",
       "{\\colortbl;\\red255\\green0\\blue0;}\\fs21\\b\\i\\ul\\cf1 x",
       kParagraph + "<span style=\"" + kSans +
           " font-size:10.5pt; font-weight:700; font-style:italic; text-decoration:underline;"
           " color:#ff0000;\">x</span></p>"},
      {"line break", "\\fs20 a\\line b",
       kParagraph + "<span style=\"" + kSans + " font-size:10pt;\">a<br />b</span></p>"},
      {"empty paragraph", "\\par",
       "<p style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
       "text-indent:0px; white-space:pre-wrap; -qt-paragraph-type:empty;\"><br /></p>"},
      {"hanging indent and alignment", "\\qr\\fi-1000\\li1000\\ri150\\fs20 x",
       "<p align=\"right\" style=\"margin-top:0px; margin-bottom:0px; margin-left:66px; "
       "margin-right:10px; text-indent:-66px; white-space:pre-wrap;\"><span style=\"" +
           kSans + " font-size:10pt;\">x</span></p>"},
      {"other font falls back to the text faces",
       "{\\fonttbl{\\f2\\froman Times New Roman;}}\\f2\\fs20 x",
       kParagraph + "<span style=\"font-family:'Times New Roman', 'Noto Sans', 'DejaVu Sans', "
                    "sans-serif; font-size:10pt;\">x</span></p>"},
      {"other fixed-pitch font falls back to the monospace faces",
       "{\\fonttbl{\\f2\\fmodern Lucida Console;}}\\f2\\fs20 x",
       kParagraph + "<span style=\"font-family:'Lucida Console', 'DejaVu Sans Mono', "
                    "'Liberation Mono', monospace; font-size:10pt;\">x</span></p>"},
      {"font names are matched without case",
       "{\\fonttbl{\\f2 courier new;}}\\f2\\fs20 x",
       kParagraph + "<span style=\"" + kMono + " font-size:10pt;\">x</span></p>"},
      {"quotes in a font name are left out",
       "{\\fonttbl{\\f2 Ev\\'22il'x<y>;}}\\f2\\fs20 x",
       kParagraph + "<span style=\"font-family:'Evilxy', 'Noto Sans', 'DejaVu Sans', sans-serif; "
                    "font-size:10pt;\">x</span></p>"},
      {"unicode text", "\\fs20 \\u1513?\\u40845?",
       kParagraph + "<span style=\"" + kSans + " font-size:10pt;\">\xD7\xA9\xE9\xBE\x8D</span></p>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RtfToHtml(c.rtf), c.want);
  }
}

// Collects the value of every font-size in the HTML, in the order of the text, such as "10pt". It
// relies on a semicolon closing the value. Searching again from at + 1 is enough to move past the
// match just found.
std::vector<std::string> font_sizes_in(const std::string& html) {
  std::vector<std::string> sizes;
  const std::string key = "font-size:";
  for (std::size_t at = html.find(key); at != std::string::npos; at = html.find(key, at + 1)) {
    const std::size_t start = at + key.size();
    sizes.push_back(html.substr(start, html.find(';', start) - start));
  }
  return sizes;
}

// However long a line, a pane is given a bounded amount of its text and told
// how much was left out; a long run without a blank gets places to break,
// so laying it out stays quick.
TEST(RtfToHtml, BoundedTextWithBreaksInLongRuns) {
  const std::string kParagraph =
      "<p style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
      "text-indent:0px; white-space:pre-wrap;\">";
  const std::string kSpan = "<span style=\"" + kSans + " font-size:10pt;\">";
  // Builds the closing notice, a paragraph of its own in italics without a font or size. The count
  // is passed as text and stands for characters, not octets.
  const auto left_out = [&](const char* count) {
    return kParagraph + "<span style=\"font-style:italic;\">[... " + count +
           " more characters not shown]</span></p>";
  };
  struct Case {
    const char* name;
    std::string rtf;
    std::string want;
  };
  // Ten characters may be shown and four may stand together. The break, a zero-width space, is
  // written when a fifth character follows, so "abcd" at the end of a run gets none. A blank or a
  // new paragraph starts the count again. Breaks and paragraph ends don't use up the allowance: 3
  // + 5 + 2 characters fill it in the case with three paragraphs, leaving "kl" as the 2 reported.
  // A letter of two octets counts once.
  const Case kCases[] = {
      {"within bounds", "\\fs20 abcd efgh", kParagraph + kSpan + "abcd efgh</span></p>"},
      {"long run", "\\fs20 abcdefghij",
       kParagraph + kSpan + "abcd&#8203;efgh&#8203;ij</span></p>"},
      {"blank starts a new run", "\\fs20 ab cdefg", kParagraph + kSpan + "ab cdef&#8203;g</span></p>"},
      {"cut", "\\fs20 abcdefghijklm",
       kParagraph + kSpan + "abcd&#8203;efgh&#8203;ij</span></p>" + left_out("3")},
      {"cut in a later paragraph", "\\fs20 abc\\par defgh\\par ij\\b kl",
       kParagraph + kSpan + "abc</span></p>" + kParagraph + kSpan + "defg&#8203;h</span></p>" +
           kParagraph + kSpan + "ij</span></p>" + left_out("2")},
      {"letters beyond ASCII count once", "\\fs20 \\u269?\\u269?\\u269?\\u269?\\u269?",
       kParagraph + kSpan + "\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D&#8203;\xC4\x8D</span></p>"},
  };
  // Limits this small make the wanted output short enough to write out. The font size keeps its
  // default, which gives the 10pt in the expected spans.
  RtfHtmlOptions options;
  options.most_characters = 10;
  options.longest_unbroken = 4;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RtfToHtml(c.rtf, options), c.want);
  }
}

TEST(RtfToHtml, HugeLineIsBoundedByDefault) {
  // Ten million characters less the 200,000 shown leave 9,800,000. The shown text with 199 breaks
  // of seven octets comes to 201,393, so the size limit leaves ample room for the tags and the
  // notice.
  const std::string html = RtfToHtml("\\f0\\fs20 " + std::string(10'000'000, 'x'));
  EXPECT_LT(html.size(), 300'000u);
  EXPECT_NE(html.find("[... 9800000 more characters not shown]"), std::string::npos);
  std::size_t breaks = 0;
  for (std::size_t at = html.find("&#8203;"); at != std::string::npos; at = html.find("&#8203;", at + 1))
    ++breaks;
  // The last group of 1,000 has nothing shown after it and needs no break, hence one fewer than
  // 200.
  EXPECT_EQ(breaks, 199u);  // one after every 1,000 characters of the 200,000 shown
}

TEST(RtfToHtml, FontSizeSettingScalesARecordLine) {
  struct Case {
    int font_size;
    const char* points;
  };
  // The setting is in half points like \fs, so 25 gives 12.5pt.
  const Case kCases[] = {{20, "10pt"}, {24, "12pt"}, {8, "4pt"}, {36, "18pt"}, {25, "12.5pt"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.font_size);
    RtfHtmlOptions options;
    options.font_size = c.font_size;
    // The sample line holds one marker for each font, \f1\fs20 at the end of the preamble and
    // \f0\fs20 after the header. If either were missed, a size of 10pt would turn up among the
    // others.
    const std::vector<std::string> sizes = font_sizes_in(RtfToHtml(kBeforeLine, options));
    // Without this check an HTML text with no sizes at all would pass, as the loop below would
    // have nothing to compare.
    ASSERT_FALSE(sizes.empty());
    for (const std::string& size : sizes) EXPECT_EQ(size, c.points);
  }
}

TEST(RtfToHtml, LineWithAnotherSizeIsShownAsItIs) {
  RtfHtmlOptions options;
  options.font_size = 24;
  // \f0\fs22 is not a marker, so 22 half points stay 11pt despite the setting of 24. The second
  // run changes the font but not the size. The parentheses around the vector keep the macro from
  // taking the comma inside the braces as one between its arguments.
  EXPECT_EQ(font_sizes_in(RtfToHtml("\\f0\\fs22 a\\f1 b", options)),
            (std::vector<std::string>{"11pt", "11pt"}));
}

TEST(RtfToHtml, ReviewerCommentIsBold) {
  const std::string html = RtfToHtml(kBeforeLineWithComment);
  // The whole span is searched for, so the style and the text have to belong together; a bold run
  // elsewhere would not satisfy it.
  EXPECT_NE(html.find("<span style=\"" + kSans +
                      " font-size:10pt; font-weight:700;\">REVIEWER COMMENT: 245 lost {b}</span>"),
            std::string::npos)
      << html;
}

TEST(RtfToHtml, FacesComeFromTheOptions) {
  RtfHtmlOptions options;
  // The lists replace the default faces completely. The generic name monospace must be written
  // without quotes, because in CSS a quoted name is a font family of that name; Unifont is quoted.
  options.text_families = {"Unifont"};
  options.tag_families = {"monospace"};
  EXPECT_EQ(RtfToHtml("\\f0\\fs20 a\\f1 b", options),
            "<p style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
            "text-indent:0px; white-space:pre-wrap;\">"
            "<span style=\"font-family:'Unifont'; font-size:10pt;\">a</span>"
            "<span style=\"font-family:monospace; font-size:10pt;\">b</span></p>");
}

// ---------------------------------------------------------------- escape

TEST(RtfEscape, WritesCommentsAsSevenBitRtf) {
  const TextCase kCases[] = {
      {"empty", "", ""},
      {"ascii", "Wrong date, see 264", "Wrong date, see 264"},
      {"markup characters", "a\\b{c}", "a\\u92?b\\u123?c\\u125?"},
      {"marker lookalike", "\\par  \\f1", "\\u92?par  \\u92?f1"},
      {"latin", "Caf\xC3\xA9", "Caf\\u233?"},
      {"double dagger", "\xE2\x80\xA1" "a", "\\u8225?a"},
      {"hebrew", "\xD7\xA9\xD7\x9C", "\\u1513?\\u1500?"},
      {"arabic", "\xD8\xB3", "\\u1587?"},
      {"above 32767 unsigned", "\xE9\xBE\x8D", "\\u40845?"},
      {"beyond U+FFFF", "\xF0\x9D\x84\x9E", "\\u55348?\\u56606?"},
      {"last code point", "\xF4\x8F\xBF\xBF", "\\u56319?\\u57343?"},
      {"tab", "a\tb", "a\\tab b"},
      {"line ends and controls", "a\r\n\x01\x7F" "b", "a    b"},
      {"nul", std::string("a\0b", 3), "a b"},
      {"invalid octet", "a\xFF" "b", "a\\u65533?b"},
      {"cut short", "a\xC3", "a\\u65533?"},
      {"overlong", "\xC0\xAF", "\\u65533?\\u65533?"},
      {"encoded surrogate", "\xED\xA0\x80", "\\u65533?\\u65533?\\u65533?"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\u65533?\\u65533?\\u65533?\\u65533?"},
      {"stray continuation", "\x80" "a", "\\u65533?a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RtfEscape(c.rtf), c.want);
  }
}

TEST(RtfEscape, ReadsBackAsTheSameText) {
  const char* const kTexts[] = {
      "",
      "plain words",
      "braces {and} \\backslashes\\ and ?marks?",
      "\\u8225?a is not a delimiter",
      "Caf\xC3\xA9 \xE2\x80\xA1" "a \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",
      "\xE6\x97\xA5\xE6\x9C\xAC \xE9\xBE\x8D \xF0\x9D\x84\x9E\xF0\x9F\x98\x80",
      "tab\there",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RtfToPlainText(RtfEscape(text)), text);
  }
}

TEST(RtfEscape, CommentInALineStaysInItsParagraph) {
  // Unescaped, the first brace would close a group, \par would split the comment and \b0 would end
  // its bold.
  const std::string comment = RtfEscape("see } and \\par and {\\b0 x}");
  const std::string line = "\\f0\\fs20 \\par\\b1 REVIEWER COMMENT: " + comment + "\\b0\\f0\\par  b";
  const RtfDocument document = ParseRtfLine(line);
  // The three are the empty paragraph before the first \par, the comment and the text after it.
  // The text check shows that the comment's own \par and braces are plain characters.
  ASSERT_EQ(document.paragraphs.size(), 3u);
  ASSERT_EQ(document.paragraphs[1].runs.size(), 1u);
  EXPECT_EQ(document.paragraphs[1].runs[0].text, "REVIEWER COMMENT: see } and \\par and {\\b0 x}");
  EXPECT_TRUE(document.paragraphs[1].runs[0].bold);
  EXPECT_FALSE(document.paragraphs[2].runs[0].bold);
}

TEST(AppendRtfPlainText, FoldedWhileRead) {
  struct Case {
    const char* rtf;
    const char* want;
  };
  const Case kCases[] = {
      {"DVO\\u344?\\u193?K, ANTON\\u205?N", "=dvo\xC5\x99\xC3\xA1k, anton\xC3\xADn"},
      {"THE QUICK BROWN FOX JUMPS OVER 1893-1904 [@`^_~]", "=the quick brown fox jumps over 1893-1904 [@`^_~]"},
      {"ABC{\\b DEF}\\par GHI\\par ", "=abcdef\nghi"},
      {"\\u8490?\\u383?\\u931?", "=ks\xCF\x83"},  // Kelvin sign, long s, capital sigma
      {"\\u8225?A", "=\xE2\x80\xA1" "a"},
      {"\\u8225 A", "=\xE2\x80\xA1" "a"},
      {"Caf\\'C9", "=caf\xC3\xA9"},
      {"{\\fonttbl{\\f0 ARIAL;}}X", "=x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rtf);
    // The text starts out non-empty to show that the function appends and leaves what was there.
    // The sign must also not count as a paragraph: no line end may appear between it and the first
    // character.
    std::string text = "=";
    AppendRtfPlainText(c.rtf, text, true);
    EXPECT_EQ(text, c.want);
    std::string unfolded = "=";
    // Folding is off unless asked for, and the unfolded result must equal that of RtfToPlainText.
    AppendRtfPlainText(c.rtf, unfolded);
    EXPECT_EQ(unfolded, "=" + RtfToPlainText(c.rtf));
  }
}

}  // namespace
}  // namespace marc::reviewapp

namespace marc::reviewapp {
namespace {

// The folded text a reader sees in a line, as the search reads it.
std::string folded_text(std::string_view line) {
  std::string text;
  AppendRtfPlainText(line, text, true);
  return text;
}

TEST(RtfLineMayContainWord, WordsJoinedAcrossMarkupOrFromEscapes) {
  struct Case {
    const char* name;
    const char* line;
    const char* word;
    bool want;
  };
  const Case kCases[] = {
      {"plain", R"({\rtf1 \f0 Dvo\u345?\u225?k, Symfonie 1893\par })", "symfonie", true},
      {"other letter case", R"({\rtf1 \f0 SYMFONIE\par })", "symfonie", true},
      {"absent", R"({\rtf1 \f0 Dvo\u345?\u225?k, Symfonie 1893\par })", "sibelius", false},
      {"only in the font table", R"({\rtf1{\fonttbl{\f0\fnil Arial Unicode MS;}}\f0 text\par })",
       "arial", true},  // the octets hold it: the decoding decides
      {"bold inside a word", R"({\rtf1 Sym{\b fon}ie\par })", "symfonie", true},
      {"control word inside", R"({\rtf1 Sym\plain fonie\par })", "symfonie", true},
      {"hidden group inside", R"({\rtf1 Sym{\*\bkmkstart x}fonie\par })", "symfonie", true},
      {"hidden group holding blanks", R"({\rtf1 ab{\*\x  }ef\par })", "abef", true},
      {"letter as an escape", R"({\rtf1 \u83?ymfonie\par })", "symfonie", true},
      {"letter as a hexadecimal escape", R"({\rtf1 Symf\'6fnie\par })", "symfonie", true},
      {"Kelvin sign folds to k", R"({\rtf1 Dvo\u345?\u225?\u8490?\par })", "k", true},
      {"long s folds to s", R"({\rtf1 \u383?ymfonie\par })", "symfonie", true},
      {"signed 16-bit escape", R"({\rtf1 Stra\u-33?e\par })", "stra", true},
      {"escape below the signed range", R"({\rtf1 Symfoni\u-65435?\par })", "symfonie", false},
      {"control character escape shows nothing", R"({\rtf1 Sym\'18fonie\par })", "symfonie", true},
      {"control character escape shows nothing", R"({\rtf1 Sym\u7?fonie\par })", "symfonie", true},
      {"tab escape ends a word", R"({\rtf1 Sym\u9?fonie\par })", "symfonie", false},
      {"half of a surrogate pair", R"({\rtf1 Sym\u55357?{\*\x  }fonie\par })", "symfonie", true},
      {"a paragraph ends a word", R"({\rtf1 Sym\par fonie\par })", "symfonie", false},
      {"a tab ends a word", R"({\rtf1 Sym\tab fonie\par })", "symfonie", false},
      {"a letter escape ends a word", R"({\rtf1 Sym\u345?fonie\par })", "symfonie", false},
      {"binary data", R"({\rtf1 Sym{\*\pict\bin3 abc}fonie\par })", "symfonie", true},
      {"binary data takes a backslash", R"({\bin1\ansi\$eff0\par })", "ansieff0", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RtfLineMayContainWord(c.line, c.word), c.want);
    // Never false where the decoded text holds the word.
    if (folded_text(c.line).find(c.word) != std::string::npos) {
      // This checks the table and not the function: a row that wants false although the decoded
      // line holds the word would contradict the rule, and it is reported here.
      EXPECT_TRUE(c.want);
    }
  }
}

TEST(RtfLineMayContainWord, NoOctetOfCodePage1252ReadsAsALetterOrDigit) {
  // The test takes every 8-bit octet for a character that ends a word.
  for (int octet = 0x80; octet < 0x100; ++octet) {
    SCOPED_TRACE(octet);
    // The octet stands between two letters, so its own decoding is whatever lies between the a and
    // the b.
    const std::string line = std::string("{\\rtf1 a") + static_cast<char>(octet) + "b\\par }";
    const std::string text = folded_text(line);
    // The length is checked first because size() - 2 is unsigned and would wrap round for a
    // shorter text.
    ASSERT_GE(text.size(), 2u);
    // The middle must contain something other than an ASCII letter or digit. An octet that showed
    // nothing would fail as well, since an empty middle gives npos, and rightly so: a and b would
    // then join into one word.
    EXPECT_NE(text.substr(1, text.size() - 2).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
  }
}

// Lines of every kind of markup the reader knows, put together at random,
// each tested against its full decoding: every piece of every run of letters
// and digits the reader shows must pass.
TEST(RtfLineMayContainWord, NeverFalseWhereTheDecodedLineHoldsTheWord) {
  const char* const kPieces[] = {
      "Dvo", "rak", "SYM", "fonie", "1893", "a", "Z", "9", " ", ", ", ".", "?", "-",
      "\\par ", "\\par", "\\line ", "\\tab ", "\\b ", "\\b0 ", "\\plain ", "\\f0 ", "\\f1\\fs20 ",
      "{", "}", "{\\b ", "{\\*\\bkmkstart x}", "{\\*\\x  }", "{\\fonttbl{\\f0\\fnil Arial;}}",
      "{\\info{\\title T}}", "\\u345?", "\\u97?", "\\u65 ", "\\u8490?", "\\u383?", "\\u-65435?",
      "\\u55357?", "\\u56832?", "\\u8225?a ", "\\'41", "\\'e9", "\\'4", "\\'zz", "\\~", "\\\\",
      "\\{", "\\}", "\\-", "\\_", "\\*", "\\uc2 ", "\\uc0 ", "\\bin2 ab", "\t", "\x01", "\x7f",
      "\xe9", "\x8a", "\\emdash ", "\\ldblquote ", "\\u1513?", "\\\r", "\\pard ", "\\'18", "\\u7?",
      "\\u9?", "\\u304?", "\\u305?", "{\\colortbl;\\red1;}", "\\uc3\\u345?ab", "{\\*", "\\'", "\\u",
      "\\bin1", "\\bin3 ", "\\$", "ansi",
  };
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // may give other values with another one.
  std::mt19937 random(14);
  // Both bounds of the distribution are included, hence the - 1.
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> length(1, 40);
  int words = 0;
  for (int n = 0; n < 6000; ++n) {
    std::string line = "{\\rtf1\\ansi ";
    // The group opened at the front is not closed on purpose of the loop; a line ends wherever the
    // pieces leave it, often inside a group or an escape.
    for (int i = length(random); i > 0; --i) line += kPieces[piece(random)];
    const std::string text = folded_text(line);
    for (std::size_t start = 0; start < text.size(); ++start) {
      // Pieces of up to eight characters are taken from every starting point, so parts from the
      // middle of a word are tested too, not just whole words.
      for (std::size_t size = 1; size <= 8 && start + size <= text.size(); ++size) {
        const std::string word = text.substr(start, size);
        // Every longer piece from this start would contain the same character, so the inner loop
        // can stop. The octets of UTF-8 letters beyond ASCII also end it here.
        if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos) break;
        ++words;
        if (!RtfLineMayContainWord(line, word)) {
          ADD_FAILURE() << "'" << word << "' in " << line;
          // ADD_FAILURE records the failure but doesn't stop the test. Returning keeps the output
          // to the first line that fails.
          return;
        }
      }
    }
  }
  // Guards against an empty success: if the lines mostly decoded to nothing, the loops would have
  // little to test and still pass.
  EXPECT_GT(words, 100000);
}

}  // namespace
}  // namespace marc::reviewapp
