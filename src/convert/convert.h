#pragma once

// What other folders may call of the character-set conversion directly,
// without a record object.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marc::convert {

// One character in MARC-8: its octets (one, three for EACC, none for the
// direction marks U+200E and U+200F) and the one-character code of its set:
// "1" Basic and Extended Latin, "3" subscripts, "4" superscripts, "5" Hebrew,
// "6" Basic and ":" Extended Cyrillic, "7" Basic and ";" Extended Arabic, "8"
// Greek, "9" EACC. Octets of ":" and ";" are those of G1 (from 0x80).
struct Marc8Character {
  std::string octets;
  char set_code = '1';
};

// The MARC-8 form of exactly one UTF-8 character written in the 8-bit set
// `set_letter` (exactly "V" or "O" select the variant's own octets; any other
// text plain MARC-8). Nothing for a text that is not one well-formed
// character, a control character other than escape and the structural
// characters, and a character MARC-8 lacks (a precomposed letter among them).
std::optional<Marc8Character> Utf8CharacterToMarc8(std::string_view utf8_character,
                                                   std::string_view set_letter);

// "&#x", the code point in lower-case hexadecimal (at least four digits) and
// ";": what a character without a MARC-8 form becomes.
std::string NumericReference(char32_t code_point);

// What the reader of a field makes of `data`, one subfield's data held in
// MARC-8 or its 8-bit variant `set_letter` ("M", "O" or "V"), read from the
// default sets (see Marc8DesignatesG1Set): its UTF-8, with the marks in
// Unicode's place behind their base and the numeric references decoded.
std::string Marc8SubfieldDataToUtf8(std::string_view data, std::string_view set_letter);

// Where the escape sequence that ends `data`, such data, begins (npos when
// no escape sequence ends it), and in `other_sets` whether the sets it
// leaves in force are other than the default ones. The reader takes a
// subfield delimiter right behind an escape sequence into the piece the
// sequence opens: where only blanks stood between them, a set the sequence
// designates would govern the next subfield once the blanks are trimmed.
std::size_t Marc8ClosingEscapeStart(std::string_view data, bool& other_sets);

// How many octets behind an escape octet belong to its escape sequence, as
// the reader reads it, `after` being the text behind the escape: graphic
// ASCII octets alone, one for "s", "g", "b" and "p", up to three for "(!"
// or ")!" and for "$" with ",", ")" or "-", each with a final, and up to two
// for every other; 0 when no graphic octet follows. Every escape octet
// begins a sequence: none takes an escape octet behind it.
inline std::size_t Marc8DesignationLength(std::string_view after) {
  const auto graphic = [after](std::size_t at) { return at < after.size() && after[at] >= 0x20 && after[at] <= 0x7E; };
  if (!graphic(0)) return 0;
  const char first = after.front();
  if (first == 's' || first == 'g' || first == 'b' || first == 'p' || !graphic(1)) return 1;
  const char second = after[1];
  const bool three = ((first == '(' || first == ')') && second == '!') ||
                     (first == '$' && (second == ',' || second == ')' || second == '-'));
  return three && graphic(2) ? 3 : 2;
}

// Whether an escape sequence of the designation `designation` brings Basic
// Latin back into G0 ("s", "(B"), and with it the default sets.
inline bool Marc8DesignationBringsBasicLatinBack(std::string_view designation) {
  return (designation.size() == 1 && designation[0] == 's') ||
         (designation.size() == 2 && designation[0] == '(' && designation[1] == 'B');
}

// Whether the designation `designation` (one octet at least) designates a
// set into G1 alone (")" and a final, "$" with ")" or "-" and a final),
// leaving G0 as it was; every other one designates into G0.
inline bool Marc8DesignatesIntoG1(std::string_view designation) {
  return designation[0] == ')' ||
         (designation[0] == '$' && designation.size() >= 2 && (designation[1] == ')' || designation[1] == '-'));
}

// Where the escape sequences that open `data`, such data, end, as the
// reader reads them: 0 when it opens with none.
inline std::size_t Marc8OpeningEscapesEnd(std::string_view data) {
  std::size_t at = 0;
  while (at < data.size() && data[at] == '\x1B') at += 1 + Marc8DesignationLength(data.substr(at + 1));
  return at;
}

// Whether neither edge of `data`, such data that holds no subfield
// delimiter, holds a blank (as Marc8DataBeginnings reads one), told from
// where its escape sequences stand and the octets beside those that open
// and end it: the character behind the opening ones and the one in front of
// the closing ones (or at either end of the data) is not an octet 20, or is
// three octets of the East Asian set that are not all 20. False wherever
// that does not tell it, the data read as a whole may still have no blank
// there. The trim of a subfield's edges keeps such data as it stands.
bool Marc8EdgesHoldNoBlank(std::string_view data);

// Whether the blank that ends `data`, such data, carries combining marks: no
// escape sequence takes it as its own, and in Marc8SubfieldDataToUtf8 of the
// data one combining mark or more, and nothing else, stand behind the last
// blank (the reader puts a blank's marks there). False for data that does
// not end in a blank.
bool Marc8ClosingBlankCarriesMarks(std::string_view data, std::string_view set_letter);

