#pragma once

// Shared inside textforms/: the display and text forms as free functions over
// plain text. The record object's members hand in its output set and call
// these. The record RTF (record_rtf.h) and its tokens (rtf_tokens.h) have
// headers of their own, as readers outside this folder use them too.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "util/printer_metrics.h"

namespace marc::textforms {

// --- Text changed from its end towards its start ---

// A text that a walk changes close to one place moving from its end towards
// its start, as the code page 1252 text and the notations change theirs. The
// octets before the gap are held in order and those after it in reverse
// order, so a change at the gap costs only the octets it takes out and puts
// in, and moving the gap costs the octets it passes over: a walk whose
// changes stay near the octet in hand is linear in the text, where changing
// one string in place costs the whole rest of it each time.
class GapText {
 public:
  explicit GapText(std::string_view text) : before_(text) {}

  std::size_t size() const { return before_.size() + after_reversed_.size(); }

  char operator[](std::size_t at) const {
    if (at < before_.size()) return before_[at];
    return after_reversed_[after_reversed_.size() - 1 - (at - before_.size())];
  }

  // The first `count` octets as one piece; valid until the next change.
  std::string_view prefix(std::size_t count) {
    if (before_.size() < count) move_gap(count);
    return std::string_view(before_).substr(0, count);
  }

  // Up to `count` octets from `at`, as std::string::substr gives them.
  std::string substr(std::size_t at, std::size_t count) const {
    std::string piece;
    for (std::size_t i = at; i < size() && i - at < count; ++i) piece += (*this)[i];
    return piece;
  }

  // As std::string::replace: `count` octets from `at` (those there are)
  // give way to `with`. A position past the end counts as the end.
  void replace(std::size_t at, std::size_t count, std::string_view with) {
    move_gap(std::min(at, size()));
    count = std::min(count, after_reversed_.size());
    after_reversed_.resize(after_reversed_.size() - count);
    after_reversed_.append(with.rbegin(), with.rend());
  }

  void insert(std::size_t at, std::string_view with) { replace(at, 0, with); }

  std::string str() && {
    move_gap(size());
    return std::move(before_);
  }

 private:
  void move_gap(std::size_t at) {
    while (before_.size() > at) {
      after_reversed_ += before_.back();
      before_.pop_back();
    }
    while (before_.size() < at) {
      before_ += after_reversed_.back();
      after_reversed_.pop_back();
    }
  }

  std::string before_;
  std::string after_reversed_;
};

// --- Hexadecimal display ---

// `field` with each octet a display cannot show as "\&H" and two upper-case
// hexadecimal digits, and the subfield delimiter as "|". In UTF-8
// (`utf8_output`) the octets of every character of two or more octets are
// escaped (of one cut short by the end, those it has); in an 8-bit set the
// octets 00 to 1E and 80 to FF.
std::string Marc2HexDisplay(std::string_view field, bool utf8_output);
// The same, appended to `shown`.
void AppendMarc2HexDisplay(std::string& shown, std::string_view field, bool utf8_output);

// The record text of a display line: each "\&H" and the two characters after
// it as one octet (a-f and A-F alike; any other character reads as F), each
// other "|" as the subfield delimiter. Octets read from escapes are final.
std::string HexDisplay2Marc(std::string_view shown);

// --- Code page 1252 display text ---

// Record text for programs that show code page 1252 text. `flavor` 1 drops
// what no table covers, 2 and 9 show it as a bullet; 9 composes no letters.
// In UTF-8 (`utf8_output`) flavor 1 and 9 write code page 1252 octets and
// every other flavor UTF-8 (the bullet of flavor 2 as U+2022). `set_letter`
// is the 8-bit set of the record; "V" reads the octets C0 to C8 as the
// variant's superscripts, any other set as the signs and letters of MARC-8.
std::string Marc2MsoftAscii(std::string_view in, int flavor, bool utf8_output, char set_letter);

// Whether the code page 1252 text writes the UTF-8 character `character` by
// a row of its own (the special letters and signs of cataloguing, eth,
// eszett and the euro sign), which must win over any decomposition or
// plain substitute of it.
bool HasCodePage1252Row(std::string_view character);

// --- Proposal and plain-text notations ---

enum class Notation { kProposal, kPlainText };

// The octets of MARC-8 text replaced one by one, from the last, by the
// notation's text for each; `variant_v` reads the octets BE and C0 to CD as
// the variant "V" holds them. Octets below 0x80 stay (the proposal writes
// "(" and ")" as "{(}" and "{)}"); octets from 0x80 up that the notation
// lacks go.
std::string ReplaceNotationOctets(std::string_view marc8, Notation notation, bool variant_v);

// `text` without blanks at its ends.
std::string_view TrimBlanks(std::string_view text);

// Trimmed, runs of blanks folded to one, and a leading "$a" with the blanks
// after it removed.
std::string FinishNotation(std::string_view text);

// One UTF-8 character in MARC-8 of the variant "V": the code of the set it
// belongs to ("1" Latin, "2" Greek symbols, "3" subscripts, "4"
// superscripts, ...; "" when it has none) and its octets.
struct Marc8Character {
  std::string set_code;
  std::string octets;
};
using OneCharacterToMarc8 = std::function<Marc8Character(std::string_view utf8_character)>;

// What the walk needs of the record besides the converter.
struct NotationConversion {
  OneCharacterToMarc8 convert;
  std::string_view marks_above;  // the MARC-8 combining marks
  std::string_view marks_below;
  // The record's pending-mark list: a mark collected waits for its base
  // letter; the flush gives the marks waiting, in the order MARC-8 writes
  // them, and empties the list.
  std::function<void(std::string_view mark)> collect_mark;
  std::function<std::string()> flush_marks;
  std::string_view greek_forms[3];  // alpha, beta, gamma as the record writes them
};

// UTF-8 text turned into MARC-8 character by character from the end, with
// escapes where the set changes and combining marks in front of their base
// letter. A character of no set the notations read is dropped.
std::string Utf8ToNotationMarc8(std::string_view utf8_text, const NotationConversion& conversion);

// --- Fixed-field header of the whole-record text ---

struct FixedFieldHeaderInput {
  int style = 0;                   // 0 coded, 1 compact labels, 2 aligned labels
  std::string_view format_letter;  // the record's format letter ("A", "B", ... "?")
  std::string_view leader;
  std::string_view fixed_field;  // the 008, fill characters already shown as "?"
  std::string_view line_end;     // CR LF, or "\par " in an RTF output
  bool rtf_output = false;       // values are escaped for RTF
  bool rtf_wrapper = false;      // the coded authority header selects font 1
  bool serial = false;           // the leader is that of a serial (coded books or serials)
};

// The header of the style; "" for a style other than 0, 1 or 2. A leader or
// 008 shorter than a position leaves that value out.
std::string FixedFieldHeader(const FixedFieldHeaderInput& in);

// --- Lines for printing ---

// `line` cut into pieces joined by CR LF that `printer` prints within its
// page width: at a subfield delimiter, "|", blank or "-" between octets 40
// and 150 (the character dropped, the next piece indented by eight
// blanks), else 60 octets (fewer in UTF-8, never inside a character; the
// next piece indented by five). Every cut moves on, whatever the widths.
std::string BreakLinesForPrinter(std::string_view line, bool utf8_output, const util::PrinterMetrics& printer);

}  // namespace marc::textforms
