#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reading the record RTF of a before-and-after line for the panes and the
// search, and writing text into such a line. A line is one small RTF document
// in a fixed vocabulary (font and colour tables, \f, \fs, \par, \pard, \plain,
// \b, \uN escapes, \'hh escapes); anything else in it is read the way an RTF
// reader would or passed over. No input makes these functions read outside
// the line or fail: unbalanced braces, a truncated escape or a stray
// backslash give the text that can be read.
namespace marc::reviewapp {

// The font-size setting the before-and-after lines are written with: "\fs20".
inline constexpr int kLineFontSize = 20;

// One stretch of text in one character format.
struct RtfRun {
  std::string text;        // UTF-8; "\t" for \tab and "\n" for \line
  std::string font_name;   // as the line's font table names it; "" when not declared
  bool fixed_pitch = false;  // the font table declares a fixed-pitch (modern) font
  int half_points = 24;    // the \fs value
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::string color;       // "#rrggbb" from the colour table, "" for the automatic colour
  bool operator==(const RtfRun&) const = default;
};

enum class RtfAlignment { kLeft, kRight, kCenter, kJustify };

// One paragraph: what stands between two \par, with the paragraph format in
// force at its end.
struct RtfParagraph {
  std::vector<RtfRun> runs;
  int left_indent_twips = 0;
  int right_indent_twips = 0;
  int first_line_indent_twips = 0;  // negative for a hanging first line
  RtfAlignment alignment = RtfAlignment::kLeft;
  bool operator==(const RtfParagraph&) const = default;
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;
};

// The paragraphs of one RTF line. Every \par closes a paragraph (empty ones
// included); text after the last \par is one more paragraph, an empty rest is
// not. Neighbouring runs never share one format. An empty line gives none.
RtfDocument ParseRtfLine(std::string_view line);

// The line as the panes show it with the font-size setting `font_size` (in
// half-points): in the first "\f0\fs20" the 20 becomes `font_size`, then the
// same in the first "\f1\fs20". A marker followed by a further digit (such as
// "\f0\fs200") is no marker. With 20, or without the markers, the line comes
// back unchanged.
std::string ApplyFontSize(std::string_view line, int font_size);

struct RtfHtmlOptions {
  // The pane font-size setting, applied by ApplyFontSize before reading.
  int font_size = kLineFontSize;
  // What the line's Windows fonts are shown with: "Arial Unicode MS" (and any
  // font without a name) by a sans-serif face with wide coverage, "Courier
  // New" (and other fixed-pitch fonts) by a monospace face. Other named fonts
  // are tried first and fall back to these.
  std::vector<std::string> text_families = {"Noto Sans", "DejaVu Sans", "sans-serif"};
  std::vector<std::string> tag_families = {"DejaVu Sans Mono", "Liberation Mono", "monospace"};
  // The most characters of the line's text a pane is given, more than any
  // record holds; the rest is left out, and a last paragraph says how much.
  std::size_t most_characters = 200'000;
  // A run of more characters than this without a blank, tab or line break
  // gets a zero-width space after every so many: a place where the pane may
  // break it. Laying out a run without one takes time that grows with the
  // square of its length.
  std::size_t longest_unbroken = 1'000;
};

// The line as HTML for a rich-text pane: one <p> per paragraph, one <span> per
// run with its family, point size, weight, style, underline and colour. Text
// is HTML-escaped and keeps its blanks, within the bounds of `options`
// (most_characters, longest_unbroken). "" gives "".
std::string RtfToHtml(std::string_view line, const RtfHtmlOptions& options = {});

// The text a reader sees in the line, in UTF-8: paragraphs joined by "\n",
// \line as "\n", \tab as "\t". No control word survives. "" gives "".
std::string RtfToPlainText(std::string_view line);

// RtfToPlainText appended to `text`, for callers that read many lines into
// one buffer; with `fold_case` every character in its FoldCase form.
void AppendRtfPlainText(std::string_view line, std::string& text, bool fold_case = false);

// Whether the text a reader sees in `line`, case-folded, can contain `word`:
// lower-case ASCII letters and digits only. A cheap test of the line's octets
// that runs before any decoding: false only when the text cannot contain the
// word; true when its octets hold the word in any letter case, or when
// something in the line (an escape giving a letter or digit, markup between
// two of them) could join a word the octets do not show. An empty word is
// in every line.
bool RtfLineMayContainWord(std::string_view line, std::string_view word);

// `text` (UTF-8) as RTF text that reads back as the same characters: "\",
// "{" and "}" as "\u92?", "\u123?" and "\u125?", every character from U+0080
// up as "\u", its code in decimal and "?" (beyond U+FFFF two such escapes,
// high surrogate first), a TAB as "\tab ", and other control characters as a
// blank. Octets that are not UTF-8 count as U+FFFD. The result is 7-bit and
// never holds CR or LF.
std::string RtfEscape(std::string_view text);

}  // namespace marc::reviewapp