// Such data read once for the trim of the blanks at its edges, which asks
// Marc8ClosingEscapeStart and Marc8ClosingBlankCarriesMarks of one
// beginning of the data after another (each of those reads all of the text
// it is given, these only the part of a beginning from the piece in front of
// its last escape sequence on), and where its characters, blanks and escape
// sequences stand. A blank is an octet 20 that the reader reads on its own
// as a blank or as no character (in a set that has no blank), or in the
// East Asian set, whose characters are three octets, three octets 20 (or the
// one or two left over at the end of its run); an octet 20 that an escape
// sequence takes as its own, that ends an East Asian character, or that a
// set reads as another character, is none. Holds a view of the data.
class Marc8DataBeginnings {
 public:
  // An escape sequence of the data, as the reader reads it.
  struct EscapeSequence {
    std::size_t start;
    std::size_t end;
    bool other_sets;  // the sets it leaves in force are other than the default ones
    // It designates Basic Latin into G0 ("s", "(B"): behind it the default
    // sets are in force, whatever sets were in front of it.
    bool to_basic_latin;
  };

  Marc8DataBeginnings(std::string_view data, std::string_view set_letter);
  ~Marc8DataBeginnings();
  Marc8DataBeginnings(const Marc8DataBeginnings&) = delete;
  Marc8DataBeginnings& operator=(const Marc8DataBeginnings&) = delete;

  // Marc8ClosingEscapeStart of the first `length` octets of the data.
  std::size_t ClosingEscapeStart(std::size_t length, bool& other_sets) const;
  // Marc8ClosingBlankCarriesMarks of the first `length` octets of the data.
  bool ClosingBlankCarriesMarks(std::size_t length) const;

  // Every escape sequence of the data, in order.
  std::span<const EscapeSequence> EscapeSequences() const { return sequences_; }
  // Where the first character that is no blank begins: in front of it stand
  // blanks and escape sequences alone. The data's length when there is none.
  std::size_t FirstCharacterStart() const { return first_character_start_; }
  // The last blank in front of that character: where it begins, and in
  // `end` where it ends; npos when there is none.
  std::size_t LastOpeningBlank(std::size_t& end) const {
    end = last_opening_blank_end_;
    return last_opening_blank_;
  }
  // Where the last character that is no blank ends: behind it stand blanks
  // and escape sequences alone. 0 when there is none.
  std::size_t LastCharacterEnd() const { return last_character_end_; }
  // Where the first blank behind that character begins; npos when there is
  // none.
  std::size_t FirstClosingBlank() const { return first_closing_blank_; }
  // Whether the first character is one that its G0 set reads as a
  // character other than a combining mark (an octet, or three octets in the
  // East Asian set), and not a reference, whose "&" it begins with; and
  // whether the last is one that ends with no ";". In the reader's UTF-8 no
  // combining mark stands between such a character and the blanks beside
  // it, only escape sequences standing there in the data.
  bool FirstCharacterIsPlain() const;
  bool LastCharacterIsPlain() const;
  // The UTF-8 the reader gives for the data from `at` on, read in the sets
  // in force there, its numeric references decoded.
  std::string Utf8From(std::size_t at) const;

 private:
  struct Escape;
  // The last escape sequence that begins in the first `length` octets; null
  // when none does.
  const Escape* LastEscapeWithin(std::size_t length) const;
  // Whether the octet 20 is a blank in a piece whose G0 code is `g0`: it
  // reads as a blank or as no character.
  bool ReadsOctet20AsBlank(std::string_view g0) const;
  // Notes the characters and blanks of a piece of the data, read three
  // octets at a time or one, in a set whose octet 20 is a blank or not.
  void NotePiece(std::string_view piece, bool three_octets, bool octet_20_is_blank);
  // Whether the octet at `at`, of the piece in front of the escape sequence
  // numbered `piece` (or behind the last), is a character as above, other
  // than `reference_edge`.
  bool PlainCharacterAt(std::size_t at, std::size_t piece, char reference_edge) const;
  // Notes characters that are no blanks from `start` to `end`, the last of
  // which begins at `last` (npos: in front of `end`, one octet long).
  void NoteCharacters(std::size_t start, std::size_t end, std::size_t last = std::string_view::npos);
  // Notes blanks from `start` to `end`, the last of which begins at `last`.
  void NoteBlanks(std::size_t start, std::size_t last, std::size_t end);

  std::string_view data_;
  std::string set_letter_;
  std::vector<Escape> escapes_;
  std::vector<EscapeSequence> sequences_;
  std::size_t first_character_start_;
  std::size_t last_opening_blank_ = std::string_view::npos;
  std::size_t last_opening_blank_end_ = std::string_view::npos;
  std::size_t last_character_end_ = 0;
  std::size_t first_closing_blank_ = std::string_view::npos;
  // Where the last character begins.
  std::size_t last_character_start_ = 0;
  // The pieces of the first and the last character, numbered as above.
  std::size_t first_character_piece_ = 0;
  std::size_t last_character_piece_ = 0;
};

// Whether a MARC-8 text holds an escape sequence that designates a G1 set
// other than the default one. Such a set can stay in force from one
// subfield into the next, so that a subfield's own data no longer tells how
// its octets read.
bool Marc8DesignatesG1Set(std::string_view text);

// False only when no part of `text` holds such an escape sequence, however
// it is cut: no escape is followed by ")", or by "$" and ")" or "-".
bool Marc8MayDesignateG1Set(std::string_view text);

// The UTF-8 of a code page 1252 text, octet for character, as the code page
// defines it; the five octets it leaves undefined give their numeric
// references ("&#x0081;").
std::string CodePage1252ToUtf8(std::string_view in);

}  // namespace marc::convert
